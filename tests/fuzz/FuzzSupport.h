/*
 * Turns raw fuzzer bytes into text and gives each target the surroundings it runs in. A target
 * calls Environment::Get() so that the application object, store, settings and texts are
 * installed, builds its input with Text, and states its expectations with FUZZ_CHECK, which aborts
 * so that the fuzzer sees a crash. The environment outlives each input and resets nothing, so
 * stored settings and shown messages carry over unless a target clears them.
 */
#pragma once

#include "platform/AppObject.h"
#include "platform/SqliteRegistryStore.h"
#include "platform/widgets/Messages.h"
#include "settings/AppTextStrings.h"
#include "settings/RegistryTermApp.h"

#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>
#include <QString>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <memory>
#include <unistd.h>

// Shared by the fuzz targets: the input as text, an invariant check that stops the run, and
// one process-wide environment (application object, scripted messages, a store on a RAM
// folder) so every input meets the same terminal.
namespace fuzz {

// Any bytes will do: fromUtf8 puts replacement characters for invalid sequences, and the explicit
// size keeps zero bytes inside the text.
inline QString Text(const uint8_t* data, size_t size) {
    return QString::fromUtf8(reinterpret_cast<const char*>(data), qsizetype(size));
}

// The do-while makes the check one statement, so it can stand under an if without braces. Unlike
// assert, it does not depend on NDEBUG.
#define FUZZ_CHECK(condition)                                                                      \
    do {                                                                                           \
        if (!(condition)) {                                                                        \
            std::fprintf(stderr, "invariant failed: %s (%s:%d)\n", #condition, __FILE__,           \
                         __LINE__);                                                                \
            std::abort();                                                                          \
        }                                                                                          \
    } while (0)

class Environment {
public:
    Environment() {
        // QCoreApplication keeps references to argc and argv, so they must live as long as it
        // does.
        static int argc = 1;
        static char name[] = "fuzz";
        static char* argv[] = {name, nullptr};
        app = std::make_unique<QCoreApplication>(argc, argv);
        const QString folder = QFileInfo::exists("/dev/shm") ? "/dev/shm" : QDir::tempPath();
        // The process id in the name keeps fuzzers running side by side out of each other's store.
        storePath = QStringLiteral("%1/kalvio-fuzz-%2.sqlite").arg(folder).arg(getpid());
        store = std::make_unique<platform::TSqliteRegistryStore>(storePath);
        installedStore =
            std::make_unique<platform::ScopedAppObject<platform::TRegistryStore>>(*store);
        settings = std::make_unique<TRegistryTermApp>(QStringLiteral("Kalvio"));
        installedSettings =
            std::make_unique<platform::ScopedAppObject<TRegistryTermApp>>(*settings);
        texts = std::make_unique<TAppTextStrings>(QStringLiteral("Kalvio"));
        installedTexts = std::make_unique<platform::ScopedAppObject<TAppTextStrings>>(*texts);
    }

    static Environment& Get() {
        static Environment environment;
        return environment;
    }

    // Members are destroyed in reverse order, so each installation goes before the object it
    // refers to, and the application object goes last.
    std::unique_ptr<QCoreApplication> app;
    platform::TScriptedMessages messages;
    QString storePath;
    std::unique_ptr<platform::TSqliteRegistryStore> store;
    std::unique_ptr<platform::ScopedAppObject<platform::TRegistryStore>> installedStore;
    std::unique_ptr<TRegistryTermApp> settings;
    std::unique_ptr<platform::ScopedAppObject<TRegistryTermApp>> installedSettings;
    std::unique_ptr<TAppTextStrings> texts;
    std::unique_ptr<platform::ScopedAppObject<TAppTextStrings>> installedTexts;
};

// No blank or control character at either end: what every trimmed reply value promises.
inline bool IsTrimmed(const QString& value) {
    // The empty test comes first because front() and back() need at least one character.
    return value.isEmpty() || (value.front().unicode() > 0x20 && value.back().unicode() > 0x20);
}

} // namespace fuzz
