/*
 * Checks how two configuration files become the URLs the terminal calls. The terminal file gives
 * the application's name, its id and the page of each command; the parameters file gives host,
 * scheme, paths and timeout. LoadConfig reads both from AppFolder, which must be set first, and
 * CommandUrl then joins the base URL and the command's page. The fixture's tests write their own
 * files, where the position of a line matters, while the last test reads the sample files in the
 * source tree.
 */
#include "comms/UrlList.h"
#include "foundation/Errors.h"

#include "tests/common/QtPrinters.h"
#include <QFile>
#include <QTemporaryDir>

#include <gtest/gtest.h>

namespace {

// Writes the two configuration files into a temporary terminal folder.
class UrlListTest : public ::testing::Test {
protected:
    // Truncating lets a test write the same file again with a shorter text. A failed ASSERT leaves
    // only this helper, not the test that called it.
    void Write(const QString& name, const QString& text) {
        QFile file(dir.filePath(name));
        ASSERT_TRUE(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
        file.write(text.toUtf8());
    }
    void Load(const QString& params,
              const QString& term = "APPNAME=Kalvio\r\nAPPID=K1\r\nPLACE=place.asp\r\n") {
        Write("Kalvio40.ini", term);
        Write("MerrowParams.ini", params);
        urls.AppFolder = dir.path() + "/";
        urls.LoadConfig("Kalvio40.ini", "MerrowParams.ini");
    }

    QTemporaryDir dir;
    TUrlList urls;
};

TEST_F(UrlListTest, BuildsCommandUrlsForTlsAndPlainHttp) {
    // The first two lines are fillers, because a key that stands only there is not found.
    Load("[p]\r\n;\r\nSCRIPT_HOST_NAME=bets.example:8443\r\nUSE_SSL=1\r\nASPPATH=/k/\r\n");
    EXPECT_EQ(urls.ScriptBaseUrl, "https://bets.example:8443/k/");
    EXPECT_EQ(urls.CommandUrl("PLACE"), "https://bets.example:8443/k/place.asp");
    // The second argument forces plain http; host, port and path stay as they are.
    EXPECT_EQ(urls.CommandUrl("PLACE", true), "http://bets.example:8443/k/place.asp");
    // An unknown command raises no error and gives the bare base URL, which is how the last test
    // spots a command without a page.
    EXPECT_EQ(urls.CommandUrl("NOTLISTED"), "https://bets.example:8443/k/");
    EXPECT_EQ(urls.AppName, "Kalvio");
    EXPECT_EQ(urls.AppId, "K1");
    EXPECT_TRUE(urls.UseSsl);
}

TEST_F(UrlListTest, PlainHttpAndSchemeGivenInTheFile) {
    Load("x\r\ny\r\nSCRIPT_HOST_NAME=h\r\nUSE_SSL=0\r\nASPPATH=/a/\r\n");
    EXPECT_EQ(urls.CommandUrl("PLACE"), "http://h/a/place.asp");
    // A fresh list, so that nothing from the first load can pass for a value of the second.
    TUrlList other;
    QTemporaryDir second;
    other.AppFolder = dir.path() + "/";
    Write("MerrowParams.ini", "x\r\ny\r\nSCRIPT_HOST_NAME=https://h2\r\nUSE_SSL=0\r\n");
    other.LoadConfig("Kalvio40.ini", "MerrowParams.ini");
    // A scheme written in the file wins over USE_SSL=0 and is not put in front a second time.
    EXPECT_EQ(other.ScriptHostUrl, "https://h2");

    // A host whose name merely contains "http" still gets a scheme.
    Write("MerrowParams.ini", "x\r\ny\r\nSCRIPT_HOST_NAME=httpgate:8080\r\nUSE_SSL=1\r\n");
    TUrlList third;
    third.AppFolder = dir.path() + "/";
    third.LoadConfig("Kalvio40.ini", "MerrowParams.ini");
    EXPECT_EQ(third.ScriptHostUrl, "https://httpgate:8080");
}

TEST_F(UrlListTest, ReadingRulesOfTheParametersFile) {
    Load("ASPPATH=/first-line/\r\n"
         "WEB_ROOT_PATH=/second-line/\r\n"
         "script_host_name=h:81\r\n"
         "Use_Ssl=1\r\n"
         "TIMEOUT=15x\r\n"
         "SCRIPT_HOST_NAME=ignored-second\r\n"
         "[section]\r\n"
         "ASPPATH=/again/\r\n"
         "MAINPAGEURL=main.html\r\n"
         "SERVSELECTION=2\r\n");
    EXPECT_EQ(urls.ScriptHostName, "h:81"); // first occurrence wins, any letter case
    EXPECT_TRUE(urls.UseSsl);
    EXPECT_EQ(urls.AspPath, "/first-line/");   // seen only because it occurs again later
    EXPECT_EQ(urls.WebRootUrl, "http://h:81"); // WEB_ROOT_PATH never occurs after line two
    EXPECT_EQ(urls.MainPageUrl, "http://h:81main.html");
    // A timeout that is not wholly a number gives "0"; the leading 15 of "15x" is not used.
    EXPECT_EQ(urls.Timeout, "0");
    EXPECT_EQ(urls.ServerSelection, 2);
    // The selected number becomes the end of the section name, here 2 in "URL_SERVER_2".
    EXPECT_EQ(urls.ServerSection, "URL_SERVER_2");
}

TEST_F(UrlListTest, WebRootIsAlwaysPlainHttpAndMainPageOptional) {
    Load("\r\n\r\nSCRIPT_HOST_NAME=s\r\nUSE_SSL=1\r\nWEB_ROOT_BASE=w\r\nWEB_ROOT_PATH=/web/\r\n"
         "TIMEOUT=30\r\n");
    // WEB_ROOT_BASE takes the place of the script host "s", and USE_SSL=1 has no effect on this
    // URL.
    EXPECT_EQ(urls.WebRootUrl, "http://w/web/");
    EXPECT_EQ(urls.MainPageUrl, "");
    EXPECT_EQ(urls.TimeoutSeconds(), 30);
}

TEST_F(UrlListTest, MissingFileRaisesBeforeAnythingChanges) {
    // Only the terminal file is written. Both files must be found before either is applied,
    // otherwise TermFilePath would already be set when the error is raised.
    Write("Kalvio40.ini", "APPNAME=Kalvio\r\n");
    urls.AppFolder = dir.path() + "/";
    urls.Add("kept=1");
    // Caught by hand, not with EXPECT_THROW, because the message is checked too.
    try {
        urls.LoadConfig("Kalvio40.ini", "MerrowParams.ini");
        FAIL() << "no error raised";
    } catch (const EKalvioError& e) {
        EXPECT_EQ(e.Message, "Configuration file Exception");
    }
    EXPECT_EQ(urls.GetString("kept"), "1");
    EXPECT_EQ(urls.TermFilePath, "");
    EXPECT_EQ(urls.SectionLine, 1);
}

TEST(UrlListSamples, ShippedFilesNameEveryCommand) {
    TUrlList urls;
    // KALVIO_SOURCE_DIR has to come from the build as a string literal, since it is joined to
    // "/config/" at compile time.
    urls.AppFolder = QStringLiteral(KALVIO_SOURCE_DIR "/config/");
    urls.LoadConfig("Kalvio40.ini", "MerrowParams.ini");
    const char* commands[] = {"LOGIN",
                              "LOGOUT",
                              "STRDATA",
                              "TERMPARAMS",
                              "INTTELCODES",
                              "PLACE",
                              "BABAUTHURL",
                              "SMSRECEIPT",
                              "ALPHACODELISTURL",
                              "EVENTLISTURL",
                              "PREBETEVENTLISTURL",
                              "GETCGBPARAMS",
                              "GENCGB",
                              "PLACECGB",
                              "LEAGUEURL",
                              "LLOFFERURL",
                              "SPURL",
                              "LLGROUPEVENTSURL",
                              "CSURL",
                              "HFURL",
                              "LLPRNURL",
                              "SPALLURL",
                              "GETWIN",
                              "INSPAY",
                              "PLACEDEPOSIT",
                              "PAYOUTPARAMS",
                              "BROWSE_PAYOUTAC",
                              "REQUESTPAYOUT",
                              "EFFECTPAYOUT",
                              "OPENAC",
                              "GETREPORT"};
    // A command that is missing or has an empty page yields just the base URL and fails here by
    // name. A new command is covered only once it is added to the list above.
    for (const char* command : commands)
        EXPECT_NE(urls.CommandUrl(command), urls.ScriptBaseUrl) << command;
    EXPECT_EQ(urls.GetString("PellamName"), "Pellam");
    EXPECT_FALSE(urls.MainPageUrl.isEmpty());
}

} // namespace
