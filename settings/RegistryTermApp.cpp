/*
 * Reads and writes the terminal's settings as named values in the settings store, under DataKey,
 * OfferTypesKey and ParametersKey. Reads from the first two carry a default, while parameters are
 * read as text by ReadParam and converted afterwards by the method that needs a number. A missing
 * parameter therefore gets its meaning in that method. RegTermApp hands out the installed
 * instance, which must exist before the first call.
 */
#include "settings/RegistryTermApp.h"

#include "foundation/TextUtils.h"
#include "platform/AppObject.h"

namespace {

const QString ReceiptType = QStringLiteral("ReceiptType");
const QString ShowLastLogin = QStringLiteral("ShowLastLogin");
const QString TeleAreaIntl = QStringLiteral("TeleAreaIntl");
const QString FixEntryHeight = QStringLiteral("FixEntryHeight");
const QString ScrollBarWidth = QStringLiteral("ScrollBarWidth");
const QString OddsType = QStringLiteral("OddsType");
const QString UserName = QStringLiteral("UserName");
const QString SelectedCodes = QStringLiteral("SelectedCodes");

constexpr int DefaultMaxFolds = 10;

} // namespace

TRegistryTermApp::TRegistryTermApp(const QString& appKey, quint32 access)
    : TRegistryBase(appKey, access) {}

int TRegistryTermApp::GetReceiptType() {
    return ReadIntDefault(DataKey, ReceiptType, 0);
}

bool TRegistryTermApp::GetShowLastLogin() {
    return ReadBoolDefault(DataKey, ShowLastLogin, false);
}

void TRegistryTermApp::SetShowLastLogin(bool show) {
    WriteBoolValue(DataKey, ShowLastLogin, show);
}

// The default is true, unlike ShowLastLogin. A successful logon overwrites the value with the
// agent's EU membership.
bool TRegistryTermApp::GetTeleAreaIntl() {
    return ReadBoolDefault(DataKey, TeleAreaIntl, true);
}

void TRegistryTermApp::SetTeleAreaIntl(bool international) {
    WriteBoolValue(DataKey, TeleAreaIntl, international);
}

int TRegistryTermApp::GetFixEntryHeight() {
    return ReadIntDefault(DataKey, FixEntryHeight, 20);
}

int TRegistryTermApp::GetScrollBarWidth() {
    return ReadIntDefault(DataKey, ScrollBarWidth, 15);
}

int TRegistryTermApp::GetOddsType() {
    return ReadIntDefault(DataKey, OddsType, 1);
}

void TRegistryTermApp::SetOddsType(int oddsType) {
    WriteIntValue(DataKey, OddsType, oddsType);
}

QString TRegistryTermApp::GetUserName() {
    return ReadStringDefault(DataKey, UserName, QString());
}

void TRegistryTermApp::SetUserName(const QString& userName) {
    WriteStringValue(DataKey, UserName, userName);
}

// Kept under OfferTypesKey, not DataKey; reader and writer have to name the same key.
QString TRegistryTermApp::GetSelectedCodes() {
    return ReadStringDefault(OfferTypesKey, SelectedCodes, QString());
}

void TRegistryTermApp::SetSelectedCodes(const QString& codes) {
    WriteStringValue(OfferTypesKey, SelectedCodes, codes);
}

bool TRegistryTermApp::WriteParamText(const QString& name, const QString& text) {
    return WriteStringValue(ParametersKey, name, text);
}

bool TRegistryTermApp::WriteParamInt(const QString& name, int value) {
    return WriteIntValue(ParametersKey, name, value);
}

bool TRegistryTermApp::WriteParamFloat(const QString& name, double value) {
    return WriteFloatValue(ParametersKey, name, value);
}

// A key that cannot be opened gives the same empty text as a missing value, so callers handle both
// alike.
QString TRegistryTermApp::ReadParam(const QString& name) {
    return OpenCreating(ParametersKey) ? ReadString(name) : QString();
}

QString TRegistryTermApp::GetStakeTax() {
    return ReadParam(QStringLiteral("STAKETAX_PARAM"));
}

double TRegistryTermApp::GetStakeTaxFraction() {
    // The server sends whole numbers, so only a percentage gives a sensible factor: 15 is 15 %.
    return ParseNumber(GetStakeTax()) / 100.0;
}

TDFValueClass TRegistryTermApp::GetMinStake() {
    return TDFValueClass(ParseNumber(ReadParam(QStringLiteral("MINSTAKE_PARAM"))), 0, 2);
}

// Empty text is not a whole number, so a missing parameter takes the same path as a malformed one:
// "8" gives 8, "" and "abc" give 10.
int TRegistryTermApp::GetMaxFolds() {
    return StrToIntDef(ReadParam(QStringLiteral("MAXFOLD_PARAM")), DefaultMaxFolds);
}

QString TRegistryTermApp::GetParam(int n) {
    return ReadParam(QStringLiteral("PARAM_") + QString::number(n));
}

// The number is part of the value's name: n = 3 reads FEATUREID[3]. The default 0 keeps a feature
// available when its flag is missing or not a number.
bool TRegistryTermApp::IsFeatureOff(int n) {
    const QString name = QStringLiteral("FEATUREID[%1]").arg(n);
    return StrToIntDef(ReadParam(name), 0) != 0;
}

TRegistryTermApp& RegTermApp() {
    // qFatal ends the program, so the dereference below is not reached with a null pointer.
    TRegistryTermApp* settings = platform::AppObject<TRegistryTermApp>::Get();
    if (!settings)
        qFatal("RegTermApp used before the main window created it");
    return *settings;
}
