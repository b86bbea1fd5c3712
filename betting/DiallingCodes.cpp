/*
 * Loads the countries a window offers and words the messages for when that fails. Load fills
 * either the terminal's own code and line or the fault, so FailureMessages belongs to a result
 * whose Loaded is false.
 */
#include "betting/DiallingCodes.h"

#include "comms/HttpConnection.h"
#include "comms/UrlList.h"
#include "settings/AppTextStrings.h"
#include "settings/TextIds.h"

TDiallingCodes TDiallingCodes::Load(bool euOnly) {
    TDiallingCodes codes;
    THttpBaseConnection& connection = HttpConnection();
    codes.Loaded = connection.GetDiallingCodes(
        codes.Countries, UrlList().CommandUrl(QStringLiteral("INTTELCODES")), euOnly);
    if (codes.Loaded) {
        codes.OwnCode = connection.DefaultDialCode;
        codes.OwnLine = connection.DiallingCodes.LineOf(codes.OwnCode);
    } else {
        codes.Fault = connection.DiallingCodesFault;
    }
    return codes;
}

QStringList TDiallingCodes::FailureMessages(const QString& windowTitle) const {
    QStringList messages;
    // A fault gives two messages, the fault first; without one only the general message remains.
    if (!Fault.isEmpty())
        messages << Fault;
    messages << AppTextStrings().Text(TextIds::ConnectionFailed) + QStringLiteral(", ") +
                    windowTitle + AppTextStrings().Text(TextIds::CodesFailed);
    return messages;
}
