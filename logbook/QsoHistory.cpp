/*
 * Searches the log by call through a call index, copies each hit into a scratch history table for
 * a search-results view, merges details of earlier QSOs into an entry and checks calls from net
 * lists. RestartHistory opens a transaction and empties the history table, CopyToHistory appends
 * one log record to it, and FinishHistory commits; a null transaction from a failed restart makes
 * callers skip copying. Callers hold THandlersOff while they walk records, and several put the log
 * back on a chosen or remembered record afterwards. GetNetCallStatus turns CheckNetCall's match
 * count into a status and fills gaps from the address lookup.
 */
#include "logbook/QsoHistory.h"

#include "logbook/LogFields.h"
#include "logbook/LogInterface.h"
#include "platform/TableTransaction.h"

namespace vexta {

std::unique_ptr<TTableTransaction> TLogInterface::RestartHistory()
{
    // A scratch table: emptied and refilled in one transaction, so a lookup costs one commit.
    EnsureHistory();
    try {
        if (!history_->Active())
            history_->Open();
        auto walk = std::make_unique<TTableTransaction>(*history_);
        history_->EmptyTable();
        return walk;
    } catch (const ETableError&) {
        return nullptr;  // a lookup goes on without its copies
    }
}

// A null walk from a failed restart is ignored, and commit errors are swallowed, so the history
// may keep whatever state the failure left.
void TLogInterface::FinishHistory(std::unique_ptr<TTableTransaction> walk)
{
    if (!walk)
        return;
    try {
        walk->Commit();
        history_->First();
    } catch (const ETableError&) {
    }
}

// Fields are copied by position for the first HistoryCopyCount columns, so both tables must share
// that column order; on error a half-inserted row is cancelled and false returned.
bool TLogInterface::CopyToHistory(int recNo)
{
    try {
        history_->Append();
        log_->WithRecord(recNo, [&] {
            for (int i = 0; i < HistoryCopyCount; ++i)
                history_->Fields(i).SetValue(log_->Fields(i).Value());
        });
        history_->Post();
        return true;
    } catch (const ETableError&) {
        if (history_->State() == dsInsert)
            history_->Cancel();
        return false;
    }
}

// The results view is detached and the scroll handler cleared first, so refilling the history does
// not drive them. The return counts index lines, stale ones included: lines {4, 9} in an 8-record
// log give 2 hits, copy only record 5 and leave the log on record 5.
int TLogInterface::FastCallSearch(const QString& call, bool partial)
{
    if (services_.SearchResults)
        services_.SearchResults->DetachTable();
    history_->SetAfterScroll(nullptr);
    if (!log_->Active())
        return 0;
    ClearFilter();
    int hits = 0;
    {
        THandlersOff off(*this);
        auto walk = RestartHistory();
        const QVector<int> lines = CallIndex().Find(call, partial);
        const int count = log_->RecordCount();
        int last = 0;
        for (const int line : lines) {
            ++hits;
            if (line + 1 > count)
                continue;  // an index out of step: that line has no record
            if (walk)
                CopyToHistory(line + 1);
            last = line + 1;
        }
        FinishHistory(std::move(walk));
        // The log stays on the last hit, so a single hit shows that QSO in the grid.
        if (last > 0)
            log_->SetRecNo(last);
    }
    // More than one hit opens the results table; a single hit is already shown through SetRecNo.
    if (hits > 1 && services_.SearchResults)
        services_.SearchResults->ShowTable(call, *history_);
    return hits;
}

// Returns how many matching records were read; qso keeps every value the caller set, and only
// empty fields are filled.
int TLogInterface::ReadQsoHistory(TQsoData& qso)
{
    if (!log_->Active())
        return 0;
    if (services_.SearchResults)
        services_.SearchResults->DetachTable();
    int count = 0;
    THandlersOff off(*this);
    auto walk = RestartHistory();
    // The index follows the physical order; a search filter must not send us to other records.
    WithoutFilter([&] {
        const QVector<int> lines = CallIndex().Find(qso.Call, false);
        const int total = log_->RecordCount();
        struct Fill {
            const char* field;
            QString* value;
        };
        const Fill fills[] = {
            {"Name", &qso.Name}, {"Qth", &qso.Qth}, {"State", &qso.State}, {"Route", &qso.Route},
            {"County", &qso.County}, {"Grid", &qso.Grid}, {"IOTA", &qso.IOTA}, {"User1", &qso.User[0]},
            {"User2", &qso.User[1]}, {"User3", &qso.User[2]}, {"User4", &qso.User[3]},
            {"User5", &qso.User[4]}, {"CQ_Zone", &qso.CQ_Zone}, {"ITU_Zone", &qso.ITU_Zone},
        };
        // Walking from the highest line down means each field takes its value from the last record
        // holding one; Name empty in record 12 but "Ann" in record 7 gives "Ann".
        for (auto it = lines.crbegin(); it != lines.crend(); ++it) {
            const int recNo = *it + 1;
            if (recNo > total)
                continue;
            if (walk)
                CopyToHistory(recNo);
            try {
                log_->WithRecord(recNo, [&] {
                    for (const Fill& f : fills) {
                        if (f.value->isEmpty())
                            *f.value = log_->FieldByName(f.field).AsString();
                    }
                });
            } catch (const ETableError&) {
                continue;  // a record that cannot be read is skipped
            }
            ++count;
        }
    });
    FinishHistory(std::move(walk));
    return count;
}

// listNo picks the OptionButtons1..3 column. Name, QTH and state come from any record of the call,
// but date, time and QSL data only from records whose choice equals itemIndex, and only those are
// counted.
int TLogInterface::CheckNetCall(int listNo, int itemIndex, TQsoData& qso)
{
    if (!log_->Active())
        return 0;
    ClearFilter();
    if (listNo < 1 || listNo > 3)
        return 0;
    const int remembered = log_->RecNo();
    int count = 0;
    THandlersOff off(*this);
    try {
        const QVector<int> lines = CallIndex().Find(qso.Call, false);
        const int total = log_->RecordCount();
        TField& option = log_->FieldByName("OptionButtons" + QString::number(listNo));
        for (auto it = lines.crbegin(); it != lines.crend(); ++it) {
            const int recNo = *it + 1;
            if (recNo > total)
                continue;
            log_->WithRecord(recNo, [&] {
                if (qso.Name.isEmpty())
                    qso.Name = log_->FieldByName("Name").AsString();
                if (qso.Qth.isEmpty())
                    qso.Qth = log_->FieldByName("Qth").AsString();
                if (qso.State.isEmpty())
                    qso.State = log_->FieldByName("State").AsString();
                // An empty choice is no choice (-1), never item 0.
                const int chosen = option.IsNull() ? -1 : option.AsInteger();
                if (chosen != itemIndex)
                    return;
                // Each matching record overwrites date and time, so with the descending walk the
                // lowest matching record number supplies them.
                qso.Date = log_->FieldByName("Date").AsDate();
                qso.Time = log_->FieldByName("Time").AsTime();
                // The QSL flag and its date are taken once, from the first matching record with
                // the flag set, and never if qso already had it.
                if (!qso.QSent && log_->FieldByName("QSent").AsBoolean()) {
                    qso.QSent = true;
                    qso.QslSentDate = log_->FieldByName("QslSentDate").AsDate();
                }
                if (!qso.QRcvd && log_->FieldByName("QRcvd").AsBoolean()) {
                    qso.QRcvd = true;
                    qso.QslRcvdDate = log_->FieldByName("QslRcvdDate").AsDate();
                }
                ++count;
            });
        }
    } catch (const ETableError&) {
        // Any table error voids the whole count, though qso may already hold values from records
        // read before it.
        count = 0;
    }
    if (remembered > 0)
        log_->SetRecNo(remembered);
    return count;
}

bool TLogInterface::LocateQso(const QString& call, const QDate& date, const QTime& time)
{
    if (!log_->Active())
        return false;
    try {
        return log_->Locate(QStringLiteral("Date;Time;Call"), QVariantList{date, time, call});
    } catch (const ETableError&) {
        return false;
    }
}

// Reads fieldName from every record in order; on an error the list keeps what was read so far and
// the message goes to lastError_.
void TLogInterface::ReadFieldList(const QString& fieldName, QStringList& list)
{
    list.clear();
    if (!log_->Active())
        return;
    const int remembered = log_->RecNo();
    auto progress = MakeProgress();
    const int count = log_->RecordCount();
    progress->Start(QStringLiteral("Reading log file"), count, false);
    {
        THandlersOff off(*this);
        try {
            TField& field = log_->FieldByName(fieldName);
            list.reserve(count);
            for (int k = 1; k <= count; ++k) {
                log_->WithRecord(k, [&] { list.append(field.AsString()); });
                progress->StepIt();
            }
        } catch (const ETableError& e) {
            lastError_ = e.Message();
        }
    }
    progress->Close();
    if (remembered > 0)
        log_->SetRecNo(remembered);
}

std::uint8_t GetNetCallStatus(TLogInterface& frame, int listNo, int itemIndex, TQsoData& qso, bool autoLookup)
{
    const int count = frame.CheckNetCall(listNo, itemIndex, qso);
    // Zero matches means not worked; otherwise QRcvd decides, and it may already have been true in
    // qso on entry.
    const std::uint8_t status =
        count == 0 ? NetStatusNotWorked : (qso.QRcvd ? NetStatusQslReceived : NetStatusWorked);
    frame.ClearFilter();
    // The lookup runs after the status is fixed and only fills a name, QTH or state still empty.
    if (autoLookup && frame.Services().AddressLookup) {
        IAddressLookup::Address address;
        if (frame.Services().AddressLookup->LookupAddress(qso.Call, address)) {
            if (qso.Name.isEmpty())
                qso.Name = address.FirstName;
            if (qso.Qth.isEmpty())
                qso.Qth = address.City;
            if (qso.State.isEmpty())
                qso.State = address.State;
        }
    }
    return status;
}

}  // namespace vexta
