/*
 * Holds the logbook window's command tables as static data and answers questions about them. Each
 * menu row gives the menu caption, the item caption, the command code, the shortcut text and flag
 * bits. The rows are kept in the order the Dx Atlas rows, the radio rows and then the rest, and
 * the radio rows come from the list shared with other windows' Radio menus. Separate code lists
 * set the grid popup and the tool bar. Find resolves a code to its row, searching the menu rows
 * first and then the popup-only rows. IsLater and PlainCaption both read the row that Find
 * returns.
 */
#include "logbook/Logbook2Commands.h"

#include "core/CommandCodes.h"
#include "core/CommandMenus.h"

namespace vexta {

namespace {

using C = TLogbook2Commands;
// Short aliases for the flag bits that rows combine with |. For example, "&Merge Logs" carries L |
// S, so IsLater reports it and its row also has the separator flag set.
constexpr unsigned L = C::cfLater;
constexpr unsigned S = C::cfSeparator;

// The top-level menus in order, ended by nullptr because MenuOrder hands out a bare pointer with
// no length. The first string of every menu row matches one of these exactly, & markers included,
// for example "Lo&TW" or "Se&tup".
const char* const kMenus[] = {"&File", "&Edit", "&Search", "&Utilities", "&QSLing", "Lo&TW", "Dx &Atlas",
                              "&Radios/Rotors", "Se&tup", "&View", "&Help", nullptr};

// The rows up to and including the Dx Atlas menu. A doubled "&&" in a caption stands for a literal
// ampersand (see PlainCaption). The three zone rows share cfZoneGroup together with cfCheckable.
const std::vector<TLogbookCommand> kItemsBeforeRadios = {
    {"&File", "New Logbook", cmd::NewLog, "", 0},
    {"&File", "&Open Logbook", cmd::OpenLog, "", 0},
    {"&File", "&Close Log", cmd::CloseLog, "", 0},
    {"&File", "&Merge Logs", cmd::logbook::MergeLogs, "", L | S},
    {"&File", "&Import ADIF", cmd::logbook::ImportAdif, "", 0},
    {"&File", "Import LogE&QF", cmd::logbook::ImportLogEqf, "", 0},
    {"&File", "E&xport to ADIF", cmd::logbook::ExportAdif, "", 0},
    {"&File", "&Backup", cmd::logbook::Backup, "", S},
    {"&File", "&Restore", cmd::logbook::Restore, "", 0},
    {"&File", "&Print Log", cmd::logbook::PrintLog, "", L | S},
    {"&File", "Reset Ne&w Band/Modes", cmd::logbook::ResetNewBandModes, "", L},
    {"&File", "Copy Log Files", cmd::logbook::CopyLogFiles, "", L},
    {"&File", "A&uto Create Files", cmd::AutoCreate, "", S},

    {"&Edit", "Add Qso", cmd::logbook::AddQso, "F8", 0},
    {"&Edit", "Edit Qso", cmd::logbook::EditQso, "F7", 0},
    {"&Edit", "Delete Qso", cmd::logbook::DeleteQso, "", 0},
    {"&Edit", "Replace", cmd::logbook::Replace, "", L | S},
    {"&Edit", "Search and Replace", cmd::logbook::SearchAndReplace, "", L},
    {"&Edit", "General CW &Messages", cmd::ShowCwMessages, "", S},

    {"&Search", "by &Call", cmd::SearchCall, "F3", 0},
    {"&Search", "by Call (Fast)", cmd::SearchCallFast, "Shift+F3", 0},
    {"&Search", "by Partial Call", cmd::SearchPartialCall, "Ctrl+F3", 0},
    {"&Search", "by Co&untry", cmd::SearchCountry, "F4", 0},
    {"&Search", "by &State", cmd::SearchState, "F5", 0},
    {"&Search", "by &Grid", cmd::SearchGrid, "", 0},
    {"&Search", "by Cou&nty", cmd::SearchCounty, "", 0},
    {"&Search", "by &Zone", cmd::SearchZone, "", 0},
    {"&Search", "by &Prefecture", cmd::SearchPrefecture, "", 0},
    {"&Search", "by &Date", cmd::SearchDate, "", 0},
    {"&Search", "By User Field &1 - ", cmd::SearchUserField1, "", S},
    {"&Search", "By User Field &2 - ", cmd::SearchUserField2, "", 0},
    {"&Search", "By User Field &3 - ", cmd::SearchUserField3, "", 0},
    {"&Search", "By User Field &4 - ", cmd::SearchUserField4, "", 0},
    {"&Search", "By User Field &5 - ", cmd::SearchUserField5, "", 0},
    {"&Search", "C&lear search", cmd::ClearSearch, "Ctrl+X", S},
    {"&Search", "&Advanced search", cmd::ShowAdvancedSearch, "", S},
    {"&Search", "&QRZ Web Lookup", cmd::QrzWebLookup, "Shift+F2", 0},

    {"&Utilities", "&Change Country Name", cmd::logbook::ChangeCountryName, "", L},
    {"&Utilities", "&Determine Country from Call", cmd::logbook::DetermineCountryFromCall, "", L},
    {"&Utilities", "&Find Unknown Countries", cmd::logbook::FindUnknownCountries, "", L},
    {"&Utilities", "Update Dxcc &ID", cmd::logbook::UpdateDxccId, "", L},
    {"&Utilities", "Update Log From &Address Database", cmd::logbook::UpdateFromAddressDatabase, "", L},
    {"&Utilities", "Rebuild Index", cmd::logbook::RebuildIndex, "", S},
    {"&Utilities", "Send Qso as DX Spot", cmd::logbook::SendQsoAsSpot, "", S},
    {"&Utilities", "Fast Entry", cmd::logbook::FastEntry, "", 0},

    {"&QSLing", "Toggle QSL &Received", cmd::ToggleQslReceived, "Ctrl+Q", L},
    {"&QSLing", "Toggle QSL &Sent", cmd::ToggleQslSent, "Ctrl+S", L},
    {"&QSLing", "New &Band/Modes", cmd::logbook::NewBandModes, "", L | S},
    {"&QSLing", "Show QSLing &Window", cmd::ShowQsling, "", S},

    {"Lo&TW", "&Configuration", cmd::logbook::LotwConfiguration, "", 0},
    {"Lo&TW", "Create &file for LoTW", cmd::logbook::CreateLotwFile, "", S},
    {"Lo&TW", "&Upload to LoTW", cmd::logbook::UploadToLotw, "", 0},
    {"Lo&TW", "&Download from LoTW", cmd::logbook::DownloadFromLotw, "", 0},
    {"Lo&TW", "Update LoTW &Qsls Rcvd", cmd::logbook::UpdateLotwQslsReceived, "", 0},

    {"Dx &Atlas", "Start DX Atlas", cmd::StartAtlas, "", 0},
    {"Dx &Atlas", "&Close Dx Atlas", cmd::CloseAtlas, "", 0},
    {"Dx &Atlas", "Show &Gray Line", cmd::logbook::ShowGrayLine, "", S | C::cfCheckable},
    {"Dx &Atlas", "CQ &Zones", cmd::logbook::CqZones, "", S | C::cfCheckable | C::cfZoneGroup},
    {"Dx &Atlas", "&ITU Zones", cmd::logbook::ItuZones, "", C::cfCheckable | C::cfZoneGroup},
    {"Dx &Atlas", "&No Zones", cmd::logbook::NoZones, "", C::cfCheckable | C::cfZoneGroup},
    {"Dx &Atlas", "Show &Worked Pins", cmd::logbook::ShowWorkedPins, "", S},
    {"Dx &Atlas", "Show &Qsl Confirmed Pins", cmd::logbook::ShowQslConfirmedPins, "", 0},
    {"Dx &Atlas", "Show &Lotw Confirmed Pins", cmd::logbook::ShowLotwConfirmedPins, "", 0},
    {"Dx &Atlas", "Show &All Confirmed Pins", cmd::logbook::ShowAllConfirmedPins, "", 0},
    {"Dx &Atlas", "&Reset Pins", cmd::logbook::ResetPins, "", 0},
    {"Dx &Atlas", "&Build Pin List", cmd::logbook::BuildPinList, "", L | S},
};

// The radio commands as the windows' Radio menus give them (the logbook's flip is "S&wap Radios").
void AddRadioRows(std::vector<TLogbookCommand>& rows)
{
    // The separator flag waiting for the next captioned row; it is cleared after each push. For
    // example, the items A, null, B, C give A 0, B S and C 0. Two nulls in a row still give a
    // single S, and a trailing null adds nothing.
    unsigned flags = 0;
    // Items with a null Caption are breaks in the shared Radio menu list; they are not commands
    // and never become rows. The options pass the logbook's own flip caption.
    for (const TCommandItem& item : RadioMenuItems({.FlipCaption = "S&wap Radios", .SetFrequencyApart = true})) {
        if (!item.Caption) {
            flags = S;
            continue;
        }
        rows.push_back({"&Radios/Rotors", item.Caption, item.Code, item.Shortcut, flags});
        flags = 0;
    }
}

// The rows after the radio rows. "Assign Tracker Files" has code 0, which Find refuses, so Find
// never returns that row. IsLater is false for it and PlainCaption gives "0"; it is reached only
// by walking MenuItems. Ten rows carry cfCheckable | cfOption.
const std::vector<TLogbookCommand> kItemsAfterRadios = {
    {"&Radios/Rotors", "Rotor &Control", cmd::ShowRotorControl, "Shift+F11", S},
    {"&Radios/Rotors", "Auto Select TX && RX Antenna", cmd::logbook::AutoSelectAntennas, "F10", S},
    {"&Radios/Rotors", "Auto Select TX Antenna", cmd::logbook::AutoSelectTxAntenna, "Shift+F10", 0},
    {"&Radios/Rotors", "Auto Select RX Antenna", cmd::logbook::AutoSelectRxAntenna, "Ctrl+Shift+F10", 0},

    {"Se&tup", "Custom Log &Options", cmd::ShowLogOptions, "", 0},
    {"Se&tup", "Status Colors", cmd::ShowStatusColors, "", 0},
    {"Se&tup", "Custom ADIF &Fields", cmd::ShowAdifFields, "", 0},
    {"Se&tup", "Station Location", cmd::ShowStationLocation, "", 0},
    {"Se&tup", "&Email Settings", cmd::ShowEmailSettings, "", 0},
    {"Se&tup", "&Address Database", cmd::ShowAddressDatabase, "", 0},
    {"Se&tup", "QRZ Online Settings", cmd::ShowQrzOnline, "", 0},
    {"Se&tup", "Radio Options", cmd::ShowRadioOptions, "", S},
    {"Se&tup", "Wattmeters", cmd::ShowWattmeters, "", 0},
    {"Se&tup", "Rotors", cmd::ShowRotors, "", 0},
    {"Se&tup", "&Sub-Band Limits", cmd::ShowSubBands, "", 0},
    {"Se&tup", "C&W Keyer && Ptt Control", cmd::ShowKeyer, "", 0},
    {"Se&tup", "Column Editor", cmd::ShowColumnEditor, "", S},
    {"Se&tup", "Log &Colors", cmd::LogColors, "", 0},
    {"Se&tup", "Assign Tracker Files", 0, "", 0},
    {"Se&tup", "Restore &Default Window Size", cmd::DefaultWindowSize, "", 0},
    {"Se&tup", "Auto Update &Date && Time", cmd::OptionAutoDateTime, "", S | C::cfCheckable | C::cfOption},
    {"Se&tup", "Auto &Band", cmd::OptionAutoBand, "", C::cfCheckable | C::cfOption},
    {"Se&tup", "Auto &Mode", cmd::OptionAutoMode, "", C::cfCheckable | C::cfOption},
    {"Se&tup", "Auto &Lookup", cmd::OptionAutoLookup, "", C::cfCheckable | C::cfOption},
    {"Se&tup", "Auto Qrz Lookup", cmd::OptionAutoQrzLookup, "", C::cfCheckable | C::cfOption},
    {"Se&tup", "&Prefill Data from Previous Qsos", cmd::OptionPrefillData, "", C::cfCheckable | C::cfOption},
    {"Se&tup", "Show &Qso History", cmd::OptionShowQsoHistory, "", C::cfCheckable | C::cfOption},
    {"Se&tup", "Use Default &Signal Reports", cmd::OptionDefaultReports, "", C::cfCheckable | C::cfOption},
    {"Se&tup", "Use Default Power", cmd::OptionDefaultPower, "", C::cfCheckable | C::cfOption},
    {"Se&tup", "Skip Satellite Fields", cmd::OptionSkipSatellites, "", C::cfCheckable | C::cfOption},

    {"&View", "General &Band Map", cmd::ShowBandMap, "Ctrl+A", 0},
    {"&View", "C&ontesting", cmd::ShowContest, "Ctrl+O", 0},
    {"&View", "D&x Cluster", cmd::ShowCluster, "Ctrl+U", 0},
    {"&View", "&Grid Matrix", cmd::ShowGridMatrix, "", 0},
    {"&View", "Psk / &Rtty", cmd::ShowDigitalTerminal, "Ctrl+Y", 0},
    {"&View", "&Trackers", cmd::ShowTrackers, "Ctrl+T", 0},
    {"&View", "Dx &Monitor", cmd::ShowDxMonitor, "Ctrl+D", 0},
    {"&View", "Co&untry Data", cmd::ShowCountryData, "", S},
    {"&View", "Radio &Display", cmd::ShowRadioDisplay, "", 0},
    {"&View", "&Sunrise / Sunset", cmd::ShowSunTimes, "", 0},
    {"&View", "Cw Keyboard", cmd::ShowCwKeyboard, "Ctrl+K", 0},
    {"&View", "&Address Lookup", cmd::ShowAddressLookup, "F2", S},
    {"&View", "&Country / Grid Info", cmd::ShowCountryGridInfo, "F6", 0},
    {"&View", "&QRZ Web Lookup", cmd::QrzWebLookup, "Shift+F2", 0},

    {"&Help", "&General", cmd::help::Logbook, "F1", 0},
    {"&Help", "A&dding Qsos", cmd::help::AddQso, "", 0},
    {"&Help", "Address Loo&kup", cmd::help::AddressDatabase, "", 0},
    {"&Help", "Handling &ADIF Files", cmd::help::ImportAdif, "", 0},
    {"&Help", "&Custom ADIF Fields", cmd::help::CustomAdifFields, "", 0},
    {"&Help", "&Auto Create", cmd::help::AutoCreate, "", 0},
    {"&Help", "&Backup / Restore", cmd::help::BackupRestore, "", 0},
    {"&Help", "Create &New Logfile", cmd::help::CreateLogFile, "", 0},
    {"&Help", "Country / Grid &Info", cmd::help::LookupCountryInfo, "", 0},
    {"&Help", "&Custom Log Options", cmd::help::LogUserOptions, "", 0},
    {"&Help", "D&x Atlas", cmd::help::DxAtlas, "", 0},
    {"&Help", "&Editing Qsos", cmd::help::EditQso, "", 0},
    {"&Help", "G&rid Matrix", cmd::help::GridMatrix, "", 0},
    {"&Help", "&LoTW (Logbook of the World)", cmd::help::LogbookOfTheWorld, "", 0},
    {"&Help", "&Merge Logs", cmd::help::MergeLog, "", 0},
    {"&Help", "Ne&w Band/Modes", cmd::help::NewBandModes, "", 0},
    {"&Help", "&Open Logfile", cmd::help::OpenLogFile, "", 0},
    {"&Help", "&Printing Logs", cmd::help::PrintingLogs, "", 0},
    {"&Help", "&Checking in QSLs", cmd::help::CheckingInQsls, "", 0},
    {"&Help", "&Sending QSLs", cmd::help::SendingQsls, "", 0},
    {"&Help", "Qso Entr&y Options", cmd::help::LogbookOptions, "", 0},
    {"&Help", "Searc&hing the Log", cmd::help::LogSearch, "", 0},
    {"&Help", "&Sending a Qso as a Dx Spot   ", cmd::help::SendQsoAsDxSpot, "", 0},
    {"&Help", "Updating the &Trackers", cmd::help::UpdateTrackerFile, "", 0},
    {"&Help", "&Change Country Name", cmd::help::ChangeCountryName, "", 0},
    {"&Help", "&Determine Country From Call    ", cmd::help::DetermineCountryFromCall, "", 0},
    {"&Help", "&Unknown Countries", cmd::help::UnknownCountries, "", 0},
    {"&Help", "Update Dxcc &ID", cmd::help::UpdateDxccId, "", 0},
};

// Built once during static initialisation: the rows before the radios, then the radio rows, then
// the rows after. It can read the two tables because objects at namespace scope in one file are
// initialised in the order they are defined, and both are defined above. Find searches the rows in
// this order.
const std::vector<TLogbookCommand> kItems = [] {
    std::vector<TLogbookCommand> rows = kItemsBeforeRadios;
    AddRadioRows(rows);
    rows.insert(rows.end(), kItemsAfterRadios.begin(), kItemsAfterRadios.end());
    return rows;
}();

// Popup-only items: they carry their own captions.
const std::vector<TLogbookCommand> kPopupItems = {
    {"", "Search for this Call", cmd::logbook::SearchThisCall, "", 0},
    {"", "Search for this Country", cmd::logbook::SearchThisCountry, "", 0},
    {"", "Search for this State", cmd::logbook::SearchThisState, "", 0},
    {"", "Search for this Grid", cmd::logbook::SearchThisGrid, "", 0},
    {"", "Search for this County", cmd::logbook::SearchThisCounty, "", 0},
    {"", "Lookup Address", cmd::logbook::LookupAddress, "", 0},
    {"", "Qrz Lookup", cmd::QrzWebLookupOfEntry, "", 0},
    {"", "Show Location in Atlas", cmd::logbook::ShowLocationInAtlas, "", L},
    {"", "Open Qrz Web Page", cmd::logbook::OpenQrzPage, "", 0},
    {"", "Clear Search", cmd::ClearSearch, "", 0},
    {"", "Advanced Search", cmd::ShowAdvancedSearch, "", 0},
    {"", "Speed Up", cmd::CwSpeedUp, "", 0},
    {"", "Speed Down", cmd::CwSpeedDown, "", 0},
};

// The grid popup's codes in order. The 0 entries split them into groups and are not commands.
// Every non-zero code here resolves through Find, the SearchThis and lookup codes through the
// popup-only rows.
const std::vector<int> kPopup = {cmd::logbook::AddQso,
                                 cmd::logbook::EditQso,
                                 cmd::logbook::DeleteQso,
                                 0,
                                 cmd::logbook::SearchThisCall,
                                 cmd::logbook::SearchThisCountry,
                                 cmd::logbook::SearchThisState,
                                 cmd::logbook::SearchThisGrid,
                                 cmd::logbook::SearchThisCounty,
                                 cmd::ClearSearch,
                                 0,
                                 cmd::logbook::LookupAddress,
                                 cmd::QrzWebLookupOfEntry,
                                 0,
                                 cmd::logbook::SendQsoAsSpot,
                                 cmd::logbook::ShowLocationInAtlas,
                                 0,
                                 cmd::ToggleQslReceived,
                                 cmd::ToggleQslSent};
// The tool bar's codes, with 0 splitting the groups as in the popup list. CwSpeedDown and
// CwSpeedUp exist only among the popup-only rows, so Find gives them the captions "Speed Down" and
// "Speed Up".
const std::vector<int> kToolBar = {cmd::NewLog,
                                   cmd::OpenLog,
                                   cmd::CloseLog,
                                   0,
                                   cmd::logbook::AddQso,
                                   cmd::logbook::EditQso,
                                   cmd::logbook::DeleteQso,
                                   0,
                                   cmd::logbook::PrintLog,
                                   cmd::ToggleQslReceived,
                                   cmd::ToggleQslSent,
                                   0,
                                   cmd::ClearSearch,
                                   cmd::ShowAdvancedSearch,
                                   0,
                                   cmd::CwSpeedDown,
                                   cmd::CwSpeedUp};

}  // namespace

// Returns a reference to the static table, which lives for the whole run, so callers can keep the
// reference or pointers into it.
const std::vector<TLogbookCommand>& TLogbook2Commands::MenuItems()
{
    return kItems;
}

const std::vector<int>& TLogbook2Commands::PopupCodes()
{
    return kPopup;
}

const std::vector<int>& TLogbook2Commands::ToolBarCodes()
{
    return kToolBar;
}

// Callers walk this until they reach the nullptr entry.
const char* const* TLogbook2Commands::MenuOrder()
{
    return kMenus;
}

const TLogbookCommand* TLogbook2Commands::Find(int code)
{
    // 0 is turned away first because it is both the group mark in the popup and tool bar lists and
    // the code of the "Assign Tracker Files" row. Without this check, Find(0) would return that
    // row.
    if (code == 0)
        return nullptr;
    // A linear search in which the first match wins and menu rows come before popup-only rows. So
    // QrzWebLookup, listed under both Search and View, gives the Search row. ClearSearch gives
    // "C&lear search" rather than the popup-only "Clear Search".
    for (const TLogbookCommand& c : kItems) {
        if (c.Code == code)
            return &c;
    }
    for (const TLogbookCommand& c : kPopupItems) {
        if (c.Code == code)
            return &c;
    }
    return nullptr;
}

bool TLogbook2Commands::IsLater(int code)
{
    const TLogbookCommand* c = Find(code);
    // A code with no row, or code 0, gives false. For example, MergeLogs (L | S) gives true and
    // AddQso (flags 0) gives false.
    return c && (c->Flags & cfLater);
}

QString TLogbook2Commands::PlainCaption(int code)
{
    const TLogbookCommand* c = Find(code);
    // For a code with no row, the caption is the number itself, so code 0 gives "0".
    if (!c)
        return QString::number(code);
    // Captions are read as Latin-1, and trimming drops padding such as the trailing spaces of
    // "&Sending a Qso as a Dx Spot   ".
    QString text = QString::fromLatin1(c->Caption).trimmed();
    // A doubled ampersand is swapped for a \x01 placeholder so that the next step's removal of
    // single & markers leaves it alone, and it is then restored as one &. For example, "C&W Keyer
    // && Ptt Control" becomes "CW Keyer & Ptt Control".
    text.replace(QLatin1String("&&"), QLatin1String("\x01"));
    text.remove(QLatin1Char('&'));
    text.replace(QLatin1Char('\x01'), QLatin1Char('&'));
    return text;
}

}  // namespace vexta
