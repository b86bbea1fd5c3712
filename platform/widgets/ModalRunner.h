#pragma once

#include "platform/AppObject.h"

#include <QStringList>
#include <deque>
#include <functional>

class QDialog;

namespace platform {

// Running a child window modally. The program waits in the window's own event loop; a test
// gets the window instead, drives it and ends it, so nothing ever blocks.
class TModalRunner {
public:
    virtual ~TModalRunner() = default;
    // Shows the window modally and gives its result (QDialog::Accepted, Rejected or done()'s).
    virtual int RunModal(QDialog& dialog) = 0;
};

// The runner in force: exec() unless a test installed a script.
TModalRunner& ModalRunner();
int RunModal(QDialog& dialog);

class TExecModalRunner : public TModalRunner {
public:
    int RunModal(QDialog& dialog) override;
};

// For tests: installs itself while it lives. Each modal run shows the window (so its show
// handling runs), hands it to the next queued driver and then ends it: a window that the
// driver left open is rejected, as a press on Escape would. With no driver queued the window
// is rejected at once, the safe choice. Every run is recorded by the window's class name.
class TScriptedModalRunner : public TModalRunner {
public:
    using TDriver = std::function<void(QDialog&)>;

    void Queue(TDriver driver) { drivers.push_back(std::move(driver)); }
    // A driver for one kind of window; a run of any other kind is recorded in Mismatched and
    // rejected.
    template <class TWindow> void QueueFor(std::function<void(TWindow&)> driver) {
        Queue([this, driver](QDialog& dialog) {
            if (auto* window = dynamic_cast<TWindow*>(&dialog))
                driver(*window);
            else
                Mismatched.append(ClassName(dialog));
        });
    }

    int RunModal(QDialog& dialog) override;
    qsizetype Pending() const { return qsizetype(drivers.size()); }

    QStringList Opened;     // class names of the windows run, in order
    QStringList Mismatched; // windows that were not of the kind their driver expected

private:
    static QString ClassName(const QDialog& dialog);

    std::deque<TDriver> drivers;
    ScopedAppObject<TModalRunner> installed{*this};
};

} // namespace platform
