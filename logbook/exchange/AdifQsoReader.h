// Turns one ADIF record into a QSO of the log, checking and normalising each field on the way.
#pragma once

#include "logbook/QsoData.h"
#include "logbook/exchange/AdifReader.h"
#include "logbook/exchange/LotwData.h"

#include <QHash>
#include <QString>
#include <QStringList>

#include <array>
#include <vector>

namespace vexta {

class IImportCountryService;

class TAdifQsoReader {
public:
    // country may be null (no lookups); userFieldNames are the ADIF tags of user fields 1..5.
    TAdifQsoReader(IImportCountryService* country, std::array<QString, 5> userFieldNames);

    // Fills a cleared qso from the record. False: errorText holds the reason ("INVALID CALL: " and the
    // like, or the reader's reason for a broken record) followed by the record on one line.
    // cut, when given, gets "NAME 20" for each free text cut to its field's size (the record is read all
    // the same): the import says it in its error file.
    bool ReadAdifRecord(const TAdifRecord& record, QString& errorText, TQsoData& qso,
                        QStringList* cut = nullptr) const;

    // A record of a LoTW report; false for a broken record and when QSO_DATE, TIME_ON, CALL, MODE or
    // BAND is missing. SUBMODE, QSL_RCVD and QSLRDATE are read when present.
    static bool ReadLotwRecord(const TAdifRecord& record, TLotwData& lotw);

    // The mode code of MODE and SUBMODE: a submode the program knows goes first; 0 when neither is known.
    static int AdifModeToCode(const QString& mode, const QString& submode);
    // Watts of a TX_PWR text, a decimal rounded ("100.0" 100, "0.5" 1, "100W" 100); -1 when not a power.
    static int AdifPowerToWatts(const QString& text);

private:
    // The slot of tag name, field k of its record; -1 for a tag the reader does not read.
    int SlotOf(qsizetype k, const QString& name) const;

    IImportCountryService* country_;
    std::array<QString, 5> userFieldNames_;
    QHash<QString, int> slots_;         // tag name -> slot of the values ReadAdifRecord reads
    std::array<int, 5> userSlots_{};    // the user fields' slots; -1 for a field without a tag
    // The slot of the name last seen at each place of a record (a file's records mostly list their
    // fields alike).
    static constexpr qsizetype kSeenSlots = 64;
    struct TSeenSlot {
        QString Name;
        int Slot = -1;
    };
    mutable std::vector<TSeenSlot> seenSlots_;
};

}  // namespace vexta
