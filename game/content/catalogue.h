#pragma once
// What the seven catalogues share: loading once from the resource folder, look-ups by index
// and by prefabID, and the "i - name" labels of the authoring tools.

#include <memory>
#include <string>
#include <vector>

#include "engine/assets/resources.h"
#include "engine/log/log.h"

namespace vorn::catalogue {

// The data asset at `path` read as DB; nullptr (reported once by Resources) when it is missing
// or not readable. Not stored.
template <class DB>
std::shared_ptr<DB> Load(const char* path) {
  return eng::Resources::Load<DB>(path);
}

// Sets `instance` on first use. A catalogue that can't be loaded becomes an empty one, so the
// game runs on (with nothing in it) and the file is not read again.
template <class DB>
DB& Init(std::shared_ptr<DB>& instance, const char* path, void (*updateLabel)()) {
  if (!instance) {
    instance = Load<DB>(path);
    if (!instance) {
      eng::Log::Warning(std::string("\"") + path + "\" could not be loaded; using an empty catalogue");
      instance = std::make_shared<DB>();
    }
    updateLabel();
  }
  return *instance;
}

template <class T>
T* ItemAt(std::vector<T>& list, int index) {
  if (index < 0 || index >= static_cast<int>(list.size())) return nullptr;
  return &list[static_cast<std::size_t>(index)];
}

// Position of the first entry whose prefabID is pID, or -1.
template <class T>
int IndexOf(const std::vector<T>& list, int pID) {
  for (std::size_t i = 0; i < list.size(); ++i)
    if (list[i].prefabID == pID) return static_cast<int>(i);
  return -1;
}

template <class T>
T* FirstWithID(std::vector<T>& list, int pID) {
  return ItemAt(list, IndexOf(list, pID));
}

template <class T>
std::vector<int> PrefabIDs(const std::vector<T>& list) {
  std::vector<int> ids;
  ids.reserve(list.size());
  for (const T& item : list) ids.push_back(item.prefabID);
  return ids;
}

inline std::string Label(std::size_t i, const std::string& name) {
  return std::to_string(i) + " - " + name;
}

template <class T>
std::vector<std::string> NameLabels(const std::vector<T>& list) {
  std::vector<std::string> labels;
  labels.reserve(list.size());
  for (std::size_t i = 0; i < list.size(); ++i) labels.push_back(Label(i, list[i].name));
  return labels;
}

}  // namespace vorn::catalogue
