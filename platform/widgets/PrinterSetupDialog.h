#pragma once

#include <QDialog>

class QLabel;
class QListWidget;
class QPushButton;
class QSpinBox;

namespace platform {

// The printer setup dialog: the installed printers of the printing surface, one of them to
// choose. Confirming makes the choice the surface's selected printer. With no printer
// installed it says so and cannot be confirmed.
class TPrinterSetupDialog : public QDialog {
    Q_OBJECT
public:
    explicit TPrinterSetupDialog(QWidget* owner = nullptr);

    static const QString Title;
    static const QString Prompt;
    static const QString NoPrinters;

    QLabel* labPrompt;
    QListWidget* lbPrinters;
    // The pages to print, for a printout of several: hidden unless offered.
    QLabel* labPages;
    QSpinBox* sePageFrom;
    QSpinBox* sePageTo; // 0 shows as "to the last"
    QPushButton* btnOk;
    QPushButton* btnCancel;

    // Offers the page range below the printers (every page until the agent narrows it).
    void OfferPageRange();
    int FromPage() const;
    // 0: to the last page.
    int ToPage() const;

    // Lists the printers afresh and runs the dialog through the modal seam. True when it was
    // confirmed and the surface now has the chosen printer selected.
    bool Execute();

private:
    void Fill();
    void SelectionChanged();
};

} // namespace platform
