/*
 * Feeds small XML documents to LocaXml::Parse and checks its two results together: the table it
 * fills and the messages it logs. A fresh log capture is opened before each parse, so the entries
 * compared come from that parse alone. The cases run from a well-formed document, through faulty
 * entries that cost only themselves, to documents refused as a whole.
 */
#include <gtest/gtest.h>

#include <string>
#include <unordered_map>
#include <vector>

#include "engine/Debug.h"
#include "framework/Localisation/LocaXml.h"

using Table = LocaXml::Table;

TEST(LocaXmlTest, EveryChildElementGivesItsNameAndTextContent) {
    const char* xml = R"(<?xml version="1.0" encoding="utf-8"?>
<resources>
  <!-- planet names -->
  <string name="PLANET_1">Kepler</string>
  <text name="AMP" comment="ignored">Fish &amp; chips &lt;3</text>
  <string name="CDATA"><![CDATA[<b>%v</b> left]]></string>
  <string name="NESTED">Tap <b>here</b> now</string>
  <string name="BLANKS">  two  spaces  </string>
  <string name="EMPTY"></string>
  <string name="UTF8">Vaisseau réparé ✓</string>
</resources>)";
    engine::LogCapture log;
    Table table;
    ASSERT_TRUE(LocaXml::Parse(xml, "LocFiles/Test", table));
    // The tag name plays no part, so <text> counts like <string>. Inner tags are dropped but their
    // text stays, and blanks are not trimmed.
    const Table expected = {
        {"PLANET_1", "Kepler"},
        {"AMP", "Fish & chips <3"},
        {"CDATA", "<b>%v</b> left"},
        {"NESTED", "Tap here now"},
        {"BLANKS", "  two  spaces  "},
        {"EMPTY", ""},
        {"UTF8", "Vaisseau réparé ✓"},
    };
    EXPECT_EQ(table, expected);
    EXPECT_TRUE(log.Entries().empty());
}

TEST(LocaXmlTest, DataErrorsAreLoggedAndTheRestStillLoads) {
    const char* xml = R"(<resources>
  <string name="A">first</string>
  <string>no key</string>
  <string name="A">second</string>
  <string name="B">b</string>
</resources>)";
    engine::LogCapture log;
    Table table;
    ASSERT_TRUE(LocaXml::Parse(xml, "LocFiles/Test", table));
    // The second "A" cannot overwrite the first, and Parse still returns true because a faulty
    // element costs only itself.
    EXPECT_EQ(table, (Table{{"A", "first"}, {"B", "b"}}));
    EXPECT_EQ(log.Lines(engine::LogType::Warning),
              (std::vector<std::string>{
                  "[LocaManager] An element <string> without a \"name\" attribute in LocFiles/Test is skipped",
                  "[LocaManager] Duplicate key : [A] in LocFiles/Test, the first text is kept"}));
}

TEST(LocaXmlTest, UnreadableDocumentsGiveNoTexts) {
    struct Case {
        const char* xml;
        const char* error;
    };
    // In order: a root left unclosed, no content at all, and well-formed XML under the wrong root.
    const Case cases[] = {
        {"<resources><string name=\"A\">a</string>", "[LocaManager] Cannot read the localisation file LocFiles/Bad : "},
        {"", "[LocaManager] Cannot read the localisation file LocFiles/Bad : "},
        {"<strings><string name=\"A\">a</string></strings>",
         "[LocaManager] The localisation file LocFiles/Bad has no \"resources\" root"},
    };
    for (const auto& c : cases) {
        engine::LogCapture log;
        Table table;
        EXPECT_FALSE(LocaXml::Parse(c.xml, "LocFiles/Bad", table)) << c.xml;
        EXPECT_TRUE(table.empty()) << c.xml;
        auto errors = log.Lines(engine::LogType::Error);
        ASSERT_EQ(errors.size(), 1u) << c.xml;
        // Searching backwards from position 0 can match only at the start, so this is a prefix
        // test and the detail after the colon stays free.
        EXPECT_EQ(errors[0].rfind(c.error, 0), 0u) << errors[0];
    }
}
