#pragma once

#include "platform/PrintSurface.h"

namespace platform {

// A print job cut to a range of its pages. The layout draws every page as always; only pages
// First to Last (Last 0: to the end) reach the surface underneath, which measures, holds the
// printer and its settings, and runs the job.
class TPageRangeSurface : public TPrintSurface {
public:
    TPageRangeSurface(TPrintSurface& inner, int first, int last);

    QStringList Printers() override { return inner.Printers(); }
    int PrinterIndex() const override { return inner.PrinterIndex(); }
    bool SetPrinterIndex(int index) override { return inner.SetPrinterIndex(index); }
    QString PrinterName() override { return inner.PrinterName(); }
    QString LastFile() const override { return inner.LastFile(); }
    bool RollPaper() const override { return inner.RollPaper(); }
    void SetRollPaper(bool roll) override { inner.SetRollPaper(roll); }
    int PageWidth() override { return inner.PageWidth(); }
    int Resolution() const override { return inner.Resolution(); }
    int PageHeight() override { return inner.PageHeight(); }
    bool Printing() const override { return inner.Printing(); }
    void BeginDoc() override;
    void EndDoc() override { inner.EndDoc(); }
    void NewPage() override;

    TPrintFont Font() const override { return inner.Font(); }
    void SetFont(const TPrintFont& font) override { inner.SetFont(font); }
    int TextWidth(const QString& text) override { return inner.TextWidth(text); }
    int TextHeight(const QString& text) override { return inner.TextHeight(text); }
    void TextOut(int x, int y, const QString& text) override;
    void FillRect(const QRect& rect, const QColor& color) override;
    void StretchDraw(const QRect& rect, const TPrintPicture& picture) override;

private:
    bool Kept(int n) const { return n >= first && (last == 0 || n <= last); }

    TPrintSurface& inner;
    const int first;
    const int last;
    int page = 0; // the page the layout draws on, from 1
};

} // namespace platform
