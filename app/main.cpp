#include <cstdio>

#include "engine/Debug.h"

int main() {
    engine::Debug::Log("Outpost: engine not yet running");
    return 0;
}
