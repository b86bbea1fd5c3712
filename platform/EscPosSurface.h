#pragma once

#include "platform/EscPosJob.h"
#include "platform/PrintSurface.h"

#include <vector>

namespace platform {

// A thermal till-roll printer spoken to directly: a layout draws on the character grid of the
// printer's font (every character one cell, a title two lines high), and the job goes to the
// printer as ESC/POS through the link in force when it ends: crisp text, the printer's own
// barcode, the cut. It is always a roll.
class TEscPosSurface : public TPrintSurface {
public:
    explicit TEscPosSurface(const TEscPosOptions& options);

    const TEscPosOptions& Options() const { return options; }
    // The bytes of the last job, as sent.
    QByteArray LastJob() const { return lastJob; }

    // The printer is the one at the address of its options.
    QStringList Printers() override { return {options.Address}; }
    int PrinterIndex() const override { return -1; }
    bool SetPrinterIndex(int index) override { return index == -1 || index == 0; }
    QString PrinterName() override { return options.Address; }
    bool RollPaper() const override { return true; }
    void SetRollPaper(bool) override {}
    int PageWidth() override { return options.Columns * TEscPosGrid::CharUnits; }
    int Resolution() const override { return TEscPosGrid::UnitsPerInch; }
    int PageHeight() override { return LongestRoll; }

    bool Printing() const override { return printing; }
    void BeginDoc() override;
    // Raises EPrinterError when the printer cannot be reached or refuses the job.
    void EndDoc() override;
    // A roll has no pages: what follows goes on below.
    void NewPage() override {}

    TPrintFont Font() const override { return font; }
    void SetFont(const TPrintFont& font) override { this->font = font; }
    int TextWidth(const QString& text) override;
    int TextHeight(const QString& text) override;

    void TextOut(int x, int y, const QString& text) override;
    void FillRect(const QRect& rect, const QColor& color) override;
    void StretchDraw(const QRect& rect, const TPrintPicture& picture) override;
    void Barcode(const QRect& rect, const QString& data, const QList<QRect>& bars) override;

    static constexpr int LongestRoll = 1000000;

private:
    void Draw(TPrintOp op);

    TEscPosOptions options;
    TPrintFont font{QStringLiteral("Fixedsys"), 8, false};
    bool printing = false;
    std::vector<TPrintOp> ops;
    QByteArray lastJob;
};

} // namespace platform
