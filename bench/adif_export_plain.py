#!/usr/bin/env python3
"""A plain ADIF export of a log table, as a reference for the program's own export (bench/adif_bench).

Reads the log file with Python's sqlite3 in record order and writes the lines the program writes for a
log without user-field tags: the same bytes, so that the two files can be compared with cmp. Written as
plainly as such a script would be (one query, a list of parts per line, one buffered file), and without
the program's sync and atomic replace of the file.

Usage: adif_export_plain.py LOG.db OUT.adi
"""

import datetime
import sqlite3
import sys

# The stored band number's band code, then the code's ADIF band name (satellite has none).
BAND_CODES = {160: 3, 80: 4, 60: 5, 40: 6, 30: 7, 20: 8, 17: 9, 15: 10, 12: 11, 10: 12, 50: 13, 6: 13,
              144: 14, 222: 15, 432: 16, 902: 17, 1296: 18, 2304: 19, 3456: 20, 5760: 21, 10000: 22,
              1000: 22, 24000: 23}
ADIF_BANDS = {3: "160M", 4: "80M", 5: "60M", 6: "40M", 7: "30M", 8: "20M", 9: "17M", 10: "15M",
              11: "12M", 12: "10M", 13: "6M", 14: "2M", 15: "1.25M", 16: "70CM", 17: "33CM", 18: "23CM",
              19: "13CM", 20: "9CM", 21: "6CM", 22: "3CM", 23: "1.25CM"}
BAND_NAMES = {number: ADIF_BANDS[code].encode() for number, code in BAND_CODES.items()}

DAY_ZERO = datetime.date(1899, 12, 30)  # stored dates are days since
MS_PER_DAY = 86400000

COLUMNS = ("Call, Date, Time, Band, Mode, Sent, Rcvd, DxccNumber, CQ_Zone, ITU_Zone, Name, Qth, State, "
           "County, IOTA, Grid, Power, Route, WPX, Operator, Freq, QSent, QRcvd, QslRcvdDate, "
           "QslSentDate, SatName, SatMode, PropMode")


def field(name, value):
    data = value.encode()
    return b"<%s:%d>%s" % (name, len(data), data)


def date_text(days):
    if days is None:
        return ""
    return (DAY_ZERO + datetime.timedelta(days=days)).strftime("%Y%m%d")


def time_text(ms):
    if ms is None:
        return ""
    ms %= MS_PER_DAY
    return "%02d%02d" % (ms // 3600000, ms // 60000 % 60)


def freq_text(freq):
    khz = freq if freq > 0 else (abs(freq) + 5) // 10
    return "%d.%03d" % (khz // 1000, khz % 1000)


def qso_line(row):
    (call, date, time, band, mode, sent, rcvd, dxcc, cq, itu, name, qth, state, county, iota, grid, power,
     route, wpx, operator, freq, qsent, qrcvd, qsl_rcvd, qsl_sent, sat_name, sat_mode, prop_mode) = row
    parts = []
    if call:
        parts.append(field(b"CALL", call))
    parts.append(field(b"QSO_DATE", date_text(date)))
    parts.append(field(b"TIME_ON", time_text(time)))
    band_name = BAND_NAMES.get(band)
    if band_name:
        parts.append(b"<BAND:%d>%s" % (len(band_name), band_name))
    for tag, value in ((b"MODE", mode), (b"RST_SENT", sent), (b"RST_RCVD", rcvd)):
        if value:
            parts.append(field(tag, value))
    for tag, value in ((b"DXCC", dxcc), (b"CQZ", cq), (b"ITUZ", itu)):
        if value and value > 0:
            parts.append(field(tag, str(value)))
    for tag, value in ((b"NAME", name), (b"QTH", qth)):
        if value:
            parts.append(field(tag, value))
    if state:
        parts.append(field(b"STATE", state))
        if county:
            parts.append(field(b"CNTY", state + "," + county))
    if iota and "-" in iota:
        parts.append(field(b"IOTA", iota))
    if grid:
        parts.append(field(b"GRIDSQUARE", grid))
    if power is not None:
        parts.append(field(b"TX_PWR", str(power)))
    for tag, value in ((b"QSL_VIA", route), (b"PFX", wpx), (b"OPERATOR", operator)):
        if value:
            parts.append(field(tag, value))
    if freq:
        parts.append(field(b"FREQ", freq_text(freq)))
    parts.append(b"<QSL_SENT:1>Y" if qsent else b"<QSL_SENT:1>N")
    parts.append(b"<QSL_RCVD:1>Y" if qrcvd else b"<QSL_RCVD:1>N")
    if qsl_rcvd is not None:
        parts.append(field(b"QSLRDATE", date_text(qsl_rcvd)))
    if qsl_sent is not None:
        parts.append(field(b"QSLSDATE", date_text(qsl_sent)))
    for tag, value in ((b"SAT_NAME", sat_name), (b"SAT_MODE", sat_mode), (b"PROP_MODE", prop_mode)):
        if value:
            parts.append(field(tag, value))
    parts.append(b"<EOR>\r\n")
    return b"".join(parts)


def main():
    if len(sys.argv) != 3:
        sys.exit(__doc__)
    db = sqlite3.connect("file:%s?mode=ro" % sys.argv[1], uri=True)
    rows = db.execute("SELECT %s FROM data ORDER BY id" % COLUMNS)
    first = next(rows, None)
    if first is None:
        return  # nothing to export: no file, as the program writes none
    with open(sys.argv[2], "wb") as out:
        out.write(b"Vexta ADIF export file <adif_ver:4>2.00<eoh>\r\n")
        out.write(qso_line(first))
        for row in rows:
            out.write(qso_line(row))


if __name__ == "__main__":
    main()
