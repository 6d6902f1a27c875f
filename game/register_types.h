#pragma once
// Start-up registration of the game's types, in one table: the engine component types its
// templates and scenes are made of, the game's component types by their file names (with their
// creation priorities) and catalogue files with the types that read them (for the content
// validator). Programs, tests and tools call this and nothing else. Also installs the reset of every
// program-run static into eng::Statics, which the test fixture runs between cases. Safe to call more than
// once.

namespace vorn {

void RegisterGameTypes();
// Forgets every program-run static of the game: single instances, carried resources, the
// highest level entered, catalogue instances and labels, hub subscriptions.
void ResetGameStatics();

}  // namespace vorn
