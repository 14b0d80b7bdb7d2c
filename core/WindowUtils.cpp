#include "core/WindowUtils.h"

#include "core/AppState.h"

#include <QAbstractSpinBox>
#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QEvent>
#include <QFontDatabase>
#include <QGroupBox>
#include <QLineEdit>
#include <QListView>
#include <QPlainTextEdit>
#include <QRadioButton>
#include <QScreen>
#include <QShortcut>
#include <QTextEdit>
#include <QTimer>
#include <QWindow>

#include <algorithm>

namespace vexta {

namespace {

enum class TControlKind { Other, EditLike, PanelLike };

bool IsRadioGroup(const QWidget* w)
{
    auto box = qobject_cast<const QGroupBox*>(w);
    return box && !box->findChildren<QRadioButton*>(Qt::FindDirectChildrenOnly).isEmpty();
}

TControlKind KindOf(const QWidget* w)
{
    if (qobject_cast<const QLineEdit*>(w) || qobject_cast<const QTextEdit*>(w) ||
        qobject_cast<const QPlainTextEdit*>(w) || qobject_cast<const QAbstractSpinBox*>(w) ||
        qobject_cast<const QComboBox*>(w) || qobject_cast<const QListView*>(w))
        return TControlKind::EditLike;
    if (qobject_cast<const QCheckBox*>(w) || IsRadioGroup(w))
        return TControlKind::PanelLike;
    return TControlKind::Other;
}

void Paint(QWidget* w, TControlKind kind, const QColor& color)
{
    QPalette p = w->palette();
    if (kind == TControlKind::EditLike) {
        p.setColor(QPalette::Base, color);
        if (qobject_cast<QComboBox*>(w))
            p.setColor(QPalette::Button, color);  // a drop-down list is drawn as a button
    } else {
        p.setColor(QPalette::Window, color);
        w->setAutoFillBackground(true);
    }
    w->setPalette(p);
}

// One per dialog, owned by it.
class TFocusColouring : public QObject {
public:
    using QObject::QObject;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        if (event->type() == QEvent::FocusIn)
            HighlightControl(static_cast<QWidget*>(watched));
        else if (event->type() == QEvent::FocusOut)
            UnhighlightControl(static_cast<QWidget*>(watched));
        return false;
    }
};

// Fits its window again once it is on the screen, and again while it is shown: when it grows (a frame of
// its own appears) and when the window manager's title bar and borders arrive around it (the first fit
// on an X11 desktop comes before them). A move by the user alone leaves it where it was put.
class TFitWhenShown : public QObject {
public:
    // Found again by its name: without a meta-object of its own, findChild<TFitWhenShown*> would take any
    // child of the window for it.
    static constexpr const char* Name = "vexta_fit_when_shown";
    explicit TFitWhenShown(QObject* parent) : QObject(parent) { setObjectName(Name); }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        auto* form = static_cast<QWidget*>(watched);
        const QEvent::Type type = event->type();
        const bool shown = type == QEvent::Show;
        const bool grown = type == QEvent::Resize && form->isVisible();
        // The frame arrives without an event of its own: a window placed before it keeps its place on the
        // screen while the title bar goes around it (above the screen for a window at the top). It is
        // seen at the next move, paint or activation.
        const bool framed = (type == QEvent::Move || type == QEvent::Paint || type == QEvent::WindowActivate ||
                             type == QEvent::ActivationChange) &&
                            form->isVisible() && Margins(form) != margins_;
        if (shown || grown || framed)
            QTimer::singleShot(0, this, [this, form] {
                MoveIntoWorkArea(form);
                margins_ = Margins(form);
            });
        return false;
    }

private:
    static QSize Margins(const QWidget* form) { return FrameGeometry(form).size() - form->size(); }
    QSize margins_;
};

}  // namespace

void RouteFocusColouring(QWidget* dialog)
{
    if (!dialog)
        return;
    auto* router = new TFocusColouring(dialog);
    for (QWidget* w : dialog->findChildren<QWidget*>())
        if (KindOf(w) != TControlKind::Other)
            w->installEventFilter(router);
}

void ReadWorkArea()
{
    const QScreen* screen = QGuiApplication::primaryScreen();
    if (!screen)
        return;
    const QRect area = screen->availableGeometry();
    WorkAreaLeft = area.x();
    WorkAreaTop = area.y();
    WorkAreaRight = area.x() + area.width();  // one past the last column, as the desktop reports it
    WorkAreaBottom = area.y() + area.height();
    WorkAreaWidth = WorkAreaRight - WorkAreaLeft;
    WorkAreaHeight = WorkAreaBottom - WorkAreaTop;
}

void FitFormToWorkArea(QWidget* form)
{
    if (!form)
        return;
    if (!form->findChild<QObject*>(TFitWhenShown::Name, Qt::FindDirectChildrenOnly))
        form->installEventFilter(new TFitWhenShown(form));
    MoveIntoWorkArea(form);
}

namespace {

class TFixedFontWhenShown : public QObject {
public:
    explicit TFixedFontWhenShown(QWidget* view) : QObject(view) { view->installEventFilter(this); }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        if (watched == parent() && event->type() == QEvent::Show) {
            watched->removeEventFilter(this);
            static_cast<QWidget*>(watched)->setFont(QFontDatabase::systemFont(QFontDatabase::FixedFont));
            deleteLater();
        }
        return false;
    }
};

}  // namespace

void UseFixedFontWhenShown(QWidget* view)
{
    if (view)
        new TFixedFontWhenShown(view);
}

void CloseOnEscape(QWidget* window)
{
    if (!window)
        return;
    auto* escape = new QShortcut(QKeySequence(Qt::Key_Escape), window);
    escape->setContext(Qt::WindowShortcut);
    QObject::connect(escape, &QShortcut::activated, window, &QWidget::close);
}

void MoveIntoWorkArea(QWidget* form)
{
    // Before the screen's work area is known there is nothing to fit into.
    if (!form || DualMonitors || WorkAreaRight <= WorkAreaLeft || WorkAreaBottom <= WorkAreaTop)
        return;
    const QRect frame = FrameGeometry(form);
    // The work area of the screen the window is on: the desktop's on the primary screen, another
    // screen's own, so that a window opens on the screen it is shown on.
    int areaLeft = WorkAreaLeft, areaTop = WorkAreaTop, areaRight = WorkAreaRight, areaBottom = WorkAreaBottom;
    const QScreen* screen = QGuiApplication::screenAt(frame.center());
    if (screen && screen != QGuiApplication::primaryScreen()) {
        const QRect area = screen->availableGeometry();
        areaLeft = area.x();
        areaTop = area.y();
        areaRight = area.x() + area.width();
        areaBottom = area.y() + area.height();
    }
    int left = frame.x();
    int top = frame.y();
    if (left < areaLeft)
        left = areaLeft;
    if (left + frame.width() > areaRight)
        left = areaRight - frame.width();
    if (top < areaTop)
        top = areaTop;
    if (top + frame.height() > areaBottom)
        top = areaBottom - frame.height();
    // By the distance to go: move() places the frame when the widget knows its frame, and the inside
    // when it does not; either way the window goes that far.
    if (left != frame.x() || top != frame.y())
        form->move(form->pos() + QPoint(left - frame.x(), top - frame.y()));
}

QRect FrameGeometry(const QWidget* form)
{
    if (!form)
        return QRect();
    const QWindow* window = form->windowHandle();
    if (form->isWindow() && window && window->handle())
        return form->geometry().marginsAdded(window->frameMargins());
    return form->frameGeometry();
}

void HighlightControl(QWidget* control)
{
    if (!control || !DoHighlighting)
        return;
    const TControlKind kind = KindOf(control);
    if (kind != TControlKind::Other)
        Paint(control, kind, HighlightColor.isValid() ? HighlightColor : QColor(Qt::white));
}

void HighlightSender(QObject* sender)
{
    HighlightControl(qobject_cast<QWidget*>(sender));
}

void UnhighlightControl(QWidget* control)
{
    if (!control)
        return;
    const TControlKind kind = KindOf(control);
    if (kind == TControlKind::EditLike)
        Paint(control, kind, QApplication::palette(control).color(QPalette::Base));
    else if (kind == TControlKind::PanelLike)
        Paint(control, kind,
              PanelColor.isValid() ? PanelColor : QApplication::palette(control).color(QPalette::Window));
}

}  // namespace vexta
