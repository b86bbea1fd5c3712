/*
 * Lets the agent choose one of the print surface's printers and, if offered, a range of pages.
 * Execute fills the list, runs the dialog through the modal runner and hands the chosen row back
 * to the surface as its printer index, so the rows must keep the order of Printers().
 * OfferPageRange is called before Execute when pages matter; FromPage and ToPage can be read after
 * it.
 */
#include "platform/widgets/PrinterSetupDialog.h"

#include "platform/PrintSurface.h"
#include "platform/widgets/ModalRunner.h"

#include <QLabel>
#include <QListWidget>
#include <QPushButton>
#include <QSpinBox>
#include <algorithm>

namespace platform {

const QString TPrinterSetupDialog::Title = QStringLiteral("Printer Setup");
const QString TPrinterSetupDialog::Prompt = QStringLiteral("Installed printers:");
const QString TPrinterSetupDialog::NoPrinters =
    QStringLiteral("No printer is installed. Install the printer on this computer first.");

TPrinterSetupDialog::TPrinterSetupDialog(QWidget* owner)
    : QDialog(owner), labPrompt(new QLabel(Prompt, this)), lbPrinters(new QListWidget(this)),
      labPages(new QLabel(QStringLiteral("Pages from"), this)), sePageFrom(new QSpinBox(this)),
      sePageTo(new QSpinBox(this)), btnOk(new QPushButton(QStringLiteral("OK"), this)),
      btnCancel(new QPushButton(QStringLiteral("Cancel"), this)) {
    setObjectName(QStringLiteral("PrnSetupDlg"));
    setWindowTitle(Title);
    setFixedSize(380, 260);
    labPrompt->setTextFormat(Qt::PlainText);
    labPrompt->setWordWrap(true);
    labPrompt->setGeometry(12, 10, 356, 36);
    lbPrinters->setGeometry(12, 50, 356, 156);
    btnOk->setGeometry(180, 218, 90, 30);
    btnCancel->setGeometry(278, 218, 90, 30);
    btnOk->setDefault(true);
    labPages->setGeometry(12, 216, 80, 26);
    sePageFrom->setGeometry(96, 216, 70, 26);
    sePageTo->setGeometry(174, 216, 110, 26);
    sePageFrom->setRange(1, 9999);
    sePageTo->setRange(0, 9999);
    // Qt shows this text in place of the number at the range's minimum, which is why the range
    // starts at 0: 0 reads "to the last", 5 reads "to 5".
    sePageTo->setSpecialValueText(QStringLiteral("to the last"));
    sePageTo->setPrefix(QStringLiteral("to "));
    for (QWidget* control : {static_cast<QWidget*>(labPages), static_cast<QWidget*>(sePageFrom),
                             static_cast<QWidget*>(sePageTo)})
        control->hide();
    // A last page before the first is the first alone.
    connect(sePageFrom, &QSpinBox::valueChanged, this, [this](int from) {
        // 0 is left alone since it means the last page. With "to" at 3, raising "from" to 5 moves
        // "to" to 5.
        if (sePageTo->value() != 0 && sePageTo->value() < from)
            sePageTo->setValue(from);
    });
    connect(lbPrinters, &QListWidget::currentRowChanged, this,
            &TPrinterSetupDialog::SelectionChanged);
    connect(lbPrinters, &QListWidget::itemDoubleClicked, this, &QDialog::accept);
    connect(btnOk, &QPushButton::clicked, this, &QDialog::accept);
    connect(btnCancel, &QPushButton::clicked, this, &QDialog::reject);
}

void TPrinterSetupDialog::OfferPageRange() {
    // The page fields lie at the height of the buttons, so the dialog grows by 40 and the buttons
    // move down by 40, from 218 to 258.
    setFixedSize(380, 300);
    for (QWidget* control : {static_cast<QWidget*>(labPages), static_cast<QWidget*>(sePageFrom),
                             static_cast<QWidget*>(sePageTo)})
        control->show();
    btnOk->move(btnOk->x(), 258);
    btnCancel->move(btnCancel->x(), 258);
    sePageFrom->setValue(1);
    sePageTo->setValue(0);
}

// isVisibleTo asks whether the field was offered, not whether it is on screen, so the answer still
// holds once the dialog has closed.
int TPrinterSetupDialog::FromPage() const {
    return sePageFrom->isVisibleTo(this) ? sePageFrom->value() : 1;
}

int TPrinterSetupDialog::ToPage() const {
    if (!sePageTo->isVisibleTo(this))
        return 0;
    const int to = sePageTo->value();
    // Covers a "to" lowered after "from" was set, which the signal handler does not watch: from 5
    // and to 3 gives 5.
    return to == 0 ? 0 : std::max(to, FromPage());
}

// The row is sought in three steps: the surface's index, then the row of its printer's name, then
// the first row. With no printers it stays at -1.
void TPrinterSetupDialog::Fill() {
    TPrintSurface& surface = PrintSurface();
    const QStringList installed = surface.Printers();
    lbPrinters->clear();
    lbPrinters->addItems(installed);
    lbPrinters->setEnabled(!installed.isEmpty());
    labPrompt->setText(installed.isEmpty() ? NoPrinters : Prompt);
    // The surface's own choice first; the default printer stands behind index -1.
    int row = surface.PrinterIndex();
    if (row < 0)
        row = int(installed.indexOf(surface.PrinterName()));
    if (row < 0 && !installed.isEmpty())
        row = 0;
    lbPrinters->setCurrentRow(row);
    // Called directly because setCurrentRow emits nothing when the row stays the same; an empty
    // list keeps -1, and OK would stay enabled.
    SelectionChanged();
}

void TPrinterSetupDialog::SelectionChanged() {
    btnOk->setEnabled(lbPrinters->currentRow() >= 0);
}

// False on a cancel, with no row chosen, or when the surface does not accept the index; a cancel
// leaves the surface's choice untouched.
bool TPrinterSetupDialog::Execute() {
    Fill();
    if (RunModal(*this) != QDialog::Accepted)
        return false;
    const int row = lbPrinters->currentRow();
    return row >= 0 && PrintSurface().SetPrinterIndex(row);
}

} // namespace platform
