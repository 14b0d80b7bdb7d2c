// "Station Info": the last resolved station, enriched from the address database, and the beam heading
// published to the logbook, the contest window and the digital terminal in use.
#pragma once

#include "core/CountryData.h"

#include <QString>
#include <QWidget>

#include <functional>

class QLabel;

namespace vexta {

class TCountryInfo;

// What the address database knows of a call, as far as this window needs it.
struct TStationAddress {
    QString State;
    QString FirstName;
    QString Grid;
    QString Latitude;   // text, north positive
    QString Longitude;  // text, west positive
};

class TShowCountryInfo : public QWidget {
    Q_OBJECT
public:
    explicit TShowCountryInfo(TCountryInfo& countryInfo, QWidget* parent = nullptr);
    ~TShowCountryInfo() override;

    // Shows and publishes a lookup result; may complete its zones, grid and coordinates. A repeat of the
    // station last shown (same call, grid and country after a successful address lookup) does nothing.
    void ShowCountryData(TCountryData& data);
    QString GetHeading() const { return heading_; }
    bool HasHeading() const { return hasHeading_; }
    void ClearLastCall() { lastCall_.clear(); }

    // The address database (filled by the logbook's wiring); true when the call was found.
    std::function<bool(const QString& call, TStationAddress& address)> LookupAddress;
    // Receivers of the published heading: the logbook, the contest window, the RTTY and PSK terminals.
    std::function<void(const QString&)> LogbookHeading, ContestHeading, RttyHeading, PskHeading;

    // Label texts, in the order Call, Name, State, Grid, Prefix, Country, CQ zone, ITU zone, Heading,
    // Distance.
    enum Field { Call, Name, State, Grid, Prefix, Country, CqZone, ItuZone, Heading, Distance, FieldCount };
    QString Text(Field field) const;

protected:
    void closeEvent(QCloseEvent* event) override;

private:
    void Publish(const QString& heading);

    TCountryInfo& countryInfo_;
    QLabel* values_[FieldCount] = {};
    QString heading_;
    bool hasHeading_ = false;
    QString lastCall_, lastGrid_, lastCountry_;
};

}  // namespace vexta
