#pragma once

#include <QString>
#include <QStringList>

// The countries a window's dialling-code list offers, from the list the connection holds for
// the run (fetched from the server the first time).
struct TDiallingCodes {
    // False when the list could not be fetched.
    bool Loaded = false;
    // One line per country: its name, ", " and its code.
    QStringList Countries;
    // The terminal's own dialling code, the one a number goes out with unless a country is
    // chosen.
    QString OwnCode;
    // The line of the terminal's own code ("Country, code"); empty when no country has it.
    QString OwnLine;
    // Not loaded: the fault the fetch met, when it met one (empty when the server said no).
    QString Fault;

    // The countries marked as EU members, or the others.
    static TDiallingCodes Load(bool euOnly);
    // What the agent is told when the window named windowTitle gets no codes: the fault,
    // when there was one, and then why the window closes.
    QStringList FailureMessages(const QString& windowTitle) const;
};
