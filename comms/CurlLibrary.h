#pragma once

#include <QString>
#include <curl/curl.h>

// libcurl, loaded when the first request is made instead of with the program: its own
// libraries (TLS, Kerberos, LDAP, SSH, ...) loaded at the start, and searched for each symbol
// the program binds, held back the main window's first paint by several milliseconds. Loaded
// on its own, they stay out of the program's symbol search.
struct TCurlLibrary {
    decltype(&curl_easy_init) EasyInit = nullptr;
    decltype(&curl_easy_cleanup) EasyCleanup = nullptr;
    decltype(&curl_easy_reset) EasyReset = nullptr;
    decltype(&curl_easy_setopt) EasySetopt = nullptr;
    decltype(&curl_easy_getinfo) EasyGetinfo = nullptr;
    decltype(&curl_easy_perform) EasyPerform = nullptr;
    decltype(&curl_easy_strerror) EasyStrerror = nullptr;
    decltype(&curl_slist_append) SlistAppend = nullptr;
    decltype(&curl_slist_free_all) SlistFreeAll = nullptr;

    // The library, loaded and initialised at the first call (from any thread); null when it
    // cannot be, and Failure() then says why.
    static const TCurlLibrary* Get();
    static QString Failure();
};
