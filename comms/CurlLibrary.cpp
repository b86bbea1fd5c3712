/*
 * Opens the system's libcurl with dlopen, looks up by name the functions in the table, and runs
 * the library's global initialisation. Get and Failure both go through one static result, so
 * whichever is called first does the loading and both report on the same attempt. A failed attempt
 * is kept as well and is not tried again.
 */
#include "comms/CurlLibrary.h"

#include <dlfcn.h>
#include <type_traits>

namespace {

// The soname the program was built against, found where the system keeps its libraries.
constexpr const char* CurlSoname = "libcurl.so.4";

struct TLoaded {
    TCurlLibrary Library;
    bool Ok = false;
    QString Failure;
};

TLoaded Load() {
    TLoaded loaded;
    // Never closed: its handles may live until the program ends.
    void* handle = dlopen(CurlSoname, RTLD_NOW | RTLD_LOCAL);
    if (!handle) {
        // Read straight after the failed dlopen, as a later dl call would replace the text.
        loaded.Failure = QString::fromLocal8Bit(dlerror());
        return loaded;
    }
    QString missing;
    // Takes the pointer's type from the curl header, and keeps the first missing name for the
    // message.
    const auto bind = [&](auto& function, const char* name) {
        function =
            reinterpret_cast<std::remove_reference_t<decltype(function)>>(dlsym(handle, name));
        if (!function && missing.isEmpty())
            missing = QString::fromLatin1(name);
    };
    TCurlLibrary& lib = loaded.Library;
    bind(lib.EasyInit, "curl_easy_init");
    bind(lib.EasyCleanup, "curl_easy_cleanup");
    bind(lib.EasyReset, "curl_easy_reset");
    bind(lib.EasySetopt, "curl_easy_setopt");
    bind(lib.EasyGetinfo, "curl_easy_getinfo");
    bind(lib.EasyPerform, "curl_easy_perform");
    bind(lib.EasyStrerror, "curl_easy_strerror");
    bind(lib.SlistAppend, "curl_slist_append");
    bind(lib.SlistFreeAll, "curl_slist_free_all");
    decltype(&curl_global_init) globalInit = nullptr;
    bind(globalInit, "curl_global_init");
    // Checked before the initialisation, since globalInit itself may be the null one.
    if (!missing.isEmpty()) {
        loaded.Failure = QStringLiteral("%1 lacks %2").arg(QLatin1String(CurlSoname), missing);
        return loaded;
    }
    loaded.Ok = globalInit(CURL_GLOBAL_DEFAULT) == CURLE_OK;
    if (!loaded.Ok)
        loaded.Failure =
            QStringLiteral("%1 could not be initialised").arg(QLatin1String(CurlSoname));
    return loaded;
}

const TLoaded& Loaded() {
    // Threads that arrive during the first call wait here until Load has returned.
    static const TLoaded loaded = Load();
    return loaded;
}

} // namespace

const TCurlLibrary* TCurlLibrary::Get() {
    return Loaded().Ok ? &Loaded().Library : nullptr;
}

QString TCurlLibrary::Failure() {
    return Loaded().Failure;
}
