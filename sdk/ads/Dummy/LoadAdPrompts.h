#pragma once

#include <chrono>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "engine/Behaviour.h"
#include "engine/Event.h"
#include "engine/UI/Document/Label.h"
#include "engine/UI/Document/UIDocument.h"
#include "engine/UI/Document/VisualElement.h"
#include "platform/tasks/Task.h"

namespace Nuvio::Sdk::Ads::Dummy {

// One on-screen load prompt: a progress bar fills over the load time (real time, whatever
// the game's time scale), the tester may add a second, skip (success) or cancel (failure).
// Built from the UI tree "NuvioDummyAds/AdLoadPrompt".
class AdLoadPrompt final : public engine::UI::Doc::VisualElement {
public:
    using Seconds = std::chrono::duration<double>;
    static constexpr const char* c_TreePath = "NuvioDummyAds/AdLoadPrompt";

    AdLoadPrompt();
    const char* TypeName() const override { return "AdLoadPrompt"; }

    // True for a successful load, false for a cancelled one.
    platform::Task<bool> Run(const std::string& adUnitId, const std::string& adName, Seconds loadTime);
    bool IsCompleted() const { return _completed; }
    Seconds LoadTime() const { return _loadTime; }
    Seconds ElapsedTime() const { return _elapsedTime; }

private:
    void Update();
    void Complete(bool success);

    Seconds _loadTime{0};
    Seconds _elapsedTime{0};
    std::shared_ptr<platform::TaskCompletionSource<bool>> _tcs;
    bool _completed = false;
    engine::UI::Doc::Label* _header = nullptr;
    engine::UI::Doc::Label* _adUnitIdLabel = nullptr;
    engine::UI::Doc::VisualElement* _cancelButton = nullptr;
    engine::UI::Doc::VisualElement* _addTimeButton = nullptr;
    engine::UI::Doc::VisualElement* _skipButton = nullptr;
    engine::UI::Doc::VisualElement* _progressBarContainer = nullptr;
    engine::UI::Doc::VisualElement* _progressBar = nullptr;
    std::vector<engine::Subscription> m_subscriptions;
};

// The overlay the load prompts stack in, on the template "NuvioDummyAds/LoadAdPromptContainer"
// with its UI document. It exists only while at least one prompt runs, lets touches through
// and keeps its prompts clear of the safe area's insets and of the banner.
class LoadAdPromptContainer final : public engine::Behaviour {
public:
    static constexpr const char* c_TemplatePath = "NuvioDummyAds/LoadAdPromptContainer";

    // Runs one prompt: true for a successful load, false for a failed one.
    static platform::Task<bool> Show(std::string adUnitId, std::string adName, AdLoadPrompt::Seconds adLoadDuration);
    static LoadAdPromptContainer* Live() { return _instance; }
    static int32_t UsageCount() { return _usageCounter; }
    engine::UI::Doc::VisualElement* PromptContainer() const { return _promptContainer.get(); }

    void OnEnable() override;
    void OnDisable() override;
    void OnDestroy() override;

private:
    platform::Task<bool> RunPrompt(std::string adUnitId, std::string adName, AdLoadPrompt::Seconds loadTime);
    void UpdatePadding();
    void RemoveFinishedPrompts();

    static inline LoadAdPromptContainer* _instance = nullptr;
    static inline int32_t _usageCounter = 0;
    std::shared_ptr<engine::UI::Doc::VisualElement> _panel;
    std::shared_ptr<engine::UI::Doc::VisualElement> _promptContainer;
    std::shared_ptr<engine::UI::Doc::ScheduledItem> _safeAreaUpdater;
};

}  // namespace Nuvio::Sdk::Ads::Dummy
