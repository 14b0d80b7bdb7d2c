#include "core/StationLocation.h"

#include "core/Settings.h"
#include "core/TextUtils.h"
#include "core/WindowUtils.h"
#include "platform/Help.h"
#include "platform/MessageService.h"

#include <QButtonGroup>
#include <QDialogButtonBox>
#include <QEvent>
#include <QGridLayout>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QLocale>
#include <QPushButton>
#include <QRadioButton>
#include <QSpinBox>
#include <QVBoxLayout>

#include <cmath>

namespace vexta {

namespace {

void Carry(TDms& d)
{
    if (d.Seconds >= 60) {
        d.Seconds -= 60;
        ++d.Minutes;
    }
    if (d.Minutes >= 60) {
        d.Minutes -= 60;
        ++d.Degrees;
    }
}

}  // namespace

TDms DecimalDegreesToDms(double value)
{
    TDms d;
    d.Degrees = int(std::floor(value));
    const double minutes = (value - d.Degrees) * 60.0;
    d.Minutes = int(std::floor(minutes));
    d.Seconds = int(std::lround((minutes - d.Minutes) * 60.0));
    Carry(d);
    return d;
}

TDms DecimalMinutesToMs(double value)
{
    TDms d;
    d.Minutes = int(std::floor(value));
    d.Seconds = int(std::lround((value - d.Minutes) * 60.0));
    if (d.Seconds >= 60) {
        d.Seconds -= 60;
        ++d.Minutes;
    }
    return d;
}

TSetCoordinates::TSetCoordinates(TSettings& settings, QWidget* parent) : QDialog(parent), settings_(settings)
{
    setWindowTitle("Station Location");
    auto* layout = new QVBoxLayout(this);

    const char* names[2] = {"Latitude", "Longitude"};
    for (int half = 0; half < 2; ++half) {
        auto* box = new QGroupBox(names[half], this);
        auto* grid = new QGridLayout(box);
        const char* heads[3] = {"Degrees", "Minutes", "Seconds"};
        for (int i = 0; i < 3; ++i) {
            auto* spin = new QSpinBox(box);
            spin->setRange(0, i == 0 ? 179 : 59);
            spin->findChild<QLineEdit*>()->installEventFilter(this);
            spins_[half * 3 + i] = spin;
            grid->addWidget(new QLabel(heads[i], box), 0, i);
            grid->addWidget(spin, 1, i);
        }
        auto* a = new QRadioButton(half == 0 ? "North" : "East", box);
        auto* b = new QRadioButton(half == 0 ? "South" : "West", box);
        auto* group = new QButtonGroup(this);
        group->addButton(a);
        group->addButton(b);
        grid->addWidget(a, 0, 3);
        grid->addWidget(b, 1, 3);
        if (half == 0) {
            north_ = a, south_ = b, latGroup_ = group;
        } else {
            east_ = a, west_ = b, longGroup_ = group;
        }
        layout->addWidget(box);
    }
    auto* hint = new QLabel("Double-click on Degrees or Minutes\nto enter data in decimal format", this);
    hint->setAlignment(Qt::AlignCenter);
    layout->addWidget(hint);

    auto* buttons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel | QDialogButtonBox::Help, this);
    connect(buttons, &QDialogButtonBox::accepted, this, &TSetCoordinates::accept);
    connect(buttons, &QDialogButtonBox::rejected, this, &TSetCoordinates::reject);
    connect(buttons, &QDialogButtonBox::helpRequested, this, [] { ShowHelpTopic("StationCoords"); });
    layout->addWidget(buttons);

    north_->setChecked(true);
    west_->setChecked(true);
    const TStationCoords c = settings_.GetStationCoords();
    spins_[0]->setValue(std::abs(c.LatDegrees));
    spins_[1]->setValue(c.LatMinutes);
    spins_[2]->setValue(c.LatSeconds);
    spins_[3]->setValue(std::abs(c.LongDegrees));
    spins_[4]->setValue(c.LongMinutes);
    spins_[5]->setValue(c.LongSeconds);
    if (c.LatDegrees < 0 || (c.LatDegrees == 0 && c.LatSouth))
        south_->setChecked(true);
    if (c.LongDegrees < 0 || (c.LongDegrees == 0 && c.LongEast))
        east_->setChecked(true);
    RouteFocusColouring(this);
    spins_[0]->setFocus();
}

bool TSetCoordinates::eventFilter(QObject* watched, QEvent* event)
{
    if (event->type() == QEvent::MouseButtonDblClick) {
        for (int i = 0; i < 6; ++i) {
            if (i % 3 != 2 && watched == spins_[i]->findChild<QLineEdit*>()) {
                DecimalEntry(i);
                return true;
            }
        }
    }
    return QDialog::eventFilter(watched, event);
}

void TSetCoordinates::DecimalEntry(int spin)
{
    const bool degrees = spin % 3 == 0;
    const QString half = spin < 3 ? "latitude" : "longitude";
    QString answer;
    if (!InputQuery("Decimal conversion",
                    "Enter your " + half + (degrees ? " degrees" : " minutes") + " in decimal format (42.312)", answer))
        return;
    if (!IsDecimal(answer)) {
        ShowError(answer + " is not a valid entry");
        return;
    }
    const double value = QLocale::c().toDouble(answer);
    const TDms d = degrees ? DecimalDegreesToDms(value) : DecimalMinutesToMs(value);
    const int first = spin - spin % 3;
    if (degrees)
        spins_[first]->setValue(d.Degrees);
    spins_[first + 1]->setValue(d.Minutes);
    spins_[first + 2]->setValue(d.Seconds);
}

void TSetCoordinates::accept()
{
    if (!latGroup_->checkedButton()) {
        ShowError("No North/South selected");
        return;
    }
    if (!longGroup_->checkedButton()) {
        ShowError("No East/West selected");
        return;
    }
    TStationCoords c;
    c.LatSouth = south_->isChecked();
    c.LongEast = east_->isChecked();
    c.LatDegrees = c.LatSouth ? -spins_[0]->value() : spins_[0]->value();
    c.LatMinutes = spins_[1]->value();
    c.LatSeconds = spins_[2]->value();
    c.LongDegrees = c.LongEast ? -spins_[3]->value() : spins_[3]->value();
    c.LongMinutes = spins_[4]->value();
    c.LongSeconds = spins_[5]->value();
    settings_.SaveStationCoords(c);
    QDialog::accept();
}

}  // namespace vexta
