#pragma once
// Broad phase: a hashed uniform grid over the ground plane (x, z). Levels are wide and
// shallow, so cells are columns: a vertical ray visits one cell whatever its length. Each
// entry (an id chosen by the caller) sits in every cell its box touches; entries spanning
// more than kMaxCellsPerEntry cells (terrain, big platforms) go to a short list that every
// query tests. Cells hash into a power-of-two bucket table, so far-apart cells may share a
// bucket: that only adds candidates, which the caller's exact test rejects.
//
// Queries are not reentrant: a candidate callback must not insert, update or remove.

#include <cmath>
#include <cstdint>
#include <limits>
#include <vector>

#include "engine/physics/collision_shapes.h"

namespace eng {

class SpatialGrid {
 public:
  static constexpr int kMaxCellsPerEntry = 256;

  explicit SpatialGrid(float cellSize = 4.0f);

  float cellSize() const { return cellSize_; }
  std::size_t size() const { return gridded_ + large_.size(); }

  void Insert(std::uint32_t id, const Aabb& box);
  void Update(std::uint32_t id, const Aabb& box);
  void Remove(std::uint32_t id);

  // fn(id) once for every entry whose box overlaps `box`.
  template <class Fn>
  void ForEachInBox(const Aabb& box, Fn&& fn);

  // Walks the cells along origin + dir * t, t in [0, maxDistance], nearest first; dir is a
  // unit vector. fn(id) tests a candidate and returns the nearest hit distance found so far
  // (maxDistance while there is none); the walk stops once no later cell can hold a nearer hit.
  template <class Fn>
  void ForEachAlongRay(const Vec3& origin, const Vec3& dir, float maxDistance, Fn&& fn);

 private:
  struct Range {
    int x0, z0, x1, z1;
  };
  struct Entry {
    Aabb box;  // inflated by kMargin
    Range cells{};
    bool live = false;
    bool large = false;
    std::uint32_t largeIndex = 0;
    std::uint32_t stamp = 0;
  };

  // Boxes are widened a little so that float rounding in the ray walk or in a box bound never
  // drops a shape that the exact test would accept.
  static constexpr float kMargin = 0.01f;
  static constexpr int kCellLimit = 1 << 29;

  int CellOf(float v) const;
  Range RangeOf(const Aabb& b) const;
  static std::int64_t CellCount(const Range& r) {
    return std::int64_t(r.x1 - r.x0 + 1) * std::int64_t(r.z1 - r.z0 + 1);
  }
  std::vector<std::uint32_t>& Bucket(int x, int z) {
    std::uint32_t h = std::uint32_t(x) * 0x9E3779B1u ^ (std::uint32_t(z) * 0x85EBCA77u);
    h ^= h >> 15;
    return buckets_[h & (buckets_.size() - 1)];
  }
  void Place(std::uint32_t id);
  void Unplace(std::uint32_t id);
  void Rehash(std::size_t buckets);
  void RecomputeBounds();
  std::uint32_t NextStamp();
  // Clips the segment [*t0, *t1] of the ray to the box; false when it misses.
  static bool ClipToBox(const Aabb& b, const Vec3& o, const Vec3& d, float* t0, float* t1);

  float cellSize_;
  float invCell_;
  std::vector<Entry> entries_;  // by id
  std::vector<std::vector<std::uint32_t>> buckets_;
  std::vector<std::uint32_t> large_;
  std::size_t gridded_ = 0;
  // Conservative box around all gridded entries, to end rays of unlimited length. Grows on
  // every change and is recomputed once as many changes as entries have happened.
  Aabb bounds_;
  std::size_t changesSinceBounds_ = 0;
  std::uint32_t stamp_ = 0;
};

template <class Fn>
void SpatialGrid::ForEachInBox(const Aabb& box, Fn&& fn) {
  const std::uint32_t s = NextStamp();
  for (std::uint32_t id : large_)
    if (entries_[id].box.Overlaps(box)) fn(id);
  if (gridded_ == 0) return;
  const Range r = RangeOf(box);
  if (CellCount(r) > std::int64_t(gridded_)) {
    // A query wider than the population: scanning the entries is cheaper than the cells.
    for (std::uint32_t id = 0; id < entries_.size(); ++id) {
      const Entry& e = entries_[id];
      if (e.live && !e.large && e.box.Overlaps(box)) fn(id);
    }
    return;
  }
  for (int x = r.x0; x <= r.x1; ++x) {
    for (int z = r.z0; z <= r.z1; ++z) {
      for (std::uint32_t id : Bucket(x, z)) {
        Entry& e = entries_[id];
        if (e.stamp == s) continue;
        e.stamp = s;
        if (e.box.Overlaps(box)) fn(id);
      }
    }
  }
}

template <class Fn>
void SpatialGrid::ForEachAlongRay(const Vec3& o, const Vec3& d, float maxDistance, Fn&& fn) {
  const std::uint32_t s = NextStamp();
  float best = maxDistance;
  for (std::uint32_t id : large_) best = fn(id);
  if (gridded_ == 0) return;
  float t0 = 0, t1 = best;
  if (!ClipToBox(bounds_, o, d, &t0, &t1)) return;

  const Vec3 p0 = o + d * t0;
  const Vec3 p1 = o + d * t1;
  int x = CellOf(p0.x), z = CellOf(p0.z);
  const int stepX = d.x > 0 ? 1 : (d.x < 0 ? -1 : 0);
  const int stepZ = d.z > 0 ? 1 : (d.z < 0 ? -1 : 0);
  constexpr float kInf = std::numeric_limits<float>::infinity();
  // Distances along the ray (from the origin) to the next x and z cell borders.
  float nextX = stepX ? ((float(x) + (stepX > 0 ? 1.0f : 0.0f)) * cellSize_ - o.x) / d.x : kInf;
  float nextZ = stepZ ? ((float(z) + (stepZ > 0 ? 1.0f : 0.0f)) * cellSize_ - o.z) / d.z : kInf;
  const float deltaX = stepX ? cellSize_ / std::abs(d.x) : kInf;
  const float deltaZ = stepZ ? cellSize_ / std::abs(d.z) : kInf;
  // The walk cannot take more steps than the cells between the end points (plus slack for
  // rounding); this also bounds it when the directions are degenerate.
  std::int64_t stepsLeft =
      std::abs(std::int64_t(CellOf(p1.x)) - x) + std::abs(std::int64_t(CellOf(p1.z)) - z) + 2;
  for (;;) {
    for (std::uint32_t id : Bucket(x, z)) {
      Entry& e = entries_[id];
      if (e.stamp == s) continue;
      e.stamp = s;
      best = fn(id);
    }
    const float exit = std::min(nextX, nextZ);
    if (best < exit || exit > t1 || --stepsLeft <= 0) break;
    if (nextX < nextZ) {
      x += stepX;
      nextX += deltaX;
    } else {
      z += stepZ;
      nextZ += deltaZ;
    }
  }
}

}  // namespace eng
