#include "engine/render/material.h"

namespace eng {

std::span<const char* const> EnumNames(BlendMode*) {
  static const char* const names[] = {"Opaque", "Transparent", "Additive"};
  return names;
}

const TextureSlot* Material::FindSlot(std::string_view property) const {
  for (const auto& s : textures)
    if (s.name == property) return &s;
  return nullptr;
}

TextureSlot& Material::Slot(std::string_view property) {
  for (auto& s : textures)
    if (s.name == property) return s;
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

const FieldType& FieldTraits<std::shared_ptr<Material>>::Get() {
  static const FieldType t = [] {
    FieldType f{FieldKind::kStruct, "material"};
    f.visit = [](void* p, FieldVisitor& v) {
      auto& m = *static_cast<std::shared_ptr<Material>*>(p);
      if (!m) m = std::make_shared<Material>();
      m->VisitFields(v);
    };
    return f;
  }();
  return t;
}

}  // namespace eng
