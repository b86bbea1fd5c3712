#pragma once

// What an updater's exit code means, for the updater that ends with it and for the terminal
// and Pellam that run it. Each code has one meaning, so that "nothing installed" can never be
// read as "installed, close for the restart". Any other code (a crash, a program that is not
// ours) counts as failed.
enum class TUpdateExit : int {
    UpToDate = 0,   // nothing newer was offered, or the offered version is installed already
    Installed = 10, // a newer version is installed: the program that ran it closes to restart
    Refused = 11,   // the offered package was not believed (bad signature, not a version)
    Failed = 12,    // it could not be fetched or installed; the installed version is unchanged
};

inline TUpdateExit UpdateExitOf(int code) {
    switch (code) {
    case int(TUpdateExit::UpToDate):
        return TUpdateExit::UpToDate;
    case int(TUpdateExit::Installed):
        return TUpdateExit::Installed;
    case int(TUpdateExit::Refused):
        return TUpdateExit::Refused;
    default:
        return TUpdateExit::Failed;
    }
}

// The codes as the programs' --help gives them.
#define KALVIO_UPDATE_EXIT_HELP                                                                    \
    "Exit code: 0 up to date or nothing offered, 10 a newer version is installed,\n"               \
    "11 the offered package was refused, 12 it could not be fetched or installed.\n"
