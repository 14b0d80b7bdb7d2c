#include "platform/Skin.h"

#include "platform/ProgramDir.h"
#include "platform/UserFile.h"

#include <QApplication>
#include <QEvent>
#include <QFile>
#include <QPushButton>
#include <QWidget>

namespace vexta {

TSkin::TSkin(QObject* parent) : QObject(parent) {}

TSkin::~TSkin()
{
    if (active_ && qApp)
        qApp->removeEventFilter(this);
}

void TSkin::SetSkinFile(const QString& fileName)
{
    fileName_ = fileName;
}

bool TSkin::SetActive(bool active)
{
    if (!active) {
        const bool was = active_;
        Unskin();
        if (was)
            emit SkinChanged();
        return true;
    }
    // A style sheet is some KB.
    TUserFile file(ResolveInProgramDir(fileName_));
    if (fileName_.isEmpty() || !file.Open(4 << 20, QIODevice::Text)) {
        Unskin();
        return false;
    }
    Unskin();
    sheet_ = QString::fromUtf8(file.readAll());
    active_ = true;
    qApp->installEventFilter(this);
    for (QWidget* window : QApplication::topLevelWidgets())
        SkinWindow(window);
    emit SkinChanged();
    return true;
}

QColor TSkin::SkinColor() const
{
    if (!active_)
        return QColor();
    // Let the style sheet engine say what a button of this skin looks like.
    QWidget probe;
    probe.setStyleSheet(sheet_);
    QPushButton button(&probe);
    button.ensurePolished();
    return button.palette().color(QPalette::Button);
}

void TSkin::SkinWindow(QWidget* window)
{
    if (!active_ || !window || !window->isWindow() || window->property("tag").toInt() == kNoSkinTag)
        return;
    if (window->styleSheet() == sheet_)
        return;
    window->setStyleSheet(sheet_);
    skinned_.emplace_back(window);
}

bool TSkin::eventFilter(QObject* watched, QEvent* event)
{
    if (event->type() == QEvent::Show && watched->isWidgetType())
        SkinWindow(static_cast<QWidget*>(watched));
    return false;
}

void TSkin::Unskin()
{
    if (active_)
        qApp->removeEventFilter(this);
    for (const QPointer<QWidget>& window : skinned_) {
        if (window && window->styleSheet() == sheet_)
            window->setStyleSheet(QString());
    }
    skinned_.clear();
    sheet_.clear();
    active_ = false;
}

}  // namespace vexta
