/*
 * Draws the session numbers sent at logon and holds the data of the logged-on agent.
 */
#include "comms/WebSession.h"

#include "platform/Random.h"

TAgentBaseData AgentData;

uint32_t TWebSession::DrawNumber() {
    constexpr uint32_t Low = 100000000u;
    constexpr uint32_t High = 805306367u;
    // Unsigned 32-bit arithmetic throughout: products wrap before the remainder is taken.
    uint32_t i = uint32_t(platform::Random(46983));
    uint32_t j = uint32_t(platform::Random(int(i)));
    const uint32_t v = (i + 1u) * (j + 1u);
    uint32_t x = v;
    // With i 20000 and j 9999, v is 200010000, already in range, and the loop is skipped.
    while (x < Low || x > High) {
        if (x < Low) {
            ++i;
            x = (v * i) % High;
        } else {
            ++i;
            ++j;
            x = (v * j) % High;
        }
    }
    return x;
}

void TWebSession::Generate() {
    CKey = DrawNumber();
    SKey = DrawNumber();
    SessionId = DrawNumber();
}

void TAgentBaseData::Clear() {
    // Saved first, since assigning a fresh object would reset it to its default.
    const TDFValueClass version = AppVersion;
    *this = TAgentBaseData();
    AppVersion = version;
}
