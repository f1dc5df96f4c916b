#pragma once

namespace engine {

// Makes the engine's world types known to content by class name: colliders, bodies,
// navigation, animation, audio and the presentation records (components), and their
// assets (controllers, walkable areas, materials, meshes, textures, sprites, clips,
// physics settings). Called by the Runtime's constructor; calling it again does nothing.
void RegisterWorldTypes();

}  // namespace engine
