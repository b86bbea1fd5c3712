/*
 * Prints the receipt's logo only when the printer's position setting matches the place asked for.
 */
#include "accounts/ReceiptLogo.h"

#include "comms/UrlList.h"
#include "printing/ReceiptPrinter.h"

void TReceiptLogo::PrintAt(TReceiptPrinter& printer, TPlace place, TPaper paper) {
    if (printer.LogoPosition() == place)
        printer.PrintLogo(paper, UrlList().GetString(QStringLiteral("PellamName")));
}
