/*
 * Registers the built-in components and data assets under fixed string names, each in the registry
 * for its kind. The whole list runs inside the initialiser of a function-local static, so the
 * first call does the work and later calls pass straight through. The headers above bring in the
 * classes that serve as template arguments.
 */
#include "engine/WorldTypes.h"

#include "engine/AudioClip.h"
#include "engine/ComponentRegistry.h"
#include "engine/DataAssetRegistry.h"
#include "engine/Material.h"
#include "engine/Sprite.h"
#include "engine/Texture.h"
#include "engine/animation/Animator.h"
#include "engine/animation/AnimatorController.h"
#include "engine/audio/AudioSource.h"
#include "engine/navigation/NavMeshAgent.h"
#include "engine/navigation/NavMeshData.h"
#include "engine/navigation/NavMeshObstacle.h"
#include "engine/navigation/NavMeshSurface.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/CapsuleCollider.h"
#include "engine/physics/PhysicsSettings.h"
#include "engine/physics/Rigidbody.h"
#include "engine/physics/SphereCollider.h"
#include "engine/rendering/Camera.h"
#include "engine/rendering/LineRenderer.h"
#include "engine/rendering/Mesh.h"
#include "engine/rendering/MeshFilter.h"
#include "engine/rendering/MeshRenderer.h"
#include "engine/rendering/ParticleSystem.h"
#include "engine/rendering/SkinnedMeshRenderer.h"
#include "engine/rendering/SpriteRenderer.h"
#include "engine/rendering/TrailRenderer.h"

namespace engine {

void RegisterWorldTypes() {
    // The language runs this initialiser once, and other threads that arrive meanwhile wait for it
    // to finish. If a registration throws, the static stays uninitialised and the next call starts
    // again from the top. Nothing called from here may call RegisterWorldTypes again, because
    // re-entering the initialisation on the same thread is undefined behaviour.
    static const bool done = [] {
        // The string is the lookup name and is independent of the C++ identifier. When a class is
        // renamed, keeping the string lets content that uses the old name still match.
        ComponentRegistry::Register<SphereCollider>("SphereCollider");
        ComponentRegistry::Register<BoxCollider>("BoxCollider");
        ComponentRegistry::Register<CapsuleCollider>("CapsuleCollider");
        ComponentRegistry::Register<Rigidbody>("Rigidbody");
        ComponentRegistry::Register<NavMeshSurface>("NavMeshSurface");
        ComponentRegistry::Register<NavMeshAgent>("NavMeshAgent");
        ComponentRegistry::Register<NavMeshObstacle>("NavMeshObstacle");
        ComponentRegistry::Register<Animator>("Animator");
        ComponentRegistry::Register<AudioSource>("AudioSource");
        ComponentRegistry::Register<Camera>("Camera");
        ComponentRegistry::Register<MeshFilter>("MeshFilter");
        ComponentRegistry::Register<MeshRenderer>("MeshRenderer");
        ComponentRegistry::Register<SkinnedMeshRenderer>("SkinnedMeshRenderer");
        ComponentRegistry::Register<SpriteRenderer>("SpriteRenderer");
        ComponentRegistry::Register<LineRenderer>("LineRenderer");
        ComponentRegistry::Register<TrailRenderer>("TrailRenderer");
        ComponentRegistry::Register<ParticleSystem>("ParticleSystem");
        // From here on the types are data assets and go to the other registry; a new type has to
        // be added to the group that matches its kind.
        DataAssetRegistry::Register<PhysicsSettings>("PhysicsSettings");
        DataAssetRegistry::Register<NavMeshData>("NavMeshData");
        DataAssetRegistry::Register<AnimatorController>("AnimatorController");
        DataAssetRegistry::Register<Material>("Material");
        DataAssetRegistry::Register<Texture>("Texture");
        DataAssetRegistry::Register<Sprite>("Sprite");
        DataAssetRegistry::Register<AudioClip>("AudioClip");
        DataAssetRegistry::Register<Mesh>("Mesh");
        return true;
    }();
    (void)done;
}

}  // namespace engine
