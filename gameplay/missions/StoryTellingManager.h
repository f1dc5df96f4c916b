#pragma once

#include "engine/FieldVisitor.h"
#include "framework/Singleton/SingletonMB.h"

// The story dialogs of a level, one at a time. For now only what the camera and the
// astronaut read of it: whether a dialog is on screen.
class StoryTellingManager : public SingletonMB<StoryTellingManager> {
public:
    // True while a dialog shows.
    bool m_IsInStoryTelling = false;

    bool IsInStoryTelling() const { return m_IsInStoryTelling; }
    void SetInStoryTelling(bool _InStoryTelling) { m_IsInStoryTelling = _InStoryTelling; }
};
