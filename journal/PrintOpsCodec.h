#pragma once

#include "platform/PrintSurface.h"

#include <QByteArray>
#include <optional>
#include <vector>

// The drawing of a receipt as bytes for the journal, and back. Decoding refuses anything that
// is not a whole drawing, so a damaged entry is never printed as a receipt.
QByteArray EncodePrintOps(const std::vector<platform::TPrintOp>& ops);
std::optional<std::vector<platform::TPrintOp>> DecodePrintOps(const QByteArray& bytes);
