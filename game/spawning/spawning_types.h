#pragma once
// Start-up registration of the spawn manager and the creep type (with the creep catalogue
// that lists creep templates) for scene loading, and the reset of their program-run statics.
// Safe to call more than once.

namespace vorn {

void RegisterSpawningTypes();
void ResetSpawningStatics();

}  // namespace vorn
