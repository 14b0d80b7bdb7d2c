// cty.csv read by the tests on their own, by the file's published meaning, to check the country
// service and the contest scores against: a line per entity (main prefix, name, DXCC number,
// continent, CQ zone, ITU zone, position, UTC offset, then its prefixes ending in ";"); a main prefix
// marked "*" is an entity of the WAE list only; "=" marks a whole call; "(n)", "[n]", "<lat/lon>",
// "{cont}" and "~offset~" override a prefix's data. A call takes its entity from a whole call naming
// it, else from the longest prefix it begins with.
#pragma once

#include <QHash>
#include <QString>

#include <vector>

namespace vexta::test {

class TCtyReference {
public:
    struct TEntity {
        QString Name;
        QString Continent;  // "AF" ... "SA"
        int Dxcc = 0;
        int CqZone = 0;
        bool Wae = false;
    };

    // Reads the system's hamradio-files copy unless told otherwise.
    bool Read(const QString& fileName = "/usr/share/hamradio-files/cty.csv");

    // The entity of a call without a stroke, or -1.
    int Resolve(const QString& call) const;
    // A call with one stroke: the call as a whole call, else the home call when the other part is one
    // character (portable, area), else the shorter part, the later of two as long (the prefix of the
    // place it is operated from).
    int ResolveStroked(const QString& call) const;
    // The entity a DXCC view answers with: for a WAE-only entity the first DXCC entity of its number.
    int DxccEntity(int index) const;
    bool IsWholeCall(const QString& call) const { return calls_.contains(call); }

    const TEntity& At(int index) const { return entities_[size_t(index)]; }

private:
    std::vector<TEntity> entities_;
    QHash<QString, int> calls_;
    QHash<QString, int> prefixes_;
};

}  // namespace vexta::test
