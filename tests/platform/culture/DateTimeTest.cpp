/*
 * Checks dates and time spans in three layers: arithmetic on ticks, conversion between UTC and
 * local time, and text written and read under several cultures. Most text tests go both ways,
 * writing a value and parsing the result back to the same value. Tests that depend on the zone use
 * a fixture with a fixed offset of two hours, so their results do not vary with the machine.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <string>

#include "platform/culture/DateTime.h"
#include "platform/culture/LocalTimeZone.h"
#include "platform/culture/Number.h"

namespace {

using platform::CultureInfo;
using platform::DateTime;
using platform::DateTimeKind;
using platform::DateTimeStyles;
using platform::LocalTimeZone;
using platform::TimeSpan;

const CultureInfo& C(const char* name) { return CultureInfo::GetCultureInfo(name); }

// The zone and the clock are static state shared by the whole process. TearDown puts both back, so
// a test may set the clock and leave it.
class FixedZone : public ::testing::Test {
protected:
    void SetUp() override { LocalTimeZone::UseFixedOffset(TimeSpan(2, 0, 0)); }
    void TearDown() override {
        LocalTimeZone::UseSystem();
        DateTime::SetClock(nullptr);
    }
};

TEST(DateTimeTest, CalendarArithmetic) {
    EXPECT_EQ(DateTime::MinValue().Ticks(), 0);
    EXPECT_EQ(DateTime::MaxValue().Year(), 9999);
    DateTime d(2024, 12, 31, 15, 4, 5, 6);
    EXPECT_EQ(d.Year(), 2024);
    EXPECT_EQ(d.Month(), 12);
    EXPECT_EQ(d.Day(), 31);
    // 2024 is a leap year, so its last day is number 366.
    EXPECT_EQ(d.DayOfYear(), 366);
    EXPECT_EQ(d.Millisecond(), 6);
    EXPECT_EQ(d.DayOfWeek(), platform::DayOfWeek::Tuesday);
    EXPECT_EQ(DateTime(1970, 1, 1).Ticks(), DateTime::UnixEpochTicks);
    EXPECT_EQ((DateTime(2024, 1, 1) - DateTime(2023, 1, 1)).TotalDays(), 365);
    // A day the target month lacks is cut to its last day: 31 January becomes 29 February, and
    // below 29 February becomes the 28th a year later.
    EXPECT_EQ(DateTime(2024, 1, 31).AddMonths(1), DateTime(2024, 2, 29));
    EXPECT_EQ(DateTime(2024, 2, 29).AddYears(1), DateTime(2025, 2, 28));
    EXPECT_EQ(DateTime(2024, 3, 1).AddDays(1.5), DateTime(2024, 3, 2, 12, 0, 0));
    // A tick is 100 nanoseconds, so half a second is 5,000,000 ticks.
    EXPECT_EQ(DateTime(2024, 3, 1).AddSeconds(-0.5).Ticks(), DateTime(2024, 3, 1).Ticks() - 5'000'000);
    EXPECT_EQ(d.Date(), DateTime(2024, 12, 31));
    EXPECT_FALSE(DateTime::IsLeapYear(1900));
    EXPECT_TRUE(DateTime::IsLeapYear(2000));
    // Values outside the calendar throw instead of wrapping: a day that does not exist, one tick
    // before the minimum, one day past the maximum.
    EXPECT_THROW(DateTime(2023, 2, 29), std::out_of_range);
    EXPECT_THROW(DateTime::MinValue().AddTicks(-1), std::out_of_range);
    EXPECT_THROW(DateTime::MaxValue().AddDays(1), std::out_of_range);
}

TEST_F(FixedZone, NowAndConversionsFollowTheClockAndZone) {
    DateTime utc(2024, 6, 1, 22, 30, 0, 0, DateTimeKind::Utc);
    // The tick count is captured by value, so the clock stands still and repeated readings are
    // equal.
    DateTime::SetClock([ticks = utc.Ticks()] { return ticks; });
    EXPECT_EQ(DateTime::UtcNow(), utc);
    EXPECT_EQ(DateTime::UtcNow().Kind(), DateTimeKind::Utc);
    DateTime now = DateTime::Now();
    EXPECT_EQ(now.Kind(), DateTimeKind::Local);
    // 22:30 UTC plus two hours is 00:30 on the next day, so Today moves on as well. Equality
    // ignores the kind, which is why kinds have checks of their own.
    EXPECT_EQ(now, DateTime(2024, 6, 2, 0, 30, 0));
    EXPECT_EQ(DateTime::Today(), DateTime(2024, 6, 2));
    EXPECT_EQ(now.ToUniversalTime(), utc);
    // Unspecified counts as local one way and as UTC the other.
    DateTime plain(2024, 6, 1, 12, 0, 0);
    EXPECT_EQ(plain.ToUniversalTime(), DateTime(2024, 6, 1, 10, 0, 0));
    EXPECT_EQ(plain.ToLocalTime(), DateTime(2024, 6, 1, 14, 0, 0));
}

TEST(DateTimeTextTest, GeneralFormInEachCultureAndBack) {
    struct Case {
        const char* culture;
        const char* afternoon;
        const char* morning;
    };
    // The afternoon tells 24-hour from 12-hour clocks and day-first from month-first order. The
    // morning has one-digit fields, which show the zero padding, and hour 0, which a 12-hour clock
    // writes as 12 AM.
    const Case cases[] = {
        {"", "12/31/2024 15:04:05", "03/05/2024 00:08:07"},
        {"en-US", "12/31/2024 3:04:05 PM", "3/5/2024 12:08:07 AM"},
        {"en-GB", "31/12/2024 15:04:05", "05/03/2024 00:08:07"},
        {"fr-FR", "31/12/2024 15:04:05", "05/03/2024 00:08:07"},
        {"de-DE", "31.12.2024 15:04:05", "05.03.2024 00:08:07"},
    };
    DateTime afternoon(2024, 12, 31, 15, 4, 5);
    DateTime morning(2024, 3, 5, 0, 8, 7);
    for (const auto& c : cases) {
        const CultureInfo& culture = C(c.culture);
        EXPECT_EQ(afternoon.ToString(culture), c.afternoon) << c.culture;
        EXPECT_EQ(morning.ToString(culture), c.morning) << c.culture;
        EXPECT_EQ(DateTime::Parse(c.afternoon, culture), afternoon) << c.culture;
        EXPECT_EQ(DateTime::Parse(c.morning, culture), morning) << c.culture;
        // Year 1 must survive the trip too, and not be taken for a short form of a later year.
        EXPECT_EQ(DateTime::Parse(DateTime::MinValue().ToString(culture), culture), DateTime::MinValue()) << c.culture;
        EXPECT_EQ(DateTime::Parse(c.afternoon, culture).Kind(), DateTimeKind::Unspecified);
    }
    // Noon is 12 PM, the counterpart of the midnight case in the table.
    EXPECT_EQ(DateTime(2024, 1, 1, 12, 0, 0).ToString(C("en-US")), "1/1/2024 12:00:00 PM");
    EXPECT_EQ(DateTime::Parse("1/1/2024 12:00:00 PM", C("en-US")), DateTime(2024, 1, 1, 12, 0, 0));
}

TEST(DateTimeTextTest, TextOfOneCultureFailsInAnotherWhereTheFieldsDoNotFit) {
    DateTime date(2024, 12, 31, 15, 4, 5);
    struct Case {
        const char* writer;
        const char* reader;
    };
    // In each pair the reader has day and month the other way round from the writer. Day 31 cannot
    // be a month, so the text fails instead of giving a wrong date.
    const Case failing[] = {
        {"en-US", "fr-FR"}, {"en-US", "en-GB"}, {"en-US", "de-DE"}, {"fr-FR", "en-US"},
        {"de-DE", "en-US"}, {"en-GB", ""},      {"", "de-DE"},
    };
    for (const auto& c : failing) {
        std::string text = date.ToString(C(c.writer));
        EXPECT_FALSE(DateTime::TryParse(text, C(c.reader)).has_value()) << text << " read in " << c.reader;
    }
    // Where the day fits as a month the text reads, as another date (as it would on a phone).
    EXPECT_EQ(DateTime::Parse("05/06/2024 10:00:00", C("en-US")), DateTime(2024, 5, 6, 10, 0, 0));
    // Read day first, the same text is 5 June.
    EXPECT_EQ(DateTime::Parse("05/06/2024 10:00:00", C("fr-FR")), DateTime(2024, 6, 5, 10, 0, 0));
    // The same fields with another separator still read.
    EXPECT_EQ(DateTime::Parse("31/12/2024 15:04:05", C("de-DE")), date);
}

TEST(DateTimeTextTest, BadTextsDoNotParse) {
    // Each text breaks one thing: blank input, a month 13, 30 February, hour 24, hour 13 with PM,
    // an unknown day half, a missing year, plain words, trailing text, or two different
    // separators.
    for (const char* bad : {"", "  ", "13/13/2024", "2/30/2024", "12/31/2024 24:00:00", "12/31/2024 13:00:00 PM",
                            "12/31/2024 3:04:05 XM", "12/31", "hello", "12/31/2024 3:04:05 PM trailing", "12/31-2024"}) {
        EXPECT_FALSE(DateTime::TryParse(bad, C("en-US")).has_value()) << bad;
    }
    // Parse throws where TryParse returns an empty result.
    EXPECT_THROW(DateTime::Parse("nope", C("")), platform::FormatException);
}

TEST_F(FixedZone, RoundTripFormAndIsoInAnyCulture) {
    // 1234567 extra ticks are 0.1234567 seconds, so all seven fraction digits differ and a lost or
    // swapped one would show.
    DateTime utc(DateTime(2024, 12, 31, 15, 4, 5).Ticks() + 1234567, DateTimeKind::Utc);
    std::string text = utc.ToString("o", C("de-DE"));
    EXPECT_EQ(text, "2024-12-31T15:04:05.1234567Z");
    // Written under one culture and read under another: the round-trip form does not depend on
    // either.
    DateTime back = DateTime::Parse(text, C("fr-FR"), DateTimeStyles::RoundtripKind);
    EXPECT_EQ(back, utc);
    EXPECT_EQ(back.Kind(), DateTimeKind::Utc);
    // Without RoundtripKind a UTC text becomes local time.
    DateTime local = DateTime::Parse(text, C(""));
    EXPECT_EQ(local.Kind(), DateTimeKind::Local);
    EXPECT_EQ(local, DateTime(utc.Ticks() + TimeSpan(2, 0, 0).Ticks()));
    // 17:04:05 at two hours ahead is 15:04:05 in UTC.
    EXPECT_EQ(DateTime::Parse("2024-12-31T17:04:05+02:00", C(""), DateTimeStyles::AdjustToUniversal),
              DateTime(2024, 12, 31, 15, 4, 5));
    // The ending of the form carries the kind: nothing for unspecified, the zone's offset for
    // local, and Z for UTC as above.
    EXPECT_EQ(DateTime(2024, 1, 2, 3, 4, 5).ToString("o", C("")), "2024-01-02T03:04:05.0000000");
    EXPECT_EQ(DateTime(2024, 1, 2, 3, 4, 5, 0, DateTimeKind::Local).ToString("o", C("")), "2024-01-02T03:04:05.0000000+02:00");
    EXPECT_EQ(DateTime(2024, 1, 2, 3, 4, 5).ToString("s", C("")), "2024-01-02T03:04:05");
}

TEST(DateTimeTextTest, CustomPatterns) {
    DateTime d(2024, 3, 5, 9, 8, 7, 60);
    EXPECT_EQ(d.ToString("yyyy-MM-dd HH:mm:ss.fff", C("")), "2024-03-05 09:08:07.060");
    // Single letters do not pad, so month 3 stays 3, whereas doubled letters give 03.
    EXPECT_EQ(d.ToString("d/M/yy h:m:s tt", C("en-US")), "5/3/24 9:8:7 AM");
    // Quoted text is copied as it is, so this h is a letter and not the hour.
    EXPECT_EQ(d.ToString("HH'h'mm", C("")), "09h08");
    // Capital F drops trailing zeros: 060 milliseconds become 06. When the fraction is all zeros,
    // as in the next check, the point goes too.
    EXPECT_EQ(d.ToString("ss.FFF", C("")), "07.06");
    EXPECT_EQ(DateTime(2024, 3, 5).ToString("ss.FFF", C("")), "00");
    // A pattern of one letter names a standard form, here the culture's short date, and does not
    // mean the day number.
    EXPECT_EQ(d.ToString("d", C("de-DE")), "05.03.2024");
    EXPECT_EQ(d.ToString("t", C("en-US")), "9:08 AM");
    EXPECT_THROW(d.ToString("dddd", C("")), platform::FormatException);
    EXPECT_THROW(d.ToString("Q", C("")), platform::FormatException);
}

TEST(TimeSpanTest, ComponentsTotalsAndText) {
    TimeSpan span(1, 2, 3, 4, 5);
    EXPECT_EQ(span.Days(), 1);
    EXPECT_EQ(span.Hours(), 2);
    EXPECT_EQ(span.Minutes(), 3);
    EXPECT_EQ(span.Seconds(), 4);
    EXPECT_EQ(span.Milliseconds(), 5);
    // One day and two hours make the 26. The smaller parts are added as fractions of an hour.
    EXPECT_DOUBLE_EQ(span.TotalHours(), 26 + 3 / 60.0 + 4 / 3600.0 + 0.005 / 3600);
    EXPECT_EQ(span.ToString(), "1.02:03:04.0050000");
    TimeSpan negative = TimeSpan::FromMinutes(-90);
    // Each component carries the sign, so -90 minutes is -1 hour and -30 minutes, while the text
    // has a single leading minus.
    EXPECT_EQ(negative.Hours(), -1);
    EXPECT_EQ(negative.Minutes(), -30);
    EXPECT_EQ(negative.ToString(), "-01:30:00");
    EXPECT_EQ(TimeSpan(25, 10, 0).Hours(), 1);  // days excluded
    EXPECT_EQ(TimeSpan(25, 10, 0).Days(), 1);
    EXPECT_EQ(TimeSpan::FromSeconds(1.5).Ticks(), 15'000'000);
    // 0.00001 ms is 10 nanoseconds, a tenth of a tick.
    EXPECT_EQ(TimeSpan::FromMilliseconds(0.00001).Ticks(), 0);  // truncated to whole ticks
    EXPECT_THROW(TimeSpan::FromSeconds(std::nan("")), std::overflow_error);
    EXPECT_THROW(TimeSpan::FromDays(1e10), std::overflow_error);
    // The magnitude of the lowest tick count does not fit in a signed 64-bit integer, so the text
    // cannot be made by simply negating it.
    EXPECT_EQ(TimeSpan::MinValue().ToString(), "-10675199.02:48:05.4775808");
    EXPECT_EQ(TimeSpan::FromDuration(std::chrono::milliseconds(1500)), TimeSpan::FromSeconds(1.5));
    EXPECT_EQ((TimeSpan::FromHours(1) * 1.5), TimeSpan::FromMinutes(90));
    EXPECT_THROW(TimeSpan::MaxValue() + TimeSpan(1), std::overflow_error);
}

TEST(DateTimeTextTest, FirstLaunchTicksRoundTripAsInvariantText) {
    DateTime utc(2024, 5, 1, 8, 0, 0, 0, DateTimeKind::Utc);
    // The count has 18 digits, more than a double can hold exactly in general, so it is written
    // and read as a 64-bit integer.
    std::string text = platform::Number::ToString(utc.Ticks(), "", C(""));
    EXPECT_EQ(text, "638501472000000000");
    auto ticks = platform::Number::TryParseInt64(text, platform::NumberStyles::Integer, C(""));
    ASSERT_TRUE(ticks.has_value());
    EXPECT_EQ(DateTime(*ticks, DateTimeKind::Utc), utc);
}

}  // namespace
