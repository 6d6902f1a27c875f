// The shipped scenes and templates read, write and read back as the same objects, and no
// component type has a field its file form can't hold.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <nlohmann/json.hpp>
#include <string>
#include <vector>

#include "engine/assets/resources.h"
#include "engine/assets/scene_loader.h"
#include "engine/audio/audio_types.h"
#include "engine/physics/physics.h"
#include "engine/render/render_types.h"
#include "engine/scene/component.h"
#include "engine/scene/type_registry.h"
#include "engine/serial/scene_file.h"
#include "game/register_types.h"
#include "tests/support/test_world.h"

namespace vorn {
namespace {

namespace fs = std::filesystem;

class ShippedFiles : public ::testing::Test {
 protected:
  ShippedFiles() {
    RegisterGameTypes();
    eng::Resources::SetRoot(assets);
  }
  // Paths under assets/<folder>, without ".json", sorted.
  std::vector<std::string> Files(const std::string& folder) const {
    std::vector<std::string> out;
    for (const auto& e : fs::recursive_directory_iterator(assets + "/" + folder)) {
      if (e.path().extension() != ".json") continue;
      fs::path rel = fs::relative(e.path(), assets);
      rel.replace_extension();
      out.push_back(rel.generic_string());
    }
    std::sort(out.begin(), out.end());
    return out;
  }
  eng::TestWorld w;
  const std::string assets = eng::TestWorld::SourceDir() + "/assets";
  std::vector<std::string> reports;  // from writing and from reading what was written
  eng::ReadContext again{"written", [this](const std::string& l) { reports.push_back(l); }};
  eng::WriteReport onWrite = [this](const std::string& m) { reports.push_back(m); };
};

TEST_F(ShippedFiles, EverySceneAndTemplateReadsBackAsWritten) {
  const std::vector<std::string> scenes = Files("scenes"), templates = Files("templates");
  ASSERT_FALSE(scenes.empty());
  ASSERT_FALSE(templates.empty());
  for (const std::string& path : scenes) {
    SCOPED_TRACE(path);
    auto scene = eng::LoadSceneFile(assets + "/" + path + ".json");
    ASSERT_NE(scene, nullptr);
    const eng::Json first = eng::WriteSceneJson(*scene, onWrite);
    eng::Scene back(scene->name());
    eng::ReadSceneJson(first, back, again);
    EXPECT_EQ(eng::WriteSceneJson(back, onWrite), first);
    EXPECT_EQ(reports, std::vector<std::string>{});
    reports.clear();
  }
  for (const std::string& path : templates) {
    SCOPED_TRACE(path);
    const eng::GameObject* root = eng::Resources::LoadTemplate(path);
    ASSERT_NE(root, nullptr);
    const eng::Json first = eng::WriteObjectJson(*root, onWrite);
    eng::Scene scratch("scratch");
    const eng::GameObject* back = eng::ReadObjectJson(first, scratch, again);
    ASSERT_NE(back, nullptr);
    EXPECT_EQ(eng::WriteObjectJson(*back, onWrite), first);
    EXPECT_EQ(reports, std::vector<std::string>{});
    reports.clear();
  }
}

// A component entry names its type by "type", or by "component" when the type has a field
// called "type"; a field called "component" could then not be told from the type's name.
TEST_F(ShippedFiles, NoComponentTypeHasAFieldNamedComponent) {
  int checked = 0;
  for (const eng::TypeInfo* t : eng::TypeRegistry::All()) {
    if (!t->create) continue;
    const std::unique_ptr<eng::Component> c = t->create();
    eng::FieldList fl;
    c->VisitFields(fl);
    EXPECT_EQ(fl.Find("component"), nullptr) << t->name;
    ++checked;
  }
  EXPECT_GT(checked, 20) << "every engine and game type is registered";
}

}  // namespace
}  // namespace vorn
