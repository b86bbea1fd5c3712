/*
 * Gives each server command the words shown while it runs and says whether it may be cancelled,
 * and holds back user input meanwhile. The command name is looked up in two fixed tables, the one
 * for binding commands first. The input block is an event filter on the whole application for
 * exactly as long as the object lives, and it judges an event first by its type, then by asking
 * the wait view who owns the receiver.
 */
#include "comms/RequestWait.h"

#include <QCoreApplication>
#include <QEvent>
#include <QHash>

TRequestKind TRequestKind::Of(const QString& command) {
    // Commands that book or change something: once sent, only their answer tells the truth.
    static const QHash<QString, QString> Binding{
        {QStringLiteral("PLACE"), QStringLiteral("Placing the bet")},
        {QStringLiteral("PLACECGB"), QStringLiteral("Placing the generated bet")},
        {QStringLiteral("PLACEDEPOSIT"), QStringLiteral("Booking the deposit")},
        {QStringLiteral("INSPAY"), QStringLiteral("Registering the payout")},
        {QStringLiteral("EFFECTPAYOUT"), QStringLiteral("Completing the account payout")},
        {QStringLiteral("OPENAC"), QStringLiteral("Opening the account")},
        {QStringLiteral("LOGIN"), QStringLiteral("Logging on")},
        {QStringLiteral("LOGOUT"), QStringLiteral("Logging off")},
        {QStringLiteral("SMSRECEIPT"), QStringLiteral("Sending the receipt by SMS")},
        {QStringLiteral("BABAUTHURL"), QStringLiteral("Asking for the stake's authorisation")},
        {QStringLiteral("GENCGB"), QStringLiteral("Generating the bet")},
    };
    static const QHash<QString, QString> Reads{
        {QStringLiteral("LEAGUEURL"), QStringLiteral("Loading the leagues")},
        {QStringLiteral("LLOFFERURL"), QStringLiteral("Loading the fixtures")},
        {QStringLiteral("EVENTLISTURL"), QStringLiteral("Loading the event")},
        {QStringLiteral("ALPHACODELISTURL"), QStringLiteral("Loading the offer codes")},
        {QStringLiteral("PREBETEVENTLISTURL"), QStringLiteral("Loading the prepared coupon")},
        {QStringLiteral("GETREPORT"), QStringLiteral("Loading the account report")},
        {QStringLiteral("STRDATA"), QStringLiteral("Loading the interface texts")},
        {QStringLiteral("TERMPARAMS"), QStringLiteral("Loading the terminal parameters")},
        {QStringLiteral("GETWIN"), QStringLiteral("Looking up the receipt")},
        {QStringLiteral("REQUESTPAYOUT"), QStringLiteral("Looking up the payout request")},
    };
    // The table keys are upper case, so "place" finds PLACE; a key added in lower case would not
    // be found.
    const QString name = command.toUpper();
    if (const auto found = Binding.constFind(name); found != Binding.constEnd())
        return {found.value() + QStringLiteral(": the answer is awaited, since it cannot be "
                                               "called back once sent."),
                false};
    // GETWIN gives "Looking up the receipt" and true. A name in neither table also gives true, so
    // a new command that books something must be added to Binding or the agent could cancel it.
    const auto read = Reads.constFind(name);
    return {read != Reads.constEnd() ? read.value() : QStringLiteral("Waiting for the server"),
            true};
}

// The application object must exist by now. The view is not owned and has to outlive this block,
// because the filter calls it on input events; it may be null.
TInputBlock::TInputBlock(const TRequestWaitView* view) : view(view) {
    QCoreApplication::instance()->installEventFilter(this);
}

TInputBlock::~TInputBlock() {
    QCoreApplication::instance()->removeEventFilter(this);
}

// Other types, such as paint and timer events, fall to the default and pass, so windows keep
// redrawing while input is held back.
bool TInputBlock::IsInput(int eventType) {
    switch (eventType) {
    case QEvent::MouseButtonPress:
    case QEvent::MouseButtonRelease:
    case QEvent::MouseButtonDblClick:
    case QEvent::MouseMove:
    case QEvent::KeyPress:
    case QEvent::KeyRelease:
    case QEvent::Shortcut:
    case QEvent::ShortcutOverride:
    case QEvent::Wheel:
    case QEvent::TouchBegin:
    case QEvent::TouchUpdate:
    case QEvent::TouchEnd:
    case QEvent::ContextMenu:
        return true;
    default:
        return false;
    }
}

// Returning true makes Qt drop the event. With a null view nobody owns the receiver, so input is
// dropped for every object.
bool TInputBlock::eventFilter(QObject* watched, QEvent* event) {
    return IsInput(event->type()) && !(view && view->Owns(watched));
}
