#pragma once

#include <QByteArray>
#include <QString>
#include <initializer_list>
#include <optional>

namespace platform {

// How a thermal till-roll printer that is spoken to directly is set up.
struct TEscPosOptions {
    enum class TCut { Full, Partial };

    // "socket://host:9100" for a network printer's raw port, else the name of a CUPS raw queue.
    QString Address;
    // Characters on a line in the printer's font: 48 or 42 on an 80 mm roll, 32 on 58 mm.
    int Columns = 48;
    // The character table the printer is set to (TEscPosCodePage::Names).
    QString CodePage = QStringLiteral("PC858");
    TCut Cut = TCut::Partial;
    // The drawer's connector pin, 2 or 5; 0 when no drawer hangs off the printer.
    int DrawerPin = 2;
    int PulseMs = 100;

    static constexpr int ColumnsOn80Mm = 48;
    static constexpr int ColumnsOn58Mm = 32;

    friend bool operator==(const TEscPosOptions&, const TEscPosOptions&) = default;
};

// What the printer says of itself when asked with its real-time status command.
struct TEscPosStatus {
    bool PaperOut = false;
    bool PaperNearEnd = false;
    bool CoverOpen = false;
    bool Offline = false;
    // The drawer's sensor (pin 3) high, which common drawers report when open.
    bool DrawerOpen = false;

    friend bool operator==(const TEscPosStatus&, const TEscPosStatus&) = default;
};

// The printer's command bytes, written in one place for the surface, the drawer and tests.
namespace EscPos {

inline constexpr char ESC = 0x1b;
inline constexpr char GS = 0x1d;
inline constexpr char DLE = 0x10;
inline constexpr char EOT = 0x04;

// Bytes of a command, each given as a number.
QByteArray Command(std::initializer_list<int> bytes);
// Resets the printer and selects the character table.
QByteArray Initialise(int codePage);
// The drawer pulse on pin 2 or 5, on for pulseMs.
QByteArray DrawerPulse(int pin, int pulseMs);
// DLE EOT n: 1 printer, 2 offline cause, 4 roll paper sensor. Each is answered with one byte.
QByteArray StatusRequest(int n);
inline constexpr int StatusRequests[] = {1, 2, 4};
// The state from the answers to StatusRequests, in that order; none when one is not a status
// byte.
std::optional<TEscPosStatus> ReadStatus(const QByteArray& answers);
// Feeds the paper past the cutter and cuts it.
QByteArray Cut(TEscPosOptions::TCut cut);
// A Code 128 barcode of data (code set B), bars of module dots and height dots, centred; no
// text beside it, as the receipt prints its own under it.
QByteArray Code128(const QByteArray& data, int module, int height);

} // namespace EscPos

// Within what the printer can do: a drawer pin that is not 0, 2 or 5 is taken for 2, the pulse
// time and the columns are kept within what the commands can say.
TEscPosOptions Sanitised(TEscPosOptions options);

} // namespace platform
