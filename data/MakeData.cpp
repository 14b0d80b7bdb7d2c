// Makes the supplied tables at build time:
//   vexta_makedata country <cty.csv> <CountryList.db>   the country table from a cty.csv country file
//   vexta_makedata subband <plan.txt> <SubBand.db>      the sub-band table from a "Field=kHz" list
#include "core/CountryTable.h"
#include "core/SubBand.h"
#include "core/SubBandPlan.h"

#include <QCoreApplication>
#include <QFile>
#include <QRegularExpression>
#include <QSet>
#include <QTextStream>

#include <algorithm>
#include <cstdio>

using namespace vexta;

namespace {

int Fail(const QString& message)
{
    std::fprintf(stderr, "vexta_makedata: %s\n", qPrintable(message));
    return 1;
}

// A prefix-list entry without its zone, position, continent and time-zone overrides.
QString StripOverrides(const QString& entry)
{
    const int cut = int(entry.indexOf(QRegularExpression("[(\\[<{~]")));
    return cut < 0 ? entry : entry.left(cut);
}

// cty.csv: main prefix, name, DXCC number, continent, CQ zone, ITU zone, latitude (north positive),
// longitude (west positive), UTC offset, then the blank-separated prefix list ending in ";". Entities
// marked "*" count for the WAE list only: they keep the mark in their main prefix. Entries beginning
// with "=" are whole calls, not prefixes: they keep the "=" in the prefix list.
bool ReadCty(const QString& fileName, std::vector<TCountryRecord>& records, QString& error)
{
    QFile file(fileName);
    if (!file.open(QIODevice::ReadOnly | QIODevice::Text)) {
        error = "cannot read " + fileName;
        return false;
    }
    QTextStream in(&file);
    int lineNo = 0;
    while (!in.atEnd()) {
        const QString line = in.readLine().trimmed();
        ++lineNo;
        if (line.isEmpty())
            continue;
        const QStringList f = line.split(u',');
        if (f.size() < 10) {
            error = QString("%1 line %2: %3 fields, 10 expected").arg(fileName).arg(lineNo).arg(f.size());
            return false;
        }
        bool okId = false, okCq = false, okItu = false, okLat = false, okLon = false;
        TCountryRecord r;
        r.Prefix = f[0].trimmed();
        r.Country = f[1].trimmed();
        r.IdNum = f[2].toInt(&okId);
        r.Continent = f[3].trimmed();
        r.CqZone = f[4].toInt(&okCq);
        r.ItuZone = f[5].toInt(&okItu);
        r.Latitude = f[6].toDouble(&okLat);
        r.Longitude = f[7].toDouble(&okLon);
        if (!okId || !okCq || !okItu || !okLat || !okLon) {
            error = QString("%1 line %2: a number does not read").arg(fileName).arg(lineNo);
            return false;
        }
        QString list = f.mid(9).join(u',');
        list.remove(u';');
        QStringList prefixes;
        QSet<QString> seen;
        for (const QString& token : list.split(u' ', Qt::SkipEmptyParts)) {
            const QString prefix = StripOverrides(token).toUpper();
            if (!prefix.isEmpty() && !seen.contains(prefix)) {
                seen.insert(prefix);
                prefixes.append(prefix);
            }
        }
        r.PrefixList = prefixes.join(u'\n');
        records.push_back(r);
    }
    // The table's order is its key order, PREFIX then COUNTRY.
    std::stable_sort(records.begin(), records.end(), [](const TCountryRecord& a, const TCountryRecord& b) {
        const int byPrefix = a.Prefix.compare(b.Prefix, Qt::CaseInsensitive);
        return byPrefix != 0 ? byPrefix < 0 : a.Country.compare(b.Country, Qt::CaseInsensitive) < 0;
    });
    return true;
}

bool ReadPlanText(const QString& fileName, TSubBandPlan& plan, QString& error)
{
    QFile file(fileName);
    if (!file.open(QIODevice::ReadOnly | QIODevice::Text)) {
        error = "cannot read " + fileName;
        return false;
    }
    QTextStream in(&file);
    int lineNo = 0, count = 0;
    while (!in.atEnd()) {
        const QString line = in.readLine().trimmed();
        ++lineNo;
        if (line.isEmpty() || line.startsWith(u'#'))
            continue;
        const int eq = int(line.indexOf(u'='));
        bool ok = false;
        const int field = eq < 0 ? -1 : TSubBandPlan::FieldIndex(line.left(eq).trimmed());
        const int value = eq < 0 ? 0 : line.mid(eq + 1).trimmed().toInt(&ok);
        if (field < 0 || !ok) {
            error = QString("%1 line %2: not a field=kHz line").arg(fileName).arg(lineNo);
            return false;
        }
        plan.Limits[size_t(field)] = value;
        ++count;
    }
    if (count != TSubBandPlan::FieldCount) {
        error = QString("%1: %2 fields, %3 expected").arg(fileName).arg(count).arg(TSubBandPlan::FieldCount);
        return false;
    }
    return true;
}

}  // namespace

int main(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    const QStringList args = app.arguments();
    if (args.size() != 4)
        return Fail("usage: vexta_makedata country|subband <source> <table.db>");
    QString error;
    QFile::remove(args[3]);
    if (args[1] == "country") {
        std::vector<TCountryRecord> records;
        if (!ReadCty(args[2], records, error) || !TCountryTable::Create(args[3], records, &error))
            return Fail(error);
        std::printf("%s: %zu entities\n", qPrintable(args[3]), records.size());
        return 0;
    }
    if (args[1] == "subband") {
        TSubBandPlan plan;
        if (!ReadPlanText(args[2], plan, error) || !TSubBand::WritePlan(args[3], plan, &error))
            return Fail(error);
        return 0;
    }
    return Fail("unknown table kind " + args[1]);
}
