#include "contest/ContestLogConversion.h"

#include "contest/ContestData.h"
#include "contest/ContestLogFields.h"
#include "contest/ContestLogFrame.h"
#include "contest/ContestRules.h"
#include "core/Bands.h"
#include "core/Modes.h"
#include "core/TextUtils.h"
#include "logbook/LogServices.h"
#include "platform/MessageService.h"
#include "platform/Table.h"
#include "platform/TableField.h"
#include "platform/TableTransaction.h"

#include <memory>

namespace vexta {

TOldLogData TContestLogConversion::ReadOldRow(TTable& old)
{
    auto text = [&](const char* name) { return old.FieldByName(QLatin1String(name)).AsString(); };
    auto number = [&](const char* name) { return old.FieldByName(QLatin1String(name)).AsInteger(); };
    TOldLogData row;
    row.Date = old.FieldByName("Date").AsDate();
    row.Time = old.FieldByName("Time").AsTime();
    row.Call = text("Call");
    row.Qso = number("Qso");
    row.Nr = text("Nr");
    row.Pr = text("Pr");
    row.Ck = text("Ck");
    row.Rcvd = text("Rcvd");
    row.Sent = text("Sent");
    row.Sec = text("Sec");
    row.Zone = text("Zone");
    row.State = text("State");
    row.Grid = text("Grid");
    row.Band = std::uint8_t(BandTextToCode(text("Band")));
    row.Mode = std::uint8_t(ModeTextToCode(text("Mode")));
    row.Age = text("Age");
    row.Prefix = text("Prefix");
    row.Country = text("Country");
    row.NewZone = old.FieldByName("NewZone").AsBoolean();
    row.NewMult = old.FieldByName("NewMult").AsBoolean();
    row.Class = text("Class");
    row.Power = text("Power");
    row.Points = number("Points");
    row.WPX = text("WPX");
    row.Freq = text("Freq");
    row.Radio = number("Radio");
    row.Operator = text("Operator");
    row.DxccNumber = number("DxccNumber");
    row.Aux1 = text("Aux1");
    row.Aux2 = text("Aux2");
    row.Aux3 = text("Aux3");
    return row;
}

bool TContestLogConversion::ConvertOldLog(const QString& oldFileName, const QString& multTableTitle)
{
    if (ShowMessageBox(QStringLiteral("Log file will be updated to new format. Continue?"), mtConfirmation, mbYesNo) !=
        mrYes)
        return false;
    const QString newName = ConvertedLogName(oldFileName);
    // A log converted before may hold QSOs logged since; it is replaced only on the user's word.
    if (TTable::TableExists(newName) &&
        ShowMessageBox("File " + newName + " already exists. OVERWRITE?", mtWarning, mbYesNo) != mrYes)
        return false;

    TTable old;
    try {
        old.SetTableName(oldFileName);
        old.Open();
    } catch (const ETableError& e) {
        ShowError("Unable to update file format: " + e.Message());
        return false;
    }
    if (!frame_.CreateContestLog(newName, multTableTitle)) {
        ShowError("Unable to update file format: " + frame_.LastError());
        return false;
    }

    TContestLogFrame::TBusyScope busy(frame_);
    TTable& log = frame_.Log();
    log.DisableControls();
    std::unique_ptr<IProgress> progress = frame_.Progress() ? frame_.Progress()->Create() : nullptr;
    if (progress)
        progress->Start(QStringLiteral("Updating file format"), old.RecordCount(), true);
    bool ok = true;
    int counter = 0;
    {
        TTableTransaction walk(log);
        try {
            for (old.First(); !old.Eof(); old.Next()) {
                const TOldLogData row = ReadOldRow(old);
                ++counter;
                TContestData data;
                data.Date = row.Date;
                data.Time = row.Time;
                data.Call = row.Call;
                data.Qso = row.Qso != 0 ? row.Qso : counter;
                data.Band = row.Band;
                data.Mode = row.Mode;
                data.Sent = row.Sent;
                data.Rcvd = row.Rcvd;
                data.Prefix = row.Prefix;
                data.Country = row.Country;
                data.DxccNumber = row.DxccNumber;
                data.NewMult = row.NewMult;
                data.NewZone = row.NewZone;
                data.Points = row.Points;
                data.Radio = row.Radio;
                data.Operator = row.Operator;
                data.Frequency = row.Freq;
                data.Sync = row.Aux3;
                data.Number = StrToIntOrZero(row.Nr);
                data.Zone = row.Zone;
                frame_.Rules().ConvertOldLogRecord(row, data);
                frame_.PostRecord(0, TContestLogFrame::waInsert, data);
                if (progress) {
                    progress->StepIt();
                    if (progress->Cancelled())
                        break;
                }
            }
        } catch (const ETableError& e) {
            ShowError("Error updating file format: " + e.Message());
            ok = false;
        }
        // The rows converted before an error or a cancel stay in the new log.
        try {
            walk.Commit();
        } catch (const ETableError& e) {
            if (ok)
                ShowError("Error updating file format: " + e.Message());
            ok = false;
        }
    }
    if (progress)
        progress->Close();
    log.EnableAllControls();
    old.Close();
    if (!ok)
        frame_.CloseContestLog();
    return ok;
}

}  // namespace vexta
