#include "platform/RecordingPrintSurface.h"
#include "platform/widgets/ModalRunner.h"
#include "platform/widgets/OpenDialog.h"
#include "platform/widgets/PrinterSetupDialog.h"

#include "tests/common/QtPrinters.h"

#include <QLabel>
#include <QListWidget>
#include <QPushButton>
#include <gtest/gtest.h>

namespace {

TEST(OpenDialogTest, TheFilterBecomesQtsForm) {
    // The input is a list of description and pattern pairs divided by bars. Patterns already
    // written in the description are replaced by those of the pair, so "Jpg Image(*.jpg)|*.jpg"
    // gives "Jpg Image (*.jpg)" and not the pattern twice.
    const struct {
        QString filter;
        QString qt;
    } cases[] = {
        {"All (*.jpg;*.bmp)|*.jpg;*.bmp|Jpg Image(*.jpg)|*.jpg|Bitmaps (*.bmp)|*.bmp",
         "All (*.jpg *.bmp);;Jpg Image (*.jpg);;Bitmaps (*.bmp)"},
        {"Pictures|*.png", "Pictures (*.png)"},
        // A description without its patterns is dropped.
        {"Pictures|*.png|Loose", "Pictures (*.png)"},
        {"", ""},
    };
    for (const auto& c : cases)
        EXPECT_EQ(platform::TOpenDialog::QtFilter(c.filter), c.qt) << c.filter.toStdString();
}

TEST(OpenDialogTest, OnlyAChosenFileReplacesTheFileName) {
    platform::TScriptedOpenDialogs script;
    platform::TOpenDialog dialog;
    dialog.Title = "Pick";
    dialog.FileName = "/before.jpg";
    script.QueueAnswer("/chosen.jpg");
    EXPECT_TRUE(dialog.Execute());
    EXPECT_EQ(dialog.FileName, "/chosen.jpg");
    EXPECT_FALSE(dialog.Execute()); // nothing queued: cancelled
    EXPECT_EQ(dialog.FileName, "/chosen.jpg");
    // The cancelled run is recorded as well.
    ASSERT_EQ(script.Shown.size(), 2u);
    EXPECT_EQ(script.Shown.front().Title, "Pick");
}

class PrinterSetupDialogTest : public ::testing::Test {
protected:
    struct TSeen {
        QStringList listed;
        // Starts at -2 because Qt reports -1 for no current row; a look that never took place can
        // be told from an empty choice.
        int row = -2;
        QString prompt;
        bool okEnabled = false;
    };
    // Looks at the dialog, then chooses row (none when negative) and presses OK.
    void QueueChoice(int row) {
        // The lambda runs later, inside Execute, so row is captured by value. It notes the current
        // row before it sets another.
        modal.QueueFor<platform::TPrinterSetupDialog>([this, row](auto& setup) {
            for (int i = 0; i < setup.lbPrinters->count(); ++i)
                seen.listed.append(setup.lbPrinters->item(i)->text());
            seen.row = setup.lbPrinters->currentRow();
            seen.prompt = setup.labPrompt->text();
            seen.okEnabled = setup.btnOk->isEnabled();
            if (row >= 0)
                setup.lbPrinters->setCurrentRow(row);
            // Qt ignores a click on a disabled button, so without printers this accepts nothing.
            setup.btnOk->click();
        });
    }

    // The dialog is handed neither of the next two; they are declared before it so that they exist
    // first and outlive it.
    platform::TScriptedModalRunner modal;
    platform::TRecordingPrintSurface surface;
    platform::TPrinterSetupDialog setup;
    TSeen seen;
};

TEST_F(PrinterSetupDialogTest, ListsTheInstalledPrintersWithTheSelectedOneChosen) {
    const struct {
        const char* name;
        // With -1 nothing is selected, and the row must come from defaultPrinter.
        int selected; // on the surface before the dialog
        int defaultPrinter;
        int row;
    } cases[] = {
        {"an explicit choice", 1, 0, 1},
        {"the default printer", -1, 1, 1},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // Needed for the second case, since listed is only ever appended to.
        seen = {};
        surface.DefaultPrinter = c.defaultPrinter;
        ASSERT_TRUE(surface.SetPrinterIndex(c.selected));
        QueueChoice(0);
        EXPECT_TRUE(setup.Execute());
        EXPECT_EQ(seen.listed, surface.Installed);
        EXPECT_EQ(seen.row, c.row);
        EXPECT_EQ(seen.prompt, platform::TPrinterSetupDialog::Prompt);
        EXPECT_EQ(surface.PrinterIndex(), 0);
    }
}

TEST_F(PrinterSetupDialogTest, WithoutPrintersItSaysSoAndChoosesNothing) {
    surface.Installed.clear();
    QueueChoice(-1);
    EXPECT_FALSE(setup.Execute());
    EXPECT_TRUE(seen.listed.isEmpty());
    EXPECT_EQ(seen.prompt, platform::TPrinterSetupDialog::NoPrinters);
    EXPECT_FALSE(seen.okEnabled);
    EXPECT_EQ(surface.PrinterIndex(), -1);
}

TEST_F(PrinterSetupDialogTest, ACancelledSetupKeepsTheSelection) {
    ASSERT_TRUE(surface.SetPrinterIndex(1));
    modal.Queue([](QDialog& shown) { shown.reject(); });
    EXPECT_FALSE(setup.Execute());
    EXPECT_EQ(surface.PrinterIndex(), 1);
}

} // namespace
