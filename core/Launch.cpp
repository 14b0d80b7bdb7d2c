#include "core/Launch.h"

#include <QApplication>
#include <QMainWindow>

namespace vexta {

int RunProgram(QApplication& app)
{
    QMainWindow panel;
    panel.setWindowTitle("Vexta");
    panel.show();
    return app.exec();
}

}  // namespace vexta
