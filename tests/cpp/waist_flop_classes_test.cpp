#include <gtest/gtest.h>

#include <bit>
#include <cstdint>
#include <string>
#include <vector>

#include "waist/ruvok.h"

namespace {

// A range handle released at the end of the test, whatever happens.
struct Owned {
    ruvok_range_t handle = nullptr;
    ~Owned() { ruvok_range_destroy(handle); }
};

struct Classes {
    std::vector<uint64_t> flops;
    std::vector<int32_t> members;
};

Classes classes_of(const char* hero_text, const char* villain_text) {
    Owned hero, villain;
    EXPECT_EQ(ruvok_range_create_from_string(&hero.handle, hero_text, 0), RUVOK_OK);
    EXPECT_EQ(ruvok_range_create_from_string(&villain.handle, villain_text, 0), RUVOK_OK);
    int32_t total = -1;
    EXPECT_EQ(ruvok_flop_classes(hero.handle, villain.handle, &total, nullptr, nullptr, 0), RUVOK_OK);
    Classes classes{std::vector<uint64_t>(static_cast<std::size_t>(total)),
                    std::vector<int32_t>(static_cast<std::size_t>(total))};
    int32_t again = -1;
    EXPECT_EQ(ruvok_flop_classes(hero.handle, villain.handle, &again, classes.flops.data(), classes.members.data(),
                                 total),
              RUVOK_OK);
    EXPECT_EQ(again, total);
    return classes;
}

struct FlopCase {
    const char* hero;
    const char* villain;
    std::size_t classes;
    int32_t first_members;  // of 2c3c4c, the least flop
};

class FlopClassesWaist : public testing::TestWithParam<FlopCase> {};

TEST_P(FlopClassesWaist, ListsEachClassOnceAtItsLeastMask) {
    const FlopCase& c = GetParam();
    const Classes classes = classes_of(c.hero, c.villain);
    ASSERT_EQ(classes.flops.size(), c.classes);
    EXPECT_EQ(classes.flops.front(), 0b111u);
    EXPECT_EQ(classes.members.front(), c.first_members);
    int64_t flops = 0;
    for (std::size_t i = 0; i < classes.flops.size(); ++i) {
        EXPECT_EQ(std::popcount(classes.flops[i]), 3);
        if (i > 0) EXPECT_LT(classes.flops[i - 1], classes.flops[i]);
        flops += classes.members[i];
    }
    EXPECT_EQ(flops, 22100);
}

INSTANTIATE_TEST_SUITE_P(Questions, FlopClassesWaist,
                         testing::Values(
                             // Ranges written by class keep every relabelling.
                             FlopCase{"QQ+", "AKs", 1755, 4},
                             // A hand keeps the relabellings of the suits it does not hold.
                             FlopCase{"AsKs", "QQ+", 5252, 3}, FlopCase{"AsAh", "KdKc", 6994, 2},
                             // Each side fixes what the other leaves free: no relabelling is left.
                             FlopCase{"AsKh", "QdJd", 22100, 1},
                             // Weights count: the half-weight kings tell the two pairs of suits apart.
                             FlopCase{"AA", "KsKh:0.5, KdKc", 6994, 2},
                             // Only relabellings made of swaps that each keep both sides count:
                             // spades-for-diamonds with hearts-for-clubs keeps these kings, yet
                             // neither swap alone does, so it is left out, as range equity leaves it.
                             FlopCase{"AA", "KsKh, KdKc", 6994, 2}));

TEST(FlopClassesWaistProtocol, CopiesWhatFitsAndChecksItsArguments) {
    Owned hero, villain;
    ASSERT_EQ(ruvok_range_create_from_string(&hero.handle, "QQ+", 0), RUVOK_OK);
    ASSERT_EQ(ruvok_range_create_from_string(&villain.handle, "AKs", 0), RUVOK_OK);
    int32_t total = -1;
    std::vector<uint64_t> flops(2, 0);
    ASSERT_EQ(ruvok_flop_classes(hero.handle, villain.handle, &total, flops.data(), nullptr, 2), RUVOK_OK);
    EXPECT_EQ(total, 1755);
    // 2c3c4c, then 2c3c5c.
    EXPECT_EQ(flops, (std::vector<uint64_t>{0b111, 0b1011}));

    EXPECT_EQ(ruvok_flop_classes(nullptr, villain.handle, &total, nullptr, nullptr, 0), RUVOK_INVALID_ARGUMENT);
    EXPECT_EQ(std::string(ruvok_last_error()), "ruvok_flop_classes: ranges must not be NULL");
    EXPECT_EQ(ruvok_flop_classes(hero.handle, villain.handle, nullptr, nullptr, nullptr, 0), RUVOK_INVALID_ARGUMENT);
    EXPECT_EQ(std::string(ruvok_last_error()), "ruvok_flop_classes: out_total must not be NULL");
}

}  // namespace
