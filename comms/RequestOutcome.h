#pragma once

#include "foundation/BaseStringList.h"

#include <QString>
#include <QStringList>
#include <utility>

// What became of one request a window made. A window tells the agent from this alone; it
// never looks at the connection's last reply.
enum class TRequestState {
    Answered, // the reply came whole and the server did what was asked: Record holds it
    Refused,  // the server answered no: Code and Text are its ERRCODE and ERRMSG
    NotSent,  // the request never reached the server (no connection, one already under way)
    Unknown,  // it may have reached the server, but no readable answer came back
};

template <class TRecord> struct TRequestOutcome {
    TRequestState State = TRequestState::NotSent;
    TRecord Record{};
    // Refused: the server's ERRCODE; or, when the reply's STATUS refused the request as a
    // whole (103: the session has ended), that STATUS and no code.
    int Code = 0;
    int Status = 0;
    // Refused: the server's text; NotSent and Unknown: why, when the transport said.
    QString Text;

    bool Answered() const { return State == TRequestState::Answered; }
    bool SessionEnded() const { return State == TRequestState::Refused && Status == 103; }

    static TRequestOutcome Answer(TRecord record) {
        TRequestOutcome outcome;
        outcome.State = TRequestState::Answered;
        outcome.Record = std::move(record);
        return outcome;
    }
    static TRequestOutcome Refusal(int code, const QString& text) {
        return Other(TRequestState::Refused, text, code);
    }
    static TRequestOutcome Other(TRequestState state, const QString& text, int code = 0,
                                 int status = 0) {
        TRequestOutcome outcome;
        outcome.State = state;
        outcome.Text = text;
        outcome.Code = code;
        outcome.Status = status;
        return outcome;
    }

    // The same outcome carried over to another record: read turns an answered reply into it
    // (a reply that proves unreadable may come back as Unknown); the other states pass as
    // they are.
    template <class TRead> auto Then(TRead read) const -> decltype(read(Record)) {
        using TNext = decltype(read(Record));
        return Answered() ? read(Record) : TNext::Other(State, Text, Code, Status);
    }
};

using TReplyOutcome = TRequestOutcome<TBaseStringList>;

// Posts a command on the application's connection (THttpBaseConnection::PostCommand) and
// says what became of it: answered with the reply's lines when ERRCODE is 0 or missing,
// refused with ERRCODE and ERRMSG otherwise; a reply whose ERRCODE is not a number is unknown.
TReplyOutcome PostRequest(const QString& url, const QStringList& fields,
                          const QString& data = QString());
// The same for a GET of url?query (THttpBaseConnection::GetCommand).
TReplyOutcome GetRequest(const QString& url, const QString& query);
