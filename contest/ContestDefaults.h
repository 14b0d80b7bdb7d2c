// What the contest engine knows of the own station: call, location, zones, Cabrillo presets and the
// network role, kept in INI section [Contesting]. The "Contest Defaults" dialog (TContesting) edits it;
// the rule modules read it through its getters, and a contest cannot start while it is invalid.
//
// Alaska and Hawaii: "Set Country" presets their section and state to "AK" / "HI", and the validation
// keeps whatever section they then hold (it sets "DX" only for stations outside the USA, Canada,
// Alaska and Hawaii, and tests the section against "Section.lst" only for the USA), so the two agree.
#pragma once

#include "core/CountryData.h"

#include <QSet>
#include <QString>

#include <functional>

namespace vexta {

class TContestDefaults {
public:
    // The boxes of the dialog, for the marks of a failed validation.
    enum TBox { bxCall, bxState, bxSection, bxStation, bxCqZone, bxItuZone, bxCountry };
    enum TNetworkMode { nmNormal = 0, nmSlave = 1, nmMaster = 2 };
    static constexpr int MaxPositions = 25;

    // The country service's name lookup (TCountryInfo::LookupCountryName); the program's by default.
    using TCountryLookup = std::function<bool(const QString& name, TCountryData& data)>;
    explicit TContestDefaults(TCountryLookup lookup = {});

    // Reads every key (a missing key gives the box's design value) and looks the country up.
    void Load();
    // Writes every key and "CountryID". False with the reason when the settings file was not written.
    bool Save(QString* error = nullptr);
    // The network role, position or count changed since Load.
    bool NetworkChanged() const;

    struct TValidation {
        bool Ok = true;
        QSet<int> Failed;      // TBox values
        QString Error;         // set when "Section.lst" is missing
    };
    // The tests of a contest start; a station outside the USA, Canada, Alaska and Hawaii gets section
    // "DX". Every test runs.
    TValidation Validate();

    // A country from the picker: true when the name is a country of the table; it then becomes the own
    // country with its section and state preset (Alaska "AK", Hawaii "HI", any other but Canada and
    // the USA "DX").
    bool SetCountry(const QString& name);

    // The position rules of the dialog: the number never above the count, the count never below the
    // number. Each returns the message to show when it had to correct the value (empty otherwise).
    QString SetPositionNumber(int number);
    QString SetPositionCount(int count);

    // The section's US state, empty for any other text (compared exactly).
    static QString SectionToState(const QString& section);
    // The lines of "Section.lst" in the program folder (the file name without regard to case); false
    // when it is missing.
    static bool ReadSectionList(QSet<QString>& sections);

    static QString NetworkModeText(int mode);
    static int NetworkModeFromText(const QString& text);

    // --- Values (the boxes' texts) ------------------------------------------------------------------
    QString Call, State, Section, Station, CqZone, ItuZone, Name, Address, Club, Country, ServerAddress;
    // The address a master listens on (one of its own); empty: the master address, else loopback only.
    QString ListenAddress;
    // The addresses and subnets a master takes positions from ("192.168.1.0/24 10.0.0.7"); empty: the
    // master address's own subnet.
    QString PositionAddresses;
    int NetworkMode = nmNormal;
    // Position n's port is NetworkPort + n ([Contesting] NetworkPort, not in the dialog).
    int NetworkPort = 8800;

    int GetPositionNumber() const { return positionNumber_; }
    int GetPositionCount() const { return positionCount_; }
    int GetMyDxccNumber() const { return dxcc_; }
    ContinentCode GetMyContinent() const { return continent_; }
    const QString& GetMyState() const { return State; }
    const QString& GetMySection() const { return Section; }
    // The zone numbers, 0 when the box holds no whole number.
    int GetMyCqZone() const;
    int GetMyItuZone() const;

private:
    void LookupCountry();

    TCountryLookup lookup_;
    int positionNumber_ = 1;
    int positionCount_ = 1;
    int dxcc_ = 0;
    ContinentCode continent_ = 8;
    int loadedMode_ = nmNormal, loadedNumber_ = 1, loadedCount_ = 1;
};

}  // namespace vexta
