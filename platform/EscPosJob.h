#pragma once

#include "platform/EscPosPrinter.h"
#include "platform/PrintSurface.h"

#include <QByteArray>
#include <vector>

namespace platform {

// The character grid of a thermal printer's standard font. A layout measures in units of
// 1/300 inch, as on a page printer, so that what it places by fixed amounts comes out the
// same size on paper; each character is a cell of 18 by 36 units, which the printer prints
// as 12 by 24 of its dots (203 to the inch).
struct TEscPosGrid {
    static constexpr int CharUnits = 18;
    static constexpr int LineUnits = 36;
    static constexpr int UnitsPerInch = 300;
    static constexpr int CharDots = 12;
    static constexpr int DotsPerInch = 203;
    // A font of this size or more prints in double height and bold: the titles.
    static constexpr int TallPoints = 12;

    static bool Tall(const TPrintFont& font) { return font.Size >= TallPoints; }
    static int Dots(int units) { return (units * DotsPerInch + UnitsPerInch / 2) / UnitsPerInch; }
};

// One receipt as the printer's commands: from the top down, every text on its line of the
// grid in the printer's character table (bold and double height as the font asks), pictures
// and black areas as raster images, barcodes with the printer's own command, and the cut.
// Coloured areas are shading behind text, which a printer of one colour cannot show under it:
// they are left out, and the text on them prints black.
QByteArray EscPosJob(const std::vector<TPrintOp>& ops, const TEscPosOptions& options);

} // namespace platform
