#include "contest/ContestViews.h"

#include "core/StationLinks.h"
#include "platform/MessageService.h"

#include <QLabel>
#include <QListWidget>
#include <QVBoxLayout>

namespace vexta {

TStandInFrame::TStandInFrame(const QString& title, QWidget* parent) : QFrame(parent)
{
    setFrameShape(QFrame::Panel);
    setFrameShadow(QFrame::Sunken);
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(2, 2, 2, 2);
    layout->addWidget(new QLabel(title, this));
    list_ = new QListWidget(this);
    layout->addWidget(list_, 1);
}

QWidget* TStandInFrame::FocusTarget() { return list_; }

void TuneToStation(const TContestViewLinks& links, const TCallBandMode& station, int radio)
{
    if (IRadioLink* link = links.Station.Radio ? links.Station.Radio() : nullptr)
        link->TuneRadio(station, radio);
}

void StartQsoWithStation(const TContestViewLinks& links, const TCallBandMode& station, int radio, bool autoRoute)
{
    if (IRadioLink* link = links.Station.Radio ? links.Station.Radio() : nullptr) {
        if (radio == 3)
            radio = link->TuneBandRadio(station, autoRoute);
        else
            link->TuneRadio(station, radio);
    }
    if (links.StartQso)
        links.StartQso(0, station, radio);
}

void PointAntennaAtStation(const TContestViewLinks& links, const TCallBandMode& station)
{
    const std::optional<QString> heading = links.Station.StationHeading ? links.Station.StationHeading() : std::nullopt;
    if (!heading) {
        ShowError("No heading determined");
        return;
    }
    if (IRotorLink* rotor = links.Station.Rotor ? links.Station.Rotor() : nullptr)
        rotor->PointRotor(*heading, station.Band);
}

}  // namespace vexta
