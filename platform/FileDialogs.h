// The open and save file dialogs.
//
// Windows ask for file names through these functions: real Qt dialogs in the program, scripted answers
// in tests (ScriptedFileDialogs), so that no test blocks on a dialog.
#pragma once

#include <QString>

#include <deque>
#include <optional>
#include <vector>

class QFileDialog;
class QWidget;

namespace vexta {

class IFileDialogs {
public:
    virtual ~IFileDialogs() = default;
    // The chosen file, or nothing on Cancel. preset is the proposed file (with or without folder).
    virtual std::optional<QString> OpenFileName(QWidget* parent, const QString& caption, const QString& preset,
                                                const QString& filter) = 0;
    virtual std::optional<QString> SaveFileName(QWidget* parent, const QString& caption, const QString& preset,
                                                const QString& filter) = 0;
};

std::optional<QString> GetOpenFileName(QWidget* parent, const QString& caption, const QString& preset,
                                       const QString& filter = QString());
std::optional<QString> GetSaveFileName(QWidget* parent, const QString& caption, const QString& preset,
                                       const QString& filter = QString());

// Every Qt file dialog of the program is made ready here: its icons and types come from the file names
// alone, never from reading the files (a table's file read and closed behind SQLite loses its locks).
void PrepareFileDialog(QFileDialog& dialog);

// nullptr restores the Qt dialogs; the caller keeps ownership.
void SetFileDialogs(IFileDialogs* dialogs);

// Scripted answers, taken in order; with none queued a dialog is cancelled.
class ScriptedFileDialogs : public IFileDialogs {
public:
    struct Asked {
        bool save = false;
        QString caption, preset;
    };

    ScriptedFileDialogs();
    ~ScriptedFileDialogs() override;

    void Answer(std::optional<QString> fileName) { answers_.push_back(std::move(fileName)); }
    const std::vector<Asked>& Log() const { return asked_; }

    std::optional<QString> OpenFileName(QWidget* parent, const QString& caption, const QString& preset,
                                        const QString& filter) override;
    std::optional<QString> SaveFileName(QWidget* parent, const QString& caption, const QString& preset,
                                        const QString& filter) override;

private:
    std::optional<QString> Next(bool save, const QString& caption, const QString& preset);

    std::deque<std::optional<QString>> answers_;
    std::vector<Asked> asked_;
    IFileDialogs* previous_ = nullptr;
};

}  // namespace vexta
