/*
 * Keeps one table of loaders by type and one cache of results by type and path, both type-erased
 * so that the templates in the header stay thin. GetErased looks in the cache first and runs a
 * loader only on a miss.
 */
#include "engine/assets/assets.h"

#include <map>
#include <unordered_map>
#include <utility>

namespace eng {

namespace {
struct Entry {
  std::shared_ptr<const void> asset;
  std::string error;
};
struct State {
  std::unordered_map<std::type_index,
                     std::function<std::shared_ptr<const void>(const std::string&, std::string*)>>
      loaders;
  std::map<std::pair<std::type_index, std::string>, Entry> cache;
};
State& S() {
  // Built on first use, so loaders can be registered during static initialization.
  static State s;
  return s;
}
}  // namespace

void Assets::RegisterErased(std::type_index type, ErasedLoader loader) {
  S().loaders[type] = std::move(loader);
}

bool Assets::HasLoader(std::type_index type) {
  return S().loaders.count(type) != 0;
}

void Assets::ClearCache() {
  S().cache.clear();
}

std::shared_ptr<const void> Assets::GetErased(std::type_index type, const std::string& path,
                                              std::string* error) {
  State& s = S();
  auto key = std::make_pair(type, path);
  auto it = s.cache.find(key);
  if (it == s.cache.end()) {
    Entry e;
    auto l = s.loaders.find(type);
    if (l == s.loaders.end()) {
      // This failure is cached as well: registering the loader later does not help a path already
      // asked for until ClearCache runs.
      e.error = "can't load \"" + path + "\": no loader is registered for this kind of asset";
    } else {
      std::string why;
      e.asset = l->second(path, &why);
      if (!e.asset)
        e.error = "can't load \"" + path + "\": " + (why.empty() ? "the loader gave nothing" : why);
    }
    it = s.cache.emplace(std::move(key), std::move(e)).first;
  }
  // On success *error is left untouched.
  if (!it->second.asset && error) *error = it->second.error;
  return it->second.asset;
}

}  // namespace eng
