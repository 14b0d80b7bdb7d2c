#include "platform/FileDialogs.h"

#include <QFileDialog>

namespace vexta {

namespace {

class QtFileDialogs : public IFileDialogs {
public:
    std::optional<QString> OpenFileName(QWidget* parent, const QString& caption, const QString& preset,
                                        const QString& filter) override
    {
        const QString name = QFileDialog::getOpenFileName(parent, caption, preset, filter);
        return name.isEmpty() ? std::nullopt : std::optional<QString>(name);
    }
    std::optional<QString> SaveFileName(QWidget* parent, const QString& caption, const QString& preset,
                                        const QString& filter) override
    {
        const QString name = QFileDialog::getSaveFileName(parent, caption, preset, filter);
        return name.isEmpty() ? std::nullopt : std::optional<QString>(name);
    }
};

IFileDialogs* current = nullptr;

IFileDialogs& Dialogs()
{
    static QtFileDialogs qt;
    return current ? *current : qt;
}

}  // namespace

void SetFileDialogs(IFileDialogs* dialogs)
{
    current = dialogs;
}

std::optional<QString> GetOpenFileName(QWidget* parent, const QString& caption, const QString& preset,
                                       const QString& filter)
{
    return Dialogs().OpenFileName(parent, caption, preset, filter);
}

std::optional<QString> GetSaveFileName(QWidget* parent, const QString& caption, const QString& preset,
                                       const QString& filter)
{
    return Dialogs().SaveFileName(parent, caption, preset, filter);
}

ScriptedFileDialogs::ScriptedFileDialogs() : previous_(current)
{
    current = this;
}

ScriptedFileDialogs::~ScriptedFileDialogs()
{
    current = previous_;
}

std::optional<QString> ScriptedFileDialogs::Next(bool save, const QString& caption, const QString& preset)
{
    asked_.push_back({save, caption, preset});
    std::optional<QString> answer;
    if (!answers_.empty()) {
        answer.swap(answers_.front());
        answers_.pop_front();
    }
    return answer;
}

std::optional<QString> ScriptedFileDialogs::OpenFileName(QWidget*, const QString& caption, const QString& preset,
                                                         const QString&)
{
    return Next(false, caption, preset);
}

std::optional<QString> ScriptedFileDialogs::SaveFileName(QWidget*, const QString& caption, const QString& preset,
                                                         const QString&)
{
    return Next(true, caption, preset);
}

}  // namespace vexta
