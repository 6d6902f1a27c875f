#pragma once
// Range rules a type applies once its fields have been read from a file. Each value the game
// can't run with is reported with where it sits and replaced by a safe one, so the file still
// loads, a run goes on and the validator lists every fault.
//
//   void CheckFields(eng::FieldCheck& c) override { c.Within("gridSize", gridSize, 0.1f, 100.0f, 1.0f); }
//
// Paths are JSON-pointer tokens below the object ("waveList/0/subWaveList/2/spawnCount"); the
// reader adds the file and the object's own pointer. Values set from code are not checked here.

#include <functional>
#include <string>
#include <vector>

namespace eng {

class FieldCheck {
 public:
  // Gets the path below the object and the whole message (it names the field).
  using Sink = std::function<void(const std::string& path, const std::string& message)>;

  // warn gets what the game runs with but is probably a slip; empty: such notes are dropped.
  FieldCheck(std::string typeName, Sink sink, Sink warn = {})
      : type_(std::move(typeName)), sink_(std::move(sink)), warn_(std::move(warn)) {}

  // "<Type>.<field label> <message>" at path.
  void Error(const std::string& path, const std::string& message);
  // lo..hi inclusive (hi may be infinity: no upper bound). NaN and infinities are always
  // outside. False when replaced.
  bool Within(const std::string& path, int& v, int lo, int hi, int safe);
  bool Within(const std::string& path, float& v, float lo, float hi, float safe);
  // Above lo (exclusive), at most hi.
  bool Above(const std::string& path, float& v, float lo, float hi, float safe);
  // An index into a list of `count` entries that `list` names ("the armour types of
  // DB/DamageTableDB"). False when replaced by safe.
  bool Index(const std::string& path, int& v, std::size_t count, const std::string& list, int safe = 0);
  // At most max entries; the rest are dropped (sizes the game can't play through).
  template <class T>
  bool AtMost(const std::string& path, std::vector<T>& list, std::size_t max) {
    if (list.size() <= max) return true;
    TooMany(path, list.size(), max);
    list.resize(max);
    return false;
  }
  // "<Type>.<field label> <message>" as a warning: allowed, but not what anyone means.
  void Warn(const std::string& path, const std::string& message);

  int errors() const { return errors_; }
  // The object is a template: what a level must have (waves, say) may come from the scene
  // that places it, so such rules wait for the scene.
  bool inTemplate() const { return inTemplate_; }
  void SetInTemplate(bool t) { inTemplate_ = t; }
  // "waveList/0/spawnCount" -> "waveList[0].spawnCount", the way field readers label fields.
  static std::string Label(const std::string& path);

 private:
  void Replaced(const std::string& path, const std::string& value, const std::string& allowed,
                const std::string& safe);
  void TooMany(const std::string& path, std::size_t size, std::size_t max);
  std::string type_;
  Sink sink_;
  Sink warn_;
  int errors_ = 0;
  bool inTemplate_ = false;
};

}  // namespace eng
