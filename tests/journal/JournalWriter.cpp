// A terminal that does nothing but print receipts through the journal, for the test that kills
// it mid-print: receipt i is numbered i and draws Lines texts, each naming its number, so a
// torn receipt would show as one with fewer lines or another number.
//
//   journal_writer <journal file> <count, 0 = until killed>

#include "journal/JournaledPrint.h"
#include "platform/RecordingPrintSurface.h"
#include "platform/widgets/Messages.h"

#include <QCoreApplication>
#include <cstdio>

int main(int argc, char** argv) {
    if (argc != 3) {
        std::fprintf(stderr, "usage: %s journal count\n", argv[0]);
        return 64;
    }
    QCoreApplication app(argc, argv);
    constexpr int Lines = 400;
    platform::TScriptedMessages messages;
    platform::TRecordingPrintSurface printer;
    TReceiptJournal journal(QString::fromLocal8Bit(argv[1]));
    platform::ScopedAppObject<TReceiptJournal> installed(journal);
    const long count = std::atol(argv[2]);
    for (long i = 1; count == 0 || i <= count; ++i) {
        const QString number = QString::number(i);
        PrintJournaled({TReceiptKind::Bet, number, i * 100, 0}, [&] {
            // The surface in force is the journal's, in front of the printer.
            platform::TPrintSurface& surface = platform::PrintSurface();
            surface.BeginDoc();
            for (int line = 0; line < Lines; ++line)
                surface.TextOut(0, line * 20,
                                QStringLiteral("receipt %1 line %2").arg(number).arg(line));
            surface.EndDoc();
        });
        // The recording printer keeps every job: forget them, the journal is what is tested.
        printer.Ops.clear();
        if (!messages.Shown.isEmpty()) {
            std::fprintf(stderr, "%s\n", qPrintable(messages.Shown.join(u'\n')));
            return 1;
        }
    }
    return 0;
}
