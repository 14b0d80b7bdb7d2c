// Message boxes and the one-line input box.
//
// Every window reports and asks through these functions. The program shows real Qt dialogs; a test
// switches to scripted answers (ScriptedMessages) so that no test ever blocks on a dialog, and reads back
// every text that was shown.
#pragma once

#include <QString>

#include <deque>
#include <optional>
#include <vector>

class QWidget;

namespace vexta {

// Dialog types.
enum TMsgDlgType { mtWarning = 0, mtError = 1, mtInformation = 2, mtConfirmation = 3 };

// The buttons a box shows: a set of flags. A type of its own, apart from the answer a box gives, so
// that comparing an answer with a button flag does not compile.
class TMsgDlgButtons {
public:
    constexpr TMsgDlgButtons() = default;
    constexpr explicit TMsgDlgButtons(unsigned bits) : bits_(bits) {}
    constexpr unsigned Bits() const { return bits_; }
    constexpr bool Empty() const { return bits_ == 0; }
    // True when every button of b is in this set.
    constexpr bool Has(TMsgDlgButtons b) const { return b.bits_ != 0 && (bits_ & b.bits_) == b.bits_; }
    friend constexpr TMsgDlgButtons operator|(TMsgDlgButtons a, TMsgDlgButtons b)
    {
        return TMsgDlgButtons(a.bits_ | b.bits_);
    }
    friend constexpr bool operator==(TMsgDlgButtons, TMsgDlgButtons) = default;

private:
    unsigned bits_ = 0;
};

inline constexpr TMsgDlgButtons mbYes{1};
inline constexpr TMsgDlgButtons mbNo{2};
inline constexpr TMsgDlgButtons mbOK{4};
inline constexpr TMsgDlgButtons mbCancel{8};
inline constexpr TMsgDlgButtons mbYesNo = mbYes | mbNo;
inline constexpr TMsgDlgButtons mbYesNoCancel = mbYes | mbNo | mbCancel;
inline constexpr TMsgDlgButtons mbOKCancel = mbOK | mbCancel;

// The answer of a box: the button pressed (Cancel also for a box closed by Escape).
enum class TModalResult { Ok = 1, Cancel = 2, Yes = 6, No = 7 };
inline constexpr TModalResult mrOk = TModalResult::Ok;
inline constexpr TModalResult mrCancel = TModalResult::Cancel;
inline constexpr TModalResult mrYes = TModalResult::Yes;
inline constexpr TModalResult mrNo = TModalResult::No;

// The answers a box with these buttons can give (a box without buttons shows OK).
bool IsAnswerOf(TModalResult answer, TMsgDlgButtons buttons);

class IMessageService {
public:
    virtual ~IMessageService() = default;
    virtual TModalResult MessageBox(const QString& msg, int dlgType, TMsgDlgButtons buttons, int helpCtx) = 0;
    // False on Cancel; value holds the proposed text on entry and the typed text on OK.
    virtual bool InputQuery(const QString& caption, const QString& prompt, QString& value) = 0;
};

// Modal box; returns mrOk, mrCancel, mrYes or mrNo.
TModalResult ShowMessageBox(const QString& msg, int dlgType, TMsgDlgButtons buttons, int helpCtx = 0);
// The program's way to report any failure: an error box with OK.
void ShowError(const QString& msg);
// An information box with OK.
void ShowMessage(const QString& msg);
// A Yes/No confirmation; true for Yes.
bool AskYesNo(const QString& msg);
bool InputQuery(const QString& caption, const QString& prompt, QString& value);
// The text typed, or def on Cancel.
QString InputBox(const QString& caption, const QString& prompt, const QString& def);

// The service in use (Qt dialogs unless replaced); the caller keeps ownership of what it installs.
IMessageService& Messages();
void SetMessageService(IMessageService* service);  // nullptr restores the Qt dialogs

// The Qt dialogs, parented to the active window.
class QtMessageService : public IMessageService {
public:
    TModalResult MessageBox(const QString& msg, int dlgType, TMsgDlgButtons buttons, int helpCtx) override;
    bool InputQuery(const QString& caption, const QString& prompt, QString& value) override;
};

// Scripted answers for tests. Answers are taken in order; with none queued a box answers OK when it
// has OK, else No, else Cancel, and an input box is cancelled. A box answers only as the real box can:
// a queued answer that is none of the box's buttons stops the program with a message naming the box.
class ScriptedMessages : public IMessageService {
public:
    struct Shown {
        QString text;
        int dlgType = 0;
        TMsgDlgButtons buttons;
        bool input = false;  // an input box: text is its prompt
    };

    // Installs a fresh script as the service, for the life of the object.
    ScriptedMessages();
    ~ScriptedMessages() override;

    void Answer(TModalResult result) { answers_.push_back(result); }
    void Input(std::optional<QString> text) { inputs_.push_back(std::move(text)); }

    const std::vector<Shown>& Log() const { return shown_; }
    std::vector<QString> Texts() const;
    QString LastText() const { return shown_.empty() ? QString() : shown_.back().text; }
    int Count() const { return int(shown_.size()); }
    void Clear() { shown_.clear(); }

    TModalResult MessageBox(const QString& msg, int dlgType, TMsgDlgButtons buttons, int helpCtx) override;
    bool InputQuery(const QString& caption, const QString& prompt, QString& value) override;

private:
    std::deque<TModalResult> answers_;
    std::deque<std::optional<QString>> inputs_;
    std::vector<Shown> shown_;
    IMessageService* previous_ = nullptr;
};

}  // namespace vexta
