// The lines of the contest network between positions: how they are cut from the byte stream, which
// command a line is, and the small values they carry.
//
// Every line is text sent with LF CR at its end, in UTF-8 (an ASCII line is the same bytes; a received
// line that is not UTF-8 is read as Latin-1); a received line ends at CR and characters below 32 are
// dropped. A line is "HERE" (exactly), "RX OK" up to its first "*", or a keyword found anywhere before
// the line's value, in a fixed order, with nothing before it but the contest name; one line is one
// command, and text inside a value (a QSO, a spot, a talk message) never counts as a keyword. Values
// sit between the first "<" and ">", fields separated by "*"; a "\", "*" or ">" inside a field carries
// a "\" before it.
#pragma once

#include <QByteArray>
#include <QDateTime>
#include <QString>
#include <QStringList>

namespace vexta {

// Port of position n: NetworkBasePort + n (the base is [Contesting] NetworkPort, 8800 unless set).
constexpr int DefaultNetworkBasePort = 8800;
// The longest line either side sends or takes, in bytes; a longer one is dropped and reported.
constexpr qsizetype MaxNetworkLine = 4096;
// Bytes a peer may leave unread in a connection's output before it is taken for gone and dropped.
constexpr qint64 NetworkOutputLimit = 1 << 20;
// Bytes waiting in a socket's output beyond which radio reports are skipped.
constexpr qint64 NetworkBacklog = 300;

// Cuts lines out of received bytes: a line ends at CR, characters below 32 are dropped, a line longer
// than MaxNetworkLine is dropped whole (up to its CR) and counted.
class TNetworkLineReader {
public:
    // Appends the complete lines of bytes to lines; returns how many overlong lines were dropped.
    int Feed(const QByteArray& bytes, QStringList& lines);
    void Clear();

private:
    QByteArray line_;
    bool skipping_ = false;
};

enum class TNetCommand {
    None,
    // Answers of the master and lines both sides send.
    Here, RxOk, Radio, SetTime, EndOfFile, RecordCount, QsoRecord, LastQsoNumber, FileName, Spot, TalkMsg,
    AddQso, DeleteMult, DeleteZone, DeleteQso, Added,
    // Requests of a slave.
    GetQsoNumber, GetFileName, GetTime, GetRecordCount, GetQsoRecord, SendSpot
};

struct TNetLine {
    TNetCommand Command = TNetCommand::None;
    QString Rest;  // what follows the keyword
    // A known keyword after another contest's name: understood, never applied.
    bool Foreign = false;
};

// Which command a received line is; None for no known keyword. A keyword counts only before the
// line's first "<", and only when nothing but this contest's name (or nothing at all: the master's
// answers may come without it) stands before it; otherwise the line is Foreign.
TNetLine ParseNetworkLine(const QString& contestName, const QString& line);
// The bytes a line goes out as (UTF-8), and a received line's text.
QByteArray NetworkLineBytes(const QString& line);
QString NetworkLineText(const QByteArray& bytes);
// The keyword as sent.
QString NetworkKeyword(TNetCommand command);

// The text between the first "<" and the next ">" not escaped, escapes undone; false without a "<".
bool NetworkValue(const QString& text, QString& value);
// A field as it goes between "*": "\", "*" and ">" escaped.
QString EscapeNetworkField(const QString& field);
// The fields of a value (escapes undone); the text from its first "<" up to its closing ">" when
// fromAngle, else all of it.
QStringList SplitNetworkFields(const QString& text, bool fromAngle);

// A short fingerprint of a line, which an acknowledgement carries so it removes only the line it answers.
QString NetworkLineId(const QString& line);

// A slave's queued line carries its sequence number after its value ("...>#0000002a"), so that the
// master tells the same line sent again from a new line of the same text; a reader of the value alone
// never sees it. TagNetworkLine adds it; UntagNetworkLine takes it off (false, line unchanged, for a
// line without one).
QString TagNetworkLine(const QString& line, quint32 sequence);
bool UntagNetworkLine(QString& line, quint32& sequence);

// The SETTIME value: month, day, year, day of the week, hour, minute, second of a UTC time, joined by
// "*"; and back (false when it does not convert).
QString SetTimeValue(const QDateTime& utc);
bool ParseSetTimeValue(const QString& value, QDateTime& utc);

// The master's log name as a slave may use it for its own file: folder and extension gone, then only
// letters, digits, "_" and "-".
QString CleanServerFileName(const QString& name);

// A slave's spot goes on to the clusters only as "DX <call> <frequency> ...".
bool IsClusterSpotText(const QString& text);

}  // namespace vexta
