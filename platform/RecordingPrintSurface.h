#pragma once

#include "platform/AppObject.h"

#include "platform/PrintSurface.h"

#include <QList>
#include <vector>

namespace platform {

// For tests: installs itself as the surface in force while it lives and records everything
// drawn, with fixed metrics so that every position can be worked out by hand. In a font of
// s points every character is s units wide and every text, whatever it holds, 2 * s high.
class TRecordingPrintSurface : public TPrintSurface {
public:
    QStringList Installed{QStringLiteral("Till roll"), QStringLiteral("Office laser")};
    // The installed printer that index -1 stands for.
    int DefaultPrinter = 0;
    int Width = 512;
    int Height = 800;
    // PageHeight on a roll.
    int RollLength = 100000;
    int Dpi = 300;

    // When set, EndDoc ends the job and then raises it as the printer's error.
    QString Refusal;

    // When set, texts are measured and the page is sized by this surface (the program's own,
    // with real font metrics), so the recording shows where a layout lands on that paper.
    TPrintSurface* Measure = nullptr;

    // Every job marker and drawing, in order, across jobs.
    std::vector<TPrintOp> Ops;
    // Every selection made, in order.
    QList<int> Selections;
    int JobsStarted = 0;

    // The texts drawn, in order.
    std::vector<TPrintOp> Texts() const;
    QStringList TextLines() const;
    // The first text drawn that equals text; an empty op (no text) when there is none.
    TPrintOp FindText(const QString& text) const;
    std::vector<TPrintOp> OfKind(TPrintOp::TKind kind) const;

    QStringList Printers() override { return Installed; }
    int PrinterIndex() const override { return index; }
    bool SetPrinterIndex(int index) override;
    QString PrinterName() override;
    bool RollPaper() const override { return roll; }
    void SetRollPaper(bool roll) override;
    int PageWidth() override { return Measure ? Measure->PageWidth() : Width; }
    int Resolution() const override { return Measure ? Measure->Resolution() : Dpi; }
    int PageHeight() override;

    bool Printing() const override { return printing; }
    void BeginDoc() override;
    void EndDoc() override;
    void NewPage() override;

    TPrintFont Font() const override { return font; }
    void SetFont(const TPrintFont& font) override;
    int TextWidth(const QString& text) override;
    int TextHeight(const QString& text) override;

    void TextOut(int x, int y, const QString& text) override;
    void FillRect(const QRect& rect, const QColor& color) override;
    void StretchDraw(const QRect& rect, const TPrintPicture& picture) override;

private:
    void Draw(TPrintOp op);

    int index = -1;
    bool roll = false;
    bool printing = false;
    TPrintFont font{QStringLiteral("Default"), 10, false};
    ScopedAppObject<TPrintSurface> installed{*this};
};

} // namespace platform
