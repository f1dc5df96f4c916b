/*
 * Stores material properties in one list per kind and finds them by a linear search on the name.
 * Setters overwrite a matching entry or append one, while getters fall back to a default and add
 * nothing. The field listings here, which also cover textures, sprites and audio clips, tie each
 * member to the key it is read and written under.
 */
#include "engine/Material.h"

#include <algorithm>

#include "engine/FieldVisitor.h"
#include "engine/Sprite.h"
#include "engine/AudioClip.h"

namespace engine {
namespace {

// The first match wins if a list holds duplicate names. The pointer leads into the list itself, so
// it is valid only until the list grows or is replaced.
template <class List>
auto* FindIn(List& list, std::string_view name) {
    for (auto& entry : list)
        if (entry.m_Name == name) return &entry;
    // The cast gives both returns the same type, as the deduced return type requires. The index
    // inside decltype is not evaluated, so an empty list is fine.
    return static_cast<decltype(&list[0])>(nullptr);
}

}  // namespace

// The strings are the keys in the data. JSON keys are matched exactly, so after a rename the
// values in existing text are ignored.
void Texture::Fields(FieldVisitor& v) {
    v.Field("m_Width", m_Width);
    v.Field("m_Height", m_Height);
}

void Sprite::Fields(FieldVisitor& v) {
    v.Field("m_Rect", m_Rect);
    v.Field("m_Pivot", m_Pivot);
    v.Field("m_PixelsPerUnit", m_PixelsPerUnit);
    v.Field("m_Texture", m_Texture);
}

void AudioClip::Fields(FieldVisitor& v) {
    v.Field("m_Length", m_Length);
    v.Field("m_Frequency", m_Frequency);
    v.Field("m_Channels", m_Channels);
}

void Material::ColorProperty::Fields(FieldVisitor& v) {
    v.Field("m_Name", m_Name);
    v.Field("m_Value", m_Value);
}
void Material::FloatProperty::Fields(FieldVisitor& v) {
    v.Field("m_Name", m_Name);
    v.Field("m_Value", m_Value);
}
void Material::VectorProperty::Fields(FieldVisitor& v) {
    v.Field("m_Name", m_Name);
    v.Field("m_Value", m_Value);
}
void Material::TextureProperty::Fields(FieldVisitor& v) {
    v.Field("m_Name", m_Name);
    v.Field("m_Texture", m_Texture);
    v.Field("m_Offset", m_Offset);
    v.Field("m_Scale", m_Scale);
}

// A field added to the material belongs both here and in CopyPropertiesFromMaterial, or clones
// will lack it.
void Material::Fields(FieldVisitor& v) {
    v.Field("m_Shader", m_Shader);
    v.Field("m_Colors", m_Colors);
    v.Field("m_Floats", m_Floats);
    v.Field("m_Vectors", m_Vectors);
    v.Field("m_Textures", m_Textures);
    v.Field("m_Keywords", m_Keywords);
    v.Field("m_RenderQueue", m_RenderQueue);
}

std::unique_ptr<Material> Material::Clone(std::string name) const {
    auto copy = std::make_unique<Material>();
    // The name is set here because copying the properties leaves it alone.
    copy->SetName(name.empty() ? Name() + " (Instance)" : std::move(name));
    copy->CopyPropertiesFromMaterial(*this);
    return copy;
}

// Replaces the lists whole instead of merging them, so properties that only this material had are
// gone afterwards. The name stays.
void Material::CopyPropertiesFromMaterial(const Material& other) {
    m_Shader = other.m_Shader;
    m_Colors = other.m_Colors;
    m_Floats = other.m_Floats;
    m_Vectors = other.m_Vectors;
    m_Textures = other.m_Textures;
    m_Keywords = other.m_Keywords;
    m_RenderQueue = other.m_RenderQueue;
}

bool Material::HasProperty(std::string_view name) const {
    // The cast only lets the shared search helper take the lists; nothing is changed through it.
    // Keywords are not counted as properties.
    auto& self = const_cast<Material&>(*this);
    return FindIn(self.m_Colors, name) || FindIn(self.m_Floats, name) || FindIn(self.m_Vectors, name) ||
           FindIn(self.m_Textures, name);
}

Color Material::GetMainColor() const {
    auto* c = FindIn(const_cast<Material&>(*this).m_Colors, "_Color");
    // White here, unlike GetColor("_Color"), which gives transparent black when the entry is
    // missing.
    return c ? c->m_Value : Color::White();
}

Color Material::GetColor(std::string_view name) const {
    auto* c = FindIn(const_cast<Material&>(*this).m_Colors, name);
    return c ? c->m_Value : Color::Clear();
}

void Material::SetColor(std::string_view name, const Color& color) {
    if (auto* c = FindIn(m_Colors, name)) {
        c->m_Value = color;
    } else {
        m_Colors.push_back({std::string(name), color});
    }
}

float Material::GetFloat(std::string_view name) const {
    auto* f = FindIn(const_cast<Material&>(*this).m_Floats, name);
    return f ? f->m_Value : 0.0f;
}

void Material::SetFloat(std::string_view name, float value) {
    if (auto* f = FindIn(m_Floats, name)) {
        f->m_Value = value;
    } else {
        m_Floats.push_back({std::string(name), value});
    }
}

// Integers share the float list, so SetInt and SetFloat on one name overwrite each other. Reading
// drops the fraction (2.9 gives 2), and whole numbers are exact up to 16777216 in size.
int32_t Material::GetInt(std::string_view name) const { return static_cast<int32_t>(GetFloat(name)); }
void Material::SetInt(std::string_view name, int32_t value) { SetFloat(name, static_cast<float>(value)); }

Vector4 Material::GetVector(std::string_view name) const {
    auto* p = FindIn(const_cast<Material&>(*this).m_Vectors, name);
    return p ? p->m_Value : Vector4::Zero();
}

void Material::SetVector(std::string_view name, const Vector4& value) {
    if (auto* p = FindIn(m_Vectors, name)) {
        p->m_Value = value;
    } else {
        m_Vectors.push_back({std::string(name), value});
    }
}

// Finds the slot or appends one with scale 1, so setting just an offset or a scale creates the
// property and HasProperty then reports it. Use the reference at once: a later append can move the
// entries.
Material::TextureProperty& Material::TextureSlot(std::string_view name) {
    if (auto* t = FindIn(m_Textures, name)) return *t;
    m_Textures.push_back({std::string(name), {}, {}, Vector2::One()});
    return m_Textures.back();
}

Texture* Material::GetTexture(std::string_view name) const {
    auto* t = FindIn(const_cast<Material&>(*this).m_Textures, name);
    return t ? t->m_Texture.Get() : nullptr;
}
// Passing null keeps the slot with its offset and scale.
void Material::SetTexture(std::string_view name, Texture* texture) { TextureSlot(name).m_Texture = texture; }

Vector2 Material::GetTextureOffset(std::string_view name) const {
    auto* t = FindIn(const_cast<Material&>(*this).m_Textures, name);
    return t ? t->m_Offset : Vector2::Zero();
}
void Material::SetTextureOffset(std::string_view name, const Vector2& offset) { TextureSlot(name).m_Offset = offset; }

Vector2 Material::GetTextureScale(std::string_view name) const {
    auto* t = FindIn(const_cast<Material&>(*this).m_Textures, name);
    // One is the neutral scale, matching what a new slot starts with.
    return t ? t->m_Scale : Vector2::One();
}
void Material::SetTextureScale(std::string_view name, const Vector2& scale) { TextureSlot(name).m_Scale = scale; }

void Material::EnableKeyword(std::string_view keyword) {
    // The check keeps repeated calls from adding a second copy.
    if (!IsKeywordEnabled(keyword)) m_Keywords.emplace_back(keyword);
}
// Removes every equal entry, so duplicates that came in with loaded data go too. An unknown
// keyword changes nothing.
void Material::DisableKeyword(std::string_view keyword) { std::erase(m_Keywords, std::string(keyword)); }
bool Material::IsKeywordEnabled(std::string_view keyword) const {
    return std::find(m_Keywords.begin(), m_Keywords.end(), keyword) != m_Keywords.end();
}

}  // namespace engine
