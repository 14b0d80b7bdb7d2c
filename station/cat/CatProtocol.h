// The byte-level protocols by which a radio link polls, tunes and keys its radio. A link holds one
// protocol object made from its model; the link owns the port, the receive buffer and the timing, the
// protocol only builds commands and reads frames. One family per file in this folder.
#pragma once

#include "core/RadioData.h"

#include <QByteArray>
#include <QString>

#include <cstddef>
#include <initializer_list>
#include <memory>

namespace vexta {

// Protocol codes as the model list selects them.
enum TRadioProtocol : int {
    rpNone = 0, rpIcom = 1, rpKenwood = 2, rpOrion = 3, rpPegasus = 4, rpFt1000D = 5, rpFt1000MP = 6,
    rpFt840 = 7, rpFt890 = 8, rpFt920 = 9, rpFt847 = 10, rpFt897 = 11, rpFt990 = 12, rpFt2000 = 13,
    rpHrd = 14,
};

// The model list of the radio window, index -> protocol code (0 for any other index). The settings keep
// the index: entry 14, hamlib's rigctld, is the one older settings files name the radio-control program.
int ProtocolOfModel(int modelIndex);
const QStringList& RadioModelNames();

// What a parsed frame asks of the link.
struct TCatResult {
    bool ReportReady = false;  // the record holds a reading to report
    QByteArray Answer;         // bytes to send back at once (a follow-up question, split off)
    // The frame was complete by its length but is no reply of this radio (a frame out of step): the
    // link drops what follows until the radio is quiet or polled again.
    bool OutOfStep = false;
};

class TCatProtocol {
public:
    explicit TCatProtocol(int code) : code_(code) {}
    virtual ~TCatProtocol() = default;

    int Code() const { return code_; }
    // The receive buffer is dropped when it grows past this without completing a frame.
    virtual int MaxFrame() const { return 512; }
    // True when the byte just appended completes a frame.
    virtual bool FrameComplete(const QByteArray& buffer) const = 0;
    // True for families whose frames have a fixed length (a frame still arriving is not re-polled).
    virtual bool FixedLength() const { return false; }
    // A reply whose length tells what the radio is: complete once the radio falls quiet after it.
    virtual bool CompleteWhenQuiet(const QByteArray&) const { return false; }

    virtual QByteArray PollCommand() const = 0;
    // Sent once the radio port is open, and before it is closed or another model takes it over (the
    // FT-847 ignores every command until CAT is switched on).
    virtual QByteArray OpenCommand() const { return {}; }
    virtual QByteArray CloseCommand() const { return {}; }
    // Reads one complete frame into data; a frame that is too short or does not convert changes nothing.
    virtual TCatResult ParseReply(const QByteArray& frame, TRadioData& data) = 0;
    virtual QByteArray ModeCommand(int mode) const = 0;
    virtual QByteArray SplitOffCommand() const { return {}; }
    // freqHz is a text of decimal digits.
    virtual QByteArray FrequencyCommand(const QString& freqHz) const = 0;
    virtual QByteArray PttCommand(bool on) const = 0;

private:
    int code_;
};

// The byte protocol of a protocol code; nullptr for none, Pegasus and the radio-control program, which
// are not reached through the radio port. icomAddress is the link's "Icom Address" text.
std::unique_ptr<TCatProtocol> MakeCatProtocol(int code, const QString& icomAddress);

// --- Shared by the families ---------------------------------------------------------------------------

// The band names of the radio displays: codes 3..23, empty for any other.
QString BandNameOf(int bandCode);
// kHz with one decimal in fixed notation, rounded half up: 14195000 -> "14195.0", 144200500 -> "144200.5".
QString DisplayFreqOfHz(qint64 hz);
// A finished reading: when freq is a run of digits worth more than 0 Hz, fills FreqHz (as given), FreqKHz,
// DisplayFreq, Band, BandName and Connected and returns true; otherwise changes nothing and returns false
// (no radio is tuned to 0 Hz: such a frame is not a reading).
bool CompleteReading(const QString& freq, TRadioData& data);
// The modes a radio's data mode serves (packet and the sound-card digital modes; RTTY has modes of its own).
bool IsDataMode(int mode);
// The digits without leading zeros, left-padded with "0" to at least len characters.
QString PadDigits(const QString& digits, int len);
// BCD(i) of a padded digit text: digit i in the high nibble, digit i + 1 in the low (1-based).
char BcdPair(const QString& digits, int i);
// Bytes written as hexadecimal pairs ("FE FE 00 E0 03 FD"), for messages and tests.
QByteArray Bytes(std::initializer_list<int> values);

// --- A family's mode table ----------------------------------------------------------------------------
//
// One table per family, a row for each mode code of the radio with the mode of ours (core/Modes.h) it
// stands for, read both ways: a tune to a mode sends the code of the mode's first row sent on the model,
// and a code the radio reports reads as the mode of its first row. A row sent on no model is a code the
// radio reports but is never sent: its other codes for a mode (the other sideband, another width), or a
// code with no mode of ours (mdNone). Each family says which row the modes without one of their own
// take (packet and the sound-card modes mostly go as PKT), and what a code of no row reads as.

// The models a row is sent on, as a set of protocol codes.
constexpr unsigned ModelBit(int protocol) { return 1u << protocol; }
constexpr unsigned kEveryModel = ~0u;
constexpr unsigned kNotSent = 0;

template <typename TCode>
struct TCatMode {
    int Mode;
    TCode Code;
    unsigned SentOn = kEveryModel;
};

// The row a tune to mode sends on model; nullptr when the model has none for it.
template <typename TRow, std::size_t N>
constexpr const TRow* SentRow(const TRow (&table)[N], int mode, int model)
{
    for (const TRow& row : table)
        if (row.Mode == mode && (row.SentOn & ModelBit(model)) != 0)
            return &row;
    return nullptr;
}

// The row that reads the code in the given column (a family whose radio numbers its modes one way in
// its commands and another in its replies has a column for each); nullptr for a code of no row.
template <typename TRow, std::size_t N, typename TColumn, typename TKey>
constexpr const TRow* RowOfCode(const TRow (&table)[N], TColumn TRow::*column, const TKey& code)
{
    for (const TRow& row : table)
        if (row.*column == code)
            return &row;
    return nullptr;
}

template <typename TCode, std::size_t N, typename TKey>
constexpr const TCatMode<TCode>* RowOfCode(const TCatMode<TCode> (&table)[N], const TKey& code)
{
    return RowOfCode(table, &TCatMode<TCode>::Code, code);
}

}  // namespace vexta
