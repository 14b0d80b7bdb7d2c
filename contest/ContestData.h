// The records the contest engine and the rule modules share: one contest QSO (TContestData), one row
// of a master database (TMasterData), one row of the previous contest-log layout (TOldLogData), and the
// ContestFieldCode numbers that name a contest field.
#pragma once

#include <QDate>
#include <QString>
#include <QTime>

#include <cstdint>

namespace vexta {

// One integer space naming a contest field: Cabrillo columns, the entry boxes' tags, Mult1Field /
// Mult2Field, master-database look-ups, ZoneFieldId, MultFieldId, HqFieldId, AutoSpotField.
enum TContestFieldCode : int {
    fcNone = 0,
    fcState = 2,
    fcSection = 3,
    fcMultBox = 4,  // 26 and 48 also select it
    fcGrid = 5,
    fcCountryBox = 6,
    fcCounty = 10,
    fcUserInfo = 15,
    fcMultiplier1 = 20,
    fcField1 = 21,
    fcField2 = 22,
    fcField3 = 23,
    fcField4 = 24,
    fcMultiplier2 = 25,
    fcPower = 30,
    fcPrecedence = 31,
    fcCheck = 32,
    fcName = 33,
    fcZone = 34,
    fcClass = 35,
    fcTenTen = 36,
    fcFists = 37,
    fcSentRst = 38,
    fcRcvdRst = 39,
    fcCall = 40,
    fcOperator = 41,
    fcQsoNumber = 42,
    fcIota = 54,
};

// Mult1Kind / Mult2Kind: the multiplier counts only when it is in the valid multiplier list.
constexpr std::uint8_t MultKindValidOnly = 10;

// One contest QSO, in field order.
struct TContestData {
    QDate Date;  // UTC; the log keeps the date of Date and the time of Time
    QTime Time;  // UTC
    QString Call;
    QString Sent, Rcvd;
    int Qso = 0;                // serial number sent, or the log's record count + 1
    std::uint8_t Band = 0;      // BandCode
    std::uint8_t Mode = 0;      // ModeCode
    QString Prefix, Country;
    bool NewZone = false, NewMult = false;
    int Points = 0;             // 0 a dupe, -1 voided
    QString Frequency;          // kHz with one decimal
    int Radio = 0;
    QString Operator;
    int DxccNumber = 0;
    std::uint8_t Aux1Code = 8, Aux1Flag = 0;
    QString Aux1Text;
    std::uint8_t Aux2Code = 9, Aux2Flag = 0;
    QString Aux2Text;
    QString Field1, Field2, Field3, Field4;
    QString Multiplier1, Multiplier2;
    QString UserInfo;
    QString Notes;
    QString Sync;    // network identity: position, "-", local date-time with 8 decimals
    QString Zone;    // the zone multiplier text
    int Number = 0;
    int Mult1Field = 0, Mult2Field = 0;  // ContestFieldCode of the control showing the multiplier
    std::uint8_t Mult1Kind = 0, Mult2Kind = 0;

    bool operator==(const TContestData&) const = default;
};

// Empties a record: dates and times null, texts empty, numbers and flags 0, the spare codes 8 and 9.
// Aux2Flag, Mult1Field, Mult2Field, Mult1Kind and Mult2Kind keep their values: the rule module sets the
// multiplier field codes and kinds when it looks at a call.
void ClearContestData(TContestData& data);

// The QSO's moment as a day number counted from 30 December 1899 (date plus the time's day fraction);
// 0 for a QSO without a date.
double QsoDayNumber(const QDate& date, const QTime& time);
inline double QsoDayNumber(const TContestData& data) { return QsoDayNumber(data.Date, data.Time); }

// Reads a number of a contest-log field that holds `bits` bits (16 or 32): a whole number, optionally
// negative, gives its value; any other text gives 0. False when the number is beyond what the field
// holds.
bool ReadFieldNumber(const QString& text, int bits, int& value);

// One master-database row.
struct TMasterData {
    QString Call, Pr, Sec;
    int Ck = 0;
    int Zone = 0;
    QString State, Grid, Prefix, County, Class, Power, Name, TenTen, Fists, Iota;
};

// One row of the previous contest-log layout, read only while such a log is converted.
struct TOldLogData {
    QDate Date;
    QTime Time;
    QString Call;
    int Qso = 0;
    QString Nr, Pr, Ck, Rcvd, Sent, Sec, Zone, State, Grid;
    std::uint8_t Band = 0, Mode = 0;  // codes of the old log's band and mode texts
    QString Age, Prefix, Country;
    bool NewZone = false, NewMult = false;
    QString Class, Power;
    int Points = 0;
    QString WPX, Freq;
    int Radio = 0;
    QString Operator;
    int DxccNumber = 0;
    QString Aux1, Aux2, Aux3;
};

}  // namespace vexta
