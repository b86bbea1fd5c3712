#pragma once

#include <QString>

class TBaseStringList;
class THttpBaseConnection;

// The reply's ERRCODE: a missing one counts as 0, as the replies have always been read; one
// that is there but not a whole number leaves the outcome unknown (false).
bool ReadErrCode(const TBaseStringList& reply, int& code);

// What the agent is told when a money command left for the server but no readable answer
// came back: the server may have booked it, so "failed" would be untrue and a blind retry
// could book it twice. what names the action ("The bet"); retry says how to find out safely,
// check where it can be seen.
QString OutcomeUnknownMessage(const THttpBaseConnection& connection, const QString& what,
                              const QString& retry, const QString& check);
// The same, with the reason given (empty: the answer could not be read).
QString OutcomeUnknownMessage(const QString& reason, const QString& what, const QString& retry,
                              const QString& check);
