/*
 * Shows load prompts on screen and turns the tester's choice, or the end of the load time, into an
 * awaited bool. Show creates the shared container when there is none, counts the running prompts
 * and destroys the container after the last. RunPrompt adds a prompt, awaits its Run and then
 * clears finished prompts from the end of the stack. Inside a prompt the frame updates and the
 * skip and cancel buttons all end in Complete, which settles the task once.
 */
#include "sdk/ads/Dummy/LoadAdPrompts.h"

#include <algorithm>

#include "engine/GameObject.h"
#include "engine/Instantiate.h"
#include "engine/Resources.h"
#include "engine/Template.h"
#include "engine/Time.h"
#include "engine/TypeRegistration.h"
#include "engine/UI/Document/VisualTreeAsset.h"
#include "engine/rendering/Screen.h"
#include "sdk/foundation/Ads/BannerSafeAreaHelper.h"

OUTPOST_REGISTER_COMPONENT(Nuvio::Sdk::Ads::Dummy::LoadAdPromptContainer)

namespace Nuvio::Sdk::Ads::Dummy {

using namespace engine::UI::Doc;

// The labels, buttons and bar are null-checked wherever they are used, so a prompt that lacks them
// still runs on time alone.
AdLoadPrompt::AdLoadPrompt() {
    if (auto* tree = engine::Resources::Load<VisualTreeAsset>(c_TreePath)) tree->CloneTree(this);
    _header = Q<Label>("ad-load-header");
    _adUnitIdLabel = Q<Label>("ad-unit-id-label");
    _cancelButton = Q("cancel-button");
    _addTimeButton = Q("add-time-button");
    _skipButton = Q("skip-button");
    _progressBarContainer = Q("progress-bar-container");
    _progressBar = Q("progress-bar");
    if (_cancelButton) m_subscriptions.push_back(_cancelButton->onClick.Subscribe([this] { Complete(false); }));
    if (_skipButton) m_subscriptions.push_back(_skipButton->onClick.Subscribe([this] { Complete(true); }));
    // Lengthens the total and leaves the elapsed time, so the bar falls back: 1 s of 2 s is 50%,
    // and after one click 1 s of 3 s is about 33%.
    if (_addTimeButton) m_subscriptions.push_back(_addTimeButton->onClick.Subscribe([this] { _loadTime += Seconds(1); }));
}

platform::Task<bool> AdLoadPrompt::Run(const std::string& adUnitId, const std::string& adName, Seconds loadTime) {
    _tcs = std::make_shared<platform::TaskCompletionSource<bool>>();
    _loadTime = loadTime;
    _elapsedTime = Seconds(0);
    // Must be false before the update is scheduled, because Until stops the updates once it is
    // true.
    _completed = false;
    if (_header) _header->SetText(adName + " loading");
    if (_adUnitIdLabel) _adUnitIdLabel->SetText(adUnitId);
    if (_progressBar) _progressBar->Style().width = Length::Percent(0);
    Schedule([this] { Update(); })->Every(0).Until([this] { return _completed; });
    return _tcs->GetTask();
}

// The frame's real time: a paused or slowed game neither stalls the prompt nor ends it at once.
void AdLoadPrompt::Update() {
    if (_completed) return;
    _elapsedTime += Seconds(engine::Time::UnscaledDeltaTime());
    // A load time of 0 or less counts as full progress, which avoids dividing by zero, and the
    // check below then completes the prompt on its first update.
    const double progress = _loadTime.count() > 0 ? _elapsedTime / _loadTime : 1.0;
    if (_progressBar) _progressBar->Style().width = Length::Percent(static_cast<float>(std::clamp(progress, 0.0, 1.0) * 100.0));
    if (_elapsedTime >= _loadTime) Complete(true);
}

void AdLoadPrompt::Complete(bool success) {
    // The first outcome wins: a skip after a cancel is ignored, as is a click before Run has
    // created the completion source.
    if (_completed || !_tcs) return;
    // Set before the result goes out, so code resumed by TrySetResult already finds the prompt
    // completed.
    _completed = true;
    if (_progressBar) _progressBar->Style().width = Length::Percent(0);
    if (_adUnitIdLabel) _adUnitIdLabel->SetText("");
    _tcs->TrySetResult(success);
}

namespace {
// Throws when the template or its component is missing. Show calls this before raising the usage
// count, so a failed creation leaves the count as it was.
LoadAdPromptContainer* CreateContainer() {
    auto* original = engine::Resources::Load<engine::Template>(LoadAdPromptContainer::c_TemplatePath);
    if (!original) throw std::runtime_error(std::string("No prompt container at ") + LoadAdPromptContainer::c_TemplatePath);
    engine::GameObject* go = engine::Instantiate(original);
    auto* container = go->GetComponent<LoadAdPromptContainer>();
    if (!container) throw std::runtime_error("The prompt container template has no LoadAdPromptContainer");
    return container;
}
}  // namespace

// The strings are taken by value because the coroutine outlives the call and needs its own copies.
platform::Task<bool> LoadAdPromptContainer::Show(std::string adUnitId, std::string adName,
                                                 AdLoadPrompt::Seconds adLoadDuration) {
    if (!_instance) _instance = CreateContainer();
    LoadAdPromptContainer* container = _instance;
    ++_usageCounter;
    const bool outcome = co_await container->RunPrompt(std::move(adUnitId), std::move(adName), adLoadDuration);
    // With two overlapping prompts the count is 2: the first to end leaves 1 and keeps the
    // container, the second reaches 0 and destroys it. The pointer is checked too, since OnDestroy
    // may have cleared it during the wait.
    if (--_usageCounter == 0 && _instance) {
        engine::Object::Destroy(_instance->GetGameObject());
        // Cleared at once, so the next Show builds a new container and does not reuse the one
        // being destroyed.
        _instance = nullptr;
    }
    co_return outcome;
}

platform::Task<bool> LoadAdPromptContainer::RunPrompt(std::string adUnitId, std::string adName,
                                                      AdLoadPrompt::Seconds loadTime) {
    auto prompt = std::make_shared<AdLoadPrompt>();
    prompt->SetPickingMode(PickingMode::Ignore);
    _promptContainer->Add(prompt);
    const bool outcome = co_await prompt->Run(adUnitId, adName, loadTime);
    // Hiding is the mark that RemoveFinishedPrompts looks for, so it has to come first.
    prompt->SetVisible(false);
    RemoveFinishedPrompts();
    co_return outcome;
}

// Finished prompts keep their place until every prompt after them has finished.
void LoadAdPromptContainer::RemoveFinishedPrompts() {
    // With prompts A, B and C, B finishing first is hidden but stays. When C finishes, C and then
    // B are removed, and the loop stops at the visible A.
    while (_promptContainer->ChildCount() > 0) {
        VisualElement* last = _promptContainer->ElementAt(_promptContainer->ChildCount() - 1);
        if (last->Visible()) break;
        _promptContainer->Remove(last);
    }
}

void LoadAdPromptContainer::OnEnable() {
    auto* document = GetGameObject()->GetComponent<engine::UI::UIDocument>();
    if (!document || !document->RootVisualElement()) return;
    // Built on the first enable only; later enables reuse the panel and resume the paused updater.
    if (!_panel) {
        _panel = std::make_shared<VisualElement>("load-ad-prompt-panel");
        _panel->Style().backgroundColor = engine::Color(0, 0, 0, 0);
        _panel->Style().flexGrow = 1;
        _panel->SetPickingMode(PickingMode::Ignore);
        _promptContainer = std::make_shared<VisualElement>("load-ad-prompt-container");
        _promptContainer->SetPickingMode(PickingMode::Ignore);
        _panel->Add(_promptContainer);
        document->RootVisualElement()->Add(_panel);
    }
    UpdatePadding();
    if (_safeAreaUpdater) {
        _safeAreaUpdater->Resume();
    } else {
        _safeAreaUpdater = _panel->Schedule([this] { UpdatePadding(); });
        _safeAreaUpdater->Every(300).StartingIn(300);
    }
}

void LoadAdPromptContainer::OnDisable() {
    if (_safeAreaUpdater) _safeAreaUpdater->Pause();
}

void LoadAdPromptContainer::OnDestroy() {
    // Only the current container clears the pointer, so one destroyed late does not drop its
    // successor.
    if (_instance == this) _instance = nullptr;
}

void LoadAdPromptContainer::UpdatePadding() {
    const ScreenRect safe = BannerSafeAreaHelper::GetBannerAdjustedSafeArea();
    const auto screenHeight = static_cast<float>(engine::Screen::Height());
    if (screenHeight <= 0) return;
    const float panelHeight = _panel->GetResolvedStyle().height;
    // Converts screen units to panel units, with 1 until the panel has a height. For a screen of
    // 2000, a panel of 1000 and a safe area with y 100 and height 1800, the factor is 0.5 and both
    // paddings come to 50.
    const float toPanel = panelHeight > 0 ? panelHeight / screenHeight : 1.0f;
    _promptContainer->Style().paddingTop = (screenHeight - (safe.height + safe.y)) * toPanel;
    _promptContainer->Style().paddingBottom = safe.y * toPanel;
}

}  // namespace Nuvio::Sdk::Ads::Dummy
