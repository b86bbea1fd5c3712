/*
 * Keeps a table from button tags to factories and builds the windows from it. Standard only
 * registers the factories; a window comes into being when Create finds its tag and calls the
 * factory, anew at each call, and the caller owns the result.
 */
#include "shell/FunctionWindows.h"

#include "accounts/windows/ACPayout.h"
#include "accounts/windows/EnterDeposit.h"
#include "accounts/windows/GetACReport.h"
#include "accounts/windows/Ledger.h"
#include "accounts/windows/OpenClientAC.h"
#include "accounts/windows/PayoutBetWin.h"
#include "betting/windows/DizUvoBet.h"
#include "comms/WebSession.h"
#include "fixtures/windows/SelPrintFixtures.h"
#include "fixtures/windows/SelectFixtures.h"
#include "settings/AppTextStrings.h"
#include "settings/windows/ApplicationSettings.h"
#include "shell/ButtonTable.h"

const QString TFunctionWindows::NotAvailable =
    QStringLiteral("This function is not available yet.");

TFunctionWindows TFunctionWindows::Standard() {
    TFunctionWindows windows;
    // One line per function window. Liability hands the window AgentData.TerminalId as decimal
    // text, Settings the button text colour: those two register a lambda that passes it.
    windows.Register(ButtonTag::Settings, [](QWidget* owner) {
        // The colour is read when the window is opened and not when Standard runs, so the text
        // strings need to be installed only by then.
        return std::make_unique<TF_ApplicationSettings>(owner, AppTextStrings().GetBtnTextColor());
    });
    windows.Register(ButtonTag::EnterBet, Make<TF_SelectFixtures>());
    windows.Register(ButtonTag::WinPayout, Make<TF_PayoutBetWin>());
    windows.Register(ButtonTag::ViewFixtures, Make<TF_SelPrintFixtures>());
    windows.Register(ButtonTag::Report, Make<TF_GetACReport>());
    windows.Register(ButtonTag::Deposit, Make<TF_EnterDeposit>());
    windows.Register(ButtonTag::DizUvo, Make<TF_DizUvoBet>());
    windows.Register(ButtonTag::ACPayout, Make<TF_ACPayout>());
    windows.Register(ButtonTag::OpenNewAC, Make<TF_OpenClientAC>());
    windows.Register(ButtonTag::Liability, [](QWidget* owner) {
        // The size is the larger of page and minimum in each direction: a page of 800 by 500 and a
        // minimum of 900 by 400 give 900 by 500. Without an owner or a child named panMain the
        // ledger is not resized here.
        auto ledger = std::make_unique<TF_Ledger>(owner, QString::number(AgentData.TerminalId));
        // A page like the main page, so as large as the main page's area.
        if (const QWidget* page =
                owner ? owner->findChild<QWidget*>(QStringLiteral("panMain")) : nullptr)
            ledger->resize(page->size().expandedTo(ledger->minimumSizeHint()));
        return ledger;
    });
    return windows;
}

std::unique_ptr<QDialog> TFunctionWindows::Create(int tag, QWidget* owner) const {
    // Looked up with find because operator[] would add an empty factory for an unknown tag, and a
    // const map does not allow it.
    const auto found = factories.find(tag);
    if (found == factories.end())
        return nullptr;
    return found->second(owner);
}
