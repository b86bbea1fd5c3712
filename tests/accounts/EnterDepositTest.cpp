/*
 * Works the deposit window through its own controls and checks what it shows, sends, prints and
 * records. SetUp fills the stored texts, settings and dialling codes, Open installs a locale and
 * builds the window on top of them, and a test then types entries and calls Deposit. Server
 * answers are scripted beforehand, so a reply must be set up before the press that uses it.
 * Results are read back from the window's fields, the recorded messages, the print surface, the
 * drawer probe and the ledger. The last test replaces the scripted replies with the demo server.
 */
#include "accounts/windows/EnterDeposit.h"
#include "betting/DiallingCodes.h"
#include "ledger/windows/MoneyCheckPrompt.h"

#include "controls/TerminalButton.h"
#include "foundation/IntTeleCodes.h"
#include "platform/Locale.h"
#include "platform/RecordingPrintSurface.h"

#include "tests/accounts/AccountsFixture.h"
#include "tests/common/DrawerProbe.h"

#include <QCheckBox>
#include <QComboBox>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QRegularExpression>
#include <memory>

namespace {

// A complete booking of 25.00 with receipt 8001, dated 5 March 2024 10:30:00. Cases damage one
// part of it through a copy, because QByteArray::replace changes the array it is called on. A test
// that wants a booking from it must type 25, since the amount is compared with the one sent.
const QByteArray Booked =
    "STATUS=0<br>ERRCODE=0<br>RECEIPT=8001<br>TRANSNUM=D8001<br>AMOUNT=25.00<br>DATEDAY=5<br>"
    "DATEMONTH=3<br>DATEYEAR=2024<br>DATEHOUR=10<br>DATEMIN=30<br>DATESEC=0";
// Compared as a whole with the message shown, so any change to the window's wording has to be made
// here too.
const QString UnknownText =
    "The deposit was sent to the server, but no readable answer came back (the reply lacks the "
    "deposit's receipt or amount).\n\nThe server may have booked it. Press OK again with the same "
    "entries to find out: the same deposit is sent once more, and the server books it only once. "
    "The account report shows the deposits taken.";

// The window with the dialling codes already held by the connection, so that showing it makes
// no request; the locale is installed before the window, whose amount field reads it.
class EnterDepositTest : public TAccountsTest<EnterDepositTest> {
protected:
    // Leaves three EU countries and one outside, so the two states of the Europe box give lists of
    // 3 and 1. A test that needs other settings changes them between SetUp and Open.
    void SetUp() override {
        TAccountsTest::SetUp();
        StoreTexts(
            {1, 38, 73, 175, 187, 224, 225, 226, 227, 229, 232, 242, 243, 244, 260, 384, 385, 395});
        AddCountry("Ireland", "353", true);
        AddCountry("Germany", "49", true);
        AddCountry("Greece", "30", true);
        AddCountry("Norway", "47", false);
        connection.DiallingCodes.TermTelCode = "353";
        settings.SetTeleAreaIntl(true);
    }
    // The code list takes ownership of the item, so the pointer is empty after the move.
    void AddCountry(const QString& name, const QString& code, bool eu) {
        auto item = std::make_unique<TIntTeleCodes>();
        item->Country = name;
        item->TelCode = code;
        item->IsEu = eu;
        connection.DiallingCodes.Add(std::move(item));
    }
    // Can be called several times in one test. Each call destroys the previous window, so a
    // reference returned earlier must not be used afterwards.
    TF_EnterDeposit& Open(QChar decimalSeparator = u'.') {
        platform::LocaleFormats formats;
        formats.decimalSeparator = decimalSeparator;
        // The earlier locale goes first: it puts back the one it found.
        window.reset();
        locale.reset();
        // Assigning over a live locale would construct the new one before destroying the old,
        // whose restore would then undo the new one. Hence the separate reset above.
        locale = std::make_unique<platform::ScopedLocale>(formats);
        window = std::make_unique<TF_EnterDeposit>(nullptr);
        window->show();
        return *window;
    }
    // Sends the keys one at a time to the control, so its key filter, beeps and upper-casing take
    // part, which setText would bypass.
    static void Type(QWidget* control, const QString& keys) { QTest::keyClicks(control, keys); }
    // Emits the signal directly rather than pressing with the mouse, so the button's enabled state
    // does not stop it. Tests check Enabled separately.
    void Deposit() { emit window->OkButton->Click(window->OkButton); }
    static bool Grey(const QWidget* control) {
        return control->palette().color(QPalette::Base) == QColor(192, 192, 192);
    }
    // The order is mobile number, account, amount, and expected lists must follow it. The country
    // code is left out because it survives a booking.
    QStringList Entries() const {
        return {window->edMobNum->text(), window->edCustID->text(), window->edAmount->text()};
    }

    // Members are destroyed in reverse order: the window goes first, while the print surface and
    // the locale it works with still exist.
    std::unique_ptr<platform::ScopedLocale> locale;
    platform::TRecordingPrintSurface surface;
    std::unique_ptr<TF_EnterDeposit> window;
};

TEST_F(EnterDepositTest, ShowsTheInterfaceTextsAndTheTerminalsCode) {
    TF_EnterDeposit& w = Open();
    EXPECT_EQ(w.windowTitle(), TextOf(232));
    EXPECT_EQ(w.GBClientAcc->title(), "  " + TextOf(226) + "  ");
    EXPECT_EQ(w.labHepText->text(), TextOf(260));
    EXPECT_EQ(w.cbEuOnly->text(), TextOf(242));
    EXPECT_EQ(w.labCountryCode->text(), TextOf(243));
    EXPECT_EQ(w.labMobNum->text(), TextOf(227));
    EXPECT_EQ(w.labCustID->text(), TextOf(229));
    EXPECT_EQ(w.labAmount->text(), TextOf(175));
    EXPECT_EQ(w.OkButton->Caption(), TextOf(73));
    EXPECT_EQ(w.CloseButton->Caption(), TextOf(1));
    // Nothing has been entered yet, so there is no amount and no customer to book for.
    EXPECT_FALSE(w.OkButton->Enabled());
    EXPECT_TRUE(w.CloseButton->Enabled());
    // The code can be seen but not typed over; it changes through the country list.
    EXPECT_TRUE(w.edIntTelCode->isEnabled() && w.edIntTelCode->isReadOnly());
    EXPECT_EQ(w.edIntTelCode->text(), "353");
    EXPECT_TRUE(w.cbEuOnly->isChecked());
    EXPECT_EQ(w.cbIntTelCodes->count(), 3); // the EU countries
    EXPECT_TRUE(messages.Shown.isEmpty());
}

TEST_F(EnterDepositTest, DiallingCodesThatCannotBeLoadedCloseTheWindow) {
    // Empties the list filled by SetUp, so that showing the window has to request the codes and
    // meets the failure.
    connection.DiallingCodes.Items.clear();
    Fail("INTTELCODES");
    TF_EnterDeposit& w = Open();
    // Gives pending events one turn, so that a close which was posted rather than done at once has
    // taken effect before the checks.
    QTest::qWait(0);
    EXPECT_EQ(messages.Shown, QStringList{TextOf(384) + ", " + TextOf(232) + TextOf(395)});
    EXPECT_FALSE(w.isVisible());
    EXPECT_EQ(w.result(), QDialog::Rejected);
}

// A fetch that met a fault says what it was before the window says it closes.
TEST_F(EnterDepositTest, AFaultOfTheDiallingCodesIsToldFirst) {
    // Asks the code list directly, without a window. With no Fault there is one message, the
    // closing one; with a Fault the same message comes second, after the fault's own text.
    TDiallingCodes codes;
    EXPECT_EQ(codes.FailureMessages("Deposit"),
              QStringList{TextOf(384) + ", Deposit" + TextOf(395)});
    codes.Fault = "Exception: the reply is damaged";
    EXPECT_EQ(
        codes.FailureMessages("Deposit"),
        (QStringList{"Exception: the reply is damaged", TextOf(384) + ", Deposit" + TextOf(395)}));
}

TEST_F(EnterDepositTest, TheEuropeOnlyBoxIsStoredAndReloadsTheCountries) {
    // Must be set before Open, because the window takes the box's state from the setting when it
    // opens.
    settings.SetTeleAreaIntl(false);
    TF_EnterDeposit& w = Open();
    EXPECT_FALSE(w.cbEuOnly->isChecked());
    // Unchecked, the box lists the countries outside the EU alone, here Norway, and not all four.
    EXPECT_EQ(w.cbIntTelCodes->count(), 1);
    // Typed so that the reload has a number to clear; the last check would otherwise pass on a
    // field that was empty all along.
    Type(w.edMobNum, "871");
    w.cbEuOnly->click();
    EXPECT_TRUE(settings.GetTeleAreaIntl());
    EXPECT_EQ(w.cbIntTelCodes->count(), 3);
    EXPECT_TRUE(w.edMobNum->text().isEmpty());
}

// The deposit keeps a code already chosen when the countries are loaded again; the number goes.
TEST_F(EnterDepositTest, AReloadOfTheCountriesKeepsTheChosenCode) {
    TF_EnterDeposit& w = Open();
    // Germany and Greece both start with this letter, and the first of them is taken.
    Type(w.cbIntTelCodes, "g");
    Type(w.edMobNum, "1701");
    // The box starts checked, so this click switches to the list with Norway alone. Germany is no
    // longer in it, which is why the index becomes -1 while the code field still holds its code.
    w.cbEuOnly->click();
    EXPECT_EQ(w.edIntTelCode->text(), " 49");
    EXPECT_TRUE(w.edMobNum->text().isEmpty());
    EXPECT_EQ(w.cbIntTelCodes->currentIndex(), -1);
}

TEST_F(EnterDepositTest, TheCountryListTakesLettersOnly) {
    TF_EnterDeposit& w = Open();
    Type(w.cbIntTelCodes, "g");
    EXPECT_EQ(w.cbIntTelCodes->currentText(), "Germany, 49");
    EXPECT_EQ(w.edIntTelCode->text(), " 49"); // the code as the list shows it
    // A digit is refused with a beep and leaves the selection as it was, even though the list
    // texts contain digits.
    Type(w.cbIntTelCodes, "7");
    EXPECT_EQ(messages.Beeps, 1);
    EXPECT_EQ(w.cbIntTelCodes->currentText(), "Germany, 49");
}

TEST_F(EnterDepositTest, EachFieldTakesItsOwnKeys) {
    // Each row gives the keys typed, the text that must remain and one beep for each refused key.
    // In the mobile row "87a1.2," loses the letter and the comma, leaving "871.2" and 2 beeps. In
    // the last row "12,5x" loses the comma and the x on a system with a decimal point, leaving
    // "125" and 2 beeps.
    const struct {
        const char* name;
        QChar separator;
        int tag;
        QString typed;
        QString shown;
        int beeps;
    } cases[] = {
        {"mobile", u'.', TF_EnterDeposit::MobNumTag, "87a1.2,", "871.2", 2},
        {"account", u'.', TF_EnterDeposit::CustIDTag, "kv-1001x", "KV-1001X", 0},
        {"amount, point", u'.', TF_EnterDeposit::AmountTag, "12.5", "12.5", 0},
        {"amount, comma on a comma system", u',', TF_EnterDeposit::AmountTag, "12,5", "12,5", 0},
        {"amount, comma on a point system", u'.', TF_EnterDeposit::AmountTag, "12,5x", "125", 2},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // The message recorder outlives the window, so beeps of the previous row would be counted
        // again without this.
        messages.Beeps = 0;
        TF_EnterDeposit& w = Open(c.separator);
        QLineEdit* edit = c.tag == TF_EnterDeposit::MobNumTag   ? w.edMobNum
                          : c.tag == TF_EnterDeposit::CustIDTag ? w.edCustID
                                                                : w.edAmount;
        // Makes sure the row's tag picked the right field, as the tag is a property on the control
        // and not tied to the pointer chosen above.
        EXPECT_EQ(edit->property("tag").toInt(), c.tag);
        Type(edit, c.typed);
        EXPECT_EQ(edit->text(), c.shown);
        EXPECT_EQ(messages.Beeps, c.beeps);
        // Backspace also arrives as a key press, so the filter has to let it through; "12.5" must
        // become "12.".
        QTest::keyClick(edit, Qt::Key_Backspace);
        EXPECT_EQ(edit->text(), c.shown.chopped(1));
    }
}

TEST_F(EnterDepositTest, MobileNumberAndAccountExcludeEachOther) {
    TF_EnterDeposit& w = Open();
    // One character is enough to lock the other side, and the country list goes with the mobile
    // number because its code is part of that number.
    Type(w.edCustID, "7");
    EXPECT_FALSE(w.edMobNum->isEnabled());
    EXPECT_FALSE(w.cbIntTelCodes->isEnabled());
    EXPECT_TRUE(Grey(w.edMobNum));
    EXPECT_TRUE(Grey(w.cbIntTelCodes));
    QTest::keyClick(w.edCustID, Qt::Key_Backspace);
    EXPECT_TRUE(w.edMobNum->isEnabled());
    EXPECT_TRUE(w.cbIntTelCodes->isEnabled());
    EXPECT_FALSE(Grey(w.edMobNum));

    // The other direction locks just the account field; the country list stays open since the
    // mobile number needs it.
    Type(w.edMobNum, "8");
    EXPECT_FALSE(w.edCustID->isEnabled());
    EXPECT_TRUE(Grey(w.edCustID));
    EXPECT_TRUE(w.cbIntTelCodes->isEnabled());
    // Clears the field without a key press, which shows that the unlocking follows the field's
    // text and not the keyboard.
    w.edMobNum->clear();
    EXPECT_TRUE(w.edCustID->isEnabled());
    EXPECT_FALSE(Grey(w.edCustID));
}

TEST_F(EnterDepositTest, OkNeedsAnAmountAndOneIdentification) {
    TF_EnterDeposit& w = Open();
    Type(w.edAmount, "5");
    EXPECT_FALSE(w.OkButton->Enabled());
    Type(w.edCustID, "K");
    EXPECT_TRUE(w.OkButton->Enabled());
    // Removing the amount must disable the button again, so the condition is evaluated on later
    // changes as well as on the first fill.
    w.edAmount->clear();
    EXPECT_FALSE(w.OkButton->Enabled());
    // The account has to go first: while it holds text the mobile field is disabled and would take
    // no keys.
    w.edCustID->clear();
    Type(w.edMobNum, "8");
    Type(w.edAmount, "5");
    EXPECT_TRUE(w.OkButton->Enabled());
}

TEST_F(EnterDepositTest, TheRequestCarriesTheIdentificationTyped) {
    // The mobile row joins code and number without a separator, 353 and 871234567 giving
    // 353871234567. Both rows type "12,5" under a comma locale and expect 12.50, so the request
    // uses a point and two decimals whatever the locale.
    const struct {
        const char* name;
        const char* mobile;
        const char* account;
        const char* body; // without the random number
    } cases[] = {
        {"account", "", "KV1001", "BET_TYPE=40000&DAC=KV1001&AMOUNT=12.50"},
        {"mobile", "871234567", "", "BET_TYPE=40000&DACPHONE=353871234567&AMOUNT=12.50"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        TF_EnterDeposit& w = Open(u',');
        // One of the two identifications is an empty string in each row and types nothing, so the
        // fields do not lock each other out.
        Type(w.edMobNum, c.mobile);
        Type(w.edCustID, c.account);
        Type(w.edAmount, "12,5");
        Echo("PLACEDEPOSIT");
        Deposit();
        const QString body = Echoed();
        // The random number differs from run to run, so it is split off: it must be the last field
        // with one to nine digits, and the part before it is compared exactly.
        const QRegularExpressionMatch rnd =
            QRegularExpression(QStringLiteral("^(.*)&RND=(\\d{1,9})$")).match(body);
        ASSERT_TRUE(rnd.hasMatch()) << body.toStdString();
        EXPECT_EQ(rnd.captured(1), c.body);
    }
}

TEST_F(EnterDepositTest, TheReplyDecides) {
    // Separates four outcomes: booked, refused by the server, unknown and not sent. A refusal
    // shows its text without a beep, while an unknown or unsent deposit beeps once. The receipt
    // number stays 0 unless the booking is believed, and a booking with an unusable date still
    // keeps its number.
    const struct {
        const char* name;
        QByteArray reply; // empty: the request fails
        QStringList shown;
        int beeps;
        bool booked; // the entries are cleared
        bool printed;
        int receiptNo;
    } cases[] = {
        {"booked", Booked, {}, 0, true, true, 8001},
        {"no error code", QByteArray(Booked).replace("ERRCODE=0<br>", ""), {}, 0, true, true, 8001},
        // A booking is believed only with its receipt number and the amount sent.
        {"receipt not a number",
         QByteArray(Booked).replace("RECEIPT=8001", "RECEIPT=x1"),
         {UnknownText},
         1,
         false,
         false,
         0},
        {"another amount",
         QByteArray(Booked).replace("AMOUNT=25.00", "AMOUNT=2.50"),
         {UnknownText},
         1,
         false,
         false,
         0},
        {"refused with a message",
         "STATUS=0<br>ERRCODE=3<br>ERRMSG=No account was found.",
         {"No account was found."},
         0,
         false,
         false,
         0},
        {"refused without a message", "STATUS=0<br>ERRCODE=3", {TextOf(384)}, 0, false, false, 0},
        {"negative error code", "STATUS=0<br>ERRCODE=-1", {TextOf(384)}, 0, false, false, 0},
        {"not sent", "", {TextOf(384) + ", " + TextOf(385)}, 1, false, false, 0},
        // Booked on the server: the entries go, though no receipt can be printed.
        {"impossible date",
         QByteArray(Booked)
             .replace("DATEDAY=5", "DATEDAY=31")
             .replace("DATEMONTH=3", "DATEMONTH=2"),
         {"Invalid argument to date encode"},
         0,
         true,
         false,
         8001},
        {"date part missing",
         "STATUS=0<br>ERRCODE=0<br>RECEIPT=8002<br>AMOUNT=25.00",
         {"'' is not a valid integer value"},
         0,
         true,
         false,
         8002},
    };
    // Lives across all rows, as the print surface does, so jobs and pulses are compared as
    // differences from the values taken at the start of each row.
    const TDrawerProbe drawer;
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        messages.Shown.clear();
        messages.Beeps = 0;
        const int jobs = surface.JobsStarted;
        const int pulses = drawer.Pulses();
        TF_EnterDeposit& w = Open();
        Type(w.edCustID, "KV1001");
        Type(w.edAmount, "25");
        if (c.reply.isEmpty())
            Unreachable("PLACEDEPOSIT");
        else
            Script("PLACEDEPOSIT", c.reply);
        Deposit();
        EXPECT_EQ(messages.Shown, c.shown);
        EXPECT_EQ(messages.Beeps, c.beeps);
        // Kept entries are the texts as typed, so the amount is still "25" and not "25.00".
        // Pressing OK again can then send the same deposit.
        const QStringList kept{"", "KV1001", "25"};
        const QStringList cleared{"", "", ""};
        EXPECT_EQ(Entries(), c.booked ? cleared : kept);
        // No separate rule is needed for the button: cleared entries disable it, and kept entries
        // leave it ready for another press.
        EXPECT_EQ(w.OkButton->Enabled(), !c.booked);
        EXPECT_EQ(surface.JobsStarted - jobs, c.printed ? 1 : 0);
        // Booked, the money is in the drawer, printed or not.
        EXPECT_EQ(drawer.Pulses() - pulses, c.booked ? 1 : 0);
        EXPECT_EQ(w.ReceiptNo, c.receiptNo);
        EXPECT_TRUE(w.isVisible());
    }
}

// Another deposit while one is unknown: the agent checks the open one first, or leaves it
// unknown for good (recorded) and goes on; nothing is sent without one or the other.
TEST_F(EnterDepositTest, ADifferentDepositWaitsForTheUnknownOne) {
    // Declared before the object that installs it, so the policy is still alive when it is
    // uninstalled.
    TPromptedOpenPolicy policy;
    const platform::ScopedAppObject<TOpenRequestPolicy> installedPolicy(policy);
    TF_EnterDeposit& w = Open();
    Type(w.edCustID, "KV1001");
    Type(w.edAmount, "25");
    // A reply without a status block leaves the outcome unknown, so the request stays open in the
    // ledger.
    Script("PLACEDEPOSIT", "<html>Internal error</html>");
    Deposit();
    ASSERT_EQ(ledger.Open(AgentData.TerminalId).size(), 1);
    const qint64 first = ledger.Open(AgentData.TerminalId).first().Id;

    // The amount is what makes this a different deposit; the same 25.00 again would count as a
    // repeat of the open request.
    w.edAmount->clear();
    Type(w.edAmount, "30");
    Script("PLACEDEPOSIT", QByteArray(Booked).replace("AMOUNT=25.00", "AMOUNT=30.00"));
    messages.Shown.clear();
    messages.QueueAnswer(platform::TAnswer::No); // do not check it
    messages.QueueAnswer(platform::TAnswer::No); // nor leave it: nothing goes
    Deposit();
    EXPECT_EQ(messages.Questions.size(), 2);
    EXPECT_TRUE(messages.Questions[0].startsWith("Deposit of 25.00 at "))
        << messages.Questions[0].toStdString();
    EXPECT_TRUE(messages.Shown.isEmpty());
    EXPECT_EQ(ledger.Open(AgentData.TerminalId).size(), 1);
    // A booking reply for 30.00 was ready, so a receipt number of 0 shows that the deposit was
    // held back rather than sent and refused.
    EXPECT_EQ(w.ReceiptNo, 0);

    messages.QueueAnswer(platform::TAnswer::No);
    messages.QueueAnswer(platform::TAnswer::Yes); // left unknown: the new one goes
    Deposit();
    // The old entry is not deleted. It keeps the state LeftUnknown, which takes it out of the open
    // ones, so the list below is empty once the new deposit is booked.
    EXPECT_EQ(ledger.Entry(first)->Answer.State, TMoneyState::LeftUnknown);
    EXPECT_EQ(w.ReceiptNo, 8001);
    EXPECT_TRUE(ledger.Open(AgentData.TerminalId).isEmpty());
}

TEST_F(EnterDepositTest, TheReceiptShowsTheCodeAndNumberOfAMobileDeposit) {
    AgentData.ReceiptHeader = "Shop 12";
    TF_EnterDeposit& w = Open();
    Type(w.cbIntTelCodes, "g");
    Type(w.edMobNum, "1701234567");
    Type(w.edAmount, "25");
    Script("PLACEDEPOSIT", Booked);
    Deposit();
    EXPECT_TRUE(messages.Shown.isEmpty()) << messages.Shown.join('|').toStdString();
    // The date is the one in the server's reply, printed day first. Code and number are joined
    // with a dash here, unlike in the request, and the code keeps the leading space it has in the
    // field.
    EXPECT_EQ(surface.TextLines(),
              (QStringList{"Shop 12", TextOf(187), "05/03/2024 10:30:00", TextOf(229),
                           " 49-1701234567", TextOf(38), "8001", TextOf(224), " 25.00"}));
    EXPECT_EQ(w.TransTimeText, "05/03/2024 10:30:00");
    // The country choice stays for the next deposit.
    EXPECT_EQ(w.edIntTelCode->text(), " 49");
}

// The deposit stays booked; the agent may print again, or hand out the number.
TEST_F(EnterDepositTest, APrinterThatRefusesIsToldAfterTheDepositWasBooked) {
    surface.Refusal = "The printer is out of paper";
    TF_EnterDeposit& w = Open();
    Type(w.edCustID, "KV1001");
    Type(w.edAmount, "25");
    Script("PLACEDEPOSIT", Booked);
    // One answer for two questions: the first print fails, Yes starts the second, and the question
    // after that finds no answer queued and ends the attempts. Hence 2 questions and 2 jobs, as a
    // refused job counts as started.
    messages.QueueAnswer(platform::TAnswer::Yes); // print again, still no paper
    Deposit();
    ASSERT_EQ(messages.Questions.size(), 2);
    EXPECT_EQ(messages.Questions.at(0),
              "The deposit (receipt 8001) is booked, but its receipt did not print:\n"
              "The printer is out of paper\n\nPrint the receipt again?");
    EXPECT_EQ(surface.JobsStarted, 2);
    EXPECT_EQ(messages.Shown, QStringList{"The deposit (receipt 8001) stays booked without a "
                                          "printed receipt. Give the customer its number."});
    EXPECT_EQ(Entries(), (QStringList{"", "", ""}));
    EXPECT_TRUE(w.isVisible());
}

TEST_F(EnterDepositTest, CloseEndsTheWindowWithCancel) {
    TF_EnterDeposit& w = Open();
    emit w.CloseButton->Click(w.CloseButton);
    EXPECT_FALSE(w.isVisible());
    EXPECT_EQ(w.result(), QDialog::Rejected);
}

// Over real HTTP against the demo server's seeded customer accounts, codes from the server.
TEST_F(EnterDepositTest, DepositsAgainstTheDemoServer) {
    // Drops the codes from SetUp so that the window has to load them from the server.
    connection.DiallingCodes.Items.clear();
    LogOn();
    TF_EnterDeposit& w = Open();
    ASSERT_TRUE(messages.Shown.isEmpty()) << messages.Shown.join('|').toStdString();
    ASSERT_EQ(w.edIntTelCode->text(), "353");

    Type(w.edCustID, "kv1001");
    Type(w.edAmount, "12.50");
    Deposit();
    ASSERT_TRUE(messages.Shown.isEmpty()) << messages.Shown.join('|').toStdString();
    const int first = w.ReceiptNo;
    // The number depends on what the server has booked before, so there is just a lower bound
    // here; the next deposit must then get exactly one more.
    EXPECT_GE(first, 8001);
    EXPECT_FALSE(w.TransTimeText.isEmpty());
    QStringList printed = surface.TextLines();
    EXPECT_TRUE(printed.contains("KV1001"));
    EXPECT_TRUE(printed.contains(QString::number(first)));
    EXPECT_TRUE(printed.contains(" 12.50"));

    // Typed into the same window. This works because the booking cleared the account field, which
    // had locked the mobile number.
    Type(w.edMobNum, "871234567");
    Type(w.edAmount, "3");
    Deposit();
    ASSERT_TRUE(messages.Shown.isEmpty()) << messages.Shown.join('|').toStdString();
    EXPECT_EQ(w.ReceiptNo, first + 1);
    EXPECT_TRUE(surface.TextLines().contains("353-871234567"));

    // The server refuses an unknown account, so the entries stay for correction, in contrast to
    // the two booked deposits before.
    Type(w.edCustID, "NOSUCH");
    Type(w.edAmount, "3");
    Deposit();
    EXPECT_EQ(messages.Shown, QStringList{"No account was found for this customer."});
    EXPECT_EQ(Entries(), (QStringList{"", "NOSUCH", "3"}));
}

} // namespace
