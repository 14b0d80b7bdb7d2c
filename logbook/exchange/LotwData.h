// One confirmation of a LoTW report, as the report merge reads it.
#pragma once

#include <QDate>
#include <QString>

namespace vexta {

struct TLotwData {
    QDate QsoDate;
    QString Time;  // "hhnn": the first four characters of TIME_ON
    QString Call;
    int Band = 0;  // the log's BandNumber; 0 for a band the log has no number for
    QString Mode;
    QString Submode;    // SUBMODE, empty when the report has none
    bool QslRcvd = false;  // QSL_RCVD is "Y": LoTW confirmed the QSO
    QDate QslRcvdDate;     // QSLRDATE, null when absent or not a date
};

}  // namespace vexta
