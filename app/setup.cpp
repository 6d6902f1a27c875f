#include "app/setup.h"

#include <cstdio>
#include <filesystem>

#include "engine/assets/resources.h"
#include "engine/physics/physics.h"

namespace vorn {

void RegisterAllTypes() { eng::RegisterPhysicsTypes(); }

std::string DefaultScene() {
  for (const char* name : {"Map", "showcase"})
    if (std::filesystem::exists(eng::Resources::FilePath(std::string("scenes/") + name + ".json"))) return name;
  return "Map";
}

void InstallHeadlessHooks(eng::HeadlessRunner&, const Options&) {}

int RunWindowed(const Options&, const std::string&) {
  std::fprintf(stderr, "vorn: this build has no window backend yet; run with --headless\n");
  return 1;
}

}  // namespace vorn
