#include "platform/DesktopUrl.h"

#include <QDesktopServices>

namespace vexta {

namespace {
TUrlOpener& Opener()
{
    static TUrlOpener opener;
    return opener;
}
}  // namespace

bool OpenInBrowser(const QUrl& url)
{
    return Opener() ? Opener()(url) : QDesktopServices::openUrl(url);
}

void SetUrlOpener(TUrlOpener opener)
{
    Opener() = std::move(opener);
}

}  // namespace vexta
