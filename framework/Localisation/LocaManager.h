#pragma once

#include <set>
#include <string>
#include <string_view>

#include "engine/Application.h"
#include "engine/Event.h"
#include "engine/FieldVisitor.h"
#include "engine/Font.h"
#include "engine/Ref.h"
#include "framework/Localisation/LocaFile.h"
#include "framework/Localisation/LocaXml.h"
#include "framework/Singleton/SingletonMB.h"

// The texts shown to the player, by key, in the device's language, and the font of every
// label. The language file is chosen once, from the device language, when the first text
// is needed; a change of language takes effect at the next start. Survives scene loads.
class LocaManager : public SingletonMB<LocaManager> {
public:
    static constexpr std::string_view loadPathPrefix = "LocFiles/";
    static constexpr std::string_view c_Undefined = "Undefined";

    // Designer-set: the main font of every label (its fallback list is replaced at
    // initialisation) and the resource name of each language's LocaFile below "LocFiles/".
    engine::Ref<engine::Font> m_FontAsset;
    std::string DefaultFileLoadPath;
    std::string EnglishFileLoadPath;
    std::string FrenchFileLoadPath;
    std::string ChineseFileLoadPath;
    std::string GermanFileLoadPath;
    std::string HindiFileLoadPath;
    std::string IndonesianFileLoadPath;
    std::string ItalianFileLoadPath;
    std::string JapaneseFileLoadPath;
    std::string SpanishFileLoadPath;
    std::string TurkishFileLoadPath;
    std::string VietmaneseFileLoadPath;
    std::string KoreanFileLoadPath;
    std::string PortugeseFileLoadPath;
    std::string ArabicFileLoadPath;

    using Table = LocaXml::Table;

    bool m_Initialized = false;
    engine::Ref<LocaFile> m_LocaFile;
    Table m_LocaDic;

    // The localised text, or "Undefined" for a key the language file lacks (a content fault,
    // told once per key and scene).
    std::string GetText(std::string_view _Key);
    // m_FontAsset (null when none is set).
    engine::Font* GetTMPFont();
    // Builds the table, once: a build that fails is not retried.
    void Initialize();

    // The path field for a device language; `_LocaleCode` (the device locale's two-letter
    // code) decides for a language the engine does not identify.
    const std::string& LoadPathFor(engine::SystemLanguage _Language, std::string_view _LocaleCode) const;

    void Awake() override;
    void OnDestroySpecific() override;
    void Fields(engine::FieldVisitor& _Visitor) override;

private:
    // Keys already told missing since the last scene load.
    std::set<std::string, std::less<>> m_MissingKeys;
    engine::Subscription m_SceneLoaded;

    LocaFile* LoadLocaFile(const std::string& _Path);
};
