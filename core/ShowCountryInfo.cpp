#include "core/ShowCountryInfo.h"

#include "core/AppState.h"
#include "core/CountryInfo.h"
#include "core/Headings.h"
#include "core/UsStates.h"
#include "core/WindowUtils.h"
#include "platform/IniFile.h"
#include "platform/ProgramDir.h"

#include <QCloseEvent>
#include <QGridLayout>
#include <QLabel>

namespace vexta {

namespace {

const TUsState* StateOf(const QString& abbrev)
{
    if (!IsUsState(abbrev))
        return nullptr;
    for (const TUsState& state : UsStateTable)
        if (abbrev.compare(QLatin1String(state.Abbrev), Qt::CaseInsensitive) == 0)
            return &state;
    return nullptr;
}

}  // namespace

TShowCountryInfo::TShowCountryInfo(TCountryInfo& countryInfo, QWidget* parent)
    : QWidget(parent, Qt::Tool), countryInfo_(countryInfo)
{
    setObjectName("ShowCountryInfo");
    setWindowTitle("Station Info");
    static const char* const captions[FieldCount] = {"Call:", "Name:", "State:", "Grid:", "Prefix:",
                                                      "Country:", "CQ Zone:", "ITU Zone:", "Heading:",
                                                      "Distance:"};
    auto* layout = new QGridLayout(this);
    for (int i = 0; i < FieldCount; ++i) {
        layout->addWidget(new QLabel(captions[i], this), i, 0);
        values_[i] = new QLabel(this);
        values_[i]->setMinimumWidth(140);
        layout->addWidget(values_[i], i, 1);
    }
    adjustSize();
    TIniFile ini(SettingsFileName());
    move(ini.ReadInteger("ShowInfo", "Left", WorkAreaWidth - width()),
         ini.ReadInteger("ShowInfo", "Top", WorkAreaHeight - height()));
    FitFormToWorkArea(this);
}

TShowCountryInfo::~TShowCountryInfo() = default;

QString TShowCountryInfo::Text(Field field) const
{
    return values_[field]->text();
}

void TShowCountryInfo::closeEvent(QCloseEvent* event)
{
    TIniFile ini(SettingsFileName());
    ini.BeginUpdate();
    ini.WriteInteger("ShowInfo", "Top", y());
    ini.WriteInteger("ShowInfo", "Left", x());
    ini.Commit();
    QWidget::closeEvent(event);
}

void TShowCountryInfo::ShowCountryData(TCountryData& data)
{
    if (data.LookupKey == lastCall_ && data.Grid == lastGrid_ &&
        data.Country == lastCountry_)
        return;
    lastGrid_ = data.Grid;
    lastCountry_ = data.Country;
    QString heading = data.Heading;
    QString distance = data.Distance;

    values_[State]->clear();
    values_[Name]->clear();
    values_[Grid]->clear();
    values_[Country]->setText(data.Country);
    values_[Call]->setText(data.Kind == 1 ? data.LookupKey : QString());

    TStationAddress address;
    if (data.Kind == 1 && LookupAddress && LookupAddress(data.LookupKey, address)) {
        lastCall_ = data.LookupKey;
        if (address.State.size() == 2)
            values_[State]->setText(address.State);
        values_[Name]->setText(address.FirstName);
        const TUsState* state = StateOf(address.State);
        if (state) {
            data.CqZone = QString::number(state->CqZone);
            data.ItuZone = QString::number(state->ItuZone);
        }
        if (address.Grid.size() > 3 && data.Grid.isEmpty())
            data.Grid = address.Grid;
        if (address.Latitude.size() >= 3 && address.Longitude.size() >= 3) {
            data.Latitude = address.Latitude;
            data.Longitude = address.Longitude;
            TCountryInfo::CalcHeadingsTo(data.Latitude, data.Longitude, heading, distance);
        } else if (state) {
            TCountryData centre;
            if (countryInfo_.LookupUsState(address.State, centre)) {
                heading = centre.Heading;
                distance = centre.Distance;
            }
        }
    }

    if (data.Country == QLatin1String("UNKNOWN")) {
        values_[Prefix]->clear();
        values_[CqZone]->clear();
        values_[ItuZone]->clear();
    } else if (!data.Country.isEmpty()) {
        values_[Prefix]->setText(data.Prefix);
        if (data.Grid.size() > 3)
            values_[Grid]->setText(data.Grid);
        if (data.CqZone == QLatin1String("0"))
            data.CqZone.clear();
        values_[CqZone]->setText(data.CqZone);
        if (data.ItuZone == QLatin1String("0"))
            data.ItuZone.clear();
        values_[ItuZone]->setText(data.ItuZone);
    }
    values_[Heading]->setText(heading);
    values_[Distance]->setText(DistanceWithUnit(distance));
    hasHeading_ = distance != QLatin1String("0");
    if (!hasHeading_)
        heading.clear();
    Publish(heading);
}

void TShowCountryInfo::Publish(const QString& heading)
{
    heading_ = heading;
    if (LogbookHeading)
        LogbookHeading(heading);
    if (ContestHeading)
        ContestHeading(heading);
    if (DigitalMode == 3 && RttyHeading)
        RttyHeading(heading);
    else if (DigitalMode == 10 && PskHeading)
        PskHeading(heading);
}

}  // namespace vexta
