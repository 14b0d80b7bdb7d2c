// The logbook's whole-log utilities (Utilities and Edit menus): DXCC numbers from country names,
// countries from calls, the unknown countries, renaming a country, filling empty fields from the
// address database, replacing a field in every record, search and replace in one field; and the DX
// Atlas pin lists (".wkd", ".qsl", ".ltw", ".cfm" beside the log) and the map centred on the station of
// the current QSO.
//
// Every walk reads the stored values (field handlers detached), goes over a snapshot of the records the
// log shows (the filtered ones while a search is active) and runs as one transaction: a failure or a
// killed process leaves the log as it was; a Cancel keeps what was done before it. Addresses that only
// QRZ online has come later: they are written when its queue ends, in a walk of their own.
#pragma once

#include "core/CountryData.h"
#include "logbook/AddressQueue.h"

#include <QString>
#include <QStringList>

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <unordered_map>
#include <vector>

namespace vexta {

class IAddressLookup;
class IAtlasLocator;
class TLogbook2;
class TLogInterface;
class TTable;

class TLogUtilities {
public:
    explicit TLogUtilities(TLogbook2& logbook);

    // The commands, with their questions.
    void UpdateDxccIds();          // 1204
    void DetermineCountryFromCall();  // 1202
    void FindUnknownCountries();   // 1203
    void ChangeCountryName();      // 1201
    void UpdateFromAddresses();    // 1205
    void Replace();                // 1104
    void SearchAndReplace();       // 1105
    void BuildPinList();           // 1612
    void ShowLocationInAtlas();    // 1615

    // The walks behind them (no questions); -1 when no log is open or the walk failed (and said so).
    int UpdateDxccNumbers();
    int DetermineCountries();
    bool ReplaceField(const QString& field, const QString& value);
    int SearchAndReplace(const QString& field, const QString& oldText, const QString& newText);
    // The own database (and what QRZ online holds) in the walk; the calls only a request to QRZ online
    // could answer then go through the queue, and its answers are written when it ends.
    bool UpdateFromAddressDatabase();
    bool OnlineLookupRunning() const;
    void SetRequestGap(int ms) { requestGapMs_ = ms; }  // tests
    // The pin lists and the map take positions from what the address sources hold: an online answer
    // carries none.
    bool BuildPinLists();

    // The pin file of a log: the table's file name with the extension replaced (".wkd" ...).
    static QString PinFileName(const TTable& log, const QString& extension);

    // The dialogs: the pick list, the country picker; tests answer them without a modal loop.
    using TListPicker = std::function<QString(const QStringList& items)>;  // empty: none chosen
    using TCountryPicker = std::function<std::optional<TCountryData>()>;
    void SetPickers(TListPicker list, TCountryPicker country);
    void SetAddressLookup(IAddressLookup* lookup) { address_ = lookup; }
    void SetAtlas(IAtlasLocator* atlas) { atlas_ = atlas; }

private:
    TLogInterface& Frame() const;
    IAddressLookup* Address() const;
    // The field chosen from the grid's columns; empty when none.
    QString PickGridField() const;
    // A value the field can hold (once, before any record changes); false after saying why.
    bool CheckFieldValue(const QString& field, const QString& value);
    void ShowUnknownCountries(int unknown);
    void WriteOnlineAddresses(TLogInterface& frame, const QString& path,
                              const std::unordered_map<QString, std::vector<std::int64_t>>& waiting,
                              const TAddressQueue::TAnswers& found);

    TLogbook2& logbook_;
    TListPicker list_;
    TCountryPicker country_;
    IAddressLookup* address_ = nullptr;
    IAtlasLocator* atlas_ = nullptr;
    std::unique_ptr<TAddressQueue> queue_;
    int requestGapMs_ = -1;
};

// Installs the nine commands; the object lives as long as the logbook's handlers.
TLogUtilities& InstallLogUtilities(TLogbook2& logbook);

}  // namespace vexta
