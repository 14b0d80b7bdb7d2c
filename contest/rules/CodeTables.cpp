#include "contest/rules/CodeTables.h"

#include "core/ListFile.h"
#include "core/SuppliedData.h"
#include "platform/MessageService.h"
#include "platform/ProgramDir.h"
#include "platform/UserFile.h"

#include <QFile>

#include <map>

namespace vexta {

QString TCodeTable::NameOf(const QString& code) const
{
    const qsizetype at = Codes.indexOf(code);
    return at < 0 ? QString() : Names.value(at);
}

void TCodeTable::Add(const QString& code, const QString& name)
{
    Codes << code;
    Names << name;
    set_.insert(code);
}

bool ReadCodeTable(const QString& path, TCodeTable& table)
{
    table = TCodeTable();
    QStringList lines;
    if (!ReadUserLines(path, NameListFileBytes, ListLineBytes, lines))
        return false;
    for (const QString& text : std::as_const(lines)) {
        const QString line = text.trimmed();
        if (line.isEmpty() || line.startsWith('#'))
            continue;
        const qsizetype comma = line.indexOf(',');
        if (comma < 0)
            table.Add(line, QString());
        else
            table.Add(line.left(comma).trimmed(), line.mid(comma + 1).trimmed());
    }
    return true;
}

const TCodeTable& SuppliedCodeTable(const QString& fileName)
{
    static std::map<QString, TCodeTable> tables;
    auto it = tables.find(fileName);
    if (it != tables.end())
        return it->second;
    TCodeTable& table = tables[fileName];
    if (!InstallSuppliedFile(fileName) || !ReadCodeTable(FindFileNoCase(ProgramDir(), fileName), table))
        ShowError("File " + fileName + " not found");
    return table;
}

}  // namespace vexta
