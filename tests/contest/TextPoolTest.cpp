// The contest index's text pool: each text once, found again by its bytes across the pool's growth,
// whether it is held in its slot (up to 23 bytes) or only beside it.
#include "contest/TextPool.h"

#include <gtest/gtest.h>

#include <string>
#include <string_view>
#include <vector>

namespace vexta::test {
namespace {

TEST(TextPool, EachTextOnceAndFoundAgainWhateverItsLength)
{
    TTextPool pool;
    std::vector<std::string> texts = {"",
                                      "K1ABC",
                                      std::string(22, 'a'),
                                      std::string(23, 'a'),
                                      std::string(24, 'a'),
                                      std::string(255, 'b'),
                                      std::string(256, 'b'),
                                      std::string(300, 'b'),
                                      "Z\xC3\xBCrich"};
    for (int i = 0; i < 5000; ++i)  // the pool grows many times over
        texts.push_back("W" + std::to_string(i) + "XYZ");
    for (size_t i = 0; i < texts.size(); ++i)
        ASSERT_EQ(pool.Add(texts[i]), int(i)) << texts[i];
    ASSERT_EQ(pool.Size(), int(texts.size()));
    for (size_t i = 0; i < texts.size(); ++i) {
        EXPECT_EQ(pool.Add(texts[i]), int(i)) << "added twice: " << texts[i];
        EXPECT_EQ(pool.Find(texts[i]), int(i)) << texts[i];
        EXPECT_EQ(pool.Utf8(int(i)), texts[i]);
        EXPECT_EQ(pool.Text(int(i)), QString::fromStdString(texts[i]));
    }
    // Texts beside those held: one byte shorter, longer, or changed at the end, past the slot's bytes.
    for (const std::string& absent : {std::string("K1AB"), std::string("K1ABCD"), std::string(23, 'c'),
                                      std::string(255, 'b') + "c", std::string(299, 'b') + "c",
                                      std::string("Z\xC3\xBCric")})
        EXPECT_EQ(pool.Find(absent), -1) << absent;

    pool.Clear();
    EXPECT_EQ(pool.Size(), 0);
    EXPECT_EQ(pool.Find("K1ABC"), -1);
    EXPECT_EQ(pool.Add("K1ABC"), 0);
    // An empty view without a pointer (an empty field read from the file) is a text like any other.
    EXPECT_EQ(pool.Add(std::string_view()), 1);
    EXPECT_EQ(pool.Find(std::string_view()), 1);
    EXPECT_EQ(pool.Find(""), 1);
}

}  // namespace
}  // namespace vexta::test
