/*
 * Pins down the in-place list operations: rotation, shuffling, and swapping of elements or ranges.
 * Most tests run a table of cases on a small list and compare both the resulting list and the
 * captured error lines. Invalid input is expected to leave the list unchanged and log one error,
 * whose exact text is part of the check. Shuffling is tested once with scripted draws, to fix the
 * algorithm, and once with the seeded engine generator.
 */
#include <gtest/gtest.h>

#include <deque>

#include "engine/Debug.h"
#include "framework/CustomPackages/ExtensionMethodsList.h"

using CustomPackages::ExtensionMethodsList;
using List = std::vector<int>;

namespace {
std::vector<std::string> Errors(const engine::LogCapture& capture) { return capture.Lines(engine::LogType::Error); }
}  // namespace

// A positive offset moves elements towards the end, a negative one towards the front, so 3 and -1
// give the same result on four elements. The offset is not reduced modulo the length: its size
// must be below the count, which refuses 4 and -4, and also 0 on an empty list. INT32_MIN is
// included because its negation does not fit in an int32_t.
TEST(ExtensionMethodsList, ShiftRotatesOrRefuses) {
    struct Case {
        List list;
        int32_t offset;
        List expected;
        const char* error;
    };
    const char* notEnough = "Can't shift, the list does not have enough elements";
    const Case cases[] = {
        {{1, 2, 3, 4}, 1, {4, 1, 2, 3}, nullptr},
        {{1, 2, 3, 4}, 3, {2, 3, 4, 1}, nullptr},
        {{1, 2, 3, 4}, -1, {2, 3, 4, 1}, nullptr},
        {{1, 2, 3, 4}, -3, {4, 1, 2, 3}, nullptr},
        {{1, 2, 3, 4}, 0, {1, 2, 3, 4}, nullptr},
        {{1, 2, 3, 4}, 4, {1, 2, 3, 4}, notEnough},
        {{1, 2, 3, 4}, -4, {1, 2, 3, 4}, notEnough},
        {{1, 2, 3, 4}, INT32_MIN, {1, 2, 3, 4}, notEnough},
        {{}, 0, {}, notEnough},
    };
    // Taken by copy, since Shift changes the list in place and the table is const.
    for (auto c : cases) {
        engine::LogCapture capture;
        ExtensionMethodsList::Shift(&c.list, c.offset);
        EXPECT_EQ(c.list, c.expected) << "offset " << c.offset;
        if (c.error)
            EXPECT_EQ(Errors(capture), std::vector<std::string>{c.error}) << "offset " << c.offset;
        else
            EXPECT_TRUE(capture.Entries().empty());
    }
}

TEST(ExtensionMethodsList, NullListsAreReportedByEachOperation) {
    engine::LogCapture capture;
    // A typed pointer, because a bare nullptr says nothing about the element type.
    List* none = nullptr;
    ExtensionMethodsList::Shift(none, 1);
    ExtensionMethodsList::Shuffle(none, [](int32_t, int32_t) { return 0; });
    ExtensionMethodsList::Swap(none, 0, 1);
    ExtensionMethodsList::SwapRange(none, 0, 1, 2, 3);
    EXPECT_EQ(Errors(capture), (std::vector<std::string>{
                                   "Can't shift, the list is null",
                                   "Can't shuffle, the list is null",
                                   "Can't swap indexes, the list is null",
                                   "Can't swap index range, the list is null",
                               }));
}

// Each index is swapped with a draw from 0 up to but excluding the full count, not from the part
// still to be shuffled, so narrowing the range would change the order a given seed produces. The
// deque holds one draw per element; keep the two lengths equal, as front() on an empty deque is
// undefined.
TEST(ExtensionMethodsList, ShuffleSwapsEachIndexInTurnWithADrawOverTheWholeList) {
    List list{10, 20, 30, 40};
    std::deque<int32_t> draws{3, 0, 3, 1};
    std::vector<std::pair<int32_t, int32_t>> ranges;
    ExtensionMethodsList::Shuffle(&list, [&](int32_t min, int32_t max) {
        ranges.emplace_back(min, max);
        int32_t d = draws.front();
        draws.pop_front();
        return d;
    });
    // i=0 <-> 3: 40 20 30 10; i=1 <-> 0: 20 40 30 10; i=2 <-> 3: 20 40 10 30; i=3 <-> 1: 20 30 10 40
    EXPECT_EQ(list, (List{20, 30, 10, 40}));
    EXPECT_EQ(ranges, (std::vector<std::pair<int32_t, int32_t>>(4, {0, 4})));
}

TEST(ExtensionMethodsList, SwapExchangesTwoElementsOrReportsTheLargerIndex) {
    std::vector<std::string> list{"a", "b"};
    ExtensionMethodsList::Swap(&list, 0, 1);
    EXPECT_EQ(list, (std::vector<std::string>{"b", "a"}));
    // Starts after the valid swap, so it holds only the three refusals. An index equal to the
    // count is already too large, hence the text 2 > 2.
    engine::LogCapture capture;
    ExtensionMethodsList::Swap(&list, 0, 2);
    ExtensionMethodsList::Swap(&list, 5, 1);
    ExtensionMethodsList::Swap(&list, -1, 1);
    EXPECT_EQ(list, (std::vector<std::string>{"b", "a"}));
    EXPECT_EQ(Errors(capture), (std::vector<std::string>{
                                   "Can't swap indexes, the list is out of range : 2 > 2",
                                   "Can't swap indexes, the list is out of range : 5 > 2",
                                   "Can't swap indexes, negative index : -1",
                               }));
}

// Ranges include their first index and exclude their second. For 0,2 and 3,5 the blocks 0 1 and 3
// 4 change places around the 2. With unequal lengths the middle moves: swapping 0,1 with 4,6
// shifts 1 2 3 one place to the right.
TEST(ExtensionMethodsList, SwapRangeExchangesTwoRangesAndKeepsTheMiddle) {
    struct Case {
        int32_t bf, bs, df, ds;
        List expected;
    };
    const Case cases[] = {
        {0, 2, 3, 5, {3, 4, 2, 0, 1, 5, 6}},  // equal lengths
        {3, 5, 0, 2, {3, 4, 2, 0, 1, 5, 6}},  // given in either order
        {0, 1, 4, 6, {4, 5, 1, 2, 3, 0, 6}},  // different lengths
        {1, 3, 3, 4, {0, 3, 1, 2, 4, 5, 6}},  // adjacent
        {1, 1, 4, 6, {0, 4, 5, 1, 2, 3, 6}},  // an empty range takes the other's block
        {2, 4, 2, 4, {0, 1, 2, 3, 4, 5, 6}},  // a range with itself
    };
    for (const auto& c : cases) {
        List list{0, 1, 2, 3, 4, 5, 6};
        engine::LogCapture capture;
        ExtensionMethodsList::SwapRange(&list, c.bf, c.bs, c.df, c.ds);
        EXPECT_EQ(list, c.expected) << c.bf << "," << c.bs << " / " << c.df << "," << c.ds;
        EXPECT_TRUE(capture.Entries().empty());
    }
}

// An end index must be below the count even though it is exclusive, so 2,4 is refused on four
// elements. An empty range strictly inside the other, as 1,1 in 0,3, counts as an overlap.
TEST(ExtensionMethodsList, SwapRangeRefusesInvalidRanges) {
    struct Case {
        int32_t bf, bs, df, ds;
        const char* error;
    };
    const Case cases[] = {
        {0, 1, 2, 4, "Can't swap index range, the list is out of range : 4 > 4"},
        {0, 9, 2, 3, "Can't swap index range, the list is out of range : 9 > 4"},
        {2, 1, 0, 0, "Can't swap index range, baseFirstIndex < baseSecondIndex OR destFirstIndex < destSecondIndex"},
        {0, 1, 3, 2, "Can't swap index range, baseFirstIndex < baseSecondIndex OR destFirstIndex < destSecondIndex"},
        {0, 2, 1, 3, "Can't swap index range, the ranges overlap"},
        {0, 3, 1, 1, "Can't swap index range, the ranges overlap"},
        {-1, 1, 2, 3, "Can't swap index range, negative index : -1"},
    };
    for (const auto& c : cases) {
        List list{0, 1, 2, 3};
        engine::LogCapture capture;
        ExtensionMethodsList::SwapRange(&list, c.bf, c.bs, c.df, c.ds);
        EXPECT_EQ(list, (List{0, 1, 2, 3}));
        EXPECT_EQ(Errors(capture), std::vector<std::string>{c.error});
    }
}

// Seeding before each shuffle makes the two runs with seed 7 equal. The original is ascending, so
// sorting the result gives it back only if no element was lost or doubled; the sort must follow
// the other comparisons because it overwrites a.
TEST(ExtensionMethodsList, ShuffleWithTheEngineGeneratorIsAPermutationRepeatableBySeed) {
    List original(20);
    for (int i = 0; i < 20; ++i) original[static_cast<size_t>(i)] = i;
    auto shuffled = [&](uint32_t seed) {
        engine::Random::InitState(seed);
        List list = original;
        ExtensionMethodsList::Shuffle(&list);
        return list;
    };
    List a = shuffled(7);
    EXPECT_EQ(a, shuffled(7));
    EXPECT_NE(a, original);
    std::sort(a.begin(), a.end());
    EXPECT_EQ(a, original);
}
