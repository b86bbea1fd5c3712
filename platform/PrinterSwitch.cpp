#include "platform/PrinterSwitch.h"

#include "platform/AppObject.h"
#include "platform/QtPrintSurface.h"

namespace platform {
namespace {

// The Qt surface is made before the switch in front of it.
struct TQtPrintSurfaceHolder {
    TQtPrintSurface qt;
};

class TProgramPrintSurface : private TQtPrintSurfaceHolder, public TPrinterSwitch {
public:
    TProgramPrintSurface() : TPrinterSwitch(qt) {}
};

} // namespace

TPrintSurface& PrintSurface() {
    return InForce<TPrintSurface, TProgramPrintSurface>();
}

void TPrinterSwitch::SetEscPosPrinter(const std::optional<TEscPosPrinter>& printer) {
    // A job running goes on where it began.
    if (Printing() || printer == direct)
        return;
    direct = printer;
    escPos = direct ? std::make_unique<TEscPosSurface>(direct->Options) : nullptr;
}

TEscPosSurface* TPrinterSwitch::Direct() {
    return &Active() == escPos.get() ? escPos.get() : nullptr;
}

TPrintSurface& TPrinterSwitch::Active() const {
    if (escPos && page.PrinterIndex() == direct->Index)
        return *escPos;
    return page;
}

} // namespace platform
