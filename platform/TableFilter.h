// A filter expression of a table, parsed into a SQL condition over the table's columns.
//
// Only the structure (column names, operators) is written into the SQL text; every value from the
// expression becomes a bound parameter.
#pragma once

#include "platform/TableTypes.h"

#include <QString>
#include <QVariant>

#include <vector>

namespace vexta {

class TTableFilter {
public:
    // Parses the expression against the table's layout; ETableError for a syntax error or an unknown
    // field. dateFormat is the Qt pattern of dates beside ISO.
    TTableFilter(const QString& expression, const std::vector<TFieldDef>& layout, const QString& dateFormat);

    // The condition ("1" for an empty expression) over the columns named after the fields.
    const QString& Sql() const { return sql_; }
    const std::vector<QVariant>& Parameters() const { return params_; }
    bool IsEmpty() const { return empty_; }

    // The column of a field in SQL: its name, quoted.
    static QString Column(const QString& fieldName)
    {
        return QLatin1Char('"') + QString(fieldName).replace(QLatin1Char('"'), QLatin1String("\"\"")) + QLatin1Char('"');
    }

private:
    QString sql_;
    std::vector<QVariant> params_;
    bool empty_ = true;
};

}  // namespace vexta
