#include "platform/FileDialogs.h"

#include <QFileDialog>
#include <QFileIconProvider>

namespace vexta {

namespace {

// Icons and type names by file name only: the default provider asks the MIME database, which opens and
// reads every file whose name does not tell its type (".db" does not).
class TNameOnlyIconProvider : public QFileIconProvider {
public:
    QIcon icon(IconType type) const override { return QFileIconProvider::icon(type); }
    QIcon icon(const QFileInfo& info) const override
    {
        return QFileIconProvider::icon(info.isDir() ? QFileIconProvider::Folder : QFileIconProvider::File);
    }
    QString type(const QFileInfo& info) const override
    {
        if (info.isDir())
            return QStringLiteral("Folder");
        const QString suffix = info.suffix();
        return suffix.isEmpty() ? QStringLiteral("File") : suffix.toUpper() + QStringLiteral(" File");
    }
};

std::optional<QString> RunDialog(QWidget* parent, const QString& caption, const QString& preset,
                                 const QString& filter, bool save)
{
    QFileDialog dialog(parent, caption, preset, filter);
    PrepareFileDialog(dialog);
    if (save) {
        dialog.setAcceptMode(QFileDialog::AcceptSave);
        dialog.setFileMode(QFileDialog::AnyFile);
    } else {
        dialog.setFileMode(QFileDialog::ExistingFile);
    }
    if (dialog.exec() != QDialog::Accepted || dialog.selectedFiles().isEmpty())
        return std::nullopt;
    const QString name = dialog.selectedFiles().first();
    return name.isEmpty() ? std::nullopt : std::optional<QString>(name);
}

class QtFileDialogs : public IFileDialogs {
public:
    std::optional<QString> OpenFileName(QWidget* parent, const QString& caption, const QString& preset,
                                        const QString& filter) override
    {
        return RunDialog(parent, caption, preset, filter, false);
    }
    std::optional<QString> SaveFileName(QWidget* parent, const QString& caption, const QString& preset,
                                        const QString& filter) override
    {
        return RunDialog(parent, caption, preset, filter, true);
    }
};

IFileDialogs* current = nullptr;

IFileDialogs& Dialogs()
{
    static QtFileDialogs qt;
    return current ? *current : qt;
}

}  // namespace

void PrepareFileDialog(QFileDialog& dialog)
{
    static TNameOnlyIconProvider provider;
    dialog.setIconProvider(&provider);
}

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
