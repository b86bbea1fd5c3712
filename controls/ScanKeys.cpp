#include "controls/ScanKeys.h"

#include <QApplication>
#include <QCoreApplication>
#include <QKeyEvent>
#include <QWidget>
#include <utility>

void TScanDetector::Char(QChar c, qint64 ms) {
    if (Lapsed(ms))
        keys.clear();
    keys += c;
    last = ms;
}

std::optional<QString> TScanDetector::Enter(qint64 ms) {
    const bool scanned = !Lapsed(ms) && keys.size() >= MinLength;
    const QString code = keys;
    keys.clear();
    if (!scanned)
        return std::nullopt;
    return code;
}

TScanKeyFilter::TScanKeyFilter(QObject* target, TMode mode, TOnScan onScan,
                               std::function<bool(QChar)> startsCode)
    : QObject(target), target(target), mode(mode), onScan(std::move(onScan)),
      startsCode(std::move(startsCode)) {
    clock.start();
    lapse.setSingleShot(true);
    lapse.setInterval(int(TScanDetector::MaxGapMs) + 1);
    connect(&lapse, &QTimer::timeout, this, &TScanKeyFilter::Release);
    // Watching a window means every key typed anywhere in it: a focused button or page gets
    // the key first, and would take the Enter that ends a scan.
    if (mode == TMode::Watch && QCoreApplication::instance())
        QCoreApplication::instance()->installEventFilter(this);
    else
        target->installEventFilter(this);
}

bool TScanKeyFilter::InWatchedWindow(QObject* watched) const {
    // A key travels from the focused widget up to the window; it is looked at once, where it
    // starts, and only when that is in the watched window (not in a dialog over it).
    const QWidget* focus = QApplication::focusWidget();
    const auto* widget = qobject_cast<const QWidget*>(watched);
    if (!widget || widget != (focus ? focus : QApplication::activeWindow()))
        return false;
    return widget->window() == target;
}

bool TScanKeyFilter::eventFilter(QObject* watched, QEvent* event) {
    if (event->type() != QEvent::KeyPress || releasing)
        return QObject::eventFilter(watched, event);
    if (mode == TMode::Watch && !InWatchedWindow(watched))
        return false;
    return Key(watched, *static_cast<QKeyEvent*>(event));
}

bool TScanKeyFilter::Key(QObject* watched, const QKeyEvent& key) {
    // A scanner presses Shift for its capitals like a keyboard: that is no pause in the code.
    switch (key.key()) {
    case Qt::Key_Shift:
    case Qt::Key_CapsLock:
    case Qt::Key_Control:
    case Qt::Key_Alt:
    case Qt::Key_Meta:
        return false;
    default:
        break;
    }
    const qint64 now = clock.elapsed();
    if (detector.Lapsed(now))
        Release();
    const bool enter = key.key() == Qt::Key_Return || key.key() == Qt::Key_Enter;
    if (enter) {
        std::optional<QString> code = detector.Enter(now);
        // Holding, only keys held from a code's first letter on are a scan.
        if (mode == TMode::Hold && held.isEmpty())
            code.reset();
        if (!code) {
            Release();
            return false;
        }
        held.clear();
        lapse.stop();
        onScan(*code);
        return true;
    }
    const QString text = key.text();
    const bool typing = text.size() == 1 && text.at(0).isPrint() &&
                        !(key.modifiers() & (Qt::ControlModifier | Qt::AltModifier));
    if (!typing) {
        Release();
        detector.Clear();
        return false;
    }
    detector.Char(text.at(0), now);
    if (mode == TMode::Watch)
        return false;
    if (held.isEmpty() && !(startsCode && startsCode(text.at(0))))
        return false;
    held.append({watched, key.key(), key.modifiers(), text});
    lapse.start();
    return true;
}

void TScanKeyFilter::Release() {
    lapse.stop();
    const QList<THeldKey> keys = std::exchange(held, {});
    detector.Clear();
    releasing = true;
    for (const THeldKey& k : keys) {
        QKeyEvent press(QEvent::KeyPress, k.Key, k.Modifiers, k.Text);
        QCoreApplication::sendEvent(k.Receiver, &press);
        QKeyEvent release(QEvent::KeyRelease, k.Key, k.Modifiers, k.Text);
        QCoreApplication::sendEvent(k.Receiver, &release);
    }
    releasing = false;
}
