#pragma once

class TReceiptPrinter;

// The logo of an account receipt (deposit, new account): the printer's setting puts it above
// or below the text, and each paper has a logo of its own.
struct TReceiptLogo {
    enum TPlace : int { Top = 0, Bottom = 1 };
    enum TPaper : int { TillRoll = 0, Sheet = 1 };

    // From the companion package's folder, when the printer puts the logo at place.
    static void PrintAt(TReceiptPrinter& printer, TPlace place, TPaper paper);
};
