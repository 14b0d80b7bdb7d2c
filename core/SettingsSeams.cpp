/*
 * Holds process-wide hooks and small helpers for the settings windows. The panel sender and the
 * help opener are function-local statics that the Set calls replace and the matching operation
 * calls when one is set; help falls back to a page under the program directory. A shared event
 * filter tints focused input widgets and restores their palettes, and IsDecimalText checks plain
 * dotted numbers.
 */
#include "core/SettingsSeams.h"

#include "core/AppState.h"
#include "platform/MessageService.h"
#include "platform/ProgramDir.h"

#include <QAbstractItemView>
#include <QAbstractSpinBox>
#include <QCheckBox>
#include <QComboBox>
#include <QDesktopServices>
#include <QEvent>
#include <QFile>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QRadioButton>
#include <QTextEdit>
#include <QUrl>
#include <QVariant>
#include <QWidget>

namespace vexta {

namespace {

TPanelSender& PanelSender()
{
    static TPanelSender sender;
    return sender;
}

THelpOpener& HelpOpener()
{
    static THelpOpener opener;
    return opener;
}

bool Colourable(QObject* o)
{
    return qobject_cast<QLineEdit*>(o) || qobject_cast<QAbstractSpinBox*>(o) || qobject_cast<QComboBox*>(o) ||
           qobject_cast<QPlainTextEdit*>(o) || qobject_cast<QTextEdit*>(o) || qobject_cast<QAbstractItemView*>(o);
}

class FocusColors : public QObject {
public:
    using QObject::QObject;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        auto* w = qobject_cast<QWidget*>(watched);
        if (!w)
            return false;
        if (event->type() == QEvent::FocusIn && DoHighlighting && HighlightColor.isValid()) {
            // The original palette is stored only once, so a second focus-in does not save the
            // tinted palette over it.
            if (!w->property("vextaPalette").isValid())
                w->setProperty("vextaPalette", QVariant::fromValue(w->palette()));
            QPalette p = w->palette();
            p.setColor(QPalette::Base, HighlightColor);
            p.setColor(QPalette::Button, HighlightColor);
            w->setPalette(p);
        } else if (event->type() == QEvent::FocusOut) {
            const QVariant saved = w->property("vextaPalette");
            if (saved.isValid())
                w->setPalette(saved.value<QPalette>());
        }
        return false;
    }
};

}  // namespace

void SetPanelSender(TPanelSender sender)
{
    PanelSender() = std::move(sender);
}

void SendToPanel(int code)
{
    // Code 0 is dropped, and nothing is sent while no sender is installed.
    if (code != 0 && PanelSender())
        PanelSender()(code);
}

void SetHelpOpener(THelpOpener opener)
{
    HelpOpener() = std::move(opener);
}

void OpenHelpTopic(const QString& topic)
{
    if (HelpOpener()) {
        HelpOpener()(topic);
        return;
    }
    // The topic "EmailSettings" maps to help/EmailSettings.html under the program directory.
    const QString page = ProgramDir() + "/help/" + topic + ".html";
    if (!QFile::exists(page)) {
        ShowError("No help page for the topic \"" + topic + "\"");
        return;
    }
    QDesktopServices::openUrl(QUrl::fromLocalFile(page));
}

// SetTag and TagOf are the command bus's (core/CommandBus.cpp).

void InstallFocusColors(QWidget* root)
{
    // One filter, owned by root and deleted with it, serves every hooked widget; only the children
    // that exist at this call are hooked.
    auto* filter = new FocusColors(root);
    const auto children = root->findChildren<QWidget*>();
    for (QWidget* w : children)
        if (Colourable(w) || qobject_cast<QCheckBox*>(w) || qobject_cast<QRadioButton*>(w))
            w->installEventFilter(filter);
}

bool IsDecimalText(const QString& text)
{
    if (text.isEmpty())
        return false;
    for (QChar c : text)
        if (!(c.isDigit() && c.unicode() < 128) && c != '.')
            return false;
    // The character check alone passes "1.2.3", so the C-locale parse rejects it; signs, exponents
    // and non-ASCII digits have already failed above.
    bool ok = false;
    QLocale::c().toDouble(text, &ok);
    return ok;
}

}  // namespace vexta
