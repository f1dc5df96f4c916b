// The UI methods content may call by name (buttons wired in a scene). The component types
// register themselves in their own files.
#include "engine/Behaviour.h"
#include "engine/GameObject.h"
#include "engine/MethodRegistry.h"
#include "engine/UI/Button.h"
#include "engine/UI/CanvasGroup.h"
#include "engine/UI/Scrollbar.h"
#include "engine/UI/Slider.h"
#include "engine/UI/Toggle.h"

namespace engine::UI {
namespace {

[[maybe_unused]] const bool s_methodsRegistered = [] {
    MethodRegistry::Register<GameObject>("SetActive", &GameObject::SetActive);
    MethodRegistry::Register<Behaviour>("SetEnabled", &Behaviour::SetEnabled);
    MethodRegistry::Register<Button>("Press", &Button::Press);
    MethodRegistry::Register<Toggle>("SetIsOn", &Toggle::SetIsOn);
    MethodRegistry::Register<Slider>("SetValue", &Slider::SetValue);
    MethodRegistry::Register<Scrollbar>("SetValue", &Scrollbar::SetValue);
    MethodRegistry::Register<CanvasGroup>("SetAlpha", &CanvasGroup::SetAlpha);
    return true;
}();

}  // namespace
}  // namespace engine::UI
