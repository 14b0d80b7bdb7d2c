#include "logbook/Logbook2Commands.h"

namespace vexta {

namespace {

using C = TLogbook2Commands;
constexpr unsigned L = C::cfLater;
constexpr unsigned S = C::cfSeparator;

const char* const kMenus[] = {"&File", "&Edit", "&Search", "&Utilities", "&QSLing", "Lo&TW", "Dx &Atlas",
                              "&Radios/Rotors", "Se&tup", "&View", "&Help", nullptr};

const std::vector<TLogbookCommand> kItems = {
    {"&File", "New Logbook", 21001, "", 0},
    {"&File", "&Open Logbook", 21002, "", 0},
    {"&File", "&Close Log", 21003, "", 0},
    {"&File", "&Merge Logs", 1011, "", L | S},
    {"&File", "&Import ADIF", 1012, "", 0},
    {"&File", "Import LogE&QF", 1013, "", 0},
    {"&File", "E&xport to ADIF", 1014, "", 0},
    {"&File", "&Backup", 1015, "", S},
    {"&File", "&Restore", 1016, "", 0},
    {"&File", "&Print Log", 1017, "", L | S},
    {"&File", "Reset Ne&w Band/Modes", 1018, "", L},
    {"&File", "Copy Log Files", 1019, "", L},
    {"&File", "A&uto Create Files", 22011, "", S},

    {"&Edit", "Add Qso", 1101, "F8", 0},
    {"&Edit", "Edit Qso", 1102, "F7", 0},
    {"&Edit", "Delete Qso", 1103, "", 0},
    {"&Edit", "Replace", 1104, "", L | S},
    {"&Edit", "Search and Replace", 1105, "", L},
    {"&Edit", "General CW &Messages", 20030, "", S},

    {"&Search", "by &Call", 21015, "F3", 0},
    {"&Search", "by Call (Fast)", 21020, "Shift+F3", 0},
    {"&Search", "by Partial Call", 21021, "Ctrl+F3", 0},
    {"&Search", "by Co&untry", 21022, "F4", 0},
    {"&Search", "by &State", 21023, "F5", 0},
    {"&Search", "by &Grid", 21024, "", 0},
    {"&Search", "by Cou&nty", 21025, "", 0},
    {"&Search", "by &Zone", 21026, "", 0},
    {"&Search", "by &Prefecture", 21027, "", 0},
    {"&Search", "by &Date", 21028, "", 0},
    {"&Search", "By User Field &1 - ", 21029, "", S},
    {"&Search", "By User Field &2 - ", 21030, "", 0},
    {"&Search", "By User Field &3 - ", 21031, "", 0},
    {"&Search", "By User Field &4 - ", 21032, "", 0},
    {"&Search", "By User Field &5 - ", 21033, "", 0},
    {"&Search", "C&lear search", 21035, "Ctrl+X", S},
    {"&Search", "&Advanced search", 21034, "", S},
    {"&Search", "&QRZ Web Lookup", 21036, "Shift+F2", 0},

    {"&Utilities", "&Change Country Name", 1201, "", L},
    {"&Utilities", "&Determine Country from Call", 1202, "", L},
    {"&Utilities", "&Find Unknown Countries", 1203, "", L},
    {"&Utilities", "Update Dxcc &ID", 1204, "", L},
    {"&Utilities", "Update Log From &Address Database", 1205, "", L},
    {"&Utilities", "Rebuild Index", 1206, "", S},
    {"&Utilities", "Send Qso as DX Spot", 1209, "", S},
    {"&Utilities", "Fast Entry", 1211, "", 0},

    {"&QSLing", "Toggle QSL &Received", 21013, "Ctrl+Q", L},
    {"&QSLing", "Toggle QSL &Sent", 21014, "Ctrl+S", L},
    {"&QSLing", "New &Band/Modes", 1401, "", L | S},
    {"&QSLing", "Show QSLing &Window", 20008, "", S},

    {"Lo&TW", "&Configuration", 1501, "", 0},
    {"Lo&TW", "Create &file for LoTW", 1502, "", S},
    {"Lo&TW", "&Upload to LoTW", 1503, "", 0},
    {"Lo&TW", "&Download from LoTW", 1504, "", 0},
    {"Lo&TW", "Update LoTW &Qsls Rcvd", 1505, "", 0},

    {"Dx &Atlas", "Start DX Atlas", 29001, "", 0},
    {"Dx &Atlas", "&Close Dx Atlas", 29002, "", 0},
    {"Dx &Atlas", "Show &Gray Line", 1603, "", S | C::cfCheckable},
    {"Dx &Atlas", "CQ &Zones", 1604, "", S | C::cfCheckable | C::cfZoneGroup},
    {"Dx &Atlas", "&ITU Zones", 1605, "", C::cfCheckable | C::cfZoneGroup},
    {"Dx &Atlas", "&No Zones", 1606, "", C::cfCheckable | C::cfZoneGroup},
    {"Dx &Atlas", "Show &Worked Pins", 1607, "", S},
    {"Dx &Atlas", "Show &Qsl Confirmed Pins", 1608, "", 0},
    {"Dx &Atlas", "Show &Lotw Confirmed Pins", 1609, "", 0},
    {"Dx &Atlas", "Show &All Confirmed Pins", 1610, "", 0},
    {"Dx &Atlas", "&Reset Pins", 1611, "", 0},
    {"Dx &Atlas", "&Build Pin List", 1612, "", L | S},

    {"&Radios/Rotors", "Set &Frequency", 22201, "Ctrl+F", 0},
    {"&Radios/Rotors", "Select Radio &1", 22202, "", S},
    {"&Radios/Rotors", "Select Radio &2", 22203, "", 0},
    {"&Radios/Rotors", "S&wap Radios", 22204, "", 0},
    {"&Radios/Rotors", "&Toggle Radios", 22205, "Ins", 0},
    {"&Radios/Rotors", "Restore Frequency", 22206, "Ctrl+R", 0},
    {"&Radios/Rotors", "Rotor &Control", 20038, "Shift+F11", S},
    {"&Radios/Rotors", "Auto Select TX && RX Antenna", 1709, "F10", S},
    {"&Radios/Rotors", "Auto Select TX Antenna", 1710, "Shift+F10", 0},
    {"&Radios/Rotors", "Auto Select RX Antenna", 1711, "Ctrl+Shift+F10", 0},

    {"Se&tup", "Custom Log &Options", 20027, "", 0},
    {"Se&tup", "Status Colors", 20908, "", 0},
    {"Se&tup", "Custom ADIF &Fields", 20013, "", 0},
    {"Se&tup", "Station Location", 20010, "", 0},
    {"Se&tup", "&Email Settings", 20011, "", 0},
    {"Se&tup", "&Address Database", 20012, "", 0},
    {"Se&tup", "QRZ Online Settings", 20047, "", 0},
    {"Se&tup", "Radio Options", 20016, "", S},
    {"Se&tup", "Wattmeters", 20017, "", 0},
    {"Se&tup", "Rotors", 20018, "", 0},
    {"Se&tup", "&Sub-Band Limits", 20029, "", 0},
    {"Se&tup", "C&W Keyer && Ptt Control", 20004, "", 0},
    {"Se&tup", "Column Editor", 20028, "", S},
    {"Se&tup", "Log &Colors", 21017, "", 0},
    {"Se&tup", "Assign Tracker Files", 0, "", 0},
    {"Se&tup", "Restore &Default Window Size", 21122, "", 0},
    {"Se&tup", "Auto Update &Date && Time", 21201, "", S | C::cfCheckable | C::cfOption},
    {"Se&tup", "Auto &Band", 21202, "", C::cfCheckable | C::cfOption},
    {"Se&tup", "Auto &Mode", 21203, "", C::cfCheckable | C::cfOption},
    {"Se&tup", "Auto &Lookup", 21204, "", C::cfCheckable | C::cfOption},
    {"Se&tup", "Auto Qrz Lookup", 21205, "", C::cfCheckable | C::cfOption},
    {"Se&tup", "&Prefill Data from Previous Qsos", 21206, "", C::cfCheckable | C::cfOption},
    {"Se&tup", "Show &Qso History", 21207, "", C::cfCheckable | C::cfOption},
    {"Se&tup", "Use Default &Signal Reports", 21208, "", C::cfCheckable | C::cfOption},
    {"Se&tup", "Use Default Power", 21209, "", C::cfCheckable | C::cfOption},
    {"Se&tup", "Skip Satellite Fields", 21210, "", C::cfCheckable | C::cfOption},

    {"&View", "General &Band Map", 20020, "Ctrl+A", 0},
    {"&View", "C&ontesting", 20021, "Ctrl+O", 0},
    {"&View", "D&x Cluster", 20002, "Ctrl+U", 0},
    {"&View", "&Grid Matrix", 20006, "", 0},
    {"&View", "Psk / &Rtty", 20003, "Ctrl+Y", 0},
    {"&View", "&Trackers", 20007, "Ctrl+T", 0},
    {"&View", "Dx &Monitor", 20025, "Ctrl+D", 0},
    {"&View", "Co&untry Data", 20022, "", S},
    {"&View", "Radio &Display", 20023, "", 0},
    {"&View", "&Sunrise / Sunset", 20024, "", 0},
    {"&View", "Cw Keyboard", 20035, "Ctrl+K", 0},
    {"&View", "&Address Lookup", 20036, "F2", S},
    {"&View", "&Country / Grid Info", 20037, "F6", 0},
    {"&View", "&QRZ Web Lookup", 21036, "Shift+F2", 0},

    {"&Help", "&General", 60001, "F1", 0},
    {"&Help", "A&dding Qsos", 60002, "", 0},
    {"&Help", "Address Loo&kup", 60003, "", 0},
    {"&Help", "Handling &ADIF Files", 60004, "", 0},
    {"&Help", "&Custom ADIF Fields", 60010, "", 0},
    {"&Help", "&Auto Create", 60005, "", 0},
    {"&Help", "&Backup / Restore", 60006, "", 0},
    {"&Help", "Create &New Logfile", 60007, "", 0},
    {"&Help", "Country / Grid &Info", 60103, "", 0},
    {"&Help", "&Custom Log Options", 60009, "", 0},
    {"&Help", "D&x Atlas", 60027, "", 0},
    {"&Help", "&Editing Qsos", 60011, "", 0},
    {"&Help", "G&rid Matrix", 60113, "", 0},
    {"&Help", "&LoTW (Logbook of the World)", 60014, "", 0},
    {"&Help", "&Merge Logs", 60013, "", 0},
    {"&Help", "Ne&w Band/Modes", 60015, "", 0},
    {"&Help", "&Open Logfile", 60016, "", 0},
    {"&Help", "&Printing Logs", 60017, "", 0},
    {"&Help", "&Checking in QSLs", 60018, "", 0},
    {"&Help", "&Sending QSLs", 60019, "", 0},
    {"&Help", "Qso Entr&y Options", 60020, "", 0},
    {"&Help", "Searc&hing the Log", 60021, "", 0},
    {"&Help", "&Sending a Qso as a Dx Spot   ", 60022, "", 0},
    {"&Help", "Updating the &Trackers", 60307, "", 0},
    {"&Help", "&Change Country Name", 60023, "", 0},
    {"&Help", "&Determine Country From Call    ", 60024, "", 0},
    {"&Help", "&Unknown Countries", 60025, "", 0},
    {"&Help", "Update Dxcc &ID", 60026, "", 0},
};

// Popup-only items: they carry their own captions.
const std::vector<TLogbookCommand> kPopupItems = {
    {"", "Search for this Call", 1341, "", 0},
    {"", "Search for this Country", 1342, "", 0},
    {"", "Search for this State", 1343, "", 0},
    {"", "Search for this Grid", 1344, "", 0},
    {"", "Search for this County", 1345, "", 0},
    {"", "Lookup Address", 1331, "", 0},
    {"", "Qrz Lookup", 21037, "", 0},
    {"", "Show Location in Atlas", 1615, "", L},
    {"", "Open Qrz Web Page", 1332, "", 0},
    {"", "Clear Search", 21035, "", 0},
    {"", "Advanced Search", 21034, "", 0},
    {"", "Speed Up", 23012, "", 0},
    {"", "Speed Down", 23013, "", 0},
};

const std::vector<int> kPopup = {1101, 1102, 1103, 0, 1341, 1342, 1343, 1344, 1345, 21035, 0,
                                 1331, 21037, 0, 1209, 1615, 0, 21013, 21014};
const std::vector<int> kToolBar = {21001, 21002, 21003, 0, 1101, 1102, 1103, 0, 1017, 21013, 21014, 0,
                                   21035, 21034, 0, 23013, 23012};

}  // namespace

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

const char* const* TLogbook2Commands::MenuOrder()
{
    return kMenus;
}

const TLogbookCommand* TLogbook2Commands::Find(int code)
{
    if (code == 0)
        return nullptr;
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
    return c && (c->Flags & cfLater);
}

QString TLogbook2Commands::PlainCaption(int code)
{
    const TLogbookCommand* c = Find(code);
    if (!c)
        return QString::number(code);
    QString text = QString::fromLatin1(c->Caption).trimmed();
    text.replace(QLatin1String("&&"), QLatin1String("\x01"));
    text.remove(QLatin1Char('&'));
    text.replace(QLatin1Char('\x01'), QLatin1Char('&'));
    return text;
}

}  // namespace vexta
