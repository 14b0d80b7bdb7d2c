// What a log frame asks of the windows and services around it. The frame sits below the logbook
// window, the trackers, the search results and the address lookup, so it reaches them only through
// these interfaces; the program's wiring fills them, tests fill them with doubles. A frame works with
// any of them missing: it then simply does without that service.
#pragma once

#include <QString>
#include <QStringList>

#include <functional>
#include <memory>
#include <vector>

namespace vexta {

class TLogInterface;
class TTable;
struct TTrackerEntry;

// The command bus: hands a code to the control panel's ExecuteAction.
class ICommandSink {
public:
    virtual ~ICommandSink() = default;
    virtual void ExecuteAction(int code) = 0;
};

// The logbook window's side of a frame: its three option lists (the items the user configuration
// gives them and the item chosen in the entry panel).
class ILogbookLists {
public:
    virtual ~ILogbookLists() = default;
    // list 1..3
    virtual QStringList OptionItems(int list) const = 0;
    virtual int SelectedOptionIndex(int list) const = 0;  // -1 none
};

// The trackers' view of the record the log moved to.
class ITrackerLink {
public:
    virtual ~ITrackerLink() = default;
    virtual void UpdateTrackerStatus(TLogInterface& frame) = 0;
    // A QSO of the frame's log went or changed: what it counted for (as it was) is counted again.
    virtual void ResyncTrackers(TLogInterface& frame, const std::vector<TTrackerEntry>& entries) = 0;
};

// The Station Info window: shows the country of a record (looked up by the country's name) under the
// record's call.
class ICountryDisplay {
public:
    virtual ~ICountryDisplay() = default;
    virtual void ShowCountryByName(const QString& countryName, const QString& call) = 0;
};

// The search results window, which shows a frame's history table.
class ISearchResults {
public:
    virtual ~ISearchResults() = default;
    // Lets go of the table it shows (before the frame refills it).
    virtual void DetachTable() = 0;
    virtual void ShowTable(const QString& call, TTable& table) = 0;
};

// The address lookup (own address database, callbooks, the online service).
class IAddressLookup {
public:
    virtual ~IAddressLookup() = default;
    struct Address {
        QString FirstName, City, State, County, Grid;
        QString Route;  // the QSL route
        QString Latitude, Longitude;
    };
    // True when a source found the call.
    virtual bool LookupAddress(const QString& call, Address& address) = 0;
    // The same where a source answers later (the online callbook): false now, and `later` gets the
    // address once it is in (never when nothing is found). Without such a source this is LookupAddress.
    using TLaterAddress = std::function<void(const Address& address)>;
    virtual bool LookupAddressOrLater(const QString& call, Address& address, TLaterAddress later)
    {
        (void)later;
        return LookupAddress(call, address);
    }

    // For a walk over many calls, in two steps. First what the sources hold (the own database, the
    // online callbook's cache), asking nothing: askOnline is set when only a request to the online
    // callbook could still find the call. Without such a source this is LookupAddress.
    virtual bool LookupHeldAddress(const QString& call, Address& address, bool& askOnline)
    {
        askOnline = false;
        return LookupAddress(call, address);
    }
    // Then the request, for one call at a time: olFound (address filled now), olAsked (answer gets the
    // result once, found or not, also after a time-out), olBusy (another lookup is under way: ask again
    // later), olNoConnection (no session with the service).
    enum TOnlineAsk { olFound, olAsked, olBusy, olNoConnection };
    using TOnlineAnswer = std::function<void(bool found, const Address& address)>;
    virtual TOnlineAsk AskOnline(const QString& call, Address& address, TOnlineAnswer answer)
    {
        (void)call;
        (void)address;
        (void)answer;
        return olNoConnection;
    }
};

// The "Processing....." dialog of a long walk.
class IProgress {
public:
    virtual ~IProgress() = default;
    virtual void Start(const QString& message, int total, bool canCancel) = 0;
    virtual void StepIt() = 0;
    virtual bool Cancelled() const = 0;
    virtual void Close() = 0;
};

class IProgressFactory {
public:
    virtual ~IProgressFactory() = default;
    virtual std::unique_ptr<IProgress> Create() = 0;
};

// Everything a frame is wired to; any pointer may be null.
struct TLogServices {
    ICommandSink* Commands = nullptr;
    ILogbookLists* Lists = nullptr;
    ITrackerLink* Trackers = nullptr;
    ICountryDisplay* CountryDisplay = nullptr;
    ISearchResults* SearchResults = nullptr;
    IAddressLookup* AddressLookup = nullptr;
    IProgressFactory* Progress = nullptr;
};

}  // namespace vexta
