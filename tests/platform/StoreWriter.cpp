// A second program on the same store, for the tests that need one: writes numbered values
// under one name, as fast as it can, and exits 0 when every write succeeded.
//
//   registry_store_writer <store file> <value name> <count, 0 = until killed> <payload length>
//
// Value i is "i:" followed by the payload, every character of it the letter ('a' + i % 26),
// so a torn write would show as a mixed payload.

#include "platform/SqliteRegistryStore.h"
#include "platform/widgets/Messages.h"

#include <QString>
#include <cstdio>

int main(int argc, char** argv) {
    if (argc != 5) {
        std::fprintf(stderr, "usage: %s store name count payload\n", argv[0]);
        return 64;
    }
    // The store reports its problems as messages: recorded here, there is no screen.
    platform::TScriptedMessages messages;
    platform::TSqliteRegistryStore store(QString::fromLocal8Bit(argv[1]));
    const QString name = QString::fromLocal8Bit(argv[2]);
    const long count = std::atol(argv[3]);
    const int payload = std::atoi(argv[4]);
    const QString key = QStringLiteral("Test");
    if (!store.CreateKey(key)) {
        std::fprintf(stderr, "creating the key failed: %s\n", qPrintable(store.Problem()));
        return 1;
    }
    // Built once, so that the loop spends its time in the store.
    QStringList payloads;
    for (char16_t letter = u'a'; letter <= u'z'; ++letter)
        payloads.append(QString(payload, QChar(letter)));
    for (long i = 1; count == 0 || i <= count; ++i) {
        const QString value = QString::number(i) + u':' + payloads[i % 26];
        if (!store.WriteValue(key, name, platform::TRegData(value))) {
            std::fprintf(stderr, "write %ld failed: %s\n", i, qPrintable(store.Problem()));
            return 1;
        }
    }
    return messages.Shown.isEmpty() ? 0 : 2;
}
