#pragma once

#include <QString>

// What the launcher of an installed terminal (/usr/bin/kalvio) and the terminal tell each
// other at a start. A newly installed version must prove that it starts: the launcher names a
// file in KALVIO_START_MARK, which the terminal makes once it has read its configuration and
// reached the logon dialog. KALVIO_NOTICE carries a text the launcher has for the agent (that
// an update was rolled back), shown once at the start.
class TStartProof {
public:
    // Makes the file named by KALVIO_START_MARK, when there is one.
    static void Reached();
    // The launcher's text for the agent; empty when it has none.
    static QString Notice();
};
