// A list of calls searched on every keystroke for the calls that contain the typed text: the master
// database's calls and the super-check-partial list. The entries keep their given order (entry i is
// what the caller put at i); a search answers in the calls' sorted order, from an index of the
// characters and character pairs each call holds, so it looks only at calls that can match.
#pragma once

#include <QString>
#include <QStringList>

#include <array>
#include <cstdint>
#include <vector>

namespace vexta {

class TCallList {
public:
    void Clear();
    // Takes the calls (in their order) and builds the sorted order and the index.
    void Assign(QStringList calls);

    int Count() const { return int(calls_.size()); }
    bool IsEmpty() const { return calls_.isEmpty(); }
    const QString& At(int entry) const { return calls_[entry]; }
    const QStringList& Calls() const { return calls_; }

    // The entries whose calls contain text, ordered by call (ordinal); none for an empty text.
    std::vector<int> Search(const QString& text) const;
    // Appends the calls of Search(text) to target, in sorted order.
    void AppendMatches(const QString& text, QStringList& target) const;

private:
    static constexpr int kSymbols = 38;  // A-Z, 0-9, "/", anything else
    static int Symbol(QChar c);

    QStringList calls_;
    std::vector<int> sorted_;  // entries in call order
    // Ranks (positions in sorted_) of the calls holding a symbol or a pair of symbols, ascending.
    std::array<std::vector<int>, kSymbols> singles_;
    std::vector<std::vector<int>> pairs_ = std::vector<std::vector<int>>(kSymbols * kSymbols);
};

}  // namespace vexta
