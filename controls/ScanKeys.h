#pragma once

#include <QElapsedTimer>
#include <QList>
#include <QObject>
#include <QString>
#include <QTimer>
#include <functional>
#include <optional>

class QKeyEvent;

// Tells a handheld scanner from the agent's typing. A scanner types like a keyboard, but a
// whole code in quick keys ending in Enter; a person pauses longer between keys.
class TScanDetector {
public:
    // The longest pause between two keys of one scan, and the shortest scan.
    static constexpr qint64 MaxGapMs = 50;
    static constexpr int MinLength = 6;

    // A typed character at ms (a monotonic clock). A pause before it ends the keys before it:
    // they were typed, not scanned.
    void Char(QChar c, qint64 ms);
    // Enter at ms: the code when the keys since the last pause are a scan, else none. Either
    // way the keys are forgotten.
    std::optional<QString> Enter(qint64 ms);
    // The keys since the last pause.
    const QString& Keys() const { return keys; }
    // At ms the keys can no longer be part of a scan.
    bool Lapsed(qint64 ms) const { return !keys.isEmpty() && ms - last > MaxGapMs; }
    void Clear() { keys.clear(); }

private:
    QString keys;
    qint64 last = 0;
};

// Watches the keys of a window for scans and hands each scanned code to onScan; the Enter that
// ends a scan goes no further.
//
// Watching, keys reach the window as typed (a main window that types nothing with them).
// Holding, the keys of a code are held back from the first one that startsCode accepts (a
// letter the field would refuse), so a scan never types into the field; when they turn out to
// be typed by hand, they are delivered late, in order, as if nothing had held them.
class TScanKeyFilter : public QObject {
    Q_OBJECT
public:
    enum class TMode { Watch, Hold };
    using TOnScan = std::function<void(const QString& code)>;

    // Installs itself on target, which owns it.
    TScanKeyFilter(QObject* target, TMode mode, TOnScan onScan,
                   std::function<bool(QChar)> startsCode = {});

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    struct THeldKey {
        QObject* Receiver;
        int Key;
        Qt::KeyboardModifiers Modifiers;
        QString Text;
    };
    bool Key(QObject* watched, const QKeyEvent& key);
    bool InWatchedWindow(QObject* watched) const;
    void Release();

    QObject* target;
    TMode mode;
    TOnScan onScan;
    std::function<bool(QChar)> startsCode;
    TScanDetector detector;
    QElapsedTimer clock;
    QTimer lapse;
    QList<THeldKey> held;
    bool releasing = false;
};
