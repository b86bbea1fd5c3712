/*
 * Closes one shift. What is typed in the grid or the sum field goes into count, and CountChanged
 * redraws the totals from it. The server's report is fetched once the window is up and kept in
 * Server; when it is missing the shift can still be closed. btnOkClick takes fresh figures, builds
 * the cash-up, checks it for a refusal, records it in the book and then prints, so a printer
 * failure does not undo the closing.
 */
#include "shift/windows/CashUp.h"

#include "printing/CashDrawer.h"

#include "accounts/ACReport.h"
#include "controls/TextGrid.h"
#include "platform/Clock.h"
#include "platform/widgets/Messages.h"
#include "printing/DayReport.h"
#include "shift/ShiftPrint.h"

#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTableWidget>
#include <QTimer>

namespace {

QString Money(qint64 cents) {
    return TDayReport::Money(cents);
}

} // namespace

TF_CashUp::TF_CashUp(QWidget* owner, const TShift& shift, const QString& appKey)
    : QDialog(owner),
      gridCount(NewTextGrid({QStringLiteral("Note or coin"), QStringLiteral("Count")},
                            QRect(16, 16, 260, 470), this)),
      labSum(new QLabel(QStringLiteral("Or the counted sum"), this)), edSum(new QLineEdit(this)),
      labExpected(new QLabel(this)), labCounted(new QLabel(this)), labDifference(new QLabel(this)),
      labReason(new QLabel(QStringLiteral("Reason for the difference"), this)),
      edReason(new QLineEdit(this)), labServer(new QLabel(this)),
      gridServer(NewTextGrid({QStringLiteral("Kind"), QStringLiteral("Terminal"),
                              QStringLiteral("Server"), QStringLiteral("Difference")},
                             QRect(296, 250, 680, 236), this)),
      btnServer(new QPushButton(QStringLiteral("Ask the server again"), this)),
      btnOk(new QPushButton(QStringLiteral("Close shift and print Z report"), this)),
      btnCancel(new QPushButton(QStringLiteral("Cancel"), this)), shift(shift),
      figures(ShiftBook().Figures(shift)), appKey(appKey) {
    setObjectName(QStringLiteral("F_CashUp"));
    setWindowTitle(QStringLiteral("Cash up shift %1: %2").arg(shift.Number).arg(shift.Agent));
    setFixedSize(992, 560);
    // The counts are typed in the grid; the values are not.
    gridCount->setEditTriggers(QAbstractItemView::AllEditTriggers);
    QList<QStringList> rows;
    // The row number is later handed to SetCount to say which denomition is meant, so the rows
    // must stay in the order of DenominationCents.
    for (qint64 value : TCashCount::DenominationCents())
        rows.append({Money(value), QString()});
    // Filled before cellChanged is connected, so these texts do not arrive in count as if they had
    // been typed.
    FillTextGrid(gridCount, rows);
    // With ItemIsEnabled alone the value cells can be neither edited nor selected, which leaves
    // the count column as the one that takes typing.
    for (int r = 0; r < gridCount->rowCount(); ++r)
        gridCount->item(r, 0)->setFlags(Qt::ItemIsEnabled);
    labSum->setGeometry(296, 16, 200, 22);
    edSum->setGeometry(296, 42, 200, 28);
    labExpected->setGeometry(520, 16, 456, 22);
    labCounted->setGeometry(520, 42, 456, 22);
    labDifference->setGeometry(520, 68, 456, 22);
    labReason->setGeometry(296, 100, 680, 22);
    edReason->setGeometry(296, 126, 680, 28);
    edReason->setMaxLength(200);
    labServer->setGeometry(296, 170, 680, 70);
    labServer->setWordWrap(true);
    labServer->setTextFormat(Qt::PlainText);
    btnServer->setGeometry(16, 504, 200, 35);
    btnOk->setGeometry(476, 504, 300, 35);
    btnCancel->setGeometry(826, 504, 150, 35);
    connect(gridCount, &QTableWidget::cellChanged, this, [this](int row, int column) {
        if (column == 1)
            count.SetCount(row, gridCount->item(row, 1)->text());
        CountChanged();
    });
    connect(edSum, &QLineEdit::textChanged, this, [this](const QString& text) {
        count.SetSum(text);
        CountChanged();
    });
    connect(btnServer, &QPushButton::clicked, this, &TF_CashUp::btnServerClick);
    connect(btnOk, &QPushButton::clicked, this, &TF_CashUp::btnOkClick);
    connect(btnCancel, &QPushButton::clicked, this, &QDialog::reject);
    CountChanged();
    // Server is still empty at this point, so the label shows the text for a missing report until
    // the first request has been answered.
    ShowComparison();
    // The drawer opens for the count.
    if (TCashDrawer drawer(appKey); drawer.Present())
        drawer.Open();
    // Once shown: the request's wait window needs this one on screen.
    QTimer::singleShot(0, this, &TF_CashUp::btnServerClick);
}

void TF_CashUp::CountChanged() {
    labExpected->setText(QStringLiteral("Cash expected: ") + Money(figures.ExpectedCents()));
    // Empty when the entries give no usable sum; the problem text then takes the place of the
    // count, and the difference is left blank.
    const std::optional<qint64> counted = count.Counted();
    labCounted->setText(counted ? QStringLiteral("Cash counted: ") + Money(*counted)
                                : count.Problem());
    // Counted minus expected: 14950 cents counted against 15000 expected gives -50, so a shortage
    // is negative.
    labDifference->setText(counted ? QStringLiteral("Difference: ") +
                                         Money(*counted - figures.ExpectedCents())
                                   : QString());
}

void TF_CashUp::btnServerClick() {
    // The range runs from the opening day to today, so a shift that passes midnight is covered
    // whole. Without an answer Server keeps what an earlier request brought.
    const QDate from = shift.Opened.date();
    const QDate to = platform::Now().date();
    if (const TReplyOutcome report = TACReport::Fetch(from, to); report.Answered())
        Server = TServerReport::Read(report.Record, from, to);
    ShowComparison();
}

void TF_CashUp::ShowComparison() {
    if (!Server) {
        labServer->setText(QStringLiteral("The server's account report could not be had; the "
                                          "shift can be closed without it."));
        FillTextGrid(gridServer, {});
        return;
    }
    labServer->setText(Server->Coverage());
    FillTextGrid(gridServer, Server->Rows(figures));
}

void TF_CashUp::btnOkClick() {
    if (!count.Counted()) {
        platform::BeepAndShow(count.Problem());
        return;
    }
    // The figures as they are now: a movement since the window opened counts too.
    figures = ShiftBook().Figures(shift);
    TCashUp cashUp = count.CashUp(figures, edReason->text());
    // Stored with the cash-up, because the Z report takes its comparison from the record and does
    // not ask the server again.
    cashUp.Server = Server;
    if (const QString refusal = TCashCount::Refusal(cashUp); !refusal.isEmpty()) {
        // The fresh figures may have moved the expected cash since the labels were last drawn, so
        // they are redrawn before the refusal is shown.
        CountChanged();
        platform::BeepAndShow(refusal);
        edReason->setFocus();
        return;
    }
    TShiftBook book = ShiftBook();
    // A failure without a problem text is read as a shift closed already. Either way the window
    // stays open.
    if (!book.CashUp(shift, cashUp)) {
        platform::ShowMessage(QStringLiteral("The shift cannot be closed: %1")
                                  .arg(book.Problem().isEmpty()
                                           ? QStringLiteral("it is closed already")
                                           : book.Problem()));
        return;
    }
    // The shift passed here is the copy from before the closing; PrintZReport finds the closed
    // record by its number. Printer exceptions come back as text, so accept is still reached.
    const QString problem = PrintProblem([&] { PrintZReport(book, shift, appKey); });
    if (!problem.isEmpty())
        platform::ShowMessage(QStringLiteral("The shift is closed; its Z report did not print "
                                             "(%1). Print it from the shift window.")
                                  .arg(problem));
    accept();
}
