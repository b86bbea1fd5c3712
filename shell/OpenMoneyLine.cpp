/*
 * Shows the terminal's unsettled ledger entries and lets the agent check them again. The ledger
 * holds the state: each method reads it afresh, and Refresh turns what it finds into text,
 * visibility and the OpenChanged signal. Both ways of checking therefore end with Refresh, or the
 * line would go on showing an entry that has just been settled.
 */
#include "shell/OpenMoneyLine.h"

#include "comms/WebSession.h"
#include "ledger/windows/MoneyCheckPrompt.h"
#include "platform/widgets/Messages.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>

TOpenMoneyLine::TOpenMoneyLine(QWidget* parent)
    : QWidget(parent), labOpen(new QLabel(this)), btnCheckAgain(new QPushButton(this)) {
    setObjectName(QStringLiteral("OpenMoneyLine"));
    labOpen->setObjectName(QStringLiteral("labOpen"));
    labOpen->setTextFormat(Qt::PlainText);
    labOpen->setStyleSheet(QStringLiteral("color: #b00000; font-weight: bold"));
    btnCheckAgain->setObjectName(QStringLiteral("btnCheckAgain"));
    btnCheckAgain->setText(QStringLiteral("Check again"));
    auto* layout = new QHBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(labOpen, 1);
    layout->addWidget(btnCheckAgain);
    connect(btnCheckAgain, &QPushButton::clicked, this, &TOpenMoneyLine::btnCheckAgainClick);
    hide();
}

bool TOpenMoneyLine::Refresh() {
    const QList<TLedgerEntry> open = MoneyLedger().Open(AgentData.TerminalId);
    // With terminal number 0 nothing counts as open, whatever the ledger lists.
    const bool any = !open.isEmpty() && AgentData.TerminalId != 0;
    if (any) {
        QString text = open.first().Title() + QStringLiteral(": outcome unknown");
        // Three open entries read as the first one's title, then ": outcome unknown (and 2 more)".
        if (open.size() > 1)
            text += QStringLiteral(" (and %1 more)").arg(open.size() - 1);
        labOpen->setText(text);
    }
    if (any != isVisible()) {
        setVisible(any);
        emit OpenChanged(any);
    }
    return any;
}

void TOpenMoneyLine::btnCheckAgainClick() {
    const QList<TLedgerEntry> open = MoneyLedger().Open(AgentData.TerminalId);
    // The list may have emptied since the button was shown, and first() needs an entry.
    if (!open.isEmpty())
        TMoneyCheckPrompt::CheckAgain(open.first());
    Refresh();
}

void TOpenMoneyLine::CheckAll() {
    TMoneyLedger& ledger = MoneyLedger();
    const QList<TLedgerEntry> open = ledger.Open(AgentData.TerminalId);
    // A file set aside is told once per name, as toldSetAside holds the last one told. A ledger
    // problem is told at every call, except the one that tells of a set-aside file.
    if (!ledger.SetAside().isEmpty() && toldSetAside != ledger.SetAside()) {
        toldSetAside = ledger.SetAside();
        platform::ShowMessage(
            QStringLiteral("The money ledger could not be read whole. It is kept unchanged as ") +
            toldSetAside +
            QStringLiteral(" and a new one was begun: money requests whose outcome was unknown "
                           "before are not checked by this terminal. Ask for the file to be "
                           "looked at, and check those requests in the account report."));
    } else if (!ledger.Problem().isEmpty()) {
        platform::ShowMessage(ledger.Problem() +
                              QStringLiteral(".\n\nMoney requests are not sent while the money "
                                             "ledger cannot keep them."));
    }
    // Runs over the list taken at the start, so entries settled on the way do not disturb the
    // loop.
    for (const TLedgerEntry& entry : open)
        TMoneyCheckPrompt::CheckAgain(entry);
    Refresh();
}
