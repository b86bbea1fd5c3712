#pragma once

#include <QObject>
#include <QString>
#include <functional>

// What the agent sees while a request is under way: what is awaited, for how long, and for
// reads a way to give up. The program installs the progress window; tests install their own.
class TRequestWaitView {
public:
    virtual ~TRequestWaitView() = default;

    // cancel is empty for a request that must not be called back (money, logon).
    virtual void ShowWait(const QString& what, const std::function<void()>& cancel) = 0;
    virtual void UpdateWait(int seconds) = 0;
    virtual void HideWait() = 0;
    // Whether an input event for this object belongs to the view (its cancel button), and so
    // may reach it while every other window takes no input.
    virtual bool Owns(const QObject* receiver) const = 0;
};

// How a command is shown while it runs, and whether the agent may cancel it.
struct TRequestKind {
    QString What;
    bool Cancellable = false;

    // By the command's name in the server address file; unknown names are cancellable reads.
    static TRequestKind Of(const QString& command);
};

// While it lives, no window but the wait view takes mouse or key input: the agent cannot
// start a second command, or change a window under a running one.
class TInputBlock : public QObject {
public:
    explicit TInputBlock(const TRequestWaitView* view);
    ~TInputBlock() override;
    TInputBlock(const TInputBlock&) = delete;
    TInputBlock& operator=(const TInputBlock&) = delete;

    static bool IsInput(int eventType);

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    const TRequestWaitView* view;
};
