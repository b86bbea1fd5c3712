#pragma once

#include "platform/EscPosPrinter.h"
#include "platform/PrintSurface.h"

#include <QByteArray>
#include <vector>

namespace platform {

// The character grid of a thermal printer's standard font, in its dots (203 per inch): the
// units a layout measures in on the ESC/POS surface.
struct TEscPosGrid {
    static constexpr int CharDots = 12;
    static constexpr int LineDots = 24;
    static constexpr int Dpi = 203;
    // A font of this size or more prints in double height and bold: the titles.
    static constexpr int TallPoints = 12;

    static bool Tall(const TPrintFont& font) { return font.Size >= TallPoints; }
};

// One receipt as the printer's commands: from the top down, every text on its line of the
// grid in the printer's character table (bold and double height as the font asks), pictures
// and filled areas as raster images, barcodes with the printer's own command, and the cut.
QByteArray EscPosJob(const std::vector<TPrintOp>& ops, const TEscPosOptions& options);

} // namespace platform
