// Scenes, templates, catalogues and the field reader: what any bytes do to the readers, and
// that whatever was read writes out as text that reads back without a fault as the same.
#include <algorithm>
#include <filesystem>
#include <fstream>
#include <nlohmann/json.hpp>
#include <string>
#include <vector>

#include "engine/assets/resources.h"
#include "engine/scene/component.h"
#include "engine/scene/scene.h"
#include "engine/scene/type_registry.h"
#include "engine/serial/json_fields.h"
#include "engine/serial/scene_file.h"
#include "fuzz/harnesses.h"
#include "game/abilities/ability_db.h"
#include "game/content/creep_db.h"
#include "game/content/damage_table_db.h"
#include "game/content/rsc_db.h"
#include "game/content/tower_db.h"
#include "game/perks/perk_db.h"
#include "game/units/effect_db.h"
#include "game/units/unit_creep.h"
#include "game/units/unit_tower.h"

namespace vorn::fuzz {

namespace {

using eng::Json;

// Gathers what a reader reports. The context's callback captures this object's address, so a
// Collected must stay in place and outlive each context made from it.
struct Collected {
  std::vector<std::string> lines;
  eng::ReadContext Context(const std::string& file) {
    return eng::ReadContext{file, [this](const std::string& l) { lines.push_back(l); }};
  }
};

std::string Text(const std::uint8_t* data, std::size_t size) {
  return std::string(reinterpret_cast<const char*>(data), size);
}

bool IsTriple(const Json& j) {
  return j.is_array() && j.size() == 3 && j[0].is_number() && j[1].is_number() && j[2].is_number();
}

// Equal values, except that three numbers may be Euler angles of the same rotation: angles go
// through a float quaternion, so the written degrees move in the last decimal (82 -> 82.0001).
bool SameObjects(const Json& a, const Json& b) {
  if (a == b) return true;
  if (IsTriple(a) && IsTriple(b)) {
    const eng::Quat qa = eng::math::Euler(a[0].get<float>(), a[1].get<float>(), a[2].get<float>());
    const eng::Quat qb = eng::math::Euler(b[0].get<float>(), b[1].get<float>(), b[2].get<float>());
    return eng::math::Angle(qa, qb) < 0.01f;
  }
  // Primitives that reach this point already differed in the exact comparison, so they are
  // unequal. Equal type and size are what allow the walks below to step through both sides
  // together.
  if (a.type() != b.type() || a.size() != b.size() || a.is_primitive()) return false;
  if (a.is_array()) {
    for (std::size_t i = 0; i < a.size(); ++i)
      if (!SameObjects(a[i], b[i])) return false;
    return true;
  }
  // Both objects are walked in step, which needs no end test for ib because the sizes match; keys
  // must therefore also come in the same order.
  for (auto ia = a.begin(), ib = b.begin(); ia != a.end(); ++ia, ++ib)
    if (ia.key() != ib.key() || !SameObjects(ia.value(), ib.value())) return false;
  return true;
}

// The writer never writes what the reader rejects, and writes the same objects again: `written`
// goes through text again, reading it must report nothing, and what that read writes (the
// value readBack returns) must equal `written`.
template <class ReadBack>
void ExpectReadsBack(const char* what, const Json& written, ReadBack readBack) {
  // Starts empty, apart from the warnings of the first read: a broken input may be reported there,
  // but text of our own writing may not.
  Collected c;
  eng::ReadContext ctx = c.Context("written");
  ctx.warn = [&c](const std::string& l) { c.lines.push_back(l); };
  Json again;
  // Relies on ParseJson reporting at least one line when it fails. Each failure returns at once,
  // because a handler set for the replay test can come back from Fail.
  if (!eng::ParseJson(eng::DumpJson(written), again, ctx)) return Fail(std::string(what) + ": " + c.lines[0]);
  const Json second = readBack(again, ctx);
  // Cut to 4000 bytes to keep a failure message readable when the input made a large document.
  const std::string shown = eng::DumpJson(written).substr(0, 4000);
  // Checked before the comparison, since a warning names the cause where a difference shows only
  // its result.
  if (!c.lines.empty())
    return Fail(std::string(what) + " written reads back with \"" + c.lines[0] + "\":\n" + shown);
  if (!SameObjects(written, second))
    Fail(std::string(what) + " written, read and written again differs:\n" + shown + "\nagain:\n" +
         eng::DumpJson(second).substr(0, 4000));
}

}  // namespace

int Scene(const std::uint8_t* data, std::size_t size) {
  // Declared first and so destroyed last: the scene and its objects are gone before the scope's
  // destructor resets the statics.
  const RunScope run;
  Collected c;
  const eng::ReadContext ctx = c.Context("fuzz.json");
  Json j;
  // Text that is not JSON ends the run without a failure. JSON that parses but describes a faulty
  // scene goes on, and whatever could be read from it must survive the round trip.
  if (!eng::ParseJson(Text(data, size), j, ctx)) return 0;
  eng::Scene scene("fuzz");
  eng::ReadSceneJson(j, scene, ctx);
  ExpectReadsBack("scene", eng::WriteSceneJson(scene), [](const Json& w, const eng::ReadContext& rc) {
    eng::Scene back("fuzz");
    eng::ReadSceneJson(w, back, rc);
    return eng::WriteSceneJson(back);
  });
  return 0;
}

int Template(const std::uint8_t* data, std::size_t size) {
  const RunScope run;
  Collected c;
  const eng::ReadContext ctx = c.Context("fuzz.json");
  Json j;
  if (!eng::ParseJson(Text(data, size), j, ctx)) return 0;
  eng::Scene scratch("fuzz", true);
  const eng::GameObject* root = eng::ReadObjectJson(j, scratch, ctx);
  // No object came out of the input, so there is nothing to write back.
  if (!root) return 0;
  ExpectReadsBack("template", eng::WriteObjectJson(*root), [](const Json& w, const eng::ReadContext& rc) {
    eng::Scene back("fuzz", true);
    const eng::GameObject* again = eng::ReadObjectJson(w, back, rc);
    // A null root here becomes a null value, which differs from the written object and is reported
    // as a failed round trip.
    return again ? eng::WriteObjectJson(*again) : Json();
  });
  return 0;
}

namespace {

// <scratch>/template_file: the shipped asset folder linked entry by entry, templates/ a real
// folder linking each shipped template folder, so that templates/fuzz/ can take the files of a
// run and every shipped template still loads by its path.
const std::string& TemplateFileRoot() {
  static const std::string root = [] {
    namespace fs = std::filesystem;
    const std::string r = ScratchDir() + "/template_file";
    const fs::path assets(VORN_FUZZ_ASSETS);
    std::error_code ec;
    fs::create_directories(r + "/templates/fuzz", ec);
    for (const auto& e : fs::directory_iterator(assets, ec))
      if (e.path().filename() != "templates") fs::create_symlink(e.path(), r / e.path().filename(), ec);
    for (const auto& e : fs::directory_iterator(assets / "templates", ec))
      fs::create_symlink(e.path(), r / fs::path("templates") / e.path().filename(), ec);
    return r;
  }();
  return root;
}

// Without a second file, b derives from a and adds a child: a deriving from b is then a loop,
// and a's own extras and overrides are derived from again.
constexpr const char* kDefaultDerived =
    R"({"template": "templates/fuzz/a", "name": "B", "children": [{"name": "Extra"}]})";

}  // namespace

int TemplateFile(const std::uint8_t* data, std::size_t size) {
  const RunScope run;
  // Files a, b, c, d of templates/fuzz/, separated by NUL bytes; b has a default, c and d are
  // absent unless given.
  const char* const kNames[] = {"a", "b", "c", "d"};
  std::vector<std::string> files(1);
  for (std::size_t i = 0; i < size; ++i) {
    if (data[i] == 0 && files.size() < std::size(kNames))
      files.emplace_back();
    else
      files.back() += static_cast<char>(data[i]);
  }
  if (files.size() < 2) files.emplace_back(kDefaultDerived);
  const std::string& root = TemplateFileRoot();
  for (std::size_t i = 0; i < std::size(kNames); ++i) {
    const std::string file = root + "/templates/fuzz/" + kNames[i] + ".json";
    std::error_code ec;
    std::filesystem::remove(file, ec);
    if (i >= files.size()) continue;
    std::ofstream out(file, std::ios::binary | std::ios::trunc);
    out.write(files[i].data(), static_cast<std::streamsize>(files[i].size()));
  }
  eng::Resources::SetRoot(root);
  for (std::size_t i = 0; i < files.size(); ++i) {
    const std::string path = std::string("templates/fuzz/") + kNames[i];
    const eng::GameObject* loaded = eng::Resources::LoadTemplate(path);
    if (!loaded) continue;
    if (eng::Resources::LoadTemplate(path) != loaded) Fail("a template loads once: " + path);
    ExpectReadsBack(("template file " + path).c_str(), eng::WriteObjectJson(*loaded),
                    [](const Json& w, const eng::ReadContext& rc) {
                      eng::Scene back("fuzz", true);
                      const eng::GameObject* again = eng::ReadObjectJson(w, back, rc);
                      return again ? eng::WriteObjectJson(*again) : Json();
                    });
  }
  return 0;
}

namespace {

// The catalogue operations the game calls, on whatever the file held.
template <class DB>
void UseItems() {
  // Init comes first because the later calls work on the catalogue it sets up. Results are
  // dropped; the calls only have to survive the content.
  DB::Init();
  DB::UpdateLabel();
  for (int id : DB::GetPrefabIDList()) {
    DB::GetPrefab(id);
    DB::GetPrefabIndex(id);
  }
  // Asked for whether or not the catalogue holds such an item, so lookups that find nothing are
  // covered, also for an empty list.
  DB::GetItem(-1);
  DB::GetItem(0);
}

template <class DB>
void UseUnits() {
  DB::Init();
  DB::CheckPrefabID();
  for (int id : DB::GetPrefabIDList()) DB::GetPrefabIndex(id);
  DB::GetList(true);
  DB::UpdateLabel();
  DB::GetItem(0);
}

// Refs are written as the template paths they came from; anything else is not written.
const eng::WriteContext kTemplatePaths{[](eng::Object* o) {
                                         auto* go = dynamic_cast<eng::GameObject*>(o);
                                         // A component is written as the template of its game
                                         // object. An object that is neither leaves go null, and
                                         // that null is what TemplatePathOf gets.
                                         if (auto* k = dynamic_cast<eng::Component*>(o)) go = k->gameObject();
                                         return eng::Resources::TemplatePathOf(go);
                                       },
                                       {}};

// The catalogue as the game holds it after use, written, reads back as the same.
template <class DB>
void WritesBack() {
  // The shared instance, already changed by the kind's use function when Catalogue calls this. The
  // copy read back below is a separate local DB, so the two cannot share state and hide a lost
  // field.
  DB& db = DB::Init();
  auto visit = [&db](eng::FieldVisitor& v) { db.VisitFields(v); };
  ExpectReadsBack("catalogue", eng::WriteFields(visit, kTemplatePaths, "DB"),
                  [](const Json& w, eng::ReadContext rc) {
                    // The context is taken by value so that refs can point to this local resolver
                    // without changing the caller's context; the resolver has to live until
                    // ReadFields returns.
                    eng::TemplateRefResolver refs(rc);
                    rc.refs = &refs;
                    DB back;
                    auto backVisit = [&back](eng::FieldVisitor& v) { back.VisitFields(v); };
                    eng::ReadFields(w, backVisit, rc, "", "DB");
                    return eng::WriteFields(backVisit, kTemplatePaths, "DB");
                  });
}

// One row for each catalogue: its resource path, the calls made on it and its round trip. Function
// pointers let Catalogue treat the different DB types alike.
struct CatalogueKind {
  const char* path;
  void (*use)();
  void (*writesBack)();
};

// The first input byte modulo the row count picks the row, so changing the table changes what
// stored corpus files test. With these 7 rows byte 9 picks row 2, the towers; with 8 it would pick
// row 1.
const CatalogueKind kCatalogues[] = {
    {Rsc_DB::kPath,
     [] {
       // Runs one step past both ends to cover indices out of range: a count of 3 asks for -1, 0,
       // 1, 2 and 3.
       for (int i = -1; i <= Rsc_DB::GetCount(); ++i) {
         Rsc_DB::GetName(i);
         Rsc_DB::GetIcon(i);
       }
       Rsc_DB::UpdateLabel();
     },
     &WritesBack<Rsc_DB>},
    {DamageTable_DB::kPath,
     [] {
       DamageTable_DB::GetArmorList();
       DamageTable_DB::GetDamageList();
       DamageTable_DB::UpdateLabel();
     },
     &WritesBack<DamageTable_DB>},
    {TowerDBKind::kPath, &UseUnits<Tower_DB>, &WritesBack<Tower_DB>},
    {CreepDBKind::kPath, &UseUnits<Creep_DB>, &WritesBack<Creep_DB>},
    {Ability_DB::kPath, &UseItems<Ability_DB>, &WritesBack<Ability_DB>},
    {Perk_DB::kPath, &UseItems<Perk_DB>, &WritesBack<Perk_DB>},
    {Effect_DB::kPath, &UseItems<Effect_DB>, &WritesBack<Effect_DB>},
};

// <scratch>/catalogue: resources/DB/<file> written per run, templates/ the shipped ones, so
// that unit catalogues find real templates.
const std::string& CatalogueRoot() {
  // Built once per process; later runs only overwrite catalogue files inside it. Errors go into ec
  // and do not stop the run.
  static const std::string root = [] {
    namespace fs = std::filesystem;
    const std::string r = ScratchDir() + "/catalogue";
    std::error_code ec;
    fs::create_directories(r + "/resources/DB", ec);
    fs::create_symlink(std::string(VORN_FUZZ_ASSETS) + "/templates", r + "/templates", ec);
    return r;
  }();
  return root;
}

}  // namespace

int Catalogue(const std::uint8_t* data, std::size_t size) {
  if (size == 0) return 0;
  const RunScope run;
  const CatalogueKind& kind = kCatalogues[data[0] % std::size(kCatalogues)];
  const std::string& root = CatalogueRoot();
  {
    // Truncated so that a shorter input leaves no tail of an earlier one, and closed by the scope
    // before the catalogue is loaded.
    std::ofstream out(root + "/resources/" + kind.path + ".json", std::ios::binary | std::ios::trunc);
    out.write(reinterpret_cast<const char*>(data + 1), static_cast<std::streamsize>(size - 1));
  }
  // Has to follow RunScope, whose constructor sets the root to the shipped assets, and to precede
  // use, which loads the catalogue.
  eng::Resources::SetRoot(root);
  kind.use();
  kind.writesBack();
  return 0;
}

int Fields(const std::uint8_t* data, std::size_t size) {
  const RunScope run;
  // "<component type>\n<fields as JSON>"; a name that is no type picks one by its hash.
  const std::string all = Text(data, size);
  const std::size_t nl = all.find('\n');
  // Without a newline nl is npos, so the whole input is the name and the JSON text is empty.
  const std::string name = all.substr(0, nl);
  const std::string text = nl == std::string::npos ? std::string() : all.substr(nl + 1);
  const eng::TypeInfo* found = eng::TypeRegistry::Find(name);
  // A type that is known but has no create function cannot be instantiated, so it is replaced just
  // like an unknown name.
  if (!found || !found->create) {
    std::vector<const eng::TypeInfo*> types;
    for (const eng::TypeInfo* t : eng::TypeRegistry::All())
      if (t->create) types.push_back(t);
    // Sorted by name so that the pick does not depend on registry order and an input keeps
    // reaching the same component while the set of types stays the same. The modulo needs at least
    // one creatable type, hence the registration in RunScope beforehand.
    std::sort(types.begin(), types.end(), [](const auto* a, const auto* b) { return a->name < b->name; });
    found = types[std::hash<std::string>{}(name) % types.size()];
  }
  const eng::TypeInfo& type = *found;
  Collected c;
  eng::ReadContext ctx = c.Context("fuzz.json");
  // Built from the context before the context points back at it; both stay alive through the read
  // below.
  eng::TemplateRefResolver refs(ctx);
  ctx.refs = &refs;
  Json j;
  if (!eng::ParseJson(text, j, ctx)) return 0;
  // No scene or game object is set up for it here: the harness drives the component through
  // VisitFields alone.
  const std::unique_ptr<eng::Component> comp = type.create();
  auto visit = [&comp](eng::FieldVisitor& v) { comp->VisitFields(v); };
  eng::ReadFields(j, visit, ctx, "", type.name);
  ExpectReadsBack("fields", eng::WriteFields(visit, kTemplatePaths, type.name),
                  [&](const Json& w, eng::ReadContext rc) {
                    eng::TemplateRefResolver backRefs(rc);
                    rc.refs = &backRefs;
                    // A fresh component starts from its defaults, so a field that was not written,
                    // or not read, shows up as a difference unless it held its default.
                    const std::unique_ptr<eng::Component> back = type.create();
                    auto backVisit = [&back](eng::FieldVisitor& v) { back->VisitFields(v); };
                    eng::ReadFields(w, backVisit, rc, "", type.name);
                    return eng::WriteFields(backVisit, kTemplatePaths, type.name);
                  });
  return 0;
}

}  // namespace vorn::fuzz
