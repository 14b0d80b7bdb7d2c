// What the cluster tests share: the supplied country and sub-band tables as the program's services
// (tests/support/CountryServices.h), spot lines in the layout nodes send, and recording doubles of the
// pipeline's and the spot views' partners.
#pragma once

#include "cluster/SpotPipeline.h"
#include "core/ContestLinks.h"
#include "core/StationLinks.h"
#include "logbook/Logbook2Links.h"
#include "tests/support/CountryServices.h"

#include <gtest/gtest.h>

#include <QMap>
#include <QString>
#include <QStringList>

#include <memory>
#include <utility>
#include <vector>

namespace vexta::test {

// A spot line as nodes send it: spotter, frequency right-aligned in columns 17..24, the call from column
// 27, the comment from column 40, the time from column 71.
inline QString SpotLineOf(const QString& spotter, const QString& freq, const QString& call,
                          const QString& comment = QString(), const QString& time = QStringLiteral("1200Z"))
{
    QString line = ("DX de " + spotter + ":").leftJustified(16, u' ') + freq.rightJustified(8, u' ') + "  " + call;
    line = line.leftJustified(39, u' ') + comment;
    return line.leftJustified(70, u' ') + time;
}

struct TContestDouble : IContestLink {
    std::vector<std::pair<TCallBandMode, QString>> spots;
    void UpdateFromRadio(int) override {}
    void ForwardSpot(const TCallBandMode& spot, const QString& line) override { spots.emplace_back(spot, line); }
    void ForwardDigitalText(const QString&) override {}
    std::uint8_t GetContestMode() override { return 0; }
    void ShowPowerSwr(const QString&, const QString&) override {}
    void ShowPowerBar(int, int) override {}
    void ShowRotorHeading(const QString&) override {}
    void ShowBeamHeading(const QString&) override {}
};

// Status by country name (not tracked for the rest); records the control switches around each look-up.
struct TTrackersDouble : IEntryTrackers {
    QMap<QString, int> status;
    QStringList calls;  // "enable 0 false", "status <country> <band> <mode>", ...
    std::uint8_t GetStatus(int tracker, const QString& key, const QString&, int band, int mode, int) override
    {
        calls << "status " + QString::number(tracker) + " " + key + " " + QString::number(band) + " " +
                     QString::number(mode);
        return std::uint8_t(status.value(key, 3));
    }
    void UpdateQso(int, const QString&, const QString&, int, int, QChar, int) override {}
    void SetControlsEnabled(int tracker, bool enabled) override
    {
        calls << "enable " + QString::number(tracker) + (enabled ? " true" : " false");
    }
    void SelectCountyState(int, const QString&) override {}
    TTable* TrackerTable(int) override { return nullptr; }
};

struct TViewDouble : ISpotView {
    struct TSeen {
        TCallBandMode Spot;
        int Status;
        QString Line;
    };
    std::vector<TSeen> seen;
    void AddSpot(const TCallBandMode& spot, int status, const QString& line) override
    {
        seen.push_back({spot, status, line});
    }
};

struct TPagerDouble : ISpotPager {
    QStringList pages;
    void PageSpot(const QString& call, const QString& line, int status) override
    {
        pages << call + "|" + QString::number(status) + "|" + line;
    }
};

struct TRadioDouble : IRadioLink {
    struct TTune {
        QString Call, FreqHz;
        int Band, Mode, Which;
        bool AutoRoute;
    };
    std::vector<TTune> tunes;
    TRadioData current;
    int CurrentRadio() override { return current.Connected ? 1 : 0; }
    void CurrentRadioData(TRadioData& data) override { data = current; }
    void GetRadioData(int, TRadioData& data) override { data = current; }
    void TuneRadio(const TCallBandMode& r, int which) override
    {
        tunes.push_back({r.Call, r.FreqHz, r.Band, r.Mode, which, false});
    }
    int TuneBandRadio(const TCallBandMode& r, bool autoRoute) override
    {
        tunes.push_back({r.Call, r.FreqHz, r.Band, r.Mode, 3, autoRoute});
        return 3;
    }
    bool TuneToText(const QString&, int) override { return false; }
};

struct TRotorDouble : IRotorLink {
    QStringList pointed;  // "heading band"
    void PointRotor(const QString& heading, int band) override { pointed << heading + " " + QString::number(band); }
    void FollowBand(int) override {}
};

// Pipeline links to the doubles (the filters given or none).
struct TPipelineDoubles {
    TContestDouble contest;
    TTrackersDouble trackers;
    TViewDouble bandMap, monitor;
    TPagerDouble paging;
    const TSpotFilters* filters = nullptr;

    TSpotPipelineLinks Links()
    {
        TSpotPipelineLinks links;
        links.Filters = [this] { return filters; };
        links.Contest = [this] { return &contest; };
        links.Trackers = [this] { return &trackers; };
        links.BandMap = [this] { return &bandMap; };
        links.Monitor = [this] { return &monitor; };
        links.Paging = [this] { return &paging; };
        return links;
    }
};

}  // namespace vexta::test
