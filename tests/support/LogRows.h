// Every record of a logbook log as text, for comparing what a writer stored.
#pragma once

#include "logbook/LogInterface.h"
#include "platform/Table.h"

#include <QList>
#include <QMap>
#include <QString>

namespace vexta::test {

// Every record of the open log, field by field as text.
struct LogRows {
    explicit LogRows(TLogInterface& frame)
    {
        THandlersOff off(frame);
        TTable& log = frame.Log();
        for (log.First(); !log.Eof(); log.Next()) {
            QMap<QString, QString> row;
            for (const QString& name : log.FieldNames())
                row[name] = log.FieldByName(name).AsString();
            rows.append(row);
        }
    }
    QList<QMap<QString, QString>> rows;
};

}  // namespace vexta::test
