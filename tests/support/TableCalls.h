// The calls of a table's records, in its order: what a test reads back from a file on disk.
#pragma once

#include "platform/Table.h"

#include <QString>
#include <QStringList>

namespace vexta::test {

inline QStringList CallsInTable(const QString& path)
{
    TTable t;
    t.SetTableName(path);
    t.Open();
    QStringList calls;
    for (t.First(); !t.Eof(); t.Next())
        calls << t.FieldByName("Call").AsString();
    return calls;
}

}  // namespace vexta::test
