#pragma once
// The asset folder and its load-once caches.
//
//   <root>/resources/<path>.json   data assets (catalogues): Load<TowerDB>("DB/TowerDB")
//   <root>/<path>.json             templates: LoadTemplate("templates/towers/cannon")
//   <root>/scenes/<name>.json      scenes (scene_loader.h)
//
// Everything is loaded lazily on first use and kept until Clear(). A missing or broken file
// is reported once and then answers nullptr without reading the disk again. Every content
// error goes to Log::Error once and to Errors(), which the validator reads.
// Not thread-safe: loading happens on the game thread.

#include <functional>
#include <memory>
#include <string>
#include <typeindex>
#include <vector>

#include "engine/scene/field_check.h"
#include "engine/scene/fields.h"
#include "engine/scene/game_object.h"

namespace eng {

class Scene;

class Resources {
 public:
  // Changing the root drops every cache (Clear).
  static void SetRoot(std::string dir);
  static const std::string& Root();
  // Root() + "/" + relative.
  static std::string FilePath(const std::string& relative);

  // The data asset at <root>/resources/<path>.json read as a T (a type with VisitFields);
  // nullptr when the file is missing or not JSON. Field errors are reported and the object
  // is still returned with those fields left at their defaults. A T with
  // CheckFields(FieldCheck&) then reports and mends values out of range (field_check.h).
  template <class T>
  static std::shared_ptr<T> Load(const std::string& path);

  // Root object of the template at <root>/<path>.json, kept in the template store (a scene
  // that never runs). Instantiate it to use it. nullptr when it can't be loaded.
  static GameObject* LoadTemplate(const std::string& path);
  // The first component T on that root ("load the template object and take its component").
  template <class T>
  static T* LoadTemplateComponent(const std::string& path);

  // For file readers: the template root, or nullptr with *why set and nothing reported (the
  // reader reports it where the reference is). Errors inside the template file itself are
  // reported by its own load, once.
  static GameObject* TemplateRoot(const std::string& path, std::string* why);
  // The path of a template root in the store; empty for any other object.
  static std::string TemplatePathOf(const GameObject* root);
  static Scene& TemplateStore();

  // Which C++ type reads which data file, for the validator. `pathOrFolder` is an asset path
  // ("DB/TowerDB") or, ending in '/', a folder prefix ("DB/"); the longest match wins.
  // Registrations survive Clear().
  template <class T>
  static void RegisterDataType(const std::string& pathOrFolder);
  // Loads `path` with its registered type. False when no type is registered for it.
  static bool LoadRegisteredData(const std::string& path);

  // Folders of asset files that another module reads ("materials"): the validator loads every
  // <root>/<folder>/**.json through `load`, given the asset path ("materials/Stone").
  // Registrations survive Clear(); registering a folder again replaces its loader.
  struct AssetFolder {
    std::string folder;
    std::function<void(const std::string& path)> load;
  };
  static void RegisterAssetFolder(const std::string& folder, std::function<void(const std::string&)> load);
  static const std::vector<AssetFolder>& AssetFolders();

  // Logs the line as an error and keeps it in Errors().
  static void Report(const std::string& line);
  // Keeps the line in Errors() only (someone else logs it).
  static void Record(const std::string& line);
  static const std::vector<std::string>& Errors();

  // Drops every cache (data assets, templates, assets) and the error list. Registrations and
  // the root stay. The test fixture's static reset also restores the default root.
  static void Clear();

 private:
  struct DataOps {
    std::shared_ptr<void> (*create)();
    void (*visit)(void*, FieldVisitor&);
    void (*check)(void*, FieldCheck&) = nullptr;
  };
  static std::shared_ptr<void> LoadData(const std::string& path, std::type_index type, const DataOps& ops);
  static void RegisterDataLoader(const std::string& pathOrFolder,
                                 std::function<void(const std::string&)> load);
};

template <class T>
std::shared_ptr<T> Resources::Load(const std::string& path) {
  static_assert(Reflected<T>, "a data asset type lists its fields with VisitFields");
  static const DataOps ops{[] { return std::static_pointer_cast<void>(std::make_shared<T>()); },
                           [](void* p, FieldVisitor& v) { static_cast<T*>(p)->VisitFields(v); },
                           [] {
                             void (*check)(void*, FieldCheck&) = nullptr;
                             if constexpr (requires(T & t, FieldCheck & c) { t.CheckFields(c); })
                               check = [](void* p, FieldCheck& c) { static_cast<T*>(p)->CheckFields(c); };
                             return check;
                           }()};
  return std::static_pointer_cast<T>(LoadData(path, typeid(T), ops));
}

template <class T>
void Resources::RegisterDataType(const std::string& pathOrFolder) {
  RegisterDataLoader(pathOrFolder, [](const std::string& path) { Load<T>(path); });
}

template <class T>
T* Resources::LoadTemplateComponent(const std::string& path) {
  GameObject* root = LoadTemplate(path);
  return root ? root->GetComponent<T>() : nullptr;
}

}  // namespace eng
