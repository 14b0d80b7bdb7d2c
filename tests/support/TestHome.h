// A temporary program folder for one test process: VEXTA_HOME and XDG_CONFIG_HOME point into it.
#pragma once

#include <QString>
#include <QTemporaryDir>

namespace vexta::test {

class TestHome {
public:
    TestHome();
    ~TestHome();
    QString Path() const { return dir_.path(); }
    // The source tree, for fixture files: tests/<relative>.
    static QString Fixture(const QString& relative);

private:
    QTemporaryDir dir_;
    QByteArray oldHome_;
    QByteArray oldConfig_;
};

}  // namespace vexta::test
