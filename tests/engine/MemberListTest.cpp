/*
 * Checks a list of pointers that keeps joining order while members come and go, even during a
 * ForEach pass. The items sit in vectors sized up front, because the list holds their addresses
 * and a growing vector would move them.
 */
#include <gtest/gtest.h>

#include <vector>

#include "engine/MemberList.h"

using engine::MemberList;

namespace {
struct Item {
    int id;
};
}  // namespace

TEST(MemberList, KeepsJoiningOrderThroughLeavesAndSqueezes) {
    std::vector<Item> items(100);
    for (int i = 0; i < 100; ++i) items[static_cast<size_t>(i)].id = i;
    MemberList<Item> list;
    for (Item& item : items) EXPECT_TRUE(list.Add(&item));
    EXPECT_FALSE(list.Add(&items[3]));  // already in
    // Takes out 0, 3, 6 up to 99, which is 34 of 100. With item 0 added again, 67 remain.
    for (int i = 0; i < 100; i += 3) EXPECT_TRUE(list.Remove(&items[static_cast<size_t>(i)]));  // enough to squeeze
    EXPECT_FALSE(list.Remove(&items[0]));
    EXPECT_TRUE(list.Add(&items[0]));  // back in, now last
    std::vector<int> seen;
    list.ForEach([&](Item* item) { seen.push_back(item->id); });
    std::vector<int> expected;
    for (int i = 0; i < 100; ++i)
        if (i % 3 != 0) expected.push_back(i);
    expected.push_back(0);
    EXPECT_EQ(seen, expected);
    EXPECT_EQ(list.Size(), expected.size());
    EXPECT_TRUE(list.Contains(&items[0]));
    EXPECT_FALSE(list.Contains(&items[3]));
}

TEST(MemberList, APassSkipsWhatLeavesAndLeavesWhatJoinsForTheNext) {
    std::vector<Item> items(40);
    for (int i = 0; i < 40; ++i) items[static_cast<size_t>(i)].id = i;
    MemberList<Item> list;
    for (int i = 0; i < 30; ++i) list.Add(&items[static_cast<size_t>(i)]);
    std::vector<int> seen;
    list.ForEach([&](Item* item) {
        seen.push_back(item->id);
        if (item->id == 0)
            for (int i = 1; i < 30; i += 2) list.Remove(&items[static_cast<size_t>(i)]);  // many leave mid-pass
        if (item->id == 2) list.Add(&items[30]);  // joins mid-pass
        if (item->id == 4) list.Remove(&items[4]);  // leaves while being visited
    });
    // Item 4 is in this result because its visit had begun before it left. The odd items left
    // during the visit to 0 and were not reached, and 30 joined too late.
    std::vector<int> expected;
    for (int i = 0; i < 30; i += 2) expected.push_back(i);
    EXPECT_EQ(seen, expected);
    seen.clear();
    list.ForEach([&](Item* item) { seen.push_back(item->id); });
    expected.clear();
    for (int i = 0; i < 30; i += 2)
        if (i != 4) expected.push_back(i);
    expected.push_back(30);
    EXPECT_EQ(seen, expected);
    // The first pass had 15 even items; 4 left and 30 joined, which makes 15 again, so no gap
    // remains in the stored items.
    EXPECT_EQ(list.Items().size(), expected.size());
}
