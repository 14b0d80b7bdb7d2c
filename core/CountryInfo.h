// The country service: every call, prefix, country name, DXCC number, US state and grid square the
// program resolves comes back from here as a TCountryData.
//
// It keeps the country table open for its whole life and the prefix index built from the table's
// prefix lists. The editor window (TCountryInfoForm) works on the same table through this object.
#pragma once

#include "core/CountryData.h"
#include "core/CountryTable.h"
#include "core/Headings.h"
#include "core/PrefixIndex.h"

#include <QObject>
#include <QString>
#include <QStringList>

#include <functional>
#include <optional>
#include <string_view>
#include <vector>

namespace vexta {

class TCountryInfo : public QObject {
    Q_OBJECT
public:
    explicit TCountryInfo(QObject* parent = nullptr);
    ~TCountryInfo() override;

    // Opens a table and builds its index; false (the service closed) when it cannot be read.
    bool OpenTable(const QString& fileName);
    void CloseTable();
    bool IsOpen() const { return table_.IsOpen(); }
    TCountryTable& Table() { return table_; }
    const TCountryTable& Table() const { return table_; }
    // The file named by [CountryInfo] Filename (default "CountryList.db").
    static QString ConfiguredFileName();
    static void WriteConfiguredFileName(const QString& fileName);

    // 0 nothing found, 1 country (or maritime mobile), 2 grid square. Never moves the table's current
    // record nor touches its display, so bulk callers can switch the display off around it. The whole
    // calls of the table (its "=" prefix lines) are tried before any prefix: the call as given, then
    // the part the stroke rules leave. A last part that is no prefix ("/QRP", "/QRPP", "/LH") is left
    // out first.
    int LookupCall(const QString& call, TCountryData& data, TCountryList list = TCountryList::Dxcc) const;
    // The same for a text that is a call whatever else it reads as (the contest's calls: "HG19XX" is a
    // Hungarian call, not a grid square): 0 nothing found, 1 country (or maritime mobile).
    int LookupStation(const QString& call, TCountryData& data, TCountryList list = TCountryList::Dxcc) const;
    bool LookupCountryName(const QString& name, TCountryData& data);
    bool LookupDxccNumber(int number, TCountryData& data);
    bool LookupUsState(const QString& state, TCountryData& data) const;
    int LookupGrid(const QString& grid, TCountryData& data) const;
    static void ClearCountryData(TCountryData& data);
    // Fills from the current table record.
    void FillFromRecord(TCountryData& data) const;
    void FillFromRecord(const TCountryRecord& record, TCountryData& data) const;
    // Moves the table to the first record of that name (case-insensitive); false when closed or none.
    bool LocateCountry(const QString& name);
    static ContinentCode ContinentToIndex(const QString& text);
    // A record that counts on the WAE list only: its main prefix begins with "*" (as in cty.csv).
    static bool IsWaeOnly(const TCountryRecord& record) { return record.Prefix.startsWith(u'*'); }
    const QStringList& GetCountryNames() const
    {
        EnsureIndex();
        return index_.CountryNames();
    }
    const TPrefixIndex& Index() const
    {
        EnsureIndex();
        return index_;
    }
    int IndexedRecordCount() const
    {
        EnsureIndex();
        return indexedRecordCount_;
    }
    void RebuildPrefixIndex();
    // A table opened while start-up holds its work until the control panel's first paint
    // (core/AfterFirstPaint.h) has its index built then; every reader of the index builds it first.
    void EnsureIndex() const;

    // True re-enables the table's display however often it was disabled; false disables it once.
    void SetTableControls(bool enable);
    void SetControlsEnabled(bool enable) { SetTableControls(enable); }
    bool ControlsEnabled() const { return controlsDisabled_ == 0; }

    // Command 20037: asks for a call, prefix or grid and shows what it resolves to.
    void ShowLookupDialog();
    // Acts on 20037, 22001, 22002 and 22013; ignores every other code.
    void ExecuteAction(int tag);

    // Heading and distance from the station to a position given as texts (CalcHeadings, no grid).
    static void CalcHeadingsTo(const QString& lat, const QString& lon, QString& heading, QString& distance);

    // Makes this the program's country service: AppState's CountryInfo and the grid centre of
    // CalcHeadings. The destructor undoes it.
    void InstallAsProgramService();
    // Where a lookup result is shown (TShowCountryInfo::ShowCountryData) and where the trackers locate it;
    // filled by the program's wiring.
    std::function<void(TCountryData&)> ShowCountryData;
    std::function<void(int tracker, const QString& key)> LocateInTracker;

signals:
    void CurrentChanged();            // the table moved to another record or the record changed
    void ControlsEnabledChanged(bool enabled);
    void IndexRebuilt();
    void ShowRequested();             // ShowCountry: the editor should come to the front

public:
    void ShowCountry(const QString& name);

private:
    static int NotFound(const QString& callText, TCountryData& data);
    // The lookup of an upper-cased call (bytes as the index is keyed) once the stroke rules gave its key;
    // n: the call's length in characters.
    int Resolve(std::string_view call, std::string_view key, bool maritime, bool usCall, size_t n,
                const QString& callText, TCountryData& data, TCountryList list) const;
    void FillWithoutHeadings(const TCountryRecord& record, TCountryData& data) const;
    // The headings of a record's position from the station, computed once per station position.
    void FillHeadingsOfRecord(int record, TCountryData& data) const;

    TCountryTable table_;
    TPrefixIndex index_;
    int indexedRecordCount_ = 0;
    bool indexPending_ = false;
    int controlsDisabled_ = 0;
    bool installed_ = false;
    // Built with the index, for the lookup's speed: the record each prefix entry's country names (the
    // first of that name, -1 for none), the record a DXCC lookup answers with for each record (a
    // WAE-only record's DXCC entity of the same number) and each record's result without its heading.
    std::vector<int> entryRecord_;
    std::vector<int> dxccRecord_;
    std::vector<TCountryData> filled_;
    struct TRecordHeadings {
        bool known = false;
        std::optional<THeadings> headings;  // nullopt: the record stands where the station does
    };
    std::vector<std::optional<TGeoPoint>> positions_;  // nullopt: a position that does not read
    mutable std::vector<TRecordHeadings> headings_;
    mutable TGeoPoint headingsOrigin_;
};

}  // namespace vexta
