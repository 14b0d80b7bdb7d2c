// The QSL list (the "QSLing" window, TWindowId::QSLing) as the logbook reaches it: QSOs queued for a
// QSL card when they are marked QSL sent, taken off when the mark goes, and its display held off around
// bulk queueing. The QSLing window implements it next to IBusWindow; while its slot holds a stand-in the
// logbook does without.
#pragma once

#include <QDateTime>
#include <QString>

#include <cstdint>

namespace vexta {

// One QSO handed to the QSL list.
struct TQSLData {
    QDateTime Date;  // the QSO's date (UTC)
    QDateTime Time;  // the QSO's time of day (UTC)
    QString Call;
    std::int32_t Band = 0;  // the QSO's Freq when not 0, else its BandNumber
    QString Mode, Prefix, Sent, Rcvd;
    bool QRcvd = false;     // QSL already received
    QString AutoComment;    // the user field named for QSL notes
    QString NotesLine1;     // first line of the QSO's notes
};

class IQslList {
public:
    virtual ~IQslList() = default;
    static constexpr int kAdd = 1;
    static constexpr int kRemove = 2;
    // kAdd queues the QSO unless it is listed, kRemove takes it off; other actions do nothing. False,
    // with the reason in *error, when the list could not be changed.
    virtual bool UpdateQslList(const TQSLData& data, int action, QString* error) = 0;
    // A row with the same Date, Time and Call exists.
    virtual bool IsInQslList(const TQSLData& data) = 0;
    // False holds the list's display off (once per call); True lets it go again once every hold ended.
    virtual void SetControlsEnabled(bool enabled) = 0;
};

}  // namespace vexta
