/*
 * Checks how LocaManager picks a language file, builds its text table and font fallbacks from it,
 * and serves the labels. The first request for a text or a font starts the build: the system
 * language selects a path field, the file is loaded and parsed, and later requests read the
 * finished table. Language, locale and manager fields therefore have to be set before that
 * request. The first fixture uses small test files and the second the game's own. Application
 * settings, content root and resource cache are shared by the process, so each test resets them.
 */
#include <gtest/gtest.h>

#include <set>
#include <string>
#include <vector>

#include "engine/SceneManager.h"
#include "engine/Application.h"
#include "engine/Content.h"
#include "engine/Debug.h"
#include "engine/Font.h"
#include "engine/GameObject.h"
#include "engine/Instantiate.h"
#include "engine/Resources.h"
#include "engine/Template.h"
#include "framework/Localisation/LocaManager.h"
#include "framework/Localisation/UILoca.h"
#include "framework/Localisation/UILocaFont.h"
#include "engine/UI/Text.h"
#include "flow/Services/ServicesRegistration.h"
#include "platform/device/DeviceLocale.h"
#include "support/game/GameTestFixture.h"

using engine::SystemLanguage;

namespace {

// The build defines OUTPOST_CONTENT_DIR as the game's content directory; the test files are
// reached from its parent.
std::string GameTestContent() { return std::string(OUTPOST_CONTENT_DIR) + "/../tests/game/content"; }

class LocaManagerTest : public outpost::gametest::GameTest {
protected:
    void SetUp() override {
        GameTest::SetUp();
        RegisterLocalisationSoundAndDeviceServices();
        engine::Content::SetRoot(GameTestContent());
        // Emptied after the root has changed, so that a file cached from the game's content is not
        // returned for the same path.
        engine::Resources::UnloadAll();
        engine::Application::ResetSettings();
        platform::DeviceLocale::Reset();
    }
    void TearDown() override {
        GameTest::TearDown();
        // Drops the test files together with their root; otherwise a later test could get them
        // from the cache under the game's paths.
        engine::Resources::UnloadAll();
        engine::Content::ResetRoot();
        engine::Application::ResetSettings();
        platform::DeviceLocale::Reset();
    }

    // A manager over the test files: Default, English, French and Hindi exist; every other
    // language names a file that does not.
    LocaManager* NewManager() {
        auto* loca = engine::GameObject::Create("LocaManager")->AddComponent<LocaManager>();
        // The fields can be filled in after AddComponent because the manager loads nothing until
        // its first request.
        loca->m_FontAsset = engine::Resources::Load<engine::Font>("Fonts/Main");
        loca->DefaultFileLoadPath = "Default";
        loca->EnglishFileLoadPath = "English";
        loca->FrenchFileLoadPath = "French";
        loca->HindiFileLoadPath = "Hindi";
        loca->GermanFileLoadPath = "German";
        return loca;
    }
    static std::vector<std::string> FontNames(const std::vector<engine::Ref<engine::Font>>& fonts) {
        std::vector<std::string> out;
        // Paths make a failed comparison readable, and an empty reference gets its own mark
        // instead of being followed.
        for (const auto& f : fonts) out.push_back(f ? f->Path() : "<null>");
        return out;
    }
};

}  // namespace

TEST_F(LocaManagerTest, EveryDeviceLanguageHasItsPathField) {
    auto* loca = engine::GameObject::Create("LocaManager")->AddComponent<LocaManager>();
    // Each field names itself, so the chosen field can be read back.
    loca->DefaultFileLoadPath = "Default";
    loca->EnglishFileLoadPath = "English";
    loca->FrenchFileLoadPath = "French";
    loca->ChineseFileLoadPath = "Chinese";
    loca->GermanFileLoadPath = "German";
    loca->HindiFileLoadPath = "Hindi";
    loca->IndonesianFileLoadPath = "Indonesian";
    loca->ItalianFileLoadPath = "Italian";
    loca->JapaneseFileLoadPath = "Japanese";
    loca->SpanishFileLoadPath = "Spanish";
    loca->TurkishFileLoadPath = "Turkish";
    // The values repeat the field names letter for letter, so the table below expects the same
    // spellings.
    loca->VietmaneseFileLoadPath = "Vietmanese";
    loca->KoreanFileLoadPath = "Korean";
    loca->PortugeseFileLoadPath = "Portugese";
    loca->ArabicFileLoadPath = "Arabic";
    struct Case {
        SystemLanguage language;
        const char* code;
        const char* field;
    };
    // The three Chinese values share one field, and a language without a field gets Default. The
    // locale code is looked at only for Unknown, and of the codes tried only "hi" in lower case
    // leads to a file of its own.
    const Case cases[] = {
        {SystemLanguage::Arabic, "", "Arabic"},
        {SystemLanguage::Chinese, "", "Chinese"},
        {SystemLanguage::ChineseSimplified, "", "Chinese"},
        {SystemLanguage::ChineseTraditional, "", "Chinese"},
        {SystemLanguage::English, "", "English"},
        {SystemLanguage::French, "", "French"},
        {SystemLanguage::German, "", "German"},
        {SystemLanguage::Indonesian, "", "Indonesian"},
        {SystemLanguage::Italian, "", "Italian"},
        {SystemLanguage::Japanese, "", "Japanese"},
        {SystemLanguage::Korean, "", "Korean"},
        {SystemLanguage::Portuguese, "", "Portugese"},
        {SystemLanguage::Spanish, "", "Spanish"},
        {SystemLanguage::Turkish, "", "Turkish"},
        {SystemLanguage::Vietnamese, "", "Vietmanese"},
        {SystemLanguage::Hindi, "", "Hindi"},
        {SystemLanguage::Dutch, "", "Default"},
        {SystemLanguage::Polish, "", "Default"},
        {SystemLanguage::Russian, "", "Default"},
        {SystemLanguage::Swedish, "", "Default"},
        {SystemLanguage::Thai, "", "Default"},
        {SystemLanguage::Unknown, "hi", "Hindi"},
        {SystemLanguage::Unknown, "HI", "Default"},  // exact, case-sensitive
        {SystemLanguage::Unknown, "fr", "Default"},
        {SystemLanguage::Unknown, "", "Default"},
        {SystemLanguage::English, "hi", "English"},  // the code matters only for an unknown language
    };
    for (const auto& c : cases) {
        EXPECT_EQ(loca->LoadPathFor(c.language, c.code), c.field)
            << static_cast<int>(c.language) << " / \"" << c.code << "\"";
    }
}

TEST_F(LocaManagerTest, FrenchDeviceLogsItsLanguageAndUsesTheFrenchFile) {
    engine::Application::SetSystemLanguage(SystemLanguage::French);
    LocaManager* loca = NewManager();
    // Cleared after the manager is made, so the list below holds only what the first request logs.
    m_Log.Clear();
    EXPECT_EQ(loca->GetText("WHO"), "french");
    EXPECT_EQ(m_Log.Lines(engine::LogType::Log), std::vector<std::string>{"[LocaManager] Set language : [French]"});
    // The device locale is not even queried when the system language is known.
    EXPECT_EQ(platform::DeviceLocale::QueryCount(), 0);
    ASSERT_TRUE(loca->m_LocaFile);
    // The path fields hold bare names; the manager puts "LocFiles/" in front of them.
    EXPECT_EQ(loca->m_LocaFile->Path(), "LocFiles/French");
}

TEST_F(LocaManagerTest, UnidentifiedLanguageFallsBackOnTheLocaleCode) {
    struct Case {
        const char* code;
        const char* text;
    };
    // "hi" has a path of its own, while "de" goes straight to the default file although the German
    // field is set: the locale code does not select it.
    for (const Case c : {Case{"hi", "hindi"}, Case{"de", "default"}}) {
        engine::Application::SetSystemLanguage(SystemLanguage::Unknown);
        platform::DeviceLocale::Set(c.code);
        LocaManager* loca = NewManager();
        m_Log.Clear();
        EXPECT_EQ(loca->GetText("WHO"), c.text) << c.code;
        EXPECT_EQ(m_Log.Lines(engine::LogType::Log),
                  (std::vector<std::string>{"[LocaManager] Set language : [Unknown]",
                                            std::string("[LocaManager] Fallback language : [") + c.code + "]"}));
        // A manager builds its table only once, so the second case needs a new one, and the old
        // one is removed first.
        engine::Object::Destroy(loca->GetGameObject());
    }
}

TEST_F(LocaManagerTest, AMissingKeyReadsUndefinedAndIsToldOncePerKeyAndScene) {
    LocaManager* loca = NewManager();
    // Building the table here keeps the language message out of the log that is checked below.
    loca->Initialize();
    m_Log.Clear();
    for (int frame = 0; frame < 3; ++frame) {  // a label asks every frame: told once
        EXPECT_EQ(loca->GetText("NOT_A_KEY"), "Undefined");
        EXPECT_EQ(loca->GetText(""), "Undefined");
    }
    EXPECT_EQ(loca->GetText("GREETING"), "Hello from english");
    // Six failed requests give two warnings, one for each key. The empty key counts as a key like
    // the others.
    EXPECT_EQ(m_Log.Lines(engine::LogType::Warning),
              (std::vector<std::string>{"[LocaManager] No text for the key \"NOT_A_KEY\" in the language file",
                                        "[LocaManager] No text for the key \"\" in the language file"}));

    // The manager outlives the scene: the next scene that meets the key tells it again.
    m_Log.Clear();
    // Raises the scene event by hand, without loading a scene. It makes the manager forget which
    // keys it has reported, but the table stays.
    engine::SceneManager::onSceneLoaded().Invoke(nullptr);
    EXPECT_EQ(loca->GetText("NOT_A_KEY"), "Undefined");
    EXPECT_EQ(loca->GetText("NOT_A_KEY"), "Undefined");
    EXPECT_EQ(m_Log.Count(engine::LogType::Warning, "NOT_A_KEY"), 1u);
}

TEST_F(LocaManagerTest, FontRequestBuildsTheTableAndTheFallbacksAreTheLanguageFilesOnly) {
    engine::Application::SetSystemLanguage(SystemLanguage::French);
    LocaManager* loca = NewManager();
    engine::Font* font = loca->m_FontAsset.Get();
    ASSERT_NE(font, nullptr);
    // Seeds the font with fallbacks that the French file does not name. The result must hold only
    // that file's fonts, so the list has to be replaced and not extended.
    font->FallbackFontTable() = {engine::Resources::Load<engine::Font>("Fonts/Stale"),
                                 engine::Resources::Load<engine::Font>("Fonts/Latin")};
    // No text has been requested yet: asking for the font is enough to build the table.
    EXPECT_EQ(loca->GetTMPFont(), font);
    EXPECT_TRUE(loca->m_Initialized);
    // The two entries of the French test file, WHO and GREETING.
    EXPECT_EQ(loca->m_LocaDic.size(), 2u);
    EXPECT_EQ(FontNames(font->FallbackFontTable()), (std::vector<std::string>{"Fonts/Accents", "Fonts/Symbols"}));
}

TEST_F(LocaManagerTest, TheTableIsBuiltOnceEvenWhenTheLanguageChanges) {
    LocaManager* loca = NewManager();
    EXPECT_EQ(loca->GetText("WHO"), "english");
    // The change comes after the build. The text stays English and nothing is logged, so the
    // language is not chosen a second time.
    engine::Application::SetSystemLanguage(SystemLanguage::French);
    m_Log.Clear();
    EXPECT_EQ(loca->GetText("WHO"), "english");
    EXPECT_EQ(loca->GetTMPFont(), loca->m_FontAsset.Get());
    EXPECT_TRUE(m_Log.Entries().empty());
}

TEST_F(LocaManagerTest, MissingLanguageFileFallsBackToTheDefaultFile) {
    engine::Application::SetSystemLanguage(SystemLanguage::German);
    LocaManager* loca = NewManager();
    EXPECT_EQ(loca->GetText("WHO"), "default");
    // The path that failed is logged as an error, and the request is still answered from the
    // Default file.
    EXPECT_EQ(m_Log.Lines(engine::LogType::Error),
              std::vector<std::string>{"[LocaManager] No localisation file at LocFiles/German"});
}

TEST_F(LocaManagerTest, FailedBuildIsNotRetried) {
    LocaManager* loca = NewManager();
    // This file can be loaded but carries no document. Unlike a file that is not found, it does
    // not lead to the Default file, so every text reads "Undefined".
    loca->EnglishFileLoadPath = "NoDocument";
    loca->m_FontAsset = nullptr;  // no font is no failure
    EXPECT_EQ(loca->GetText("WHO"), "Undefined");
    EXPECT_EQ(loca->GetTMPFont(), nullptr);
    EXPECT_EQ(loca->GetText("GREETING"), "Undefined");
    EXPECT_EQ(m_Log.Lines(engine::LogType::Error),
              std::vector<std::string>{"[LocaManager] The localisation file LocFiles/NoDocument has no document"});
    // Three requests give one language message and one error: a failed build counts as done, so
    // labels asking each frame do not load the file again.
    EXPECT_EQ(m_Log.Count("[LocaManager] Set language"), 1u);
}

TEST_F(LocaManagerTest, ManagerSurvivesSceneLoads) {
    LocaManager* loca = NewManager();
    // Checked before Initialize: the object is already persistent once the component has been
    // added, so it outlives a scene change even if nothing has been requested.
    EXPECT_TRUE(loca->GetGameObject()->IsPersistent());
    loca->Initialize();
    UnloadScene();
    EXPECT_EQ(LocaManager::Instance(), loca);
    EXPECT_EQ(loca->GetText("WHO"), "english");
}

TEST_F(LocaManagerTest, LabelsTakeTheTextOfTheirKeyAndTheLanguagesFont) {
    engine::Application::SetSystemLanguage(SystemLanguage::French);
    LocaManager* loca = NewManager();
    auto* label = engine::GameObject::Create("Title");
    auto* text = label->AddComponent<engine::UI::Text>();
    text->SetFont(engine::Resources::Load<engine::Font>("Fonts/Default"));
    // m_TMPText is left unset here, and the label still writes to the Text on its own object. The
    // second label below names its Text explicitly.
    label->AddComponent<UILoca>()->m_LocaKey = "GREETING";
    label->AddComponent<UILocaFont>();
    auto* other = engine::GameObject::Create("Other");
    auto* otherText = other->AddComponent<engine::UI::Text>();
    auto* otherLoca = other->AddComponent<UILoca>();
    otherLoca->m_LocaKey = "NO_SUCH_KEY";
    otherLoca->m_TMPText = otherText;
    EXPECT_FALSE(loca->m_Initialized);  // nothing happens before the first request

    Rt().Step(1.0 / 60.0);
    EXPECT_EQ(text->GetText(), "Hello from french");
    EXPECT_EQ(text->GetFont(), loca->m_FontAsset.Get());
    EXPECT_EQ(otherText->GetText(), "Undefined");
    // Two text labels and a font label made their requests in this frame, but the language was
    // chosen once, by whichever came first.
    EXPECT_EQ(m_Log.Count("[LocaManager] Set language"), 1u);

    // Without a font the label keeps its own.
    loca->m_FontAsset = nullptr;
    auto* plain = engine::GameObject::Create("Plain");
    auto* plainText = plain->AddComponent<engine::UI::Text>();
    plainText->SetFont(engine::Resources::Load<engine::Font>("Fonts/Default"));
    plain->AddComponent<UILocaFont>();
    // The table is built by now, so this step shows only what the new font label does when the
    // manager returns null.
    Rt().Step(1.0 / 60.0);
    EXPECT_EQ(plainText->GetFont()->Path(), "Fonts/Default");
}

TEST_F(LocaManagerTest, FontLabelStartingFirstBuildsTheTable) {
    LocaManager* loca = NewManager();
    auto* label = engine::GameObject::Create("Title");
    label->AddComponent<engine::UI::Text>();
    // There is no UILoca here, so the only request comes from the font label.
    label->AddComponent<UILocaFont>();
    Rt().Step(1.0 / 60.0);
    EXPECT_TRUE(loca->m_Initialized);
    // The device counts as English after the reset, and the English test file names Latin as its
    // only fallback.
    EXPECT_EQ(FontNames(loca->m_FontAsset->FallbackFontTable()), std::vector<std::string>{"Fonts/Latin"});
}

// The game's own localisation files.
class GameLocalisationFilesTest : public LocaManagerTest {
protected:
    // The base SetUp has just emptied the resource cache, so putting the root back here is enough
    // for the loads that follow to reach the game's files.
    void SetUp() override {
        LocaManagerTest::SetUp();
        engine::Content::ResetRoot();
    }
    // Parses a file without a manager, since a manager holds only the language it has chosen. The
    // checks are EXPECT because ASSERT cannot be used in a function that returns a value; after a
    // failure the caller gets the table as far as it was filled.
    static LocaXml::Table Read(const std::string& language) {
        auto* file = engine::Resources::Load<LocaFile>("LocFiles/" + language);
        EXPECT_TRUE(file && file->m_File) << language;
        LocaXml::Table table;
        if (file && file->m_File) {
            EXPECT_TRUE(LocaXml::Parse(file->m_File->Text(), file->Path(), table));
        }
        return table;
    }
    // Collects each percent sign with the character after it, so "NIV %v" gives {"%v"}. A multiset
    // ignores the order, which a translation may change, but counts repeats: a text with two "%v"
    // does not match one with a single "%v". A percent sign at the very end is left out.
    static std::multiset<std::string> Placeholders(const std::string& text) {
        std::multiset<std::string> out;
        for (size_t i = text.find('%'); i != std::string::npos && i + 1 < text.size(); i = text.find('%', i + 1)) {
            out.insert(text.substr(i, 2));
        }
        return out;
    }
};

TEST_F(GameLocalisationFilesTest, EnglishAndFrenchHaveTheSameKeysAndPlaceholders) {
    LocaXml::Table english = Read("English");
    LocaXml::Table french = Read("French");
    EXPECT_GT(english.size(), 50u);
    EXPECT_TRUE(m_Log.Entries().empty());  // no data errors
    // Every English key must be in the French table. Together with the equal sizes checked after
    // the loop, this also rules out French keys that English does not have.
    for (const auto& [key, text] : english) {
        auto it = french.find(key);
        // Stops the test here, because the next lines read through the iterator.
        ASSERT_NE(it, french.end()) << key << " has no French text";
        EXPECT_FALSE(it->second.empty()) << key;
        EXPECT_EQ(Placeholders(text), Placeholders(it->second)) << key;
    }
    EXPECT_EQ(english.size(), french.size());
}

TEST_F(GameLocalisationFilesTest, TheManagerTemplateReadsTheDeviceLanguage) {
    engine::Application::SetSystemLanguage(SystemLanguage::French);
    auto* original = engine::Resources::Load<engine::Template>("Templates/LocaManager");
    ASSERT_NE(original, nullptr);
    engine::GameObject* object = engine::Instantiate(original);
    auto* loca = object->GetComponent<LocaManager>();
    ASSERT_NE(loca, nullptr);
    EXPECT_EQ(loca->GetText("RATE_NOT_NOW"), "Plus tard");
    // The placeholder comes back as it stands in the file; GetText does not fill it in.
    EXPECT_EQ(loca->GetText("UPGRADE_LEVEL"), "NIV %v");
    ASSERT_NE(loca->GetTMPFont(), nullptr);
    EXPECT_EQ(loca->GetTMPFont()->Path(), "Fonts/Main");

    // A language without its own file reads English.
    engine::Object::Destroy(object);
    engine::Application::SetSystemLanguage(SystemLanguage::Japanese);
    loca = engine::Instantiate(original)->GetComponent<LocaManager>();
    EXPECT_EQ(loca->GetText("RATE_NOT_NOW"), "Not now");
    // A path without a file would have logged an error, as in the German case above. The empty
    // list shows that the template's Japanese setting leads to an existing file.
    EXPECT_TRUE(m_Log.Lines(engine::LogType::Error).empty());
}
