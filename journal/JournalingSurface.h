#pragma once

#include "platform/PrintSurface.h"

#include <functional>
#include <vector>

// Draws ops recorded on one surface onto another (the same printer or its replacement) in the
// job running there, the fonts as recorded, dy units lower; NewPage markers start pages.
void DrawPrintOps(platform::TPrintSurface& surface, const std::vector<platform::TPrintOp>& ops,
                  int dy = 0);
// The ops as one job of their own.
void ReplayPrintOps(platform::TPrintSurface& surface, const std::vector<platform::TPrintOp>& ops);

// A surface in front of the printer that holds back each job until it ends, hands the job's
// drawing to keep (the journal) and only then sends it to the printer. Measuring, paper and
// printer selection are the printer's own, so the drawing is exactly what the printer gets.
class TJournalingSurface : public platform::TPrintSurface {
public:
    using TKeep = std::function<void(const std::vector<platform::TPrintOp>& ops)>;
    TJournalingSurface(platform::TPrintSurface& printer, TKeep keep)
        : printer(printer), keep(std::move(keep)) {}

    QStringList Printers() override { return printer.Printers(); }
    int PrinterIndex() const override { return printer.PrinterIndex(); }
    bool SetPrinterIndex(int index) override { return !printing && printer.SetPrinterIndex(index); }
    QString PrinterName() override { return printer.PrinterName(); }
    bool RollPaper() const override { return printer.RollPaper(); }
    void SetRollPaper(bool roll) override { printer.SetRollPaper(roll); }
    int PageWidth() override { return printer.PageWidth(); }
    int Resolution() const override { return printer.Resolution(); }
    int PageHeight() override { return printer.PageHeight(); }

    bool Printing() const override { return printing; }
    void BeginDoc() override;
    void EndDoc() override;
    void NewPage() override;

    platform::TPrintFont Font() const override { return printer.Font(); }
    void SetFont(const platform::TPrintFont& font) override { printer.SetFont(font); }
    int TextWidth(const QString& text) override { return printer.TextWidth(text); }
    int TextHeight(const QString& text) override { return printer.TextHeight(text); }

    void TextOut(int x, int y, const QString& text) override;
    void FillRect(const QRect& rect, const QColor& color) override;
    void StretchDraw(const QRect& rect, const platform::TPrintPicture& picture) override;
    void Barcode(const QRect& rect, const QString& data, const QList<QRect>& bars) override;
    void SetEscPosPrinter(const std::optional<platform::TEscPosPrinter>& direct) override {
        printer.SetEscPosPrinter(direct);
    }

private:
    void Hold(platform::TPrintOp op);

    platform::TPrintSurface& printer;
    TKeep keep;
    bool printing = false;
    std::vector<platform::TPrintOp> ops;
};
