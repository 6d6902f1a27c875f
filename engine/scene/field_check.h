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

namespace eng {

class FieldCheck {
 public:
  // Gets the path below the object and the whole message (it names the field).
  using Sink = std::function<void(const std::string& path, const std::string& message)>;

  FieldCheck(std::string typeName, Sink sink) : type_(std::move(typeName)), sink_(std::move(sink)) {}

  // "<Type>.<field label> <message>" at path.
  void Error(const std::string& path, const std::string& message);
  // lo..hi inclusive (hi may be infinity: no upper bound). NaN and infinities are always
  // outside. False when replaced.
  bool Within(const std::string& path, int& v, int lo, int hi, int safe);
  bool Within(const std::string& path, float& v, float lo, float hi, float safe);
  // Above lo (exclusive), at most hi.
  bool Above(const std::string& path, float& v, float lo, float hi, float safe);

  int errors() const { return errors_; }
  // "waveList/0/spawnCount" -> "waveList[0].spawnCount", the way field readers label fields.
  static std::string Label(const std::string& path);

 private:
  void Replaced(const std::string& path, const std::string& value, const std::string& allowed,
                const std::string& safe);
  std::string type_;
  Sink sink_;
  int errors_ = 0;
};

}  // namespace eng
