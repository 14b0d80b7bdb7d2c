// The road of a QSO through the logbook's entry panel: a call typed or handed over is looked up,
// prefilled from the log, the country, the address lookup and the radio, edited, saved (or cancelled),
// reported to the trackers and handed back to the window that passed the call.
#pragma once

#include "logbook/LogServices.h"
#include "logbook/NetSelection.h"
#include "logbook/QsoData.h"
#include "logbook/TrackerResync.h"

#include <QDate>
#include <QObject>
#include <QTime>

#include <map>
#include <vector>

namespace vexta {

class TLogbook2;
class TLogbook2EntryPanel;
class TLogInterface;
class TTable;
struct TCallBandMode;

class TQsoEntry : public QObject {
    Q_OBJECT
public:
    TQsoEntry(TLogbook2& logbook, TLogbook2EntryPanel& panel);

    // What an address lookup adds to an entry: the empty name, QTH, route, county, grid (and the state
    // of a US station).
    static void ApplyAddress(TQsoData& qso, const IAddressLookup::Address& address, bool usa);

    void StartNewQso();        // 1101 "Add Qso"
    void BeginCallEntry(bool focus = true);
    bool TakeFrequencyOrHeading();
    void AcceptCall();
    void FillNewQso(TQsoData& qso);
    void FillFromRadio();
    // A new QSO being entered takes the radio's later changes too (band, frequency, mode as the Auto
    // options say), until it is saved or cancelled.
    void FollowRadio();
    void EnterQsoButtonClick();
    // Every way out of an entry. keepMode: a hand-over ends the previous entry without dropping the
    // keep-mode flag it has just set.
    void CancelButtonClick(bool keepMode = false);
    void EditQso();            // 1102
    void DeleteQso();          // 1103
    void ReceiveCallBandMode(int source, const TCallBandMode& spot, int radio);
    void ReceiveNetQso(int source, TCallBandMode spot, const TNetSelection& net, const QString& state,
                       const QString& name);

    bool Editing() const { return editing_; }
    bool FreshStart() const { return freshStart_; }
    bool KeepMode() const { return keepMode_; }
    int HandBackCode() const { return handBack_; }
    bool ReportsTyped() const { return reportsTyped_; }
    void SetReportsTyped(bool typed) { reportsTyped_ = typed; }
    // True while a new record is being inserted (a call accepted or pending).
    bool Inserting() const;

    // The defaults the next QSO takes from the last saved one.
    struct TPreviousQso {
        bool Known = false;
        QDate Date;
        QTime Time;
        QString Sent, Rcvd, Operator;
        int BandCode = 0;
        int ModeCode = 0;
        int BandNumber = 0;  // as stored (also SWL, which has no band code)
        QString ModeText;    // as stored (user modes share one code)
        QString Freq;        // as the field shows it
    };
    const TPreviousQso& PreviousQso() const { return previous_; }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    TLogInterface& Frame();
    TTable& Log();
    bool Option(int option) const;
    QString FieldText(const QString& fieldName);
    void CallEditExit();
    void ColourNeededEntities();
    // False when the typed frequency lies in another band than the one chosen and the operator does
    // not want it saved so.
    bool FrequencyFitsBand();
    // The answer of a lookup that came later, for the entry of that call while it is still open.
    void TakeLaterAddress(const QString& call, const IAddressLookup::Address& address);
    void UpdateTrackers(const QString& call, int band, int mode);
    void FocusFirstManualField();
    void SendHandBack();
    void SetPower(const QString& power);
    void StampUtcNow();  // `Date` and `Time` of the pending record
    bool CheckRefusedFields();
    // The trackers count again what a QSO counted for before it went or changed.
    void ResyncTrackers(const std::vector<TTrackerEntry>& counted);

    TLogbook2& logbook_;
    TLogbook2EntryPanel& panel_;
    bool editing_ = false;
    bool freshStart_ = false;
    bool keepMode_ = false;
    int handBack_ = 0;
    bool reportsTyped_ = false;
    bool exitHandler_ = false;
    bool leaving_ = false;
    TPreviousQso previous_;
    std::map<QString, QString> refused_;  // field -> why it did not take the text typed
    std::vector<TTrackerEntry> counted_;  // what the QSO being edited counted for in the trackers
};

}  // namespace vexta
