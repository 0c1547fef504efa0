// FrameRecord.h -- what one frame puts on the screen, written down as plain bytes: the world pass's projected
// geometry and the GUI's sorted draw list, with the change stamps of the textures they show. The engine compares a
// frame's record with the last presented one and draws and presents only when they differ.
#pragma once

#include <cstddef>
#include <cstring>
#include <string_view>
#include <type_traits>
#include <vector>

namespace qb::platform {

class FrameRecord {
 public:
  void Clear() { bytes_.clear(); }  // keeps the capacity, so a steady frame records without allocating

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
  void Swap(FrameRecord& other) { bytes_.swap(other.bytes_); }
  size_t size() const { return bytes_.size(); }

 private:
  void AddBytes(const void* data, size_t size) {
    const auto* p = static_cast<const unsigned char*>(data);
    bytes_.insert(bytes_.end(), p, p + size);
  }

  std::vector<unsigned char> bytes_;
};

}  // namespace qb::platform
