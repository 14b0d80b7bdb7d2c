// The text editor: shows, edits, saves and prints text and list files. Created at start.
#pragma once

#include "core/CommandBusSender.h"
#include "core/WindowRegistry.h"
#include "core/WindowRegistryFacades.h"

#include <QDialog>
#include <QStringList>

class QAction;
class QPlainTextEdit;
class QPushButton;
class QStatusBar;

namespace vexta {

class TEditor : public QDialog, public IBusWindow, public IEditorFacade {
    Q_OBJECT
public:
    explicit TEditor(QWidget* parent = nullptr);

    // Shows a file; a missing one is reported and the user may pick another. A modal editor ended by
    // Save leaves result() Accepted; one closed otherwise, or never shown, Rejected.
    void ShowFile(const QString& title, const QString& fileName, bool modal) override;
    // Shows text not yet saved under fileName (modified, Save enabled), not modal.
    void ShowList(const QString& title, const QString& fileName, const QStringList& lines);

    bool Save();
    bool SaveAs();
    void Print();

    void SendMsg(int code);
    QWidget* Form() override { return this; }
    bool ExecuteAction(TCommandAction&) override { return false; }

    QString CurrentName() const { return current_; }
    bool Modified() const;
    QPlainTextEdit* Memo() const { return memo_; }
    QStatusBar* Status() const { return status_; }
    QPushButton* SaveButton() const { return save_; }
    QPushButton* CloseButton() const { return close_; }
    QAction* SaveAction() const { return saveAction_; }
    QAction* SaveAsAction() const { return saveAsAction_; }
    QAction* PrintAction() const { return printAction_; }

    void done(int result) override;
    void setVisible(bool visible) override;

private:
    void UseEditorFont();
    bool Load(const QString& fileName);
    bool WriteTo(const QString& fileName);
    void SetSaveEnabled(bool on);
    void Present(bool modal, int& result);

    QPlainTextEdit* memo_;
    QStatusBar* status_;
    QPushButton *save_, *close_;
    QAction *saveAction_, *saveAsAction_, *printAction_;
    QString current_;
    QString written_;  // the file the text was read from or last written to
    bool modal_ = false;
    bool fontSet_ = false;
    TWindowSender sender_{TSenderKind::Forwarding};
};

}  // namespace vexta
