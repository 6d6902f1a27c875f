#include "engine/serial/scene_file.h"

#include <algorithm>
#include <cctype>
#include <nlohmann/json.hpp>
#include <unordered_map>
#include <unordered_set>

#include "engine/assets/resources.h"
#include "engine/scene/field_check.h"

namespace eng {

namespace {

// The keys every object shares, read through the same field reader as components so that
// wrong types get the same messages.
struct Header {
  std::string name = "GameObject";
  std::string id;
  int layer = 0;
  bool active = true;
  Vec3 position{0};
  Vec3 rotation{0};  // Euler degrees
  Vec3 scale{1};
  void VisitFields(FieldVisitor& v) {
    v("name", name)("id", id)("layer", layer)("active", active)("position", position)("rotation", rotation)(
        "scale", scale);
  }
};

GameObject* TargetObject(Object* o) {
  if (!o) return nullptr;
  if (auto* go = dynamic_cast<GameObject*>(o)) return go;
  if (auto* c = dynamic_cast<Component*>(o)) return c->gameObject();
  return nullptr;
}

class ObjectBuilder final : public RefResolver {
 public:
  // template: the file is one object (a template) rather than a scene.
  ObjectBuilder(Scene& scene, const ReadContext& ctx, bool isTemplate)
      : scene_(scene), ctx_(ctx), template_(isTemplate) {
    ctx_.refs = this;
  }

  GameObject* Read(const Json& j, const std::string& ptr, Transform* parent) {
    if (!j.is_object()) {
      ctx_.Error(ptr, "GameObject expects an object, got " + DescribeJson(j));
      return nullptr;
    }
    return j.contains("template") ? ReadInstance(j, ptr, parent) : ReadPlain(j, ptr, parent);
  }

  // Resolves the "#id" references once every object exists.
  void Finish() {
    for (const Pending& p : pending_) {
      auto it = ids_.find(p.id);
      if (it == ids_.end()) {
        ctx_.Error(p.pointer, p.label + ": dangling reference \"#" + p.id + "\" (no object has that id)");
        continue;
      }
      if (!p.type->setRefFromObject(p.field, it->second))
        ctx_.Error(p.pointer, p.label + ": \"#" + p.id + "\" (object \"" + it->second->name() +
                                  "\") has no component of the field's type");
    }
    pending_.clear();
    // Range rules run once references are set, so a rule can look at what a field points to.
    for (const Check& c : checks_) {
      const std::string& ptr = c.pointer;
      FieldCheck check(
          c.label,
          [this, &ptr](const std::string& path, const std::string& m) { ctx_.Error(ptr + "/" + path, m); },
          [this, &ptr](const std::string& path, const std::string& m) { ctx_.Warn(ptr + "/" + path, m); });
      check.SetInTemplate(template_);
      c.comp->CheckFields(check);
    }
    checks_.clear();
  }

  void Resolve(void* field, const FieldType& type, const std::string& text, const std::string& pointer,
               const std::string& label) override {
    if (!text.empty() && text[0] == '#') {
      pending_.push_back({field, &type, text.substr(1), pointer, label});
      return;
    }
    ResolveTemplateRef(field, type, text, ctx_, pointer, label);
  }

 private:
  struct Pending {
    void* field;  // inside a component already built; components don't move
    const FieldType* type;
    std::string id, pointer, label;
  };
  struct Check {
    Component* comp;  // attached to an object already built; components don't move
    std::string pointer, label;
  };

  bool LayerOk(const Json& j, Header& h, const std::string& ptr) {
    if (h.layer >= 0 && h.layer <= 31) return true;
    ctx_.Error(ptr + "/layer", "GameObject.layer expects 0..31, got " + DescribeJson(j.at("layer")));
    h.layer = 0;
    return false;
  }

  // Objects above and including t.
  static int Levels(const Transform* t) {
    int n = 0;
    for (; t; t = t->parent()) ++n;
    return n;
  }

  // Levels of the hierarchy from t down, t included; a walk, not a recursion.
  static int Height(const Transform* t) {
    int height = 0;
    std::vector<std::pair<const Transform*, int>> open{{t, 1}};
    while (!open.empty()) {
      const auto [at, level] = open.back();
      open.pop_back();
      height = std::max(height, level);
      for (const Transform* k : at->children()) open.emplace_back(k, level + 1);
    }
    return height;
  }

  GameObject* TooDeep(const std::string& ptr) {
    ctx_.Error(ptr, "objects nest deeper than " + std::to_string(kMaxObjectDepth) +
                        " levels here; this object is left out with everything below it");
    return nullptr;
  }

  void RegisterId(const std::string& id, GameObject* go, const std::string& ptr) {
    if (id.empty()) return;
    auto [it, fresh] = ids_.emplace(id, go);
    if (!fresh)
      ctx_.Error(ptr + "/id", "id \"" + id + "\" is already used by \"" + it->second->name() + "\"");
  }

  GameObject* ReadPlain(const Json& j, const std::string& ptr, Transform* parent) {
    if (Levels(parent) + 1 > kMaxObjectDepth) return TooDeep(ptr);
    Header h;
    ReadFields(j, [&h](FieldVisitor& v) { h.VisitFields(v); }, ctx_, ptr, "GameObject",
               {"components", "children"});
    if (j.contains("layer")) LayerOk(j, h, ptr);
    GameObject* go = scene_.CreateObject(h.name, parent);
    go->SetLayer(h.layer);
    Transform* t = go->transform();
    t->SetLocalPosition(h.position);
    t->SetLocalRotation(math::Euler(h.rotation));
    t->SetLocalScale(h.scale);
    RegisterId(h.id, go, ptr);
    if (auto it = j.find("components"); it != j.end()) {
      if (!it->is_array()) {
        ctx_.Error(ptr + "/components", "GameObject.components expects a list, got " + DescribeJson(*it));
      } else {
        for (std::size_t i = 0; i < it->size(); ++i)
          ReadComponent((*it)[i], ptr + "/components/" + std::to_string(i), go);
      }
    }
    if (auto it = j.find("children"); it != j.end()) {
      if (!it->is_array()) {
        ctx_.Error(ptr + "/children", "GameObject.children expects a list, got " + DescribeJson(*it));
      } else {
        for (std::size_t i = 0; i < it->size(); ++i)
          Read((*it)[i], ptr + "/children/" + std::to_string(i), t);
      }
    }
    if (!h.active) go->SetActive(false);
    return go;
  }

  GameObject* ReadInstance(const Json& j, const std::string& ptr, Transform* parent) {
    Header h;
    ReadFields(j, [&h](FieldVisitor& v) { h.VisitFields(v); }, ctx_, ptr, "GameObject",
               {"template", "overrides", "components", "children"});
    for (const char* key : {"components", "children"})
      if (j.contains(key))
        ctx_.Error(
            ptr, std::string("a template instance can't have \"") + key + "\"; change it with \"overrides\"");
    const Json& tj = j.at("template");
    if (!tj.is_string()) {
      ctx_.Error(ptr + "/template", "template expects a template path, got " + DescribeJson(tj));
      return nullptr;
    }
    const std::string path = tj.get<std::string>();
    std::string why;
    GameObject* src = Resources::TemplateRoot(path, &why);
    if (!src) {
      ctx_.Error(ptr + "/template", why);
      return nullptr;
    }
    if (Levels(parent) + Height(src->transform()) > kMaxObjectDepth) return TooDeep(ptr);
    GameObject* go = scene_.Instantiate(*src, parent);
    go->SetName(j.contains("name") ? h.name : src->name());
    if (j.contains("layer") && LayerOk(j, h, ptr)) go->SetLayer(h.layer);
    Transform* t = go->transform();
    if (j.contains("position")) t->SetLocalPosition(h.position);
    if (j.contains("rotation")) t->SetLocalRotation(math::Euler(h.rotation));
    if (j.contains("scale")) t->SetLocalScale(h.scale);
    RegisterId(h.id, go, ptr);
    if (auto it = j.find("overrides"); it != j.end()) {
      if (!it->is_object()) {
        ctx_.Error(ptr + "/overrides", "overrides expects an object, got " + DescribeJson(*it));
      } else {
        for (auto o = it->begin(); o != it->end(); ++o)
          ApplyOverride(o.key(), o.value(), ptr + "/overrides/" + JsonPointerToken(o.key()), go, path);
      }
    }
    if (j.contains("active")) go->SetActive(h.active);
    return go;
  }

  // key: "<Type>" on the instance root or "Child/Grandchild:<Type>" below it.
  void ApplyOverride(const std::string& key, const Json& value, const std::string& ptr, GameObject* root,
                     const std::string& path) {
    const auto colon = key.rfind(':');
    const std::string childPath = colon == std::string::npos ? "" : key.substr(0, colon);
    const std::string typeName = colon == std::string::npos ? key : key.substr(colon + 1);
    GameObject* target = root;
    for (std::size_t start = 0; !childPath.empty();) {
      const auto end = childPath.find('/', start);
      Transform* t = target->transform()->Find(childPath.substr(start, end - start));
      if (!t) {
        ctx_.Error(ptr, "template \"" + path + "\" has no child \"" + childPath + "\"");
        return;
      }
      target = t->gameObject();
      if (end == std::string::npos) break;
      start = end + 1;
    }
    Component* comp = nullptr;
    for (const auto& c : target->components()) {
      if (c->Type().name == typeName) {
        comp = c.get();
        break;
      }
    }
    if (!comp) {
      ctx_.Error(ptr, "template \"" + path + "\" has no component \"" + typeName + "\" on " +
                          (childPath.empty() ? std::string("its root") : "\"" + childPath + "\""));
      return;
    }
    ReadComponentBody(value, *comp, ptr, typeName, {});
  }

  void ReadComponent(const Json& c, const std::string& ptr, GameObject* go) {
    if (!c.is_object()) {
      ctx_.Error(ptr, "component expects an object, got " + DescribeJson(c));
      return;
    }
    // A type with a field called "type" is named by "component" instead; no type has a field
    // called "component".
    const char* key = c.contains("component") ? "component" : "type";
    auto t = c.find(key);
    if (t == c.end()) {
      ctx_.Error(ptr, "component has no \"type\"");
      return;
    }
    if (!t->is_string()) {
      ctx_.Error(ptr + "/" + key, "component type expects a type name, got " + DescribeJson(*t));
      return;
    }
    const std::string name = t->get<std::string>();
    const TypeInfo* info = TypeRegistry::Find(name);
    if (!info) {
      ctx_.Error(ptr, "unknown component type \"" + name + "\"");
      return;
    }
    if (!info->create) {
      ctx_.Error(ptr, "component type \"" + name + "\" is abstract");
      return;
    }
    std::unique_ptr<Component> comp = info->create();
    ReadComponentBody(c, *comp, ptr, name, key);
    go->Attach(std::move(comp));
  }

  // Fields of a component, plus its "enabled" flag unless the type has a field of that name.
  // typeKey: the key that named the type ("type" or "component"), empty for overrides.
  void ReadComponentBody(const Json& c, Component& comp, const std::string& ptr, const std::string& label,
                         std::string_view typeKey) {
    FieldList fl;
    comp.VisitFields(fl);
    const bool ownEnabled = fl.Find("enabled") != nullptr;
    auto visit = [&comp](FieldVisitor& v) { comp.VisitFields(v); };
    // "" names no key, so it skips nothing.
    const bool ok = ReadFields(c, visit, ctx_, ptr, label, {typeKey, ownEnabled ? "" : "enabled"});
    if (ok) checks_.push_back({&comp, ptr, label});
    if (!ok || ownEnabled) return;
    if (auto e = c.find("enabled"); e != c.end()) {
      bool enabled = comp.enabled();
      ReadField(*e, FieldTypeOf<bool>(), &enabled, ctx_, ptr + "/enabled", label + ".enabled");
      comp.SetEnabled(enabled);
    }
  }

  Scene& scene_;
  ReadContext ctx_;
  std::unordered_map<std::string, GameObject*> ids_;
  std::vector<Pending> pending_;
  std::vector<Check> checks_;
  bool template_;
};

class ObjectWriter {
 public:
  explicit ObjectWriter(const WriteReport& report) : report_(report) {}

  void Collect(const GameObject* go) {
    if (go->destroyPending()) return;
    order_.push_back(go);
    inSet_.insert(go);
    for (Transform* k : go->transform()->children()) Collect(k->gameObject());
  }

  // Objects that something written refers to get an id made from their name.
  void AssignIds() {
    std::unordered_set<const GameObject*> needed;
    for (const GameObject* go : order_) {
      for (const auto& c : go->components()) {
        if (c.get() == go->transform()) continue;
        FieldList fl;
        c->VisitFields(fl);
        for (const auto& f : fl.fields) {
          ForEachRefField(*f.type, f.ptr, [&](void* field, const FieldType& t) {
            GameObject* g = TargetObject(t.getRef(field));
            if (g && inSet_.count(g)) needed.insert(g);
          });
        }
      }
    }
    std::unordered_set<std::string> used;
    for (const GameObject* go : order_) {
      if (!needed.count(go)) continue;
      std::string base;
      for (char ch : go->name())
        base += (std::isalnum(static_cast<unsigned char>(ch)) || ch == '_' || ch == '-') ? ch : '_';
      if (base.empty()) base = "object";
      std::string id = base;
      for (int n = 2; used.count(id); ++n) id = base + "_" + std::to_string(n);
      used.insert(id);
      ids_[go] = id;
    }
  }

  Json Write(const GameObject* go) {
    Json o = Json::object();
    o["name"] = go->name();
    if (auto it = ids_.find(go); it != ids_.end()) o["id"] = it->second;
    if (go->layer() != 0) o["layer"] = go->layer();
    if (!go->activeSelf()) o["active"] = false;
    const WriteContext wctx{[this](Object* target) { return RefText(target); },
                            [this, go](const std::string& m) {
                              if (report_) report_("\"" + go->name() + "\": " + m);
                            }};
    const Transform* t = go->transform();
    const Vec3 p = t->localPosition(), s = t->localScale();
    const Quat r = t->localRotation();
    if (p != Vec3(0)) o["position"] = WriteField(FieldTypeOf<Vec3>(), &p, wctx, "position");
    if (r != math::Identity()) o["rotation"] = WriteField(FieldTypeOf<Quat>(), &r, wctx, "rotation");
    if (s != Vec3(1)) o["scale"] = WriteField(FieldTypeOf<Vec3>(), &s, wctx, "scale");
    Json comps = Json::array();
    for (const auto& c : go->components()) {
      if (c.get() == t) continue;
      const TypeInfo& type = c->Type();
      if (!type.registered) {
        wctx.report("a component of an unregistered type is left out");
        continue;
      }
      Json cj = Json::object();
      Component* mc = c.get();
      Json fields = WriteFields([mc](FieldVisitor& v) { mc->VisitFields(v); }, wctx, type.name);
      cj[fields.contains("type") ? "component" : "type"] = type.name;
      if (!c->enabled()) cj["enabled"] = false;
      for (auto it = fields.begin(); it != fields.end(); ++it) cj[it.key()] = it.value();
      comps.push_back(std::move(cj));
    }
    if (!comps.empty()) o["components"] = std::move(comps);
    Json kids = Json::array();
    for (Transform* k : t->children())
      if (!k->gameObject()->destroyPending()) kids.push_back(Write(k->gameObject()));
    if (!kids.empty()) o["children"] = std::move(kids);
    return o;
  }

 private:
  std::string RefText(Object* target) {
    GameObject* g = TargetObject(target);
    if (!g) return "";
    if (auto it = ids_.find(g); it != ids_.end()) return "#" + it->second;
    return Resources::TemplatePathOf(g);
  }

  const WriteReport& report_;
  std::vector<const GameObject*> order_;
  std::unordered_set<const GameObject*> inSet_;
  std::unordered_map<const GameObject*, std::string> ids_;
};

}  // namespace

void ResolveTemplateRef(void* field, const FieldType& type, const std::string& path, const ReadContext& ctx,
                        const std::string& pointer, const std::string& label) {
  std::string why;
  GameObject* root = Resources::TemplateRoot(path, &why);
  if (!root) {
    ctx.Error(pointer, label + ": " + why);
    return;
  }
  if (!type.setRefFromObject(field, root))
    ctx.Error(pointer, label + ": template \"" + path + "\" has no component of the field's type");
}

void TemplateRefResolver::Resolve(void* field, const FieldType& type, const std::string& text,
                                  const std::string& pointer, const std::string& label) {
  if (!text.empty() && text[0] == '#') {
    ctx_.Error(pointer,
               label + ": \"" + text + "\" names an object, but only scene and template files have objects");
    return;
  }
  ResolveTemplateRef(field, type, text, ctx_, pointer, label);
}

bool ReadSceneJson(const Json& j, Scene& scene, const ReadContext& ctx, std::string* name) {
  if (!j.is_object()) {
    ctx.Error("", "a scene file expects {\"name\": ..., \"objects\": [...]}, got " + DescribeJson(j));
    return false;
  }
  const Json* objects = nullptr;
  for (auto it = j.begin(); it != j.end(); ++it) {
    if (it.key() == "name") {
      if (it->is_string()) {
        if (name) *name = it->get<std::string>();
      } else {
        ctx.Error("/name", "scene.name expects string, got " + DescribeJson(*it));
      }
    } else if (it.key() == "objects") {
      if (it->is_array()) {
        objects = &*it;
      } else {
        ctx.Error("/objects", "scene.objects expects a list, got " + DescribeJson(*it));
      }
    } else {
      ctx.Error("", "scene has no field \"" + it.key() + "\"");
    }
  }
  ObjectBuilder b(scene, ctx, false);
  if (objects)
    for (std::size_t i = 0; i < objects->size(); ++i)
      b.Read((*objects)[i], "/objects/" + std::to_string(i), nullptr);
  b.Finish();
  return true;
}

GameObject* ReadObjectJson(const Json& j, Scene& scene, const ReadContext& ctx) {
  ObjectBuilder b(scene, ctx, true);
  GameObject* root = b.Read(j, "", nullptr);
  b.Finish();
  return root;
}

Json WriteSceneJson(const Scene& scene, const WriteReport& report) {
  ObjectWriter w(report);
  for (const GameObject* go : scene.roots()) w.Collect(go);
  w.AssignIds();
  Json objects = Json::array();
  for (const GameObject* go : scene.roots())
    if (!go->destroyPending()) objects.push_back(w.Write(go));
  Json j = Json::object();
  j["name"] = scene.name();
  j["objects"] = std::move(objects);
  return j;
}

Json WriteObjectJson(const GameObject& root, const WriteReport& report) {
  ObjectWriter w(report);
  w.Collect(&root);
  w.AssignIds();
  return w.Write(&root);
}

}  // namespace eng
