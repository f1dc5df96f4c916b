#pragma once

#include <functional>
#include <string>
#include <vector>

// The ports of the game: calls that go up a layer, which the higher layer fills when the scene
// "Game" loads. Each owner declares its ports once (a name and whether it is filled); once the
// scene has loaded, every port still empty is a content error naming it, so a missing wire
// shows up at the first run instead of as a feature that silently never happens.
class ScenePorts {
public:
    // Declares a port; returns true so it can initialise a static at file scope.
    static bool Declare(std::string _Name, std::function<bool()> _IsFilled);
    // The names of the declared ports that are empty now, in declaration order.
    static std::vector<std::string> EmptyPorts();
    // One content error per empty port; answers how many there were.
    static int32_t ReportEmptyPorts();
};
