/*
 * Checks how offer types travel from a server reply to check boxes in a selection window and back
 * to a stored comma-separated list of codes. The first tests need no window: they cover reading
 * the numbered reply items and splitting, joining and querying codes. The window tests then feed
 * hand-written replies past the request step and compare boxes, ticks and stored text. The last
 * test runs the whole path, request included, against a demo server. Two codes are special
 * throughout: "0" and "X" may have boxes, but neither is ever part of the chosen or stored codes.
 */
#include "events/windows/OfferTypeSelection.h"
#include "events/OfferTypes.h"

#include "tests/betting/BettingWindowFixture.h"
#include "tests/common/Replies.h"

#include <QPushButton>

namespace {

QStringList Codes(const TOfferCodeTypesContainer& types) {
    QStringList codes;
    for (int i = 0; i < types.Count(); ++i)
        codes.append(types.CodeAt(i));
    return codes;
}

TEST(OfferTypesTest, AReplyGivesItsItemsUpToItsNumberOfLines) {
    // The reply has exactly eight lines, so item numbers up to 8 are tried. Gaps in the numbering
    // do not end the search: item 2 has an empty code, item 3 is on the skip list and items 5 to 7
    // are absent, yet item 8 is still found.
    const TBaseStringList reply = Reply("STATUS=0\nOTCODE_1=X\nOTDESC_1=Match Result\n"
                                        "OTCODE_2=\nOTCODE_3=HFT\nOTCODE_4=DC\nOTDESC_4=Double\n"
                                        "OTCODE_8=OU");
    TOfferCodeTypesContainer types;
    types.AddFromReply(reply, "OTCODE", "OTDESC", {"CS", "HFT", "WIN"});
    EXPECT_EQ(Codes(types), QStringList({"X", "DC", "OU"})) << "item 8 is the last of 8 lines";
    EXPECT_EQ(types.Item(1)->Description, "Double");
    EXPECT_TRUE(types.Item(1)->Flag);
    // Three types were kept, so index 3 is one past the end and gives an empty code.
    EXPECT_EQ(types.CodeAt(3), "");

    TOfferCodeTypesContainer shortReply;
    shortReply.AddFromReply(Reply("OTCODE_1=X\nOTCODE_3=DC"), "OTCODE", "OTDESC", {});
    EXPECT_EQ(Codes(shortReply), QStringList({"X"})) << "item 3 lies beyond the 2 lines";
}

TEST(OfferTypesTest, StoredCodesQueryAndChosenCodes) {
    const struct {
        const char* stored;
        // Empty parts between, before or after commas are dropped, so a badly joined stored text
        // still yields clean codes.
        QStringList codes;
    } splits[] = {{"", {}}, {"A1", {"A1"}}, {"A1,B2", {"A1", "B2"}}, {",A1,,B2,", {"A1", "B2"}}};
    for (const auto& c : splits)
        EXPECT_EQ(SplitOfferCodes(c.stored), c.codes) << c.stored;

    EXPECT_EQ(JoinOfferCodes({"0", "DC", "X", "OU"}), "DC,OU");
    EXPECT_EQ(JoinOfferCodes({"0", "X"}), "");
    EXPECT_EQ(OfferTypesQuery(0), "");
    EXPECT_EQ(OfferTypesQuery(17), "cat=17");
}

// The window without a server: the offer types come from a reply of the test's own.
class OfferTypeSelectionTest : public BettingWindowTest {
protected:
    // StoredCodes is set before the boxes are added, because their ticks are expected to match it.
    // Boxes are added to those already there, so a second call in one test needs Boxes.Clear()
    // first.
    void List(const QString& storedCodes, const QString& reply) {
        settings.SetSelectedCodes(storedCodes);
        window.StoredCodes = SplitOfferCodes(storedCodes);
        window.AddOfferTypes(ReadOfferTypes(Reply(reply), TF_OfferTypeSelection::SkippedCodes));
    }
    // Looks the text up by its key rather than asking the window, so a test sees what was really
    // saved.
    QString Stored() { return StoredText(keys::OfferTypes, "SelectedCodes"); }

    TF_OfferTypeSelection window{nullptr};
};

TEST_F(OfferTypeSelectionTest, BoxesOfTheReplyTickedAsStored) {
    List("A1,B2", "CATOFFER_1=A1\nCODESC_1=Alpha\nCATOFFER_2=B2\nCODESC_2=Beta\n"
                  "CATOFFER_3=CS\nCODESC_3=Correct Score\nCATOFFER_4=C3\nCODESC_4=Gamma & Co\n"
                  "CATOFFER_5=HF\nCATOFFER_6=WIN\nCATOFFER_7=0\nCODESC_7=All offers");
    ASSERT_EQ(window.Boxes.Count(), 4) << "CS, HF and WIN are chosen elsewhere";
    // The ampersand is doubled in the caption because Qt takes a single one as a shortcut mark;
    // the description keeps the single one. Code "0" shows its description alone.
    const struct {
        const char* code;
        const char* caption;
        bool ticked;
    } boxes[] = {{"A1", "A1 - Alpha", true},
                 {"B2", "B2 - Beta", true},
                 {"C3", "C3 - Gamma && Co", false},
                 {"0", "All offers", false}};
    for (int i = 0; i < 4; ++i) {
        const TCBOfferType* box = window.Boxes.Item(i);
        EXPECT_EQ(box->Code, boxes[i].code);
        EXPECT_EQ(box->text(), boxes[i].caption);
        EXPECT_EQ(box->isChecked(), boxes[i].ticked) << boxes[i].code;
        EXPECT_EQ(box->geometry(), QRect(window.cbMatches->x(), 8 + i * 22,
                                         window.cbMatches->width(), window.cbMatches->height()));
        EXPECT_EQ(TagOf(box), i);
    }
    // Each box adds one row of 22 pixels to an empty height of 82, so four boxes give 170.
    EXPECT_EQ(window.height(), 82 + 22 * 4);
    EXPECT_EQ(window.Boxes.DescriptionAt(2), "Gamma & Co");
    EXPECT_EQ(window.Boxes.FindByCode("C3"), window.Boxes.Item(2));
    EXPECT_EQ(window.Boxes.FindByCode("CS"), nullptr);
    EXPECT_EQ(window.Boxes.CodeAt(4), "");
    EXPECT_EQ(window.CheckedCodes(), "A1,B2");
}

TEST_F(OfferTypeSelectionTest, TheCodesZeroAndXAreNeverChosen) {
    List("", "CATOFFER_1=0\nCODESC_1=All offers\nCATOFFER_2=X\nCATOFFER_3=DC");
    window.btnSelectAll->click();
    EXPECT_FALSE(window.BulkChange);
    EXPECT_EQ(window.CheckedCodes(), "DC");
    EXPECT_EQ(window.SelectedCodesText, "DC");
    window.Boxes.Item(2)->setEnabled(false);
    EXPECT_EQ(window.CheckedCodes(), "") << "a disabled box is not chosen";
}

// Stored choices never hold "X": its box once came back unticked after Select All and OK.
TEST_F(OfferTypeSelectionTest, TheMatchResultIsAlwaysPrintedAndItsBoxSaysSo) {
    List("DC", "CATOFFER_1=X\nCODESC_1=Match Result\nCATOFFER_2=DC\nCATOFFER_3=OU");
    const TCBOfferType* matches = window.Boxes.FindByCode("X");
    ASSERT_NE(matches, nullptr);
    // The order matters: Remove All shows that the X box resists unticking, and Select All comes
    // just before OK, so every box is ticked when the codes are saved.
    for (QPushButton* button : {window.btnRemoveAll, window.btnSelectAll, window.BitBtn1}) {
        button->click();
        EXPECT_TRUE(matches->isChecked());
        EXPECT_FALSE(matches->isEnabled());
    }
    EXPECT_EQ(Stored(), "DC,OU");
    window.Boxes.Clear(); // the next showing
    List(Stored(), "CATOFFER_1=X\nCODESC_1=Match Result\nCATOFFER_2=DC\nCATOFFER_3=OU");
    for (int i = 0; i < window.Boxes.Count(); ++i)
        EXPECT_TRUE(window.Boxes.Item(i)->isChecked()) << i;
}

TEST_F(OfferTypeSelectionTest, OkStoresTheTickedCodesCancelNothing) {
    List("A1", "CATOFFER_1=A1\nCATOFFER_2=B2");
    window.Boxes.Item(1)->click();
    window.BitBtn2->click();
    EXPECT_EQ(window.result(), QDialog::Rejected);
    EXPECT_EQ(Stored(), "A1");

    // The window goes on from the cancelled state with its boxes still there. Accepting with
    // nothing ticked is valid and stores an empty text.
    window.btnRemoveAll->click();
    window.BitBtn1->click();
    EXPECT_EQ(window.result(), QDialog::Accepted);
    EXPECT_EQ(Stored(), "");
}

TEST_F(OfferTypeSelectionTest, WithoutTheListNothingStoredCanBeLost) {
    settings.SetSelectedCodes("A1,B2");
    EXPECT_EQ(window.ShowForCategory(0), QDialog::Rejected);
    EXPECT_EQ(messages.Shown, QStringList({texts.Text(384)}));
    EXPECT_EQ(window.Boxes.Count(), 0);
    EXPECT_EQ(window.height(), 82);
    // With no boxes, accepting would save an empty choice over "A1,B2", so the OK button has to be
    // disabled.
    EXPECT_FALSE(window.BitBtn1->isEnabled());
    EXPECT_EQ(window.StoredCodes, QStringList({"A1", "B2"}));
    EXPECT_EQ(Stored(), "A1,B2");
}

// The list of the demo server, for all leagues and for one.
class OfferTypeSelectionServerTest : public BettingServerTest<OfferTypeSelectionServerTest> {};

TEST_F(OfferTypeSelectionServerTest, EachShowingListsItsLeaguesTypesAfresh) {
    settings.SetSelectedCodes("DC,OU");
    TF_OfferTypeSelection window(nullptr);
    QStringList shown;
    auto recordAndTick = [&shown](TF_OfferTypeSelection& w) {
        QStringList codes;
        for (int i = 0; i < w.Boxes.Count(); ++i)
            codes.append(w.Boxes.CodeAt(i));
        shown.append(codes.join(u' '));
        EXPECT_EQ(w.SelectedCodesText, "DC,OU");
        w.Boxes.FindByCode("HT")->click();
        w.BitBtn1Click();
    };
    // The action is queued before the window is shown, since ShowForCategory returns only with the
    // dialog's result.
    modal.QueueFor<TF_OfferTypeSelection>(recordAndTick);
    EXPECT_EQ(window.ShowForCategory(2), QDialog::Accepted);
    EXPECT_EQ(StoredText(keys::OfferTypes, "SelectedCodes"), "DC,OU,HT");

    // This action only records the box count and accepts nothing, so the result is Rejected and HT
    // stays stored from the first showing. The count of 6 would also include the first five boxes
    // if they had been kept.
    modal.QueueFor<TF_OfferTypeSelection>(
        [&shown](TF_OfferTypeSelection& w) { shown.append(QString::number(w.Boxes.Count())); });
    EXPECT_EQ(window.ShowForCategory(0), QDialog::Rejected);
    EXPECT_EQ(shown, QStringList({"X DC OU HT DNB", "6"}));
    EXPECT_EQ(StoredText(keys::OfferTypes, "SelectedCodes"), "DC,OU,HT");
    EXPECT_TRUE(messages.Shown.isEmpty());
    const QString log = server->Log();
    EXPECT_TRUE(log.contains("alphacodelist.asp") && log.contains("cat=2") && log.contains("cat=0"))
        << log.toStdString();
}

} // namespace
