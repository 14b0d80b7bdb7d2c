#!/usr/bin/env python3
"""Makes data/Counties.lst and data/Prefecture.lst, the county and prefecture trackers' entity lists,
from TrustedQSL's station-location table (Debian package trustedqsl, /usr/share/TrustedQSL/config.xml):
its US_COUNTY names per state (the names LoTW and the USA-CA award use) and its JA_PREFECTURE numbers
01-47 (JARL's numbering)."""
import sys
import xml.etree.ElementTree as ET

source = sys.argv[1] if len(sys.argv) > 1 else "/usr/share/TrustedQSL/config.xml"
out = sys.argv[2] if len(sys.argv) > 2 else "data"
root = ET.parse(source).getroot()
fields = {f.get("Id"): f for f in root.iter("field")}

counties = []
for enums in fields["US_COUNTY"].iter("enums"):
    state = enums.get("dependency")
    for e in enums.iter("enum"):
        counties.append((state, e.get("value")))
with open(f"{out}/Counties.lst", "w", encoding="utf-8", newline="\n") as f:
    f.write("# US counties (county,state): TrustedQSL's station-location table, config.xml of the Debian "
            "package trustedqsl (ARRL), after the US Census Bureau's county list\n")
    for state, county in sorted(counties):
        f.write(f"{county},{state}\n")

prefectures = []
for e in fields["JA_PREFECTURE"].iter("enum"):
    name = e.text.strip()
    for suffix in ("-do", "-ken", "-to", "-fu"):
        if name.endswith(suffix):
            name = name[: -len(suffix)]
    prefectures.append((e.get("value"), name))
with open(f"{out}/Prefecture.lst", "w", encoding="utf-8", newline="\n") as f:
    f.write("# The 47 prefectures of Japan (name,number) in JARL's numbering 01-47: TrustedQSL's "
            "station-location table, config.xml of the Debian package trustedqsl (ARRL)\n")
    for number, name in sorted(prefectures):
        f.write(f"{name},{number}\n")
