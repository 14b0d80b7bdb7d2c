#include "platform/LoopbackListen.h"

#include <QFileInfo>

namespace vexta {

namespace {
constexpr const char* kLoopbackModule = VEXTA_MODULE_DIR "/libvexta_loopback.so";
}  // namespace

QString LoopbackListenModule()
{
    const QString path = QString::fromUtf8(kLoopbackModule);
    return QFileInfo(path).isFile() ? path : QString();
}

bool KeepListenersOnLoopback(QProcessEnvironment& environment)
{
    const QString module = LoopbackListenModule();
    if (module.isEmpty())
        return false;
    const QString preload = environment.value("LD_PRELOAD");
    environment.insert("LD_PRELOAD", preload.isEmpty() ? module : module + ":" + preload);
    return true;
}

}  // namespace vexta
