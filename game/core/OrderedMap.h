#pragma once
// OrderedMap: a small map that enumerates in insertion order. The game's maps of table rows and
// placed machines are walked "in table order" or "in the order they were added"; std::map would
// sort them by key instead. Lookups are linear, which is fine for the few dozen entries a shop has.
#include <cstddef>
#include <utility>
#include <vector>

namespace suds {

template <class K, class V>
class OrderedMap {
 public:
  using Entry = std::pair<K, V>;

  // Adds key -> value at the end. False (nothing changes) when the key is already present.
  bool Add(const K& key, V value) {
    if (Find(key)) return false;
    _entries.emplace_back(key, std::move(value));
    return true;
  }
  // The value for key, or null.
  V* Find(const K& key) {
    for (auto& e : _entries)
      if (e.first == key) return &e.second;
    return nullptr;
  }
  const V* Find(const K& key) const {
    for (const auto& e : _entries)
      if (e.first == key) return &e.second;
    return nullptr;
  }
  bool Contains(const K& key) const { return Find(key) != nullptr; }
  size_t size() const { return _entries.size(); }
  bool empty() const { return _entries.empty(); }
  void clear() { _entries.clear(); }
  auto begin() { return _entries.begin(); }
  auto end() { return _entries.end(); }
  auto begin() const { return _entries.begin(); }
  auto end() const { return _entries.end(); }

 private:
  std::vector<Entry> _entries;
};

}  // namespace suds
