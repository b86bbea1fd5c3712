#pragma once

#include <QObject>
#include <QString>
#include <functional>

// A key filter for an edit field: the listed characters, backspace and the keys that move
// within the field pass; Enter runs OnEnter (and goes no further); every other key that would
// type something is discarded with a beep.
class TKeyFilter : public QObject {
    Q_OBJECT
public:
    TKeyFilter(const QString& accepted, QObject* parent);

    // Digits and a decimal point, as receipt numbers are typed.
    static TKeyFilter* ReceiptNumber(QObject* parent);

    std::function<void()> OnEnter;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    const QString accepted;
};
