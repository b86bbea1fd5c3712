/*
 * Tests the window that opens a new client account, from the rules on its entries to the request,
 * the reply and the printed receipt. The first tests work on TNewAccountEntry alone. The others
 * use a fixture that puts dialling codes and settings in place before Open() shows the window,
 * since the window reads them then. A typical test types the entries, scripts the server's answer
 * to OPENAC and only after that calls OpenAccount(). The outcome is read from the recorded
 * messages, the recorded print surface and the entries left in the window.
 */
#include "accounts/windows/OpenClientAC.h"

#include "controls/TerminalButton.h"
#include "foundation/IntTeleCodes.h"
#include "platform/Locale.h"
#include "platform/RecordingPrintSurface.h"

#include "tests/accounts/AccountsFixture.h"

#include <QCheckBox>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QRegularExpression>
#include <memory>

namespace {

// The address gives the user name only while the mobile number has fewer than five characters:
// "8712" still lets it, "87123" does not. Of the name before the "@", 24 characters are cut to 19.
// An entry is complete with five characters in either the number or the user name; they are not
// added up, so "8712" with "abcd" stays incomplete.
TEST(NewAccountEntryTest, TheAddressMakesTheUserNameWithoutAMobileNumber) {
    const struct {
        const char* mobile;
        const char* user;
        const char* email;
        const char* userName; // afterwards
        bool complete;
    } cases[] = {
        {"", "", "abcdefghij@example.com", "abcdefghij", true},
        {"", "", "abcdefghijklmnopqrstuvwx@example.com", "abcdefghijklmnopqrs", true},
        {"", "", "abcd@e.ie", "abcd", false},
        {"", "typed", "a@b.ie", "typed", true},   // 6 characters: not yet an address
        {"", "typed", "abcdefgh", "typed", true}, // no "@"
        {"", "typed", "@example.com", "", false},
        {"87123", "typed", "abcdefghij@example.com", "typed", true},
        {"8712", "", "abcdefghij@example.com", "abcdefghij", true},
        {"8712", "abcd", "", "abcd", false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.email);
        TNewAccountEntry entry{"353", c.mobile, c.user, c.email};
        // The derived name is stored before Complete() is asked, so the verdict covers it. For
        // "@example.com" the part before the "@" is empty and replaces "typed", which leaves the
        // entry incomplete.
        entry.UserName = entry.UserNameFromEmail();
        EXPECT_EQ(entry.UserName, c.userName);
        EXPECT_EQ(entry.Complete(), c.complete);
    }
}

TEST(NewAccountEntryTest, ThePhoneJoinsTheTrimmedCodeAndNumber) {
    EXPECT_EQ((TNewAccountEntry{" 49", "1701234 ", "", ""}).PhoneText(), "491701234");
    // Without a number the phone is empty and not the bare code "49".
    EXPECT_EQ((TNewAccountEntry{" 49", "", "john", ""}).PhoneText(), "");
}

// The window with the dialling codes already held by the connection, so that showing it makes
// no request.
class OpenClientACTest : public TAccountsTest<OpenClientACTest> {
protected:
    void SetUp() override {
        TAccountsTest::SetUp();
        StoreTexts({1,   47,  73,  187, 227, 228, 234, 235, 237, 238, 239,
                    241, 242, 243, 244, 246, 247, 248, 249, 352, 384, 395});
        // Two countries in the EU and one outside give the two states of the Europe-only box
        // different list lengths, 2 and 1, so a test can tell them apart by the count.
        for (const auto& [name, code, eu] :
             {std::tuple{"Ireland", "353", true}, std::tuple{"Germany", "49", true},
              std::tuple{"Norway", "47", false}}) {
            auto item = std::make_unique<TIntTeleCodes>();
            item->Country = name;
            item->TelCode = code;
            item->IsEu = eu;
            connection.DiallingCodes.Add(std::move(item));
        }
        connection.DiallingCodes.TermTelCode = "353";
        settings.SetTeleAreaIntl(true);
        AgentData.ReceiptHeader = "Shop 12";
    }
    TF_OpenClientAC& Open() {
        // A second call in the same test replaces the window: the earlier one is destroyed, and
        // references to it from the previous Open() are dead. The loops over cases rely on this
        // for a fresh window each time.
        window = std::make_unique<TF_OpenClientAC>(nullptr);
        window->show();
        return *window;
    }
    // Real key events, so the controls' own key handling takes part, which setText() would pass
    // by.
    static void Type(QWidget* control, const QString& keys) { QTest::keyClicks(control, keys); }
    // Emits the button's signal directly, so the handler runs whether or not the button is
    // enabled. Tests that care about the button ask Enabled() themselves.
    void OpenAccount() { emit window->OkButton->Click(window->OkButton); }
    QStringList Entries() const {
        return {window->edIntTelCode->text(), window->edMobNum->text(), window->edUserName->text(),
                window->edEmail->text()};
    }

    // Fixed formats: the receipt's time is the fixed clock's in them.
    platform::ScopedLocale locale{{u'.', "dd/MM/yyyy", "HH:mm:ss"}};
    platform::TRecordingPrintSurface surface;
    // Declared last and so destroyed first, while the print surface, the locale and the base
    // fixture's connection and settings still exist.
    std::unique_ptr<TF_OpenClientAC> window;
};

TEST_F(OpenClientACTest, ShowsTheInterfaceTextsAndTheTerminalsCode) {
    TF_OpenClientAC& w = Open();
    EXPECT_EQ(w.windowTitle(), TextOf(241));
    EXPECT_EQ(w.memHelp->toPlainText(), TextOf(352));
    EXPECT_EQ(w.cbEuOnly->text(), TextOf(242));
    EXPECT_EQ(w.cbTeleCodes->placeholderText(), TextOf(244));
    EXPECT_EQ(w.labIntPhoneCode->text(), TextOf(243));
    EXPECT_EQ(w.labNumber->text(), TextOf(249));
    EXPECT_EQ(w.labMobNum->text(), TextOf(227));
    EXPECT_EQ(w.labEmail->text(), TextOf(228));
    EXPECT_EQ(w.labUserName->text(), TextOf(47));
    EXPECT_EQ(w.OkButton->Caption(), TextOf(73));
    EXPECT_EQ(w.CloseButton->Caption(), TextOf(1));
    EXPECT_FALSE(w.OkButton->Enabled());
    // Enabled but read-only: the code can be changed through the country list, not by typing into
    // the field.
    EXPECT_TRUE(w.edIntTelCode->isEnabled() && w.edIntTelCode->isReadOnly());
    EXPECT_EQ(w.edIntTelCode->text(), "353");
    EXPECT_EQ(w.cbTeleCodes->count(), 2);
    EXPECT_EQ(w.edUserName->maxLength(), 20);
    EXPECT_FALSE(w.edAmount->isVisible());
    EXPECT_FALSE(w.Memo2->isVisible());
    EXPECT_TRUE(messages.Shown.isEmpty());
}

TEST_F(OpenClientACTest, DiallingCodesThatCannotBeLoadedCloseTheWindow) {
    // With no codes held, the window has to ask the server for them, and that request is made to
    // fail.
    connection.DiallingCodes.Items.clear();
    Fail("INTTELCODES");
    TF_OpenClientAC& w = Open();
    // Gives the event loop a turn, so that a close posted while the window was being shown has run
    // before isVisible() is asked.
    QTest::qWait(0);
    EXPECT_EQ(messages.Shown, QStringList{TextOf(384) + ", " + TextOf(241) + TextOf(395)});
    EXPECT_FALSE(w.isVisible());
}

TEST_F(OpenClientACTest, TheEuropeOnlyBoxIsStoredAndReloadsTheCountries) {
    settings.SetTeleAreaIntl(false);
    TF_OpenClientAC& w = Open();
    EXPECT_EQ(w.cbTeleCodes->count(), 1);
    w.cbEuOnly->click();
    EXPECT_TRUE(settings.GetTeleAreaIntl());
    EXPECT_EQ(w.cbTeleCodes->count(), 2);
}

// A new account puts the terminal's own code back when the countries are loaded again; the
// number stays.
TEST_F(OpenClientACTest, AReloadOfTheCountriesPutsTheOwnCodeBack) {
    TF_OpenClientAC& w = Open();
    // Moves the code away from "353" first; otherwise the check after the reload would pass even
    // if nothing had been put back.
    Type(w.cbTeleCodes, "g");
    Type(w.edMobNum, "1701");
    w.cbEuOnly->click();
    EXPECT_EQ(w.edIntTelCode->text(), "353");
    EXPECT_EQ(w.edMobNum->text(), "1701");
    EXPECT_EQ(w.cbTeleCodes->currentIndex(), -1);
}

TEST_F(OpenClientACTest, TheCountryListAndTheNumberTakeTheirOwnKeys) {
    TF_OpenClientAC& w = Open();
    Type(w.cbTeleCodes, "g");
    // The code is shown with a leading blank; PhoneText() trims it again.
    EXPECT_EQ(w.edIntTelCode->text(), " 49");
    Type(w.cbTeleCodes, "7");
    EXPECT_EQ(messages.Beeps, 1);
    // The "a" and the "-" are dropped while the dot stays, so "17a0.1-2" becomes "170.12".
    Type(w.edMobNum, "17a0.1-2");
    EXPECT_EQ(w.edMobNum->text(), "170.12");
    EXPECT_EQ(messages.Beeps, 1); // the number drops other keys without a beep
}

TEST_F(OpenClientACTest, OkNeedsAMobileNumberOrAUserNameOfFiveCharacters) {
    TF_OpenClientAC& w = Open();
    Type(w.edMobNum, "8712");
    Type(w.edUserName, "abcd");
    EXPECT_FALSE(w.OkButton->Enabled());
    // The fifth digit is what enables OK; the user name still has only four characters.
    Type(w.edMobNum, "3");
    EXPECT_TRUE(w.OkButton->Enabled());
    // A user name long enough keeps OK when the number goes again.
    Type(w.edUserName, "e");
    w.edMobNum->clear();
    EXPECT_TRUE(w.OkButton->Enabled());
    w.edUserName->clear();
    EXPECT_FALSE(w.OkButton->Enabled());
    Type(w.edEmail, "abcdefghij@example.com");
    EXPECT_EQ(w.edUserName->text(), "abcdefghij");
    EXPECT_TRUE(w.OkButton->Enabled());
    // With a mobile number the address leaves the user name alone.
    w.edUserName->clear();
    w.edEmail->clear();
    // The number has to be in before the address is typed, and with five digits, or the address
    // would fill the user name as it did above.
    Type(w.edMobNum, "87123");
    Type(w.edEmail, "abcdefghij@example.com");
    EXPECT_TRUE(w.edUserName->text().isEmpty());
}

// The dialling code is chosen in both cases, yet without a number data2 is empty. The "@" of the
// address travels as %40.
TEST_F(OpenClientACTest, TheRequestCarriesPhoneUserNameAndAddressTrimmed) {
    const struct {
        const char* name;
        const char* mobile;
        const char* body;
    } cases[] = {
        {"mobile", "1701234567", "data2=491701234567&data3=john.smith&data4=js%40example.com"},
        {"no mobile", "", "data2=&data3=john.smith&data4=js%40example.com"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        TF_OpenClientAC& w = Open();
        Type(w.cbTeleCodes, "g");
        Type(w.edMobNum, c.mobile);
        Type(w.edEmail, " js@example.com ");
        // Set after the address, because in the case without a number typing the address writes a
        // user name of its own.
        w.edUserName->setText(" john.smith ");
        Echo("OPENAC");
        OpenAccount();
        EXPECT_EQ(Echoed(), c.body);
    }
}

// Codes with a text of their own show it although the reply carries ERRMSG too; -203 and 5 fall
// back to the server's words. A refused request leaves the entries alone, so USERNAME=made must
// not reach the user name field, and nothing is printed.
TEST_F(OpenClientACTest, TheReplysCodeChoosesTheMessage) {
    const struct {
        const char* errcode;
        QString shown;
    } cases[] = {
        {"-3", TextOf(234)},    {"-203", "Server says no"}, {"-205", TextOf(237)},
        {"-220", TextOf(247)},  {"-500", TextOf(247)},      {"-501", TextOf(235)},
        {"-7000", TextOf(238)}, {"-7032", TextOf(239)},     {"5", "Server says no"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.errcode);
        // The messages pile up over the loop, and each case expects exactly one.
        messages.Shown.clear();
        TF_OpenClientAC& w = Open();
        Type(w.edMobNum, "871234567");
        Type(w.edUserName, "john.smith");
        Script("OPENAC", QByteArray("STATUS=0<br>ERRCODE=") + c.errcode +
                             "<br>ERRMSG=Server says no<br>USERNAME=made");
        OpenAccount();
        EXPECT_EQ(messages.Shown, QStringList{c.shown});
        EXPECT_EQ(Entries(), (QStringList{"353", "871234567", "john.smith", ""}));
        EXPECT_EQ(surface.JobsStarted, 0);
        EXPECT_TRUE(w.isVisible());
    }
}

// Unlike a lost answer, a request that was not sent cannot have opened an account, so there is
// nothing to keep for a retry.
TEST_F(OpenClientACTest, ARequestThatNeverLeftClosesTheWindow) {
    TF_OpenClientAC& w = Open();
    Type(w.edUserName, "john.smith");
    Unreachable("OPENAC");
    OpenAccount();
    EXPECT_EQ(messages.Shown, QStringList{TextOf(384)});
    EXPECT_FALSE(w.isVisible());
    EXPECT_EQ(surface.JobsStarted, 0);
}

// The account may be open: the agent is told so and keeps the entries for a safe retry.
TEST_F(OpenClientACTest, ALostAnswerKeepsTheEntriesForTheSameRequest) {
    // The empty reply stands for a failed request. The other one arrives, but its ERRCODE is not a
    // number, so it tells as little about the account as no answer.
    for (const QByteArray& reply : {QByteArray(), QByteArray("STATUS=0<br>ERRCODE=x")}) {
        messages.Shown.clear();
        TF_OpenClientAC& w = Open();
        Type(w.edUserName, "john.smith");
        if (reply.isEmpty())
            Fail("OPENAC");
        else
            Script("OPENAC", reply);
        OpenAccount();
        ExpectShownStartingWith("The new account was sent to the server");
        EXPECT_TRUE(w.isVisible());
        EXPECT_EQ(w.edUserName->text(), "john.smith");
        EXPECT_EQ(surface.JobsStarted, 0);
    }
}

TEST_F(OpenClientACTest, AnOpenedAccountIsPrintedWithTheServersUserName) {
    TF_OpenClientAC& w = Open();
    Type(w.cbTeleCodes, "g");
    Type(w.edMobNum, "1701234567");
    // The number is already in, so the address leaves the user name empty and "kv1003" on the
    // receipt can only come from the reply.
    Type(w.edEmail, "a@b.ie");
    Script("OPENAC", "STATUS=0<br>ERRCODE=0<br>USERNAME=kv1003<br>ACCOUNT=3300012");
    OpenAccount();
    EXPECT_EQ(messages.Shown, QStringList{TextOf(246)});
    // The phone outlives the emptying of the entries: " 49" and "1701234567" joined.
    EXPECT_EQ(w.PhoneText, "491701234567");
    EXPECT_EQ(surface.TextLines(),
              (QStringList{TextOf(248), TextOf(187), "01/03/2024 09:00:00", TextOf(227),
                           "491701234567", TextOf(47), "kv1003", TextOf(228), "a@b.ie"}));
    // Ready for the next account, with the terminal's own code again.
    EXPECT_EQ(Entries(), (QStringList{"353", "", "", ""}));
    EXPECT_FALSE(w.OkButton->Enabled());
    EXPECT_TRUE(w.isVisible());
}

TEST_F(OpenClientACTest, APrinterThatRefusesIsToldAfterTheAccountWasOpened) {
    surface.Refusal = "The printer is out of paper";
    TF_OpenClientAC& w = Open();
    Type(w.edUserName, "john.smith");
    Script("OPENAC", "STATUS=0<br>ERRCODE=0<br>USERNAME=john.smith<br>ACCOUNT=3300013");
    OpenAccount();
    // Stops here on a wrong count, since at() below needs both messages.
    ASSERT_EQ(messages.Shown.size(), 2);
    EXPECT_EQ(messages.Shown.at(0), TextOf(246));
    EXPECT_TRUE(messages.Shown.at(1).startsWith("The new account of john.smith stays booked"));
    ASSERT_EQ(messages.Questions.size(), 1);
    EXPECT_TRUE(messages.Questions.at(0).contains("The printer is out of paper"));
    // The entries are emptied although the receipt failed, because the account exists and must not
    // be sent again.
    EXPECT_EQ(Entries(), (QStringList{"353", "", "", ""}));
}

TEST_F(OpenClientACTest, CloseEndsTheWindowWithCancel) {
    TF_OpenClientAC& w = Open();
    emit w.CloseButton->Click(w.CloseButton);
    EXPECT_FALSE(w.isVisible());
    EXPECT_EQ(w.result(), QDialog::Rejected);
}

// Over real HTTP against the demo server: the server makes up the user name, and the same
// number cannot open a second account (the very same request again is answered with the first).
TEST_F(OpenClientACTest, OpensAnAccountAgainstTheDemoServer) {
    // Drops the prepared codes, so that the window loads the demo server's own after the logon.
    connection.DiallingCodes.Items.clear();
    LogOn();
    TF_OpenClientAC& w = Open();
    ASSERT_TRUE(messages.Shown.isEmpty()) << messages.Shown.join('|').toStdString();
    Type(w.edMobNum, "861234999");
    OpenAccount();
    EXPECT_EQ(messages.Shown, QStringList{TextOf(246)});
    const QStringList printed = surface.TextLines();
    EXPECT_TRUE(printed.contains("353861234999")) << printed.join('|').toStdString();
    EXPECT_TRUE(printed.filter(QRegularExpression("^kv\\d+$")).size() == 1);

    // The first success emptied the entries, so the number is typed again. The added user name
    // makes this a different request; an identical one would be answered with the first account
    // instead of a refusal.
    Type(w.edMobNum, "861234999");
    Type(w.edUserName, "other.holder");
    OpenAccount();
    EXPECT_EQ(messages.Shown.last(), TextOf(239));
    EXPECT_EQ(w.edMobNum->text(), "861234999");
}

} // namespace
