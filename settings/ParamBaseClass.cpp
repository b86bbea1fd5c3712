/*
 * Turns the server's TERMPARAMS reply into registry values. The reply text is split into
 * ParamList, and the storing steps then look names up in it, writing through the shared terminal
 * settings and a printer configuration opened for the same application key. Bet limits go first
 * because the fold minimums are counted by the stored largest fold. Free parameters are cleared
 * before the reply's lines are stored.
 */
#include "settings/ParamBaseClass.h"

#include "comms/HttpConnection.h"
#include "comms/UrlList.h"
#include "foundation/DFValue.h"
#include "foundation/TextUtils.h"
#include "settings/RegistryPrinterCfg.h"
#include "settings/RegistryTermApp.h"

#include <algorithm>

namespace {

// A slip holds at most 20 selections, so no bet has more folds; the bound also keeps a
// mistyped MAXFOLDS on the server from holding up the logon with endless writes.
constexpr int MostFolds = 20;

// These numbers are compared with the PTYPE_ values of the reply, so they must keep matching what
// the server sends.
enum ParamType { Text = 1, Integer = 2, Float = 3, YesNo = 4 };

QString WithTwoDecimals(int whole) {
    return TDFValueClass(whole, 0, 2).ToText();
}

} // namespace

bool TParamBaseClass::LoadTermParams() {
    if (!RequestTermParams())
        return false;
    StoreTermParams();
    return true;
}

bool TParamBaseClass::RequestTermParams() {
    THttpBaseConnection& connection = HttpConnection();
    if (!connection.PostCommand(UrlList().CommandUrl(QStringLiteral("TERMPARAMS")), QString()))
        return false;
    ParamList.SetText(connection.ReplyText());
    return true;
}

void TParamBaseClass::StoreTermParams() {
    StoreBetLimits();
    StoreServerParams();
    StoreFoldMinimums();
}

void TParamBaseClass::StoreBetLimits() {
    // An empty reply keeps the stored limits; going on would overwrite them with the fallbacks 0,
    // 10 and 0.
    if (ParamList.Count() == 0)
        return;
    TRegistryTermApp& settings = RegTermApp();
    const auto whole = [this](const char* name, int fallback) {
        return StrToIntDef(ParamList.Values(QString::fromLatin1(name)), fallback);
    };
    settings.WriteParamText(QStringLiteral("STAKETAX_PARAM"), WithTwoDecimals(whole("TOTAX", 0)));
    settings.WriteParamText(QStringLiteral("MAXFOLD_PARAM"),
                            QString::number(whole("MAXFOLDS", 10)));
    settings.WriteParamText(QStringLiteral("MINSTAKE_PARAM"), WithTwoDecimals(whole("MINBET", 0)));
}

void TParamBaseClass::StoreServerParams() {
    TRegistryTermApp& settings = RegTermApp();
    // The reply replaces every free parameter and flag: ones it no longer sends are gone.
    if (settings.OpenSettingsKey(settings.ParametersKey, true, settings.Access)) {
        // Only names that begin with these prefixes go. STAKETAX_PARAM and MAXFOLD_PARAM, just
        // written by StoreBetLimits, merely end in PARAM and survive.
        for (const QString& name : settings.GetValueNames())
            if (name.startsWith(QStringLiteral("FEATUREID")) ||
                name.startsWith(QStringLiteral("PARAM")))
                settings.DeleteValue(name);
    }
    TRegistryPrinterCfg printers(settings.AppKey);
    // Both logos are switched off before the lines are read, because storing PARAM_4 or PARAM_5
    // switches its own logo on again. A logo the reply leaves out therefore stays off.
    printers.SetSheetReceiptLogoSelected(false);
    printers.SetSlipLogoSelected(false);

    for (int i = 0; i < ParamList.Count(); ++i) {
        const QString name = ParamList.Names(i);
        if (name.isEmpty())
            continue;
        if (!StoreServerLine(name, ParamList.Values(name), printers))
            break;
    }
}

bool TParamBaseClass::StoreServerLine(const QString& name, const QString& value,
                                      TRegistryPrinterCfg& printers) {
    if (name.startsWith(QStringLiteral("PARAM"))) {
        // An empty value counts as handled, so the loop goes on.
        if (value.isEmpty())
            return true;
        // PARAM_4 and PARAM_004 are the same parameter.
        const QString number = name.mid(6, 3);
        // Skipping the six characters of "PARAM_" leaves up to three digits: PARAM_004 gives
        // "004", which converts to 4. The two logo files are stored by their own setters and need
        // no PTYPE_ line.
        switch (StrToIntDef(number, 0)) {
        case 4:
            printers.SetTillRollLogoFile(value);
            return true;
        case 5:
            printers.SetSheetReceiptLogoFile(value);
            return true;
        default:
            return StoreTypedParam(name, value, number);
        }
    }
    if (name.startsWith(QStringLiteral("FEATUREID")))
        return RegTermApp().WriteParamText(name, QString::number(StrToIntDef(value, 0)));
    return true;
}

bool TParamBaseClass::StoreTypedParam(const QString& name, const QString& value,
                                      const QString& number) {
    TRegistryTermApp& settings = RegTermApp();
    // The digits are used as they were written, so PARAM_012 looks for PTYPE_012, not PTYPE_12. A
    // missing or unknown type skips the parameter but lets the following lines be stored.
    switch (StrToIntDef(ParamList.Values(QStringLiteral("PTYPE_") + number), 0)) {
    case Text:
        return settings.WriteParamText(name, value);
    case Integer:
        return settings.WriteParamInt(name, StrToIntDef(value, 0));
    case Float: {
        // The server writes its own numbers, whatever the agent's locale: either separator
        // is read. Text that is no number still ends the storing.
        double x = 0;
        return TryParseNumber(value, x) && settings.WriteParamFloat(name, x);
    }
    case YesNo:
        // Any whole number but 0 is stored as 1, so 7 and -1 both mean yes; text that is no number
        // means no.
        return settings.WriteParamInt(name, StrToIntDef(value, 0) != 0 ? 1 : 0);
    default:
        return true;
    }
}

void TParamBaseClass::StoreFoldMinimums() {
    TRegistryTermApp& settings = RegTermApp();
    // A stored largest of 50 is cut to 20, and one of 0 or less writes no minimums at all.
    const int folds = std::min(settings.GetMaxFolds(), MostFolds);
    for (int n = 1; n <= folds; ++n) {
        const QString name = QStringLiteral("MINSTAKEFOLDS[%1]").arg(n);
        settings.WriteParamFloat(name, ParseNumber(ParamList.Values(name)));
    }
}
