/*
 * Implements the dictionary of the save record as a chained hash table whose entries sit in one
 * vector in slot order. _buckets holds the first slot of each chain, Entry::chain links the used
 * slots of a bucket and Entry::next the freed ones, starting at _freeList. Insert takes a freed
 * slot first and otherwise appends, growing through Resize and Rehash when all slots are taken.
 * FromParts replays stored pairs through Add and then puts the stored version back.
 */
#include "save/GameSaveDataCollections.h"

#include <array>

namespace suds {
namespace {

constexpr std::array<int32_t, 72> kPrimes = {
    3,       7,       11,      17,      23,      29,      37,      47,      59,      71,      89,      107,
    131,     163,     197,     239,     293,     353,     431,     521,     631,     761,     919,     1103,
    1327,    1597,    1931,    2333,    2801,    3371,    4049,    4861,    5839,    7013,    8419,    10103,
    12143,   14591,   17519,   21023,   25229,   30293,   36353,   43627,   52361,   62851,   75431,   90523,
    108631,  130363,  156437,  187751,  225307,  270371,  324449,  389357,  467237,  560689,  672827,  807403,
    968897,  1162687, 1395263, 1674319, 2009191, 2411033, 2893249, 3471899, 4166287, 4999559, 5999471, 7199369};

constexpr int32_t kHashPrime = 101;
constexpr int32_t kMaxPrimeArrayLength = 0x7FEFFFFD;

bool IsPrime(int32_t candidate) {
  if ((candidate & 1) == 0) return candidate == 2;
  // The divisor is 64 bits wide so that its square cannot overflow for candidates near INT32_MAX.
  for (int64_t divisor = 3; divisor * divisor <= candidate; divisor += 2) {
    if (candidate % divisor == 0) return false;
  }
  return true;
}

// Next bucket count: the first size of the sequence at or above double the old one, so 3 gives 6
// and then 7, and 7 gives 14 and then 17. Doubling is done in 64 bits, and growth past the limit
// stops at the limit once before going beyond it.
int32_t ExpandPrime(int32_t oldSize) {
  int64_t newSize = 2 * static_cast<int64_t>(oldSize);
  if (newSize > kMaxPrimeArrayLength && kMaxPrimeArrayLength > oldSize) return kMaxPrimeArrayLength;
  return SaveDictionary::GetPrime(static_cast<int32_t>(std::min<int64_t>(newSize, INT32_MAX)));
}

}  // namespace

int32_t SaveDictionary::GetPrime(int32_t min) {
  for (int32_t prime : kPrimes) {
    if (prime >= min) return prime;
  }
  // Past the table, odd numbers are tried in turn; min | 1 makes an even start odd.
  for (int64_t i = min | 1; i < INT32_MAX; i += 2) {
    auto candidate = static_cast<int32_t>(i);
    if (IsPrime(candidate) && (candidate - 1) % kHashPrime != 0) return candidate;
  }
  return min;
}

int32_t SaveDictionary::FindEntry(int32_t key) const {
  // Also guards BucketOf, which would divide by zero while there are no buckets.
  if (_buckets.empty()) return -1;
  for (int32_t i = _buckets[static_cast<size_t>(BucketOf(key))]; i >= 0; i = _entries[static_cast<size_t>(i)].chain) {
    if (_entries[static_cast<size_t>(i)].key == key) return i;
  }
  return -1;
}

// Links every used entry into the buckets of the current size (the order within a bucket does
// not matter: keys are unique).
void SaveDictionary::Rehash() {
  _buckets.assign(static_cast<size_t>(_hashSize), -1);
  for (size_t i = 0; i < _entries.size(); ++i) {
    Entry& e = _entries[i];
    if (!e.used) continue;
    int32_t& head = _buckets[static_cast<size_t>(BucketOf(e.key))];
    e.chain = head;
    head = static_cast<int32_t>(i);
  }
}

bool SaveDictionary::TryGetValue(int32_t key, int32_t& value) const {
  int32_t i = FindEntry(key);
  if (i < 0) return false;
  value = _entries[static_cast<size_t>(i)].value;
  return true;
}

int32_t SaveDictionary::GetOr(int32_t key, int32_t fallback) const {
  int32_t value = fallback;
  TryGetValue(key, value);
  return value;
}

void SaveDictionary::Set(int32_t key, int32_t value) {
  int32_t i = FindEntry(key);
  if (i >= 0) {
    // Overwriting keeps the slot, so the pair's place in the file does not change, but it counts
    // as a change even when the value is the same.
    _entries[static_cast<size_t>(i)].value = value;
    BumpVersion(_version);
    return;
  }
  Insert(key, value);
}

bool SaveDictionary::Add(int32_t key, int32_t value) {
  if (FindEntry(key) >= 0) return false;
  Insert(key, value);
  return true;
}

// The key must be absent; both callers look it up first.
void SaveDictionary::Insert(int32_t key, int32_t value) {
  if (_null) *this = SaveDictionary();
  if (_hashSize == 0) {
    _hashSize = GetPrime(0);
    Rehash();
  }
  int32_t index;
  if (_freeCount > 0) {
    index = _freeList;
    _freeList = _entries[static_cast<size_t>(index)].next;
    --_freeCount;
  } else {
    if (_count == _hashSize) Resize();
    index = _count++;
    _entries.emplace_back();
  }
  // Taken only after a possible Resize, which refills _buckets and changes the bucket a key
  // belongs to.
  int32_t& head = _buckets[static_cast<size_t>(BucketOf(key))];
  _entries[static_cast<size_t>(index)] = Entry{key, value, -1, head, true};
  head = index;
  BumpVersion(_version);
}

void SaveDictionary::Resize() {
  _hashSize = ExpandPrime(_count);
  Rehash();
}

bool SaveDictionary::Remove(int32_t key) {
  int32_t i = FindEntry(key);
  if (i < 0) return false;
  int32_t* link = &_buckets[static_cast<size_t>(BucketOf(key))];
  while (*link != i) link = &_entries[static_cast<size_t>(*link)].chain;
  *link = _entries[static_cast<size_t>(i)].chain;
  // The slot stays in _entries as a hole at the head of the free list. After removing slots 0 and
  // then 2, the next insert fills 2 and the one after it 0.
  _entries[static_cast<size_t>(i)] = Entry{0, 0, _freeList, -1, false};
  _freeList = i;
  ++_freeCount;
  BumpVersion(_version);
  return true;
}

void SaveDictionary::Clear() {
  // _count includes freed slots, so clearing a dictionary emptied by Remove still bumps the
  // version, while one never filled is left alone.
  if (_count <= 0) return;
  _entries.clear();
  // The bucket count survives a Clear, so the heads must be reset or they would point at slots
  // that are gone.
  std::fill(_buckets.begin(), _buckets.end(), -1);
  _count = 0;
  _freeList = -1;
  _freeCount = 0;
  BumpVersion(_version);
}

std::vector<std::pair<int32_t, int32_t>> SaveDictionary::Pairs() const {
  std::vector<std::pair<int32_t, int32_t>> pairs;
  pairs.reserve(static_cast<size_t>(Count()));
  for (const auto& e : _entries) {
    if (e.used) pairs.emplace_back(e.key, e.value);
  }
  return pairs;
}

SaveDictionary SaveDictionary::Null() {
  SaveDictionary d;
  d._null = true;
  return d;
}

bool SaveDictionary::FromParts(int32_t hashSize, const std::vector<std::pair<int32_t, int32_t>>& pairs,
                               int32_t version, SaveDictionary& out) {
  out = SaveDictionary();
  if (hashSize > 0) {
    // A stored count outside the sequence is rounded up, for example 4 to 7.
    out._hashSize = GetPrime(hashSize);
    out._entries.reserve(pairs.size());
    out.Rehash();
  }
  for (const auto& [key, value] : pairs) {
    if (!out.Add(key, value)) return false;
  }
  // Set last, because each Add above has bumped the counter.
  out._version = version;
  return true;
}

bool SaveDictionary::operator==(const SaveDictionary& other) const {
  // Holes are not compared: equal dictionaries may still place their next new key differently.
  return _null == other._null && _hashSize == other._hashSize && _version == other._version &&
         Pairs() == other.Pairs();
}

}  // namespace suds
