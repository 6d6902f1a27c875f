#pragma once
// Numbers and names that the content generator (tools/content) writes into the asset files and
// the game looks for in them. The generator reads them from this file, so the two cannot
// disagree; the test content_generated fails while a file still holds an old value. Keep each
// one line "inline constexpr <int | const char*> kName = <literal>;": that is the form the
// generator parses.

namespace vorn::content {

// Physics layers of the scene's object kinds; callers build masks with bit n set.
inline constexpr int kLayerNoBuild = 25;
inline constexpr int kLayerObstacle = 26;
inline constexpr int kLayerCreep = 27;
inline constexpr int kLayerTower = 28;
inline constexpr int kLayerPlatform = 29;
inline constexpr int kLayerPath = 30;
inline constexpr int kLayerTerrain = 31;

// The see-through twin of a tower material, for placement previews: materials/<prefix><name>.
inline constexpr const char* kTransparentPrefix = "transparent_";

}  // namespace vorn::content
