#include "core/SubBand.h"

#include "core/AppState.h"
#include "core/SpotLine.h"
#include "platform/IniFile.h"
#include "platform/ProgramDir.h"
#include "platform/Table.h"

#include <QFileInfo>

namespace vexta {

namespace {

std::vector<TFieldDef> PlanLayout()
{
    std::vector<TFieldDef> defs;
    for (const char* name : TSubBandPlan::FieldNames())
        defs.push_back({name, ftInteger, 0});
    return defs;
}

}  // namespace

TSubBand::TSubBand(QObject* parent) : QObject(parent) {}

QString TSubBand::ConfiguredFileName()
{
    return TIniFile(SettingsFileName()).ReadString("SubBands", "Tablename", "SubBand.db");
}

void TSubBand::WriteConfiguredFileName(const QString& fileName)
{
    TIniFile(SettingsFileName()).WriteString("SubBands", "Tablename", fileName);
}

bool TSubBand::Open(const QString& fileName)
{
    Close();
    fileName_ = fileName;
    TSubBandPlan plan;
    if (!ReadPlan(ResolveInProgramDir(fileName), plan, &error_))
        return false;
    plan_ = plan;
    open_ = true;
    error_.clear();
    emit PlanChanged();
    return true;
}

void TSubBand::Close()
{
    open_ = false;
    plan_ = TSubBandPlan{};
}

bool TSubBand::Save(const TSubBandPlan& plan)
{
    if (!open_) {
        error_ = "No sub-band table is open";
        return false;
    }
    if (!WritePlan(ResolveInProgramDir(fileName_), plan, &error_))
        return false;
    plan_ = plan;
    emit PlanChanged();
    return true;
}

bool TSubBand::CreateTable(const QString& fileName)
{
    try {
        TTable target;
        target.SetTableName(ResolveInProgramDir(fileName));
        target.SetFieldDefs(PlanLayout());
        target.CreateTable();
        TTable source;
        source.SetTableName(FindFileNoCase(ProgramDir(), "SubBand.db"));
        source.Open(PlanLayout());
        target.Open();
        target.BatchAppend(source);
        return true;
    } catch (const ETableError& e) {
        error_ = e.Message();
        return false;
    }
}

bool TSubBand::ReadPlan(const QString& fileName, TSubBandPlan& plan, QString* error)
{
    try {
        TTable t;
        t.SetTableName(fileName);
        if (!t.Exists()) {
            if (error)
                *error = "Table " + fileName + " does not exist";
            return false;
        }
        t.Open(PlanLayout());
        t.First();
        if (t.Eof()) {
            if (error)
                *error = "Table " + fileName + " holds no record";
            return false;
        }
        for (int i = 0; i < TSubBandPlan::FieldCount; ++i)
            plan.Limits[size_t(i)] = t.Fields(i).AsInteger();
        return true;
    } catch (const ETableError& e) {
        if (error)
            *error = e.Message();
        return false;
    }
}

bool TSubBand::WritePlan(const QString& fileName, const TSubBandPlan& plan, QString* error)
{
    try {
        TTable t;
        t.SetTableName(fileName);
        if (!t.Exists()) {
            t.SetFieldDefs(PlanLayout());
            t.CreateTable();
        }
        t.Open(PlanLayout());
        t.First();
        if (t.Eof())
            t.Append();
        else
            t.Edit();
        for (int i = 0; i < TSubBandPlan::FieldCount; ++i)
            t.Fields(i).SetAsInteger(plan.Limits[size_t(i)]);
        t.Post();
        return true;
    } catch (const ETableError& e) {
        if (error)
            *error = e.Message();
        return false;
    }
}

bool ParseSpotLine(const QString& line, TCallBandMode& spot)
{
    const TSubBand* table = SubBand;
    return ParseSpotLine(line, spot, [table](int kHz) {
        return table ? int(table->FreqToSubBand(kHz)) : int(FreqToSubBand(TSubBandPlan{}, kHz));
    });
}

}  // namespace vexta
