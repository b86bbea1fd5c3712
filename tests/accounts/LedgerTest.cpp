/*
 * Checks the address the ledger window opens: the page stored as text 325 with the terminal's
 * number added as a query. The text has to be stored before the window is shown, since showing it
 * starts the navigation.
 */
#include "accounts/windows/Ledger.h"

#include "settings/AppTextStrings.h"

#include "tests/common/WindowFixture.h"

#include <QPushButton>

namespace {

class LedgerTest : public WindowTest {
protected:
    TAppTextStrings texts{QStringLiteral("Kalvio")};
    platform::ScopedAppObject<TAppTextStrings> installedTexts{texts};
};

TEST_F(LedgerTest, ShowsTheTerminalsLedgerAndMainMenuShowsItAgain) {
    texts.StoreText("TEXTSTRING(325)", "http://127.0.0.1:8400/web/ledger.html");
    TF_Ledger ledger(nullptr, "1001");
    ledger.show();
    const QString page = "http://127.0.0.1:8400/web/ledger.html?terminalid=1001";
    EXPECT_EQ(webViews.Navigated, QStringList{page});
    ledger.Button1->click();
    // The second identical entry shows that the button loads the start page again.
    EXPECT_EQ(webViews.Navigated, (QStringList{page, page}));
    ledger.BitBtn1->click();
    EXPECT_FALSE(ledger.isVisible());
}

TEST_F(LedgerTest, UntilTheMainWindowSetsItTheTerminalIsZero) {
    texts.StoreText("TEXTSTRING(325)", "https://example.test/ledger.html");
    TF_Ledger ledger(nullptr);
    ledger.show();
    EXPECT_EQ(ledger.WebBrow->Address(), "https://example.test/ledger.html?terminalid=0");
}

TEST_F(LedgerTest, APageTextThatIsNoWebAddressIsNotFollowed) {
    // A file address is well formed but not a web one, so the browser must be left without any
    // address.
    texts.StoreText("TEXTSTRING(325)", "file:///etc/passwd");
    TF_Ledger ledger(nullptr, "1001");
    ledger.show();
    EXPECT_TRUE(ledger.WebBrow->Address().isEmpty());
}

} // namespace
