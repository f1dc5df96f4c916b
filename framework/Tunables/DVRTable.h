/*
 * Holds the tunables as a macro that takes four other macros and applies one of them to each row,
 * according to the row's kind. DVR passes in different sets to stamp out declarations, definitions
 * and list entries from the same rows: I(TARGET_FRAMERATE, 60) gives an int32_t accessor that
 * falls back to 60. Longer JSON defaults are constants placed before the table, built from raw
 * string literals that the compiler joins with nothing between them. Nothing here parses that
 * text, so a missing comma or brace still compiles and shows only when a reader parses it.
 */
#pragma once

// The game's remote tunables: one row per key, in key order, as
//     <kind>(KEY, compiled default)
// with the kind B (bool), I (int32_t), D (double) or S (std::string holding JSON text).
// The key is the remote-configuration key, letter for letter; DVR generates one accessor
// per row from this table and nothing else lists the keys.

namespace DVRDefaults {

// Default of BUBBLE_SPOTS_CONFIG_WORLD2 to WORLD4 and of REPAIRABLES_CONFIG_WORLD1. It is two
// characters long, so a reader that tests for empty text still goes on to parse it and finds an
// object without fields.
inline constexpr const char* c_EmptyObject = "{}";
// Default of MA_OFFERS. Its top level is a list, whereas the other JSON defaults in the table are
// objects, so the two constants are not interchangeable.
inline constexpr const char* c_EmptyArray = "[]";

// Enabled is false, so the compiled value is the switched-off state. DVR::IsLeftToTheCatalogue
// compares against the key of this row as a literal string; renaming the row without changing that
// literal would end its special treatment, with no compile error.
inline constexpr const char* c_AppharbrSdk =
    R"({"Enabled":false,"AndroidApiKey":"","IosApiKey":"","IsDebug":false,"MonitorRewardedAds":false,"MonitorInterstitialAds":false,"MonitorBannerAds":false})";

// The nesting is bubbles, then tiers, then resources. EastCloseBubble has tiers 0 and 1 but
// SouthCloseBubble only tier 0, so readers cannot assume a fixed number of tiers. The timer field
// holds both 0.2 and 30 and therefore needs a floating-point type. Brackets close across the
// pieces: the tier 1 line also ends its bubble, and the last line ends its bubble, the bubbles
// list and the root object.
inline constexpr const char* c_BubbleSpotsConfigWorld1 =
    R"({"bubbles":[)"
    R"({"name":"EastCloseBubble","tiers":[)"
    R"({"tierNumber":0,"timer":0.2,"resources":[{"type":"Diamond","amount":35},{"type":"Wood","amount":20}]},)"
    R"({"tierNumber":1,"timer":30,"resources":[{"type":"Gold","amount":25},{"type":"Wood","amount":35},{"type":"Diamond","amount":50}]}]},)"
    R"({"name":"SouthCloseBubble","tiers":[)"
    R"({"tierNumber":0,"timer":0.3,"resources":[{"type":"Diamond","amount":85},{"type":"Gold","amount":30}]}]}]})";

// All four entries are 300, so as compiled the position in the list makes no difference.
// INTERSTITIAL_SECONDS_AFTER_RV is a separate row with its own default of 240; changing one does
// not change the other.
inline constexpr const char* c_IsAfterRvCooldown = R"({"cooldownPerDay":[300,300,300,300]})";
// The one cooldown list of the three whose entries differ: 300, then 120 three times. These equal
// the defaults of FIRST_INTERSTITIAL_SECONDS and INTERSTITIAL_FREQUENCY_SECONDS, but nothing links
// the rows, so an edit to one must be repeated by hand if they are to stay equal.
inline constexpr const char* c_IsFirstCooldown = R"({"cooldownPerDay":[300,120,120,120]})";
// Has the same shape as the two lists above, a single cooldownPerDay array of four numbers, so one
// type can parse all three as long as the field name stays the same in each.
inline constexpr const char* c_IsRegularCooldown = R"({"cooldownPerDay":[120,120,120,120]})";

// All five triggers are off as compiled. A remote value replaces this whole text and is not merged
// with it, so a payload naming only menuClosed leaves the other four to whatever the parser gives
// absent fields, not to the values written here.
inline constexpr const char* c_IsTriggersConfig =
    R"({"worldElementUpgraded":false,"missionCompleted":false,"resourcesDropped":false,"resourcesCollected":false,"menuClosed":false})";

// The steps are in ascending order with uneven gaps. NARRATIVE_PANELS_ENABLED is a separate row
// that defaults to false, so editing this list does not turn that switch on.
inline constexpr const char* c_NarrativePanelsMissions = R"({"missionSteps":[6,9,12,15,19,23]})";

// The on/off switch sits inside the JSON; unlike the narrative panels, this feature has no
// separate bool row in the table. offeredResourcePercentage is 0.5, so an integer field would lose
// it, although the other numbers are whole.
inline constexpr const char* c_RvSpaceCapsuleConfig =
    R"({"enabled":false,"minimumPlayTime":0,"offeredResourcePercentage":0.5,"distance":5,"availableTime":1,"cooldown":5})";

// The ad-unit ids below are the publisher's placeholders; live values come remotely.
inline constexpr const char* c_WaterfallBanner =
    R"({"DefaultBannerStyle":{"Position":"Bottom","BackgroundColor":"#00000000"},)"
    R"("MaxWaterfallAttempts":3,"ExtraLoadAttempts":2,"ExtraLoadDelay":{"InitialValue":500,"GrowthRate":0.5},)"
    R"("Ads":[{"AdUnitId":"outpost_banner","IsHighValue":false}]})";

// Has the same load settings as the banner default but no DefaultBannerStyle, and two ad units
// instead of one. A JSON array keeps its order, so a reader walking Ads meets the unit with
// IsHighValue true first; swapping the two changes that.
inline constexpr const char* c_WaterfallInterstitial =
    R"({"MaxWaterfallAttempts":3,"ExtraLoadAttempts":2,"ExtraLoadDelay":{"InitialValue":500,"GrowthRate":0.5},)"
    R"("Ads":[{"AdUnitId":"outpost_interstitial_hv","IsHighValue":true},{"AdUnitId":"outpost_interstitial","IsHighValue":false}]})";

// Differs from the interstitial default only in the ad-unit ids. Attempts and delays are written
// out again in each of the three waterfall texts, so a change meant for all formats has to be made
// three times.
inline constexpr const char* c_WaterfallRewarded =
    R"({"MaxWaterfallAttempts":3,"ExtraLoadAttempts":2,"ExtraLoadDelay":{"InitialValue":500,"GrowthRate":0.5},)"
    R"("Ads":[{"AdUnitId":"outpost_rewarded_hv","IsHighValue":true},{"AdUnitId":"outpost_rewarded","IsHighValue":false}]})";

}  // namespace DVRDefaults

// clang-format off
#define OUTPOST_DVR_TABLE(B, I, D, S) \
    B(ADAPTATIVE_LOGIC_BAGUPGRADE_SPAWN, false) \
    B(ADAPTATIVE_MONET_ENABLED, true) \
    D(ADAPTATIVE_MONET_INCREMENT, 0.025) \
    I(ADAPTATIVE_MONET_MAX_RV_COUNT, 8) \
    D(ADAPTATIVE_MONET_MULTIPLIER, 1.0) \
    I(AF_AD_VIEW_BANNER_TRIGGER_CADENCE, 1) \
    B(AF_AD_VIEW_BANNER_TRIGGER_ENABLED, false) \
    D(AF_AD_VIEW_BANNER_TRIGGER_VALUE_THRESHOLD, 0.0) \
    I(AF_AD_VIEW_INTERSTITIAL_TRIGGER_CADENCE, 1) \
    B(AF_AD_VIEW_INTERSTITIAL_TRIGGER_ENABLED, false) \
    D(AF_AD_VIEW_INTERSTITIAL_TRIGGER_VALUE_THRESHOLD, 0.0) \
    I(AF_AD_VIEW_REWARDED_VIDEO_TRIGGER_CADENCE, 20) \
    B(AF_AD_VIEW_REWARDED_VIDEO_TRIGGER_ENABLED, true) \
    D(AF_AD_VIEW_REWARDED_VIDEO_TRIGGER_VALUE_THRESHOLD, 0.0) \
    S(APPHARBR_SDK, DVRDefaults::c_AppharbrSdk) \
    B(ARROW_CHARACTER_TUTOMISSIONS, false) \
    B(BAG_BILLS_ICON, true) \
    S(BUBBLE_SPOTS_CONFIG_WORLD1, DVRDefaults::c_BubbleSpotsConfigWorld1) \
    S(BUBBLE_SPOTS_CONFIG_WORLD2, DVRDefaults::c_EmptyObject) \
    S(BUBBLE_SPOTS_CONFIG_WORLD3, DVRDefaults::c_EmptyObject) \
    S(BUBBLE_SPOTS_CONFIG_WORLD4, DVRDefaults::c_EmptyObject) \
    B(CLAIM_REWARD_ON_OFF, false) \
    I(DAILY_REWARDS_DAY_1, 100) \
    I(DAILY_REWARDS_DAY_2, 200) \
    I(DAILY_REWARDS_DAY_3, 2) \
    I(DAILY_REWARDS_DAY_4, 300) \
    I(DAILY_REWARDS_DAY_5, 400) \
    I(DAILY_REWARDS_DAY_6, 4) \
    I(DAILY_REWARDS_DAY_7, 1) \
    B(ENABLE_BUSY_BUFFER_ZONES, true) \
    B(ENABLE_FREE_TRIAL_SUBSCRIPTION, false) \
    B(ENABLE_OLD_BAG_SYSTEM, false) \
    B(EXTRACTOR_CAPACITY_AND_TIME, false) \
    B(EXTRACTOR_OFFLINE_EARNINGS, false) \
    I(FIRST_INTERSTITIAL_SECONDS, 300) \
    B(FREE_RV_TICKETS, false) \
    I(FREETRIAL_BAG, 0) \
    I(FREETRIAL_GOLDSUIT, 0) \
    I(FREETRIAL_HOVERBOARD, 0) \
    D(GCD_GRIND_UPGRADE, 20.0) \
    I(GOLDEXTRACTOR_POSITION, 0) \
    I(IAP_POPUP_WHEN_RETURNINGTOGAME, 0) \
    B(IF_BRIDGE_BUILT_INTERSTITIAL_TIMER_CUT, false) \
    B(INITIAL_META_MAP, false) \
    B(INTERNET_BLOCK_ENABLE, false) \
    I(INTERSTITIAL_FREQUENCY_SECONDS, 120) \
    B(INTERSTITIAL_HVA_ENABLE, false) \
    I(INTERSTITIAL_SECONDS_AFTER_RV, 240) \
    B(INTERSTITIAL_TIMER_PERINSTALLS_VS_PERSESSIONS, true) \
    S(IS_AFTERRV_COOLDOWN, DVRDefaults::c_IsAfterRvCooldown) \
    S(IS_FIRST_COOLDOWN, DVRDefaults::c_IsFirstCooldown) \
    S(IS_REGULAR_COOLDOWN, DVRDefaults::c_IsRegularCooldown) \
    I(IS_SAFEGUARD_COOLDOWN, 0) \
    S(IS_TRIGGERS_CONFIG, DVRDefaults::c_IsTriggersConfig) \
    B(LINEAR_PROGRESSION_ON_OFF, false) \
    S(MA_OFFERS, DVRDefaults::c_EmptyArray) \
    B(MISSION_FIFTEEN_ADDSTEP, false) \
    I(MISSION_ORDER_VARIATIONS, 0) \
    B(MISSION_TWELVE_ADDSTEP, false) \
    B(NARRATIVE_PANELS_ENABLED, false) \
    S(NARRATIVE_PANELS_MISSIONS, DVRDefaults::c_NarrativePanelsMissions) \
    B(NEW_TUTO_V31, true) \
    B(NO_METAL_NO_ENNEMIS, false) \
    B(OFFLINE_TIMER_BUBBLES_P1, true) \
    B(OFFLINE_TIMER_BUBBLES_P2, true) \
    B(PLANET_0_ON_OFF, true) \
    B(PULSING_VFX_MISSIONS_UI, true) \
    S(REPAIRABLES_CONFIG_WORLD1, DVRDefaults::c_EmptyObject) \
    D(RESSOURCE_NEED_MULTIPLIER_ROUNDED, 1.2) \
    B(REWARD_MISSION_COMPLETED, true) \
    D(RV_ASTEROIDS_DELAY, 180.0) \
    B(RV_ASTEROIDS_ON_OFF, true) \
    D(RV_ASTEROIDS_STARTDELAY, 250.0) \
    B(RV_AUTOMATIC_TRIGGER, false) \
    D(RV_BAGTHRESHOLD_BAGBONUS, 0.5) \
    D(RV_BAGTHRESHOLD_GOLDENBONUS, 0.8) \
    D(RV_BAGTHRESHOLD_IAPBONUS, 0.5) \
    D(RV_BAGTIMED_MULTIPLIER, 1.0) \
    I(RV_BAGUPGRADE_VALUE, 20) \
    D(RV_BUBBLETIMER_THRESHOLD, 15.0) \
    D(RV_BUBBLETIMER_TIMECHUNK, 30.0) \
    I(RV_CHESTDIAMOND_REWARD_AMOUNT, 100) \
    I(RV_CHESTGOLD_REWARD_AMOUNT, 50) \
    I(RV_CHESTWOOD_REWARD_AMOUNT, 100) \
    I(RV_DAILY_LIMIT, -1) \
    D(RV_DELAY_BAGBONUS, 90.0) \
    D(RV_DELAY_GOLDENBONUS, 90.0) \
    D(RV_DELAY_IAPBONUS, 90.0) \
    D(RV_GRINDTIMED_DURATION_MULTIPLIER, 1.0) \
    B(RV_HOVERBOARD_ACTIVATION, true) \
    D(RV_HOVERBOARD_DURATION_MULTIPLIER, 1.0) \
    I(RV_HOVERBOARD_VALUE, 15) \
    B(RV_HVA_ENABLE, false) \
    B(RV_PLACEMENT_OPTIMISATION_CHESTGOLD_CHESTDIAMOND, false) \
    D(RV_PROBAPROC_BAGBONUS, 0.4) \
    D(RV_PROBAPROC_GOLDENBONUS, 0.2) \
    D(RV_PROBAPROC_IAPBONUS, 0.1) \
    S(RV_SPACECAPSULE_CONFIG, DVRDefaults::c_RvSpaceCapsuleConfig) \
    D(RV_SPOT_DELAY, 60.0) \
    D(RV_SUITTIMED_DURATION_MULTIPLIER, 1.0) \
    I(RV_TIMERBUBBLE_HOURCOUNT, 6) \
    B(SFX_IMPLEMENTATION, false) \
    I(SPLASHSCREEN_DISPLAY_PLAYBUTTON, 2) \
    B(STORYTELLING_ON, false) \
    I(TARGET_FRAMERATE, 60) \
    D(W1_RESSOURCE_NEED_MUTLIPLIER_CENTERBUBBLE, 1.2) \
    D(W1_RESSOURCE_NEED_MUTLIPLIER_EASTBRIDGE, 1.2) \
    D(W1_RESSOURCE_NEED_MUTLIPLIER_EASTCLOSEBUBBLE, 1.0) \
    D(W1_RESSOURCE_NEED_MUTLIPLIER_EASTFARBUBBLE, 1.2) \
    D(W1_RESSOURCE_NEED_MUTLIPLIER_FARNORTHBRIDGE, 1.2) \
    D(W1_RESSOURCE_NEED_MUTLIPLIER_FARWESTBRIDGE, 1.2) \
    D(W1_RESSOURCE_NEED_MUTLIPLIER_NORTHCLOSEBRIDGE, 1.2) \
    D(W1_RESSOURCE_NEED_MUTLIPLIER_NORTHCLOSEBUBBLE, 1.2) \
    D(W1_RESSOURCE_NEED_MUTLIPLIER_NORTHEASTBRIDGE, 1.2) \
    D(W1_RESSOURCE_NEED_MUTLIPLIER_NORTHEASTBUBBLE, 1.2) \
    D(W1_RESSOURCE_NEED_MUTLIPLIER_NORTHFARBUBBLE, 1.2) \
    D(W1_RESSOURCE_NEED_MUTLIPLIER_NORTHWESTBUBBLE, 1.2) \
    D(W1_RESSOURCE_NEED_MUTLIPLIER_SOUTHBARRICADE, 1.2) \
    D(W1_RESSOURCE_NEED_MUTLIPLIER_SOUTHBRIDGE, 1.2) \
    D(W1_RESSOURCE_NEED_MUTLIPLIER_SOUTHCLOSEBUBBLE, 1.0) \
    D(W1_RESSOURCE_NEED_MUTLIPLIER_SOUTHEASTBARRICADE, 1.2) \
    D(W1_RESSOURCE_NEED_MUTLIPLIER_SOUTHEASTBUBBLE, 1.2) \
    D(W1_RESSOURCE_NEED_MUTLIPLIER_SOUTHFARBUBBLE, 1.2) \
    D(W1_RESSOURCE_NEED_MUTLIPLIER_SOUTHWESTBUBBLE, 0.8) \
    D(W1_RESSOURCE_NEED_MUTLIPLIER_SPACESHIP, 1.2) \
    D(W1_RESSOURCE_NEED_MUTLIPLIER_WESTCLOSEBRIDGE, 1.2) \
    D(W1_RESSOURCE_NEED_MUTLIPLIER_WESTCLOSEBUBBLE, 1.2) \
    D(W1_RESSOURCE_NEED_MUTLIPLIER_WESTFARBUBBLE, 1.2) \
    S(WATERFALL_BANNER, DVRDefaults::c_WaterfallBanner) \
    S(WATERFALL_INTERSTITIAL, DVRDefaults::c_WaterfallInterstitial) \
    S(WATERFALL_REWARDED, DVRDefaults::c_WaterfallRewarded)
// clang-format on
