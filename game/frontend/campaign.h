#pragma once
// The levels played one after another as a player goes through them, for the built-in player
// in a headless run: from the main menu it opens the level map and clicks the level the map
// offers next (from the stored progress: the one after the highest won); after a win it
// presses the game-over screen's Continue, which goes back to the map, now one level further;
// after a loss it presses Restart, at most kRestarts times in a row. Stars, the carried
// resources and perks are stored by the game itself on the way.
//
// The caller runs the frames: Frame() once a frame (it clicks in the menu), then AfterLevel()
// once the level is over. The campaign ends when the map offers no playable level (every
// level won, or the next one's scene is not there), when an endless level ends, or when a
// level is lost kRestarts + 1 times in a row.

#include <string>

namespace vorn {

class Campaign {
 public:
  static constexpr int kRestarts = 2;

  enum class Next {
    Play,    // a button was pressed: the next level, or the same one again, is on its way
    Done,    // nothing more to play: every level won, the next is missing, an endless level ended
    Failed,  // lost too often, or a screen the campaign needs was not there
  };

  // In the main menu: opens the map (its Play button) and clicks the level it offers, once per
  // menu scene. Ends the campaign (Ended()) when the map offers no level to click.
  void Frame();
  // A level's game is running (not over): the frames from here on are that level's.
  static bool InLevel();

  // At the game-over screen of the level just played.
  Next AfterLevel();

  bool Ended() const { return next_ != Next::Play; }
  Next Outcome() const { return next_; }
  // Why the campaign ended, one line.
  const std::string& Why() const { return why_; }
  // The number of the level last clicked on the map (0: none yet).
  int Level() const { return level_; }

 private:
  void End(Next how, std::string why);

  bool clicked_ = false;  // on the map of this visit to the menu
  int level_ = 0;
  int losses_ = 0;  // of the current level, in a row
  Next next_ = Next::Play;
  std::string why_;
};

}  // namespace vorn
