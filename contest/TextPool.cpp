/*
 * Interns texts in an open-addressing hash table of slots. Add hashes the bytes, and SlotOf probes
 * linearly from hash & mask to the text or to the first empty slot. A new text gets the next
 * number and is stored in the slot when short, in the shared byte string and as a QString. Grow
 * doubles the table before it would become more than half full.
 */
#include "contest/TextPool.h"

#include <cstring>

namespace vexta {

void TTextPool::Clear()
{
    // 64 slots, a power of two, so hash & mask picks a slot.
    slots_.assign(64, TSlot{});
    texts_.clear();
    bytes_.clear();
    at_.clear();
    size_.clear();
}

std::uint32_t TTextPool::HashOf(std::string_view utf8)
{
    // FNV-1a: the texts are short (calls, bands, numbers).
    std::uint32_t h = 2166136261u;
    for (const char c : utf8)
        h = (h ^ std::uint8_t(c)) * 16777619u;
    return h;
}

size_t TTextPool::SlotOf(std::string_view utf8, std::uint32_t hash) const
{
    const size_t mask = slots_.size() - 1;
    // The loop ends because the table always keeps an empty slot.
    for (size_t i = hash & mask;; i = (i + 1) & mask) {
        const TSlot& slot = slots_[i];
        if (slot.id < 0)
            return i;
        if (slot.hash != hash || slot.size != std::min(utf8.size(), size_t(255)))
            continue;
        // Short texts compare against the slot's own bytes; longer ones, whose size is capped at
        // 255 in the slot, compare against the pooled bytes.
        if (utf8.size() <= kInline ? utf8.empty() || std::memcmp(slot.text, utf8.data(), utf8.size()) == 0
                                   : Utf8(slot.id) == utf8)
            return i;
    }
}

int TTextPool::Find(std::string_view utf8) const
{
    return slots_[SlotOf(utf8, HashOf(utf8))].id;
}

int TTextPool::Add(std::string_view utf8)
{
    const std::uint32_t hash = HashOf(utf8);
    size_t at = SlotOf(utf8, hash);
    if (slots_[at].id >= 0)
        return slots_[at].id;
    // The 33rd text into 64 slots gives 66 > 64, so the table grows to 128 first and the slot is
    // looked up again.
    if ((texts_.size() + 1) * 2 > slots_.size()) {
        Grow();
        at = SlotOf(utf8, hash);
    }
    const int id = int(texts_.size());
    TSlot& slot = slots_[at];
    slot.hash = hash;
    slot.id = id;
    slot.size = std::uint8_t(std::min(utf8.size(), size_t(255)));
    // An empty view may hold no pointer at all, which memcpy must not be given.
    if (!utf8.empty() && utf8.size() <= kInline)
        std::memcpy(slot.text, utf8.data(), utf8.size());
    at_.push_back(std::uint32_t(bytes_.size()));
    size_.push_back(std::uint32_t(utf8.size()));
    bytes_.append(utf8);
    texts_.push_back(QString::fromUtf8(utf8.data(), qsizetype(utf8.size())));
    return id;
}

void TTextPool::Grow()
{
    std::vector<TSlot> old(slots_.size() * 2);
    old.swap(slots_);
    const size_t mask = slots_.size() - 1;
    // The new table is empty, so each old entry goes to the first free slot from its hash; the ids
    // stay the same.
    for (const TSlot& slot : old) {
        if (slot.id < 0)
            continue;
        size_t i = slot.hash & mask;
        while (slots_[i].id >= 0)
            i = (i + 1) & mask;
        slots_[i] = slot;
    }
}

}  // namespace vexta
