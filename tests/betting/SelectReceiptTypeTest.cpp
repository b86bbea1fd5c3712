/*
 * Checks how the agent chooses between a printed receipt and one by SMS. The plain tests cover the
 * key rules for number and country and the reading of the SMS reply. The window tests set up
 * dialling codes and, where needed, a printer before the window is shown, then type or click and
 * look at the controls, the recorded messages and the dialog result. The last test sends an SMS
 * through the demo server, with a driver that works the window while it runs modally.
 */
#include "BettingWindowFixture.h"

#include "betting/MobileNumberEntry.h"
#include "betting/SmsReceipt.h"
#include "betting/windows/SelectReceiptType.h"
#include "controls/ColorRef.h"
#include "controls/RadioGroup.h"
#include "controls/TerminalButton.h"
#include "foundation/TextUtils.h"
#include "settings/RegistryPrinterCfg.h"

#include <QCheckBox>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QRadioButton>

namespace {

TEST(MobileNumberEntryTest, TheNumberTakesDigitsPointAndBackspaceOnly) {
    for (QChar key : QStringLiteral("0123456789.\b"))
        EXPECT_TRUE(TMobileNumberEntry::NumberKeyAccepted(key)) << int(key.unicode());
    for (QChar key : QStringLiteral("+ -a,/"))
        EXPECT_FALSE(TMobileNumberEntry::NumberKeyAccepted(key)) << int(key.unicode());
}

// Case does not matter, and of Germany and Greece the earlier entry wins. Index -1 means that no
// entry is chosen, with a beep for a digit and silence for a blank or a letter without a country.
TEST(MobileNumberEntryTest, ACountryKeyChoosesTheFirstCountryOfItsLetter) {
    const QStringList countries{"France, 33", "Germany, 49", "Greece, 30", "Ireland, 353"};
    const struct {
        QChar key;
        bool beep;
        int index;
    } cases[] = {
        {u'g', false, 1},  {u'G', false, 1},
        {u'i', false, 3},  {u'z', false, -1}, // no country of that letter: nothing changes
        {u'3', true, -1},                     // digits are refused aloud
        {u' ', false, -1},
    };
    for (const auto& c : cases) {
        const auto chosen = TMobileNumberEntry::CountryKey(c.key, countries);
        EXPECT_EQ(chosen.Beep, c.beep) << int(c.key.unicode());
        EXPECT_EQ(chosen.Index, c.index) << int(c.key.unicode());
    }
}

TEST(SmsReceiptTest, TheRequestAndTheReply) {
    // The blank in front of the number is sent as it stands; a code chosen from the country list
    // brings it along.
    EXPECT_EQ(TSmsReceipt::Fields("4711", " 353871234567"),
              QStringList({"bid=4711", "mob= 353871234567"}));
    // Of these replies only the one with status 1 counts as sent. A missing status or one that is
    // no number is a refusal, and without SMSMSG the message stays empty.
    const struct {
        const char* reply;
        TSmsReceipt::TOutcome outcome;
        const char* message;
    } cases[] = {
        {"SMSSTATUS=1\nSMSMSG=Sent to 353", TSmsReceipt::TOutcome::Sent, "Sent to 353"},
        {"SMSSTATUS=0\nSMSMSG=Number unknown", TSmsReceipt::TOutcome::Refused, "Number unknown"},
        {"SMSMSG=No status", TSmsReceipt::TOutcome::Refused, "No status"},
        {"SMSSTATUS=x", TSmsReceipt::TOutcome::Refused, ""},
    };
    for (const auto& c : cases) {
        TBaseStringList reply;
        reply.SetText(QString::fromUtf8(c.reply));
        TSmsReceipt sms;
        EXPECT_EQ(sms.ReadReply(reply), c.outcome) << c.reply;
        EXPECT_EQ(sms.SmsMessage, c.message);
    }
}

// The window with the dialling codes already held by the connection, so no request is made.
class SelectReceiptTypeTest : public BettingWindowTest {
protected:
    // Three EU countries and one outside give the two groups of the list different sizes, 3 and 1.
    // Ireland, inside the EU, is the terminal's own country.
    SelectReceiptTypeTest() {
        AddCountry("Ireland", "353", true);
        AddCountry("Germany", "49", true);
        AddCountry("Greece", "30", true);
        AddCountry("Norway", "47", false);
        connection.DiallingCodes.TermTelCode = "353";
    }
    void AddCountry(const QString& name, const QString& code, bool eu) {
        auto item = std::make_unique<TIntTeleCodes>();
        item->Country = name;
        item->TelCode = code;
        item->IsEu = eu;
        connection.DiallingCodes.Add(std::move(item));
    }
    // Has to run before show, when the window makes its first choice. The stored value is the item
    // to choose: 0 prints and 1 sends an SMS.
    void ConfigurePrinter(int receiptType) {
        TRegistryPrinterCfg("Kalvio").SetPrnTypeSelected(true);
        Put(keys::Data, "ReceiptType", QString::number(receiptType));
    }
    // Types text into the number as the agent would, key by key.
    static void Type(QWidget* control, const QString& text) { QTest::keyClicks(control, text); }

    // Members are built before the fixture's constructor body runs, so the window exists before
    // the dialling codes and the printer settings do; the tests count on it to read them when it
    // is shown.
    TF_SelectReceiptType window{nullptr, "4711"};
};

// The choice is set to SMS and locked, and OK waits for a number. The terminal's own code stands
// without the blank that a chosen country brings.
TEST_F(SelectReceiptTypeTest, WithoutAPrinterTypeOnlyTheSmsCanBeChosen) {
    window.show();
    EXPECT_EQ(window.rgSelectType->ItemIndex(), TF_SelectReceiptType::SmsItem);
    EXPECT_FALSE(window.rgSelectType->isEnabled());
    EXPECT_TRUE(window.panMobNumber->isEnabled());
    EXPECT_FALSE(window.OkButton->Enabled());
    EXPECT_EQ(window.edIntTelCode->text(), "353");
    EXPECT_EQ(window.cbIntTelCodes->count(), 3); // the EU countries
    EXPECT_EQ(window.windowTitle(), "Receipt");
}

// With print chosen no number is needed, so OK is free at once. The stored area setting opens the
// list on the countries outside the EU, here Norway alone.
TEST_F(SelectReceiptTypeTest, AConfiguredPrinterPreselectsTheStoredChoice) {
    ConfigurePrinter(0);
    settings.SetTeleAreaIntl(false);
    window.show();
    EXPECT_TRUE(window.rgSelectType->isEnabled());
    EXPECT_TRUE(window.PrintChosen());
    EXPECT_FALSE(window.panMobNumber->isEnabled());
    EXPECT_TRUE(window.OkButton->Enabled());
    EXPECT_FALSE(window.cbEuOnly->isChecked());
    EXPECT_EQ(window.cbIntTelCodes->count(), 1); // the others
    window.btnOkClick();
    EXPECT_EQ(window.result(), QDialog::Accepted);
    EXPECT_TRUE(messages.Shown.isEmpty());
}

// The letter and the plus sign are refused with a beep each, leaving 871234. The country code in
// front does not count towards the six.
TEST_F(SelectReceiptTypeTest, OkNeedsSixCharactersOfNumber) {
    window.show();
    Type(window.edMobNum, "87a1+234");
    EXPECT_EQ(window.edMobNum->text(), "871234");
    EXPECT_EQ(messages.Beeps, 2);
    window.edMobNum->backspace();
    EXPECT_FALSE(window.OkButton->Enabled()) << "five digits";
    Type(window.edMobNum, "4");
    EXPECT_TRUE(window.OkButton->Enabled()) << "six digits";
    EXPECT_EQ(window.FullMobileNumber, "35387123"
                                       "4");
}

TEST_F(SelectReceiptTypeTest, AChosenCountryLeadsTheNumberWithItsBlank) {
    window.show();
    Type(window.edMobNum, "1234567");
    // Ireland is already the current entry, so setting index 0 again emits no change signal, and
    // the handler is called by hand. The code is what follows the comma in "Ireland, 353", blank
    // included.
    window.cbIntTelCodes->setCurrentIndex(0);
    window.cbIntTelCodesChange();
    EXPECT_EQ(window.edIntTelCode->text(), " 353");
    EXPECT_EQ(window.FullMobileNumber, " 3531234567");
}

TEST_F(SelectReceiptTypeTest, TypingALetterInTheCountryListJumpsToItsFirstCountry) {
    window.show();
    Type(window.cbIntTelCodes, "g");
    EXPECT_EQ(window.cbIntTelCodes->currentText(), "Germany, 49");
    EXPECT_EQ(window.edIntTelCode->text(), " 49");
    Type(window.cbIntTelCodes, "7");
    EXPECT_EQ(messages.Beeps, 1);
    EXPECT_EQ(window.cbIntTelCodes->currentText(), "Germany, 49");
}

TEST_F(SelectReceiptTypeTest, EuropeOnlyIsStoredAndChoosesTheOtherGroup) {
    window.show();
    // The box starts checked, so one click takes it off; the setting is written at once, without
    // waiting for OK.
    window.cbEuOnly->click();
    EXPECT_FALSE(settings.GetTeleAreaIntl());
    EXPECT_EQ(window.cbIntTelCodes->count(), 1);
    EXPECT_EQ(window.cbIntTelCodes->itemText(0), "Norway, 47");
}

// The code that goes out and the country the list names agree, in either group; the terminal's
// own country stands in the empty list of the group it is not in.
TEST_F(SelectReceiptTypeTest, TheListNamesTheCountryOfTheCodeThatGoesOut) {
    window.show();
    // The last pass returns to the first group, so Ireland must become the current entry again
    // after the list has changed twice.
    for (const bool europeOnly : {true, false, true}) {
        SCOPED_TRACE(europeOnly);
        if (window.cbEuOnly->isChecked() != europeOnly)
            window.cbEuOnly->click();
        const QComboBox& list = *window.cbIntTelCodes;
        // In the other group the terminal's country is no entry: the index is -1 and its name
        // shows as the placeholder.
        const QString shown =
            list.currentIndex() >= 0 ? list.currentText() : list.placeholderText();
        EXPECT_EQ(shown, "Ireland, 353");
        EXPECT_EQ(list.currentIndex() >= 0, europeOnly);
        EXPECT_EQ(window.edIntTelCode->text().trimmed(), TailAfterComma(shown).trimmed());
    }
}

TEST_F(SelectReceiptTypeTest, TheOkButtonIsCaptionedInTheConfiguredColour) {
    ConfigurePrinter(0);
    window.show();
    ASSERT_TRUE(window.OkButton->Enabled());
    EXPECT_EQ(window.OkButton->Label->palette().color(QPalette::WindowText),
              ColorFromColorRef(texts.GetBtnTextColor()));
}

TEST_F(SelectReceiptTypeTest, SwitchingToPrintFreesOkAndBackToSmsClearsTheNumber) {
    ConfigurePrinter(1);
    window.show();
    // Seven characters are enough for OK, so its being disabled at the end comes from the cleared
    // number.
    Type(window.edMobNum, "1234567");
    window.rgSelectType->Item(TF_SelectReceiptType::PrintItem)->click();
    EXPECT_FALSE(window.panMobNumber->isEnabled());
    EXPECT_TRUE(window.OkButton->Enabled());
    window.rgSelectType->Item(TF_SelectReceiptType::SmsItem)->click();
    EXPECT_EQ(window.edMobNum->text(), "");
    EXPECT_FALSE(window.OkButton->Enabled());
}

// The stored choice is SMS, but with no dialling codes to offer the window falls back to print and
// tells the agent once.
TEST_F(SelectReceiptTypeTest, WithoutDiallingCodesAConfiguredPrinterIsPreselected) {
    connection.DiallingCodes.Items.clear();
    // No server address is configured: the list cannot be fetched.
    ConfigurePrinter(1);
    window.show();
    EXPECT_TRUE(window.PrintChosen());
    EXPECT_TRUE(window.OkButton->Enabled());
    ASSERT_EQ(messages.Shown.size(), 1);
}

TEST_F(SelectReceiptTypeTest, EscapeNeverDropsTheReceiptSilently) {
    // With a printer the receipt prints, whatever the stored choice.
    ConfigurePrinter(TF_SelectReceiptType::SmsItem);
    window.show();
    QTest::keyClick(&window, Qt::Key_Escape);
    EXPECT_EQ(window.result(), QDialog::Accepted);
    EXPECT_TRUE(window.PrintChosen());
    EXPECT_TRUE(messages.Questions.isEmpty());
}

// Leaving here means no receipt at all, so the window closes only after Yes, with Rejected as its
// result.
TEST_F(SelectReceiptTypeTest, EscapeWithoutAPrinterAsksFirst) {
    window.show();
    messages.QueueAnswer(platform::TAnswer::No);
    QTest::keyClick(&window, Qt::Key_Escape);
    EXPECT_TRUE(window.isVisible()) << "the agent chose to stay and send the SMS";
    messages.QueueAnswer(platform::TAnswer::Yes);
    QTest::keyClick(&window, Qt::Key_Escape);
    EXPECT_FALSE(window.isVisible());
    EXPECT_EQ(window.result(), QDialog::Rejected);
    EXPECT_FALSE(window.PrintChosen());
    EXPECT_EQ(messages.Questions.size(), 2);
}

// The SMS itself against the demo server.
class SelectReceiptTypeServerTest : public BettingServerTest<SelectReceiptTypeServerTest> {};

TEST_F(SelectReceiptTypeServerTest, AnSmsIsSentOrRefusedWithTheServersMessage) {
    // The driver runs inside RunModal below, so both messages are in Shown when that returns:
    // first the refusal, then text 338.
    modal.QueueFor<TF_SelectReceiptType>([this](TF_SelectReceiptType& window) {
        QTest::keyClicks(window.edMobNum, "123");
        // setText replaces the 123 typed before, and the 56 that follows makes 123456, just the
        // six characters OK needs.
        window.edMobNum->setText("1234"); // too short for the server, long enough for OK
        QTest::keyClicks(window.edMobNum, "56");
        window.btnOkClick();
        ASSERT_EQ(messages.Shown.size(), 1);
        EXPECT_FALSE(messages.Shown.at(0).isEmpty());
        EXPECT_TRUE(window.isVisible()) << "a refused SMS keeps the window open";
        // The window kept the refused number, so these digits are added to it: 1234567890.
        QTest::keyClicks(window.edMobNum, "7890");
        window.btnOkClick();
    });
    TF_SelectReceiptType window(nullptr, "4711");
    EXPECT_EQ(platform::RunModal(window), QDialog::Accepted);
    ASSERT_EQ(messages.Shown.size(), 2) << messages.Shown.join('|').toStdString();
    EXPECT_EQ(messages.Shown.at(1), texts.Text(338));
    EXPECT_FALSE(window.PrintChosen());
    EXPECT_TRUE(server->Log().contains("smsreceipt.asp"));
}

} // namespace
