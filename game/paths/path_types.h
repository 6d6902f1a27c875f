#pragma once
// Start-up registration of the path and grid types (and the tower manager's grid part) for
// scene loading, with their creation priorities, and the reset of their program-run statics.
// Safe to call more than once.

namespace vorn {

void RegisterPathTypes();
void ResetPathStatics();

}  // namespace vorn
