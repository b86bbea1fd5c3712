#pragma once

#include "platform/PrinterStatus.h"

#include <QElapsedTimer>
#include <QObject>
#include <QString>
#include <QTimer>
#include <atomic>
#include <memory>
#include <optional>

// Keeps the receipt printer's state fresh for the main window: asks the print scheduler, or a
// thermal printer spoken to directly the printer itself, from a worker every few seconds, so
// a slow or dead scheduler or printer never holds the window.
class TPrinterStatusWatch : public QObject {
    Q_OBJECT
public:
    static constexpr int RefreshMs = 5000;

    explicit TPrinterStatusWatch(const QString& appKey, int refreshMs = RefreshMs,
                                 QObject* parent = nullptr);

    platform::TPrinterState State() const { return report.State; }
    // Known where the printer reports its drawer.
    std::optional<bool> DrawerOpen() const { return report.DrawerOpen; }
    bool Known() const { return known; }
    // "Receipt printer: KalvioPDF (till roll), ready" as the main window shows it: the printer
    // chosen in the settings, its kind and its state (with the drawer's, where the printer
    // tells it); or the word that none is chosen, since then no receipt is offered in print.
    QString Text() const;
    static inline const QString NoneChosen =
        QStringLiteral("No receipt printer chosen \u2014 F12 Settings");
    // The receipt printer's state now, asked on this thread (just before a receipt prints).
    static platform::TPrinterState QueryNow(const QString& appKey);

signals:
    void Changed(platform::TPrinterState state);

private:
    // What a worker found; shared, since a worker may outlive the watch.
    struct TAnswer {
        std::atomic<bool> running{false};
        std::atomic<bool> ready{false};
        std::atomic<int> state{0};
        // -1 not reported, else 0 closed, 1 open.
        std::atomic<int> drawer{-1};
    };
    // Which printer to ask, read from the settings on the window's thread.
    struct TQuestion {
        int Index = -1;
        std::optional<platform::TEscPosPrinter> EscPos;
    };
    static TQuestion QuestionFor(const QString& appKey);
    static platform::TPrinterReport Ask(const TQuestion& question);

    void Poll();

    // What the settings say of the receipt printer, read on the window's thread.
    QString Configured() const;

    QString appKey;
    QString shown;
    int refreshMs;
    QTimer poll;
    QElapsedTimer sinceAsked;
    std::shared_ptr<TAnswer> answer = std::make_shared<TAnswer>();
    platform::TPrinterReport report;
    bool known = false;
};
