/*
 * Checks three decisions by direct calls, without a window or a server: which address the main
 * page shows, which folder the updater's package may have, and when the daily check is due.
 */
#include "shell/MainPage.h"
#include "shell/TerminalUpdate.h"

#include "tests/common/QtPrinters.h"

#include <gtest/gtest.h>

namespace {

const QString WebRoot = QStringLiteral("http://shop.example/web/");
// This wording in place of text 268 counts as no text, so the default page is used.
const QString Missing = QStringLiteral("!* Unable to find String value!");

TEST(MainPageTest, ConfiguredThenServerTextThenTheInstallationsDefault) {
    const struct {
        QString configured;
        QString text268;
        QString defaultPage;
        QString shown;
    } cases[] = {
        {WebRoot + "main.html", "http://other/x.html", "home.html", WebRoot + "main.html"},
        {"", "http://other/x.html", "home.html", "http://other/x.html"},
        {"", " https://other/x.html ", "", "https://other/x.html"},
        {"", Missing, "home.html", WebRoot + "home.html"},
        {"", "", "https://portal.example/", "https://portal.example/"},
        // A server text is shown in a browser only when it is a web address.
        {"", "javascript:alert(1)", "home.html", WebRoot + "home.html"},
        {"", "file:///etc/passwd", "", ""},
        {"", Missing, "", ""},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE((c.configured + " | " + c.text268 + " | " + c.defaultPage).toStdString());
        EXPECT_EQ(TMainPage::Address(c.configured, c.text268, c.defaultPage, WebRoot), c.shown);
    }
}

// Blanks around a name are trimmed. A name with a slash, a backslash or two dots gives an empty
// folder, not a corrected one.
TEST(TerminalUpdateTest, TheUpdatersPackageIsOnlyEverASubFolder) {
    const struct {
        QString name;
        QString folder;
    } cases[] = {
        {"Pellam", "/opt/kalvio/Pellam/"},
        {" Pellam ", "/opt/kalvio/Pellam/"},
        {"", ""},
        {"..", ""},
        {"../etc", ""},
        {"/tmp/x", ""},
        {"a\\b", ""},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name.toStdString());
        EXPECT_EQ(TTerminalUpdate("/opt/kalvio/", c.name).CompanionFolder(), c.folder);
    }
}

TEST(TerminalUpdateTest, TheDailyCheckIsDueAfterMoreThanOneDay) {
    const QDateTime last(QDate(2024, 3, 1), QTime(9, 0));
    EXPECT_FALSE(TTerminalUpdate::IsDailyCheckDue(last, last.addSecs(23 * 3600)));
    // The limit itself is not yet due: exactly one day gives false, one second more gives true.
    EXPECT_FALSE(TTerminalUpdate::IsDailyCheckDue(last, last.addDays(1)));
    EXPECT_TRUE(TTerminalUpdate::IsDailyCheckDue(last, last.addDays(1).addSecs(1)));
}

} // namespace
