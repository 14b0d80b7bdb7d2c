/*
 * Lists a table's field names in definition order and maps each field type to the lowercase name
 * shown for it.
 */
#include "platform/TableTypes.h"

namespace vexta {

QStringList TTableInfo::FieldNames() const
{
    QStringList names;
    for (const TFieldDef& def : FieldDefs)
        names << def.Name;
    return names;
}

QString FieldTypeName(TFieldType type)
{
    switch (type) {
    case ftString: return QStringLiteral("text");
    case ftMemo: return QStringLiteral("memo");
    case ftBoolean: return QStringLiteral("boolean");
    case ftSmallint: return QStringLiteral("smallint");
    case ftInteger: return QStringLiteral("integer");
    case ftFloat: return QStringLiteral("float");
    case ftDate: return QStringLiteral("date");
    case ftTime: return QStringLiteral("time");
    case ftDateTime: return QStringLiteral("datetime");
    }
    // A value outside the enumerators falls through the switch and gets an empty name.
    return QString();
}

}  // namespace vexta
