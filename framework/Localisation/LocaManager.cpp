/*
 * Picks a language file from the device language, loads its texts into a table and gives the main
 * font that file's fallback fonts. Initialize does all of this, and the first call to GetText or
 * GetTMPFont triggers it if it has not run yet. Later lookups work from the table. Missing keys
 * are remembered until a scene finishes loading, which keeps repeated requests from flooding the
 * log.
 */
#include "framework/Localisation/LocaManager.h"

#include "engine/Debug.h"
#include "engine/Resources.h"
#include "engine/SceneManager.h"
#include "platform/device/DeviceLocale.h"

using engine::SystemLanguage;

namespace {

// The number stands in for a value that has no registered name, so the log line still identifies
// the language.
std::string LanguageName(SystemLanguage _Language) {
    std::string_view name = OutpostEnumNames(_Language).NameOf(static_cast<int64_t>(_Language));
    return name.empty() ? std::to_string(static_cast<int>(_Language)) : std::string(name);
}

}  // namespace

void LocaManager::Awake() {
    engine::Object::DontDestroyOnLoad(GetGameObject());
    // The manager outlives scenes; a missing key is told again in each scene that meets it.
    m_SceneLoaded = engine::SceneManager::onSceneLoaded().Subscribe([this](engine::Scene*) { m_MissingKeys.clear(); });
}

// The scene handler captures this, so it must not outlive the manager.
void LocaManager::OnDestroySpecific() { m_SceneLoaded.Unsubscribe(); }

void LocaManager::Fields(engine::FieldVisitor& _Visitor) {
    _Visitor.Field("m_FontAsset", m_FontAsset);
    _Visitor.Field("DefaultFileLoadPath", DefaultFileLoadPath);
    _Visitor.Field("EnglishFileLoadPath", EnglishFileLoadPath);
    _Visitor.Field("FrenchFileLoadPath", FrenchFileLoadPath);
    _Visitor.Field("ChineseFileLoadPath", ChineseFileLoadPath);
    _Visitor.Field("GermanFileLoadPath", GermanFileLoadPath);
    _Visitor.Field("HindiFileLoadPath", HindiFileLoadPath);
    _Visitor.Field("IndonesianFileLoadPath", IndonesianFileLoadPath);
    _Visitor.Field("ItalianFileLoadPath", ItalianFileLoadPath);
    _Visitor.Field("JapaneseFileLoadPath", JapaneseFileLoadPath);
    _Visitor.Field("SpanishFileLoadPath", SpanishFileLoadPath);
    _Visitor.Field("TurkishFileLoadPath", TurkishFileLoadPath);
    _Visitor.Field("VietmaneseFileLoadPath", VietmaneseFileLoadPath);
    _Visitor.Field("KoreanFileLoadPath", KoreanFileLoadPath);
    _Visitor.Field("PortugeseFileLoadPath", PortugeseFileLoadPath);
    _Visitor.Field("ArabicFileLoadPath", ArabicFileLoadPath);
}

// Returns a reference to a member, so no string is copied. A path field left empty is returned as
// it is and not replaced by the default path.
const std::string& LocaManager::LoadPathFor(SystemLanguage _Language, std::string_view _LocaleCode) const {
    switch (_Language) {
        case SystemLanguage::Arabic: return ArabicFileLoadPath;
        case SystemLanguage::Chinese:
        case SystemLanguage::ChineseSimplified:
        case SystemLanguage::ChineseTraditional: return ChineseFileLoadPath;
        case SystemLanguage::English: return EnglishFileLoadPath;
        case SystemLanguage::French: return FrenchFileLoadPath;
        case SystemLanguage::German: return GermanFileLoadPath;
        case SystemLanguage::Indonesian: return IndonesianFileLoadPath;
        case SystemLanguage::Italian: return ItalianFileLoadPath;
        case SystemLanguage::Japanese: return JapaneseFileLoadPath;
        case SystemLanguage::Korean: return KoreanFileLoadPath;
        case SystemLanguage::Portuguese: return PortugeseFileLoadPath;
        case SystemLanguage::Spanish: return SpanishFileLoadPath;
        case SystemLanguage::Turkish: return TurkishFileLoadPath;
        case SystemLanguage::Vietnamese: return VietmaneseFileLoadPath;
        // Phones the engine cannot name Hindi on report a locale code instead.
        case SystemLanguage::Hindi: return HindiFileLoadPath;
        // The locale code counts only in this case: Unknown with "hi" gives the Hindi path,
        // Unknown with "sv" the default one.
        case SystemLanguage::Unknown: return _LocaleCode == "hi" ? HindiFileLoadPath : DefaultFileLoadPath;
        default: return DefaultFileLoadPath;
    }
}

// A path of "Fr" loads "LocFiles/Fr". On failure the error is logged here and null returned, which
// leaves the choice of a fallback to Initialize.
LocaFile* LocaManager::LoadLocaFile(const std::string& _Path) {
    std::string resource = std::string(loadPathPrefix) + _Path;
    auto* file = engine::Resources::Load<LocaFile>(resource);
    if (!file) engine::Debug::LogError("[LocaManager] No localisation file at " + resource);
    return file;
}

void LocaManager::Initialize() {
    // Set before any work, so that a failed load still counts as done and later text requests do
    // not load and log again.
    m_Initialized = true;
    SystemLanguage language = engine::Application::GetSystemLanguage();
    engine::Debug::Log("[LocaManager] Set language : [" + LanguageName(language) + "]");
    std::string code;
    if (language == SystemLanguage::Unknown) {
        // The locale is read just for a language the engine cannot name; otherwise code stays
        // empty and LoadPathFor ignores it.
        code = platform::DeviceLocale::TwoLetterCode();
        engine::Debug::Log("[LocaManager] Fallback language : [" + code + "]");
    }
    const std::string& path = LoadPathFor(language, code);
    LocaFile* file = LoadLocaFile(path);
    // A language without its file still gets readable texts: those of the default file.
    if (!file && path != DefaultFileLoadPath) file = LoadLocaFile(DefaultFileLoadPath);
    m_LocaFile = file;

    if (engine::Font* font = m_FontAsset.Get()) {
        auto& fallbacks = font->FallbackFontTable();
        // Clearing first keeps a repeated call from piling up fallbacks, and leaves the list empty
        // when no file was loaded.
        fallbacks.clear();
        if (file) fallbacks.insert(fallbacks.end(), file->FallbackFontAssets().begin(), file->FallbackFontAssets().end());
    }

    // Parse keeps keys that are already in the table, so old texts must go first or they would win
    // over the new ones.
    m_LocaDic.clear();
    if (!file) return;
    if (!file->m_File) {
        engine::Debug::LogError("[LocaManager] The localisation file " + file->Path() + " has no document");
        return;
    }
    // The result can be ignored: on failure Parse has logged the reason and added nothing, so
    // lookups yield "Undefined".
    LocaXml::Parse(file->m_File->Text(), file->Path(), m_LocaDic);
}

std::string LocaManager::GetText(std::string_view _Key) {
    if (!m_Initialized) Initialize();
    auto it = m_LocaDic.find(_Key);
    if (it != m_LocaDic.end()) return it->second;
    if (m_MissingKeys.find(_Key) == m_MissingKeys.end()) {
        m_MissingKeys.emplace(_Key);
        engine::Debug::LogWarning("[LocaManager] No text for the key \"" + std::string(_Key) + "\" in the language file");
    }
    return std::string(c_Undefined);
}

// Initialises first, so that the font is handed out with its fallback list already set for the
// language.
engine::Font* LocaManager::GetTMPFont() {
    if (!m_Initialized) Initialize();
    return m_FontAsset.Get();
}
