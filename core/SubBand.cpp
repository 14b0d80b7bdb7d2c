#include "core/SubBand.h"

#include "core/AppState.h"
#include "core/SpotLine.h"
#include "platform/IniFile.h"
#include "platform/ProgramDir.h"

#include <QFileInfo>

namespace vexta {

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
    TSubBandPlan plan;
    if (!ReadPlan(FindFileNoCase(ProgramDir(), "SubBand.db"), plan, &error_))
        return false;
    return WritePlan(ResolveInProgramDir(fileName), plan, &error_);
}

bool ParseSpotLine(const QString& line, TCallBandMode& spot)
{
    const TSubBand* table = SubBand;
    return ParseSpotLine(line, spot, [table](int kHz) {
        return table ? int(table->FreqToSubBand(kHz)) : int(FreqToSubBand(TSubBandPlan{}, kHz));
    });
}

}  // namespace vexta
