#include "platform/PageRangeSurface.h"

#include <algorithm>

namespace platform {

TPageRangeSurface::TPageRangeSurface(TPrintSurface& inner, int first, int last)
    : inner(inner), first(std::max(1, first)), last(std::max(0, last)) {}

void TPageRangeSurface::BeginDoc() {
    inner.BeginDoc();
    page = 1;
}

void TPageRangeSurface::NewPage() {
    if (!inner.Printing()) {
        inner.NewPage(); // the surface underneath says what drawing outside a job means
        return;
    }
    ++page;
    // The first page kept is the job's own first page.
    if (Kept(page) && Kept(page - 1))
        inner.NewPage();
}

void TPageRangeSurface::TextOut(int x, int y, const QString& text) {
    if (!inner.Printing() || Kept(page))
        inner.TextOut(x, y, text);
}

void TPageRangeSurface::FillRect(const QRect& rect, const QColor& color) {
    if (!inner.Printing() || Kept(page))
        inner.FillRect(rect, color);
}

void TPageRangeSurface::StretchDraw(const QRect& rect, const TPrintPicture& picture) {
    if (!inner.Printing() || Kept(page))
        inner.StretchDraw(rect, picture);
}

} // namespace platform
