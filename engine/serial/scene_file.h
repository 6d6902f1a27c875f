#pragma once
// Scene and template files.
//
//   scene file:    {"name": "level1", "objects": [<object>, ...]}
//   template file: <object>, or an <instance>: that template changed (to any depth; a
//                  loop of templates deriving from one another is refused, the chain named)
//   object:        {"name", "id"?, "layer", "active", "position", "rotation" (Euler degrees),
//                   "scale", "components": [{"type": "TypeName", "enabled"?, <fields>}],
//                   (a type with a field called "type" is named by "component": "TypeName";
//                   so no type has a field called "component")
//                   "children": [<object>, ...]}
//   instance:      {"template": "templates/...", "name"?, "id"?, "layer"?, "active"?,
//                   "position"?, "rotation"?, "scale"?,
//                   "overrides": {"<Type>": {<fields>}, "Child/Grandchild:<Type>": {...}},
//                   "components": [<component>, ...]  added to the root, after the template's,
//                   "children": [<object>, ...]}      added under the root, after the template's
//                  An override names the first component of its type on a template object; the
//                  extras are built after the overrides, so an override never reaches them.
//
// A Ref field holds "#id" (an object of the same file: the object itself, its transform or its
// first component of the field's type; resolved after the whole file is built, so forward
// references work) or a template path (the template root or its component).
//
// Objects are built in a scene that is not running, so no hook runs; the caller wakes it.
// Faults are reported and the rest still loads: a bad field keeps its default, a bad
// component or object is skipped (so is a second component of a type marked OnePerObject).
// Objects nest at most kMaxObjectDepth levels, template
// instances counted with their own depth: scene code walks hierarchies recursively. A file
// builds at most kMaxFileObjects objects, an instance counted with all of its objects: a few
// kilobytes of templates copying templates that copy templates would otherwise ask for
// millions (the shipped levels build well under a thousand).

#include <functional>
#include <string>

#include "engine/scene/scene.h"
#include "engine/serial/json_fields.h"

namespace eng {

inline constexpr int kMaxObjectDepth = 100;
inline constexpr int kMaxFileObjects = 20000;

// Builds the objects of scene file content into `scene`. *name gets the scene's name when the
// file gives one. False (reported) when j is not a scene at all.
bool ReadSceneJson(const Json& j, Scene& scene, const ReadContext& ctx, std::string* name = nullptr);
// Builds the one object of a template file; nullptr (reported) when j is not an object.
GameObject* ReadObjectJson(const Json& j, Scene& scene, const ReadContext& ctx);

// Sets a Ref field to the template at `path` (its root or its component), or reports why not.
void ResolveTemplateRef(void* field, const FieldType& type, const std::string& path, const ReadContext& ctx,
                        const std::string& pointer, const std::string& label);

// Resolves Ref text outside scene and template files (data assets): template paths only.
class TemplateRefResolver : public RefResolver {
 public:
  explicit TemplateRefResolver(const ReadContext& ctx) : ctx_(ctx) {}
  void Resolve(void* field, const FieldType& type, const std::string& text, const std::string& pointer,
               const std::string& label) override;

 private:
  const ReadContext& ctx_;
};

// Writing back, for tools and round-trip tests. Referenced objects get ids ("#Turret"); a Ref
// to a template root writes its path; other outside references are written as null and
// reported. A copy of a template root is written as an instance (the template plus what
// differs, and the extras) while an instance can say what it is; otherwise expanded.
using WriteReport = std::function<void(const std::string& message)>;
Json WriteSceneJson(const Scene& scene, const WriteReport& report = {});
Json WriteObjectJson(const GameObject& root, const WriteReport& report = {});

}  // namespace eng
