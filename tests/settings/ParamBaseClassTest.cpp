/*
 * Checks how a server reply, held as NAME=value lines in ParamList, is turned into typed values in
 * the Parameters key. StoreTermParams() works in stages: the bet limits, then the parameters,
 * feature flags and logos line by line, then a minimum stake for each number of folds. The stages
 * matter when a line cannot be read, as that ends only the middle one. An empty reply still clears
 * parameters and flags, while a failed fetch must leave the store untouched.
 */
#include "SettingsFixture.h"

#include "comms/HttpConnection.h"
#include "comms/UrlList.h"
#include "platform/Locale.h"
#include "settings/ParamBaseClass.h"
#include "settings/RegistryPrinterCfg.h"

#include "tests/common/ClosedPort.h"

namespace {

using platform::TRegData;

class ParamBaseClassTest : public SettingsTest {
protected:
    // Appends to ParamList without clearing it. A test that stores several replies has to call
    // ParamList.Clear() in between, or the earlier lines are stored again with the new ones.
    void Store(const QStringList& lines) {
        for (const QString& line : lines)
            params.ParamList.Add(line);
        params.StoreTermParams();
    }
    // Lets the registry encode the number and reads the raw bytes back, so the expected data has
    // the form that WriteFloat produces. The scratch key stays in the store but lies outside the
    // Parameters key that the tests list.
    static TRegData Float(double value) {
        platform::TRegistry registry;
        registry.OpenKey("\\Scratch", true);
        registry.WriteFloat("f", value);
        return TRegData(registry.ReadBinaryData("f"));
    }

    TParamBaseClass params;
};

// Tax and minimum are read as whole numbers and written with two decimals: 15 becomes "15.00",
// while 7.5 and 1,5 are not whole and give "0.00". A missing or unreadable fold limit becomes 10,
// but a negative one is a whole number and is stored as it is. The names match in any letter case.
TEST_F(ParamBaseClassTest, BetLimitsAreWholeNumbersStoredAsText) {
    struct Case {
        QStringList reply;
        const char* tax;
        const char* folds;
        const char* minimum;
    };
    const Case cases[] = {
        {{"TOTAX=15", "MAXFOLDS=4", "MINBET=2"}, "15.00", "4", "2.00"},
        {{"TOTAX=7.5", "MAXFOLDS=x", "MINBET=1,5"}, "0.00", "10", "0.00"},
        {{"STATUS=0"}, "0.00", "10", "0.00"},
        {{"totax=3", "MaxFolds=-2"}, "3.00", "-2", "0.00"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.reply.join(' ').toStdString());
        params.ParamList.Clear();
        Store(c.reply);
        EXPECT_EQ(Stored(keys::Parameters, "STAKETAX_PARAM"), Str(c.tax));
        EXPECT_EQ(Stored(keys::Parameters, "MAXFOLD_PARAM"), Str(c.folds));
        EXPECT_EQ(Stored(keys::Parameters, "MINSTAKE_PARAM"), Str(c.minimum));
    }
}

// Separates what an empty reply clears from what it keeps. Names starting with PARAM_ and the
// feature flag are deleted; STAKETAX_PARAM and the other limits only end in that word and stay.
// The logo switches remain but drop to 0. The kept limit of 3 folds then decides that three fold
// minimums are written, each 0, which replaces the 5 stored before.
TEST_F(ParamBaseClassTest, AnEmptyReplyKeepsTheLimitsButClearsParametersFlagsAndLogos) {
    const QList<std::pair<QString, TRegData>> before = {
        {"STAKETAX_PARAM", Str("15.00")}, {"MAXFOLD_PARAM", Str("3")},
        {"MINSTAKE_PARAM", Str("2.00")},  {"PARAM_9", Int(1)},
        {"PARAM_4", Str("old.bmp")},      {"FEATUREID[2]", Str("1")},
        {"SlipLogoSelected", Int(1)},     {"SheetReceiptLogoSelected", Int(1)},
        {"MINSTAKEFOLDS[1]", Float(5)},   {"Param_low", Str("kept: the prefix is case-sensitive")},
    };
    for (const auto& [name, data] : before)
        Put(keys::Parameters, name, data);

    Store({});
    // The list is compared in order: the names that were kept come first, the two new fold
    // minimums last.
    EXPECT_EQ(StoredNames(keys::Parameters),
              QStringList({"STAKETAX_PARAM", "MAXFOLD_PARAM", "MINSTAKE_PARAM", "SlipLogoSelected",
                           "SheetReceiptLogoSelected", "MINSTAKEFOLDS[1]", "Param_low",
                           "MINSTAKEFOLDS[2]", "MINSTAKEFOLDS[3]"}));
    EXPECT_EQ(Stored(keys::Parameters, "STAKETAX_PARAM"), Str("15.00"));
    EXPECT_EQ(Stored(keys::Parameters, "SlipLogoSelected"), Int(0));
    EXPECT_EQ(Stored(keys::Parameters, "SheetReceiptLogoSelected"), Int(0));
    for (int n = 1; n <= 3; ++n)
        EXPECT_EQ(Stored(keys::Parameters, QStringLiteral("MINSTAKEFOLDS[%1]").arg(n)), Float(0));
}

// PTYPE_n gives the type of PARAM_n: 1 is text, 2 a whole number, 3 a decimal number and 4 a yes
// or no, where 3 is stored as 1. Parameters 4 and 5 are logo files and need no type. Text under
// type 2 gives 0, and a feature flag that is not a number becomes "0".
TEST_F(ParamBaseClassTest, ServerParametersAreStoredByTheirType) {
    platform::LocaleFormats comma;
    comma.decimalSeparator = u',';
    platform::ScopedLocale locale(comma);
    Store({"STATUS=0",       "PARAM_004=logo.bmp", "PARAM_5=",
           "PARAM_6=2",      "PTYPE_6=2",          "PARAM_10=hello",
           "PTYPE_10=1",     "PARAM_11=2,5",       "PTYPE_11=3",
           "PARAM_12=3",     "PTYPE_12=4",         "PARAM_13=0",
           "PTYPE_13=4",     "PARAM_14=x",         "PTYPE_14=2",
           "PARAM_9=1",      "PARAM_15=1",         "PTYPE_15=7",
           "FEATUREID[3]=1", "FEATUREID[4]=x",     "FEATUREID[5]= 2 ",
           "OTHER=1"});
    // Reads the logos back through the class the printing side uses, which shows that both agree
    // on the names in the store.
    TRegistryPrinterCfg printers("Kalvio");
    EXPECT_EQ(printers.GetTillRollLogoFile(), "logo.bmp");
    EXPECT_EQ(Stored(keys::Parameters, "SlipLogoSelected"), Int(1));
    EXPECT_FALSE(printers.GetSheetReceiptLogoSelected());
    // An empty value is not stored, and the sheet receipt logo stays switched off.
    EXPECT_EQ(Stored(keys::Parameters, "PARAM_5"), std::nullopt);
    EXPECT_EQ(Stored(keys::Parameters, "PARAM_6"), Int(2));
    EXPECT_EQ(Stored(keys::Parameters, "PARAM_10"), Str("hello"));
    EXPECT_EQ(Stored(keys::Parameters, "PARAM_11"), Float(2.5));
    EXPECT_EQ(Stored(keys::Parameters, "PARAM_12"), Int(1));
    EXPECT_EQ(Stored(keys::Parameters, "PARAM_13"), Int(0));
    EXPECT_EQ(Stored(keys::Parameters, "PARAM_14"), Int(0));
    EXPECT_EQ(Stored(keys::Parameters, "PARAM_9"), std::nullopt);  // no type, not stored
    EXPECT_EQ(Stored(keys::Parameters, "PARAM_15"), std::nullopt); // unknown type
    // The number is read from the name, so 004 is stored as PARAM_4 and not under the name in the
    // line.
    EXPECT_EQ(Stored(keys::Parameters, "PARAM_004"), std::nullopt);
    EXPECT_EQ(Stored(keys::Parameters, "FEATUREID[3]"), Str("1"));
    EXPECT_EQ(Stored(keys::Parameters, "FEATUREID[4]"), Str("0"));
    EXPECT_EQ(Stored(keys::Parameters, "FEATUREID[5]"), Str("2"));
    EXPECT_TRUE(settings.IsFeatureOff(3));
    EXPECT_FALSE(settings.IsFeatureOff(4));
    EXPECT_EQ(Stored(keys::Parameters, "OTHER"), std::nullopt);
    EXPECT_EQ(Stored(keys::Parameters, "STATUS"), std::nullopt);
}

// The server writes its numbers with a point whatever the agent's locale: a comma locale must
// not refuse it, or the flags after it are lost and their functions stay on.
TEST_F(ParamBaseClassTest, ADecimalParameterIsReadWithEitherSeparator) {
    const struct {
        QChar separator;
        const char* value;
    } cases[] = {{u'.', "2.5"}, {u',', "2.5"}, {u',', "2,5"}, {u',', " 2.5 "}};
    for (const auto& c : cases) {
        SCOPED_TRACE(QStringLiteral("%1 under \"%2\"").arg(c.value).arg(c.separator).toStdString());
        platform::LocaleFormats formats;
        formats.decimalSeparator = c.separator;
        platform::ScopedLocale locale(formats);
        params.ParamList.Clear();
        // The flag stands after the number on purpose: it is stored only if the number was
        // accepted, so it shows that the storing went on.
        Store({QStringLiteral("PARAM_7=") + c.value, "PTYPE_7=3", "FEATUREID[3]=1"});
        EXPECT_EQ(Stored(keys::Parameters, "PARAM_7"), Float(2.5));
        EXPECT_TRUE(settings.IsFeatureOff(3));
    }
}

// An unreadable decimal number stops the line-by-line stage where it stands. FEATUREID[1], which
// came before it, stays stored; FEATUREID[2], the text and the logo after it are lost. This
// differs from a whole number, where unreadable text is stored as 0 and the next lines follow.
TEST_F(ParamBaseClassTest, ANumberThatIsNotOneEndsTheStoringOfLinesOnly) {
    // Under a comma locale, where both separators are read.
    platform::LocaleFormats comma;
    comma.decimalSeparator = u',';
    platform::ScopedLocale locale(comma);
    for (const char* bad : {"PARAM_7=abc", "PARAM_7=2.5.1", "PARAM_7=2,5x", "PARAM_7="}) {
        SCOPED_TRACE(bad);
        params.ParamList.Clear();
        Store({"MAXFOLDS=2", "MINSTAKEFOLDS[2]=1,5", "FEATUREID[1]=1", bad, "PTYPE_7=3",
               "FEATUREID[2]=1", "PARAM_10=late", "PTYPE_10=1", "PARAM_5=late.bmp"});
        const bool stops = QString(bad) != "PARAM_7="; // an empty value is skipped, not read
        EXPECT_EQ(Stored(keys::Parameters, "FEATUREID[1]"), Str("1"));
        EXPECT_EQ(Stored(keys::Parameters, "PARAM_7"), std::nullopt);
        EXPECT_EQ(Stored(keys::Parameters, "FEATUREID[2]").has_value(), !stops);
        EXPECT_EQ(Stored(keys::Parameters, "PARAM_10").has_value(), !stops);
        // The switch follows the logo line, which comes last in the reply: 0 when that line was
        // never reached, 1 when it was.
        EXPECT_EQ(Stored(keys::Parameters, "SheetReceiptLogoSelected"), Int(stops ? 0 : 1));
        // The limits before and the fold minimums after still go in.
        EXPECT_EQ(Stored(keys::Parameters, "MAXFOLD_PARAM"), Str("2"));
        EXPECT_EQ(Stored(keys::Parameters, "MINSTAKEFOLDS[2]"), Float(1.5));
    }
}

// The reply has no MAXFOLDS, so the limit is 10 and exactly the minimums 1 to 10 are written. An
// empty, unreadable or missing one becomes 0, and the line for 11 folds is ignored.
TEST_F(ParamBaseClassTest, FoldMinimumsForEveryNumberOfFoldsUpToTheLargest) {
    Store(
        {"MINSTAKEFOLDS[1]=2.5", "MINSTAKEFOLDS[2]=", "MINSTAKEFOLDS[3]=x", "MINSTAKEFOLDS[11]=9"});
    EXPECT_EQ(Stored(keys::Parameters, "MAXFOLD_PARAM"), Str("10"));
    EXPECT_EQ(Stored(keys::Parameters, "MINSTAKEFOLDS[1]"), Float(2.5));
    EXPECT_EQ(Stored(keys::Parameters, "MINSTAKEFOLDS[2]"), Float(0));
    EXPECT_EQ(Stored(keys::Parameters, "MINSTAKEFOLDS[3]"), Float(0));
    EXPECT_EQ(Stored(keys::Parameters, "MINSTAKEFOLDS[10]"), Float(0));
    EXPECT_EQ(Stored(keys::Parameters, "MINSTAKEFOLDS[11]"), std::nullopt);

    // No slip has more than 20 selections, so no more minimums are written.
    params.ParamList.Clear();
    // Without a bound the loop would follow the server's number and write two billion values.
    Store({"MAXFOLDS=2000000000"});
    EXPECT_TRUE(Stored(keys::Parameters, "MINSTAKEFOLDS[20]").has_value());
    EXPECT_EQ(Stored(keys::Parameters, "MINSTAKEFOLDS[21]"), std::nullopt);
}

// A failed fetch must not be taken for an empty reply, which would delete the flags and switch the
// functions back on. Nothing listens on the port, so the connection is refused without any server.
// The caller learns of it from the return value alone; the agent sees no message.
TEST_F(ParamBaseClassTest, AFailedFetchChangesNothing) {
    Put(keys::Parameters, "FEATUREID[1]", Str("1"));
    Put(keys::Parameters, "STAKETAX_PARAM", Str("15.00"));
    const quint16 port = ClosedLoopbackPort();
    TUrlList urls;
    urls.ScriptBaseUrl = QStringLiteral("http://127.0.0.1:%1/").arg(port);
    urls.Add("TERMPARAMS=termparams.asp");
    // The URL list and the connection are installed after they are built, so they are taken out
    // again before they are destroyed.
    platform::ScopedAppObject<TUrlList> installedUrls(urls);
    THttpBaseConnection connection;
    platform::ScopedAppObject<THttpBaseConnection> installedConnection(connection);

    EXPECT_FALSE(params.LoadTermParams());
    EXPECT_EQ(StoredNames(keys::Parameters), QStringList({"FEATUREID[1]", "STAKETAX_PARAM"}));
    EXPECT_TRUE(messages.Shown.isEmpty());
}

} // namespace
