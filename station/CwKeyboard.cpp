/*
 * Sends each key typed into the keyboard dialog as it is typed. An event filter on the text area
 * turns key presses into characters for Key, which hands them to the RTTY or PSK terminal chosen
 * by DigitalMode, or with neither to the keyer as CW. Showing the dialog opens keyboard
 * transmission on that terminal, and done closes it, with keyboardTx_ pairing the two.
 */
#include "station/CwKeyboard.h"

#include "core/AppState.h"
#include "core/KeyingLinks.h"
#include "station/DigitalForm.h"

#include <QKeyEvent>
#include <QPlainTextEdit>
#include <QVBoxLayout>

namespace vexta {

TCwKeyboard::TCwKeyboard(TWindowRegistry& windows, QWidget* parent)
    : QDialog(parent), windows_(windows), typing_(new QPlainTextEdit)
{
    setWindowTitle("Cw/Rtty Keyboard  <ESC> to close");
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(typing_);
    typing_->installEventFilter(this);
    resize(520, 160);
}

bool TCwKeyboard::SendsAsCw(QChar c)
{
    // ',' to '9' is one run of character codes holding , - . / and the digits, so '/' and '5' pass
    // while '!' and 'a' fail; Key upper-cases first.
    return c == ' ' || c == '?' || (c >= ',' && c <= '9') || (c >= 'A' && c <= 'Z');
}

TDigitalForm* TCwKeyboard::Terminal() const
{
    // DigitalMode 3 picks the MRTTY window and 10 the PSK one; any other mode gives null, and then
    // CW is used.
    if (DigitalMode == 3)
        return windows_.As<TDigitalForm>(TWindowId::MRTTY);
    if (DigitalMode == 10)
        return windows_.As<TDigitalForm>(TWindowId::PSK);
    return nullptr;
}

void TCwKeyboard::showEvent(QShowEvent* event)
{
    typing_->clear();
    if (TDigitalForm* terminal = Terminal()) {
        terminal->BeginKeyboardTx();
        keyboardTx_ = true;
    }
    typing_->setFocus();
    QDialog::showEvent(event);
}

void TCwKeyboard::done(int result)
{
    if (keyboardTx_) {
        // The flag is cleared first so that a second done does not end the transmission twice.
        keyboardTx_ = false;
        if (TDigitalForm* terminal = Terminal())
            terminal->EndKeyboardTx();
    }
    QDialog::done(result);
}

void TCwKeyboard::Key(QChar c)
{
    c = c.toUpper();
    if (TDigitalForm* terminal = Terminal()) {
        terminal->QueueChar(c);
        return;
    }
    // With no terminal, characters outside SendsAsCw are dropped, as is every character when no
    // keyer is found.
    if (SendsAsCw(c)) {
        if (auto* keyer = windows_.As<IKeyerLink>(TWindowId::Keyer))
            keyer->SendCw(this, QString(c));
    }
}

bool TCwKeyboard::eventFilter(QObject* watched, QEvent* event)
{
    if (watched == typing_ && event->type() == QEvent::KeyPress) {
        auto* key = static_cast<QKeyEvent*>(event);
        if (key->key() == Qt::Key_Escape) {
            reject();
            return true;
        }
        QChar c;
        if (key->key() == Qt::Key_Return || key->key() == Qt::Key_Enter)
            c = '\r';
        else if (!key->text().isEmpty())
            c = key->text().at(0);
        if (!c.isNull()) {
            Key(c);
            // Enter is sent as '\r' and then passed on, so the text area starts a new line; other
            // keys are echoed upper-case and consumed, so the lower-case key is not inserted as
            // well.
            if (c != '\r') {
                typing_->insertPlainText(QString(c.toUpper()));
                return true;
            }
        }
    }
    return QDialog::eventFilter(watched, event);
}

}  // namespace vexta
