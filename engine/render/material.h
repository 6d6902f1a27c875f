#pragma once
// Surface description shared by renderers: colour, textures by property name ("_MainTex",
// "_BumpMap", ...) each with its own offset and scale, blending and lighting.
//
// Renderers hold materials through std::shared_ptr: a renderer's sharedMaterial() is the one
// every user sees; material() makes the renderer a private copy named "<name> (Instance)" on
// first use. Scenes author a material inline as an object field; texture paths are plain text
// resolved by the render device (relative to the asset folder, or "builtin:<name>").
//
// A material can also be an asset of its own, <asset folder>/<path>.json holding the same
// fields ("materials/transparent_Stone"), loaded once through Assets and shared by every
// renderer given it (Find).

#include <memory>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "engine/math/math.h"
#include "engine/scene/fields.h"

namespace eng {

enum class BlendMode { Opaque, Transparent, Additive };
std::span<const char* const> EnumNames(BlendMode*);

struct TextureSlot {
  std::string name;     // property name, e.g. "_MainTex"
  std::string texture;  // path; empty = none
  Vec2 offset{0, 0};
  Vec2 scale{1, 1};
  bool operator==(const TextureSlot&) const = default;
  void VisitFields(FieldVisitor& v) { v("name", name)("texture", texture)("offset", offset)("scale", scale); }
};

class Material {
 public:
  static constexpr const char* kMainTex = "_MainTex";

  std::string name = "Default-Material";
  Color color{1, 1, 1, 1};
  BlendMode blend = BlendMode::Opaque;
  bool lit = true;           // off: colour x texture only (effects, lines, particles)
  float smoothness = 0.25f;  // size and strength of the specular highlight, 0..1
  Color emission{0, 0, 0, 1};
  std::vector<TextureSlot> textures;

  Material() = default;
  explicit Material(std::string n) : name(std::move(n)) {}
  bool operator==(const Material&) const = default;

  bool transparent() const { return blend != BlendMode::Opaque || color.a < 1.0f; }

  // Texture properties; reading a property that was never set gives no texture, offset 0, scale 1.
  bool HasTexture(std::string_view property) const;
  const std::string& GetTexture(std::string_view property) const;
  void SetTexture(std::string_view property, std::string path);
  Vec2 GetTextureOffset(std::string_view property) const;
  void SetTextureOffset(std::string_view property, Vec2 offset);
  Vec2 GetTextureScale(std::string_view property) const;
  void SetTextureScale(std::string_view property, Vec2 scale);

  const std::string& mainTexture() const { return GetTexture(kMainTex); }
  void SetMainTexture(std::string path) { SetTexture(kMainTex, std::move(path)); }
  Vec2 mainTextureOffset() const { return GetTextureOffset(kMainTex); }
  void SetMainTextureOffset(Vec2 o) { SetTextureOffset(kMainTex, o); }
  Vec2 mainTextureScale() const { return GetTextureScale(kMainTex); }
  void SetMainTextureScale(Vec2 s) { SetTextureScale(kMainTex, s); }
  const TextureSlot* FindSlot(std::string_view property) const;

  // The material asset at path, shared; nullptr when there is no such file or it is not JSON
  // (a broken file is reported once). Changing it changes every renderer that uses it.
  static std::shared_ptr<Material> Find(const std::string& path);
  // The asset loader (registered by Find and RegisterRenderTypes). A file that does not name
  // its material is named after the file.
  static std::shared_ptr<Material> LoadAsset(const std::string& path, std::string* error);

  void VisitFields(FieldVisitor& v) {
    v("name", name)("color", color)("blend", blend)("lit", lit)("smoothness", smoothness)(
        "emission", emission)("textures", textures);
  }

 private:
  TextureSlot& Slot(std::string_view property);
};

// Materials in component fields: authored inline as an object; a missing material is made on
// first write so files can give only the fields they change, and a shared one is copied first.
template <>
struct FieldTraits<std::shared_ptr<Material>> {
  static const FieldType& Get();
};

}  // namespace eng
