#include "platform/CurlLibrary.h"

#include <dlfcn.h>

namespace vexta {

namespace {

// The soname the development package links against: the same ABI the header describes.
constexpr const char* kCurlSoname = "libcurl.so.4";

struct TLoadedCurl {
    TCurlLibrary Calls;
    QString Error;
    bool Ok = false;
};

template <class T>
bool Resolve(void* handle, const char* name, T& into, QString& error)
{
    into = reinterpret_cast<T>(dlsym(handle, name));
    if (!into && error.isEmpty())
        error = QStringLiteral("%1 has no %2").arg(QLatin1String(kCurlSoname), QLatin1String(name));
    return into != nullptr;
}

TLoadedCurl LoadCurl()
{
    TLoadedCurl loaded;
    void* handle = dlopen(kCurlSoname, RTLD_NOW | RTLD_LOCAL);
    if (!handle) {
        loaded.Error = QString::fromLocal8Bit(dlerror());
        return loaded;
    }
    TCurlLibrary& c = loaded.Calls;
    QString& e = loaded.Error;
    // Every name is looked up, so that the error names each one missing.
    bool all = true;
    for (bool found : {Resolve(handle, "curl_global_init", c.GlobalInit, e), Resolve(handle, "curl_easy_init", c.EasyInit, e),
                       Resolve(handle, "curl_easy_setopt", c.EasySetopt, e),
                       Resolve(handle, "curl_easy_perform", c.EasyPerform, e),
                       Resolve(handle, "curl_easy_cleanup", c.EasyCleanup, e),
                       Resolve(handle, "curl_easy_strerror", c.EasyStrerror, e),
                       Resolve(handle, "curl_slist_append", c.SlistAppend, e),
                       Resolve(handle, "curl_slist_free_all", c.SlistFreeAll, e)})
        all = all && found;
    if (!all)
        return loaded;  // the handle stays open: a half-resolved library is never unloaded under a caller
    const CURLcode init = c.GlobalInit(CURL_GLOBAL_DEFAULT);
    if (init != CURLE_OK) {
        e = QString::fromUtf8(c.EasyStrerror(init));
        return loaded;
    }
    loaded.Ok = true;
    return loaded;
}

}  // namespace

const TCurlLibrary* CurlLibrary(QString* error)
{
    // A function-local static: loaded once, safe from the mail thread and any other.
    static const TLoadedCurl loaded = LoadCurl();
    if (!loaded.Ok) {
        if (error)
            *error = loaded.Error;
        return nullptr;
    }
    return &loaded.Calls;
}

}  // namespace vexta
