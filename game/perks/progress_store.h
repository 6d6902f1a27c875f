#pragma once
// What of the player's progress outlives the program, beyond the keys other parts write
// themselves (stars, seen creeps, volumes): the carried state a next level would start from —
// the highest level reached, the carried resources, the carried perk points and perks. The
// store mirrors those static caches: each change is written and committed as one transaction
// (a won level, a perk bought in a scene that carries perks over), and a new program run
// starts from what was stored.

namespace vorn {

// Reads the stored progress into the caches; the program calls it once, at its start.
void RestoreProgress();
// Writes the caches and commits.
void StoreProgress();
// Subscribes the level-end writer to the hub; again after every statics reset.
void InstallProgressStore();

}  // namespace vorn
