#include "accounts/OpenAccount.h"

#include "comms/HttpConnection.h"
#include "comms/UrlList.h"
#include "foundation/TextUtils.h"
#include "settings/AppTextStrings.h"

QString TNewAccountEntry::PhoneText() const {
    return MobNum.isEmpty() ? QString() : IntTelCode.trimmed() + MobNum.trimmed();
}

QString TNewAccountEntry::UserNameFromEmail() const {
    const qsizetype at = Email.indexOf(u'@');
    if (Email.size() <= 6 || at < 0 || MobileSet())
        return UserName;
    return Email.left(qMin(at, qsizetype(UserNameFromEmailLength)));
}

QStringList TOpenAccount::Fields(const TNewAccountEntry& entry) {
    return {QStringLiteral("data2=") + entry.PhoneText(),
            QStringLiteral("data3=") + entry.UserName.trimmed(),
            QStringLiteral("data4=") + entry.Email.trimmed()};
}

QString TOpenAccount::Message(int errCode, const QString& errMsg) {
    int text = 0;
    switch (errCode) {
    case 0:
        text = OpenedText;
        break;
    case -3:
        text = 234;
        break;
    case -205:
        text = 237;
        break;
    case -220:
    case -500:
        text = 247;
        break;
    case -501:
        text = 235;
        break;
    case -7000:
        text = 238;
        break;
    case -7032:
        text = 239;
        break;
    default: // -203 among them: the server says best what is wrong
        return errMsg;
    }
    return AppTextStrings().Text(text);
}

TOpenAccount::TOutcome TOpenAccount::Open(const TNewAccountEntry& entry) {
    TOutcome outcome;
    THttpBaseConnection& connection = HttpConnection();
    if (!connection.PostCommand(UrlList().CommandUrl(QStringLiteral("OPENAC")), QString(),
                                Fields(entry))) {
        outcome.Message = AppTextStrings().Text(ConnectionFailedText);
        return outcome;
    }
    const TBaseStringList& reply = connection.ReplyList();
    outcome.Answered = true;
    outcome.UserName = reply.GetString(QStringLiteral("USERNAME"));
    outcome.ErrCode = StrToIntDef(reply.GetString(QStringLiteral("ERRCODE")), 0);
    outcome.Opened = outcome.ErrCode == 0;
    outcome.Message = Message(outcome.ErrCode, reply.GetString(QStringLiteral("ERRMSG")));
    return outcome;
}
