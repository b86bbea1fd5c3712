/*
 * Checks receipt printing in ESC/POS from text encoding up to the counter's status display and the
 * cash drawer. Layout tests print onto a surface whose finished job goes to a recording link, then
 * decode the bytes and compare what a printer would put on paper. Link and status tests talk to a
 * loopback printer over a real socket instead. Settings are stored before the object that uses
 * them is created or asked, since receipt printer, drawer and status watch are given just the
 * application name and find the rest there.
 */
#include "tests/settings/SettingsFixture.h"

#include "platform/EscPosCodePage.h"
#include "platform/EscPosLink.h"
#include "platform/EscPosSurface.h"
#include "platform/PrinterSwitch.h"
#include "platform/RecordingPrintSurface.h"
#include "printing/CashDrawer.h"
#include "printing/PrinterStatusWatch.h"
#include "printing/ReceiptBarcode.h"
#include "printing/ReceiptPrinter.h"

#include "platform/Clock.h"
#include "tests/common/DrawerProbe.h"
#include "tests/common/EscPosDecoder.h"
#include "tests/common/QtPrinters.h"
#include "tests/common/TestPrinter.h"

#include <QElapsedTimer>
#include <QImage>
#include <QProcess>
#include <QTest>
#include <QThread>
#include <unistd.h>

namespace {

using platform::TEscPosCodePage;
using platform::TEscPosOptions;
using platform::TEscPosStatus;

const QString App = QStringLiteral("Kalvio");

TEST(EscPosCodePageTest, CharactersOutsideTheTableAreReplacedVisibly) {
    struct Case {
        const char* Page;
        const char16_t* Text;
        const char16_t* Printed;
    } cases[] = {
        {"PC858", u"Straße €5", u"Straße €5"},
        {"PC858", u"Ωmega 中", u"?mega ?"},
        {"PC437", u"€ 1,00 ½", u"? 1,00 ½"},
        {"PC737", u"Ολυμπιακός", u"Ολυμπιακός"},
        {"PC857", u"Beşiktaş İstanbul", u"Beşiktaş İstanbul"},
        {"WPC1252", u"Müller – €", u"Müller – €"},
        // A character beyond the basic plane is one mark, not two.
        {"PC858", u"a😀b", u"a?b"},
        {"PC858", u"tab\there", u"tab here"},
    };
    for (const Case& c : cases) {
        const TEscPosCodePage& page = TEscPosCodePage::Named(QString::fromLatin1(c.Page));
        const QString text = QString::fromUtf16(c.Text);
        // Encoding and decoding with the same page shows what would be printed. "Ωmega 中" on PC858
        // comes back as "?mega ?", because neither the Ω nor the Chinese character is in that
        // table.
        const QByteArray bytes = page.Encode(text);
        EXPECT_EQ(page.Decode(bytes), QString::fromUtf16(c.Printed)) << c.Page;
    }
    // An unknown page name falls back to PC437 instead of failing, and names are matched without
    // regard to case.
    EXPECT_EQ(TEscPosCodePage::Named(QStringLiteral("unknown")).Name(), QStringLiteral("PC437"));
    EXPECT_EQ(TEscPosCodePage::Named(QStringLiteral("pc858")).Number(), 19);
}

TEST(EscPosStatusTest, StatusBytesAreRead) {
    // Three answers make one status. In the first, 0x1a means offline and 0x16 drawer open; in the
    // second, 0x16 means cover open; in the third, 0x1e means paper near its end. 0x12 throughout
    // is a printer with nothing to report. An incomplete or malformed set gives no status, which
    // is different from a status with all flags false.
    struct Case {
        QByteArray Answers;
        std::optional<TEscPosStatus> Status;
    } cases[] = {
        {QByteArray("\x12\x12\x12"), TEscPosStatus{}},
        {QByteArray("\x12\x32\x72"), TEscPosStatus{true, false, false, false, false}},
        {QByteArray("\x12\x12\x1e"), TEscPosStatus{false, true, false, false, false}},
        {QByteArray("\x12\x16\x12"), TEscPosStatus{false, false, true, false, false}},
        {QByteArray("\x1a\x12\x12"), TEscPosStatus{false, false, false, true, false}},
        {QByteArray("\x16\x12\x12"), TEscPosStatus{false, false, false, false, true}},
        // Not status bytes at all, or too few.
        {QByteArray("\x00\x12\x12", 3), std::nullopt},
        {QByteArray("\x12\x12"), std::nullopt},
    };
    for (const Case& c : cases)
        EXPECT_EQ(platform::EscPos::ReadStatus(c.Answers), c.Status) << c.Answers.toHex().data();
}

// A receipt laid out on the ESC/POS surface, the bytes kept by a recording link.
class EscPosSurfaceTest : public SettingsTest {
protected:
    // Prints one receipt that uses each kind of output the layout tests look at, and returns the
    // decoded job. Callers may use it repeatedly, as it counts the jobs already on the link.
    TDecodedEscPos PrintSample(const TEscPosOptions& options) {
        platform::TEscPosSurface surface(options);
        // The receipt printer draws on whichever surface is in force, so this one must be
        // installed before TReceiptPrinter is made.
        const platform::ScopedAppObject<platform::TPrintSurface> inForce(surface);
        config.SetIsTillRollPrinter(true);
        const qsizetype before = link.Sent().size();
        {
            TReceiptPrinter printer{App};
            printer.PrintTitle(QStringLiteral("Deposit Receipt"), 1);
            printer.PrintSeparator(QStringLiteral("-"));
            // The positions are per column: 0.0 starts at the left edge, and -1.0 sets the text
            // flush against the right edge.
            printer.PrintColumnsAt({QStringLiteral("Amount deposited:"), QStringLiteral("12,50")},
                                   {0.0, -1.0});
            // These 82 characters fit no tested width, so the line must wrap: at least two lines
            // at 48 columns and three at 32.
            printer.PrintLine(QStringLiteral("Borussia Mönchengladbach Amateure U23 A - "
                                             "Wolverhampton Wanderers Football Club XI"),
                              0);
            QImage logo(400, 60, QImage::Format_RGB32);
            logo.fill(Qt::black);
            printer.PrintGraphic(platform::TPrintPicture(logo, QStringLiteral("logo.bmp")), 1);
            PrintReceiptBarcode(printer, QStringLiteral("R1000123"));
            printer.EndDocument();
        }
        // One document is one send, not one per line or picture.
        EXPECT_EQ(link.Sent().size(), before + 1);
        // EXPECT does not stop the function, so without this return back() would read an empty
        // list, or the previous receipt's job, when nothing was sent.
        if (link.Sent().size() == before)
            return {};
        EXPECT_EQ(link.Sent().back().Address, options.Address);
        EXPECT_EQ(link.Sent().back().Bytes, surface.LastJob());
        return DecodeEscPos(link.Sent().back().Bytes);
    }

    // Surfaces are created without naming a link, so this object's existence is what routes their
    // jobs here. It is declared in the fixture to outlive each surface made in a test.
    platform::TRecordingEscPosLink link;
    TRegistryPrinterCfg config{App};
};

TEST_F(EscPosSurfaceTest, AReceiptBecomesLinesOfTheGridABarcodeAndOneCut) {
    for (const int columns : {48, 42, 32}) {
        TEscPosOptions options;
        options.Address = QStringLiteral("socket://printer:9100");
        options.Columns = columns;
        const TDecodedEscPos job = PrintSample(options);
        // The decoder collects commands it does not recognise, so an empty list means the job
        // holds nothing but commands it knows.
        EXPECT_TRUE(job.Unknown.isEmpty()) << job.Unknown.join(u',').toStdString();
        for (const QString& line : job.Texts())
            EXPECT_LE(line.size(), columns) << line.toStdString();
        // Joining the lines and collapsing the spaces lets a phrase such as "Football Club XI" be
        // found even where wrapping broke it across two lines.
        const QString all = job.PrintedTexts().join(u' ').simplified();
        for (const char* text : {"Deposit Receipt", "Amount deposited:", "12,50", "Mönchengladbach",
                                 "Football Club XI", "R1000123"})
            EXPECT_TRUE(all.contains(QString::fromUtf8(text))) << text << " in " << columns;
        // With blank lines left out, index 0 is the title, 1 the separator and 2 the amount, at
        // every width. The gap below the title is checked on the full list.
        QList<TDecodedEscPos::TLine> lines;
        for (const TDecodedEscPos::TLine& line : job.Lines)
            if (!line.Text.isEmpty())
                lines << line;
        ASSERT_GE(lines.size(), 3);
        EXPECT_EQ(lines[0].Text.trimmed(), QStringLiteral("Deposit Receipt"));
        EXPECT_TRUE(lines[0].Tall);
        EXPECT_TRUE(lines[0].Bold);
        // The gap a title leaves below it, in blank lines.
        EXPECT_TRUE(job.Lines[1].Text.isEmpty());
        EXPECT_EQ(lines[1].Text, QString(columns, u'-'));
        EXPECT_FALSE(lines[1].Tall);
        // The amount stands flush right on its line.
        EXPECT_TRUE(lines[2].Text.endsWith(QStringLiteral("12,50")));
        // Together with the flush right amount, this shows that spaces fill the middle: at 32
        // columns the label and "12,50" span exactly 32 characters.
        EXPECT_EQ(lines[2].Text.size(), columns);
        EXPECT_EQ(job.Barcodes, QStringList{QStringLiteral("R1000123")});
        EXPECT_EQ(job.Cuts, 1);
        EXPECT_EQ(job.RasterImages, 1);
        // The logo is 400 pixels wide, and whatever the roll's width, its raster must not reach
        // past the last column.
        EXPECT_LE(job.RasterWidth, columns * platform::TEscPosGrid::CharDots);
        // Printing a receipt must not open the drawer; that takes a job of its own.
        EXPECT_TRUE(job.Pulses.isEmpty());
    }
}

TEST_F(EscPosSurfaceTest, TheCutIsTheOneChosen) {
    TEscPosOptions options;
    options.Cut = TEscPosOptions::TCut::Full;
    platform::TEscPosSurface surface(options);
    surface.BeginDoc();
    surface.TextOut(0, 1, QStringLiteral("x"));
    surface.EndDoc();
    // The cut has to be the last thing in the job, or the text after it would land on the next
    // customer's receipt.
    EXPECT_TRUE(surface.LastJob().endsWith(platform::EscPos::Cut(TEscPosOptions::TCut::Full)));
    // 19 is the number PC858 has in the code page test; default options start the job with it.
    EXPECT_TRUE(surface.LastJob().startsWith(platform::EscPos::Initialise(19)));
}

// A layout's next page goes on below on a roll, in order.
TEST(EscPosJobTest, PagesFollowEachOtherOnTheRoll) {
    using platform::TPrintOp;
    const platform::TPrintFont font{QStringLiteral("Fixedsys"), 8, false};
    // The third text sits at the same height as the first, since positions start again after the
    // page marker. Ordering by height alone would print it before "second".
    const std::vector<TPrintOp> ops{
        TPrintOp::TextIn(QRect(0, 1, 90, 36), QStringLiteral("first"), font),
        TPrintOp::TextIn(QRect(0, 37, 90, 36), QStringLiteral("second"), font),
        TPrintOp::Marker(TPrintOp::TKind::NewPage),
        TPrintOp::TextIn(QRect(0, 1, 90, 36), QStringLiteral("third"), font),
    };
    const TDecodedEscPos job = DecodeEscPos(platform::EscPosJob(ops, TEscPosOptions{}));
    EXPECT_EQ(job.PrintedTexts(), (QStringList{QStringLiteral("first"), QStringLiteral("second"),
                                               QStringLiteral("third")}));
    // The page marker does not cut the paper; the single cut comes at the end of the job.
    EXPECT_EQ(job.Cuts, 1);
}

TEST_F(EscPosSurfaceTest, APrinterThatCannotBeReachedIsThePrintersError) {
    link.SetRefusal(QStringLiteral("The receipt printer at printer:9100 cannot be reached"));
    platform::TEscPosSurface surface(TEscPosOptions{});
    surface.BeginDoc();
    surface.TextOut(0, 1, QStringLiteral("x"));
    // Nothing is sent until the document ends, so this is where an unreachable printer shows up.
    // The surface must also leave its printing state, so that the failed job does not stay open.
    EXPECT_THROW(surface.EndDoc(), platform::EPrinterError);
    EXPECT_FALSE(surface.Printing());
}

// The switch speaks ESC/POS to the one printer named, the page path to the others.
TEST_F(EscPosSurfaceTest, OnlyTheNamedPrinterIsSpokenToDirectly) {
    // Stands for the page path, so that each text can be looked for on the side it should have
    // reached, and not on the other.
    platform::TRecordingPrintSurface page;
    platform::TPrinterSwitch printers(page);
    const platform::ScopedAppObject<platform::TPrintSurface> inForce(printers);
    TEscPosOptions options;
    options.Address = QStringLiteral("socket://printer:9100");
    // Index 0 is the printer to speak ESC/POS to; selecting another index makes Direct() null and
    // sends the output to the page surface.
    printers.SetEscPosPrinter(platform::TEscPosPrinter{0, options});
    ASSERT_TRUE(printers.SetPrinterIndex(0));
    ASSERT_NE(printers.Direct(), nullptr);
    // The page width follows the grid: the default 48 columns times the layout units of one
    // character.
    EXPECT_EQ(printers.PageWidth(), 48 * platform::TEscPosGrid::CharUnits);
    printers.BeginDoc();
    printers.TextOut(0, 1, QStringLiteral("to the roll"));
    // Not while the job runs.
    EXPECT_FALSE(printers.SetPrinterIndex(1));
    // Ending the job frees the switch, so the same index that was refused a moment ago is now
    // accepted.
    printers.EndDoc();
    ASSERT_TRUE(printers.SetPrinterIndex(1));
    EXPECT_EQ(printers.Direct(), nullptr);
    printers.BeginDoc();
    printers.TextOut(0, 1, QStringLiteral("to the laser"));
    printers.EndDoc();
    ASSERT_EQ(link.Sent().size(), 1);
    EXPECT_EQ(DecodeEscPos(link.Sent()[0].Bytes).PrintedTexts(),
              QStringList{QStringLiteral("to the roll")});
    EXPECT_EQ(page.TextLines(), QStringList{QStringLiteral("to the laser")});
}

// The settings name the printer; the receipt printer then chooses the surface by itself.
TEST_F(EscPosSurfaceTest, TheSettingsChooseTheSurface) {
    platform::TRecordingPrintSurface page;
    platform::TPrinterSwitch printers(page);
    const platform::ScopedAppObject<platform::TPrintSurface> inForce(printers);
    config.SetReceiptPrinterIndex(0);
    config.SetReceiptPrinterName(QStringLiteral("Till roll"));
    config.SetIsTillRollPrinter(true);
    // "hello" is printed once each way: first with ESC/POS off, to the page surface, then with it
    // on, to the link. One entry on each side proves that neither run reached both.
    for (const bool escPos : {false, true}) {
        config.SetTillRollEscPos(escPos);
        // Made anew in each round, after the setting is stored, because the choice of surface is
        // under test here and nobody else makes it.
        TReceiptPrinter printer{App};
        printer.PrintLine(QStringLiteral("hello"), 0);
        printer.EndDocument();
    }
    ASSERT_EQ(link.Sent().size(), 1);
    // No address of its own: the receipt printer's queue, taken raw.
    EXPECT_EQ(link.Sent()[0].Address, QStringLiteral("Till roll"));
    EXPECT_EQ(page.TextLines(), QStringList{QStringLiteral("hello")});
    // A sheet printer is never spoken to directly.
    config.SetIsTillRollPrinter(false);
    // ESC/POS is still switched on at this point, so it is the missing till roll alone that leaves
    // no printer to speak to.
    EXPECT_FALSE(config.GetEscPosPrinter());
}

TEST_F(SettingsTest, EscPosSettingsAreKeptAndKeptWithinReason) {
    TRegistryPrinterCfg config{App};
    // With nothing stored yet, reading gives the defaults.
    EXPECT_EQ(config.GetEscPosOptions(), TEscPosOptions{});
    TEscPosOptions options;
    options.Address = QStringLiteral("socket://10.0.0.7:9100");
    options.Columns = 32;
    options.CodePage = QStringLiteral("PC737");
    options.Cut = TEscPosOptions::TCut::Full;
    options.DrawerPin = 5;
    options.PulseMs = 200;
    config.SetEscPosOptions(options);
    // Read through a second object, so the values must come from the store and not from the one
    // that wrote them.
    EXPECT_EQ(TRegistryPrinterCfg(App).GetEscPosOptions(), options);
    // Out-of-range values are corrected, not refused: pin 3 becomes 2 and 100000 ms becomes 510
    // ms.
    options.DrawerPin = 3;
    options.PulseMs = 100000;
    config.SetEscPosOptions(options);
    EXPECT_EQ(config.GetEscPosOptions().DrawerPin, 2);
    EXPECT_EQ(config.GetEscPosOptions().PulseMs, 510);
}

// The loopback test printer, spoken to over a real socket.
class EscPosPrinterTest : public ::testing::Test {
protected:
    // A fatal failure here keeps the test body from running against a printer that never started.
    void SetUp() override { ASSERT_TRUE(printer.IsRunning()); }

    TTestPrinter printer;
    platform::TDirectEscPosLink direct;
};

TEST_F(EscPosPrinterTest, TheJobArrivesWhole) {
    QByteArray job = platform::EscPos::Initialise(19);
    // The numbered lines come to 18890 bytes, so the job need not arrive in one piece, and a lost
    // or swapped part would show in the comparison.
    for (int n = 0; n < 2000; ++n)
        job += "line " + QByteArray::number(n) + "\n";
    job += platform::EscPos::Cut(TEscPosOptions::TCut::Partial);
    // An empty string means success; otherwise Send returns the text of the problem.
    EXPECT_EQ(direct.Send(printer.Address(), job), QString());
    QByteArray received;
    // Send may return before the printer has taken in everything, so its bytes are polled, for
    // about a second at most (50 waits of 20 ms).
    for (int tries = 0; tries < 50 && received.size() < job.size(); ++tries) {
        received = printer.Bytes();
        if (received.size() < job.size())
            QThread::msleep(20);
    }
    EXPECT_EQ(received, job);
    EXPECT_EQ(DecodeEscPos(received).Cuts, 1);
}

TEST_F(EscPosPrinterTest, ThePrinterSaysWhatStateItIsIn) {
    struct Case {
        const char* Flags;
        std::optional<TEscPosStatus> Status;
    } cases[] = {
        {"ready", TEscPosStatus{}},
        {"paper-out", TEscPosStatus{true, false, false, false, false}},
        {"near-end", TEscPosStatus{false, true, false, false, false}},
        {"cover-open,drawer-open", TEscPosStatus{false, false, true, false, true}},
        {"silent", std::nullopt},
    };
    // A silent printer gives no status at all, unlike one that cannot be connected to, which
    // counts as offline. Flags can be combined with a comma, as in "cover-open,drawer-open".
    for (const Case& c : cases) {
        ASSERT_TRUE(printer.SetState(QString::fromLatin1(c.Flags)));
        EXPECT_EQ(direct.AskStatus(printer.Address()), c.Status) << c.Flags;
    }
}

TEST(EscPosLinkTest, AnUnreachablePrinterIsOfflineAndItsJobRefused) {
    platform::TDirectEscPosLink direct;
    // A port nobody listens on: the connection is refused at once.
    const QString nowhere = QStringLiteral("socket://127.0.0.1:1");
    // The refused connection is itself an answer: a status with Offline set, not an empty one.
    const std::optional<TEscPosStatus> status = direct.AskStatus(nowhere);
    ASSERT_TRUE(status);
    EXPECT_TRUE(status->Offline);
    EXPECT_TRUE(direct.Send(nowhere, "x").contains(QStringLiteral("cannot be reached")));
    // A queue name is no socket: a print queue does not answer.
    EXPECT_FALSE(direct.AskStatus(QStringLiteral("Till_roll")));
    EXPECT_FALSE(platform::SocketAddressOf(QStringLiteral("Till_roll")));
    // A socket address without a port gets 9100.
    EXPECT_EQ(platform::SocketAddressOf(QStringLiteral("socket://10.1.2.3"))->Port, 9100);
}

// The thermal printer's own state on the counter, from the loopback printer over its socket.
class EscPosStateTest : public SettingsTest {
protected:
    void SetUp() override {
        ASSERT_TRUE(printer->IsRunning());
        TRegistryPrinterCfg config{App};
        config.SetPrnTypeSelected(true);
        config.SetIsTillRollPrinter(true);
        config.SetTillRollEscPos(true);
        TEscPosOptions options;
        options.Address = printer->Address();
        config.SetEscPosOptions(options);
    }

    // Optional so that a test can switch the printer off halfway by destroying it; it is
    // constructed in place, ready for SetUp.
    std::optional<TTestPrinter> printer{std::in_place};
};

TEST_F(EscPosStateTest, WhatThePrinterSaysShowsWithinTheRefresh) {
    // Short enough to keep the test quick, yet long enough to tell a timely refresh from a late
    // one.
    constexpr int RefreshMs = 300;
    TPrinterStatusWatch watch(App, RefreshMs);
    // The first answer arrives while events are processed, so the text is not looked at until the
    // watch knows a state.
    ASSERT_TRUE(QTest::qWaitFor([&] { return watch.Known(); }, 3000));
    // The printer by its address, then what it says of itself.
    const QString named = "Receipt printer: " + printer->Address() + " (till roll), ";
    EXPECT_EQ(watch.Text(), named + "ready, drawer closed");
    // Paper near its end is a warning and does not stop printing; no paper or an open cover does.
    const struct {
        const char* Flags;
        platform::TPrinterState State;
        const char* Text;
        bool WontPrint;
    } cases[] = {
        {"paper-out", platform::TPrinterState::PaperOut, "out of paper, drawer closed", true},
        {"near-end,drawer-open", platform::TPrinterState::PaperNearEnd,
         "nearly out of paper, drawer open", false},
        {"cover-open", platform::TPrinterState::CoverOpen, "not closed (cover open), drawer closed",
         true},
        {"ready", platform::TPrinterState::Ready, "ready, drawer closed", false},
    };
    for (const auto& c : cases) {
        ASSERT_TRUE(printer->SetState(QString::fromLatin1(c.Flags)));
        QElapsedTimer shown;
        shown.start();
        // The wait is far longer than allowed, so that a slow refresh fails the time check below
        // and a wrong text fails here.
        EXPECT_TRUE(QTest::qWaitFor([&] { return watch.Text() == named + c.Text; }, 5000))
            << c.Flags << ": " << watch.Text().toStdString();
        // Within the refresh, give or take the printer's answer.
        EXPECT_LT(shown.elapsed(), RefreshMs + platform::TDirectEscPosLink::AnswerMs) << c.Flags;
        EXPECT_EQ(watch.State(), c.State);
        // Asks at once for the state, which must agree with what the watch found in its own time.
        EXPECT_EQ(TPrinterStatusWatch::QueryNow(App), c.State) << c.Flags;
        EXPECT_EQ(platform::WontPrint(c.State), c.WontPrint) << c.Flags;
    }
    // Gone from the network: offline, the drawer unknown.
    printer.reset();
    // The expected prefix was built while the printer still existed; its address could not be
    // asked for after the reset.
    EXPECT_TRUE(
        QTest::qWaitFor([&] { return watch.Text() == named + "offline or unreachable"; }, 5000))
        << watch.Text().toStdString();
}

// The drawer opens on the pin and for the time the settings name, and only where it hangs off
// a thermal printer spoken to directly.
TEST_F(SettingsTest, TheDrawerPulseFollowsTheSettings) {
    TRegistryPrinterCfg config{App};
    platform::TRecordingEscPosLink link;
    // Pulses go out in the background, so they are waited for before counting. The list covers
    // every job since the test began and is not emptied in between, so a later count includes the
    // earlier openings.
    const auto pulses = [&] {
        TCashDrawer::WaitForPulses();
        QList<TDecodedEscPos::TPulse> all;
        for (const auto& sent : link.Sent())
            all << DecodeEscPos(sent.Bytes).Pulses;
        return all;
    };
    // No thermal printer is set up yet: opening the drawer is then no error and sends nothing.
    TCashDrawer(App).Open();
    EXPECT_TRUE(pulses().isEmpty()) << "no ESC/POS printer";
    config.SetIsTillRollPrinter(true);
    config.SetTillRollEscPos(true);
    TEscPosOptions options;
    options.Address = QStringLiteral("socket://till:9100");
    options.DrawerPin = 5;
    options.PulseMs = 200;
    config.SetEscPosOptions(options);
    EXPECT_TRUE(TCashDrawer(App).Present());
    TCashDrawer(App).Open();
    ASSERT_EQ(pulses().size(), 1);
    EXPECT_EQ(pulses()[0].Pin, 5);
    EXPECT_EQ(pulses()[0].OnMs, 200);
    EXPECT_EQ(link.Sent()[0].Address, options.Address);
    // Pin 0 means that no drawer is attached. The count below stays at 1, the pulse from the
    // earlier opening, so this one added none.
    options.DrawerPin = 0;
    config.SetEscPosOptions(options);
    EXPECT_FALSE(TCashDrawer(App).Present());
    TCashDrawer(App).Open();
    EXPECT_EQ(pulses().size(), 1) << "no drawer on the printer";
}

// Keeps each no-sale opening with its agent and time, and puts itself in force as the place where
// openings are recorded for as long as it lives.
class TRecordedOpenings : public TDrawerOpenings {
public:
    void NoSale(const QString& agent, const QDateTime& at) override {
        Opened << qMakePair(agent, at);
    }
    QList<QPair<QString, QDateTime>> Opened;
    // Declared after the list, so the list exists before the first opening can be reported and
    // goes away only after this object is no longer in force.
    platform::ScopedAppObject<TDrawerOpenings> installed{*this};
};

TEST_F(SettingsTest, NoSaleOpensTheDrawerAndIsRecordedWithAgentAndTime) {
    const TDrawerProbe drawer(App);
    TRecordedOpenings openings;
    // Without an argument the clock stands at 1 March 2024, 09:00, the time expected in the
    // record.
    const platform::TFixedClock clock;
    OpenDrawerForNoSale(QStringLiteral("maria"));
    // One pulse and one record: neither may happen without the other, nor twice for a single call.
    EXPECT_EQ(drawer.Pulses(), 1);
    ASSERT_EQ(openings.Opened.size(), 1);
    EXPECT_EQ(openings.Opened[0].first, QStringLiteral("maria"));
    EXPECT_EQ(openings.Opened[0].second, QDateTime(QDate(2024, 3, 1), QTime(9, 0)));
}

} // namespace
