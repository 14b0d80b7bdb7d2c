#!/usr/bin/env python3
"""Writes data/Rules/<document>, the rules document each contest window shows (Help > Contest rules).

A contest's rules change from year to year, so a document does not repeat them: it names the sponsor and
the page where the sponsor publishes the rules in force, and says how those relate to what the program
scores. The file names are those the contest modules name (RulesFile)."""
import os
import sys

# document: (contest, sponsor, address of the rules)
DOCUMENTS = {
    "AllAsian.txt": ("All Asian DX Contest", "the Japan Amateur Radio League (JARL)",
                     "https://www.jarl.org/English/ (Contests)"),
    "Arrl10.rtf": ("ARRL 10-Meter Contest", "the ARRL", "https://www.arrl.org/10-meter"),
    "Arrl160.rtf": ("ARRL 160-Meter Contest", "the ARRL", "https://www.arrl.org/160-meter"),
    "ArrlDx.rtf": ("ARRL International DX Contest", "the ARRL", "https://www.arrl.org/arrl-dx"),
    "ArrlVhfParty.rtf": ("ARRL VHF contests (January, June and September)", "the ARRL",
                         "https://www.arrl.org/contests"),
    "Cq160.rtf": ("CQ World-Wide 160-Meter Contest", "CQ Amateur Radio magazine", "https://www.cq160.com/rules.htm"),
    "CqWpx.rtf": ("CQ World-Wide WPX Contest", "CQ Amateur Radio magazine", "https://www.cqwpx.com/rules.htm"),
    "CqWpx_Rtty.rtf": ("CQ World-Wide WPX RTTY Contest", "CQ Amateur Radio magazine",
                       "https://www.cqwpxrtty.com/rules.htm"),
    "Cqww.rtf": ("CQ World Wide DX Contest (CW and SSB)", "CQ Amateur Radio magazine", "https://www.cqww.com/rules.htm"),
    "CqwwRtty.rtf": ("CQ World Wide RTTY DX Contest", "CQ Amateur Radio magazine", "https://www.cqwwrtty.com/rules.htm"),
    "CQP.rtf": ("California QSO Party", "the Northern California Contest Club (NCCC)", "https://www.cqp.org"),
    "7QP.rtf": ("7th Call Area QSO Party", "the 7QP committee", "https://www.7qp.org"),
    "FieldDay.rtf": ("ARRL Field Day", "the ARRL", "https://www.arrl.org/field-day"),
    "Iaru.rtf": ("IARU HF World Championship", "the International Amateur Radio Union, run by the ARRL",
                 "https://www.arrl.org/iaru-hf-championship"),
    "Jidx.rtf": ("Japan International DX Contest", "the JIDX contest committee", "https://jidx.org"),
    "Naqp.rtf": ("North American QSO Party", "the National Contest Journal (NCJ)", "https://ncjweb.com (NAQP)"),
    "Sprint.rtf": ("North American Sprint", "the National Contest Journal (NCJ)", "https://ncjweb.com (NA Sprint)"),
    "RttyRoundup.rtf": ("ARRL RTTY Roundup", "the ARRL", "https://www.arrl.org/rtty-roundup"),
    "RussianDx.rtf": ("Russian DX Contest", "the Union of Radio Amateurs of Russia (SRR)",
                      "https://www.rdxc.org/rules_eng"),
    "StewPerry.rtf": ("Stew Perry Topband Distance Challenge", "the Boring Amateur Radio Club",
                      "https://www.kkn.net/stew/"),
    "Sweepstakes.rtf": ("ARRL November Sweepstakes", "the ARRL", "https://www.arrl.org/sweepstakes"),
}


def paragraphs(contest, sponsor, address):
    return [
        "The rules of the %s are set by %s and change from year to year: the dates and hours, the entry "
        "categories, the exchange, the scoring and where and by when the log goes. The rules in force are "
        "published at:" % (contest, sponsor),
        address,
        "The contest window scores and checks the contest as its rules stood when this version was made. "
        "Where this year's rules differ, they decide: the sponsor scores the Cabrillo log you send "
        "(File > Make Cabrillo Log), not the score shown here.",
    ]


def rtf_text(text):
    out = []
    for c in text:
        if c in "\\{}":
            out.append("\\" + c)
        elif ord(c) > 127:
            out.append("\\'%02x" % ord(c.encode("cp1252")))
        else:
            out.append(c)
    return "".join(out)


def main(out):
    os.makedirs(out, exist_ok=True)
    for name, (contest, sponsor, address) in sorted(DOCUMENTS.items()):
        body = paragraphs(contest, sponsor, address)
        if name.endswith(".txt"):
            text = "\r\n\r\n".join([contest] + body) + "\r\n"
        else:
            text = ("{\\rtf1\\ansi\\deff0{\\fonttbl{\\f0 Arial;}}\\f0\\fs20\r\n{\\b\\fs28 %s}\\par\\par\r\n" % rtf_text(contest)
                    + "".join(rtf_text(p) + "\\par\\par\r\n" for p in body) + "}\r\n")
        with open(os.path.join(out, name), "w", encoding="ascii", newline="") as f:
            f.write(text)


if __name__ == "__main__":
    main(sys.argv[1] if len(sys.argv) > 1 else "data/Rules")
