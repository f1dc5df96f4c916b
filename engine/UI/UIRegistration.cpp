#include "engine/UI/UIRegistration.h"

#include "engine/Behaviour.h"
#include "engine/ComponentRegistry.h"
#include "engine/GameObject.h"
#include "engine/MethodRegistry.h"
#include "engine/UI/Button.h"
#include "engine/UI/Canvas.h"
#include "engine/UI/CanvasGroup.h"
#include "engine/UI/CanvasScaler.h"
#include "engine/UI/Document/UIDocument.h"
#include "engine/UI/EventSystem.h"
#include "engine/UI/GraphicRaycaster.h"
#include "engine/UI/Image.h"
#include "engine/UI/RectTransform.h"
#include "engine/UI/Scrollbar.h"
#include "engine/UI/Slider.h"
#include "engine/UI/Text.h"
#include "engine/UI/Toggle.h"

namespace engine::UI {

void RegisterComponents() {
    static const bool registered = [] {
        ComponentRegistry::Register<RectTransform>("RectTransform");
        ComponentRegistry::Register<Canvas>("Canvas");
        ComponentRegistry::Register<CanvasScaler>("CanvasScaler");
        ComponentRegistry::Register<CanvasGroup>("CanvasGroup");
        ComponentRegistry::Register<GraphicRaycaster>("GraphicRaycaster");
        ComponentRegistry::Register<EventSystem>("EventSystem");
        ComponentRegistry::Register<Image>("Image");
        ComponentRegistry::Register<Text>("Text");
        ComponentRegistry::Register<Button>("Button");
        ComponentRegistry::Register<Toggle>("Toggle");
        ComponentRegistry::Register<Slider>("Slider");
        ComponentRegistry::Register<Scrollbar>("Scrollbar");
        ComponentRegistry::Register<UIDocument>("UIDocument");

        // What buttons wired in content commonly call.
        MethodRegistry::Register<GameObject>("SetActive", &GameObject::SetActive);
        MethodRegistry::Register<Behaviour>("SetEnabled", &Behaviour::SetEnabled);
        MethodRegistry::Register<Button>("Press", &Button::Press);
        MethodRegistry::Register<Toggle>("SetIsOn", &Toggle::SetIsOn);
        MethodRegistry::Register<Slider>("SetValue", &Slider::SetValue);
        MethodRegistry::Register<Scrollbar>("SetValue", &Scrollbar::SetValue);
        MethodRegistry::Register<CanvasGroup>("SetAlpha", &CanvasGroup::SetAlpha);
        return true;
    }();
    (void)registered;
}

}  // namespace engine::UI
