// Each different text once, numbered in the order first met and found by its UTF-8 bytes: the pool of
// the contest log's in-memory index, which a load asks for every row's call. One flat table of slots,
// each holding a text of up to 23 bytes itself, so a look-up costs one probe of memory and no more.
#pragma once

#include <QString>

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace vexta {

class TTextPool {
public:
    TTextPool() { Clear(); }
    void Clear();

    // The number of a text; -1 when the pool does not hold it.
    int Find(std::string_view utf8) const;
    // The number of a text, added when new.
    int Add(std::string_view utf8);

    int Size() const { return int(texts_.size()); }
    const QString& Text(int id) const { return texts_[size_t(id)]; }
    std::string_view Utf8(int id) const { return std::string_view(bytes_).substr(at_[size_t(id)], size_[size_t(id)]); }

private:
    static constexpr size_t kInline = 23;
    struct TSlot {
        std::uint32_t hash = 0;
        std::int32_t id = -1;  // -1: empty
        std::uint8_t size = 0;
        char text[kInline] = {};
    };
    static_assert(sizeof(TSlot) == 32);
    static std::uint32_t HashOf(std::string_view utf8);
    // The slot that holds the text, or the empty one where it would go.
    size_t SlotOf(std::string_view utf8, std::uint32_t hash) const;
    void Grow();

    std::vector<TSlot> slots_;  // a power of two, at most half full
    std::vector<QString> texts_;
    std::string bytes_;  // every text's bytes one after the other
    std::vector<std::uint32_t> at_;
    std::vector<std::uint32_t> size_;
};

}  // namespace vexta
