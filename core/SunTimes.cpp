/*
 * Shows sunrise and sunset in UTC for the station and, once a country is picked, for that country,
 * on the date chosen in three combo boxes. Recompute is the one path that reads the date and
 * positions, calls CalcSunRiseSet, fills the read-only boxes and asks the plot to repaint. Date
 * changes, showing the window, SetDate and SetDxCountry all lead to it. The nested PlotWidget
 * keeps no times of its own and draws the owner's StationTimes and DxTimes. The updating_ flag
 * stops box changes made by code from each triggering Recompute, and the window's position is read
 * from the settings file when built and written back on close.
 */
#include "core/SunTimes.h"

#include "core/AppState.h"
#include "core/CountryInfo.h"
#include "core/Headings.h"
#include "core/WindowUtils.h"
#include "platform/IniFile.h"
#include "platform/MessageService.h"
#include "platform/ProgramDir.h"

#include <QCloseEvent>
#include <QComboBox>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPainter>
#include <QPushButton>

namespace vexta {

// The 24-hour UTC strip: 288 pixels from x = 30, five minutes a pixel.
class TSunTimes::PlotWidget : public QWidget {
public:
    // The fixed size fits the 288-pixel strip plus the 30-pixel label margin.
    explicit PlotWidget(TSunTimes& owner) : QWidget(&owner), owner_(owner) { setFixedSize(340, 90); }

protected:
    void paintEvent(QPaintEvent*) override
    {
        QPainter p(this);
        p.fillRect(rect(), palette().window());
        constexpr int left = 30, top = 20, bottom = 62, dxRow = 32, meRow = 50;
        // Twelve 24-pixel steps of two hours each. The loop runs i to 12 to draw the closing 24 h
        // line at x = 318, and the grey hour lines, half a step in, are drawn only inside the
        // strip.
        for (int i = 0; i <= 12; ++i) {
            const int x = left + 24 * i;
            if (i < 12) {
                p.setPen(QColor(192, 192, 192));
                p.drawLine(x + 12, top, x + 12, bottom);
            }
            p.setPen(Qt::black);
            p.drawLine(x, top, x, bottom);
            p.drawText(QRect(x - 12, bottom + 2, 24, 14), Qt::AlignCenter, QString::number(2 * i));
        }
        p.drawText(QRect(0, dxRow - 8, left - 4, 16), Qt::AlignRight | Qt::AlignVCenter, "Dx");
        p.drawText(QRect(0, meRow - 8, left - 4, 16), Qt::AlignRight | Qt::AlignVCenter, "Me");
        // Without a DX position only the station bar is drawn.
        if (owner_.HasDx())
            DrawBar(p, owner_.DxTimes(), dxRow);
        DrawBar(p, owner_.StationTimes(), meRow);
    }

private:
    // Minutes of the day are divided by 5 to get pixels, so a rise at 390 starts at x = 108. Blue
    // marks night and red marks day; an invalid day draws nothing.
    static void DrawBar(QPainter& p, const TSunRiseSet& t, int y)
    {
        if (!t.Valid)
            return;
        auto span = [&](int from, int to, const QColor& colour) {
            if (to > from)
                p.fillRect(QRect(30 + from / 5, y - 2, (to - from) / 5, 4), colour);
        };
        // Rise before set gives night, day, night. Otherwise the daylight runs across midnight
        // UTC, and the bar is day, night, day.
        if (t.Rise <= t.Set) {
            span(0, t.Rise, Qt::blue);
            span(t.Rise, t.Set, Qt::red);
            span(t.Set, 1440, Qt::blue);
        } else {
            span(0, t.Set, Qt::red);
            span(t.Set, t.Rise, Qt::blue);
            span(t.Rise, 1440, Qt::red);
        }
    }

    TSunTimes& owner_;
};

TSunTimes::TSunTimes(TCountryInfo& countryInfo, QWidget* parent)
    : QWidget(parent, Qt::Window), countryInfo_(countryInfo)
{
    setObjectName("SunTimes");
    setWindowTitle("Sunrise / Sunset");
    day_ = new QComboBox(this);
    month_ = new QComboBox(this);
    year_ = new QComboBox(this);
    for (int d = 1; d <= 31; ++d)
        day_->addItem(QString::number(d));
    for (int m = 1; m <= 12; ++m)
        month_->addItem(QString::number(m));
    // Only these years can be selected; SetDate refuses any other.
    for (int y = 2000; y <= 2099; ++y)
        year_->addItem(QString::number(y));
    auto box = [this] {
        auto* e = new QLineEdit(this);
        e->setReadOnly(true);
        e->setMaximumWidth(60);
        return e;
    };
    meRise_ = box();
    meSet_ = box();
    dxRise_ = box();
    dxSet_ = box();
    dxName_ = new QLabel(this);
    pick_ = new QPushButton("&Pick Country", this);
    plot_ = new PlotWidget(*this);

    auto* dates = new QHBoxLayout;
    dates->addWidget(new QLabel("Day", this));
    dates->addWidget(day_);
    dates->addWidget(new QLabel("Month", this));
    dates->addWidget(month_);
    dates->addWidget(new QLabel("Year", this));
    dates->addWidget(year_);
    auto* grid = new QGridLayout;
    grid->addWidget(new QLabel("Sunrise", this), 0, 1);
    grid->addWidget(new QLabel("Sunset", this), 0, 2);
    grid->addWidget(new QLabel("Station", this), 1, 0);
    grid->addWidget(meRise_, 1, 1);
    grid->addWidget(meSet_, 1, 2);
    grid->addWidget(pick_, 2, 0);
    grid->addWidget(dxRise_, 2, 1);
    grid->addWidget(dxSet_, 2, 2);
    grid->addWidget(dxName_, 3, 0, 1, 3);
    auto* layout = new QVBoxLayout(this);
    layout->addLayout(dates);
    layout->addLayout(grid);
    layout->addWidget(plot_);

    updating_ = true;
    const QDate today = QDate::currentDate();
    day_->setCurrentIndex(today.day() - 1);
    month_->setCurrentIndex(today.month() - 1);
    // findText gives -1 when the current year is outside the list, leaving no selection;
    // SelectedDate then reads the year as 1999.
    year_->setCurrentIndex(year_->findText(QString::number(today.year())));
    updating_ = false;

    connect(pick_, &QPushButton::clicked, this, &TSunTimes::OnPickCountry);
    for (QComboBox* c : {day_, month_, year_})
        connect(c, &QComboBox::currentIndexChanged, this, &TSunTimes::OnDateChanged);

    adjustSize();
    TIniFile ini(SettingsFileName());
    // Without saved values the window is centred in the work area.
    move(ini.ReadInteger("SunTimes", "Left", WorkAreaLeft + (WorkAreaWidth - width()) / 2),
         ini.ReadInteger("SunTimes", "Top", WorkAreaTop + (WorkAreaHeight - height()) / 2));
    FitFormToWorkArea(this);
}

TSunTimes::~TSunTimes() = default;

QWidget* TSunTimes::Plot() const
{
    return plot_;
}

// Saves the position that the constructor reads back next time.
void TSunTimes::closeEvent(QCloseEvent* event)
{
    TIniFile ini(SettingsFileName());
    ini.BeginUpdate();
    ini.WriteInteger("SunTimes", "Top", y());
    ini.WriteInteger("SunTimes", "Left", x());
    ini.Commit();
    QWidget::closeEvent(event);
}

void TSunTimes::showEvent(QShowEvent* event)
{
    // Recomputed on each show, so a station position changed while the window was hidden is used.
    Recompute();
    QWidget::showEvent(event);
}

bool TSunTimes::SelectedDate(QDate& date) const
{
    // Day and month come from the box indexes. A day the month lacks, such as 31 in month 2, makes
    // the date invalid.
    const int year = year_->currentIndex() < 0 ? 1999 : year_->currentText().toInt();
    date = QDate(year, month_->currentIndex() + 1, day_->currentIndex() + 1);
    return date.isValid();
}

bool TSunTimes::SetDate(const QDate& date)
{
    // Only dates whose year is in the list are taken.
    const int yearIndex = year_->findText(QString::number(date.year()));
    if (!date.isValid() || yearIndex < 0)
        return false;
    // The three boxes are set together without recomputing in between. Moving from 15/2 to 31/3
    // would otherwise pass through the invalid 31/2 and report an error.
    updating_ = true;
    day_->setCurrentIndex(date.day() - 1);
    month_->setCurrentIndex(date.month() - 1);
    year_->setCurrentIndex(yearIndex);
    updating_ = false;
    Recompute();
    return true;
}

void TSunTimes::Fill(const TSunRiseSet& times, QLineEdit* rise, QLineEdit* set)
{
    // "None" marks a day with no sunrise or sunset.
    rise->setText(times.Valid ? SunTimeText(times.Rise) : QString("None"));
    set->setText(times.Valid ? SunTimeText(times.Set) : QString("None"));
}

void TSunTimes::Recompute()
{
    QDate date;
    if (!SelectedDate(date)) {
        // The message puts the month first, then the day and the year.
        ShowError(QString("'%1/%2/%3' is not a valid date")
                      .arg(month_->currentText(), day_->currentText(), year_->currentText()));
        return;
    }
    // The position comes from the StationPosition callback if set, then the heading sources'
    // station, then 39 N 95 W.
    double latitude = 39, longitude = 95;
    if (StationPosition) {
        StationPosition(latitude, longitude);
    } else if (HeadingSources().StationPosition) {
        const TGeoPoint station = HeadingSources().StationPosition();
        latitude = station.Latitude;
        longitude = station.Longitude;
    }
    me_ = CalcSunRiseSet(date.dayOfYear(), latitude, longitude);
    Fill(me_, meRise_, meSet_);
    // A DX position of exactly 0, 0 counts as none, and the DX boxes and times are cleared then.
    if (HasDx()) {
        dx_ = CalcSunRiseSet(date.dayOfYear(), dxLatitude_, dxLongitude_);
        Fill(dx_, dxRise_, dxSet_);
    } else {
        dx_ = TSunRiseSet{};
        dxRise_->clear();
        dxSet_->clear();
    }
    plot_->update();
}

bool TSunTimes::SetDxCountry(const QString& name)
{
    TCountryData data;
    // An unknown name leaves the previous DX position and name in place.
    if (!countryInfo_.LookupCountryName(name, data))
        return false;
    // Coordinates come as text from the country data; text that does not convert gives 0.
    dxLatitude_ = data.Latitude.toDouble();
    dxLongitude_ = data.Longitude.toDouble();
    dxName_->setText(data.Country);
    Recompute();
    return true;
}

void TSunTimes::OnPickCountry()
{
    // Without a picker, or on Cancel (an empty name), nothing changes.
    if (!PickCountry)
        return;
    const QString name = PickCountry();
    if (!name.isEmpty())
        SetDxCountry(name);
}

void TSunTimes::OnDateChanged()
{
    // Ignores changes made while SetDate sets the boxes.
    if (!updating_)
        Recompute();
}

}  // namespace vexta
