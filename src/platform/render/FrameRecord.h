// FrameRecord.h -- what one frame puts on the screen, written down as plain bytes: the world pass's projected
// geometry and the GUI's sorted draw list, with the change stamps of the textures they show. The engine compares a
// frame's record with the last presented one and draws and presents only when they differ, and where a renderer
// keeps its picture between frames, only the part of the screen that the differing draws cover.
#pragma once

#include <algorithm>
#include <cstddef>
#include <cstring>
#include <string_view>
#include <type_traits>
#include <vector>

#include "platform/Types.h"

namespace qb::platform {

class FrameRecord {
 public:
  void Clear() {  // keeps the capacity, so a steady frame records without allocating
    bytes_.clear();
    items_.clear();
  }

  // Starts one draw's bytes, which reach the screen only inside bounds (screen pixels). Everything added before
  // the first item is the frame's common part (its size, its clear colour, its font).
  void BeginItem(const Rect& bounds) { items_.push_back({bytes_.size(), bounds}); }

  // Values are copied byte for byte (floats compare bitwise, so -0 and 0 differ, which costs at most one redraw).
  // Give only types without padding bytes, or two equal frames could differ; structs of floats or of ints are fine.
  template <class T>
  void Add(const T& value) {
    static_assert(std::is_trivially_copyable_v<T>);
    AddBytes(&value, sizeof value);
  }
  void AddText(std::string_view text) {
    Add(text.size());
    AddBytes(text.data(), text.size());
  }
  template <class T>
  void AddArray(const T* values, size_t count) {
    static_assert(std::is_trivially_copyable_v<T>);
    Add(count);
    AddBytes(values, count * sizeof(T));
  }

  bool SameAs(const FrameRecord& other) const {
    return bytes_.size() == other.bytes_.size() && std::memcmp(bytes_.data(), other.bytes_.data(), bytes_.size()) == 0;
  }
  // Where this frame differs from before: the bounds, old and new, of every draw whose bytes differ, gathered into
  // at most kMaxAreas rectangles (overlapping ones joined, then the pair that grows least while there are too many),
  // so two small changes far apart do not redraw everything between them. False when only a whole redraw will do:
  // the common parts differ, or the frames have other draws. Reuses areas' capacity.
  static constexpr size_t kMaxAreas = 6;
  bool ChangedAreas(const FrameRecord& before, std::vector<Rect>& areas) const {
    areas.clear();
    if (items_.size() != before.items_.size() || items_.empty() || items_[0].start != before.items_[0].start ||
        std::memcmp(bytes_.data(), before.bytes_.data(), items_[0].start) != 0)
      return false;
    for (size_t i = 0; i < items_.size(); ++i) {
      if (ItemBytes(i) == before.ItemBytes(i)) continue;
      for (const Rect& r : {items_[i].bounds, before.items_[i].bounds})
        if (r.width > 0 && r.height > 0) AddArea(areas, r);
    }
    return true;
  }

  // The bytes of a lower layer of the frame, to compare it with another frame's: the common part and the first
  // count items (Head), and the items from first on (Tail). Count and first are at most items().
  std::string_view Head(size_t count) const {
    return {Chars(), count < items_.size() ? items_[count].start : bytes_.size()};
  }
  std::string_view Tail(size_t first) const {
    const size_t start = first < items_.size() ? items_[first].start : bytes_.size();
    return {Chars() + start, bytes_.size() - start};
  }
  size_t items() const { return items_.size(); }

  void Swap(FrameRecord& other) {
    bytes_.swap(other.bytes_);
    items_.swap(other.items_);
  }
  size_t size() const { return bytes_.size(); }

 private:
  void AddBytes(const void* data, size_t size) {
    const auto* p = static_cast<const unsigned char*>(data);
    bytes_.insert(bytes_.end(), p, p + size);
  }

  struct Item {
    size_t start;  // its first byte; it ends where the next item starts, the last at the end
    Rect bounds;
  };

  std::string_view ItemBytes(size_t i) const {
    const size_t end = i + 1 < items_.size() ? items_[i + 1].start : bytes_.size();
    return {Chars() + items_[i].start, end - items_[i].start};
  }
  const char* Chars() const { return reinterpret_cast<const char*>(bytes_.data()); }
  static Rect Join(const Rect& a, const Rect& b) {
    const float x = std::min(a.x, b.x), y = std::min(a.y, b.y);
    return {x, y, std::max(a.xMax(), b.xMax()) - x, std::max(a.yMax(), b.yMax()) - y};
  }
  static bool Overlap(const Rect& a, const Rect& b) {
    return a.x <= b.xMax() && b.x <= a.xMax() && a.y <= b.yMax() && b.y <= a.yMax();
  }
  static float Area(const Rect& r) { return r.width * r.height; }

  // Adds r to areas: joined with every area it touches (and what the join then touches), else as an area of its
  // own; past kMaxAreas, the two areas whose join adds the least go into one.
  static void AddArea(std::vector<Rect>& areas, Rect r) {
    for (size_t i = 0; i < areas.size();) {
      if (!Overlap(areas[i], r)) {
        ++i;
        continue;
      }
      r = Join(areas[i], r);
      areas[i] = areas.back();
      areas.pop_back();
      i = 0;
    }
    areas.push_back(r);
    if (areas.size() <= kMaxAreas) return;
    size_t a = 0, b = 1;
    float least = -1;
    for (size_t i = 0; i < areas.size(); ++i)
      for (size_t j = i + 1; j < areas.size(); ++j) {
        const float growth = Area(Join(areas[i], areas[j])) - Area(areas[i]) - Area(areas[j]);
        if (least < 0 || growth < least) least = growth, a = i, b = j;
      }
    const Rect joined = Join(areas[a], areas[b]);
    areas[b] = areas.back();
    areas.pop_back();
    areas[a] = joined;
    AddArea(areas, areas[a]);  // the join may now touch others: it goes through the joining again
  }

  std::vector<unsigned char> bytes_;
  std::vector<Item> items_;
};

}  // namespace qb::platform
