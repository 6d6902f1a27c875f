/*
 * Keeps a material's textures in slots found by property name, loads materials from JSON as shared
 * assets, and defines how material fields are filled in. Getters go through FindSlot and leave the
 * material unchanged; setters go through Slot, which adds what is missing. Find returns the object
 * that Assets shares, whereas the field traits can first split off a private copy.
 */
#include "engine/render/material.h"

#include <filesystem>
#include <nlohmann/json.hpp>

#include "engine/assets/assets.h"
#include "engine/assets/resources.h"
#include "engine/serial/json_fields.h"

namespace eng {

// Kept in enumerator order, since the position is the value: Additive is 2 and names[2] is
// "Additive".
std::span<const char* const> EnumNames(BlendMode*) {
  static const char* const names[] = {"Opaque", "Transparent", "Additive"};
  return names;
}

// The pointer refers into textures, so a setter that adds a slot can invalidate it.
const TextureSlot* Material::FindSlot(std::string_view property) const {
  for (const auto& s : textures)
    if (s.name == property) return &s;
  return nullptr;
}

TextureSlot& Material::Slot(std::string_view property) {
  for (auto& s : textures)
    if (s.name == property) return s;
  // A new slot has no texture, offset 0 and scale 1. Setting just an offset therefore creates a
  // slot for which HasTexture is still false.
  TextureSlot s;
  s.name = std::string(property);
  textures.push_back(std::move(s));
  return textures.back();
}

bool Material::HasTexture(std::string_view property) const {
  const TextureSlot* s = FindSlot(property);
  return s && !s->texture.empty();
}

const std::string& Material::GetTexture(std::string_view property) const {
  // Static so that the returned reference outlives the call when the property has no slot.
  static const std::string none;
  const TextureSlot* s = FindSlot(property);
  return s ? s->texture : none;
}

void Material::SetTexture(std::string_view property, std::string path) {
  Slot(property).texture = std::move(path);
}

Vec2 Material::GetTextureOffset(std::string_view property) const {
  const TextureSlot* s = FindSlot(property);
  return s ? s->offset : Vec2(0, 0);
}

void Material::SetTextureOffset(std::string_view property, Vec2 offset) {
  Slot(property).offset = offset;
}

Vec2 Material::GetTextureScale(std::string_view property) const {
  const TextureSlot* s = FindSlot(property);
  return s ? s->scale : Vec2(1, 1);
}

void Material::SetTextureScale(std::string_view property, Vec2 scale) {
  Slot(property).scale = scale;
}

std::shared_ptr<Material> Material::LoadAsset(const std::string& path, std::string* error) {
  const std::string file = Resources::FilePath(path + ".json");
  std::error_code ec;
  if (!std::filesystem::is_regular_file(file, ec)) {
    if (error) *error = "no material file " + file;
    return nullptr;
  }
  ReadContext ctx{file, [](const std::string& line) { Resources::Report(line); }};
  Json j;
  if (!ReadJsonFile(file, j, ctx)) {
    if (error) *error = "unreadable material file " + file;
    return nullptr;
  }
  // The last part of the path becomes the name before the fields are read, so a name in the file
  // replaces it: "materials/transparent_Stone" starts as "transparent_Stone".
  auto m = std::make_shared<Material>(std::filesystem::path(path).filename().string());
  // Fields of the wrong kind are reported and keep their defaults.
  ReadFields(
      j, [&m](FieldVisitor& v) { m->VisitFields(v); }, ctx, "", "Material");
  return m;
}

std::shared_ptr<Material> Material::Find(const std::string& path) {
  // The loader has to be in place before Get, and checking first avoids registering it again on
  // later calls.
  if (!Assets::HasLoader(typeid(Material))) Assets::RegisterLoader<Material>(&Material::LoadAsset);
  // Shared like a renderer's shared material: the cache holds it as const only because
  // Assets hands every kind out that way.
  return std::const_pointer_cast<Material>(Assets::Get<Material>(path));
}

const FieldType& FieldTraits<std::shared_ptr<Material>>::Get() {
  static const FieldType t = [] {
    FieldType f{FieldKind::kStruct, "material"};
    // A null pointer gets a default material first, so there is always an object whose fields can
    // be visited.
    f.visit = [](void* p, FieldVisitor& v) {
      auto& m = *static_cast<std::shared_ptr<Material>*>(p);
      if (!m) m = std::make_shared<Material>();
      m->VisitFields(v);
    };
    // A copy of a template shares the template's material (as renderers do); an override
    // in a file must not repaint the template and its other copies.
    f.unshare = [](void* p) {
      auto& m = *static_cast<std::shared_ptr<Material>*>(p);
      // Repoints only this field to the copy; other holders keep the old material. Null stays null
      // and is left for visit to fill.
      if (m) m = std::make_shared<Material>(*m);
    };
    return f;
  }();
  return t;
}

}  // namespace eng
