#pragma once
// A field that names an asset by path and holds it: AssetRef<AudioClip> shootSound. Content
// writes the path ("sounds/shoot"); reading loads it through the loader registered for T.
// Copies share the asset (a cloned template keeps pointing at the same sound).

#include <memory>
#include <string>

#include "engine/assets/assets.h"
#include "engine/scene/fields.h"

namespace eng {

template <class T>
class AssetRef {
 public:
  AssetRef() = default;

  // An empty path clears the reference. On failure nothing changes (a bad field in a file
  // keeps its default) and *error says why.
  bool Load(const std::string& path, std::string* error = nullptr) {
    std::shared_ptr<const T> a = path.empty() ? nullptr : Assets::Get<T>(path, error);
    if (!path.empty() && !a) return false;
    Set(path, std::move(a));
    return true;
  }
  void Set(std::string path, std::shared_ptr<const T> asset) {
    path_ = std::move(path);
    asset_ = std::move(asset);
  }
  void reset() { Set("", nullptr); }

  const std::string& path() const { return path_; }
  const T* get() const { return asset_.get(); }
  const std::shared_ptr<const T>& shared() const { return asset_; }
  const T* operator->() const { return asset_.get(); }
  const T& operator*() const { return *asset_; }
  explicit operator bool() const { return asset_ != nullptr; }

 private:
  std::string path_;
  std::shared_ptr<const T> asset_;
};

template <class T>
struct FieldTraits<AssetRef<T>> {
  static const FieldType& Get() {
    static const FieldType t = [] {
      FieldType f{FieldKind::kAsset, "asset"};
      f.getPath = [](const void* p) { return static_cast<const AssetRef<T>*>(p)->path(); };
      f.loadPath = [](void* p, const std::string& path, std::string* error) {
        return static_cast<AssetRef<T>*>(p)->Load(path, error);
      };
      return f;
    }();
    return t;
  }
};

}  // namespace eng
