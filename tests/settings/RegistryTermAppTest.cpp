/*
 * Checks the general settings of the application: defaults, conversion of values stored with
 * another type, and the limits and feature flags received from the server. Values in the Data and
 * OfferTypes keys are written with their default on first read, while those in the Parameters key
 * are only read, so a missing one stays missing. The last test replaces the store with an
 * unreadable file and shows what each kind of read falls back to.
 */
#include "SettingsFixture.h"

#include "platform/Locale.h"

#include <QFile>
#include <QVariant>
#include <QtEndian>
#include <cstring>
#include <functional>

namespace {

using platform::TRegData;

// Builds the stored form of a decimal number by hand, as eight bytes with the lowest first,
// independent of the registry code and of the machine's byte order. For 2.0 that is seven zero
// bytes and then 0x40.
TRegData FloatData(double value) {
    quint64 bits = 0;
    std::memcpy(&bits, &value, sizeof value);
    QByteArray bytes(8, '\0');
    qToLittleEndian(bits, bytes.data());
    return TRegData(bytes);
}

using RegistryTermAppTest = SettingsTest;

// The missing value is asserted before each read, so the one found afterwards can only come from
// the getter.
TEST_F(RegistryTermAppTest, DefaultsAreWrittenOnFirstRead) {
    struct Case {
        const char* name;
        QString key;
        std::function<QVariant(TRegistryTermApp&)> read;
        QVariant expected;
        TRegData stored;
    };
    const Case cases[] = {
        {"ReceiptType", keys::Data, &TRegistryTermApp::GetReceiptType, 0, Int(0)},
        {"ShowLastLogin", keys::Data, &TRegistryTermApp::GetShowLastLogin, false, Int(0)},
        {"TeleAreaIntl", keys::Data, &TRegistryTermApp::GetTeleAreaIntl, true, Int(1)},
        {"FixEntryHeight", keys::Data, &TRegistryTermApp::GetFixEntryHeight, 20, Int(20)},
        {"ScrollBarWidth", keys::Data, &TRegistryTermApp::GetScrollBarWidth, 15, Int(15)},
        {"OddsType", keys::Data, &TRegistryTermApp::GetOddsType, 1, Int(1)},
        {"UserName", keys::Data, &TRegistryTermApp::GetUserName, QString(), Str({})},
        {"SelectedCodes", keys::OfferTypes, &TRegistryTermApp::GetSelectedCodes, QString(),
         Str({})},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const QString name = QString::fromLatin1(c.name);
        ASSERT_EQ(Stored(c.key, name), std::nullopt);
        EXPECT_EQ(c.read(settings), c.expected);
        EXPECT_EQ(Stored(c.key, name), c.stored);
    }
    EXPECT_TRUE(messages.Shown.isEmpty());
}

// The default applies to a missing value only. OddsType defaults to 1, yet a stored "x" or "7.5"
// reads as 0, and that 0 replaces the text in the store.
TEST_F(RegistryTermAppTest, AValueStoredWithAnotherTypeIsConvertedAndRewrittenAsInteger) {
    struct Case {
        const char* what;
        TRegData stored;
        int expected;
    };
    const Case cases[] = {
        {"text 2", Str("2"), 2},    {"text with blanks", Str(" 3 "), 3},
        {"text x", Str("x"), 0},    {"text 7.5", Str("7.5"), 0},
        {"empty text", Str(""), 0}, {"floating point 2", FloatData(2.0), 2},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        Put(keys::Data, "OddsType", c.stored);
        EXPECT_EQ(settings.GetOddsType(), c.expected);
        EXPECT_EQ(Stored(keys::Data, "OddsType"), Int(c.expected));
    }
    Put(keys::Data, "ShowLastLogin", Str("1"));
    EXPECT_TRUE(settings.GetShowLastLogin());
    EXPECT_EQ(Stored(keys::Data, "ShowLastLogin"), Int(1));
}

// The values differ from the defaults, so a write that was lost or went elsewhere shows up:
// TeleAreaIntl, for one, would read as true again. The last two lines look at the raw store, since
// a getter and a setter that share a wrong name would still agree.
TEST_F(RegistryTermAppTest, SettersWriteWhereTheGettersRead) {
    settings.SetShowLastLogin(true);
    settings.SetTeleAreaIntl(false);
    settings.SetOddsType(3);
    settings.SetUserName("anne");
    settings.SetSelectedCodes("1,4,7");
    EXPECT_TRUE(settings.GetShowLastLogin());
    EXPECT_FALSE(settings.GetTeleAreaIntl());
    EXPECT_EQ(settings.GetOddsType(), 3);
    EXPECT_EQ(settings.GetUserName(), "anne");
    EXPECT_EQ(settings.GetSelectedCodes(), "1,4,7");
    EXPECT_EQ(Stored(keys::Data, "TeleAreaIntl"), Int(0));
    EXPECT_EQ(Stored(keys::OfferTypes, "SelectedCodes"), Str("1,4,7"));
}

// The server's values get no default in the store: the getters supply a fallback on each call.
// Reading does create the key, which stays empty.
TEST_F(RegistryTermAppTest, ParametersReadWithoutDefaults) {
    EXPECT_EQ(settings.GetStakeTax(), "");
    EXPECT_EQ(settings.GetStakeTaxFraction(), 0);
    EXPECT_EQ(settings.GetMinStake().Value(), 0);
    EXPECT_EQ(settings.GetMinStake().ToText(), "0.00");
    EXPECT_EQ(settings.GetMaxFolds(), 10);
    EXPECT_EQ(settings.GetParam(3), "");
    EXPECT_FALSE(settings.IsFeatureOff(1));
    EXPECT_TRUE(KeyStored(keys::Parameters));
    EXPECT_TRUE(StoredNames(keys::Parameters).isEmpty()); // nothing written

    Put(keys::Parameters, "STAKETAX_PARAM", Str("15.00"));
    Put(keys::Parameters, "MINSTAKE_PARAM", Str("2.5"));
    Put(keys::Parameters, "MAXFOLD_PARAM", Str("12"));
    Put(keys::Parameters, "PARAM_3", FloatData(2.5));
    Put(keys::Parameters, "PARAM_4", Int(7));
    EXPECT_EQ(settings.GetStakeTax(), "15.00");
    // The tax is stored as a percentage, so "15.00" gives 15 / 100 = 0.15.
    EXPECT_DOUBLE_EQ(settings.GetStakeTaxFraction(), 0.15);
    EXPECT_EQ(settings.GetMinStake().ToText(), "2.50");
    EXPECT_EQ(settings.GetMaxFolds(), 12);
    // GetParam() gives text whatever the stored type: the decimal 2.5 becomes "2.5" and the
    // integer 7 becomes "7".
    EXPECT_EQ(settings.GetParam(3), "2.5");
    EXPECT_EQ(settings.GetParam(4), "7");

    Put(keys::Parameters, "MAXFOLD_PARAM", Str("x"));
    // An unreadable limit is treated like a missing one and gives 10 folds.
    EXPECT_EQ(settings.GetMaxFolds(), 10);
    // The agent's decimal comma reads the stored tax too.
    platform::LocaleFormats comma;
    comma.decimalSeparator = u',';
    platform::ScopedLocale locale(comma);
    Put(keys::Parameters, "STAKETAX_PARAM", Str("7,50"));
    EXPECT_DOUBLE_EQ(settings.GetStakeTaxFraction(), 0.075);
}

// A flag counts only when it can be read as a whole number, so "x" and "1.5" leave the feature on,
// while "-1" turns it off. The flag may also be stored as an integer.
TEST_F(RegistryTermAppTest, AFeatureIsOffOnlyForAWholeNumberOtherThanZero) {
    struct Case {
        const char* what;
        std::optional<TRegData> stored;
        bool off;
    };
    const Case cases[] = {
        {"missing", std::nullopt, false}, {"empty", Str(""), false},   {"0", Str("0"), false},
        {"x", Str("x"), false},           {"1.5", Str("1.5"), false},  {"1", Str("1"), true},
        {"-1", Str("-1"), true},          {"integer 2", Int(2), true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // Removes the flag of the pass before, so that the missing case is really missing whatever
        // the order of the rows. The store is addressed directly here and gets the path in normal
        // form.
        store.DeleteValue(platform::TRegistry::NormalPath(keys::Parameters), "FEATUREID[3]");
        if (c.stored)
            Put(keys::Parameters, "FEATUREID[3]", *c.stored);
        EXPECT_EQ(settings.IsFeatureOff(3), c.off);
        EXPECT_FALSE(settings.IsFeatureOff(4));
    }
}

// Uses TEST without the fixture, because it installs a store of its own on a damaged file. The
// directory is declared first and so removed last, after the store is gone.
TEST(RegistryTermAppBrokenStore, ReadsGiveNothingWritesDoNothingAndTheAgentIsToldOnce) {
    QTemporaryDir dir;
    QFile corrupt(dir.filePath("registry.sqlite"));
    ASSERT_TRUE(corrupt.open(QIODevice::WriteOnly));
    // Bytes that do not begin with the SQLite file header, so the file cannot be opened as a
    // database. It is closed before the store opens it, which makes sure the bytes are on disk.
    corrupt.write(QByteArray(4096, 'x'));
    corrupt.close();
    platform::TScriptedMessages messages;
    platform::TSqliteRegistryStore store(corrupt.fileName());
    platform::ScopedAppObject<platform::TRegistryStore> installed(store);
    TRegistryTermApp settings("Kalvio");

    settings.SetOddsType(3);
    // Neither the 3 just set nor the default 1: with no usable store an integer reads as 0, and in
    // the same way TeleAreaIntl reads false instead of its default true. The fold limit still
    // falls back to 10.
    EXPECT_EQ(settings.GetOddsType(), 0);
    EXPECT_FALSE(settings.GetTeleAreaIntl());
    EXPECT_EQ(settings.GetUserName(), "");
    EXPECT_EQ(settings.GetMaxFolds(), 10);
    EXPECT_FALSE(settings.IsFeatureOff(1));
    // Six calls went to the broken store, but the agent gets a single message instead of one for
    // each access.
    EXPECT_EQ(messages.Shown.size(), 1);
}

} // namespace
