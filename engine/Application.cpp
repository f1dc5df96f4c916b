#include "engine/Application.h"

#include "engine/Runtime.h"

namespace engine {

bool Application::IsPlaying() { return Runtime::TryCurrent() != nullptr; }

bool Application::IsFocused() {
    Runtime* r = Runtime::TryCurrent();
    return r ? r->ApplicationFocused() : false;
}

bool Application::IsPaused() {
    Runtime* r = Runtime::TryCurrent();
    return r ? r->ApplicationPaused() : false;
}

bool Application::IsQuitting() {
    Runtime* r = Runtime::TryCurrent();
    return r && r->QuitRequested();
}

void Application::Quit() {
    if (Runtime* r = Runtime::TryCurrent()) r->Quit();
}

Event<bool>& Application::onFocusChanged() {
    static Event<bool>* event = new Event<bool>();  // outlives static destruction
    return *event;
}

Event<bool>& Application::onPauseChanged() {
    static Event<bool>* event = new Event<bool>();
    return *event;
}

Event<>& Application::onQuitting() {
    static Event<>* event = new Event<>();
    return *event;
}

}  // namespace engine
