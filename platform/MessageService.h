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

// Button set bits.
enum TMsgDlgBtn { mbYes = 1, mbNo = 2, mbOK = 4, mbCancel = 8 };
constexpr int mbYesNo = mbYes | mbNo;
constexpr int mbYesNoCancel = mbYes | mbNo | mbCancel;
constexpr int mbOKCancel = mbOK | mbCancel;

// Results.
constexpr int mrOk = 1;
constexpr int mrCancel = 2;
constexpr int mrYes = 6;
constexpr int mrNo = 7;

class IMessageService {
public:
    virtual ~IMessageService() = default;
    virtual int MessageBox(const QString& msg, int dlgType, int buttons, int helpCtx) = 0;
    // False on Cancel; value holds the proposed text on entry and the typed text on OK.
    virtual bool InputQuery(const QString& caption, const QString& prompt, QString& value) = 0;
};

// Modal box; returns mrOk, mrCancel, mrYes or mrNo.
int ShowMessageBox(const QString& msg, int dlgType, int buttons, int helpCtx = 0);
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
    int MessageBox(const QString& msg, int dlgType, int buttons, int helpCtx) override;
    bool InputQuery(const QString& caption, const QString& prompt, QString& value) override;
};

// Scripted answers for tests. Answers are taken in order; with none queued a box answers OK when it
// has OK, else No, else Cancel, and an input box is cancelled.
class ScriptedMessages : public IMessageService {
public:
    struct Shown {
        QString text;
        int dlgType = 0;
        int buttons = 0;
        bool input = false;  // an input box: text is its prompt
    };

    // Installs a fresh script as the service, for the life of the object.
    ScriptedMessages();
    ~ScriptedMessages() override;

    void Answer(int result) { answers_.push_back(result); }
    void Input(std::optional<QString> text) { inputs_.push_back(std::move(text)); }

    const std::vector<Shown>& Log() const { return shown_; }
    std::vector<QString> Texts() const;
    QString LastText() const { return shown_.empty() ? QString() : shown_.back().text; }
    int Count() const { return int(shown_.size()); }
    void Clear() { shown_.clear(); }

    int MessageBox(const QString& msg, int dlgType, int buttons, int helpCtx) override;
    bool InputQuery(const QString& caption, const QString& prompt, QString& value) override;

private:
    std::deque<int> answers_;
    std::deque<std::optional<QString>> inputs_;
    std::vector<Shown> shown_;
    IMessageService* previous_ = nullptr;
};

}  // namespace vexta
