#pragma once
// GameSaveDataCollections: the two collection kinds of the save record, with the bookkeeping
// of the .NET collections the file was designed around. Read GameSaveData.h first.
//
// Why keep the bookkeeping: the file stores it (a list's spare capacity and change counter,
// the dictionary's bucket count and change counter, its entry order), so the same sequence of
// changes must give the same bytes as the .NET serializer, and a file read and written back
// unchanged must be identical. A collection can also be null in a file; it then reads as
// empty, writes back as null, and becomes a new empty collection on its first change (where
// the original game would have crashed).
#include <algorithm>
#include <cstdint>
#include <utility>
#include <vector>

namespace suds {

// The change counters count as .NET's unchecked arithmetic does: past INT_MAX comes INT_MIN.
inline void BumpVersion(int32_t& version) { version = static_cast<int32_t>(static_cast<uint32_t>(version) + 1u); }

// List<T>: capacity 0 -> 4 -> 8 -> 16 ...; every change bumps the version. A freed slot keeps
// its old value, as .NET leaves value-type slots (a class-typed list writes spare slots as
// nulls whatever they hold), and a value-type list writes them as they are.
template <class T>
class SaveList {
 public:
  int32_t Count() const { return _size; }
  bool Empty() const { return _size == 0; }
  const T& operator[](int32_t index) const { return _items[static_cast<size_t>(index)]; }
  auto begin() const { return _items.begin(); }
  auto end() const { return _items.begin() + _size; }
  bool Contains(const T& item) const { return std::find(begin(), end(), item) != end(); }

  void Add(const T& item) {
    Materialize();
    if (_size == Capacity()) Grow(_size + 1);
    _items[static_cast<size_t>(_size++)] = item;
    BumpVersion(_version);
  }
  // Removes the item at `index` (0 <= index < Count()); later items move down one place.
  void RemoveAt(int32_t index) {
    if (index < 0 || index >= _size) return;
    --_size;
    std::move(_items.begin() + index + 1, _items.begin() + _size + 1, _items.begin() + index);
    BumpVersion(_version);
  }
  void Clear() {
    Materialize();
    _size = 0;
    BumpVersion(_version);
  }

  // Bookkeeping, as stored in the file.
  int32_t Capacity() const { return static_cast<int32_t>(_items.size()); }
  int32_t Version() const { return _version; }
  bool IsNull() const { return _null; }
  // The whole backing array, spare slots included.
  const std::vector<T>& Items() const { return _items; }
  // Lists of capacity 0 share one empty array; lists read from one file keep the sharing the
  // file had. 0 is the array a new list starts with.
  int32_t EmptyArrayTag() const { return _emptyTag; }

  static SaveList Null() {
    SaveList list;
    list._null = true;
    return list;
  }
  // The codec's way in: the caller has checked 0 <= size <= items.size().
  static SaveList FromParts(std::vector<T> items, int32_t size, int32_t version, int32_t emptyTag) {
    SaveList list;
    list._items = std::move(items);
    list._size = size;
    list._version = version;
    list._emptyTag = emptyTag;
    return list;
  }

  // Equal content and bookkeeping; spare slots and the sharing of empty arrays aside.
  bool operator==(const SaveList& other) const {
    return _null == other._null && _size == other._size && _version == other._version &&
           Capacity() == other.Capacity() && std::equal(begin(), end(), other.begin());
  }

 private:
  void Materialize() {
    if (_null) *this = SaveList();
  }
  void Grow(int32_t min) {
    int64_t capacity = _items.empty() ? 4 : static_cast<int64_t>(_items.size()) * 2;
    capacity = std::min<int64_t>(capacity, kMaxArrayLength);
    capacity = std::max<int64_t>(capacity, min);
    _items.resize(static_cast<size_t>(capacity));
  }

  static constexpr int64_t kMaxArrayLength = 0x7FEFFFFF;
  std::vector<T> _items;
  int32_t _size = 0;
  int32_t _version = 0;
  int32_t _emptyTag = 0;
  bool _null = false;
};

// Dictionary<int, int>: bucket counts from the prime sequence 3, 7, 17, 37, 89 ...; entries
// keep their slots, and a removed entry's slot is the next one filled (last freed, first
// reused), which is the order the file lists the pairs in. Keys hash as .NET hashes an int (the
// value itself, sign bit cleared, modulo the bucket count), so lookups take constant time and a
// file of many pairs loads in linear time.
class SaveDictionary {
 public:
  int32_t Count() const { return _count - _freeCount; }
  bool ContainsKey(int32_t key) const { return FindEntry(key) >= 0; }
  // [out] value: the value for key, untouched when absent.
  bool TryGetValue(int32_t key, int32_t& value) const;
  // The value for key, or `fallback` when absent.
  int32_t GetOr(int32_t key, int32_t fallback) const;
  // dict[key] = value: adds or overwrites.
  void Set(int32_t key, int32_t value);
  // Adds a new key; false (and nothing changes) if the key is present.
  bool Add(int32_t key, int32_t value);
  bool Remove(int32_t key);
  void Clear();
  // The pairs in entry order.
  std::vector<std::pair<int32_t, int32_t>> Pairs() const;
  // Calls fn(key, value) for each pair in entry order.
  template <class F>
  void ForEachPair(F&& fn) const {
    for (const Entry& e : _entries) {
      if (e.used) fn(e.key, e.value);
    }
  }

  // Bookkeeping, as stored in the file.
  int32_t HashSize() const { return _hashSize; }  // 0 until the first entry
  int32_t Version() const { return _version; }
  bool IsNull() const { return _null; }

  static SaveDictionary Null();
  // Rebuilds a dictionary the way the .NET reader does: `hashSize` buckets (rounded up to the
  // prime sequence), the pairs added in order, then the stored version. False on a repeated key.
  static bool FromParts(int32_t hashSize, const std::vector<std::pair<int32_t, int32_t>>& pairs,
                        int32_t version, SaveDictionary& out);

  // Smallest size of the prime sequence >= min (min >= 0).
  static int32_t GetPrime(int32_t min);

  bool operator==(const SaveDictionary& other) const;

 private:
  struct Entry {
    int32_t key = 0;
    int32_t value = 0;
    int32_t next = -1;   // next free slot, for free entries
    int32_t chain = -1;  // next entry of the same bucket, for used entries
    bool used = false;
  };

  int32_t FindEntry(int32_t key) const;
  void Insert(int32_t key, int32_t value);
  void Resize();
  int32_t BucketOf(int32_t key) const { return (key & 0x7FFFFFFF) % _hashSize; }
  void Rehash();

  // Only the slots ever filled are kept; the capacity is _hashSize.
  std::vector<Entry> _entries;
  std::vector<int32_t> _buckets;  // _hashSize heads of entry chains (-1: empty)
  int32_t _hashSize = 0;
  int32_t _count = 0;
  int32_t _freeList = -1;
  int32_t _freeCount = 0;
  int32_t _version = 0;
  bool _null = false;
};

}  // namespace suds
