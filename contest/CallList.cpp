#include "contest/CallList.h"

#include <algorithm>

namespace vexta {

int TCallList::Symbol(QChar c)
{
    const char16_t u = c.unicode();
    if (u >= 'A' && u <= 'Z')
        return u - 'A';
    if (u >= '0' && u <= '9')
        return 26 + (u - '0');
    return u == '/' ? 36 : 37;
}

void TCallList::Clear()
{
    calls_.clear();
    sorted_.clear();
    for (auto& list : singles_)
        list.clear();
    for (auto& list : pairs_)
        list.clear();
}

void TCallList::Assign(QStringList calls)
{
    Clear();
    calls_ = std::move(calls);
    const int n = int(calls_.size());
    sorted_.resize(size_t(n));
    for (int i = 0; i < n; ++i)
        sorted_[size_t(i)] = i;
    auto less = [this](int a, int b) { return calls_[a] < calls_[b]; };
    // The supplied lists come sorted; a stable sort keeps equal calls in their given order.
    if (!std::is_sorted(sorted_.begin(), sorted_.end(), less))
        std::stable_sort(sorted_.begin(), sorted_.end(), less);
    // Each rank once per symbol and pair it holds, so the lists stay ascending and free of repeats.
    std::array<int, kSymbols> lastSingle;
    lastSingle.fill(-1);
    std::vector<int> lastPair(size_t(kSymbols * kSymbols), -1);
    for (int rank = 0; rank < n; ++rank) {
        const QString& call = calls_[sorted_[size_t(rank)]];
        int previous = -1;
        for (QChar c : call) {
            const int s = Symbol(c);
            if (lastSingle[size_t(s)] != rank) {
                lastSingle[size_t(s)] = rank;
                singles_[size_t(s)].push_back(rank);
            }
            if (previous >= 0) {
                const size_t pair = size_t(previous * kSymbols + s);
                if (lastPair[pair] != rank) {
                    lastPair[pair] = rank;
                    pairs_[pair].push_back(rank);
                }
            }
            previous = s;
        }
    }
}

std::vector<int> TCallList::Search(const QString& text) const
{
    std::vector<int> found;
    if (text.isEmpty() || calls_.isEmpty())
        return found;
    // The candidates: the shortest list of a symbol or pair the text holds. A text made only of
    // call characters and no longer than a pair is matched by its list exactly.
    const std::vector<int>* candidates = nullptr;
    bool exact = text.size() <= 2;
    if (text.size() == 1) {
        const int s = Symbol(text.front());
        candidates = &singles_[size_t(s)];
        exact = exact && s != 37;
    } else {
        for (qsizetype i = 0; i + 1 < text.size(); ++i) {
            const int a = Symbol(text[i]), b = Symbol(text[i + 1]);
            exact = exact && a != 37 && b != 37;
            const std::vector<int>& list = pairs_[size_t(a * kSymbols + b)];
            if (!candidates || list.size() < candidates->size())
                candidates = &list;
        }
    }
    found.reserve(candidates->size());
    for (int rank : *candidates) {
        const int entry = sorted_[size_t(rank)];
        if (exact || calls_[entry].contains(text))
            found.push_back(entry);
    }
    return found;
}

void TCallList::AppendMatches(const QString& text, QStringList& target) const
{
    const std::vector<int> found = Search(text);
    target.reserve(target.size() + qsizetype(found.size()));
    for (int entry : found)
        target << calls_[entry];
}

}  // namespace vexta
