// Plain int handles for the kit's objects: -1 is failure, 0 is never handed out,
// and each kind of object has its own range so a sound's handle is no image's.
#pragma once

#include <map>
#include <utility>

namespace kit_sdl {

template <typename T>
class Handles {
 public:
  explicit Handles(int first) : first_(first), next_(first) {}

  int Add(T value) {
    int handle = next_++;
    items_.emplace(handle, std::move(value));
    return handle;
  }
  T* Find(int handle) {
    auto it = items_.find(handle);
    return it == items_.end() ? nullptr : &it->second;
  }
  void Clear() {
    items_.clear();
    next_ = first_;
  }
  std::map<int, T>& All() { return items_; }

 private:
  int first_;
  int next_;
  std::map<int, T> items_;
};

}  // namespace kit_sdl
