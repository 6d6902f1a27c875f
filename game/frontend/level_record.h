#pragma once
// What a level looked like at each wave's end, for the run summary and the balance report:
// the life and the resources when the level started (wave 0), when each wave was cleared, and
// when the level ended during a wave. Polled once a frame (the hub raises no wave-cleared
// event); a new level controller (a level loaded or restarted) starts a new record.
//
// Limit: waves cleared in the same frame share one look at the life and resources.

#include <string>
#include <vector>

namespace vorn {

class GameControl;

class LevelRecord {
 public:
  struct WaveEnd {
    int wave = 0;        // waves cleared so far (0: the level's start)
    double seconds = 0;  // game time since the level started
    int life = 0;
    std::vector<int> rsc;
  };

  // Notes a new level, a cleared wave or the end of the level since the last call.
  void Poll();

  // The life the level started with (0 before a level was seen).
  int LifeAtStart() const { return ends_.empty() ? 0 : ends_.front().life; }
  const std::vector<WaveEnd>& Ends() const { return ends_; }
  // [{"wave":0,"at":0,"lives":20,"rsc":[250,5]},...]: names that no top-level summary field
  // has, so a reader that looks a field up by name never lands inside this array.
  std::string Json() const;

 private:
  void Note(int wave);

  const GameControl* level_ = nullptr;
  double startTime_ = 0;
  int cleared_ = 0;
  bool ended_ = false;
  std::vector<WaveEnd> ends_;
};

}  // namespace vorn
