// Vexta: a station log for radio amateurs.
#include "core/Launch.h"

#include <QApplication>

int main(int argc, char** argv)
{
    QApplication app(argc, argv);
    QApplication::setApplicationName("Vexta");
    return vexta::RunProgram(app);
}
