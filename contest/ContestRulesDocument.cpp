#include "contest/ContestRulesDocument.h"

#include "core/Editor.h"
#include "core/RtfViewer.h"
#include "core/WindowRegistry.h"
#include "platform/MessageService.h"
#include "platform/ProgramDir.h"

#include <QDir>
#include <QFileInfo>
#include <QRegularExpression>

namespace vexta {

namespace {

// The entry of a folder (file or folder) of that name, the exact one first.
QString FindEntryNoCase(const QString& folder, const QString& name)
{
    const QDir dir(folder);
    if (dir.exists(name))
        return dir.filePath(name);
    for (const QString& entry : dir.entryList(QDir::Files | QDir::Dirs | QDir::NoDotAndDotDot)) {
        if (entry.compare(name, Qt::CaseInsensitive) == 0)
            return dir.filePath(entry);
    }
    return dir.filePath(name);
}

// The document under folder, each part of its relative path matched without regard to case.
QString DocumentUnder(const QString& folder, const QString& rulesFile)
{
    QString path = folder;
    static const QRegularExpression separators("[/\\\\]");
    for (const QString& part : rulesFile.split(separators, Qt::SkipEmptyParts)) {
        if (part != "..")
            path = FindEntryNoCase(path, part);
    }
    return QDir::cleanPath(path);
}

}  // namespace

QString RulesDocumentPath(const QString& rulesFile)
{
    // A document of the user's own in the program folder goes first, then the one that ships with the
    // program.
    const QString own = DocumentUnder(ProgramDir(), rulesFile);
    if (QFileInfo(own).isFile())
        return own;
    const QString shipped = DocumentUnder(InstalledDataDir(), rulesFile);
    return QFileInfo(shipped).isFile() ? shipped : own;
}

void ShowContestRules(const QString& rulesFile)
{
    if (rulesFile.isEmpty())
        return;
    const QString path = RulesDocumentPath(rulesFile);
    if (!QFileInfo(path).isFile()) {
        ShowError("Cannot find " + path);
        return;
    }
    if (rulesFile.endsWith(".txt", Qt::CaseInsensitive)) {
        if (auto* editor = dynamic_cast<TEditor*>(Windows().Get(TWindowId::Editor)))
            editor->ShowFile("Contest Rules", path, false);
        return;
    }
    if (auto* viewer = dynamic_cast<TRtfViewer*>(Windows().Get(TWindowId::RtfViewer)))
        viewer->ShowFile(path);
}

}  // namespace vexta
