#pragma once

namespace vorn {

// Registers the interface components with the scene loader and their statics with the reset.
void RegisterUITypes();
void ResetUIStatics();

}  // namespace vorn
