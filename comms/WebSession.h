#pragma once

#include "foundation/DFValue.h"

#include <QString>
#include <cstdint>

// The client-generated session numbers sent with every logon.
class TWebSession {
public:
    // Draws CKey, SKey and SessionId, in that order, from the platform's random source.
    void Generate();
    // One nine-digit number from 100000000 to 805306367 (32-bit unsigned arithmetic).
    static uint32_t DrawNumber();

    uint32_t CKey = 0;
    uint32_t SKey = 0;
    uint32_t SessionId = 0;
    QString Reserved; // stays empty
};

// The logged-on agent and shop, as the logon reply describes them.
class TAgentBaseData {
public:
    // Back to the initial state; AppVersion is kept.
    void Clear();

    QString ReceiptHeader;
    QString Currency;
    QString ShopName;
    QString LastLogin;
    // The name the agent logged on with.
    QString AgentName;
    int RegionId = 0;
    int TerminalId = 0;
    int LoginId = 0;
    int SessionId = 0;
    int StringVersion = 0;
    bool IsEuMember = false;
    bool LogonRefused = false;
    TDFValueClass AppVersion{0, 3, 2};
};

// Alive for the whole run.
extern TAgentBaseData AgentData;
