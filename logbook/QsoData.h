// One QSO in memory, field for field the logbook row, and the record behind "Send Qso as DX Spot".
//
// The log table cuts texts to its field widths, so the texts here are of any length. Dates that are
// "0" (none) are null QDates; a null QTime is a time that was never set.
#pragma once

#include <QDate>
#include <QString>
#include <QStringList>
#include <QTime>

#include <array>
#include <cstdint>

namespace vexta {

struct TQsoData {
    QDate Date;  // UTC
    QTime Time;  // UTC
    QString Call;
    std::uint8_t Band = 0;  // BandCode
    std::uint8_t Mode = 0;  // ModeCode
    std::int32_t Power = 0;
    QString Sent, Rcvd;
    bool QSent = false, QRcvd = false;
    QString Qth, Name, Route, Grid, Country, Prefix;
    QString CQ_Zone, ITU_Zone;  // texts: stored only when they are whole numbers
    QString State, County;
    std::array<std::int32_t, 3> OptionButtons{-1, -1, -1};  // [0] is user option list 1; -1 none
    std::array<bool, 16> OptionBox{};                       // [0] is OptionBox1
    QStringList Notes;                                      // one entry per line
    QString WPX;
    std::int32_t Freq = 0;  // kHz when positive, minus tenths of kHz when negative, 0 none
    QString FreqText;       // kHz as text; used only when Freq is 0
    QString IOTA, Operator;
    std::int32_t DxccNumber = 0;
    std::array<QString, 5> User;  // [0] is User1
    bool LotwSent = false, LotwRcvd = false;
    QDate QslSentDate, QslRcvdDate, LotwSentDate, LotwRcvdDate;
    QString SatMode, SatName, PropMode;  // mode before name, as the record has always had them
    bool NewBandMode = false;
};

// Empties a record: texts empty, numbers 0, dates none, flags false, option lists -1, notes cleared.
void ClearQsoData(TQsoData& qso);

// The record behind "Send Qso as DX Spot".
struct TSpotData {
    QString Text;   // the text handed to the cluster
    QString Call;
    QString Freq;   // kHz with one decimal
    QString State;  // the station's state; not part of Text
    QString Spare;  // stays empty
};

}  // namespace vexta
