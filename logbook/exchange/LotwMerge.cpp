#include "logbook/exchange/LotwMerge.h"

#include "logbook/LogInterface.h"
#include "logbook/exchange/AdifQsoReader.h"
#include "logbook/exchange/AdifReader.h"
#include "logbook/exchange/ExchangeFiles.h"
#include "logbook/exchange/ExchangeProgress.h"
#include "logbook/exchange/LotwModes.h"
#include "platform/TableTransaction.h"
#include "platform/UserFile.h"

#include <QFile>
#include <QHash>

#include <vector>

namespace vexta {

namespace {

int CountRecords(QFile& file)
{
    TAdifReader reader(file);
    reader.SetKeepFields(false);
    TAdifRecord record;
    int n = 0;
    while (reader.Next(record))
        ++n;
    return n;
}

}  // namespace

TLotwMerge::TLotwMerge(TLogInterface& frame) : frame_(frame) {}

TLotwMergeResult TLotwMerge::MergeFile(const QString& reportFile)
{
    TLotwMergeResult result;
    TTable& log = frame_.Log();
    TUserFile file(reportFile);
    if (!file.Open(ExchangeFileBytes)) {
        result.Error = file.Problem();
        return result;
    }
    const int total = CountRecords(file);
    file.seek(0);

    const int remembered = log.RecNo();
    const bool filtered = log.Filtered();
    TExchangeProgress progress(frame_.Services().Progress);
    const QDate today = Today ? Today() : QDate::currentDate();
    try {
        THandlersOff handlersOff(frame_);
        log.DisableControls();
        struct TControlsOn {
            TTable& t;
            ~TControlsOn() { t.EnableControls(); }
        } controlsOn{log};
        // Record numbers below are positions among every record.
        if (filtered)
            log.SetFiltered(false);

        QStringList calls;
        frame_.ReadFieldList(QStringLiteral("Call"), calls);
        QHash<QString, std::vector<int>> positions;
        positions.reserve(calls.size());
        for (int i = 0; i < calls.size(); ++i)
            positions[calls[i]].push_back(i + 1);

        TField& date = log.FieldByName("Date");
        TField& time = log.FieldByName("Time");
        TField& band = log.FieldByName("Band");
        TField& mode = log.FieldByName("Mode");
        TField& rcvd = log.FieldByName("LotwRcvd");
        TField& rcvdDate = log.FieldByName("LotwRcvdDate");

        progress.Start(QStringLiteral("Updating log records"), total, true);
        TTableTransaction walk(log);
        TAdifReader reader(file);
        TAdifRecord record;
        while (reader.Next(record)) {
            ++result.Records;
            TLotwData lotw;
            if (TAdifQsoReader::ReadLotwRecord(record, lotw) && lotw.QslRcvd) {
                ++result.Confirmations;
                const auto it = positions.constFind(lotw.Call);
                if (it != positions.constEnd()) {
                    for (int recNo : *it) {
                        bool match = false;
                        log.WithRecord(recNo, [&] {
                            match = !rcvd.AsBoolean() && date.AsDate() == lotw.QsoDate &&
                                    time.AsTime().toString(QStringLiteral("HHmm")) == lotw.Time &&
                                    band.AsInteger() == lotw.Band &&
                                    LotwModeMatches(mode.AsString(), lotw.Mode, lotw.Submode);
                        });
                        if (!match)
                            continue;
                        log.SetRecNo(recNo);
                        log.Edit();
                        rcvd.SetAsBoolean(true);
                        rcvdDate.SetAsDate(lotw.QslRcvdDate.isValid() ? lotw.QslRcvdDate : today);
                        log.Post();
                        ++result.Marked;
                    }
                }
            }
            progress.StepIt();
            if (progress.Cancelled()) {
                result.Cancelled = true;
                break;
            }
        }
        if (reader.Failed())
            throw ETableError("Cannot read " + reportFile);
        walk.Commit();
        if (filtered)
            log.SetFiltered(true);
        result.Ok = true;
    } catch (const ETableError& e) {
        if (log.State() == dsEdit)
            log.Cancel();
        result.Error = e.Message();
        result.Marked = 0;  // the walk was rolled back
        if (filtered && log.Active() && !log.Filtered()) {
            try {
                log.SetFiltered(true);
            } catch (const ETableError&) {
            }
        }
    }
    progress.Close();
    if (log.Active()) {
        log.Refresh();
        if (remembered > 0)
            log.SetRecNo(remembered);
    }
    return result;
}

}  // namespace vexta
