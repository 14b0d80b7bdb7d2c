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
 "The logbook holds up to six logs, one on each page; the grid lists the QSOs of the page's log and the entry panel below shows the selected QSO or the one being entered. Page 6 is also the page an ADIF or LogEQF import makes its new log on.",
 "F8 (Edit > Add Qso) starts a new QSO; typing a call into the call box while browsing does the same. Tab moves through the fields; the call is looked up for its country, zones, heading and distance, and the fields fill from earlier QSOs and the address sources when those options are on. Save Qso saves the new QSO, Cancel drops it. F7 (Edit Qso) changes the selected QSO; Delete Qso removes it after asking.",
 "Text fields take no more than the log holds (Name 20 characters, Qth 40 ...): the field stops while you type. A frequency typed into the call box (14025.5) and Enter tune the radio; a number from 0 to 359 and Enter turn the antenna.",
 "The status bar shows the state (Browse, Insert, Edit), the log file, the current radio and the number of QSOs."]),
"AddQso": ("Adding a QSO", [
 "Press F8 (Edit > Add Qso), or simply type the call into the call box. Tab leaves the call: the country, prefix, zones, heading and distance are filled in, and with Auto Date/Time, Auto Band and Auto Mode the date, time, band and mode come from the clock and the radio.",
 "Fill in what you have (reports, name, QTH, state, county, grid) and press Save Qso. A QSO needs a band and a mode: without one Save Qso says \"No band selected\" or \"No mode selected\" and the entry stays as typed. The new QSO is counted in the trackers at once.",
 "Enter does not save. In the call box Enter takes a frequency (14025.5 tunes the radio) or a heading (0 to 359 turns the antenna) typed there instead of a call; in the other fields it does nothing. Cancel drops the entry; nothing is saved."]),
"EditQso": ("Editing a QSO", [
 "Select the QSO in the grid and press F7 (Edit > Edit Qso): the entry panel takes changes to every field, the call too. Enter Qso saves the changes, Cancel puts the QSO back as it was. A QSO cannot be edited or deleted from search results (Search > Clear Search first).",
 "When the change moves the QSO to another call, band, mode or QSL state, the trackers follow at once: what it counted for before is counted again from the QSOs left in the log, and it counts where it is now.",
 "Delete Qso removes the selected QSO after asking; an entity it alone had worked or confirmed on its band and mode goes back to what the rest of the log says."]),
"CreateLogFile": ("Creating a log", [
 "New Logbook asks for a name and proposes Logs/Log10_<name>.db. A log of that name that exists is overwritten only when you confirm it (all its QSOs are lost). The new log opens on the current page."]),
"OpenLogFile": ("Opening a log", [
 "Open Logbook opens a log file on the current page. A log of an older layout is converted into a new Log10 table under its bare file name; the old file is not changed. A log that is damaged is refused with the way to recover it; a log on a disk that is full says so."]),
"ImportAdif": ("Importing ADIF", [
 "File > Import ADIF reads an ADIF file (.adi) into a new log of its own: after the file is counted (\"<n> lines read from ADIF file\", OK goes on) the logbook makes the log ADIF_<file name> on page 6 (a log open there is closed after asking) and imports the records with a progress bar. Cancel asks first, as what is imported so far stays in the log. Merge Logs then copies the new log into yours.",
 "A record that cannot be taken goes to the error file Adif/ADIF_Import.ERR with its reason (INVALID CALL, DATE, TIME, BAND, MODE, POWER ...), one line each. A value longer than its field (a grid of 8 characters, a long name, state, report, IOTA reference ...) is imported with what fits, and the record is listed there as CUT TO FIELD SIZE with the names of the values cut. At the end you are asked whether to see the errors.",
 "What is not taken: modes that are not in the mode table (FT8 and FT4 among them) send their records to the error file; the LoTW flags and dates of the file are not imported; frequencies are rounded to whole kHz."]),
"BackupRestore": ("Backup and restore", [
 "Backup Log writes every QSO of the current log into a backup file (.LBU) in the Backups folder; the older backup of that name is replaced only once the new one is complete.",
 "Restore Log rebuilds a log from a backup under a temporary name and puts it in place only when complete; a backup cut short or with unreadable lines is reported before anything is replaced."]),
"LogUserOptions": ("User options", [
 "The user options name the user fields (User 1 to 5), the option boxes, the three option lists and the user bands and modes that the entry panel shows. Changes are written at once and the logbook follows them."]),
"CustomAdifFields": ("Custom ADIF fields", [
 "Custom ADIF Fields gives the ADIF tag that each of the five user fields is written as on export and read from on import."]),
"MergeLog": ("Merging logs", [
 "File > Merge Logs copies the QSOs of another page's log into the log of the current page. The Log Merging dialog names the source (the pages with their logs) and the target; after a question that the merge cannot be undone, QSOs already in the target (same call, date, time, band and mode) are counted and you choose: Yes merges them again, No leaves them out, Cancel stops.",
 "The merge is one step (an error leaves the target as it was) shown by a \"Please wait\" window; it cannot be cancelled once it runs. At the end the number merged is shown and you are asked whether to update the trackers from the log."]),
"LogbookOfTheWorld": ("Logbook of The World (LoTW)", [
 "LoTW > Configuration holds your LoTW user name and password (kept sealed), tqsl's station location and the folder of tqsl.",
 "LoTW > Create file for LoTW asks a file name and a date range, and whether to take only the QSOs not yet marked LoTW Sent; it writes Lotw/<name>.adi, shows it, and has tqsl sign it into <name>.tq8. The QSOs are marked as sent only once tqsl signed them; tqsl's own reason is shown when it refuses (a station location it does not know, a missing certificate).",
 "LoTW > Upload to LoTW mails a signed .tq8 file to LoTW through the mail server of the e-mail settings. LoTW > Download from LoTW fetches your confirmations into Lotw/lotwreport.adi (a reply larger than any real report, or one that stalls, is refused); LoTW > Update LoTW Qsls Rcvd reads such a report and marks the confirmed QSOs."]),
"NewBandModes": ("New band and mode", [
 "A QSO is marked New Band/Mode when it is saved while the DXCC tracker has its country still needed on its band and mode class; the mark shows in the entry panel and in the grid's column.",
 "File > Reset New Band/Modes goes through the whole log again: the DXCC tracker is rebuilt from the log and each QSO's mark set anew, the first of its country, band and mode class marked.",
 "QSLing > New Band/Modes queues a card for every marked QSO the grid shows that is neither sent nor received: each is marked QSL Sent and put on the QSLing window's list, which is shown at the end. It works through a search too (a search on QSL Sent among them) and takes every QSO of it."]),
"PrintingLogs": ("Printing logs", [
 "File > Print Log opens Print Log Options: Printer, Comma Delimited File (Full) or Comma Delimiter File (Partial - eQsl). Then a date range is asked (All Dates takes the whole log) and \"<n> Qsos marked for printing. Generate output?\" tells how many QSOs it holds.",
 "Printer shows a print preview of those QSOs, from which you print or save a PDF. The listing has fixed columns on landscape Letter (date, band and frequency, mode, power, time, call, reports, QTH, name, state, grid, route, QSL sent and received), whatever the grid shows; a large log is laid out under a progress bar.",
 "The comma-separated files are written beside the log as <log>.txt (Log10_<name>.txt) and shown in the text viewer: Full has every field, Partial the fields eQSL takes. The frequency is in kHz (14025.5), as a spreadsheet reads it."]),
"CheckingInQsls": ("Checking in QSL cards", [
 "Select the QSO and press Ctrl+Q (QSLing > Toggle QSL Received): the QSO is marked as confirmed by card and the trackers count it confirmed at once. Pressed again it takes the mark away; the trackers keep what they counted until they are updated from the log.",
 "The toggle stamps no date: the QSL received date is the one you enter in the QSO (Edit Qso)."]),
"SendingQsls": ("Sending QSL cards", [
 "Ctrl+S (QSLing > Toggle QSL Sent) in the logbook marks the selected QSO as QSL sent and puts it on the list of the QSLing window (QSLing > Show QSLing Window); pressed again it takes it off. QSLing > New Band/Modes queues every QSO that was new on its band and mode.",
 "The QSLing window lists the queued QSOs and their addresses. Lookup Addresses fills the addresses from the address sources; Delete QSO takes the selected QSO off the list; Clear List empties it.",
 "The Print menu prints QSL labels, address labels or cards of four sizes; Edit > Margins sets the layout in millimetres and Edit > Add Qsl Card Image puts a picture on the cards. Options chooses whether the received report and PSE/TNX QSL are printed."]),
"LogbookOptions": ("Logbook options", [
 "The options of the Setup menu: automatic date and time, band and mode from the radio, the default power, skipping satellites, the address lookup while logging (QRZ online too), prefilling from earlier QSOs, the QSO history, default reports and the DX Atlas zones. Each is saved when you change it."]),
"LogSearch": ("Searching the log", [
 "The Search menu filters the grid: by call, partial call, date range, state, country, grid, county, zone, prefecture, user fields or an expression of your own. Each search stands alone (it does not narrow the one before); Clear Search shows the whole log again.",
 "A search that finds nothing says so and leaves the log unfiltered."]),
"SendQsoAsDxSpot": ("Send QSO as DX spot", [
 "Utilities > Send Qso as DX Spot sends a spot (DX <call> <frequency>) to the DX cluster, where every connection marked for spotting sends it to its node.",
 "With the focus in the grid the selected QSO is spotted on the frequency it was logged on. From the entry panel (a QSO being entered, or the QSO shown while browsing) the call goes out on the frequency the radio is on now. Nothing is sent without a frequency above 1000 kHz."]),
"ChangeCountryName": ("Changing a country name", [
 "Change Country Name gives every QSO of one country another country name, as when an entity was renamed."]),
"DetermineCountryFromCall": ("Country from the call", [
 "Determine Country from Call looks every QSO's call up again and sets its country, prefix, DXCC number and zones from the country table."]),
"UnknownCountries": ("Unknown countries", [
 "Unknown Countries lists the QSOs whose call matched no country of the country table, so that you can correct them."]),
"UpdateDxccID": ("Updating DXCC numbers", [
 "Update DXCC ID sets each QSO's DXCC number from its country name."]),
"DxAtlas": ("DX Atlas link", [
 "The DX Atlas map program has no counterpart on this system. Start DX Atlas answers \"Error accessing Dx Atlas\", and Show Worked Pins, Show Qsl Confirmed Pins, Show Lotw Confirmed Pins, Show All Confirmed Pins and Reset Pins say that the map is not available. The grey line and zone choices are kept for a map that could show them.",
 "Build Pin List still writes the pin lists (.wkd worked, .qsl and .ltw confirmed by card and by LoTW, .cfm confirmed either way) beside the log."]),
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
 "Station Location holds the latitude and longitude of your station in degrees, minutes and seconds, with North or South and East or West; every heading, distance and sun time is reckoned from it. A double click on Degrees or Minutes lets you type the value in decimal (42.312).",
 "OK refuses to save without North/South or East/West chosen (\"No North/South selected\")."]),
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
 "The column editor (Setup > Column Editor) sets the columns of the logbook grid. Choose a column in the Data Field list; Column Visible shows or hides it, Column Title gives its heading, Align Data and Align Title place its text left, centre or right. Close ends the editor.",
 "Order and width are set in the grid itself: drag a column heading to move the column, drag the edge of a heading to size it. The layout is kept in LogColumns.clm in the program folder and written when the program ends."]),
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
 "The General Band Map (Ctrl+A) lists every spot that passed the spot filters, all bands together in order of frequency, coloured by the country's status in the DXCC tracker (needed, worked, confirmed by card, by LoTW, by both). A \">\" on lime marks where radio 1 is tuned, on aqua radio 2.",
 "A click shows the station's country, heading and distance in Station Info; a double click tunes the radio and starts the QSO. The keys 1 and 2 tune radio 1 or 2, F11 turns the antenna towards the station, Delete removes the spot, Clear Display removes them all. A spot goes away once it is older than the time set with Set Spot Timeout; a new spot on the same frequency replaces the old one."]),
"Trackers": ("Trackers", [
 "The Trackers window keeps the award trackers: DXCC countries, US states, grid squares, CQ zones, WPX prefixes, IOTA references, US counties and JA prefectures, each worked and confirmed by band and mode class (CW, phone, digital).",
 "The trackers belong to a log through its assignment (.trk, Setup > Assign Tracker Files in the logbook, written by Auto Create); a log without one leaves the trackers open as they are. Every QSO you log updates them; a QSO deleted, or edited onto another call, band or mode, takes away at once what it alone counted for. Spots are coloured by them.",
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
 "File makes, opens and backs up contest logs; the Cabrillo log is made from the File menu. Help > Contest rules names the contest's sponsor and the web page of the rules in force (a contest without a rules document shows nothing)."]),
"BandMap": ("Contest band map", [
 "The contest band map shows the spots of the band with their status for the contest: new multiplier, new station, worked."]),
"MakeLogs": ("Making the Cabrillo log", [
 "File > Make Cabrillo Log in the contest window asks the categories of your entry (operator, band, power, mode, and the overlay where the contest has one), the operators, club, name and address of the header, the soapbox lines and whether to list duplicate QSOs, then shows the Cabrillo log in the Cabrillo Log Viewer. File > View Cabrillo Log opens a Cabrillo file made before.",
 "Nothing is written until you press Save there: the file proposed is Cabrillo/<contest log>.log; Save As chooses another. Cancel at any question ends without a file."]),
"ContestDefaults": ("Contest defaults", [
 "The contest defaults hold what every contest uses: your Callsign, State, ARRL Section, the Station call the summaries print, your CQ and ITU zones, Name, Address and Club, and the Country (Set Country finds it from the callsign). They are checked before a contest starts.",
 "OK refuses fields that do not fit, marks them blue and says for each what it must hold: a callsign and a station of at least 3 characters, a US state abbreviation when your country is in the USA, a section of Section.lst, zones 1 to 40 and 1 to 90, a country. Set Country takes away the marks it mends.",
 "Network sets the position of a multi-operator station: Mode (Normal, Slave, Master), Position Nr, the Master Address the positions connect to, the Listen Address of the master and the Total Positions. Power is asked with the Cabrillo categories."]),
"CQSPModes": ("CQ and S&P", [
 "In CQ mode the function keys send your calls and exchanges for a run; in S&P mode they answer the stations you call."]),
"ContestMessages": ("Contest messages", [
 "CW / RTTY Messages holds the ten messages of the contest window: F1 to F5 and Ctrl-F1 to Ctrl-F5. In a message @ stands for the call in the call box, & for that call only in CQ mode, # for the serial number and ^ for the time in four digits.",
 "Assign Messages for CQ Mode names which of them is the CQ message, the exchange, the TU message and the callsign message that the contest window sends by itself in CQ mode (None: that step sends nothing). On phone the function keys play the voice messages instead, which the Voice Messages menu records (Message 1 to 5)."]),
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
"DxpeditionQsoEntry": ("Fast entry", [
 "Fast Entry (Utilities > Fast Entry in the logbook) logs QSOs at the pace of a pile-up into the log of the current page. Type the call and press Enter (or the Enter button): the QSO is saved with the date and time of the clock, reports 599 (59 on phone), your default power, the band, mode, frequency, satellite and notes shown, and the call box is cleared for the next one. Cancel clears the call and the QSO notes.",
 "With Auto Band/Mode the band, mode and frequency follow the radio; without it Ctrl+B and Ctrl+M step through the bands and modes. Ctrl+C goes to the call, Ctrl+N to the notes. Options > Auto Lookup fills name and address from the address sources.",
 "On CW the space bar in the call box sends the call and the CW/RTTY Exchange; saving sends the CW/RTTY TU Message. Ctrl+F1 to Ctrl+F10 send the CW messages, Ctrl+Shift+F1 to F10 the voice messages, F9 stops, Shift+F7 and Shift+F8 change the speed.",
 "Nothing is saved without a call, band and mode (\"No callsign entered\", \"No band selected\", \"No mode selected\"), without a log open, or while a QSO is being entered in the logbook itself."]),
"NetList": ("Net list", [
 "The Net Operation window keeps the check-in list of a radio net: the calls of the stations that check in, each row showing from the log when the station was last worked, its name, QTH and state, and whether a card was sent and received. A row is coloured by its status in the nets chosen: needed, worked, or confirmed.",
 "Select Net chooses up to three nets from the user option lists (Net 1 to 3); Delete Net clears one. Entries > Add Entry (F8) asks a call for each row in turn until you cancel; Delete Entry (Del in the grid, or the pop-up menu) clears the current row after asking; Clear Entries empties the list; Rescan Entries looks every call up again.",
 "Work Station (or a double click) hands the row's call, name and state to the logbook, which starts the QSO; once it is saved the row shows it worked. Find in Logbook (F3) and Fast Find (Shift+F3) search the log for the call. File saves the calls to a .net file in the Net folder and loads them back."]),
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
