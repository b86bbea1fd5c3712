/*
 * Builds the ESC/POS byte sequences for jobs, the drawer and status questions, and decodes the
 * status answers. The functions keep no state between calls; pulse time, bar height and module
 * width are clamped to what their one-byte parameters take. Sanitised does the like for a whole
 * set of options before they are used.
 */
#include "platform/EscPosPrinter.h"

#include <algorithm>

namespace platform {
namespace EscPos {
namespace {

// The command's time unit.
constexpr int PulseUnitMs = 2;
// Every status byte has bits 1 and 4 set and bit 7 clear.
constexpr char StatusMask = char(0x93);
constexpr char StatusFixed = 0x12;
constexpr char DrawerHigh = 0x04;
constexpr char OfflineBit = 0x08;
constexpr char CoverOpenBit = 0x04;
constexpr char PaperEndStop = 0x20;
constexpr char NearEndBits = 0x0c;
constexpr char PaperEndBits = 0x60;
// Where the cut comes: past the cutter, with a little paper to tear from.
constexpr char CutFeed = 16;

} // namespace

QByteArray Command(std::initializer_list<int> bytes) {
    QByteArray out;
    for (const int b : bytes)
        out.append(char(b));
    return out;
}

QByteArray Initialise(int codePage) {
    return Command({ESC, '@', ESC, 't', codePage});
}

// For 100 ms, on is 50 units and off 250, a rest of 500 ms; from 102 ms up, off stays at 255. Pin
// 5 is sent as 1 and any other value as 0, so a caller without a drawer (pin 0) must not send
// this.
QByteArray DrawerPulse(int pin, int pulseMs) {
    const int on = std::clamp(pulseMs / PulseUnitMs, 1, 255);
    // Off at least as long as on, so the drawer's magnet rests between two pulses.
    const int off = std::clamp(on * 5, on, 255);
    return Command({ESC, 'p', pin == 5 ? 1 : 0, on, off});
}

QByteArray StatusRequest(int n) {
    return Command({DLE, EOT, n});
}

std::optional<TEscPosStatus> ReadStatus(const QByteArray& answers) {
    if (answers.size() != qsizetype(std::size(StatusRequests)))
        return std::nullopt;
    // One byte off the fixed pattern discards the whole set, as the answers are told apart by
    // position alone.
    for (const char b : answers)
        if ((b & StatusMask) != StatusFixed)
            return std::nullopt;
    TEscPosStatus status;
    status.DrawerOpen = answers[0] & DrawerHigh;
    status.Offline = answers[0] & OfflineBit;
    status.CoverOpen = answers[1] & CoverOpenBit;
    // The roll sensor's fields count only with both their bits set: a third answer of 0x72 means
    // paper out, 0x1e near the end.
    status.PaperOut = (answers[1] & PaperEndStop) || (answers[2] & PaperEndBits) == PaperEndBits;
    status.PaperNearEnd = (answers[2] & NearEndBits) == NearEndBits;
    return status;
}

QByteArray Cut(TEscPosOptions::TCut cut) {
    return Command({GS, 'V', cut == TEscPosOptions::TCut::Full ? 65 : 66, CutFeed});
}

QByteArray Code128(const QByteArray& data, int module, int height) {
    const QByteArray symbol = QByteArrayLiteral("{B") + data;
    // The length includes the two bytes of "{B", so "ABC" is sent with 5; it must fit one byte,
    // which limits data to 253 bytes. Alignment goes back to left afterwards, or the text that
    // follows would be centred too.
    QByteArray out = Command({ESC, 'a', 1, GS, 'H', 0, GS, 'h', std::clamp(height, 1, 255), GS, 'w',
                              std::clamp(module, 2, 6), GS, 'k', 73, int(symbol.size())});
    out += symbol;
    out += Command({ESC, 'a', 0});
    return out;
}

} // namespace EscPos

TEscPosOptions Sanitised(TEscPosOptions options) {
    if (options.DrawerPin != 0 && options.DrawerPin != 2 && options.DrawerPin != 5)
        options.DrawerPin = 2;
    // 510 ms is 255 units of 2 ms, the most DrawerPulse can send in one byte.
    options.PulseMs = std::clamp(options.PulseMs, 2, 510);
    options.Columns = std::clamp(options.Columns, 16, 64);
    return options;
}

} // namespace platform
