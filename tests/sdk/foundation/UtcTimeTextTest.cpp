/*
 * Checks the conversion between UTC time points and ISO 8601 texts in both directions, including
 * offsets and texts that must yield no value.
 */
#include <gtest/gtest.h>

#include "sdk/foundation/Time/UtcTimeText.h"

using namespace Nuvio::Sdk::Foundation;
using namespace std::chrono;

TEST(UtcTimeText, RoundTripsWithSevenFractionDigits) {
    // 123456 microseconds plus 700 nanoseconds make 1234567 steps of 100 ns, which fill the seven
    // digits exactly.
    UtcTime t = sys_days(year(2024) / 5 / 1) + hours(12) + minutes(34) + seconds(56) + microseconds(123456) +
                nanoseconds(700);
    EXPECT_EQ(UtcTimeText::Format(t), "2024-05-01T12:34:56.1234567Z");
    EXPECT_EQ(UtcTimeText::Parse("2024-05-01T12:34:56.1234567Z"), t);
}

TEST(UtcTimeText, ParsesOffsetsAndRefusesMalformedTexts) {
    UtcTime noon = sys_days(year(2024) / 5 / 1) + hours(12);
    // An offset is subtracted to reach UTC: 14:00 at +02:00 and 11:30 at -00:30 are both 12:00.
    EXPECT_EQ(UtcTimeText::Parse("2024-05-01T14:00:00+02:00"), noon);
    EXPECT_EQ(UtcTimeText::Parse("2024-05-01T11:30:00-00:30"), noon);
    EXPECT_EQ(UtcTimeText::Parse("2024-05-01T12:00:00.5Z"), noon + milliseconds(500));
    EXPECT_EQ(UtcTimeText::Parse("2024-05-01T12:00:00"), noon);
    // The last two are well formed, but their years lie outside what a 64-bit nanosecond count
    // from 1970 can hold.
    for (const char* bad : {"", "garbage", "2024-13-01T00:00:00Z", "2024-02-30T00:00:00Z", "2024-05-01T24:00:00Z",
                            "2024-05-01T12:00:00.Z", "2024-05-01T12:00:00Zjunk", "2024-05-01",
                            "2824-01-01T14:00:00+02:00", "0001-01-01T00:00:00Z"})
        EXPECT_EQ(UtcTimeText::Parse(bad), std::nullopt) << bad;
}
