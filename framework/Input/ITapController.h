#pragma once

#include "engine/Vector3.h"

namespace CustomPackages {

// Receiver of a TapController on the same object.
class ITapController {
public:
    virtual ~ITapController() = default;
    virtual void OnTap(engine::Vector3 _Pos) = 0;
};

}  // namespace CustomPackages
