#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "engine/Color.h"
#include "engine/DataAsset.h"
#include "engine/RecordAsset.h"  // records are made by name
#include "engine/Ref.h"
#include "engine/Texture.h"
#include "engine/Vector2.h"
#include "engine/Vector4.h"

namespace engine {

// A surface look: a shader name and named properties (colours such as "_Color" or
// "_EmissionColor", floats, vectors, textures with their offset and scale, keywords).
// Known by name alone (a record with no properties), or from a file of type "Material".
// Renderers share materials; Renderer::GetMaterial makes the renderer its own copy.
class Material final : public DataAsset {
public:
    static constexpr bool c_IsRecord = true;

    struct ColorProperty {
        std::string m_Name;
        Color m_Value = Color::White();
        void Fields(FieldVisitor& v);
    };
    struct FloatProperty {
        std::string m_Name;
        float m_Value = 0.0f;
        void Fields(FieldVisitor& v);
    };
    struct VectorProperty {
        std::string m_Name;
        Vector4 m_Value;
        void Fields(FieldVisitor& v);
    };
    struct TextureProperty {
        std::string m_Name;
        Ref<Texture> m_Texture;
        Vector2 m_Offset;
        Vector2 m_Scale = Vector2::One();
        void Fields(FieldVisitor& v);
    };

    std::string m_Shader = "Standard";
    std::vector<ColorProperty> m_Colors;
    std::vector<FloatProperty> m_Floats;
    std::vector<VectorProperty> m_Vectors;
    std::vector<TextureProperty> m_Textures;
    std::vector<std::string> m_Keywords;
    int32_t m_RenderQueue = 2000;

    void Fields(FieldVisitor& v) override;

    // A copy with the same properties, named "<name> (Instance)" unless a name is given;
    // the caller owns it.
    std::unique_ptr<Material> Clone(std::string name = "") const;
    void CopyPropertiesFromMaterial(const Material& other);

    bool HasProperty(std::string_view name) const;
    // "_Color" (white when the material has none).
    Color GetMainColor() const;
    void SetMainColor(const Color& color) { SetColor("_Color", color); }
    // Missing properties read as transparent black, 0, zero, null.
    Color GetColor(std::string_view name) const;
    void SetColor(std::string_view name, const Color& color);
    float GetFloat(std::string_view name) const;
    void SetFloat(std::string_view name, float value);
    int32_t GetInt(std::string_view name) const;
    void SetInt(std::string_view name, int32_t value);
    Vector4 GetVector(std::string_view name) const;
    void SetVector(std::string_view name, const Vector4& value);
    Texture* GetTexture(std::string_view name) const;
    void SetTexture(std::string_view name, Texture* texture);
    Vector2 GetTextureOffset(std::string_view name) const;
    void SetTextureOffset(std::string_view name, const Vector2& offset);
    Vector2 GetTextureScale(std::string_view name) const;
    void SetTextureScale(std::string_view name, const Vector2& scale);
    // "_MainTex" shortcuts.
    Texture* MainTexture() const { return GetTexture("_MainTex"); }
    void SetMainTexture(Texture* texture) { SetTexture("_MainTex", texture); }
    Vector2 MainTextureOffset() const { return GetTextureOffset("_MainTex"); }
    void SetMainTextureOffset(const Vector2& offset) { SetTextureOffset("_MainTex", offset); }

    void EnableKeyword(std::string_view keyword);
    void DisableKeyword(std::string_view keyword);
    bool IsKeywordEnabled(std::string_view keyword) const;

private:
    TextureProperty& TextureSlot(std::string_view name);
};

}  // namespace engine
