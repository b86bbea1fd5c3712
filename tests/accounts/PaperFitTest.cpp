/*
 * Prints each receipt, report and list layout with very long names and amounts, and checks that
 * the result fits 80 mm and 58 mm rolls and A4 sheets. The fixture's constructor fills the data,
 * and Prints() turns it into named print functions that the tests run in a loop. A recording
 * surface keeps what was printed, while a PDF surface lends it real font metrics through Measure.
 * One test prints the roll layouts a second time as ESC/POS bytes and compares the decoded words
 * with those of the page. The last test keeps the PDF files for people to look at.
 */
#include "accounts/ACReportReceipt.h"
#include "accounts/DepositReceipt.h"
#include "accounts/NewAccountReceipt.h"
#include "betting/BetReceipt.h"
#include "betting/DizUvoReceipt.h"
#include "comms/WebSession.h"
#include "foundation/DateTime.h"
#include "platform/Clock.h"
#include "platform/EscPosCodePage.h"
#include "platform/EscPosLink.h"
#include "platform/PrinterSwitch.h"
#include "platform/QtPrintSurface.h"
#include "platform/RecordingPrintSurface.h"
#include "printing/FixturePrnList.h"
#include "shift/ShiftReport.h"

#include "tests/accounts/ReceiptFixture.h"
#include "tests/common/EscPosDecoder.h"
#include "tests/common/QtPrinters.h"

#include <QDir>
#include <QFile>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <algorithm>
#include <functional>

namespace {

using platform::TPrintOp;
using Kind = TPrintOp::TKind;

const QString App = QStringLiteral("Kalvio");
// The longest names the server sends: a team of 40 characters, a league of 30.
const QString Team40 = QStringLiteral("Borussia Moenchengladbach Amateure U23 A");
// Also 40 characters, so an event written as "team - team" comes to 40 + 3 + 40 = 83.
const QString Away40 = QStringLiteral("Wolverhampton Wanderers Football Club XI");
const QString League30 = QStringLiteral("Bundesliga Regionalliga Nord A");

struct Paper {
    const char* Name;
    // When false, WidthMm is not read, and the A4 entry leaves it at 0.
    bool Roll;
    double WidthMm; // of the roll
};

// A cashed-up shift with every line a Z report can have, its texts as long as they come.
TShift LongestZReport() {
    TShift shift;
    shift.Number = 123456789;
    shift.TerminalId = 99999;
    shift.Agent = QStringLiteral("borussia.moenchengladbach.agent.2024");
    shift.Opened = QDateTime(QDate(2024, 12, 30), QTime(6, 0));
    TCashUp count;
    count.At = QDateTime(QDate(2024, 12, 30), QTime(23, 59, 59));
    // A reference into count, so whatever is written through f has to be there before count is
    // copied into shift.Closed at the end.
    TShiftFigures& f = count.Figures;
    f.FloatCents = 123456789;
    for (TMoneyKind kind : TShiftFigures::Kinds())
        f.PerKind.append({kind, 123456, 123456789012, 1234567890, 123456789000});
    f.CashInCents = 987654321098;
    f.CashOutCents = 876543210987;
    for (int n = 0; n < 3; ++n)
        f.Open.append(
            {QStringLiteral("Account payout of 123456.78 to +49-176-12345678901 at 23:59"),
             12345678});
    // The figures are chosen for their length and do not add up. Read as cents times pieces, these
    // come to 61,700,000 + 24,680,000 + 617,280 = 86,997,280 cents, far below CountedCents. A
    // layout that began to check the sum would need other numbers here.
    count.Denominations = {{50000, 1234}, {20000, 1234}, {5, 123456}};
    count.CountedCents = 123456789012;
    count.Reason = QStringLiteral("The float was counted twice at the change of shift and a "
                                  "customer's payout of the night before was paid again");
    TServerReport server;
    server.From = server.To = QDate(2024, 12, 30);
    // One long amount for all five, so each line of the server's part is tried at the same width.
    server.BetCount = 123456;
    server.BetCents = server.TaxCents = server.DepositCents = server.WinCents = server.PayoutCents =
        123456789012;
    count.Server = server;
    shift.Closed = count;
    return shift;
}

// Every layout on every paper, measured with the program's own font metrics: each text lies
// inside the printable area and no two texts overlap. The names are as long as the server's.
class PaperFitTest : public ReceiptLayoutTest {
protected:
    PaperFitTest() {
        // Real words and not placeholders, because the width of each label is measured. A layout
        // that starts to use another text number needs it added here.
        StoreTexts({{16, "No."},
                    {18, "Event"},
                    {21, "Selection"},
                    {22, "Odds"},
                    {23, "Selections"},
                    {24, "Total stake"},
                    {27, "League"},
                    {38, "Receipt number"},
                    {47, "User name:"},
                    {71, "Kick-off"},
                    {121, "Stake"},
                    {175, "Amount:"},
                    {180, "Total stake"},
                    {183, "From"},
                    {184, "To"},
                    {187, "Transaction time"},
                    {218, "Potential winnings"},
                    {219, "Stake tax"},
                    {220, "Period"},
                    {224, "Amount deposited"},
                    {225, "Deposit Receipt"},
                    {227, "Mobile number:"},
                    {228, "E-mail address:"},
                    {248, "New Client Account"},
                    {405, "Maximum win"},
                    {414, "Pre-bet code"},
                    {418, "Gross stake"},
                    {419, "Net stake"},
                    {423, "Pick"}});
        AgentData.ReceiptHeader = QStringLiteral("Corner Shop Betting, 12 High Street, Leeds");
        AgentData.Currency = QStringLiteral("EUR");
        const double kickOff = DaysFromDateTime(QDateTime(QDate(2024, 12, 30), QTime(23, 59)));
        // Fills the slip to its limit, the longest receipt it can give.
        for (int n = 1; n <= TBetSlip400::MaxSelections; ++n) {
            auto s = std::make_unique<TBetEvent400>(
                1, n, n, 0, 1, QStringLiteral("E%1").arg(1000 + n), QStringLiteral("Match result"),
                League30, Team40 + QStringLiteral(" - ") + Away40, QString(), kickOff, 4, 100 + n,
                Team40, QStringLiteral("1"), TOdds::FromValue(12.5));
            // The check number is set before the slip gets the selection: AddSelection() takes the
            // unique_ptr by reference, so s is not used after the call.
            s->CheckNumber = 987654 + n;
            slip.AddSelection(s);
        }
        TBaseStringList reply;
        // The bet's figures go in as a server reply and are read by ReadBetDetails(), so the
        // receipt prints values that went through the real parser. The stakes agree with each
        // other: 1234.50 net and 65.50 tax make 1300.00 gross.
        reply.SetText("NETSTAKE=1234.50\nGROSSTAKE=1300.00\nSTAKETAX=65.50\nMAXWIN=98765.43\n"
                      "WINBONUS=1234.56\nWINTAX=9876.54\n"
                      "WBDESC=Accumulator bonus of the week\nWTDESC=Win tax withheld by law\n"
                      "WINBTCAPTION=Potential winnings before tax\n"
                      "WINATCAPTION=Potential winnings after tax\nPREBETCODE=PB-2024-12-30-0001\n"
                      "DATEDAY=30\nDATEMONTH=12\nDATEYEAR=2024\nDATEHOUR=23\nDATEMIN=59\n"
                      "DATESEC=59\n");
        bet.ReadBetDetails(reply);
        for (int n = 1; n <= 12; ++n) {
            TDizUvoItem item;
            item.League = League30;
            item.Event = Team40 + QStringLiteral(" - ") + Away40;
            item.Team = Away40;
            item.KickOff = kickOff;
            coupon.Items.push_back(item);
        }
        coupon.TransTimeText = QStringLiteral("30/12/2024 23:59:59");
        deposit = {QStringLiteral("30/12/2024 23:59:59"), 98765432, QStringLiteral("Account:"),
                   QStringLiteral("+49-176-12345678901"), QStringLiteral("123456.78")};
        account = {QStringLiteral("30/12/2024 23:59:59"), QStringLiteral("491761234567890"),
                   QStringLiteral("borussia.fan.2024"),
                   QStringLiteral("borussia.moenchengladbach.fan@example.com")};
        report.Title = QStringLiteral("Account Report");
        report.Now = QStringLiteral("30/12/2024 23:59:59");
        report.FromDate = QStringLiteral("01/12/2024");
        report.ToDate = QStringLiteral("30/12/2024");
        report.CountHead = QStringLiteral("Count");
        report.AmountHead = QStringLiteral("Amount");
        // All eight lines of the report get the same long caption and a negative amount, so no
        // line is tried with less than the others.
        for (TACReportLine* line : {&report.Bets, &report.Tax, &report.Cancel, &report.Wins,
                                    &report.Dep, &report.Pay, &report.Total, &report.Balance})
            *line = {QStringLiteral("Cancelled bets and refunds:"), QStringLiteral("123456"),
                     QStringLiteral("-1234567.89")};
        list.PageLabel = QStringLiteral("Page");
        list.KickoffLabel = QStringLiteral("Kick-off");
        // Three sections of 30 matches make the 90 rows that
        // AFixtureListKeepsEachMatchsPricesOnOneLineInColumns counts, and that test also looks for
        // these exact kick-off and price texts. Change both together.
        for (int section = 0; section < 3; ++section) {
            list.AddSection(QStringLiteral("Code"), League30 + QStringLiteral(" - Matchday 17"),
                            QStringLiteral("Match"), QStringLiteral("Kick-off"),
                            QStringLiteral("1"), QStringLiteral("X"), QStringLiteral("2"),
                            QStringLiteral("Further offers"));
            for (int n = 0; n < 30; ++n)
                list.AddRow(QString::number(10000 + n), Team40 + QStringLiteral(" - ") + Away40,
                            QStringLiteral("30/12 23:59"), QStringLiteral("12.50"),
                            QStringLiteral("3.40"), QStringLiteral("1.85"),
                            QStringLiteral("Handicap 1:0, Over/Under 2.5"));
        }
        // Each event gets two headings, the league without a date and then the bet with its date.
        // In the rows the price is the third argument, where a match row has its kick-off, and the
        // remaining cells stay empty.
        for (int event = 0; event < 3; ++event) {
            outrights.AddOutrightHeading(League30, QString());
            outrights.AddOutrightHeading(League30 + QStringLiteral(" winner"),
                                         QStringLiteral("30/12/2024 23:59"));
            for (int n = 0; n < 25; ++n)
                outrights.AddRow(QString(), Team40, QStringLiteral("125.00"), QString(), QString(),
                                 QString(), QString());
        }
        outrights.PageLabel = list.PageLabel;
        outrights.KickoffLabel = list.KickoffLabel;
    }

    // Left empty because one fixture here serves many layouts; the tests print through the
    // functions of Prints() instead.
    void Print(bool) override {}

    // Each layout by a short name, printed on the paper.
    std::vector<std::pair<QString, std::function<void()>>> Prints(const Paper& paper) {
        // The functions capture by reference, so they may be called only while the given paper and
        // this fixture exist. The names carry meaning for the tests: one containing "bet-receipt"
        // must print a barcode with the receipt number, "z-report" must print one barcode, and
        // other names none. They also become the file names in Gallery.
        return {
            {"bet-receipt",
             [&] {
                 ReceiptOn(paper, [&](TReceiptPrinter& p) {
                     TBetReceipt(slip, 98765432, bet, QString()).Print(p);
                 });
             }},
            // Up to ten selections a sheet lists them in one column.
            {"bet-receipt-10",
             [&] {
                 // A second slip made of copies, so the full slip stays as it is for the other
                 // layouts.
                 TBetSlip400 ten;
                 for (int i = 0; i < TBetReceipt::OneColumnSelections; ++i) {
                     auto copy = std::make_unique<TBetEvent400>(*slip.Item(i));
                     ten.AddSelection(copy);
                 }
                 ReceiptOn(paper, [&](TReceiptPrinter& p) {
                     TBetReceipt(ten, 98765432, bet, QString()).Print(p);
                 });
             }},
            {"generated-bet-receipt",
             [&] {
                 ReceiptOn(paper, [&](TReceiptPrinter& p) {
                     TDizUvoReceipt(coupon, QStringLiteral("98765432"), bet, QString()).Print(p);
                 });
             }},
            {"deposit-receipt",
             [&] {
                 ReceiptOn(paper, [&](TReceiptPrinter& p) { TDepositReceipt(deposit).Print(p); });
             }},
            {"new-account-receipt",
             [&] {
                 ReceiptOn(paper,
                           [&](TReceiptPrinter& p) { TNewAccountReceipt(account).Print(p); });
             }},
            {"z-report",
             [&] { ReceiptOn(paper, [&](TReceiptPrinter& p) { TShiftReport(zShift).Print(p); }); }},
            {"account-report",
             [&] {
                 ReceiptOn(paper, [&](TReceiptPrinter& p) { TACReportReceipt(report).Print(p); });
             }},
            // The lists print on the printer in force, as the print fixtures window leaves it.
            {"fixture-list",
             [&] {
                 // PrintSurface() is asked at the time of printing, so the same function prints on
                 // the recording surface, the printer switch or the PDF surface, whichever the
                 // running test has put in force.
                 platform::PrintSurface().SetRollPaper(paper.Roll);
                 EXPECT_EQ(list.PrintList(QString()), QString());
             }},
            {"outright-list",
             [&] {
                 platform::PrintSurface().SetRollPaper(paper.Roll);
                 outrights.PrintOutrightList(QString());
             }},
        };
    }

    void ReceiptOn(const Paper& paper, const std::function<void(TReceiptPrinter&)>& print) {
        // The setting goes in before the printer is built, so the printer finds the right paper.
        // The printer lives for this one receipt and is gone before the caller looks at what was
        // recorded.
        config.SetIsTillRollPrinter(paper.Roll);
        TReceiptPrinter printer{App};
        print(printer);
    }

    // The overlapping texts and the texts outside the printable area of the paper, one line
    // each.
    QStringList Faults(const Paper& paper) {
        // Sets the paper again, so that the width and height read next belong to the paper under
        // test.
        surface.SetRollPaper(paper.Roll);
        const int width = surface.PageWidth();
        const int height = surface.PageHeight();
        QStringList faults;
        std::vector<TPrintOp> page;
        auto show = [](const TPrintOp& op) {
            return QStringLiteral("\"%1\" at %2,%3 size %4x%5")
                .arg(op.Text)
                .arg(op.Rect.x())
                .arg(op.Rect.y())
                .arg(op.Rect.width())
                .arg(op.Rect.height());
        };
        for (const TPrintOp& op : surface.Ops) {
            // Only texts on the same page can collide. Without this, the first lines of page two
            // would be reported against those of page one.
            if (op.Kind == Kind::NewPage || op.Kind == Kind::BeginDoc)
                page.clear();
            // A blank covers nothing that shows.
            if (op.Kind != Kind::Text || op.Text.trimmed().isEmpty())
                continue;
            // The edges must stay below the page's size: on a page 500 wide, a right edge of 499
            // passes and 500 is reported. A text off the paper is still compared with the others
            // below, so it can give more than one fault.
            if (op.Rect.left() < 0 || op.Rect.right() >= width || op.Rect.top() < 0 ||
                op.Rect.bottom() >= height)
                faults << QStringLiteral("off the paper: ") + show(op);
            for (const TPrintOp& other : page)
                if (other.Rect.intersects(op.Rect))
                    faults << QStringLiteral("overlap: ") + show(other) + QStringLiteral(" and ") +
                                  show(op);
            // Added after the comparison, so that a text does not collide with itself. Each pair
            // on a page is thus looked at once.
            page.push_back(op);
        }
        return faults;
    }

    TBetSlip400 slip;
    TUBBet bet;
    TDizUvoCoupon coupon;
    TDepositSlip deposit;
    TNewAccountSlip account;
    TACReportPage report;
    TShift zShift = LongestZReport();
    TFixturePrnList list;
    TFixturePrnList outrights;
};

const Paper Papers[] = {{"80mm", true, 80}, {"58mm", true, 58}, {"A4", false, 0}};

// The program's own surface writing PDF files, with a roll of the paper's width.
platform::TQtPrintOptions PdfOptions(const Paper& paper, const QString& folder) {
    platform::TQtPrintOptions options;
    options.ToPdf = true;
    options.PdfFolder = folder;
    // A sheet leaves the roll width at its default.
    if (paper.Roll)
        options.RollWidthMm = paper.WidthMm;
    return options;
}

TEST_F(PaperFitTest, EveryLayoutFitsEveryPaperWithLongNames) {
    for (const Paper& paper : Papers) {
        QTemporaryDir pdfs;
        // Declared after the temporary folder and so destroyed before it, which keeps the folder
        // there as long as the surface may write to it.
        platform::TQtPrintSurface real{PdfOptions(paper, pdfs.path())};
        surface.Measure = &real;
        for (const auto& [name, print] : Prints(paper)) {
            SCOPED_TRACE(testing::Message() << name.toStdString() << " on " << paper.Name);
            surface.Ops.clear();
            print();
            // A layout that printed nothing would have no faults either, so an empty printout has
            // to fail here.
            EXPECT_FALSE(surface.Texts().empty());
            EXPECT_EQ(Faults(paper), QStringList());
            EXPECT_TRUE(messages.Shown.isEmpty()) << messages.Shown.join(u'|').toStdString();
        }
        // The recording surface belongs to the fixture and outlives real, so the pointer is taken
        // back before real goes out of scope.
        surface.Measure = nullptr;
    }
}

// The texts of a printout without the separators, which are as long as their paper is wide:
// the words in order, and every character of them, sorted (a long word or a list of check
// numbers may be broken at another place on another paper).
struct TPrintedWords {
    QStringList Words;
    QString Characters;

    // table: the character table the texts print in, when they are a page's.
    explicit TPrintedWords(const QStringList& texts,
                           const platform::TEscPosCodePage* table = nullptr) {
        // Three or more dashes or dots in a row count as a separator. Single dashes stay, so
        // "PB-2024-12-30-0001" and the " - " between two teams are kept.
        static const QRegularExpression separator(QStringLiteral("[-.]{3,}"));
        for (QString text : texts) {
            // Encoding and decoding turns a page's text into what the table can hold, so a
            // character the table changes does not show up as a difference between the two
            // printouts.
            if (table)
                text = table->Decode(table->Encode(text));
            Words << text.replace(separator, QString()).split(u' ', Qt::SkipEmptyParts);
        }
        Characters = Words.join(QString());
        // Sorting makes the comparison blind to line breaks: "Moenchen" and "gladbach" give the
        // same characters as the unbroken name, while a lost or doubled character still shows.
        std::sort(Characters.begin(), Characters.end());
    }
};

// Every roll layout on a thermal printer spoken to in ESC/POS: the grid's columns are never
// exceeded, the texts and amounts are those of the page, the barcode holds the receipt's code
// and each printout is cut once.
TEST_F(PaperFitTest, EveryRollLayoutSpeaksEscPosWithThePagesTexts) {
    const struct {
        Paper OnPage;
        int Columns;
    } grids[] = {{{"80mm", true, 80}, 48}, {{"80mm", true, 80}, 42}, {{"58mm", true, 58}, 32}};
    // The lists print the time: the same on both printers.
    const platform::TFixedClock clock;
    for (const auto& grid : grids) {
        QTemporaryDir pdfs;
        platform::TQtPrintSurface real{PdfOptions(grid.OnPage, pdfs.path())};
        for (const auto& [name, print] : Prints(grid.OnPage)) {
            SCOPED_TRACE(testing::Message() << name.toStdString() << " in " << grid.Columns);
            // Each round prints twice, first as a page and then as ESC/POS. The second half leaves
            // the setting on, so it is switched off again here.
            config.SetTillRollEscPos(false);
            surface.Measure = &real;
            surface.Ops.clear();
            print();
            surface.Measure = nullptr;
            const bool barcode = name.contains(QStringLiteral("bet-receipt"));
            // The texts are copied out because the recorded operations are cleared before the
            // second printing.
            QStringList pageTexts;
            for (const TPrintOp& op : surface.Texts())
                pageTexts << op.Text;

            platform::TRecordingEscPosLink link;
            platform::TPrinterSwitch printers(surface);
            // Puts the switch in force for this round only. It is undone before printers and link
            // are destroyed, so the next round's page goes straight to the recording surface
            // again.
            const platform::ScopedAppObject<platform::TPrintSurface> inForce(printers);
            config.SetTillRollEscPos(true);
            platform::TEscPosOptions options;
            options.Address = QStringLiteral("socket://till:9100");
            options.Columns = grid.Columns;
            config.SetEscPosOptions(options);
            // The lists print on the printer in force, as the print fixtures window sets it.
            printers.SetEscPosPrinter(config.GetEscPosPrinter());
            surface.Ops.clear();
            print();
            EXPECT_TRUE(surface.Texts().empty()) << "the page printed too";
            // Stops here unless there is exactly one job, since the next line reads the first.
            ASSERT_EQ(link.Sent().size(), 1);
            const TDecodedEscPos job = DecodeEscPos(link.Sent()[0].Bytes);
            EXPECT_TRUE(job.Unknown.isEmpty()) << job.Unknown.join(u',').toStdString();
            for (const QString& line : job.Texts())
                EXPECT_LE(line.size(), grid.Columns) << line.toStdString();
            // The page's texts as the printer's character table prints them.
            const TPrintedWords page(pageTexts,
                                     &platform::TEscPosCodePage::Named(options.CodePage));
            const TPrintedWords escPos(job.PrintedTexts());
            // The two checks complete each other: the sorted characters prove that nothing is
            // missing or printed twice, but not the order, and the search below proves that each
            // word's letters stand together.
            EXPECT_EQ(escPos.Characters, page.Characters);
            // Each word where the page has it, a word broken at another place put together.
            const QString joined = escPos.Words.join(QString());
            for (const QString& word : page.Words)
                EXPECT_TRUE(joined.contains(word)) << word.toStdString();
            EXPECT_EQ(job.Cuts, 1);
            if (barcode) {
                ASSERT_EQ(job.Barcodes.size(), 1);
                // The code is the receipt's number, printed under the bars as well.
                EXPECT_TRUE(job.Barcodes[0].endsWith(QStringLiteral("98765432")));
                EXPECT_TRUE(job.PrintedTexts().join(u'|').contains(job.Barcodes[0]));
            } else if (name.contains(QStringLiteral("z-report"))) {
                // The shift's number, in the printer's own barcode.
                EXPECT_EQ(job.Barcodes.size(), 1);
            } else {
                EXPECT_TRUE(job.Barcodes.isEmpty());
            }
            EXPECT_TRUE(messages.Shown.isEmpty()) << messages.Shown.join(u'|').toStdString();
        }
    }
}

// A fixture list reads as a list on every paper: a match's kick-off and prices on one line, each
// price in the same column as the one above it.
TEST_F(PaperFitTest, AFixtureListKeepsEachMatchsPricesOnOneLineInColumns) {
    // The four cells of a match in the order they are expected. The constructor gives all matches
    // the same values.
    const QStringList line = {"30/12 23:59", "12.50", "3.40", "1.85"};
    for (const Paper& paper : Papers) {
        SCOPED_TRACE(paper.Name);
        QTemporaryDir pdfs;
        platform::TQtPrintSurface real{PdfOptions(paper, pdfs.path())};
        surface.Measure = &real;
        surface.Ops.clear();
        platform::PrintSurface().SetRollPaper(paper.Roll);
        EXPECT_EQ(list.PrintList(QString()), QString());
        // Points into surface.Ops, so nothing may be printed or cleared until the checks are done.
        std::vector<const TPrintOp*> texts;
        for (const TPrintOp& op : surface.Ops)
            if (op.Kind == Kind::Text && line.contains(op.Text))
                texts.push_back(&op);
        // 90 matches with four cells each make 360 texts. The loop below steps by four and would
        // read wrong cells or run past the end with another count.
        ASSERT_EQ(texts.size(), size_t(90 * line.size()));
        for (size_t match = 0; match < texts.size(); match += size_t(line.size())) {
            for (qsizetype k = 0; k < line.size(); ++k) {
                const TPrintOp& op = *texts[match + size_t(k)];
                EXPECT_EQ(op.Text, line[k]);
                EXPECT_EQ(op.Rect.top(), texts[match]->Rect.top()) << op.Text.toStdString();
                // Compared with the first match's cell in the same column: for match 8 and k 2,
                // texts[10] against texts[2], both "3.40". As the texts in a column are equal, so
                // are their widths, and the centres agree whether the column is aligned left,
                // right or centred.
                EXPECT_EQ(op.Rect.center().x(), texts[size_t(k)]->Rect.center().x())
                    << op.Text.toStdString();
            }
        }
        surface.Measure = nullptr;
    }
}

// Every layout on every paper as PDF files a person can look at, named <layout>-<paper>.pdf:
// scripts/sample-receipts.sh sets KALVIO_SAMPLE_RECEIPTS_DIR and makes pictures of them.
TEST_F(PaperFitTest, Gallery) {
    const QString folder = qEnvironmentVariable("KALVIO_SAMPLE_RECEIPTS_DIR");
    if (folder.isEmpty())
        GTEST_SKIP() << "set KALVIO_SAMPLE_RECEIPTS_DIR to keep the printouts";
    QDir().mkpath(folder);
    for (const Paper& paper : Papers) {
        QTemporaryDir pdfs;
        platform::TQtPrintSurface real{PdfOptions(paper, pdfs.path())};
        // Replaces the recording surface as the printer in force, so these printouts are written
        // as files and not checked for faults.
        const platform::ScopedAppObject<platform::TPrintSurface> installed{real};
        for (const auto& [name, print] : Prints(paper)) {
            SCOPED_TRACE(testing::Message() << name.toStdString() << " on " << paper.Name);
            print();
            const QString file =
                QDir(folder).filePath(QStringLiteral("%1-%2.pdf").arg(name, paper.Name));
            // QFile::copy() does not overwrite, so the file of an earlier run has to go first. The
            // copy is made at once because the temporary folder is deleted with its contents when
            // the next paper begins.
            QFile::remove(file);
            EXPECT_TRUE(QFile::copy(real.LastPdfFile(), file)) << file.toStdString();
        }
    }
}

} // namespace
