#pragma once

#include "engine/FieldVisitor.h"
#include "engine/Ref.h"
#include "engine/Routine.h"
#include "engine/rendering/Camera.h"
#include "framework/Singleton/SingletonMB.h"

// A scene camera (the one that sees the layer "Circle") kept disabled, so the engine never
// renders it on its own: it renders once at the end of each frame in which it was marked.
class CircleCamera : public SingletonMB<CircleCamera> {
public:
    // Designer-set.
    engine::Ref<engine::Camera> m_Camera;

    void SetDirty() { m_IsDirty = true; }
    bool IsDirty() const { return m_IsDirty; }

    void Awake() override;
    void OnEnable() override;
    void Fields(engine::FieldVisitor& _Visitor) override;

private:
    engine::Routine RenderWhenMarked();
    bool m_IsDirty = false;
};
