#include "game/paths/search_graph.h"

#include <algorithm>
#include <bit>
#include <cmath>
#include <memory>
#include <string>

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

#include "engine/log/log.h"
#include "engine/scene/component.h"
#include "game/paths/a_star.h"

namespace vorn {

namespace {

struct CacheEntry {
  std::unique_ptr<SearchGraph> graph;
  const NodeTD* data = nullptr;
  std::size_t size = 0;
  std::uint64_t lastUse = 0;
};

// A level has a handful of walkable platforms; more than this many in turn rebuild copies.
constexpr std::size_t kCacheSize = 8;

struct Cache {
  std::vector<CacheEntry> entries;
  std::uint64_t topology = 0;
  std::uint64_t clock = 0;
};

Cache& TheCache() {
  static Cache cache;
  return cache;
}

// Open-set keys: f's bits, the slot, and two low bits that the heap uses for a child's
// position while it picks the lowest of four. f is never negative, so its bits order as the
// float does; the slot breaks ties.
constexpr std::uint64_t kEmptyKey = ~std::uint64_t{0};   // above every real key
constexpr std::size_t kMaxNodes = std::size_t{1} << 30;  // slot << 2 fits 32 bits

std::uint64_t Key(float f, std::uint32_t slot) {
  const float nonNegative = f + 0.0f;  // -0 sorts as 0
  return (std::uint64_t{eng::math::FloatBits(nonNegative)} << 32) | (std::uint64_t{slot} << 2);
}
std::uint32_t SlotOf(std::uint64_t key) {
  return static_cast<std::uint32_t>(key) >> 2;
}

// A 4-ary heap in keys[0, size); keys[size, ...] hold the empty key, so that every child of
// a parent can be read.
constexpr std::size_t kArity = 4;

// Puts key into the hole at i, moving larger parents down.
inline void SiftUp(std::uint64_t* keys, std::size_t i, std::uint64_t key) {
  while (i > 0) {
    const std::size_t up = (i - 1) / kArity;
    if (keys[up] <= key) break;
    keys[i] = keys[up];
    i = up;
  }
  keys[i] = key;
}

inline void PushKey(std::uint64_t* keys, std::size_t& size, std::uint64_t key) {
  SiftUp(keys, size++, key);
}

// Removes the root (size > 0). The hole walks down to a leaf along the lowest children, then
// the last key fills it from below. The lowest of four children comes from three min()s
// (compiled to conditional moves) over the keys with their positions in the low bits: which
// child wins is as good as random, and a mispredicted branch costs more.
inline void PopRoot(std::uint64_t* keys, std::size_t& size) {
  const std::size_t n = --size;
  const std::uint64_t last = keys[n];
  keys[n] = kEmptyKey;
  if (n == 0) return;
  std::size_t i = 0;
  for (;;) {
    const std::size_t first = kArity * i + 1;
    if (first >= n) break;
    const std::uint64_t* k = keys + first;
    const std::uint64_t m = std::min(std::min(k[0], k[1] | 1), std::min(k[2] | 2, k[3] | 3));
    keys[i] = m & ~std::uint64_t{3};
    i = first + (m & 3);
  }
  SiftUp(keys, i, last);
}

}  // namespace

std::uint32_t SearchGraph::IndexIn(std::span<const NodeTD> graph, const NodeTD* n) {
  // Integer arithmetic: comparing pointers into different arrays is not defined.
  const auto base = reinterpret_cast<std::uintptr_t>(graph.data());
  const auto at = reinterpret_cast<std::uintptr_t>(n);
  if (!n || at < base) return kNone;
  const std::uintptr_t offset = at - base;
  if (offset % sizeof(NodeTD) != 0 || offset / sizeof(NodeTD) >= graph.size()) return kNone;
  return static_cast<std::uint32_t>(offset / sizeof(NodeTD));
}

SearchGraph* SearchGraph::For(std::span<NodeTD> graph, float grid) {
  Cache& cache = TheCache();
  if (cache.topology != NodeTD::Generation::topology) {
    cache.entries.clear();  // every copy may describe nodes that are gone
    cache.topology = NodeTD::Generation::topology;
  }
  auto it = std::find_if(cache.entries.begin(), cache.entries.end(), [&](const CacheEntry& e) {
    return e.data == graph.data() && e.size == graph.size();
  });
  if (it == cache.entries.end()) {
    if (cache.entries.size() >= kCacheSize) {
      cache.entries.erase(
          std::min_element(cache.entries.begin(), cache.entries.end(),
                           [](const CacheEntry& a, const CacheEntry& b) { return a.lastUse < b.lastUse; }));
    }
    auto fresh = std::make_unique<SearchGraph>();
    if (!fresh->Build(graph, grid)) return nullptr;
    cache.entries.push_back(CacheEntry{std::move(fresh), graph.data(), graph.size(), 0});
    it = cache.entries.end() - 1;
  } else if (it->graph->gridBits_ != eng::math::FloatBits(grid)) {
    if (!it->graph->Build(graph, grid)) {
      cache.entries.erase(it);
      return nullptr;
    }
  }
  it->lastUse = ++cache.clock;
  SearchGraph* g = it->graph.get();
  if (!g->blockingRead_ || g->blocking_ != NodeTD::Generation::blocking) g->ReadBlocked();
  return g;
}

void SearchGraph::DropCache() {
  TheCache().entries.clear();
}

bool SearchGraph::Build(std::span<NodeTD> graph, float grid) {
  const std::size_t n = graph.size();
  if (n >= kMaxNodes) {
    eng::Log::Error("AStar.Search: a graph of " + std::to_string(n) + " nodes is too large; no route");
    return false;
  }
  nodes_ = graph.data();
  size_ = n;
  gridBits_ = eng::math::FloatBits(grid);
  blockingRead_ = false;
  first_.assign(n + 1, 0);
  links_.clear();
  sideFirst_.clear();
  sides_.clear();
  // The side cells of each diagonal step, as AStar::IsDiagonallyBlocked finds them.
  for (std::size_t i = 0; i < n; ++i) {
    const NodeTD& node = graph[i];
    const std::uint32_t begin = static_cast<std::uint32_t>(links_.size());
    first_[i] = begin;
    const std::size_t count = node.neighbourNode.size();
    const std::string where = "AStar.Search: node " + std::to_string(i);
    if (node.neighbourCost.size() != count) {
      eng::Log::Error(where + " has " + std::to_string(count) + " neighbours but " +
                      std::to_string(node.neighbourCost.size()) + " costs; no route");
      return false;
    }
    for (std::size_t k = 0; k < count; ++k) {
      const std::uint32_t t = IndexIn(graph, node.neighbourNode[k]);
      const float cost = node.neighbourCost[k];
      if (t == kNone) {
        eng::Log::Error(where + ": neighbour " + std::to_string(k) +
                        " is not a node of the searched graph (" + std::to_string(n) + " nodes); no route");
        return false;
      }
      if (!(cost >= 0)) {
        eng::Log::Error(where + ": the cost of neighbour " + std::to_string(k) + " is " +
                        eng::math::FormatGeneral(cost) + ", not a number of 0 or more; no route");
        return false;
      }
      links_.push_back(Link{t, cost});
    }
    for (std::size_t k = 0; k < count; ++k) {
      const std::uint32_t t = links_[begin + k].to;
      sideFirst_.push_back(static_cast<std::uint32_t>(sides_.size()));
      if (!AStar::IsDiagonalStep(node.pos, graph[t].pos, grid)) continue;
      for (std::size_t m = 0; m < count; ++m) {
        const std::uint32_t side = links_[begin + m].to;
        if (side != t && AStar::LiesBeside(graph[side].pos, graph[t].pos, grid)) sides_.push_back(side);
      }
    }
  }
  first_[n] = static_cast<std::uint32_t>(links_.size());
  sideFirst_.push_back(static_cast<std::uint32_t>(sides_.size()));

  // Which links each node is a side cell of, to update their squeeze flags when it changes.
  sideOfFirst_.assign(n + 1, 0);
  for (std::uint32_t s : sides_) ++sideOfFirst_[s + 1];
  for (std::size_t i = 0; i < n; ++i) sideOfFirst_[i + 1] += sideOfFirst_[i];
  sideOf_.resize(sides_.size());
  std::vector<std::uint32_t> fill(sideOfFirst_.begin(), sideOfFirst_.end() - 1);
  for (std::uint32_t k = 0; k + 1 < sideFirst_.size(); ++k)
    for (std::uint32_t j = sideFirst_[k]; j < sideFirst_[k + 1]; ++j) sideOf_[fill[sides_[j]]++] = k;

  const std::size_t padded = (n + 3) & ~std::size_t{3};
  x_.assign(padded, 0);
  y_.assign(padded, 0);
  z_.assign(padded, 0);
  for (std::size_t i = 0; i < n; ++i) {
    x_[i] = graph[i].pos.x;
    y_[i] = graph[i].pos.y;
    z_[i] = graph[i].pos.z;
  }
  blocked_.assign(n, 0);
  state_.assign(n, State(0, 0));
  h_.assign(padded, 0);
  estimated_ = kNone;
  parent_.assign(n, kNone);
  slot_.assign(n, 0);
  epoch_ = 0;
  free_.assign(std::bit_ceil(n + 1), 0);
  slotNode_.assign(n + 1, 0);
  keys_.clear();
  heapSize_ = 0;
  return true;
}

void SearchGraph::UpdateSqueeze(std::uint32_t step) {
  bool squeezed = false;
  for (std::uint32_t j = sideFirst_[step]; j < sideFirst_[step + 1]; ++j)
    squeezed = squeezed || blocked_[sides_[j]];
  Link& link = links_[step];
  link.to = (link.to & ~kSqueezed) | (squeezed ? kSqueezed : 0);
}

void SearchGraph::MarkBlocked(std::uint32_t i, bool blocked) {
  std::uint64_t& state = state_[i];
  if (blocked)
    state = State(kBlockedMark, 0);
  else if (MarkOf(state) == kBlockedMark)
    state = State(0, 0);
}

void SearchGraph::SetBlocked(std::uint32_t i, bool blocked) {
  MarkBlocked(i, blocked);
  if (blocked_[i] == blocked) return;
  blocked_[i] = blocked;
  for (std::uint32_t j = sideOfFirst_[i]; j < sideOfFirst_[i + 1]; ++j) UpdateSqueeze(sideOf_[j]);
}

void SearchGraph::ReadBlocked() {
  towers_.clear();
  for (std::size_t i = 0; i < size_; ++i) {
    const NodeTD& node = nodes_[i];
    blocked_[i] = !node.walkable_;
    MarkBlocked(static_cast<std::uint32_t>(i), blocked_[i]);
    if (node.walkable_ && node.towerBlocks_) towers_.push_back(static_cast<std::uint32_t>(i));
  }
  for (std::uint32_t k = 0; k < links_.size(); ++k) UpdateSqueeze(k);
  blocking_ = NodeTD::Generation::blocking;
  blockingRead_ = true;
}

void SearchGraph::NextEpoch() {
  if (epoch_ >= kBlockedMark / 2 - 1) {  // 2 * epoch + 1 must stay below the blocked mark
    for (std::uint64_t& s : state_)
      if (MarkOf(s) != kBlockedMark) s = State(0, 0);
    epoch_ = 0;
  }
  ++epoch_;
}

// Every node's distance to the goal, as eng::math::Distance computes it: (dx² + dy²) + dz²
// and a correctly rounded square root, four at a time where SSE is there. Cheaper than one
// square root per new node inside the search, whose next steps wait for it; and searches in
// a row often share the goal (placement checks, re-planning after a tower change).
void SearchGraph::Estimate(std::uint32_t goal) {
  const eng::Vec3 target = Pos(goal);
#if defined(__SSE2__)
  const __m128 tx = _mm_set1_ps(target.x), ty = _mm_set1_ps(target.y), tz = _mm_set1_ps(target.z);
  for (std::size_t i = 0; i < h_.size(); i += 4) {
    const __m128 dx = _mm_sub_ps(_mm_loadu_ps(&x_[i]), tx);
    const __m128 dy = _mm_sub_ps(_mm_loadu_ps(&y_[i]), ty);
    const __m128 dz = _mm_sub_ps(_mm_loadu_ps(&z_[i]), tz);
    const __m128 sum = _mm_add_ps(_mm_add_ps(_mm_mul_ps(dx, dx), _mm_mul_ps(dy, dy)), _mm_mul_ps(dz, dz));
    _mm_storeu_ps(&h_[i], _mm_sqrt_ps(sum));
  }
#else
  for (std::size_t i = 0; i < size_; ++i)
    h_[i] = eng::math::Distance(Pos(static_cast<std::uint32_t>(i)), target);
#endif
  estimated_ = goal;
}

bool SearchGraph::Run(std::uint32_t start, std::uint32_t goal, std::uint32_t block, bool diagonal,
                      float penalty) {
  for (std::uint32_t t : towers_) SetBlocked(t, nodes_[t].IsBlocked());
  const bool blockWas = block != kNone && blocked_[block];
  if (block != kNone) SetBlocked(block, true);
  NextEpoch();
  if (goal != estimated_) Estimate(goal);
  const bool found = diagonal ? Expand<true>(start, goal, penalty) : Expand<false>(start, goal, penalty);
  // The block back to its own state (when it was the start it is closed now, which is no
  // longer the blocked mark either way).
  if (block != kNone) SetBlocked(block, blockWas);
  return found;
}

// The search proper, with the open set's state in locals so that it stays in registers.
// Entries stay in the heap when a node's score drops: a fresh one is pushed and the stale one
// skipped when it surfaces (its f no longer matches the node now holding the slot; scores
// only drop, and a node leaves the set once). A stale key equal to the live key of the slot's
// current node stands for it.
template <bool kDiagonal>
bool SearchGraph::Expand(std::uint32_t start, std::uint32_t goal, float penalty) {
  const std::uint32_t openMark = 2 * epoch_, closedMark = openMark + 1;
  const std::uint64_t openState = std::uint64_t{openMark} << 32;
  // Every push is a node opened or improved: at most one per node and one per link.
  const std::size_t capacity = size_ + links_.size() + kArity + 1;
  if (keys_.size() < capacity) keys_.resize(capacity, kEmptyKey);
  std::uint64_t* const keys = keys_.data();
  std::fill(keys, keys + heapSize_, kEmptyKey);  // what the last search left
  std::size_t heapSize = 0;
  std::uint32_t* const freeSlots = free_.data();  // ring of freed slots, size a power of two
  const std::size_t freeMask = free_.size() - 1;
  std::size_t freeHead = 0, freeCount = 0;
  std::uint32_t used = 0;
  std::uint32_t* const slotNode = slotNode_.data();
  std::uint32_t* const slotOf = slot_.data();
  const std::uint32_t* const first = first_.data();
  const Link* const links = links_.data();
  const float* const h = h_.data();
  std::uint64_t* const state = state_.data();
  std::uint32_t* const parent = parent_.data();

  state[start] = State(closedMark, 0.0f);
  parent[start] = kNone;
  std::uint32_t current = start;
  for (;;) {
    const float baseG = GOf(state[current]);
    const std::uint32_t end = first[current + 1];
    for (std::uint32_t base = first[current]; base < end; base += 64) {
      const Link* const ln = links + base;
      const std::uint32_t count = std::min<std::uint32_t>(64, end - base);
      // Which links to take, without a branch per link: new nodes, and open ones that the
      // step would improve even without a penalty (a superset; they are checked again).
      // Taken in order, since the order decides which slots new nodes get.
      std::uint64_t todo = 0;
      for (std::uint32_t k = count; k-- > 0;) {
        const std::uint32_t n = ln[k].to & ~kSqueezed;
        todo = todo + todo + (state[n] < (openState | State(0, baseG + ln[k].cost)));
      }
      while (todo != 0) {
        const std::uint32_t k = static_cast<std::uint32_t>(std::countr_zero(todo));
        todo &= todo - 1;
        const std::uint32_t n = ln[k].to & ~kSqueezed;
        const bool squeezed = kDiagonal && (ln[k].to & kSqueezed) != 0;
        const float p = squeezed ? penalty : 0;
        const float g = p + baseG + ln[k].cost;
        if (MarkOf(state[n]) == openMark) {  // open before, or by an earlier link to it
          if (g < GOf(state[n])) {
            parent[n] = current;
            state[n] = openState | State(0, g);
            PushKey(keys, heapSize, Key(g + h[n], slotOf[n]));
          }
          continue;
        }
        // A squeezed diagonal would score a new cell without opening it, which nothing
        // reads: the cell is scored again when it is reached next.
        if (squeezed) continue;
        parent[n] = current;
        state[n] = openState | State(0, g);
        std::uint32_t slot;
        if (freeCount == 0) {
          slot = used++;
        } else {
          slot = freeSlots[freeHead];
          freeHead = (freeHead + 1) & freeMask;
          --freeCount;
        }
        slotNode[slot] = n;
        slotOf[n] = slot;
        PushKey(keys, heapSize, Key(g + h[n], slot));
      }
    }
    // The next node: lowest key, skipping stale entries; its slot is freed.
    for (;;) {
      if (heapSize == 0) {
        heapSize_ = 0;
        return false;
      }
      const std::uint64_t top = keys[0];
      PopRoot(keys, heapSize);
      const std::uint32_t slot = SlotOf(top);
      const std::uint32_t node = slotNode[slot];
      const std::uint64_t s = state[node];
      if (MarkOf(s) != openMark || Key(GOf(s) + h[node], 0) >> 32 != top >> 32) continue;
      freeSlots[(freeHead + freeCount) & freeMask] = slot;
      ++freeCount;
      state[node] = (s & 0xffffffffu) | (std::uint64_t{closedMark} << 32);
      current = node;
      break;
    }
    if (current == goal) {
      heapSize_ = heapSize;
      return true;
    }
  }
}

template bool SearchGraph::Expand<true>(std::uint32_t, std::uint32_t, float);
template bool SearchGraph::Expand<false>(std::uint32_t, std::uint32_t, float);

}  // namespace vorn
