/*
 * Pins the text shown for currency amounts, first from the formatter alone and then through the
 * CurrencyLine template that displays it. Format picks a suffix by thousands and keeps at most one
 * decimal. An integer passed to SetCount goes through that format, whereas a string is written as
 * given.
 */
#include <gtest/gtest.h>

#include <cstdint>
#include <limits>
#include <string>

#include "engine/ContentLog.h"
#include "engine/Instantiate.h"
#include "engine/Resources.h"
#include "engine/Template.h"
#include "support/game/GameTestFixture.h"
#include "ui/CurrencyLine.h"
#include "ui/CurrencyStr.h"

namespace {

TEST(CurrencyStrTest, FormatsEveryRangeOfTheAmountTable) {
    struct Case {
        int32_t value;
        const char* text;
    };
    // The decimal is the remainder's hundreds digit, cut and not rounded: 12345 is 12 with 345
    // left, giving 12.3K, while 12034 leaves 34 and shows 12K. Cutting also keeps 999999 at
    // 999.9K, where rounding would reach 1000K.
    const Case cases[] = {
        {0, "0"},
        {7, "7"},
        {999, "999"},
        {-5, "-5"},
        {-1000, "-1000"},  // negatives are never abbreviated
        {std::numeric_limits<int32_t>::min(), "-2147483648"},
        {1000, "1K"},
        {1050, "1K"},      // a remainder below 100 shows no decimal
        {1099, "1K"},
        {1100, "1.1K"},
        {1999, "1.9K"},    // truncated, never rounded up
        {12034, "12K"},
        {12345, "12.3K"},
        {999999, "999.9K"},
        {1000000, "1M"},
        {1234567, "1.2M"},
        {999999999, "999.9M"},
        {1000000000, "1B"},
        {std::numeric_limits<int32_t>::max(), "2.1B"},
    };
    for (const Case& c : cases) EXPECT_EQ(CurrencyStr::Format(c.value), c.text) << c.value;
}

// The table reaches further than a 32-bit amount can, since the largest one is 2.1B. Case matters:
// q and Q, like s and S, are separate entries.
TEST(CurrencyStrTest, KeepsTheWholeSuffixTable) {
    const auto& letters = CurrencyStr::Letters();
    const std::string expected[] = {"", "K", "M", "B", "T", "q", "Q", "s", "S", "O", "N"};
    // Fatal on a mismatch, because the loop indexes both lists by the first one's size.
    ASSERT_EQ(letters.size(), std::size(expected));
    for (size_t i = 0; i < letters.size(); ++i) EXPECT_EQ(letters[i], expected[i]) << i;
}

// Adds nothing to GameTest; it gives these tests their own suite name on top of the game set-up.
class CurrencyLineTest : public outpost::gametest::GameTest {};

TEST_F(CurrencyLineTest, TheLineTemplateWritesAbbreviatedOrReadyMadeCounts) {
    // Drops cached resources and resets the counter, so the zero checked below covers a fresh load
    // of this template.
    engine::Resources::UnloadAll();
    engine::ContentLog::ResetErrorCount();
    const auto* original = engine::Resources::Load<engine::Template>("Templates/UI/CurrencyLine");
    ASSERT_NE(original, nullptr);
    CurrencyLine* line = engine::Instantiate(original)->GetComponent<CurrencyLine>();
    ASSERT_NE(line, nullptr);
    EXPECT_EQ(engine::ContentLog::ErrorCount(), 0);
    line->SetCount(15300);
    EXPECT_EQ(line->m_CountText->GetText(), "15.3K");
    // An explicit std::string selects the text overload, so the plus sign survives and nothing is
    // abbreviated.
    line->SetCount(std::string("+12"));
    EXPECT_EQ(line->m_CountText->GetText(), "+12");
    line->SetColor(engine::Color(1.0f, 0.0f, 0.0f, 1.0f));
    EXPECT_EQ(line->m_CountText->GetColor().r, 1.0f);
    EXPECT_EQ(line->m_CountText->GetColor().g, 0.0f);
    line->SetIcon(nullptr);  // a missing sprite leaves the icon empty
    EXPECT_EQ(line->m_Icon->GetSprite(), nullptr);
    engine::Resources::UnloadAll();
}

}  // namespace
