#include "engine/assets/resources.h"

#include <cxxabi.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <map>
#include <nlohmann/json.hpp>
#include <utility>

#include "engine/assets/assets.h"
#include "engine/log/log.h"
#include "engine/scene/scene.h"
#include "engine/scene/statics.h"
#include "engine/serial/json_fields.h"
#include "engine/serial/scene_file.h"

namespace eng {

namespace {

constexpr const char* kDefaultRoot = "assets";
constexpr int kMaxTemplateNesting = 32;

struct TemplateEntry {
  GameObject* root = nullptr;
  std::string why;       // when root is null
  bool loading = false;  // being built: a reference back to it is a cycle
  bool done = false;
  bool reported = false;  // the failure has been reported already
};

struct State {
  std::string root = kDefaultRoot;
  // nullptr is cached too: a missing or broken file is not read again.
  std::map<std::pair<std::string, std::type_index>, std::shared_ptr<void>> data;
  std::map<std::string, TemplateEntry> templates;  // node-based: entries stay put while loading nests
  std::vector<std::string> loadingTemplates;       // being loaded, each from the one before
  std::unique_ptr<Scene> store;
  std::vector<std::string> errors;
  std::vector<std::pair<std::string, std::function<void(const std::string&)>>> dataTypes;
  std::vector<Resources::AssetFolder> assetFolders;
};

State& S() {
  // Never freed: objects in the template store must not outlive what they point at during
  // static destruction.
  static State* s = [] {
    auto* st = new State;
    Statics::OnReset([] {
      Resources::Clear();
      S().root = kDefaultRoot;
    });
    return st;
  }();
  return *s;
}

// The name of a data asset's type in messages: "vorn::Rsc_DB" -> "Rsc_DB". An instance of a
// class template (the unit and item catalogues) would read as its arguments, so it is named
// by its file instead: "DB/CreepDB" -> "CreepDB".
std::string DataTypeName(std::type_index type, const std::string& path) {
  int status = 0;
  char* d = abi::__cxa_demangle(type.name(), nullptr, nullptr, &status);
  std::string name = status == 0 && d ? d : type.name();
  std::free(d);
  if (name.find('<') != std::string::npos) return path.substr(path.rfind('/') + 1);
  const auto colons = name.rfind("::");
  return colons == std::string::npos ? name : name.substr(colons + 2);
}

}  // namespace

void Resources::SetRoot(std::string dir) {
  while (dir.size() > 1 && dir.back() == '/') dir.pop_back();
  if (dir == S().root) return;
  Clear();
  S().root = std::move(dir);
}

const std::string& Resources::Root() {
  return S().root;
}

std::string Resources::FilePath(const std::string& relative) {
  return S().root + "/" + relative;
}

void Resources::Report(const std::string& line) {
  Log::Error(line);
  S().errors.push_back(line);
}

void Resources::Record(const std::string& line) {
  S().errors.push_back(line);
}

const std::vector<std::string>& Resources::Errors() {
  return S().errors;
}

void Resources::Clear() {
  State& s = S();
  s.data.clear();
  s.templates.clear();
  if (s.store) s.store->Unload();
  s.store.reset();
  s.errors.clear();
  Assets::ClearCache();
}

std::shared_ptr<void> Resources::LoadData(const std::string& path, std::type_index type, const DataOps& ops) {
  State& s = S();
  auto key = std::make_pair(path, type);
  if (auto it = s.data.find(key); it != s.data.end()) return it->second;
  const std::string file = FilePath("resources/" + path + ".json");
  ReadContext ctx{file, &Resources::Report};
  TemplateRefResolver refs(ctx);
  ctx.refs = &refs;
  std::shared_ptr<void> obj;
  Json j;
  if (ReadJsonFile(file, j, ctx)) {
    obj = ops.create();
    void* raw = obj.get();
    const std::string typeName = DataTypeName(type, path);
    if (!ReadFields(
            j, [&ops, raw](FieldVisitor& v) { ops.visit(raw, v); }, ctx, "", typeName)) {
      obj = nullptr;
    } else if (ops.check) {
      FieldCheck check(
          typeName, [&ctx](const std::string& p, const std::string& m) { ctx.Error("/" + p, m); },
          [&ctx](const std::string& p, const std::string& m) { ctx.Warn("/" + p, m); });
      ops.check(raw, check);
    }
  }
  s.data[key] = obj;
  return obj;
}

Scene& Resources::TemplateStore() {
  State& s = S();
  if (!s.store) s.store = std::make_unique<Scene>("templates", true);
  return *s.store;
}

GameObject* Resources::TemplateRoot(const std::string& path, std::string* why) {
  TemplateEntry& e = S().templates[path];
  std::vector<std::string>& loading = S().loadingTemplates;
  if (e.loading) {
    if (why) {
      // The chain from the first load of `path` back to it.
      std::string chain;
      for (auto it = std::find(loading.begin(), loading.end(), path); it != loading.end(); ++it)
        chain += "\"" + *it + "\" -> ";
      *why = "template \"" + path + "\" refers back to itself: " + chain + "\"" + path + "\"";
    }
    return nullptr;
  }
  if (!e.done) {
    // A template's instances, references and the template it derives from load while it
    // loads; a long chain of files must not run the stack out.
    if (loading.size() >= static_cast<std::size_t>(kMaxTemplateNesting)) {
      if (why)
        *why = "template \"" + path + "\" is loaded from more than " + std::to_string(kMaxTemplateNesting) +
               " templates nested in one another";
      return nullptr;
    }
    struct Loading {
      TemplateEntry& e;
      std::vector<std::string>& loading;
      ~Loading() {  // whatever happens inside, the entry is not left "loading"
        e.loading = false;
        e.done = true;
        loading.pop_back();
      }
    } guard{e, loading};
    e.loading = true;
    loading.push_back(path);
    const std::string file = FilePath(path + ".json");
    const ReadContext ctx{file, &Resources::Report};
    std::error_code ec;
    if (!std::filesystem::is_regular_file(file, ec)) {
      e.why = "no template \"" + path + "\" (" + file + " not found)";
    } else {
      Json j;
      if (ReadJsonFile(file, j, ctx)) e.root = ReadObjectJson(j, TemplateStore(), ctx);
      if (!e.root) {
        // The file's own messages said why; a referencing file only notes that it failed.
        e.why = "template \"" + path + "\" couldn't be loaded";
        e.reported = true;
      }
    }
  }
  if (!e.root && why) *why = e.why;
  return e.root;
}

GameObject* Resources::LoadTemplate(const std::string& path) {
  std::string why;
  GameObject* root = TemplateRoot(path, &why);
  if (!root) {
    TemplateEntry& e = S().templates[path];
    if (!e.reported && !e.loading) {
      e.reported = true;
      Report(why);
    }
  }
  return root;
}

std::string Resources::TemplatePathOf(const GameObject* root) {
  if (!root) return "";
  for (const auto& [path, e] : S().templates)
    if (e.root == root) return path;
  return "";
}

void Resources::RegisterDataLoader(const std::string& pathOrFolder,
                                   std::function<void(const std::string&)> load) {
  for (auto& [key, fn] : S().dataTypes) {
    if (key == pathOrFolder) {
      fn = std::move(load);
      return;
    }
  }
  S().dataTypes.emplace_back(pathOrFolder, std::move(load));
}

void Resources::RegisterAssetFolder(const std::string& folder, std::function<void(const std::string&)> load) {
  for (AssetFolder& f : S().assetFolders) {
    if (f.folder == folder) {
      f.load = std::move(load);
      return;
    }
  }
  S().assetFolders.push_back({folder, std::move(load)});
}

const std::vector<Resources::AssetFolder>& Resources::AssetFolders() {
  return S().assetFolders;
}

bool Resources::LoadRegisteredData(const std::string& path) {
  const std::function<void(const std::string&)>* best = nullptr;
  std::size_t bestLen = 0;
  for (const auto& [key, fn] : S().dataTypes) {
    if (key == path) {
      best = &fn;
      break;
    }
    if (!key.empty() && key.back() == '/' && path.starts_with(key) && key.size() > bestLen) {
      best = &fn;
      bestLen = key.size();
    }
  }
  if (!best) return false;
  (*best)(path);
  return true;
}

}  // namespace eng
