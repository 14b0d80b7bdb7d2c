#include "tests/support/TestHome.h"

#include <QDir>

namespace vexta::test {

TestHome::TestHome()
    : dir_(QDir::tempPath() + "/vexta-test-XXXXXX"),
      oldHome_(qgetenv("VEXTA_HOME")),
      oldConfig_(qgetenv("XDG_CONFIG_HOME"))
{
    QDir().mkpath(dir_.path() + "/config");
    qputenv("VEXTA_HOME", dir_.path().toUtf8());
    qputenv("XDG_CONFIG_HOME", (dir_.path() + "/config").toUtf8());
}

TestHome::~TestHome()
{
    qputenv("VEXTA_HOME", oldHome_);
    qputenv("XDG_CONFIG_HOME", oldConfig_);
}

QString TestHome::Fixture(const QString& relative)
{
    QString root = qEnvironmentVariable("VEXTA_TEST_SOURCE_DIR");
    if (root.isEmpty())
        root = QStringLiteral(VEXTA_SOURCE_DIR);
    return root + "/tests/" + relative;
}

}  // namespace vexta::test
