/*
 * Keeps one process-wide list of enabled renderers and picks the material each draws with.
 * OnEnable appends and stores the slot in listIndex_; disabling, destroying and destructing all
 * lead to Unlist, which may run repeatedly because -1 marks an unlisted renderer.
 */
#include "engine/render/renderer.h"

namespace eng {

namespace {
std::vector<Renderer*>& List() {
  static std::vector<Renderer*> list;
  return list;
}
}  // namespace

// ownsInstance_ and listIndex_ keep their defaults, so the copy is unlisted until its own
// OnEnable.
Renderer::Renderer(const Renderer& o)
    : Component(o),
      castShadows(o.castShadows),
      receiveShadows(o.receiveShadows),
      sortingOrder(o.sortingOrder),
      material_(o.material_) {}

Renderer::~Renderer() {
  Unlist();
}

void Renderer::SetSharedMaterial(std::shared_ptr<Material> m) {
  material_ = std::move(m);
  ownsInstance_ = false;
}

Material* Renderer::material() {
  if (!ownsInstance_) {
    auto copy = std::make_shared<Material>(material_ ? *material_ : *DefaultMaterial());
    copy->name += " (Instance)";
    material_ = std::move(copy);
    ownsInstance_ = true;
  }
  return material_.get();
}

std::shared_ptr<Material> Renderer::DefaultMaterial() const {
  static const auto def = std::make_shared<Material>();
  return def;
}

const Material& Renderer::drawMaterial() const {
  return material_ ? *material_ : *DefaultMaterial();
}

void Renderer::OnEnable() {
  if (listIndex_ >= 0) return;
  listIndex_ = static_cast<int>(List().size());
  List().push_back(this);
}

void Renderer::OnDisable() {
  Unlist();
}
void Renderer::OnDestroy() {
  Unlist();
}

void Renderer::Unlist() {
  if (listIndex_ < 0) return;
  auto& l = List();
  // Constant-time removal that gives up order: taking A out of [A, B, C] moves C to slot 0.
  // listIndex_ is reset last because `last` may be this renderer.
  Renderer* last = l.back();
  l[listIndex_] = last;
  last->listIndex_ = listIndex_;
  l.pop_back();
  listIndex_ = -1;
}

const std::vector<Renderer*>& Renderer::Active() {
  return List();
}

}  // namespace eng
