#pragma once

#include "platform/EscPosSurface.h"
#include "platform/PrintSurface.h"

#include <memory>

namespace platform {

// The printers as one surface: every installed printer through the page surface, except the
// one named by SetEscPosPrinter, which is spoken to in ESC/POS while it is selected. The
// selection itself is always the page surface's, so the printers are counted one way.
class TPrinterSwitch : public TPrintSurface {
public:
    explicit TPrinterSwitch(TPrintSurface& page) : page(page) {}

    void SetEscPosPrinter(const std::optional<TEscPosPrinter>& printer) override;
    // The ESC/POS surface while its printer is selected; none otherwise.
    TEscPosSurface* Direct();

    QStringList Printers() override { return page.Printers(); }
    int PrinterIndex() const override { return page.PrinterIndex(); }
    bool SetPrinterIndex(int index) override {
        return !Active().Printing() && page.SetPrinterIndex(index);
    }
    QString PrinterName() override { return page.PrinterName(); }
    QString LastFile() const override { return Active().LastFile(); }
    bool RollPaper() const override { return Active().RollPaper(); }
    void SetRollPaper(bool roll) override { page.SetRollPaper(roll); }
    int PageWidth() override { return Active().PageWidth(); }
    int Resolution() const override { return Active().Resolution(); }
    int PageHeight() override { return Active().PageHeight(); }

    bool Printing() const override { return Active().Printing(); }
    void BeginDoc() override { Active().BeginDoc(); }
    void EndDoc() override { Active().EndDoc(); }
    void NewPage() override { Active().NewPage(); }

    TPrintFont Font() const override { return Active().Font(); }
    void SetFont(const TPrintFont& font) override { Active().SetFont(font); }
    int TextWidth(const QString& text) override { return Active().TextWidth(text); }
    int TextHeight(const QString& text) override { return Active().TextHeight(text); }

    void TextOut(int x, int y, const QString& text) override { Active().TextOut(x, y, text); }
    void FillRect(const QRect& rect, const QColor& color) override {
        Active().FillRect(rect, color);
    }
    void StretchDraw(const QRect& rect, const TPrintPicture& picture) override {
        Active().StretchDraw(rect, picture);
    }
    void Barcode(const QRect& rect, const QString& data, const QList<QRect>& bars) override {
        Active().Barcode(rect, data, bars);
    }

private:
    TPrintSurface& Active() const;

    TPrintSurface& page;
    std::optional<TEscPosPrinter> direct;
    std::unique_ptr<TEscPosSurface> escPos;
};

} // namespace platform
