#include "contest/rules/IotaContest.h"

#include "contest/ContestConfig.h"
#include "contest/ContestWindow.h"
#include "core/Bands.h"
#include "core/Modes.h"
#include "core/TextUtils.h"
#include "logbook/QsoData.h"

namespace vexta {
namespace {

const TExchangeQuestion kIotaSerialQuestion{fcField1, "Invalid serial number. Correct it now?"};
const TExchangeQuestion kIotaReferenceQuestion{fcField2, "Invalid IOTA number. Correct it now?"};

// The hyphenated form "EU-005" of a normalised reference.
QString HyphenatedReference(const QString& reference)
{
    return reference.left(2) + "-" + reference.right(3);
}

}  // namespace

TIotaContest::TIotaContest(IRulesHost& host) : TRuleModule(host)
{
    TModuleSetup s;
    s.ContestId = 29;
    s.ContestName = "IOTA Contest";
    s.LogPrefix = "IOTA_All_";
    s.LogFilter = "IOTA|IOTA_*.db";
    s.Bands = {bc80m, bc40m, bc20m, bc15m, bc10m, bc6m, bc2m};
    s.BoxModes = {mdCW, mdSSB};
    s.DupeRule = 4;
    s.MultRule = 4;
    s.ShowReports = false;
    s.Titles = {"Num", "IOTA", "", ""};
    s.Widths = {40, 80, 40, 40};
    s.SerialNumbers = true;
    s.MultTitle = "IOTA";
    s.MultModes = {mdCW, mdSSB};
    s.MyExchangeLabel = "My IOTA";
    Configure(s);
    Host().SetScoreLayout({"80", "40", "20", "15", "10", "Total"}, {"CW Q", "CW M", "PH Q", "PH M"});
}

bool TIotaContest::IsIotaContinent(const QString& text)
{
    static const QStringList continents{"AF", "AS", "EU", "NA", "OC", "SA"};
    return continents.contains(text);
}

QString TIotaContest::NormalizedReference(const QString& text)
{
    QString reference = text.trimmed().toUpper();
    if (reference.size() == 6 && reference[2] == '-')
        reference.remove(2, 1);
    if (reference.size() != 5 || !IsIotaContinent(reference.left(2)) || !IsWholeNumber(reference.right(3)))
        return {};
    return reference;
}

bool TIotaContest::GetCallMultipliers(const QString&, TContestData& data)
{
    data.Multiplier1.clear();
    data.Multiplier2.clear();
    data.Mult1Field = fcField2;
    data.Mult2Field = 0;
    Config().MultFieldId = 0;
    return true;
}

bool TIotaContest::ValidateExchange(TContestData& data)
{
    ClearResult(data);
    if (!IsWholeNumber(data.Field1) && !Ask(kIotaSerialQuestion))
        return false;
    data.Field1 = data.Field1.rightJustified(4, '0');
    data.Field3.clear();
    data.Points = 3;
    if (data.Field2.isEmpty())
        return true;
    QString reference = NormalizedReference(data.Field2);
    if (reference.isEmpty()) {
        if (!Ask(kIotaReferenceQuestion))
            return false;
        // No: the reference counts as it was typed.
        reference = data.Field2.trimmed().toUpper();
    }
    data.Field2 = reference;
    data.Field3 = HyphenatedReference(reference);
    // The own reference as typed into "My IOTA", in the same form.
    if (reference != NormalizedReference(data.UserInfo)) {
        data.Multiplier1 = reference;
        data.Points = 15;
    }
    return true;
}

void TIotaContest::UpdateScore()
{
    const TBandScoreRows cw = Host().BandTotals(1);
    const TBandScoreRows ssb = Host().BandTotals(2);
    long long cwQsos = 0, cwMults = 0, ssbQsos = 0, ssbMults = 0, points = 0;
    const int bands[] = {bc80m, bc40m, bc20m, bc15m, bc10m};
    int row = 0;
    for (int band : bands) {
        const size_t slot = size_t(BandCodeToContestIndex(band));
        const long long values[] = {cw[slot].Qsos, cw[slot].Mults, ssb[slot].Qsos, ssb[slot].Mults};
        for (int c = 0; c < 4; ++c)
            Host().SetScoreCell(row, c, QString::number(values[c]));
        cwQsos += cw[slot].Qsos;
        cwMults += cw[slot].Mults;
        ssbQsos += ssb[slot].Qsos;
        ssbMults += ssb[slot].Mults;
        points += cw[slot].Points + ssb[slot].Points;
        ++row;
    }
    const long long sums[] = {cwQsos, cwMults, ssbQsos, ssbMults};
    for (int c = 0; c < 4; ++c)
        Host().SetScoreCell(row, c, QString::number(sums[c]));
    SetClaimed(QString::number((cwMults + ssbMults) * points));
    ShowNeeded(-1, 4);
}

void TIotaContest::MakeCabrilloFile()
{
    if (!RequireLog())
        return;
    TCabrilloHeader header;
    header.Contest = "RSGB-IOTA";
    header.Band = 1;
    header.Mode = 6;
    constexpr int kSingleOp = 2, kSingleOpAssisted = 3, kMixed = 4, k24Hours = 1;
    header.Operator = Host().PickCategory(TCategoryKind::Operator, {kSingleOp, kSingleOpAssisted, 4});
    if (header.Operator == CategoryCancelCode(TCategoryKind::Operator))
        return;
    int time = k24Hours;
    const bool singleOp = header.Operator == kSingleOp || header.Operator == kSingleOpAssisted;
    if (singleOp) {
        header.Mode = Host().PickCategory(TCategoryKind::Mode, {mdCW, mdSSB, kMixed});
        if (header.Mode == CategoryCancelCode(TCategoryKind::Mode))
            return;
        time = Host().PickCategory(TCategoryKind::Time, {0, k24Hours});
        // A cancelled picker writes no file (the writer's rule for every category question).
        if (time == CategoryCancelCode(TCategoryKind::Time))
            return;
    } else {
        header.Mode = kMixed;
    }
    header.Power = Host().PickCategory(TCategoryKind::Power, {3, 4, 5});
    if (header.Power == CategoryCancelCode(TCategoryKind::Power))
        return;

    if (singleOp)
        // The Cabrillo word for an unassisted entry.
        header.HeaderExtra << (header.Operator == kSingleOp ? "CATEGORY-ASSISTED: NON-ASSISTED"
                                                            : "CATEGORY-ASSISTED: ASSISTED");
    if (Host().AskInformation("Were you an island expedition?")) {
        header.HeaderExtra << "CATEGORY-DXPEDITION: EXPEDITION";
        QString island;
        if (Host().InputText("Island Name", "Enter name:", island) && !island.trimmed().isEmpty())
            header.HeaderExtra << "IOTA-ISLAND-NAME: " + island.simplified();
    } else {
        header.HeaderExtra << "CATEGORY-DXPEDITION: NON-EXPEDITION";
    }
    header.HeaderExtra << (time == 0 ? "CATEGORY-TIME: 12-HOURS" : "CATEGORY-TIME: 24-HOURS");

    // The serial sent as stored with each QSO, four digits.
    header.SerialColumn = 49;
    header.QsoNumberWidth = 4;
    header.QsoNumberZeroPad = true;
    // A station on no island sends no reference: six dashes keep the columns, as the contest's
    // checker reads them.
    const QString noIsland = QStringLiteral("------");
    TCabrilloColumns columns;
    columns.Fields = {{fcSentRst, 45}, {fcUserInfo, 54, 0, noIsland}, {fcCall, 61},
                      {fcRcvdRst, 75}, {fcField1, 79},             {fcField3, 84, 0, noIsland}};
    WriteCabrillo(header, columns);
}

void TIotaContest::FormatFieldsForMainLog(const TContestData& data, TQsoData& qso)
{
    if (data.Field3.size() == 6)
        qso.IOTA = data.Field3;
}

void TIotaContest::FormatFieldsForMasterDatabase(const TContestData& data, TMasterData& row)
{
    if (data.Multiplier1.size() == 5)
        row.Iota = data.Field3;
}

void TIotaContest::GetFieldsFromMasterDatabase(TContestData& data)
{
    // The master keeps the hyphenated reference; box 2 takes it in the form it is typed in.
    QString reference;
    Host().Window().GetMasterField(fcIota, reference);
    if (const QString normalized = NormalizedReference(reference); !normalized.isEmpty())
        data.Field2 = normalized;
}

}  // namespace vexta
