#include "core/UsStates.h"

namespace vexta {

const std::array<TUsState, 50> UsStateTable{{
    {"AL", "Alabama", 4, 8, "AL,32.8,86.7"},
    {"AK", "Alaska", 1, 0, "AK,64.5,150.0"},
    {"AZ", "Arizona", 3, 6, "AZ,34.5,112.0"},
    {"AR", "Arkansas", 4, 7, "AR,34.7,92.5"},
    {"CA", "California", 3, 6, "CA,37.0,119.5"},
    {"CO", "Colorado", 4, 7, "CO,39.0,105.5"},
    {"CT", "Connecticut", 5, 8, "CT,41.7,72.5"},
    {"DE", "Delaware", 5, 8, "DE,39.0,75.5"},
    {"FL", "Florida", 5, 8, "FL,29.0,82.0"},
    {"GA", "Georgia", 5, 8, "GA,32.7,83.5"},
    {"HI", "Hawaii", 31, 61, "HI,21.0,157.0"},
    {"ID", "Idaho", 3, 6, "ID,44.5,114.5"},
    {"IL", "Illinois", 4, 8, "IL,40.0,89.0"},
    {"IN", "Indiana", 4, 8, "IN,39.7,86.0"},
    {"IA", "Iowa", 4, 7, "IA,42.0,93.5"},
    {"KS", "Kansas", 4, 7, "KS,38.6,98.0"},
    {"KY", "Kentucky", 4, 8, "KY,37.7,84.0"},
    {"LA", "Louisiana", 4, 7, "LA,31.0,92.5"},
    {"ME", "Maine", 5, 8, "ME,45.3,69.5"},
    {"MD", "Maryland", 5, 8, "MD,39.3,76.6"},
    {"MA", "Massachusetts", 5, 8, "MA,42.4,72.3"},
    {"MI", "Michigan", 4, 8, "MI,43.0,84.5"},
    {"MN", "Minnesota", 4, 7, "MN,45.7,94.5"},
    {"MS", "Mississippi", 4, 8, "MS,32.8,89.5"},
    {"MO", "Missouri", 4, 7, "MO,38.4,92.3"},
    {"MT", "Montana", 4, 0, "MT,46.8,109.7"},
    {"NE", "Nebraska", 4, 7, "NE,41.5,99.4"},
    {"NV", "Nevada", 3, 6, "NV,39.3,116.5"},
    {"NH", "New Hampshire", 5, 8, "NH,43.9,71.6"},
    {"NJ", "New Jersey", 5, 8, "NJ,40.6,74.6"},
    {"NM", "New Mexico", 4, 7, "NM,34.6,106.0"},
    {"NY", "New York", 5, 8, "NY,43.0,75.2"},
    {"NC", "North Carolina", 5, 8, "NC,35.8,79.6"},
    {"ND", "North Dakota", 4, 7, "ND,47.5,100.0"},
    {"OH", "Ohio", 4, 8, "OH,40.3,82.8"},
    {"OK", "Oklahoma", 4, 7, "OK,35.6,97.5"},
    {"OR", "Oregon", 3, 6, "OR,44.2,120.5"},
    {"PA", "Pennsylvania", 5, 8, "PA,41.0,77.7"},
    {"RI", "Rhode Island", 5, 8, "RI,41.8,71.4"},
    {"SC", "South Carolina", 5, 8, "SC,34.1,80.6"},
    {"SD", "South Dakota", 4, 7, "SD,44.4,100.3"},
    {"TN", "Tennessee", 4, 8, "TN,36.0,86.3"},
    {"TX", "Texas", 4, 7, "TX,32.0,98.7"},
    {"UT", "Utah", 3, 6, "UT,39.5,111.8"},
    {"VT", "Vermont", 5, 8, "VT,43.8,72.6"},
    {"VA", "Virginia", 5, 8, "VA,37.6,77.8"},
    {"WA", "Washington", 3, 6, "WA,47.4,120.3"},
    {"WV", "West Virginia", 5, 8, "WV,38.7,80.5"},
    {"WI", "Wisconsin", 4, 7, "WI,44.5,90.0"},
    {"WY", "Wyoming", 4, 0, "WY,43.0,107.3"},
}};

namespace {

QStringList Column(QString (*pick)(const TUsState&))
{
    QStringList list;
    for (const TUsState& s : UsStateTable)
        list.append(pick(s));
    return list;
}

}  // namespace

const QStringList& UsStateAbbrevs()
{
    static const QStringList list = Column([](const TUsState& s) { return QString::fromLatin1(s.Abbrev); });
    return list;
}

const QStringList& UsStateNames()
{
    static const QStringList list = Column([](const TUsState& s) { return QString::fromLatin1(s.Name); });
    return list;
}

const QStringList& UsStateCqZones()
{
    static const QStringList list = Column([](const TUsState& s) { return QString::number(s.CqZone); });
    return list;
}

const QStringList& UsStateItuZones()
{
    static const QStringList list = Column([](const TUsState& s) { return QString::number(s.ItuZone); });
    return list;
}

const QStringList& CqZoneCentres()
{
    static const QStringList list{
        QStringLiteral("1,69.0,146,0"), QStringLiteral("2,65.0,70.0"), QStringLiteral("3,45.5,123.8"),
        QStringLiteral("4,45.0,96.7"), QStringLiteral("5,42.0,68.5"), QStringLiteral("6,23.0,104.2"),
        QStringLiteral("7,11.0,84.5"), QStringLiteral("8,20.7,70.1"), QStringLiteral("9,7.2,67.5"),
        QStringLiteral("10,-6.5,82.0"), QStringLiteral("11,-9.5,46.2"), QStringLiteral("12,-41.0,74.5"),
        QStringLiteral("13,-52.7,47.0"), QStringLiteral("14,51.7,-3.0"), QStringLiteral("15,51.7,-19.5"),
        QStringLiteral("16,58.25,-39.5"), QStringLiteral("17,56.0,-68.5"), QStringLiteral("18,63.0,-98.5"),
        QStringLiteral("19,65.6,-142"), QStringLiteral("20,38.7,-29.7"), QStringLiteral("21,28.7,-54.5"),
        QStringLiteral("22,14.7,-77.0"), QStringLiteral("23,42.5,-99.0"), QStringLiteral("24,31.2,-114.5"),
        QStringLiteral("25,35.5,-137.0"), QStringLiteral("26,15.7,-101.5"), QStringLiteral("27,16.2,-144.0"),
        QStringLiteral("28,-3.0,-125.7"), QStringLiteral("29,-42.0,-106.0"), QStringLiteral("30,-36.0,-149.5"),
        QStringLiteral("31,14.0,162.5"), QStringLiteral("32,-36.5,165.2"), QStringLiteral("33,29,15.7"),
        QStringLiteral("34,23.7,-27.0"), QStringLiteral("35,12.5,4.5"), QStringLiteral("36,-3.2,-18.0"),
        QStringLiteral("37,-2.5,-38.5"), QStringLiteral("38,-34.5,-17.5"), QStringLiteral("39,-30.0,-62.0"),
        QStringLiteral("40,75.0,8.0"),
    };
    return list;
}

bool IsUsState(const QString& text)
{
    return UsStateAbbrevs().contains(text, Qt::CaseInsensitive);
}

const TUsState* FindUsState(const QString& abbrev)
{
    const qsizetype i = UsStateAbbrevs().indexOf(abbrev.toUpper());
    return i < 0 ? nullptr : &UsStateTable[size_t(i)];
}

QString StateAbbrevToName(const QString& abbrev)
{
    const qsizetype i = UsStateAbbrevs().indexOf(abbrev.toUpper());
    return i < 0 ? QString() : UsStateNames()[i];
}

QString StateNameToAbbrev(const QString& name)
{
    const QStringList& names = UsStateNames();
    for (qsizetype i = 0; i < names.size(); ++i)
        if (names[i].compare(name, Qt::CaseInsensitive) == 0)
            return UsStateAbbrevs()[i];
    return name;
}

}  // namespace vexta
