/*
 * Maintains the entry table, hash buckets and large list that the query templates in the header
 * walk. Insert and Update widen a box by the margin, and Place files its id under each cell of its
 * range or in the large list. Unplace reverses that from the stored range and flag, so it must run
 * before the entry's box and cells are replaced. The bounds used to clip rays grow as gridded
 * boxes change and are tightened by an occasional full pass.
 */
#include "engine/physics/spatial_grid.h"

#include <algorithm>

namespace eng {

namespace {
constexpr std::size_t kMinBuckets = 1024;

bool Finite(const Aabb& b) {
  return std::isfinite(b.min.x) && std::isfinite(b.min.y) && std::isfinite(b.min.z) &&
         std::isfinite(b.max.x) && std::isfinite(b.max.y) && std::isfinite(b.max.z);
}
}  // namespace

SpatialGrid::SpatialGrid(float cellSize)
    : cellSize_(cellSize > 0 ? cellSize : 4.0f), invCell_(1.0f / cellSize_), buckets_(kMinBuckets) {}

int SpatialGrid::CellOf(float v) const {
  // Rounding down keeps cells equally wide across zero: with 4-unit cells, -0.5 falls in cell -1
  // and 0.5 in cell 0, where a plain cast would put both in 0. The limits apply before the cast
  // because converting an out-of-range float to int is undefined.
  const float c = std::floor(v * invCell_);
  if (!(c > -float(kCellLimit))) return -kCellLimit;  // also catches NaN
  if (c > float(kCellLimit)) return kCellLimit;
  return int(c);
}

SpatialGrid::Range SpatialGrid::RangeOf(const Aabb& b) const {
  return {CellOf(b.min.x), CellOf(b.min.z), CellOf(b.max.x), CellOf(b.max.z)};
}

std::uint32_t SpatialGrid::NextStamp() {
  // When the counter wraps, old stamps could match new ones and hide entries from a query, so all
  // are reset and 0 is skipped.
  if (++stamp_ == 0) {
    for (Entry& e : entries_) e.stamp = 0;
    stamp_ = 1;
  }
  return stamp_;
}

void SpatialGrid::Place(std::uint32_t id) {
  Entry& e = entries_[id];
  e.cells = RangeOf(e.box);
  // Non-finite boxes cannot be hashed; the list keeps them harmless (exact tests fail on NaN).
  e.large = !Finite(e.box) || CellCount(e.cells) > kMaxCellsPerEntry;
  if (e.large) {
    e.largeIndex = std::uint32_t(large_.size());
    large_.push_back(id);
    return;
  }
  for (int x = e.cells.x0; x <= e.cells.x1; ++x)
    for (int z = e.cells.z0; z <= e.cells.z1; ++z) Bucket(x, z).push_back(id);
  // The first gridded box replaces the bounds, so leftovers from removed entries do not linger.
  if (gridded_ == 0) {
    bounds_ = e.box;
  } else {
    bounds_.Grow(e.box);
  }
  ++gridded_;
}

void SpatialGrid::Unplace(std::uint32_t id) {
  Entry& e = entries_[id];
  if (e.large) {
    // Fills the gap with the last id and corrects that entry's index, so removal needs no search.
    const std::uint32_t last = large_.back();
    large_[e.largeIndex] = last;
    entries_[last].largeIndex = e.largeIndex;
    large_.pop_back();
    return;
  }
  for (int x = e.cells.x0; x <= e.cells.x1; ++x) {
    for (int z = e.cells.z0; z <= e.cells.z1; ++z) {
      auto& b = Bucket(x, z);
      // Two cells of one entry can share a bucket, which then holds the id twice; each cell
      // visited takes out one copy.
      auto it = std::find(b.begin(), b.end(), id);
      if (it != b.end()) {
        *it = b.back();
        b.pop_back();
      }
    }
  }
  --gridded_;
}

void SpatialGrid::Insert(std::uint32_t id, const Aabb& box) {
  if (id >= entries_.size()) entries_.resize(id + 1);
  Entry& e = entries_[id];
  if (e.live) Unplace(id);
  e.live = true;
  e.box = box.Inflated(kMargin);
  Place(id);
  // Doubling keeps the bucket count a power of two, which the mask in Bucket needs. The 1025th
  // gridded entry takes 1024 buckets to 2048.
  if (gridded_ > buckets_.size()) Rehash(buckets_.size() * 2);
}

void SpatialGrid::Update(std::uint32_t id, const Aabb& box) {
  if (id >= entries_.size() || !entries_[id].live) {
    Insert(id, box);
    return;
  }
  Entry& e = entries_[id];
  const Aabb inflated = box.Inflated(kMargin);
  const Range r = RangeOf(inflated);
  const bool wasLarge = e.large;
  const bool staysSmall = !wasLarge && Finite(inflated) && r.x0 == e.cells.x0 && r.z0 == e.cells.z0 &&
                          r.x1 == e.cells.x1 && r.z1 == e.cells.z1;
  if (staysSmall) {
    // Same cells: only the box changes (the common case for a creep taking a step).
    e.box = inflated;
    bounds_.Grow(inflated);
  } else {
    Unplace(id);
    e.box = inflated;
    Place(id);
  }
  // With 100 gridded entries the 165th counted change triggers the full pass, so its cost is
  // spread over many updates.
  if (!e.large && ++changesSinceBounds_ > gridded_ + 64) RecomputeBounds();
}

void SpatialGrid::Remove(std::uint32_t id) {
  if (id >= entries_.size() || !entries_[id].live) return;
  Unplace(id);
  entries_[id].live = false;
  if (++changesSinceBounds_ > gridded_ + 64) RecomputeBounds();
}

void SpatialGrid::Rehash(std::size_t count) {
  buckets_.assign(count, {});
  for (std::uint32_t id = 0; id < entries_.size(); ++id) {
    const Entry& e = entries_[id];
    if (!e.live || e.large) continue;
    for (int x = e.cells.x0; x <= e.cells.x1; ++x)
      for (int z = e.cells.z0; z <= e.cells.z1; ++z) Bucket(x, z).push_back(id);
  }
}

void SpatialGrid::RecomputeBounds() {
  changesSinceBounds_ = 0;
  bool first = true;
  for (const Entry& e : entries_) {
    if (!e.live || e.large) continue;
    if (first) {
      bounds_ = e.box;
      first = false;
    } else {
      bounds_.Grow(e.box);
    }
  }
}

bool SpatialGrid::ClipToBox(const Aabb& b, const Vec3& o, const Vec3& d, float* t0, float* t1) {
  for (int i = 0; i < 3; ++i) {
    // A zero component is handled apart because dividing by it could give 0 / 0, a NaN.
    if (d[i] == 0) {
      if (o[i] < b.min[i] || o[i] > b.max[i]) return false;
      continue;
    }
    float a = (b.min[i] - o[i]) / d[i];
    float c = (b.max[i] - o[i]) / d[i];
    // Narrows the caller's segment axis by axis. Along +x from x = -10, a box spanning x from 0 to
    // 20 turns [0, infinity] into [10, 30].
    if (a > c) std::swap(a, c);
    *t0 = std::max(*t0, a);
    *t1 = std::min(*t1, c);
    if (*t0 > *t1) return false;
  }
  return true;
}

}  // namespace eng
