#pragma once

#include <QDialog>
#include <QStringList>
#include <memory>
#include <vector>

class QFrame;
class QLabel;
class QPushButton;
class QScrollArea;
class QTableWidget;
class TFixturePrnList;
class TTerminalButton;

namespace platform {
class TPrinterSetupDialog;
}

// The collection of fixture lists to print: the grids picked in the fixture selection for
// printing are added as sections, previewed together and printed on a page printer chosen in
// the print dialog. A collection holds match sections or outright lists, never both. Closing
// the window, however it is closed, discards the collection.
class TF_PrintFixtures : public QDialog {
    Q_OBJECT
public:
    explicit TF_PrintFixtures(QWidget* owner);
    ~TF_PrintFixtures() override;

    // The heads of a match section, which are also the captions of a match grid.
    static QStringList MatchHeads();

    QFrame* panFixList;
    QScrollArea* sbFixList;
    QFrame* panButtons;
    QPushButton* btnPrint;
    QPushButton* btnAbort;
    QPushButton* btnAddFixtures;
    QPushButton* btnClose;
    platform::TPrinterSetupDialog* PrnDlg;

    // From showing to closing.
    std::unique_ptr<TFixturePrnList> Collection;
    // The drawn collection; none until the first add.
    QLabel* Preview = nullptr;
    QWidget* OwnerWindow;

    // Row 0 of a grid holds its captions. A match grid's columns 0 to 6 become one section.
    void AddMatchGrid(const QTableWidget& grid, const QString& title);
    // Columns 0 to 3 of an outright grid: event rows (cell 2 empty) and competitor rows.
    void AddOutrightGrid(const QTableWidget& grid, const QString& title);

    void FormShow();
    void FormClose();
    void btnPrintClick();
    void btnAbortClick();
    void btnAddFixturesClick();
    void btnCloseClick();

    // Every way of closing the window ends here.
    void done(int result) override;

protected:
    void showEvent(QShowEvent* event) override;

private:
    // True when the collection may take the other kind of list: it was empty of that kind,
    // or the agent agreed to clear it.
    bool ConfirmKind(int otherMode, int question);
    void RefreshPreview();
    void FreePreview();

    QWidget* previewArea;
    std::vector<TTerminalButton*> pictureButtons;
};
