/*
 * Builds scene objects from parsed JSON and turns live objects back into it. Reading goes through
 * an ObjectBuilder, which creates objects depth first and queues "#id" references and field
 * checks; Finish then works through both queues, so it must follow the last Read. Writing goes
 * through an ObjectWriter, which first plans what can be a template instance, then makes dry runs
 * to learn which objects are referred to, hands out ids and writes for real. The two sides mirror
 * each other: what the writer leaves out is what the reader fills in from a default or from the
 * template.
 */
#include "engine/serial/scene_file.h"

#include <algorithm>
#include <cctype>
#include <cstdint>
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
  // These defaults are what a plain object gets for a missing key, and the writer leaves out
  // layer, active and the transform keys when they match them. An instance checks which keys are
  // present instead, so there a missing key means the template's value.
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

// Reduces a reference target to the object that carries it: a component gives its owner. Ids and
// template paths name whole objects, so the field's type has to pick the component again on
// reading.
GameObject* TargetObject(Object* o) {
  if (!o) return nullptr;
  if (auto* go = dynamic_cast<GameObject*>(o)) return go;
  if (auto* c = dynamic_cast<Component*>(o)) return c->gameObject();
  return nullptr;
}

// The object at "Child/Grandchild" below root (first match by name at each level), or nullptr.
GameObject* FindPath(const GameObject* root, std::string_view path) {
  const Transform* t = root->transform();
  // For "Arm/Hand" the first pass looks up "Arm" (start 0, end 3) and the second "Hand" (start 4,
  // end npos). With npos the count passed to substr is huge, which substr cuts to the rest of the
  // path. A failed lookup leaves t null and ends the loop.
  for (std::size_t start = 0; t;) {
    const auto end = path.find('/', start);
    t = t->Find(path.substr(start, end - start));
    if (end == std::string_view::npos) break;
    start = end + 1;
  }
  return t ? t->gameObject() : nullptr;
}

// One builder serves one file: ids, queued references and the object count are shared by all its
// Read calls, so a reference may cross from one root object to another.
class ObjectBuilder final : public RefResolver {
 public:
  // template: the file is one object (a template) rather than a scene.
  ObjectBuilder(Scene& scene, const ReadContext& ctx, bool isTemplate)
      : scene_(scene), ctx_(ctx), template_(isTemplate) {
    // ctx_ is the builder's own copy, so the caller's context keeps its resolver. Ref values met
    // while reading components come back to Resolve through this pointer, which would still name
    // the old builder if a builder were copied.
    ctx_.refs = this;
  }

  // Returns nullptr when nothing was built. The list loops ignore that result, so one bad entry
  // doesn't stop its siblings from being read.
  GameObject* Read(const Json& j, const std::string& ptr, Transform* parent) {
    if (!j.is_object()) {
      ctx_.Error(ptr, "GameObject expects an object, got " + DescribeJson(j));
      return nullptr;
    }
    return j.contains("template") ? ReadInstance(j, ptr, parent) : ReadPlain(j, ptr, parent);
  }

  // Resolves the "#id" references once every object exists.
  void Finish() {
    // ids_ is complete by now, so a reference to an object further down the file resolves like one
    // to an earlier object. A dangling one is reported and its field left alone, and the loop goes
    // on.
    for (const Pending& p : pending_) {
      auto it = ids_.find(p.id);
      if (it == ids_.end()) {
        ctx_.Error(p.pointer, p.label + ": dangling reference \"#" + p.id + "\" (no object has that id)");
        continue;
      }
      // The id names an object while the field may want a component of it; a false result means
      // the object has nothing that fits.
      if (!p.type->setRefFromObject(p.field, it->second))
        ctx_.Error(p.pointer, p.label + ": \"#" + p.id + "\" (object \"" + it->second->name() +
                                  "\") has no component of the field's type");
    }
    pending_.clear();
    // Range rules run once references are set, so a rule can look at what a field points to.
    for (const Check& c : checks_) {
      // A rule reports a path relative to its component, which is joined to the component's own
      // pointer: "/objects/0/components/1" and "speed" give "/objects/0/components/1/speed".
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

  // "#door" is queued as id "door", because that object may not exist yet. Other text is a
  // template path and is resolved at once. The queue keeps the addresses of field and type, so
  // both must stay valid until Finish.
  void Resolve(void* field, const FieldType& type, const std::string& text, const std::string& pointer,
               const std::string& label) override {
    if (!text.empty() && text[0] == '#') {
      pending_.push_back({field, &type, text.substr(1), pointer, label});
      return;
    }
    ResolveTemplateRef(field, type, text, ctx_, pointer, label);
  }

 private:
  // The strings are copies, since the ones passed to Resolve needn't live until Finish.
  struct Pending {
    void* field;  // inside a component already built; components don't move
    const FieldType* type;
    std::string id, pointer, label;
  };
  struct Check {
    Component* comp;  // attached to an object already built; components don't move
    std::string pointer, label;
  };

  // False tells an instance to keep its template's layer; a plain object uses h.layer either way,
  // which is why it is put back to 0. Call it only when j has "layer": the message uses j.at,
  // which throws on a missing key.
  bool LayerOk(const Json& j, Header& h, const std::string& ptr) {
    if (h.layer >= 0 && h.layer <= 31) return true;
    ctx_.Error(ptr + "/layer", "GameObject.layer expects 0..31, got " + DescribeJson(j.at("layer")));
    h.layer = 0;
    return false;
  }

  // Objects above and including t.
  static int Levels(const Transform* t) {
    // A null parent gives 0, so a root object sits at level Levels(nullptr) + 1 = 1.
    int n = 0;
    for (; t; t = t->parent()) ++n;
    return n;
  }

  // Levels of the hierarchy from t down (t included) and its objects; a walk, not a recursion.
  struct Extent {
    int height = 0, objects = 0;
  };
  // Each open entry carries its own level. A root with two children, one of which has a child,
  // gives height 3 and 4 objects.
  static Extent Measure(const Transform* t) {
    Extent e;
    std::vector<std::pair<const Transform*, int>> open{{t, 1}};
    while (!open.empty()) {
      const auto [at, level] = open.back();
      open.pop_back();
      e.height = std::max(e.height, level);
      ++e.objects;
      for (const Transform* k : at->children()) open.emplace_back(k, level + 1);
    }
    return e;
  }

  // Counts n more objects of the file; once they would pass the limit, this object and every
  // later one are left out, reported once.
  bool Room(int n, const std::string& ptr) {
    // built_ never passes the limit, so the subtraction can't go negative, while built_ + n could
    // overflow for a large n. With 10 places left, an instance of 12 objects is refused and sets
    // full_, and after that even a single object is refused.
    if (!full_ && n <= kMaxFileObjects - built_) {
      built_ += n;
      return true;
    }
    if (!full_)
      ctx_.Error(ptr, "the file builds more than " + std::to_string(kMaxFileObjects) +
                          " objects here (a template instance counted with its objects); this object and "
                          "the ones after it are left out");
    full_ = true;
    return false;
  }

  // Returns nullptr so that a caller can report and leave in one statement, before it has created
  // anything.
  GameObject* TooDeep(const std::string& ptr) {
    ctx_.Error(ptr, "objects nest deeper than " + std::to_string(kMaxObjectDepth) +
                        " levels here; this object is left out with everything below it");
    return nullptr;
  }

  // An empty id means the object has none. emplace doesn't replace an entry, so on a duplicate the
  // first object keeps the id and references go to it; the second object is still built, without
  // an id.
  void RegisterId(const std::string& id, GameObject* go, const std::string& ptr) {
    if (id.empty()) return;
    auto [it, fresh] = ids_.emplace(id, go);
    if (!fresh)
      ctx_.Error(ptr + "/id", "id \"" + id + "\" is already used by \"" + it->second->name() + "\"");
  }

  GameObject* ReadPlain(const Json& j, const std::string& ptr, Transform* parent) {
    // Both limits are tested before the object is created, so there is nothing to undo. Depth
    // comes first: an object that is too deep then takes no room from the file's count.
    if (Levels(parent) + 1 > kMaxObjectDepth) return TooDeep(ptr);
    if (!Room(1, ptr)) return nullptr;
    Header h;
    // The result is ignored on purpose: a field with a fault keeps its Header default and the
    // object is still built. "components" and "children" are skipped because they are read further
    // down.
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
    ReadComponents(j, ptr, go);
    // Recurses through Read. The depth test at the top of ReadPlain and ReadInstance bounds the
    // recursion, as a refused object's children are never visited.
    ReadChildren(j, ptr, t);
    if (!h.active) go->SetActive(false);
    return go;
  }

  // A missing key is fine. A value that isn't a list is reported, and the object goes on to its
  // children.
  void ReadComponents(const Json& j, const std::string& ptr, GameObject* go) {
    auto it = j.find("components");
    if (it == j.end()) return;
    if (!it->is_array()) {
      ctx_.Error(ptr + "/components", "GameObject.components expects a list, got " + DescribeJson(*it));
      return;
    }
    // The index goes into the pointer, so a message about the second entry of the first object
    // ends up at "/objects/0/components/1".
    for (std::size_t i = 0; i < it->size(); ++i)
      ReadComponent((*it)[i], ptr + "/components/" + std::to_string(i), go);
  }

  void ReadChildren(const Json& j, const std::string& ptr, Transform* t) {
    auto it = j.find("children");
    if (it == j.end()) return;
    if (!it->is_array()) {
      ctx_.Error(ptr + "/children", "GameObject.children expects a list, got " + DescribeJson(*it));
      return;
    }
    for (std::size_t i = 0; i < it->size(); ++i) Read((*it)[i], ptr + "/children/" + std::to_string(i), t);
  }

  // The template's copy, then its overrides, then the extra components and children: overrides
  // name only what the template has, so an extra child never hides a template child.
  GameObject* ReadInstance(const Json& j, const std::string& ptr, Transform* parent) {
    // Read before the template is looked up, so faults in the header are reported even when the
    // template can't be found. The values are applied further down only where j has the key;
    // otherwise Header's defaults would overwrite the template's.
    Header h;
    ReadFields(j, [&h](FieldVisitor& v) { h.VisitFields(v); }, ctx_, ptr, "GameObject",
               {"template", "overrides", "components", "children"});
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
    // The template is measured before it is copied, since the copy arrives as a whole. Under a
    // parent at level 3, a template of height 2 reaches level 3 + 2 = 5, and that is what is held
    // against the limit.
    const Extent extent = Measure(src->transform());
    if (Levels(parent) + extent.height > kMaxObjectDepth) return TooDeep(ptr);
    if (!Room(extent.objects, ptr)) return nullptr;
    GameObject* go = scene_.Instantiate(*src, parent);
    // Set in both cases, so the name doesn't depend on what Instantiate gives the copy. The writer
    // compares it with the template's name to decide whether to write "name".
    go->SetName(j.contains("name") ? h.name : src->name());
    if (j.contains("layer") && LayerOk(j, h, ptr)) go->SetLayer(h.layer);
    Transform* t = go->transform();
    if (j.contains("position")) t->SetLocalPosition(h.position);
    if (j.contains("rotation")) t->SetLocalRotation(math::Euler(h.rotation));
    if (j.contains("scale")) t->SetLocalScale(h.scale);
    // Only the root of the copy can get an id. Objects inside it can't be named by "#id", which is
    // why the writer expands an instance when one of its parts is referred to.
    RegisterId(h.id, go, ptr);
    if (auto it = j.find("overrides"); it != j.end()) {
      if (!it->is_object()) {
        ctx_.Error(ptr + "/overrides", "overrides expects an object, got " + DescribeJson(*it));
      } else {
        // Keys are escaped for the pointer, as a child path holds slashes: "Arm/Hand:Light" is
        // reported at "/overrides/Arm~1Hand:Light".
        for (auto o = it->begin(); o != it->end(); ++o)
          ApplyOverride(o.key(), o.value(), ptr + "/overrides/" + JsonPointerToken(o.key()), go, path);
      }
    }
    ReadComponents(j, ptr, go);
    ReadChildren(j, ptr, t);
    if (j.contains("active")) go->SetActive(h.active);
    return go;
  }

  // key: "<Type>" on the instance root or "Child/Grandchild:<Type>" below it.
  void ApplyOverride(const std::string& key, const Json& value, const std::string& ptr, GameObject* root,
                     const std::string& path) {
    // The last colon splits the key, so a child's name may hold colons itself: "a:b:Light" is type
    // "Light" on child "a:b". Without a colon the whole key is the type and the target is the
    // instance root.
    const auto colon = key.rfind(':');
    const std::string childPath = colon == std::string::npos ? "" : key.substr(0, colon);
    const std::string typeName = colon == std::string::npos ? key : key.substr(colon + 1);
    GameObject* target = childPath.empty() ? root : FindPath(root, childPath);
    if (!target) {
      ctx_.Error(ptr, "template \"" + path + "\" has no child \"" + childPath + "\"");
      return;
    }
    Component* comp = nullptr;
    // Takes the first component whose type name matches, so a second one of the same type can't be
    // reached. ObjectWriter::Fits relies on this.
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
    // The component already holds the template's values, so fields the override doesn't name keep
    // them. The empty typeKey means a "type" key in an override is read as a field, not as the
    // name of the type.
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
    // key also goes into the messages and on to ReadComponentBody, which has to skip the very key
    // that named the type and no other.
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
    // Types are compared by the address of their TypeInfo. On an instance the components copied
    // from the template count too, so an extra can't double one of them.
    if (info->onePerObject) {
      for (const auto& have : go->components()) {
        if (&have->Type() == info) {
          ctx_.Error(ptr, "\"" + go->name() + "\" already has a " + name + "; an object has at most one");
          return;
        }
      }
    }
    // The body is read before the component is attached. References and checks queued meanwhile
    // hold raw addresses into it; they stay valid because Attach is given the pointer and the
    // component itself stays where it is on the heap.
    std::unique_ptr<Component> comp = info->create();
    ReadComponentBody(c, *comp, ptr, name, key);
    go->Attach(std::move(comp));
  }

  // Fields of a component, plus its "enabled" flag unless the type has a field of that name.
  // typeKey: the key that named the type ("type" or "component"), empty for overrides.
  void ReadComponentBody(const Json& c, Component& comp, const std::string& ptr, const std::string& label,
                         std::string_view typeKey) {
    // Collects the type's fields first to see who owns the key "enabled": if the type has such a
    // field, ReadFields gets the key and the component's flag isn't touched.
    FieldList fl;
    comp.VisitFields(fl);
    const bool ownEnabled = fl.Find("enabled") != nullptr;
    auto visit = [&comp](FieldVisitor& v) { comp.VisitFields(v); };
    // "" names no key, so it skips nothing.
    const bool ok = ReadFields(c, visit, ctx_, ptr, label, {typeKey, ownEnabled ? "" : "enabled"});
    // ok is false only when c isn't an object, which can happen with an override. A component with
    // a faulty field is still checked, with the value that field kept.
    if (ok) checks_.push_back({&comp, ptr, label});
    if (!ok || ownEnabled) return;
    if (auto e = c.find("enabled"); e != c.end()) {
      // Starts from the current flag, so a value of the wrong kind leaves it as it was; for an
      // override that is the template's flag.
      bool enabled = comp.enabled();
      ReadField(*e, FieldTypeOf<bool>(), &enabled, ctx_, ptr + "/enabled", label + ".enabled");
      comp.SetEnabled(enabled);
    }
  }

  Scene& scene_;
  ReadContext ctx_;
  // Filled while reading and looked up in Finish.
  std::unordered_map<std::string, GameObject*> ids_;
  std::vector<Pending> pending_;
  std::vector<Check> checks_;
  bool template_;
  int built_ = 0;  // objects built, template copies counted
  bool full_ = false;
};

// Writes objects back. An object copied from a template root is written as an instance: the
// template path, the header keys and component fields that differ from the template, and the
// components and children added after the template's own. When the copy has drifted from its
// template in a way an instance can't say (a template child or component gone or moved, a
// child renamed or moved, a change on a second component of one type, an extra below the
// root, an object inside it that something written refers to), it is written expanded.
class ObjectWriter {
 public:
  explicit ObjectWriter(const WriteReport& report) : report_(report) {}

  // The steps depend on each other: Plan needs nothing but the live objects, the dry runs need the
  // plan, and ids need the references of the last dry run. The result has one entry per root, in
  // the order given.
  std::vector<Json> Run(const std::vector<const GameObject*>& roots) {
    for (const GameObject* go : roots) Collect(go);
    for (const GameObject* go : roots) Plan(go);
    // A dry run finds what the written fields refer to; an object inside an instance can't
    // carry an id, so its instance is written expanded and the run repeated.
    dry_ = true;
    // Ends because each repeat adds one more instance to expanded_, and there are finitely many
    // objects.
    for (bool again = true; again;) {
      // Expanding an instance changes which fields are written, so references from the previous
      // run no longer count.
      referenced_.clear();
      for (const GameObject* go : roots) Write(go);
      again = false;
      for (const GameObject* g : referenced_) {
        if (auto it = inner_.find(g); it != inner_.end()) {
          Expand(it->second);
          again = true;
          break;  // inner_ changed under the loop
        }
      }
    }
    dry_ = false;
    AssignIds();
    std::vector<Json> out;
    // Now the instances are settled and ids_ is filled, so references come out as real ids and
    // reports are let through.
    for (const GameObject* go : roots) out.push_back(Write(go));
    return out;
  }

 private:
  struct Instance {
    const GameObject* tmpl;
    std::string path;
  };

  // Lists parents before their children. order_ later fixes how ids are numbered, which the
  // unordered sets can't do. An object about to be destroyed is left out together with what is
  // below it.
  void Collect(const GameObject* go) {
    if (go->destroyPending()) return;
    order_.push_back(go);
    inSet_.insert(go);
    for (const GameObject* k : LiveChildren(go)) Collect(k);
  }

  // Objects about to be destroyed are dropped here, so that positions in the list can be paired
  // with the template's children.
  static std::vector<const GameObject*> LiveChildren(const GameObject* go) {
    std::vector<const GameObject*> kids;
    for (Transform* k : go->transform()->children())
      if (!k->gameObject()->destroyPending()) kids.push_back(k->gameObject());
    return kids;
  }

  // The transform is left out because it is written as position, rotation and scale on the object.
  // The order is kept, as copy and template components are paired by position.
  static std::vector<const Component*> OwnComponents(const GameObject* go) {
    std::vector<const Component*> comps;
    for (const auto& c : go->components())
      if (c.get() != go->transform()) comps.push_back(c.get());
    return comps;
  }

  // Decides, top down, which objects are written as instances.
  void Plan(const GameObject* go) {
    // An object that isn't copied from a template root, or was expanded, gets an empty path and is
    // written out in full. Its children are still planned, so one of them may be an instance of
    // its own.
    const GameObject* tmpl = go->templateOrigin();
    const std::string path = tmpl && !expanded_.count(go) ? Resources::TemplatePathOf(tmpl) : "";
    if (!path.empty() && Fits(go, tmpl, go, tmpl, "")) {
      instances_[go] = {tmpl, path};
      MarkInner(go, tmpl, go);
      const auto kids = LiveChildren(go);
      // With 2 children in the template and 3 on the copy, only kids[2] is an extra and gets a
      // plan. The first two are covered by the template.
      for (std::size_t i = LiveChildren(tmpl).size(); i < kids.size(); ++i) Plan(kids[i]);
      return;
    }
    for (const GameObject* k : LiveChildren(go)) Plan(k);
  }

  // Call it only after Fits has passed: it takes for granted that the first n children stand in
  // the template's order and that each has a templateOrigin. The instance root isn't marked,
  // because it can carry an id.
  void MarkInner(const GameObject* go, const GameObject* tmpl, const GameObject* owner) {
    const auto kids = LiveChildren(go);
    const std::size_t n = LiveChildren(tmpl).size();
    for (std::size_t i = 0; i < n; ++i) {
      inner_[kids[i]] = owner;
      MarkInner(kids[i], kids[i]->templateOrigin(), owner);
    }
  }

  // Forgets that the owner was an instance and frees its parts, then plans the children afresh. A
  // child that comes from a template root itself may become an instance, with parts that a later
  // dry run can find.
  void Expand(const GameObject* owner) {
    expanded_.insert(owner);
    instances_.erase(owner);
    std::erase_if(inner_, [owner](const auto& e) { return e.second == owner; });
    for (const GameObject* k : LiveChildren(owner)) Plan(k);
  }

  // The template object standing for g when g belongs to the copy of `tmplRoot` at `root`;
  // otherwise g itself. Makes references comparable across the copy and its template.
  static const GameObject* Counterpart(const GameObject* g, const GameObject* root,
                                       const GameObject* tmplRoot) {
    // If a field of the copy points to the copy's own "Hand", this gives the template's "Hand",
    // which is what the template's field points to, so the two count as equal.
    if (!g || !g->transform()->IsChildOf(root->transform())) return g;
    // The origin must lie in this very template. An object added to the copy from another template
    // has an origin elsewhere and stands for itself.
    const GameObject* o = g->templateOrigin();
    return o && o->transform()->IsChildOf(tmplRoot->transform()) ? o : g;
  }

  // Field keys of c whose values differ from tc's, references compared by what they stand for.
  static std::vector<std::string> Differing(const Component& c, const Component& tc, const GameObject* root,
                                            const GameObject* tmplRoot) {
    // Addresses serve as text for comparing and never reach a file. Going through token rather
    // than RefText also means that a comparison doesn't mark its targets as referenced.
    auto token = [](const GameObject* g) { return std::to_string(reinterpret_cast<std::uintptr_t>(g)); };
    const WriteContext mine{[&](Object* o) { return token(Counterpart(TargetObject(o), root, tmplRoot)); },
                            {}};
    const WriteContext theirs{[&](Object* o) { return token(TargetObject(o)); }, {}};
    auto* mc = const_cast<Component*>(&c);
    auto* tmc = const_cast<Component*>(&tc);
    const Json a = WriteFields([mc](FieldVisitor& v) { mc->VisitFields(v); }, mine, "");
    const Json b = WriteFields([tmc](FieldVisitor& v) { tmc->VisitFields(v); }, theirs, "");
    std::vector<std::string> keys;
    // Both sides are compared as JSON, so values of different field types need no comparison code
    // here. A key that the template's component doesn't list counts as different.
    for (auto it = a.begin(); it != a.end(); ++it)
      if (!b.contains(it.key()) || b.at(it.key()) != it.value()) keys.push_back(it.key());
    return keys;
  }

  // For such a type the key "enabled" belongs to the field, so an override has no way to state the
  // component's flag.
  static bool OwnsEnabledField(const Component& c) {
    FieldList fl;
    const_cast<Component&>(c).VisitFields(fl);
    return fl.Find("enabled") != nullptr;
  }

  // Compares exactly, without a tolerance. It is used below the instance root, where overrides can
  // change component fields but not a name, layer or transform.
  static bool SameHeader(const GameObject* a, const GameObject* b) {
    const Transform *ta = a->transform(), *tb = b->transform();
    return a->name() == b->name() && a->layer() == b->layer() && a->activeSelf() == b->activeSelf() &&
           ta->localPosition() == tb->localPosition() && ta->localRotation() == tb->localRotation() &&
           ta->localScale() == tb->localScale();
  }

  // Whether go (the copy of tmpl at `path` below the instance root) can be written as the
  // template plus overrides, with extras only on the root.
  bool Fits(const GameObject* go, const GameObject* tmpl, const GameObject* root, const GameObject* tmplRoot,
            const std::string& path) const {
    // The root may have extra components and children after the template's; below it the counts
    // must match, since an instance can only list extras on its root.
    const bool isRoot = go == root;
    if (!isRoot && !SameHeader(go, tmpl)) return false;
    const auto comps = OwnComponents(go), tcomps = OwnComponents(tmpl);
    if (comps.size() < tcomps.size() || (!isRoot && comps.size() != tcomps.size())) return false;
    for (std::size_t i = 0; i < tcomps.size(); ++i) {
      const Component &c = *comps[i], &tc = *tcomps[i];
      if (&c.Type() != &tc.Type()) return false;
      const bool flag = c.enabled() != tc.enabled();
      if (flag && OwnsEnabledField(c)) return false;
      if (!flag && Differing(c, tc, root, tmplRoot).empty()) continue;
      // An override changes the first component of its type.
      if (!c.Type().registered) return false;
      // With two components of one type on the template, a change to the first can be written and
      // a change to the second can't: the reader would apply it to the first.
      for (std::size_t k = 0; k < i; ++k)
        if (&tcomps[k]->Type() == &tc.Type()) return false;
    }
    const auto kids = LiveChildren(go), tkids = LiveChildren(tmpl);
    if (kids.size() < tkids.size() || (!isRoot && kids.size() != tkids.size())) return false;
    // Children are matched by position and origin, so one that was moved or replaced makes the
    // copy not fit. Of two template children named "Leg", the path finds the first, so the second
    // fails the path test and the whole copy is expanded.
    for (std::size_t i = 0; i < tkids.size(); ++i) {
      if (kids[i]->templateOrigin() != tkids[i]) return false;
      const std::string at = path.empty() ? tkids[i]->name() : path + "/" + tkids[i]->name();
      // The reader finds an overridden child by its path of names.
      if (FindPath(tmplRoot, at) != tkids[i]) return false;
      if (!Fits(kids[i], tkids[i], root, tmplRoot, at)) return false;
    }
    return true;
  }

  // Objects that something written refers to get an id made from their name.
  void AssignIds() {
    std::unordered_set<std::string> used;
    // Goes by order_, so the same scene gets the same ids each time.
    for (const GameObject* go : order_) {
      if (!referenced_.count(go)) continue;
      std::string base;
      // The cast matters because isalnum is undefined for negative char values. "Front Door"
      // becomes "Front_Door".
      for (char ch : go->name())
        base += (std::isalnum(static_cast<unsigned char>(ch)) || ch == '_' || ch == '-') ? ch : '_';
      if (base.empty()) base = "object";
      std::string id = base;
      // A second "Front_Door" gets "Front_Door_2", a third "Front_Door_3". Testing against used
      // also covers an object whose own name already gave that id.
      for (int n = 2; used.count(id); ++n) id = base + "_" + std::to_string(n);
      used.insert(id);
      ids_[go] = id;
    }
  }

  // The callbacks hold this and go, so the context must not outlive the writer. Reports are held
  // back in dry runs; otherwise the same message would come once per run.
  WriteContext ContextFor(const GameObject* go) {
    return {[this](Object* target) { return RefText(target); },
            [this, go](const std::string& m) {
              if (report_ && !dry_) report_("\"" + go->name() + "\": " + m);
            }};
  }

  // The dry runs take this same path, so they meet the same references as the real one; ids_ is
  // still empty then and no "id" appears.
  Json Write(const GameObject* go) {
    if (auto it = instances_.find(go); it != instances_.end()) return WriteInstance(go, it->second);
    Json o = Json::object();
    o["name"] = go->name();
    if (auto it = ids_.find(go); it != ids_.end()) o["id"] = it->second;
    if (go->layer() != 0) o["layer"] = go->layer();
    if (!go->activeSelf()) o["active"] = false;
    const WriteContext wctx = ContextFor(go);
    WriteTransform(go, nullptr, wctx, o);
    const auto comps = OwnComponents(go);
    WriteComponents(comps, 0, wctx, o);
    WriteChildren(LiveChildren(go), 0, o);
    return o;
  }

  // Counts on Fits having passed: the first components and children are the template's and the
  // rest are extras. A header key is written only where it differs, as the reader takes a missing
  // one from the template.
  Json WriteInstance(const GameObject* go, const Instance& in) {
    const GameObject* tmpl = in.tmpl;
    Json o = Json::object();
    o["template"] = in.path;
    if (go->name() != tmpl->name()) o["name"] = go->name();
    if (auto it = ids_.find(go); it != ids_.end()) o["id"] = it->second;
    if (go->layer() != tmpl->layer()) o["layer"] = go->layer();
    if (go->activeSelf() != tmpl->activeSelf()) o["active"] = go->activeSelf();
    const WriteContext wctx = ContextFor(go);
    WriteTransform(go, tmpl, wctx, o);
    Json overrides = Json::object();
    WriteOverrides(go, tmpl, go, tmpl, "", overrides);
    if (!overrides.empty()) o["overrides"] = std::move(overrides);
    // With 2 template components and 3 on the object, the list starts at index 2. Both sides are
    // counted without their transform.
    WriteComponents(OwnComponents(go), OwnComponents(tmpl).size(), wctx, o);
    WriteChildren(LiveChildren(go), LiveChildren(tmpl).size(), o);
    return o;
  }

  // Local position, rotation and scale where they differ from `like` (or from the identity).
  static void WriteTransform(const GameObject* go, const GameObject* like, const WriteContext& wctx,
                             Json& o) {
    // Without `like`, position 0, no rotation and scale 1 are left out, which are the values
    // Header starts from.
    const Transform* t = go->transform();
    const Vec3 p = t->localPosition(), s = t->localScale();
    const Quat r = t->localRotation();
    const Transform* l = like ? like->transform() : nullptr;
    if (p != (l ? l->localPosition() : Vec3(0)))
      o["position"] = WriteField(FieldTypeOf<Vec3>(), &p, wctx, "position");
    if (r != (l ? l->localRotation() : math::Identity()))
      o["rotation"] = WriteField(FieldTypeOf<Quat>(), &r, wctx, "rotation");
    if (s != (l ? l->localScale() : Vec3(1))) o["scale"] = WriteField(FieldTypeOf<Vec3>(), &s, wctx, "scale");
  }

  // Pairs components and children by position. That is within bounds only because Fits has checked
  // the counts, so don't call it for an object that isn't in instances_.
  void WriteOverrides(const GameObject* go, const GameObject* tmpl, const GameObject* root,
                      const GameObject* tmplRoot, const std::string& path, Json& out) {
    const auto comps = OwnComponents(go), tcomps = OwnComponents(tmpl);
    const WriteContext wctx = ContextFor(go);
    for (std::size_t i = 0; i < tcomps.size(); ++i) {
      const Component& c = *comps[i];
      const auto keys = Differing(c, *tcomps[i], root, tmplRoot);
      const bool flag = c.enabled() != tcomps[i]->enabled();
      if (keys.empty() && !flag) continue;
      const TypeInfo& type = c.Type();
      FieldList fl;
      const_cast<Component&>(c).VisitFields(fl);
      Json body = Json::object();
      // Can't clash with a field: Fits turns down a changed flag on a type that has an "enabled"
      // field of its own.
      if (flag) body["enabled"] = c.enabled();
      // Only these fields: the others' references must not count as written.
      for (const std::string& k : keys) {
        const FieldRef* f = fl.Find(k);
        body[k] = WriteField(*f->type, f->ptr, wctx, type.name + "." + k);
      }
      // Gives "Light" for the root and "Arm/Hand:Light" below it, the form ApplyOverride takes
      // apart.
      out[path.empty() ? type.name : path + ":" + type.name] = std::move(body);
    }
    const auto kids = LiveChildren(go), tkids = LiveChildren(tmpl);
    for (std::size_t i = 0; i < tkids.size(); ++i)
      WriteOverrides(kids[i], tkids[i], root, tmplRoot,
                     path.empty() ? tkids[i]->name() : path + "/" + tkids[i]->name(), out);
  }

  // comps[from...] as a "components" list.
  static void WriteComponents(const std::vector<const Component*>& comps, std::size_t from,
                              const WriteContext& wctx, Json& o) {
    Json list = Json::array();
    for (std::size_t i = from; i < comps.size(); ++i) {
      const Component& c = *comps[i];
      const TypeInfo& type = c.Type();
      // The reader looks types up by name in the registry, so an unregistered one couldn't be read
      // back.
      if (!type.registered) {
        wctx.report("a component of an unregistered type is left out");
        continue;
      }
      Json cj = Json::object();
      auto* mc = const_cast<Component*>(&c);
      Json fields = WriteFields([mc](FieldVisitor& v) { mc->VisitFields(v); }, wctx, type.name);
      // When the type has a field called "type", that key is left to the field and "component"
      // names the type; ReadComponent looks for "component" first.
      cj[fields.contains("type") ? "component" : "type"] = type.name;
      if (!c.enabled()) cj["enabled"] = false;
      for (auto it = fields.begin(); it != fields.end(); ++it) cj[it.key()] = it.value();
      list.push_back(std::move(cj));
    }
    if (!list.empty()) o["components"] = std::move(list);
  }

  void WriteChildren(const std::vector<const GameObject*>& kids, std::size_t from, Json& o) {
    Json list = Json::array();
    for (std::size_t i = from; i < kids.size(); ++i) list.push_back(Write(kids[i]));
    if (!list.empty()) o["children"] = std::move(list);
  }

  // Gives "#id" for a target among the written objects and a template path for one outside. Empty
  // text means the reference can't be written.
  std::string RefText(Object* target) {
    GameObject* g = TargetObject(target);
    if (!g) return "";
    if (inSet_.count(g)) {
      if (dry_) {
        referenced_.insert(g);
        return "#";
      }
      if (auto it = ids_.find(g); it != ids_.end()) return "#" + it->second;
    }
    return Resources::TemplatePathOf(g);
  }

  // Held by reference, so the caller's report must live as long as the writer.
  const WriteReport& report_;
  bool dry_ = false;
  std::vector<const GameObject*> order_;
  // Tells a target in the file, which gets an id, from one outside, which needs a template path.
  std::unordered_set<const GameObject*> inSet_;
  std::unordered_map<const GameObject*, Instance> instances_;       // written as instances
  std::unordered_map<const GameObject*, const GameObject*> inner_;  // template part -> instance root
  std::unordered_set<const GameObject*> expanded_;                  // never written as instances
  std::unordered_set<const GameObject*> referenced_;
  std::unordered_map<const GameObject*, std::string> ids_;
};

}  // namespace

// The field ends up pointing at the loaded template itself or a component on its root, not at a
// copy. When the template can't be found, the field isn't touched.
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

// For files that hold data but no objects: "#id" has nothing to refer to there, so it is an error,
// and the rest is taken as a template path.
void TemplateRefResolver::Resolve(void* field, const FieldType& type, const std::string& text,
                                  const std::string& pointer, const std::string& label) {
  if (!text.empty() && text[0] == '#') {
    ctx_.Error(pointer,
               label + ": \"" + text + "\" names an object, but only scene and template files have objects");
    return;
  }
  ResolveTemplateRef(field, type, text, ctx_, pointer, label);
}

// False only when j isn't an object. Other faults are reported and the result is still true, so a
// caller who needs a faultless file has to watch ctx.report. name may be null.
bool ReadSceneJson(const Json& j, Scene& scene, const ReadContext& ctx, std::string* name) {
  if (!j.is_object()) {
    ctx.Error("", "a scene file expects {\"name\": ..., \"objects\": [...]}, got " + DescribeJson(j));
    return false;
  }
  const Json* objects = nullptr;
  // Goes over the keys rather than looking up the two known ones, so that an unknown key gets
  // reported. Objects are read after the loop, so the place of "objects" among the keys makes no
  // difference.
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
  // Waits for the last root, because a reference in the first object may name one in the last.
  b.Finish();
  return true;
}

// The object is the whole file, so its pointer is empty and messages start at "/components/0" and
// the like. Returns nullptr when the object itself couldn't be built; faults further down still
// give an object.
GameObject* ReadObjectJson(const Json& j, Scene& scene, const ReadContext& ctx) {
  ObjectBuilder b(scene, ctx, true);
  GameObject* root = b.Read(j, "", nullptr);
  b.Finish();
  return root;
}

Json WriteSceneJson(const Scene& scene, const WriteReport& report) {
  std::vector<const GameObject*> roots;
  // Write doesn't test destroyPending itself, so roots about to be destroyed must be dropped here.
  for (const GameObject* go : scene.roots())
    if (!go->destroyPending()) roots.push_back(go);
  Json j = Json::object();
  j["name"] = scene.name();
  j["objects"] = ObjectWriter(report).Run(roots);
  return j;
}

// Run returns one entry per root, so with a single root front() is valid. If root is an unchanged
// copy of a template, the result is an instance that names the template.
Json WriteObjectJson(const GameObject& root, const WriteReport& report) {
  return ObjectWriter(report).Run({&root}).front();
}

}  // namespace eng
