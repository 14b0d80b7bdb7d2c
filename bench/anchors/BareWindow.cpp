// A bare Qt window, the start-up benchmark's reference: the application object and one main window
// with what every such window has (a menu bar, a tool bar, a status bar and a line of text, so its first
// paint loads a font as the program's does), linked with Qt Widgets alone. At its first paint it writes
// "first paint" and closes, as the program's control panel does for the benchmark.
#include <QApplication>
#include <QLabel>
#include <QMainWindow>
#include <QMenuBar>
#include <QMetaObject>
#include <QStatusBar>
#include <QToolBar>

#include <cstdio>

namespace {

class TBareWindow : public QMainWindow {
public:
    TBareWindow()
    {
        QMenu* file = menuBar()->addMenu("&File");
        file->addAction("E&xit", this, &QWidget::close);
        menuBar()->addMenu("&Windows")->addAction("&Logbook");
        menuBar()->addMenu("&Help")->addAction("&About");
        QToolBar* tools = addToolBar("Tools");
        tools->addAction("Logbook");
        tools->addAction("Contest");
        setCentralWidget(new QLabel("Control panel"));
        statusBar()->showMessage("Ready");
    }

protected:
    void paintEvent(QPaintEvent* event) override
    {
        QMainWindow::paintEvent(event);
        if (painted_)
            return;
        painted_ = true;
        std::fputs("first paint\n", stdout);
        std::fflush(stdout);
        QMetaObject::invokeMethod(this, &QWidget::close, Qt::QueuedConnection);
    }

private:
    bool painted_ = false;
};

}  // namespace

int main(int argc, char** argv)
{
    QApplication app(argc, argv);
    TBareWindow window;
    window.setWindowTitle("Bare window");
    window.resize(480, 160);
    window.show();
    return app.exec();
}
