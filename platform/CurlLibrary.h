// libcurl, loaded when mail is first sent rather than with the program: the library and the dozen it
// pulls in (TLS, Kerberos, LDAP, SSH) cost every start a good part of its dynamic loading, and most
// sessions never send a mail.
#pragma once

#include <curl/curl.h>

#include <QString>

namespace vexta {

// The libcurl calls the program makes, resolved from the installed library.
struct TCurlLibrary {
    CURLcode (*GlobalInit)(long flags) = nullptr;
    CURL* (*EasyInit)() = nullptr;
    CURLcode (*EasySetopt)(CURL* curl, CURLoption option, ...) = nullptr;
    CURLcode (*EasyPerform)(CURL* curl) = nullptr;
    void (*EasyCleanup)(CURL* curl) = nullptr;
    const char* (*EasyStrerror)(CURLcode code) = nullptr;
    curl_slist* (*SlistAppend)(curl_slist* list, const char* text) = nullptr;
    void (*SlistFreeAll)(curl_slist* list) = nullptr;
};

// The library, loaded and initialised (curl_global_init) on the first call, from any thread; nullptr
// when it cannot be loaded, with the reason in *error.
const TCurlLibrary* CurlLibrary(QString* error = nullptr);

}  // namespace vexta
