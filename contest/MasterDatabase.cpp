#include "contest/MasterDatabase.h"

#include "contest/ContestData.h"
#include "contest/ContestLogFrame.h"
#include "contest/ContestRules.h"
#include "contest/Mults.h"
#include "core/Calls.h"
#include "core/Grid.h"
#include "core/ListFile.h"
#include "core/TextUtils.h"
#include "core/UsStates.h"
#include "logbook/LogServices.h"
#include "platform/MessageService.h"
#include "platform/Table.h"
#include "platform/TableField.h"
#include "platform/TableTransaction.h"

#include <QFile>
#include <QFileInfo>

namespace vexta {

namespace {

std::unique_ptr<IProgress> StartMasterProgress(IProgressFactory* factory, const QString& message, int total, bool cancel)
{
    std::unique_ptr<IProgress> progress = factory ? factory->Create() : nullptr;
    if (progress)
        progress->Start(message, total, cancel);
    return progress;
}

QString MasterText(TTable& table, const char* name)
{
    return table.FieldByName(QLatin1String(name)).AsString().trimmed();
}

int MasterNumber(TTable& table, const char* name)
{
    const TField& field = table.FieldByName(QLatin1String(name));
    return field.IsNull() ? 0 : field.AsInteger();
}

}  // namespace

TMasterDatabase::TMasterDatabase(TMults& mults) : mults_(mults), table_(std::make_unique<TTable>())
{
    table_->SetFieldDefs(MasterFields());
}

TMasterDatabase::~TMasterDatabase() = default;

std::vector<TFieldDef> TMasterDatabase::MasterFields()
{
    return {{"Call", ftString, 12},  {"Pr", ftString, 1},     {"Ck", ftSmallint, 0},     {"Sec", ftString, 3},
            {"Zone", ftSmallint, 0}, {"State", ftString, 2},  {"Grid", ftString, 4},     {"Prefix", ftString, 5},
            {"County", ftString, 40}, {"Class", ftString, 3}, {"Power", ftString, 4},    {"Name", ftString, 20},
            {"TenTen", ftString, 10}, {"Fists", ftString, 10}, {"Iota", ftString, 6}};
}

QString TMasterDatabase::MasterTableName(const QString& chosenName)
{
    QString name = chosenName;
    const qsizetype at = name.indexOf(QLatin1String("_C8"));
    if (at >= 0)
        return name.replace(at, 3, QLatin1String("_C9"));
    const QFileInfo info(name);
    const qsizetype dot = info.fileName().lastIndexOf(u'.');
    if (dot >= 0)
        name.chop(info.fileName().size() - dot);
    return name + QLatin1String("_C9.db");
}

bool TMasterDatabase::IsOpen() const { return table_->Active(); }

QString TMasterDatabase::GetMasterFileName() const { return table_->TableName(); }

void TMasterDatabase::CloseMasterDatabase()
{
    table_->Close();
    SetCalls({});
}

void TMasterDatabase::SetCalls(QStringList calls)
{
    byCutCall_.clear();
    byCutCall_.reserve(calls.size());
    for (int i = 0; i < calls.size(); ++i) {
        const QString cut = StripCallSuffix(calls[i]);
        if (!byCutCall_.contains(cut))  // the first entry of a cut call is the one found
            byCutCall_.insert(cut, i);
    }
    master_.Assign(std::move(calls));
}

bool TMasterDatabase::CreateMasterDatabase(const QString& fileName)
{
    const QString name = MasterTableName(fileName);
    if (QFileInfo::exists(name) &&
        ShowMessageBox("File " + name + " already exists. OVERWRITE?", mtWarning, mbYesNo) != mrYes)
        return false;
    CloseMasterDatabase();
    try {
        table_->SetTableName(name);
        table_->CreateTable();
        table_->Open();
    } catch (const ETableError&) {
        table_->Close();
        return false;
    }
    return true;
}

bool TMasterDatabase::OpenCurrentLayout(const QString& fileName)
{
    try {
        table_->SetTableName(fileName);
        table_->Open();
        return true;
    } catch (const ETableError&) {
        table_->Close();
        return false;
    }
}

bool TMasterDatabase::OpenMasterDatabase(const QString& fileName)
{
    CloseMasterDatabase();
    if (fileName.isEmpty() || !QFileInfo::exists(fileName))
        return false;
    int fields = 0;
    try {
        fields = TTable::Probe(fileName).FieldCount();
    } catch (const ETableError&) {
        ShowError("Error opening " + fileName);
        return false;
    }
    if (fields == 11 || fields == 14) {
        if (!ConvertOldMasterDatabase(fileName))
            return false;
    } else if (fields != 15 || !OpenCurrentLayout(fileName)) {
        // The caller keeps no name of a file that is not open.
        ShowError("Error opening " + fileName);
        return false;
    }
    LoadMasterDatabase();
    return IsOpen();
}

bool TMasterDatabase::ConvertOldMasterDatabase(const QString& fileName)
{
    if (!CreateMasterDatabase(fileName)) {
        ShowError(QStringLiteral("Unable to update file format"));
        return false;
    }
    TTable old;
    try {
        old.SetTableName(fileName);
        old.Open();
        const bool withNames = old.FieldCount() == 14;
        std::unique_ptr<IProgress> progress =
            StartMasterProgress(progress_, QStringLiteral("Updating master database format"), old.RecordCount(), false);
        TTableTransaction walk(*table_);
        for (old.First(); !old.Eof(); old.Next()) {
            table_->Append();
            for (const char* name : {"Call", "Pr", "Ck", "Sec", "Zone", "State", "Grid", "Prefix", "Class", "Power"})
                table_->FieldByName(QLatin1String(name)).SetAsString(old.FieldByName(QLatin1String(name)).AsString());
            if (withNames)
                for (const char* name : {"Name", "County", "TenTen", "Fists"})
                    table_->FieldByName(QLatin1String(name)).SetAsString(old.FieldByName(QLatin1String(name)).AsString());
            table_->Post();
            if (progress)
                progress->StepIt();
        }
        walk.Commit();
        if (progress)
            progress->Close();
    } catch (const ETableError&) {
        old.Close();
        CloseMasterDatabase();
        ShowError(QStringLiteral("Unable to update master database format"));
        return false;
    }
    return true;
}

void TMasterDatabase::LoadMasterDatabase()
{
    if (table_->TableName().isEmpty() || !table_->Active())
        return;
    QStringList calls;
    try {
        calls = table_->FieldTexts(QStringLiteral("Call"));
        table_->First();
    } catch (const ETableError&) {
        SetCalls({});
        ShowError(QStringLiteral("Error loading Master Database"));
        return;
    }
    std::unique_ptr<IProgress> progress =
        StartMasterProgress(progress_, QStringLiteral("Loading Master Call List"), int(calls.size()), true);
    if (progress) {
        for (qsizetype i = 0; i < calls.size(); ++i) {
            progress->StepIt();
            if (progress->Cancelled()) {
                // What was read so far stays; entry i is still record i + 1.
                calls.resize(i + 1);
                break;
            }
        }
        progress->Close();
    }
    for (QString& call : calls)
        call = call.trimmed();
    SetCalls(std::move(calls));
}

bool TMasterDatabase::UpdateMasterDatabase(TContestLogFrame& log, IContestRules& rules)
{
    if (!log.IsLogOpen()) {
        ShowError(QStringLiteral("No Contest Log Open"));
        return false;
    }
    if (!IsOpen()) {
        ShowError(QStringLiteral("No Master Database Open"));
        return false;
    }
    const int total = log.GetRecordCount();
    std::unique_ptr<IProgress> progress =
        StartMasterProgress(progress_, QStringLiteral("Updating Master Database"), total, false);
    log.SetLogControlsEnabled(false);
    table_->DisableControls();
    // Each call's row by its exact text; calls added by this walk join it.
    QHash<QString, int> rows;
    for (int i = 0; i < master_.Count(); ++i)
        if (!rows.contains(master_.At(i)))
            rows.insert(master_.At(i), i);
    int count = master_.Count();
    bool ok = true;
    try {
        TTableTransaction walk(*table_);
        for (int recNo = 1; recNo <= total; ++recNo) {
            if (progress)
                progress->StepIt();
            TContestData qso;
            if (!log.ReadContestRecord(recNo, qso) || qso.Call.trimmed().isEmpty())
                continue;
            // A voided QSO is no station heard.
            if (qso.Points < 0)
                continue;
            const auto found = rows.constFind(qso.Call);
            if (found == rows.constEnd()) {
                table_->Append();
                rows.insert(qso.Call, count++);
            } else {
                table_->EditAt(*found + 1);
            }
            TMasterData row;
            rules.FormatFieldsForMasterDatabase(qso, row);
            table_->FieldByName(QStringLiteral("Call")).SetAsString(qso.Call);
            auto text = [&](const char* name, const QString& value) {
                if (!value.isEmpty())
                    table_->FieldByName(QLatin1String(name)).SetAsString(value);
            };
            text("Pr", row.Pr);
            text("Sec", row.Sec);
            text("State", row.State);
            text("Grid", row.Grid);
            text("Prefix", row.Prefix);
            text("Class", row.Class);
            text("Power", row.Power);
            text("Name", row.Name);
            text("County", row.County);
            text("TenTen", row.TenTen);
            text("Fists", row.Fists);
            text("Iota", row.Iota);
            if (row.Ck > 0)
                table_->FieldByName(QStringLiteral("Ck")).SetAsInteger(row.Ck);
            if (row.Zone > 0)
                table_->FieldByName(QStringLiteral("Zone")).SetAsInteger(row.Zone);
            try {
                table_->Post();
            } catch (const ETableError&) {
                // The rows posted so far stay.
                table_->Cancel();
                ok = false;
                break;
            }
        }
        walk.Commit();
    } catch (const ETableError&) {
        ok = false;
    }
    if (!ok)
        ShowError(QStringLiteral("Error updating Master Database"));
    table_->EnableControls();
    log.SetLogControlsEnabled(true);
    if (progress)
        progress->Close();
    LoadMasterDatabase();
    return ok;
}

bool TMasterDatabase::FindMasterCall(const QString& call)
{
    if (!IsOpen())
        return false;
    const auto found = byCutCall_.constFind(StripCallSuffix(call));
    if (found == byCutCall_.constEnd())
        return false;
    try {
        table_->SetRecNo(*found + 1);
    } catch (const ETableError&) {
        return false;
    }
    return table_->RecNo() == *found + 1;
}

bool TMasterDatabase::ReadMasterRow(TMasterData& row)
{
    if (!IsOpen() || table_->IsEmpty())
        return false;
    try {
        TTable& t = *table_;
        row.Call = MasterText(t, "Call");
        row.Pr = MasterText(t, "Pr");
        row.Ck = MasterNumber(t, "Ck");
        row.Sec = MasterText(t, "Sec");
        row.Zone = MasterNumber(t, "Zone");
        row.State = MasterText(t, "State");
        row.Grid = MasterText(t, "Grid");
        row.Prefix = MasterText(t, "Prefix");
        row.County = MasterText(t, "County");
        row.Class = MasterText(t, "Class");
        row.Power = MasterText(t, "Power");
        row.Name = MasterText(t, "Name");
        row.TenTen = MasterText(t, "TenTen");
        row.Fists = MasterText(t, "Fists");
        row.Iota = MasterText(t, "Iota");
    } catch (const ETableError&) {
        return false;
    }
    return true;
}

QString TMasterDatabase::ReadMasterField(int code)
{
    TMasterData row;
    if (!ReadMasterRow(row))
        return {};
    auto when = [](const QString& value, bool plausible) { return plausible ? value : QString(); };
    auto positive = [](const QString& value) { return StrToIntOrZero(value) > 0; };
    auto count = [](int value) { return value > 0 ? QString::number(value) : QString(); };
    switch (code) {
    case fcState: return when(row.State, IsUsState(row.State));
    case fcSection: return when(row.Sec, !row.Sec.isEmpty() && mults_.IsValidMult(row.Sec));
    case fcGrid: return when(row.Grid, IsGridSquare(row.Grid));
    case fcCounty: return when(row.County, row.County.size() > 1);
    case fcPower: return when(row.Power, positive(row.Power));
    case fcPrecedence: return row.Pr;
    case fcCheck: return count(row.Ck);
    case fcName: return when(row.Name, row.Name.size() > 1);
    case fcZone: return count(row.Zone);
    case fcClass: return when(row.Class, row.Class.size() > 1);
    case fcTenTen: return when(row.TenTen, positive(row.TenTen));
    case fcFists: return when(row.Fists, positive(row.Fists));
    case fcIota: return when(row.Iota, row.Iota.size() == 5);
    default: return {};
    }
}

QStringList TMasterDatabase::ParseScpText(const QByteArray& text)
{
    QStringList calls;
    calls.reserve(text.count('\n') + 1);
    qsizetype start = 0;
    while (start < text.size()) {
        qsizetype end = text.indexOf('\n', start);
        if (end < 0)
            end = text.size();
        const QByteArray line = text.mid(start, end - start).trimmed();  // also drops a CR
        start = end + 1;
        if (line.isEmpty() || line.startsWith('#'))
            continue;
        calls << QString::fromLatin1(line);
    }
    return calls;
}

bool TMasterDatabase::LoadScpFile(const QString& fileName)
{
    if (fileName.isEmpty() || !QFileInfo::exists(fileName))
        return false;
    // A call list is held only within bounds: no call is longer than a line of ListLineBytes, and a
    // list of CallListFileBytes holds millions of calls.
    TListFileRead read = ReadListFile(fileName, ListLineBytes, CallListFileBytes, true);
    if (!read.Ok()) {
        ShowError("Error opening " + fileName);
        return false;
    }
    if (read.SkippedLines > 0)
        ShowError(read.SkippedText(fileName, ListLineBytes));
    scp_.Assign(std::move(read.Lines));
    scpFile_ = fileName;
    return true;
}

}  // namespace vexta
