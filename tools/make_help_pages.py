#!/usr/bin/env python3
"""Writes data/help/<Topic>.html, the short help page of each topic the program opens (its Help buttons,
Help menus and F1). Each page says what its window or dialog does: its fields, keys and messages."""
import html
import os
import sys

PAGES = {
"ControlPanel": ("Control Panel", [
 "The control panel is Vexta's main window: closing it ends the program. Its buttons open the Logbook, the DX Cluster, Contesting, the Trackers, the RTTY/PSK terminal, Country Data, Sunrise/Sunset and the DX Atlas link.",
 "The tool bar runs Auto Create, New Log File and Open Log File and sets the CW speed (CW Speed Up and Down, the number between them is the speed in words a minute). The View menu brings any window to the front: Ctrl+L logbook, Ctrl+U DX cluster, Ctrl+T trackers, Ctrl+D DX monitor, Ctrl+O contest, Ctrl+Y RTTY/PSK, Ctrl+K CW keyboard; F2 looks up an address, F6 shows the country of a call.",
 "The Radio menu selects, flips and toggles the two radios (Insert toggles, Ctrl+F sets a frequency, Ctrl+R restores the last one); the Messages menu sends the CW and voice messages (F9 stops sending)."]),
"AutoCreate": ("Auto Create", [
 "Auto Create makes a new log and its award trackers under one name, such as your call. You type the name; the log is proposed as Logs/Log10_<name>.db and each tracker as Trackers/<Tracker>6_<name>.db, and every file dialog can be confirmed as it stands.",
 "The trackers are assigned to the new log (its .trk file), so they open with it at every start and each QSO you log updates them.",
 "The IOTA tracker needs the list of IOTA references (IOTA.lst), which you make with Edit IOTA List in the Trackers window; without it Auto Create says so once and makes the others. When a file cannot be made you are asked whether to go on."]),
"Logbook": ("Logbook", [
 "The logbook holds up to six logs, one on each page; the grid lists the QSOs of the page's log and the entry panel below shows the selected QSO or the one being entered.",
 "F8 (Add Qso) starts a new QSO; typing a call into the call box while browsing does the same. Tab moves through the fields; the call is looked up for its country, zones, heading and distance, and the fields fill from earlier QSOs and the address sources when those options are on. Enter Qso saves, Cancel drops the entry.",
 "Text fields take no more than the log holds (Name 20 characters, Qth 40 ...): the field stops while you type. A frequency typed into the call box (14025.5) tunes the radio, a number from 0 to 359 turns the antenna.",
 "The status bar shows the state (Browse, Insert, Edit), the log file, the current radio and the number of QSOs."]),
"AddQso": ("Adding a QSO", [
 "Press F8 or Add Qso, or simply type the call into the call box. Tab leaves the call: the country, prefix, zones, heading and distance are filled in, and with Auto Date/Time, Band and Mode the date, time, band and mode come from the clock and the radio.",
 "Fill in what you have (reports, name, QTH, state, county, grid) and press Enter Qso (or Enter). A QSO needs a band and a mode. Escape or Cancel drops the entry; nothing is saved."]),
"EditQso": ("Editing a QSO", [
 "Select the QSO in the grid and choose Edit Qso: the entry panel takes changes to every field, the call too. Enter Qso saves the changes, Cancel puts the QSO back as it was. Delete Qso removes the selected QSO after asking."]),
"CreateLogFile": ("Creating a log", [
 "New Logbook asks for a name and proposes Logs/Log10_<name>.db. A log of that name that exists is overwritten only when you confirm it (all its QSOs are lost). The new log opens on the current page."]),
"OpenLogFile": ("Opening a log", [
 "Open Logbook opens a log file on the current page. A log of an older layout is converted into a new Log10 table under its bare file name; the old file is not changed. A log that is damaged is refused with the way to recover it; a log on a disk that is full says so."]),
"ImportAdif": ("Importing ADIF", [
 "Import ADIF reads an ADIF file (.adi) into the log of the current page: first the records are counted, then imported with a progress bar that can be cancelled.",
 "Records that cannot be taken (an invalid call, date, time, band or mode) are written to the error file with their reason, one line each; so is a record whose text was longer than its field (it is imported with what fits). At the end you are asked whether to see the errors."]),
"BackupRestore": ("Backup and restore", [
 "Backup Log writes every QSO of the current log into a backup file (.LBU) in the Backups folder; the older backup of that name is replaced only once the new one is complete.",
 "Restore Log rebuilds a log from a backup under a temporary name and puts it in place only when complete; a backup cut short or with unreadable lines is reported before anything is replaced."]),
"LogUserOptions": ("User options", [
 "The user options name the user fields (User 1 to 5), the option boxes, the three option lists and the user bands and modes that the entry panel shows. Changes are written at once and the logbook follows them."]),
"CustomAdifFields": ("Custom ADIF fields", [
 "Custom ADIF Fields gives the ADIF tag that each of the five user fields is written as on export and read from on import."]),
"MergeLog": ("Merging logs", [
 "Merge Logs copies the QSOs of another log into the current one; the progress bar can cancel the merge. The QSOs merged are added to the call index."]),
"LogbookOfTheWorld": ("Logbook of The World (LoTW)", [
 "Create file for LoTW exports the QSOs of a date range (or only those not yet sent) to Lotw/<name>.adi and signs them with tqsl into <name>.tq8. The QSOs are marked as sent only once tqsl signed them; tqsl's own reason is shown when it refuses (a station location it does not know, a missing certificate).",
 "Upload sends a signed file by mail to LoTW; Download LoTW Report fetches your confirmations (a reply larger than any real report, or one that stalls, is refused); Merge LoTW Report marks the confirmed QSOs.",
 "The LoTW settings hold your LoTW user name and password (kept sealed), the station location and tqsl's folder."]),
"NewBandModes": ("New band and mode", [
 "New Band/Mode marks a QSO that was the first with its country on its band and mode. Rescan goes through the whole log again and sets the marks anew."]),
"PrintingLogs": ("Printing logs", [
 "Print Log prints the QSOs shown in the grid (a search narrows them) with the columns and widths of the grid, to a printer or a PDF file."]),
"CheckingInQsls": ("Checking in QSL cards", [
 "Toggle QSL Received marks the selected QSO as confirmed by card and updates the trackers. The QSL date stamps the day it was marked."]),
"SendingQsls": ("Sending QSL cards", [
 "The QSLing window lists the QSOs queued for a card. Print labels or cards with the address from the address sources; each printed QSO is marked as sent. Layouts are set in millimetres for labels and cards."]),
"LogbookOptions": ("Logbook options", [
 "The options of the Setup menu: automatic date and time, band and mode from the radio, the default power, skipping satellites, the address lookup while logging (QRZ online too), prefilling from earlier QSOs, the QSO history, default reports and the DX Atlas zones. Each is saved when you change it."]),
"LogSearch": ("Searching the log", [
 "The Search menu filters the grid: by call, partial call, date range, state, country, grid, county, zone, prefecture, user fields or an expression of your own. Each search stands alone (it does not narrow the one before); Clear Search shows the whole log again.",
 "A search that finds nothing says so and leaves the log unfiltered."]),
"SendQsoAsDxSpot": ("Send QSO as DX spot", [
 "Send Qso as DX Spot sends the selected QSO (browsing) with its frequency to every cluster connection marked for spotting; while a QSO is being entered it takes the call typed and the radio's frequency. A QSO without a frequency above 1000 kHz sends nothing."]),
"ChangeCountryName": ("Changing a country name", [
 "Change Country Name gives every QSO of one country another country name, as when an entity was renamed."]),
"DetermineCountryFromCall": ("Country from the call", [
 "Determine Country from Call looks every QSO's call up again and sets its country, prefix, DXCC number and zones from the country table."]),
"UnknownCountries": ("Unknown countries", [
 "Unknown Countries lists the QSOs whose call matched no country of the country table, so that you can correct them."]),
"UpdateDxccID": ("Updating DXCC numbers", [
 "Update DXCC ID sets each QSO's DXCC number from its country name."]),
"DxAtlas": ("DX Atlas link", [
 "The DX Atlas map program has no counterpart on this system: its commands answer that the map is not available. The pin files (.wkd, .qsl, .ltw, .cfm) are still written beside the log."]),
"AddressDatabase": ("Address database", [
 "Setup > Address Database chooses where names and addresses come from: the FCC Database (the program's own database of US licences), QRZ Online, or none. With \"Search Vexta database first\" the FCC database is asked before the chosen source.",
 "To make the FCC database press Create, then Load and choose the FCC's ULS file EN.dat (the amateur licence records); the counter shows the records read. The CD callbooks (QRZ, Callbook, Buckmaster) are not available on this system."]),
"LookupAddress": ("Looking up an address", [
 "Lookup Address (F2) asks for a call and shows the name and postal address found in the address sources. When nothing is set up yet it says what to set up."]),
"LookupCountryInfo": ("Country information", [
 "F6 looks up a call or a grid square: the country, prefix, continent, zones, beam heading and distance, and the sun times at the station."]),
"CountryInformation": ("Country Data", [
 "The Country Data window shows the country table: each entity with its prefix, DXCC number, continent, CQ and ITU zones, position and time offset. Type a call or prefix to find its entity; whole calls of special stations (4U1ITU, 3Y0J) are found before any prefix. Open Country Data File loads another table."]),
"CwKeyerSetup2": ("CW keyer and PTT", [
 "The keyer sends CW on the DTR or RTS line of a serial port, the printer port, or a LAN keyer, with the speed, weight and PTT lead times set here. Each of the two configurations names its port; a port in use by another part is reported and set to Disable."]),
"ComPortAssignments": ("Port assignments", [
 "Port Assignments maps each Com number to a device (/dev/ttyUSB0, /dev/ttyS0 ...) and shows which part of the program uses it. A port that does not exist or is in use by another program is reported when its owner opens it."]),
"VextaOptions": ("Program options", [
 "The program options: the date format, skins, keeping the control panel on top and the other settings that all windows share. They are saved in Vexta.ini in the program folder."]),
"RadioControl": ("Radio control", [
 "Radio 1 and Radio 2 each follow a radio through its CAT protocol on a serial port, or hamlib's rigctld over TCP. The window shows frequency and mode; it turns red while the radio does not answer and says Disabled while its port is set to Disable. Escape closes the window; the radio stays connected."]),
"RadioFunctions1": ("Radio functions", [
 "Set Frequency (Ctrl+F) tunes the current radio to a typed frequency in kHz; Select Radio 1 and 2 choose the current radio, Flip swaps them, Toggle (Insert) changes between them and Restore Frequency (Ctrl+R) goes back to the last frequency."]),
"RadioOptions": ("Radio options", [
 "The radio options set the band data and SO2R outputs on the printer port and how the radio display follows the radios."]),
"Wattmeters": ("Wattmeters", [
 "The wattmeter settings name the port and the model of each wattmeter; power and SWR show in the radio window and the contest window."]),
"RotorSetup": ("Rotor setup", [
 "Rotator Configuration chooses the rotor model and port of each rotor and the bands each one serves. Escape closes the window."]),
"RotorControl": ("Rotor control", [
 "Rotor Control turns the antenna to a typed heading and shows the heading the rotor reports once a second. The logbook and the band maps point the antenna at the station shown."]),
"StationCoords": ("Station location", [
 "Station Location holds your call, grid square and coordinates, from which every heading, distance and sun time is reckoned."]),
"Paging": ("DX spot paging", [
 "Paging mails a DX alert for the spots you want: each rule names calls or countries, bands and modes. The mail goes through the server of the e-mail settings; a failed page turns the status red and is told once."]),
"EmailSettings": ("E-mail settings", [
 "The mail server (host, and port as host:587), your address, the user name and the password used for paging and the LoTW upload. The login is sent only over an encrypted connection."]),
"GridMatrix": ("Grid matrix", [
 "The grid matrix shows the grid squares of a field coloured by their status in the grid tracker; a click shows the square's worked and confirmed bands."]),
"SunriseSunset": ("Sunrise and sunset", [
 "Sunrise/Sunset shows the times of sunrise and sunset at your station and at the station of the call shown, in UTC."]),
"Subbands": ("Sub-bands", [
 "The sub-band table gives each band's CW, phone and digital segments, by which spots and QSOs get their mode class and the band maps their colours."]),
"GeneralCwMessages": ("General CW messages", [
 "The ten general CW messages are sent with Messages > Send CW Message (Ctrl+F1 to Ctrl+F10); an @ in a message stands for the call being entered in the logbook."]),
"ColumnEditor": ("Column editor", [
 "The column editor chooses which fields the grid shows, in which order, with which titles and widths. The layout is kept in LogColumns.clm."]),
"DxCluster": ("DX Cluster", [
 "The DX Cluster window has five connections, each a telnet link to a node or a TNC on a serial port, with automatic login, keep-alive and reconnect. Each connection's terminal shows what the node sends; the Transmit Text line sends a command.",
 "Every spot line (\"DX de ...\") goes through the spot filters to the band map, the DX monitor and paging; a spot that names no amateur station (a frequency in no amateur band, a call longer than a log holds) is dropped. File > Send Dx Spot sends a spot of your own; the connections marked Spotting send it.",
 "A node that floods the link (telnet requests, binary data, lines without end) cannot make the window freeze or grow without bound: the link is read in small pieces and the terminal keeps only its scroll-back."]),
"ClusterConnection": ("Cluster connection", [
 "The connection settings: telnet host and port (a number or a service name) or a serial port with its speed, the login prompts and answers (your call; the password is kept sealed), keep-alive, automatic connect and reconnect (five attempts in a row, then Auto-Reconnect failed)."]),
"CaptureFiles": ("Capture files", [
 "Start Capture File writes every line of the connection to a file; Close Capture File ends it; View Capture File opens it. A write that fails stops the capture and says why."]),
"EditMacros": ("Cluster macros", [
 "Each macro button sends its lines to the node; the first line of a macro is the button's label."]),
"Filters": ("Spot filters", [
 "The filters decide which spots reach the band map, the DX monitor and paging: by source node, band and mode class, country, call, and status (all, unworked, unconfirmed). The contest window sees every spot of a known country whatever the filters say."]),
"ShowHistory": ("Line history", [
 "Show History lists the last 250 lines of the connection."]),
"DxMonitor": ("DX Monitor", [
 "The DX monitor lists the latest spots coloured by their status; a double click hands the call to the logbook or the contest window and tunes the radio."]),
"GeneralBandMap": ("General band map", [
 "The band map shows the spots of a band along its frequencies, coloured by their status, and follows the radio's frequency. A double click works the station; spots age out after the time set in Band Map Spot Timeout."]),
"Trackers": ("Trackers", [
 "The Trackers window keeps the award trackers: DXCC countries, US states, grid squares, CQ zones, WPX prefixes, IOTA references, US counties and JA prefectures, each worked and confirmed by band and mode class (CW, phone, digital).",
 "The trackers belong to a log through its assignment (.trk, Setup > Assign Tracker Files in the logbook, written by Auto Create); a log without one leaves the trackers open as they are. Every QSO you log updates them, and spots are coloured by them.",
 "Reset empties a tracker and fills it anew (in one step: a crash on the way leaves it as it was); Update reads the log into it; the reports list needed, worked or confirmed entities."]),
"CreateTrackerFile": ("New tracker file", [
 "New Tracker File makes an empty tracker of the current page's kind with every entity needed, proposed as Trackers/<Tracker>6_<name>.db. The county and prefecture trackers take their entities from Counties.lst and Prefecture.lst, the IOTA tracker from IOTA.lst."]),
"OpenTrackerFile": ("Opening a tracker file", [
 "Open Tracker File opens a tracker table of the current page's kind; Close Tracker File closes it."]),
"ResetTrackerFile": ("Resetting a tracker", [
 "Reset Tracker, after asking, sets every entity of the tracker back to needed. Reset All does it for every open tracker and asks whether to go on when one fails."]),
"UpdateTrackerFile": ("Updating a tracker", [
 "Update Tracker reads every QSO of the logbook's log into the tracker; what cannot be found (a country, state or grid that is not in the tracker) is listed in TrackerErrors.lst, which you can view at the end."]),
"ManualEntry": ("Manual entry", [
 "With Manual Entry on (the status bar turns red) a click on a status lamp steps it through needed, worked, confirmed by card, by LoTW and by both."]),
"TrackerReports": ("Tracker reports", [
 "The reports list the entities of the current tracker that are needed, worked, or confirmed by card, by LoTW, by either or by both, for CW, phone, digital or all modes, ready to print."]),
"Rtty": ("RTTY and PSK terminal", [
 "The RTTY and PSK terminals talk to fldigi through its XML-RPC port: the receive pane shows what fldigi decodes, the transmit pane and the macro buttons send text. A click on a call in the receive pane hands it to the logbook or the contest window."]),
"CaptureFiles2": ("Terminal capture", [
 "The terminal's capture writes everything received to a file until it is stopped."]),
"RttyMacros2": ("Terminal macros", [
 "Each macro button sends its text; macros may hold the call being worked, your call and the reports."]),
"RttyOptions": ("Terminal options", [
 "The terminal options: fldigi's host and port, whether Vexta may start fldigi, the mark tone, shift and baud, and the colours and fonts."]),
"RttyReceiving": ("Receiving RTTY", [
 "The receive pane shows the decoded text as it comes; the signal bar shows the signal level."]),
"PskReceiving": ("Receiving PSK", [
 "The PSK terminal decodes the signal at the carrier frequency; click on the waterfall of fldigi to move it."]),
"RttyTransmitting": ("Transmitting", [
 "Type into the transmit pane or press a macro button; the PTT is keyed while fldigi transmits. Stop ends the transmission."]),
"Contesting": ("Contest window", [
 "The contest window logs a contest: the entry line takes the call and the exchange, checks dupes and multipliers as you type, and saves with Enter. The function keys send the contest messages; the score, rates and needed multipliers show beside the log.",
 "File makes, opens and backs up contest logs; the Cabrillo log is made from the File menu."]),
"BandMap": ("Contest band map", [
 "The contest band map shows the spots of the band with their status for the contest: new multiplier, new station, worked."]),
"MakeLogs": ("Making the Cabrillo log", [
 "Make Cabrillo Log asks the categories of your entry and writes the Cabrillo file into the Cabrillo folder, then shows it."]),
"ContestDefaults": ("Contest defaults", [
 "The contest defaults hold what every contest uses: your call, name, section, zones, power and the network position. They are checked before a contest starts."]),
"CQSPModes": ("CQ and S&P", [
 "In CQ mode the function keys send your calls and exchanges for a run; in S&P mode they answer the stations you call."]),
"ContestMessages": ("Contest messages", [
 "The contest messages are the texts of the function keys for CW, phone (voice files) and digital modes."]),
"ImportOptions": ("Import options", [
 "How contest QSOs are brought into the logbook: which fields are taken and how the exchange is kept."]),
"FrequencyAndHeadingEntry": ("Frequency and heading", [
 "A frequency typed into the call field tunes the radio; a number from 0 to 359 turns the antenna."]),
"MasterDatabase": ("Master database", [
 "The master database (call history and super check partial) suggests the calls that contain what you typed."]),
"NewContestLog": ("New contest log", [
 "New Contest Log asks the mode and the year and makes the contest log; the serial numbers start at one."]),
"OperatingOptions": ("Operating options", [
 "The operating options: auto-repeat of CQ, automatic spots, the QSO number and the like."]),
"ContestSpots": ("Contest spots", [
 "The contest spots list shows the cluster's spots classified for the contest."]),
"PartialCalls": ("Partial calls", [
 "The partial-call list shows the calls of the master database and of the log that contain what you typed (Ctrl+P)."]),
"PositionData": ("Positions", [
 "The network positions and what each one works, for a multi-operator station."]),
"RateGraph": ("Rate graph", [
 "The rate graph shows the QSOs of each hour of the contest."]),
"RefreshFromServer": ("Refresh from the server", [
 "A network position takes the whole log from the server again."]),
"Refresh": ("Refresh", [
 "Refresh recounts the score and the multipliers from the log."]),
"MultiplierStationStatus": ("Multiplier and station status", [
 "The status frame shows whether the call typed is a new multiplier or a new station on this band."]),
"Talk": ("Talk", [
 "Talk sends a short message to the other positions of the contest network."]),
"NeededZones": ("Needed zones", [
 "Zones Worked shows the zones (or other multipliers) worked and still needed on each band."]),
"SuperCheckPartial": ("Super check partial", [
 "The super check partial list (MASTER.SCP) holds the calls of active contest stations; Vexta ships one and you can load a newer file."]),
}

def main(out):
    os.makedirs(out, exist_ok=True)
    for topic, (title, paragraphs) in sorted(PAGES.items()):
        body = "\n".join("<p>" + html.escape(p, quote=False) + "</p>" for p in paragraphs)
        page = ("<!DOCTYPE html>\n<html lang=\"en\"><head><meta charset=\"utf-8\"><title>Vexta: %s</title></head>\n"
                "<body>\n<h1>%s</h1>\n%s\n</body></html>\n") % (html.escape(title), html.escape(title), body)
        with open(os.path.join(out, topic + ".html"), "w", encoding="utf-8", newline="\n") as f:
            f.write(page)

if __name__ == "__main__":
    main(sys.argv[1] if len(sys.argv) > 1 else "data/help")
