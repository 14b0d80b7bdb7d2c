#include "logbook/exchange/AdifQsoReader.h"

#include "core/Bands.h"
#include "core/Calls.h"
#include "core/Modes.h"
#include "core/UsStates.h"
#include "logbook/exchange/AdifCodes.h"
#include "logbook/exchange/ImportCountry.h"

#include <QVarLengthArray>

#include <algorithm>
#include <array>

#include <charconv>
#include <cmath>

namespace vexta {

using namespace Qt::StringLiterals;  // tag names without an allocation per lookup

namespace {

// The tags a QSO is read from, by slot; the user fields' tags take the slots after them.
enum TQsoTag : int {
    tagCall, tagQsoDate, tagTimeOn, tagBand, tagFreq, tagMode,
    tagSubmode, tagDxcc, tagPref, tagRstSent, tagRstRcvd, tagState,
    tagGridsquare, tagName, tagQth, tagQslVia, tagOperator, tagTxPwr,
    tagCqz, tagItuz, tagQslSent, tagQslRcvd, tagCnty, tagIota,
    tagPfx, tagSatName, tagSatMode, tagPropMode, tagContestId, tagComment,
    tagAddress, tagNotes, tagQslsdate, tagQslrdate,
    kQsoTagCount
};

constexpr std::array<const char*, kQsoTagCount> kQsoTagNames = {
    "CALL", "QSO_DATE", "TIME_ON", "BAND", "FREQ", "MODE",
    "SUBMODE", "DXCC", "PREF", "RST_SENT", "RST_RCVD", "STATE",
    "GRIDSQUARE", "NAME", "QTH", "QSL_VIA", "OPERATOR", "TX_PWR",
    "CQZ", "ITUZ", "QSL_SENT", "QSL_RCVD", "CNTY", "IOTA",
    "PFX", "SAT_NAME", "SAT_MODE", "PROP_MODE", "CONTEST_ID", "COMMENT",
    "ADDRESS", "NOTES", "QSLSDATE", "QSLRDATE",};

constexpr int kQsoSlotCount = kQsoTagCount + 5;

constexpr int kMaxPower = 32767;  // the log's power field is a 16-bit number

QString FirstUpper(QString text)
{
    if (!text.isEmpty())
        text[0] = text[0].toUpper();
    return text;
}

QString Report(const QString& text)
{
    QString r = text.toUpper();
    r.replace(u'N', u'9');
    return r;
}

// ADIF decimal: digits with at most one point (C locale), nothing else.
bool ReadAdifNumber(QStringView text, double& value)
{
    const QStringView t = text.trimmed();
    if (t.isEmpty())
        return false;
    QVarLengthArray<char, 64> digits(t.size());
    int points = 0;
    for (qsizetype i = 0; i < t.size(); ++i) {
        const char16_t c = t[i].unicode();
        if (c == u'.')
            ++points;
        else if (c < u'0' || c > u'9')
            return false;
        digits[i] = char(c);
    }
    if (points > 1)
        return false;
    const char* end = digits.data() + digits.size();
    const auto [stop, error] = std::from_chars(digits.data(), end, value);
    return error == std::errc() && stop == end && std::isfinite(value);
}

QString StateZone(const QString& state, const QStringList& zones)
{
    const qsizetype i = UsStateAbbrevs().indexOf(state.toUpper());
    if (i < 0 || !IsUsState(state))
        return {};
    const QString zone = zones.value(i);
    return zone == QLatin1String("0") ? QString() : zone;  // 0: the state spans zones
}

void AppendLines(QStringList& notes, const QString& value)
{
    QString text = value;
    text.replace(QLatin1String("\r\n"), QLatin1String("\n"));
    text.replace(u'\r', u'\n');
    notes.append(text.split(u'\n'));
}

}  // namespace

TAdifQsoReader::TAdifQsoReader(IImportCountryService* country, std::array<QString, 5> userFieldNames)
    : country_(country), userFieldNames_(std::move(userFieldNames))
{
    for (int tag = 0; tag < kQsoTagCount; ++tag)
        slots_.insert(QString::fromLatin1(kQsoTagNames[size_t(tag)]), tag);
    for (size_t n = 0; n < userFieldNames_.size(); ++n) {
        // Field names are held in upper case; a user tag is matched as TAdifRecord::Get matches it.
        const QString name = userFieldNames_[n].trimmed();
        if (name.isEmpty()) {
            userSlots_[n] = -1;
            continue;
        }
        const bool upper = std::none_of(name.begin(), name.end(), [](QChar c) { return c >= u'a' && c <= u'z'; });
        const QString tag = upper ? name : name.toUpper();
        const auto known = slots_.constFind(tag);
        userSlots_[n] = known != slots_.cend() ? *known : kQsoTagCount + int(n);
        if (known == slots_.cend())
            slots_.insert(tag, userSlots_[n]);
    }
}

int TAdifQsoReader::AdifModeToCode(const QString& mode, const QString& submode)
{
    const QString sub = submode.trimmed().toUpper();
    if (!sub.isEmpty()) {
        const int code = ModeTextToCode(sub);
        if (code != 0)
            return code;
    }
    QString m = mode.trimmed().toUpper();
    if (m == QLatin1String("FSK"))
        m = QStringLiteral("RTTY");
    else if (m == QLatin1String("BPSK") || m == QLatin1String("PSK3"))
        m = QStringLiteral("PSK31");
    else if (m == QLatin1String("MFSK") && sub.isEmpty())
        m = QStringLiteral("MFSK8");  // an MFSK with a submode the program does not know stays unknown
    return m.isEmpty() ? 0 : ModeTextToCode(m);
}

int TAdifQsoReader::AdifPowerToWatts(const QString& text)
{
    const QStringView t = QStringView(text).trimmed();
    // The leading number, so "100.0", "0.5" and "1.5 W" are rounded watts.
    qsizetype n = 0;
    while (n < t.size() && ((t[n].isDigit() && t[n].unicode() < 128) || t[n] == u'.'))
        ++n;
    double value = 0;
    if (n > 0 && ReadAdifNumber(t.first(n), value)) {
        if (value > kMaxPower)
            return -1;
        return int(std::floor(value + 0.5));
    }
    QString digits;
    for (QChar c : t)
        if (c.isDigit() && c.unicode() < 128)
            digits += c;
    bool ok = false;
    const int watts = digits.toInt(&ok);
    return ok && watts <= kMaxPower ? watts : -1;
}

int TAdifQsoReader::SlotOf(qsizetype k, const QString& name) const
{
    // The reader hands out the same text for the same name at the same place (TAdifReader::NameField),
    // so a name that is the very text seen there before is that name: no hash of it is needed. The
    // text kept here is held, so its memory cannot come back as another name.
    if (k < qsizetype(seenSlots_.size())) {
        const TSeenSlot& seen = seenSlots_[size_t(k)];
        if (seen.Name.constData() == name.constData() && seen.Name.size() == name.size())
            return seen.Slot;
    }
    const auto found = slots_.constFind(name);
    const int slot = found != slots_.cend() ? *found : -1;
    if (k < kSeenSlots) {
        if (k >= qsizetype(seenSlots_.size()))
            seenSlots_.resize(size_t(k) + 1);
        seenSlots_[size_t(k)] = {name, slot};
    }
    return slot;
}

bool TAdifQsoReader::ReadAdifRecord(const TAdifRecord& record, QString& errorText, TQsoData& qso,
                                    QStringList* cut) const
{
    // A free text longer than its field keeps what fits, and the caller hears which it was.
    auto fit = [cut](const QString& text, int size, const char* tag) {
        if (text.size() <= size)
            return text;
        if (cut)
            *cut << QString::fromLatin1(tag) + " " + QString::number(size);
        return text.left(size);
    };
    auto fail = [&](const char* reason) {
        errorText = QLatin1String(reason) + record.OneLineText();
        return false;
    };
    if (!record.Error.isEmpty()) {
        errorText = record.Error + record.OneLineText();
        return false;
    }
    // One pass over the fields finds each tag's value (the first field of that name with a value, as
    // TAdifRecord::Get answers), so no tag is looked for among all the fields.
    std::array<const QString*, kQsoSlotCount> values{};
    for (qsizetype k = 0; k < record.Fields.size(); ++k) {
        const TAdifField& field = record.Fields[k];
        if (field.Value.isEmpty())
            continue;
        const int slot = SlotOf(k, field.Name);
        if (slot >= 0 && !values[size_t(slot)])
            values[size_t(slot)] = &field.Value;
    }
    auto get = [&values](int slot, QString& value) {
        if (!values[size_t(slot)])
            return false;
        value = *values[size_t(slot)];
        return true;
    };
    auto value = [&values](int slot) { return values[size_t(slot)] ? *values[size_t(slot)] : QString(); };
    QString v;

    // 1-3: call, date, time.
    if (!get(tagCall, v) || v.trimmed().size() <= 2)
        return fail("INVALID CALL: ");
    qso.Call = v.trimmed().toUpper();
    if (!get(tagQsoDate, v) || !AdifDateToDate(v.trimmed(), qso.Date))
        return fail("INVALID DATE: ");
    if (!get(tagTimeOn, v) || !AdifTimeToTime(v.trimmed(), qso.Time))
        return fail("INVALID TIME: ");

    // 4: band from BAND, else from FREQ.
    if (qso.Band == 0 && get(tagBand, v))
        qso.Band = std::uint8_t(AdifBandToCode(v));
    double mhz = 0;
    if (get(tagFreq, v) && ReadAdifNumber(v, mhz) && mhz > 0 && mhz < 2.0e6) {
        const double kHz = std::floor(mhz * 1000.0 + 0.5);
        qso.Freq = std::int32_t(kHz);
        if (qso.Band == 0)
            qso.Band = std::uint8_t(KHzToBandCode(kHz));
    }
    if (qso.Band == 0)
        return fail("INVALID BAND: ");

    // 5: mode.
    qso.Mode = std::uint8_t(AdifModeToCode(value(tagMode), value(tagSubmode)));
    if (qso.Mode == 0)
        return fail("INVALID MODE: ");

    // 6: country. DXCC alone decides when present; then PREF; with neither, the call.
    TImportCountry found;
    bool haveCountry = false;
    if (get(tagDxcc, v)) {
        bool ok = false;
        const int dxcc = v.trimmed().toInt(&ok);
        if (ok && dxcc >= 0) {
            qso.DxccNumber = dxcc;
            if (country_ && country_->LookupDxccNumber(dxcc, found)) {
                qso.Prefix = found.Prefix;
                qso.Country = found.Country;
                haveCountry = true;
            }
        }
    } else if (get(tagPref, v)) {
        if (country_ && country_->LookupCall(v.trimmed(), found)) {
            qso.Prefix = found.Prefix;
            qso.Country = found.Country;
            qso.DxccNumber = found.DxccNumber;
            haveCountry = true;
        }
    } else if (country_) {
        if (country_->LookupCall(qso.Call, found)) {
            qso.Prefix = found.Prefix;
            qso.Country = found.Country;
            qso.DxccNumber = found.DxccNumber;
            haveCountry = true;
        } else {
            qso.Country = QStringLiteral("UNKNOWN");
            qso.Prefix = QStringLiteral("UNK");
        }
    }

    // 7-11: reports, state, grid, name, QTH, route, operator.
    qso.Sent = fit(Report(value(tagRstSent)), 3, "RST_SENT");
    qso.Rcvd = fit(Report(value(tagRstRcvd)), 3, "RST_RCVD");
    qso.State = fit(value(tagState).trimmed().toUpper(), 2, "STATE");
    if (qso.State == QLatin1String("DC"))
        qso.State = QStringLiteral("MD");
    QString grid = value(tagGridsquare).trimmed();
    if (grid.size() >= 2) {
        grid = grid.toLower();
        grid[0] = grid[0].toUpper();
        grid[1] = grid[1].toUpper();
    }
    qso.Grid = fit(grid, 6, "GRIDSQUARE");
    qso.Name = fit(FirstUpper(value(tagName)), 20, "NAME");
    qso.Qth = fit(FirstUpper(value(tagQth)), 40, "QTH");
    qso.Route = fit(value(tagQslVia), 50, "QSL_VIA");
    qso.Operator = fit(value(tagOperator), 12, "OPERATOR");

    // 12: power.
    if (get(tagTxPwr, v)) {
        const int watts = AdifPowerToWatts(v);
        if (watts < 0)
            return fail("INVALID POWER: ");
        qso.Power = watts;
    }

    // 13-14: zones: as written, else from the US state, else from the country.
    const bool usEntity = qso.DxccNumber == 6 || qso.DxccNumber == 110 || qso.DxccNumber == 291;
    if (get(tagCqz, v))
        qso.CQ_Zone = v.trimmed();
    else if (usEntity)
        qso.CQ_Zone = StateZone(qso.State, UsStateCqZones());
    else if (haveCountry)
        qso.CQ_Zone = found.CqZone;
    if (get(tagItuz, v))
        qso.ITU_Zone = v.trimmed();
    else if (usEntity)
        qso.ITU_Zone = StateZone(qso.State, UsStateItuZones());
    else if (haveCountry)
        qso.ITU_Zone = found.ItuZone;

    // 15-19.
    qso.QSent = value(tagQslSent).trimmed().startsWith(u'Y', Qt::CaseInsensitive);
    qso.QRcvd = value(tagQslRcvd).trimmed().startsWith(u'Y', Qt::CaseInsensitive);
    QString county = value(tagCnty);
    const qsizetype comma = county.indexOf(u',');
    if (comma > 0)
        county = county.mid(comma + 1);
    qso.County = fit(county, 40, "CNTY");
    qso.IOTA = fit(value(tagIota).trimmed().toUpper(), 8, "IOTA");
    if (get(tagPfx, v))
        qso.WPX = fit(v.trimmed(), 5, "PFX");
    else
        qso.WPX = WpxPrefix(qso.Call);
    qso.SatName = fit(value(tagSatName).trimmed().toUpper(), 10, "SAT_NAME");
    qso.SatMode = fit(value(tagSatMode).trimmed().toUpper(), 5, "SAT_MODE");
    qso.PropMode = fit(value(tagPropMode).trimmed().toUpper(), 5, "PROP_MODE");

    // 20: notes, each value on its own lines.
    for (const int tag : {tagContestId, tagComment, tagAddress, tagNotes})
        if (get(tag, v))
            AppendLines(qso.Notes, v);

    // 21: QSL dates.
    if (get(tagQslsdate, v) && !AdifDateToDate(v.trimmed(), qso.QslSentDate))
        return fail("INVALID QSL SENT DATE: ");
    if (get(tagQslrdate, v) && !AdifDateToDate(v.trimmed(), qso.QslRcvdDate))
        return fail("INVALID QSL RCVD DATE: ");

    // 22: user fields under their configured tags.
    for (size_t n = 0; n < userSlots_.size(); ++n)
        if (userSlots_[n] >= 0)
            qso.User[n] = value(userSlots_[n]);
    return true;
}

bool TAdifQsoReader::ReadLotwRecord(const TAdifRecord& record, TLotwData& lotw)
{
    if (!record.Error.isEmpty())
        return false;
    QString v;
    if (!record.Get(u"QSO_DATE"_s, v) || !AdifDateToDate(v.trimmed(), lotw.QsoDate))
        return false;
    if (!record.Get(u"TIME_ON"_s, v))
        return false;
    lotw.Time = v.trimmed().size() >= 5 ? v.trimmed().left(4) : v.trimmed();
    if (!record.Get(u"CALL"_s, lotw.Call) || !record.Get(u"MODE"_s, lotw.Mode) || !record.Get(u"BAND"_s, v))
        return false;
    lotw.Band = BandCodeToNumber(AdifBandToCode(v));
    lotw.Submode = record.Value(u"SUBMODE"_s).trimmed();
    lotw.QslRcvd = record.Value(u"QSL_RCVD"_s).trimmed().compare(u"Y"_s, Qt::CaseInsensitive) == 0;
    if (!record.Get(u"QSLRDATE"_s, v) || !AdifDateToDate(v.trimmed(), lotw.QslRcvdDate))
        lotw.QslRcvdDate = QDate();
    return true;
}

}  // namespace vexta
