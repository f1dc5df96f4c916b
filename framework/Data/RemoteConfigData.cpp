/*
 * Gives the game one place to read its tunable values. A process-wide flag picks the source: the
 * asset's own fields when InsideEditor is true, the DVR tunables otherwise. Init makes an asset
 * the current instance, and ResetInstance clears it before the first scene of a run. Most values
 * are read afresh at each call, but the space capsule config is parsed once and cached in the
 * asset.
 */
#include "framework/Data/RemoteConfigData.h"

#include <stdexcept>

#include "engine/Debug.h"
#include "engine/Ref.h"
#include "engine/Resources.h"
#include "engine/RuntimeInitialize.h"
#include "engine/TypeRegistration.h"
#include "framework/Tunables/DVR.h"
#include "framework/Utils/RegexUnescape.h"
#include "framework/Utils/Utilities.h"

namespace Data {
namespace {

// Weak: the resources own the asset, and an unloaded asset reads as no instance.
engine::Ref<RemoteConfigData>& CurrentInstance() {
    // Created on the first call, so it does not depend on the initialisation order of other
    // statics.
    static engine::Ref<RemoteConfigData> instance;
    return instance;
}

bool& InsideEditorFlag() {
    static bool insideEditor = false;
    return insideEditor;
}

}  // namespace

RemoteConfigData* RemoteConfigData::Instance() { return CurrentInstance().Get(); }

// The asset can stay loaded after it stops being current, so its parsed config is dropped too.
// That has to happen before the reference is reset, while the asset can still be reached.
void RemoteConfigData::ResetInstance() {
    auto& instance = CurrentInstance();
    if (instance) instance->_spaceCapsuleRemoteConfig.reset();
    instance.Reset();
}

// The latest caller wins: an earlier instance is replaced without its cache being cleared.
void RemoteConfigData::Init() { CurrentInstance() = this; }

// Enabling the asset discards the parsed config, so the next read parses the source again.
void RemoteConfigData::OnEnable() { _spaceCapsuleRemoteConfig.reset(); }

// Loading alone does not make the asset current; Init does that.
RemoteConfigData* RemoteConfigData::LoadFromResources() {
    return engine::Resources::Load<RemoteConfigData>(c_ResourcePath);
}

bool RemoteConfigData::InsideEditor() { return InsideEditorFlag(); }
// The flag is shared by all instances and starts false, so the tunables are the default source.
void RemoteConfigData::SetInsideEditor(bool insideEditor) { InsideEditorFlag() = insideEditor; }

float RemoteConfigData::RVBubbleTimerThreshold() const {
    return InsideEditor() ? rvBubbleTimerThreshold : static_cast<float>(DVR::RV_BUBBLETIMER_THRESHOLD());
}

float RemoteConfigData::RVBubbleTimerTimeChunk() const {
    return InsideEditor() ? rvBubbleTimerTimeChunk : static_cast<float>(DVR::RV_BUBBLETIMER_TIMECHUNK());
}

// A chunk of zero or less means that chunks are not in use.
bool RemoteConfigData::UseRvBubbleTimerTimeChunk() const { return RVBubbleTimerTimeChunk() > 0; }

// The flag tells whether the reduction takes the whole remaining timer. With a chunk of 300, a
// timer of 700 gives {false, 300}, while 500 is under two chunks and gives {true, 500}, so no
// remainder shorter than a chunk is left over.
std::pair<bool, float> RemoteConfigData::GetBubbleRVTimeReduction(float timer) const {
    const float chunk = RVBubbleTimerTimeChunk();
    if (timer >= 2 * chunk) return {false, chunk};
    return {true, timer};
}

std::string RemoteConfigData::RepairableConfigWorld1() const {
    return InsideEditor() ? repairableConfigWorld1 : DVR::REPAIRABLES_CONFIG_WORLD1();
}

// The returned reference points into the cache and is valid until ResetInstance or OnEnable clears
// it. Changing the editor flag after the first read has no effect until then.
const Data::SpaceCapsuleRemoteConfig& RemoteConfigData::SpaceCapsuleRemoteConfig() {
    if (_spaceCapsuleRemoteConfig) return *_spaceCapsuleRemoteConfig;
    std::string text;
    // Names the origin of the text, so that a report about a bad payload points to the field or
    // tunable it came from.
    const char* source = "spaceCapsuleRemoteConfig";
    if (InsideEditor()) {
        text = spaceCapsuleRemoteConfig;
    } else {
        source = "RV_SPACECAPSULE_CONFIG";
        try {
            // The payload may be stored with its quotes escaped.
            text = Utils::RegexUnescape(DVR::RV_SPACECAPSULE_CONFIG());
        } catch (const std::invalid_argument& e) {
            // A failed unescape is logged here and does not reach the caller, which still gets a
            // config object.
            Utils::Utilities::LogMalformedPayload(source, e.what());
            text.clear();
        }
    }
    // The fallback is cached too, so a bad payload is reported once and not at every read.
    _spaceCapsuleRemoteConfig = Utils::Utilities::DeserializeOrNew<Data::SpaceCapsuleRemoteConfig>(text, source);
    return *_spaceCapsuleRemoteConfig;
}

// This and the other config texts are returned as stored; parsing is left to the caller.
std::string RemoteConfigData::InterstitialTriggersConfig() const {
    return InsideEditor() ? interstitialTriggersConfig : DVR::IS_TRIGGERS_CONFIG();
}

int32_t RemoteConfigData::InterstitialSafeGuardCooldown() const {
    return InsideEditor() ? interstitialSafeGuardCooldown : DVR::IS_SAFEGUARD_COOLDOWN();
}

std::string RemoteConfigData::InterstitialFirstCooldownConfig() const {
    return InsideEditor() ? interstitialFirstCooldownConfig : DVR::IS_FIRST_COOLDOWN();
}

std::string RemoteConfigData::InterstitialRegularCooldownConfig() const {
    return InsideEditor() ? interstitialRegularCooldownConfig : DVR::IS_REGULAR_COOLDOWN();
}

std::string RemoteConfigData::InterstitialAfterRvCooldownConfig() const {
    return InsideEditor() ? interstitialAfterRvCooldownConfig : DVR::IS_AFTERRV_COOLDOWN();
}

std::string RemoteConfigData::NarrativePanelMissions() const {
    return InsideEditor() ? narrativePanelMissions : DVR::NARRATIVE_PANELS_MISSIONS();
}

bool RemoteConfigData::NarrativePanelsEnabled() const {
    return InsideEditor() ? narrativePanelsEnabled : DVR::NARRATIVE_PANELS_ENABLED();
}

// The asset field names lack the "Uses" suffix of the three free trial accessors.
int32_t RemoteConfigData::FreeTrialHoverboardUses() const {
    return InsideEditor() ? freeTrialHoverboard : DVR::FREETRIAL_HOVERBOARD();
}

int32_t RemoteConfigData::FreeTrialBagUses() const { return InsideEditor() ? freeTrialBag : DVR::FREETRIAL_BAG(); }

int32_t RemoteConfigData::FreeTrialGoldSuitUses() const {
    return InsideEditor() ? freeTrialGoldSuit : DVR::FREETRIAL_GOLDSUIT();
}

}  // namespace Data

// Makes the asset type known to the engine; the initialiser after it queues the reset of the
// current instance.
OUTPOST_REGISTER_DATA_ASSET(Data::RemoteConfigData)

// Each run starts without a current instance: the game scene makes one (Init).
[[maybe_unused]] static const bool s_resetInstanceBeforeFirstScene =
    (engine::RuntimeInitialize::Register(engine::RuntimeInitializeLoadType::BeforeSceneLoad,
                                         "RemoteConfigData.ResetInstance", [] { Data::RemoteConfigData::ResetInstance(); }),
     true);
