#pragma once
// Callbacks that several parties can hook at once, each under its own owner
// key, so that one party's hook never replaces another's.
#include <algorithm>
#include <cstddef>
#include <functional>
#include <utility>
#include <vector>

template <class... TArguments>
class TListeners {
 public:
  using TListener = std::function<void(TArguments...)>;

  void Add(const void* owner, TListener listener) {
    entries_.emplace_back(owner, std::move(listener));
  }
  void Remove(const void* owner) {
    std::erase_if(entries_, [owner](const auto& entry) { return entry.first == owner; });
  }
  bool Empty() const { return entries_.empty(); }

  // Calls every listener in the order they were added.
  void Call(TArguments... arguments) const {
    Each([&](const TListener& listener) { listener(arguments...); });
  }
  // Hands every listener to `invoke`, in the order they were added. A listener may add
  // or remove listeners (itself too) while it runs: it runs from a copy.
  template <class TInvoke>
  void Each(TInvoke&& invoke) const {
    for (std::size_t i = 0; i < entries_.size(); ++i) {
      const TListener listener = entries_[i].second;
      invoke(listener);
    }
  }

 private:
  std::vector<std::pair<const void*, TListener>> entries_;
};
