#include "contest/ContestDefaults.h"

#include "core/AppState.h"
#include "core/CountryInfo.h"
#include "core/ListFile.h"
#include "core/TextUtils.h"
#include "core/UsStates.h"
#include "platform/IniFile.h"
#include "platform/ProgramDir.h"

#include <QFile>

#include <algorithm>

namespace vexta {

namespace {

const QString kDefaultsSection = QStringLiteral("Contesting");
constexpr int kUsa = 291, kCanada = 1, kAlaska = 6, kHawaii = 110;

struct TSectionState {
    const char* section;
    const char* state;
};

// Sections whose names are not their state's abbreviation; the states below map to themselves.
constexpr TSectionState kSectionStates[] = {
    {"EM", "MA"},   {"EMA", "MA"},  {"WM", "MA"},  {"WMA", "MA"}, {"NNY", "NY"}, {"WNY", "NY"}, {"ENY", "NY"},
    {"NLI", "NY"},  {"SNJ", "NJ"},  {"NNJ", "NJ"}, {"EPA", "PA"}, {"WPA", "PA"}, {"MDC", "MD"}, {"NFL", "FL"},
    {"SFL", "FL"},  {"WCF", "FL"},  {"NTX", "TX"}, {"STX", "TX"}, {"WTX", "TX"}, {"EB", "CA"},  {"SV", "CA"},
    {"SF", "CA"},   {"SJV", "CA"},  {"SCV", "CA"}, {"LAX", "CA"}, {"ORG", "CA"}, {"SDG", "CA"}, {"SB", "CA"},
    {"EWA", "WA"},  {"WWA", "WA"},
};
constexpr const char* kStateSections[] = {"CT", "ME", "NH", "RI", "VT", "DE", "MD", "TN", "KY", "NC", "SC",
                                          "VA", "AL", "GA", "AR", "LA", "MS", "NM", "OK", "ID", "MT", "OR",
                                          "NV", "UT", "WY", "AZ", "MI", "OH", "WV", "IL", "IN", "WI", "MN",
                                          "ND", "SD", "IA", "KS", "MO", "NE", "CO", "AK"};

}  // namespace

TContestDefaults::TContestDefaults(TCountryLookup lookup) : lookup_(std::move(lookup))
{
    if (!lookup_)
        lookup_ = [](const QString& name, TCountryData& data) {
            return CountryInfo && CountryInfo->LookupCountryName(name, data);
        };
}

void TContestDefaults::Load()
{
    TIniFile ini(SettingsFileName());
    Call = ini.ReadString(kDefaultsSection, "Call", "");
    State = ini.ReadString(kDefaultsSection, "State", "");
    Section = ini.ReadString(kDefaultsSection, "Section", "");
    Station = ini.ReadString(kDefaultsSection, "Station", "");
    CqZone = ini.ReadString(kDefaultsSection, "CQZone", "");
    ItuZone = ini.ReadString(kDefaultsSection, "ITUZone", "");
    Name = ini.ReadString(kDefaultsSection, "Name", "");
    Address = ini.ReadString(kDefaultsSection, "Address", "");
    Club = ini.ReadString(kDefaultsSection, "Club", "");
    Country = ini.ReadString(kDefaultsSection, "Country", "");
    NetworkMode = NetworkModeFromText(ini.ReadString(kDefaultsSection, "NetworkMode", "Normal"));
    positionNumber_ = std::clamp(ini.ReadInteger(kDefaultsSection, "PositionNumber", 1), 1, MaxPositions);
    positionCount_ = std::clamp(ini.ReadInteger(kDefaultsSection, "PositionCount", 1), 1, MaxPositions);
    ServerAddress = ini.ReadString(kDefaultsSection, "ServerAddress", "");
    ListenAddress = ini.ReadString(kDefaultsSection, "ListenAddress", "");
    PositionAddresses = ini.ReadString(kDefaultsSection, "PositionAddresses", "");
    NetworkPort = std::clamp(ini.ReadInteger(kDefaultsSection, "NetworkPort", 8800), 1, 65535 - MaxPositions);
    loadedMode_ = NetworkMode;
    loadedNumber_ = positionNumber_;
    loadedCount_ = positionCount_;
    LookupCountry();
}

void TContestDefaults::LookupCountry()
{
    TCountryData data;
    if (!Country.isEmpty() && lookup_(Country, data)) {
        dxcc_ = data.DxccNumber;
        continent_ = data.Continent;
    } else {
        dxcc_ = 0;
        continent_ = 8;
    }
}

bool TContestDefaults::Save(QString* error)
{
    TIniFile ini(SettingsFileName());
    ini.BeginUpdate();
    ini.WriteString(kDefaultsSection, "Call", Call);
    ini.WriteString(kDefaultsSection, "State", State);
    ini.WriteString(kDefaultsSection, "Section", Section);
    ini.WriteString(kDefaultsSection, "Station", Station);
    ini.WriteString(kDefaultsSection, "CQZone", CqZone);
    ini.WriteString(kDefaultsSection, "ITUZone", ItuZone);
    ini.WriteString(kDefaultsSection, "Name", Name);
    ini.WriteString(kDefaultsSection, "Address", Address);
    ini.WriteString(kDefaultsSection, "Club", Club);
    ini.WriteString(kDefaultsSection, "Country", Country);
    ini.WriteInteger(kDefaultsSection, "CountryID", dxcc_);
    ini.WriteString(kDefaultsSection, "NetworkMode", NetworkModeText(NetworkMode));
    ini.WriteInteger(kDefaultsSection, "PositionNumber", positionNumber_);
    ini.WriteInteger(kDefaultsSection, "PositionCount", positionCount_);
    ini.WriteString(kDefaultsSection, "ServerAddress", ServerAddress);
    ini.WriteString(kDefaultsSection, "ListenAddress", ListenAddress);
    ini.WriteString(kDefaultsSection, "PositionAddresses", PositionAddresses);
    if (!ini.Commit()) {
        if (error)
            *error = ini.LastError();
        return false;
    }
    return true;
}

bool TContestDefaults::NetworkChanged() const
{
    return NetworkMode != loadedMode_ || positionNumber_ != loadedNumber_ || positionCount_ != loadedCount_;
}

bool TContestDefaults::ReadSectionList(QSet<QString>& sections)
{
    const TListFileRead read = ReadListFile(FindFileNoCase(ProgramDir(), QStringLiteral("Section.lst")),
                                            ListLineBytes, NameListFileBytes);
    if (!read.Ok())
        return false;
    sections = QSet<QString>(read.Lines.begin(), read.Lines.end());
    return true;
}

TContestDefaults::TValidation TContestDefaults::Validate()
{
    TValidation result;
    QSet<QString> sections;
    if (!ReadSectionList(sections)) {
        result.Ok = false;
        result.Error = QStringLiteral("File Section.lst not found");
        return result;
    }
    auto fail = [&](TBox box) {
        result.Failed.insert(box);
        result.Ok = false;
    };
    if (Call.size() <= 2)
        fail(bxCall);
    if (Station.size() < 3)
        fail(bxStation);
    if (dxcc_ == kUsa) {
        if (!sections.contains(Section))
            fail(bxSection);
    } else if (dxcc_ != kCanada && dxcc_ != kAlaska && dxcc_ != kHawaii) {
        Section = QStringLiteral("DX");
    }
    if ((dxcc_ == kAlaska || dxcc_ == kHawaii || dxcc_ == kUsa) && !IsUsState(State))
        fail(bxState);
    if (!IsNumberIn(CqZone, 1, 40))
        fail(bxCqZone);
    if (!IsNumberIn(ItuZone, 1, 90))
        fail(bxItuZone);
    if (dxcc_ == 0)
        fail(bxCountry);
    return result;
}

bool TContestDefaults::SetCountry(const QString& name)
{
    TCountryData data;
    if (name.isEmpty() || !lookup_(name, data))
        return false;
    Country = data.Country;
    dxcc_ = data.DxccNumber;
    continent_ = data.Continent;
    if (dxcc_ == kAlaska)
        Section = State = QStringLiteral("AK");
    else if (dxcc_ == kHawaii)
        Section = State = QStringLiteral("HI");
    else if (dxcc_ != kCanada && dxcc_ != kUsa)
        Section = State = QStringLiteral("DX");
    return true;
}

QString TContestDefaults::SetPositionNumber(int number)
{
    positionNumber_ = std::clamp(number, 1, MaxPositions);
    if (positionNumber_ > positionCount_) {
        positionNumber_ = positionCount_;
        return QStringLiteral("Position number cannot be more than Total Positions");
    }
    return {};
}

QString TContestDefaults::SetPositionCount(int count)
{
    positionCount_ = std::clamp(count, 1, MaxPositions);
    if (positionCount_ < positionNumber_) {
        positionCount_ = positionNumber_;
        return QStringLiteral("Position Count cannot be less than Position Number");
    }
    return {};
}

int TContestDefaults::GetMyCqZone() const
{
    return StrToIntOrZero(CqZone);
}

int TContestDefaults::GetMyItuZone() const
{
    return StrToIntOrZero(ItuZone);
}

QString TContestDefaults::SectionToState(const QString& section)
{
    for (const TSectionState& s : kSectionStates)
        if (section == QLatin1String(s.section))
            return QString::fromLatin1(s.state);
    for (const char* s : kStateSections)
        if (section == QLatin1String(s))
            return section;
    return {};
}

QString TContestDefaults::NetworkModeText(int mode)
{
    switch (mode) {
    case nmSlave: return QStringLiteral("Slave");
    case nmMaster: return QStringLiteral("Master");
    default: return QStringLiteral("Normal");
    }
}

int TContestDefaults::NetworkModeFromText(const QString& text)
{
    if (text == u"Slave")
        return nmSlave;
    if (text == u"Master")
        return nmMaster;
    return nmNormal;
}

}  // namespace vexta
