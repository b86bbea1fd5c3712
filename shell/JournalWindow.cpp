/*
 * Shows one day of the receipt journal with its totals, and prints from it. Refresh is the centre:
 * a change of day, kind or number and the end of both print handlers lead there, and it reads the
 * journal anew. It fills Listed and the receipt grid in the same order, which btnReprintClick
 * relies on to turn a grid row into a receipt's id. The print handlers show printer and
 * application errors as messages and leave the window open.
 */
#include "shell/JournalWindow.h"

#include "controls/TextGrid.h"
#include "foundation/DateTime.h"
#include "foundation/Errors.h"
#include "journal/JournaledPrint.h"
#include "platform/Clock.h"
#include "platform/widgets/Messages.h"
#include "printing/DayReport.h"
#include "printing/ReceiptPrinter.h"
#include "printing/ReceiptReprint.h"
#include "shift/RecordsCheck.h"

#include <QComboBox>
#include <QDateEdit>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTableWidget>

// Gives five texts, one for each column of the receipt grid, in the same order.
QStringList JournalRow(const TJournalEntry& entry) {
    const TReceiptRecord& r = entry.Record;
    // A zero amount is written out for bets, generated bets and deposits; for another kind, zero
    // leaves the cell empty.
    const bool money = r.AmountCents != 0 || r.Kind == TReceiptKind::Bet ||
                       r.Kind == TReceiptKind::GeneratedBet || r.Kind == TReceiptKind::Deposit;
    return {entry.Time.time().toString(QStringLiteral("HH:mm:ss")), ReceiptKindName(r.Kind),
            r.Number, money ? TDayReport::Money(r.AmountCents) : QString(),
            entry.IsCopy() ? QStringLiteral("COPY") : QString()};
}

TF_Journal::TF_Journal(QWidget* owner, const QString& appKey)
    : QDialog(owner), edDay(new QDateEdit(this)), cbKind(new QComboBox(this)),
      edNumber(new QLineEdit(this)),
      gridReceipts(NewTextGrid({QStringLiteral("Time"), QStringLiteral("Kind"),
                                QStringLiteral("Number"), QStringLiteral("Amount"), QString()},
                               QRect(16, 52, 560, 420), this)),
      btnReprint(new QPushButton(QStringLiteral("Reprint"), this)),
      labTotals(new QLabel(QStringLiteral("End of day"), this)),
      gridTotals(
          NewTextGrid({QStringLiteral("Kind"), QStringLiteral("Count"), QStringLiteral("Amount")},
                      QRect(592, 52, 400, 300), this)),
      btnPrintTotals(new QPushButton(QStringLiteral("Print end of day"), this)),
      btnCheck(new QPushButton(QStringLiteral("Check records"), this)),
      btnClose(new QPushButton(QStringLiteral("Close"), this)), appKey(appKey) {
    setObjectName(QStringLiteral("F_Journal"));
    setWindowTitle(QStringLiteral("Receipt journal"));
    setFixedSize(1008, 540);
    edDay->setGeometry(16, 16, 150, 26);
    edDay->setCalendarPopup(true);
    edDay->setDate(platform::Now().date());
    cbKind->setGeometry(180, 16, 180, 26);
    // Refresh reads the item data 0 as no filter, so this works only while no receipt kind has the
    // value 0.
    cbKind->addItem(QStringLiteral("Every kind"), 0);
    for (TReceiptKind kind : ReceiptKinds())
        cbKind->addItem(ReceiptKindName(kind), int(kind));
    edNumber->setGeometry(374, 16, 202, 26);
    edNumber->setPlaceholderText(QStringLiteral("Number"));
    edNumber->setClearButtonEnabled(true);
    btnReprint->setGeometry(16, 486, 130, 35);
    labTotals->setGeometry(592, 20, 400, 22);
    btnPrintTotals->setGeometry(592, 366, 160, 35);
    btnCheck->setGeometry(592, 486, 160, 35);
    btnClose->setGeometry(862, 486, 130, 35);

    // Connected after the day and the kinds are filled in, as those steps would otherwise run
    // Refresh on a half-built window. The call at the end does the first fill.
    connect(edDay, &QDateEdit::dateChanged, this, &TF_Journal::Refresh);
    connect(cbKind, &QComboBox::currentIndexChanged, this, &TF_Journal::Refresh);
    connect(edNumber, &QLineEdit::textChanged, this, &TF_Journal::Refresh);
    connect(gridReceipts, &QTableWidget::itemSelectionChanged, this,
            [this] { btnReprint->setEnabled(!gridReceipts->selectedItems().isEmpty()); });
    connect(gridReceipts, &QTableWidget::cellDoubleClicked, this, &TF_Journal::btnReprintClick);
    connect(btnReprint, &QPushButton::clicked, this, &TF_Journal::btnReprintClick);
    connect(btnPrintTotals, &QPushButton::clicked, this, &TF_Journal::btnPrintTotalsClick);
    connect(btnCheck, &QPushButton::clicked, this, &TF_Journal::btnCheckClick);
    connect(btnClose, &QPushButton::clicked, this, &QDialog::reject);
    Refresh();
}

void TF_Journal::Refresh() {
    TReceiptJournal& journal = ReceiptJournal();
    const QDate day = edDay->date();
    // With "Every kind" selected this value is not used: the next statement passes null in place
    // of its address.
    const auto kind = TReceiptKind(cbKind->currentData().toInt());
    Listed = journal.Day(day, cbKind->currentData().toInt() != 0 ? &kind : nullptr,
                         edNumber->text().trimmed());
    QList<QStringList> rows;
    for (const TJournalEntry& entry : Listed)
        rows.append(JournalRow(entry));
    FillTextGrid(gridReceipts, rows);
    // Selecting the first row gives Reprint a target at once. It also means that the agent's
    // earlier selection is lost at each refresh.
    if (!rows.isEmpty())
        gridReceipts->selectRow(0);
    btnReprint->setEnabled(!rows.isEmpty());
    // Built from the day alone, so the kind and number filters narrow the list but leave the
    // totals as they are.
    const TDayReport report(day, journal.DayTotals(day));
    FillTextGrid(gridTotals, report.Rows());
    labTotals->setText(QStringLiteral("End of day ") +
                       QLocale().toString(day, QLocale::ShortFormat));
    // Asked after the reads above, so a problem met by them is included; the message then takes
    // the place of the heading.
    if (!journal.Problem().isEmpty())
        labTotals->setText(QStringLiteral("The journal %1 cannot be read: %2")
                               .arg(journal.Path(), journal.Problem()));
}

void TF_Journal::btnReprintClick() {
    // The current row is -1 when the grid has none, for example for a day without receipts.
    const int row = gridReceipts->currentRow();
    if (row < 0 || row >= Listed.size())
        return;
    try {
        ReprintReceipt(Listed[row].Id, appKey);
    } catch (const EKalvioError& error) {
        platform::ShowMessage(error.Message);
    } catch (const platform::EPrinterError& error) {
        platform::ShowMessage(error.Message);
    }
    // Runs after a failure too, so the list shows what the journal holds by then.
    Refresh();
}

void TF_Journal::btnPrintTotalsClick() {
    const QDate day = edDay->date();
    // Totals are taken afresh from the journal, before printing starts, so an entry added by this
    // printing is not in the printed figures.
    const TDayReport report(day, ReceiptJournal().DayTotals(day));
    try {
        // The ISO form, such as 2024-03-05, does not vary with the locale as the heading's date
        // does. The lambda refers to the local report, so it has to run before this method
        // returns; the printer object lasts only as long as the lambda's run.
        PrintJournaled({TReceiptKind::DayReport, day.toString(Qt::ISODate)}, [&] {
            TReceiptPrinter printer(appKey);
            report.Print(printer);
        });
    } catch (const EKalvioError& error) {
        platform::ShowMessage(error.Message);
    } catch (const platform::EPrinterError& error) {
        platform::ShowMessage(error.Message);
    }
    Refresh();
}

// The check is given neither the day nor the filters, so its result does not depend on what is
// listed.
void TF_Journal::btnCheckClick() {
    platform::ShowMessage(TRecordsCheck::Run().Text());
}
