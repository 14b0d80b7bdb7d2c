// The keyboard window "Cw/Rtty Keyboard  <ESC> to close": typed characters go out one by one as CW, or,
// with a digital terminal in use, into that terminal's transmission.
#pragma once

#include "core/WindowRegistry.h"

#include <QDialog>

class QPlainTextEdit;

namespace vexta {

class TDigitalForm;

class TCwKeyboard : public QDialog, public IBusWindow {
    Q_OBJECT
public:
    explicit TCwKeyboard(TWindowRegistry& windows = Windows(), QWidget* parent = nullptr);

    bool ExecuteAction(TCommandAction&) override { return false; }
    QWidget* Form() override { return this; }

    // Space, , - . / the digits, ? and A..Z go out as CW; other keys are only typed.
    static bool SendsAsCw(QChar c);
    // One typed key (upper-cased): to the terminal in use, or as CW.
    void Key(QChar c);
    QPlainTextEdit* TypingArea() const { return typing_; }

protected:
    void showEvent(QShowEvent* event) override;
    void done(int result) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    TDigitalForm* Terminal() const;
    TWindowRegistry& windows_;
    QPlainTextEdit* typing_;
    bool keyboardTx_ = false;
};

}  // namespace vexta
