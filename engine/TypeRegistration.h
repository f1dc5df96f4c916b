#pragma once

#include <string>
#include <string_view>

#include "engine/ComponentRegistry.h"
#include "engine/DataAssetRegistry.h"

// Making a type available to content
// ----------------------------------
// Scenes, templates and data-asset files name component and data-asset types by class
// name. A type lists its designer-set fields once and registers itself in its .cpp:
//
//   // Spawner.h
//   class Spawner : public engine::Behaviour {
//   public:
//       int32_t m_Count = 3;
//       EnemyKind m_Kind = EnemyKind::Grunt;          // OUTPOST_ENUM_NAMES(EnemyKind, ...)
//       engine::TemplateRef<Enemy> m_EnemyPrefab;     // "Templates/Enemy"
//       engine::Ref<engine::Transform> m_SpawnPoint;  // "Level/SpawnPoint" or an id
//       std::vector<engine::Ref<LevelData>> m_Levels; // ["Levels/Level1", ...]
//       void Fields(engine::FieldVisitor& v) override {
//           v.Field("m_Count", m_Count);
//           v.Field("m_Kind", m_Kind);
//           v.Field("m_EnemyPrefab", m_EnemyPrefab);
//           v.Field("m_SpawnPoint", m_SpawnPoint);
//           v.Field("m_Levels", m_Levels);
//       }
//   };
//
//   // Spawner.cpp
//   #include "engine/TypeRegistration.h"
//   OUTPOST_REGISTER_COMPONENT(Spawner)
//
// Data assets derive from engine::DataAsset and use OUTPOST_REGISTER_DATA_ASSET(Type).
// Plain structures used as fields (list rows, nested settings) need only their own
// non-virtual `void Fields(engine::FieldVisitor&)`; they are not registered.
// The registered name is the class name without namespaces; use the _AS forms to give
// another. Every layer library is linked whole into the executables, so a registration
// runs even when no code refers to its type.
namespace engine::detail {
// "Data::RemoteConfigData" -> "RemoteConfigData".
inline std::string ShortTypeName(std::string_view qualified) {
    size_t colon = qualified.rfind("::");
    return std::string(colon == std::string_view::npos ? qualified : qualified.substr(colon + 2));
}
}  // namespace engine::detail

#define OUTPOST_REG_CONCAT2(a, b) a##b
#define OUTPOST_REG_CONCAT(a, b) OUTPOST_REG_CONCAT2(a, b)

#define OUTPOST_REGISTER_COMPONENT_AS(Type, name)                                                  \
    [[maybe_unused]] static const bool OUTPOST_REG_CONCAT(s_outpostComponentRegistered_, __LINE__) = \
        ::engine::ComponentRegistry::Register<Type>(name);
#define OUTPOST_REGISTER_COMPONENT(Type) OUTPOST_REGISTER_COMPONENT_AS(Type, ::engine::detail::ShortTypeName(#Type))

#define OUTPOST_REGISTER_DATA_ASSET_AS(Type, name)                                                 \
    [[maybe_unused]] static const bool OUTPOST_REG_CONCAT(s_outpostDataAssetRegistered_, __LINE__) = \
        ::engine::DataAssetRegistry::Register<Type>(name);
#define OUTPOST_REGISTER_DATA_ASSET(Type) OUTPOST_REGISTER_DATA_ASSET_AS(Type, ::engine::detail::ShortTypeName(#Type))
