#pragma once
// Loaders for asset kinds that other modules own (sounds, textures, materials, sprites). A
// module registers one loader per C++ type at start-up; assets are then loaded once per
// (type, path) and shared. A failed load is remembered too: later calls give nullptr and the
// same message without touching the disk again.

#include <functional>
#include <memory>
#include <string>
#include <typeindex>

namespace eng {

class Assets {
 public:
  // path is the asset path as written in content ("sounds/shoot"); Resources::FilePath turns
  // it into a file. On failure return nullptr and set *error to a short reason.
  template <class T>
  using Loader = std::function<std::shared_ptr<T>(const std::string& path, std::string* error)>;

  // Replaces an earlier loader of the same type.
  template <class T>
  static void RegisterLoader(Loader<T> loader) {
    RegisterErased(typeid(T), [loader = std::move(loader)](const std::string& p, std::string* e) {
      return std::shared_ptr<const void>(loader(p, e));
    });
  }

  // nullptr with *error = `can't load "<path>": <reason>` when it fails.
  template <class T>
  static std::shared_ptr<const T> Get(const std::string& path, std::string* error = nullptr) {
    return std::static_pointer_cast<const T>(GetErased(typeid(T), path, error));
  }

  static bool HasLoader(std::type_index type);
  // Drops loaded assets (Resources::Clear calls it); loaders stay registered.
  static void ClearCache();

 private:
  using ErasedLoader = std::function<std::shared_ptr<const void>(const std::string&, std::string*)>;
  static void RegisterErased(std::type_index type, ErasedLoader loader);
  static std::shared_ptr<const void> GetErased(std::type_index type, const std::string& path,
                                               std::string* error);
};

}  // namespace eng
