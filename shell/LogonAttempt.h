#pragma once

#include <QString>

class TBaseStringList;

// One logon request and what its reply means for the logon dialog. Messages for a refused or
// failed attempt are shown here; the dialog applies the rest.
class TLogonAttempt {
public:
    enum class TOutcome {
        LoggedOn, // the server took the logon (it may still name another session)
        Refused,  // the server refused it with a code; AgentData is cleared
        Outdated, // the program is too old: the dialog closes with Cancel
        Failed,   // no URL, no connection, an error status or an unreadable reply
    };

    struct TResult {
        TOutcome Outcome = TOutcome::Failed;
        // The request went out (there was a LOGIN address).
        bool Sent = false;
        // The reply's STATUS when the reply was read (9999 when it was empty).
        bool StatusRead = false;
        int Status = 0;
        // The message of a refused or failed attempt.
        QString Message;
        bool ClearPassword = false;
    };

    static const QString NoUrl;
    static const QString OutdatedProgram;
    static const QString ExceptionPrefix;

    // Sends the logon of userName to the LOGIN address, ForceLogin=1 when force is set.
    static TResult Run(const QString& userName, const QString& password, bool force);
    // What a logon request came to: requestOk is the connection's verdict, reply its lines.
    static TResult Evaluate(bool requestOk, const TBaseStringList& reply);

private:
    static TResult Interpret(const TBaseStringList& reply);
    static TResult Failed(TResult result);
};
