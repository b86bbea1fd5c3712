#pragma once

#include <QApplication>
#include <functional>

// The program's application object: the one safety net for failures in event handlers. A
// failure that escapes a handler is shown to the agent and the program goes on; without the
// net Qt would end the program, losing the counter in the middle of the shop day.
class TKalvioApplication : public QApplication {
public:
    TKalvioApplication(int& argc, char** argv);

    bool notify(QObject* receiver, QEvent* event) override;

    // Runs one delivery of an event: a failure that escapes it is shown, and the delivery
    // counts as not handled.
    static bool Guarded(const std::function<bool()>& deliver);
    // What the agent is told; the failure's own text follows it.
    static QString FailureText(const QString& what);
};
