/*
 * Fills and places a row of controls that are children of the window. Printer changes arrive
 * through the watch and booking texts through CounterStatus, each by a signal. The printer text's
 * length decides the split of the row, so every new text is followed by a new layout from the
 * stored left, top and width.
 */
#include "shell/MainStatusLine.h"

#include "printing/CounterStatus.h"
#include "printing/PrinterStatusWatch.h"
#include "shell/OpenMoneyLine.h"
#include "shift/windows/ShiftCounter.h"

#include <QLabel>
#include <QPushButton>
#include <algorithm>

namespace {

constexpr int ShiftWidth = 170;

} // namespace

TMainStatusLine::TMainStatusLine(QWidget* window)
    : labPrinterStatus(new QLabel(window)), labLastAction(new QLabel(window)),
      btnShift(new QPushButton(window)), OpenMoney(new TOpenMoneyLine(window)) {
    labPrinterStatus->setObjectName(QStringLiteral("labPrinterStatus"));
    labPrinterStatus->setTextFormat(Qt::PlainText);
    labLastAction->setObjectName(QStringLiteral("labLastAction"));
    labLastAction->setTextFormat(Qt::PlainText);
    // The signal only brings later changes, so the text that already stands is fetched once here.
    labLastAction->setText(CounterStatus().Last());
    QObject::connect(&CounterStatus(), &TCounterStatus::Changed, labLastAction, &QLabel::setText);
    btnShift->setObjectName(QStringLiteral("btnShift"));
    btnShift->setFlat(true);
    btnShift->setToolTip(
        QStringLiteral("The shift: its agent and the cash expected in the drawer"));
    btnShift->setFocusPolicy(Qt::NoFocus);
    btnShift->hide();
    // Both share one rectangle, so the last booking has to give way while open requests are shown.
    QObject::connect(OpenMoney, &TOpenMoneyLine::OpenChanged, labLastAction,
                     [this](bool open) { labLastAction->setVisible(!open); });
}

TMainStatusLine::~TMainStatusLine() = default;

void TMainStatusLine::WatchPrinter(const QString& appName) {
    // A second call replaces the watch, and the old one's connection ends with it.
    watch = std::make_unique<TPrinterStatusWatch>(appName);
    labPrinterStatus->setText(watch->Text());
    LayOut();
    QObject::connect(watch.get(), &TPrinterStatusWatch::Changed, labPrinterStatus, [this] {
        labPrinterStatus->setText(watch->Text());
        LayOut();
    });
}

void TMainStatusLine::StopWatching() {
    // The label keeps the last printer text; it is just no longer updated.
    watch.reset();
}

void TMainStatusLine::ShowShift(bool loggedOn, int terminalId) {
    btnShift->setVisible(loggedOn);
    if (loggedOn)
        btnShift->setText(ShiftCounter::StatusText(terminalId));
}

void TMainStatusLine::LayOut(int left, int top, int width) {
    lineLeft = left;
    lineTop = top;
    lineWidth = width;
    LayOut();
}

void TMainStatusLine::LayOut() {
    // For a width of 900 and a printer text 200 wide, the printer label takes 204 and the shift
    // 170. The middle starts at 216 and is 900 - 204 - 170 - 24 = 502 wide, ending at 718, 12
    // before the shift button at 730.
    const int shiftWidth = std::min(ShiftWidth, lineWidth / 3);
    const int printerWidth =
        std::min(labPrinterStatus->fontMetrics().horizontalAdvance(labPrinterStatus->text()) + 4,
                 lineWidth / 2);
    labPrinterStatus->setGeometry(lineLeft, lineTop, printerWidth, Height);
    labLastAction->setGeometry(lineLeft + printerWidth + 12, lineTop,
                               lineWidth - printerWidth - shiftWidth - 24, Height);
    btnShift->setGeometry(lineLeft + lineWidth - shiftWidth, lineTop, shiftWidth, Height);
    OpenMoney->setGeometry(labLastAction->geometry());
}
