#pragma once

#include "settings/TextIds.h"

#include <QString>
#include <array>
#include <functional>

// The main window's buttons: their tags select the function, their feature numbers withdraw
// them (a feature flag that is not 0 hides the button).
namespace ButtonTag {
enum : int {
    Close = 0,
    OpenNewAC = 1,
    Deposit = 2,
    Report = 3,
    ACPayout = 4,
    EnterBet = 5,
    DizUvo = 6,
    WinPayout = 7,
    ViewFixtures = 8,
    Liability = 9,
    Settings = 11,
    Login = 12,
};
}

struct TMainButton {
    const char* Name;    // the design-time button
    int Tag;             // selects the function
    int Feature;         // its feature flag; 0 for none
    int CaptionText;     // interface text of its caption
    const char* Caption; // design-time caption, shown until the texts are there
    bool DesignEnabled;  // usable before a logon
    bool InColumn;       // placed in the column from the top; the bottom three keep their place
    int Step;            // how far the column moves down after it when it is shown
    int Key;             // its function key (Qt::Key); 0 for none
};

// In the order the picture buttons are created, which is the column's order from the top. The
// function keys follow that order; F8 is the receipt journal's, and Close has none, so no
// stray key ends the program.
inline constexpr std::array<TMainButton, 12> MainButtons = {{
    {"btnEnterBet", ButtonTag::EnterBet, 1, TextIds::EnterBet, "Enter Bet", false, true, 40,
     Qt::Key_F1},
    {"btnDizUvo", ButtonTag::DizUvo, 2, TextIds::QuickBet, "Quick Bet", false, true, 40,
     Qt::Key_F2},
    {"btnDeposit", ButtonTag::Deposit, 3, TextIds::Deposit, "Deposit", false, true, 50, Qt::Key_F3},
    {"btnWinPayout", ButtonTag::WinPayout, 4, TextIds::WinPayout, "Win Payout", false, true, 40,
     Qt::Key_F4},
    {"btnACPayout", ButtonTag::ACPayout, 5, TextIds::AccountPayout, "Account Payout", false, true,
     40, Qt::Key_F5},
    {"btnOpenNewAC", ButtonTag::OpenNewAC, 6, TextIds::OpenAccount, "Open Account", false, true, 50,
     Qt::Key_F6},
    {"btnReport", ButtonTag::Report, 7, TextIds::AccountReport, "Account Report", false, true, 40,
     Qt::Key_F7},
    {"btnLiability", ButtonTag::Liability, 8, TextIds::Ledger, "Liability", false, true, 50,
     Qt::Key_F9},
    {"btnViewFixtures", ButtonTag::ViewFixtures, 9, TextIds::PrintFixtures, "Print Fixtures", false,
     true, 0, Qt::Key_F10},
    {"btnLogin", ButtonTag::Login, 10, TextIds::Login, "Login", true, false, 0, Qt::Key_F11},
    {"btnSettings", ButtonTag::Settings, 11, TextIds::Settings, "Settings", true, false, 0,
     Qt::Key_F12},
    {"btnClose", ButtonTag::Close, 0, TextIds::Close, "Close", true, false, 0, 0},
}};

// The place of each button in the column.
struct TButtonPlace {
    bool Visible = true;
    int Top = -1; // -1: the button keeps its own place (Login, Settings, Close)
};

// The column from the top of the right panel: the function buttons follow each other from 6
// pixels down, and a withdrawn button leaves no gap. featureOff tells whether feature n is
// withdrawn.
std::array<TButtonPlace, MainButtons.size()>
LayOutButtons(const std::function<bool(int)>& featureOff);

// Where a button's row is in MainButtons; -1 for an unknown tag.
int MainButtonIndex(int tag);

// A button's caption with its function key in front ("F1 Enter Bet"), so the agent learns the
// keys from the buttons.
QString KeyCaption(const TMainButton& button, const QString& caption);
