// The user's spot filters: which node a spot may come from, which bands and mode classes, countries and
// calls are shown, and which tracker status. The settings live in [Cluster], the three lists in
// "Filter.lst", "CountryFilter.lst" and "CallFilter.lst" in the program folder. Each test answers true
// when the spot passes.
#pragma once

#include "core/CallBandMode.h"

#include <QSet>
#include <QString>
#include <QStringList>

#include <array>

namespace vexta {

inline constexpr int kFilterBandCount = 16;

struct TSpotFilterSettings {
    bool UseFilters = false;  // the source filter
    // The band buttons "160" .. "902" and "1296 and up", down = shown.
    std::array<bool, kFilterBandCount> ShowBand{true, true, true, true, true, true, true, true,
                                                true, true, true, true, true, true, true, true};
    bool ShowCW = true, ShowSSB = true, ShowDIG = true;
    bool ShowAll = true;  // band and mode buttons ignored
    bool CountryFilter = false;
    bool CallFilter = false;
    int ShowStatus = 0;  // 0 all, 1 only unworked, 2 only unconfirmed; -1 no choice made

    bool operator==(const TSpotFilterSettings&) const = default;
};

class TSpotFilters {
public:
    static const char* BandKey(int button);      // "Show160" .. "Show1296"
    static const char* BandCaption(int button);  // "160" .. "1296 and up"
    // The band button of a BandCode: 3..17 their own, every other code (0 too) "1296 and up".
    static int BandButton(int bandCode);
    // The trailing run of '/', '0'..'9', 'A'..'Z' of a spot line: the node that sent it.
    static QString SourceToken(const QString& line);

    const TSpotFilterSettings& Settings() const { return settings_; }
    void SetSettings(const TSpotFilterSettings& settings) { settings_ = settings; }

    const QStringList& SourceList() const { return sourceList_; }
    const QStringList& CountryList() const { return countryList_; }
    const QStringList& CallList() const { return callList_; }
    void SetSourceList(const QStringList& lines);
    void SetCountryList(const QStringList& countries);  // kept sorted
    void SetCallList(const QStringList& calls);

    bool PassesSourceFilter(const QString& line) const;
    bool PassesBandModeFilter(const TCallBandMode& spot) const;
    bool PassesCountryFilter(const QString& country) const;
    bool PassesCallFilter(const QString& call) const;
    bool PassesStatusFilter(int status) const;

    // Reads the settings and the list files that exist; the texts of the lists that failed to load (those
    // lists stay empty).
    QStringList Load();
    // Writes every key and all three lists; the texts of what failed (the other writes still happen).
    QStringList Save() const;

private:
    TSpotFilterSettings settings_;
    QStringList sourceList_, countryList_, callList_;
    QSet<QString> sources_, countries_, calls_;  // upper case, for the tests
};

// Lines of a memo's or a list file's text; a final line end makes no empty last line.
QStringList TextLines(const QString& text);

}  // namespace vexta
