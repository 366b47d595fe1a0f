// GameSaveDataStreamDecoder: the direct path of DecodeGameSaveData. It reads the bytes once,
// straight into the record, expecting them exactly as the encoder lays them out (which is how
// the .NET writer lays them out): the same records in the same order, the same ids, the
// metadata byte for byte as prepared for the file's library name. Anything else — damage, or a
// layout another writer might choose — returns false and the document reader decides, so the
// direct path never accepts what that reader would refuse, nor reads anything differently.
#include <algorithm>
#include <array>
#include <cstring>

#include "save/GameSaveDataLayout.h"

namespace suds::savelayout {
namespace {

using nrbf::RecordType;

class LaidOutReader {
 public:
  LaidOutReader(const uint8_t* bytes, size_t size) : _bytes(bytes), _size(size) {}
  bool Run(GameSaveData& data);
  // The form the file was written in; what the file does not show stays as it was.
  void FormatInto(GameSaveFormat& format) const {
    format.LibraryName.assign(_records->library);
    if (_groupForm >= 0) format.ColourantGroupIsStruct = _groupForm == 1;
  }

 private:
  enum class JobKind : uint8_t { IntList, GroupList, Dictionary, Comparer, PairArray, IntArray, GroupArray, Groups };
  struct Job {
    JobKind kind;
    int32_t id;
    int32_t index = 0;  // IntList, IntArray: which list; Groups: how many, numbered from id
  };
  static constexpr size_t kMaxJobs = 12;  // as many as the encoder queues
  // One of the three id lists: what its record says, and its items array.
  struct IntListState {
    int32_t size = 0;
    int32_t version = 0;
    int32_t arrayId = 0;
    int32_t ordinal = 0;  // the array's place among the lists' arrays, 1-based: its empty-array tag
    std::vector<int32_t> items;
  };

  // [SECTION] Reading bytes: each returns false when the bytes are not what is expected.
  bool Has(size_t n) const { return _size - _pos >= n; }
  bool Byte(uint8_t& out) {
    if (!Has(1)) return false;
    out = _bytes[_pos++];
    return true;
  }
  bool ExpectByte(uint8_t expected) {
    uint8_t b = 0;
    return Byte(b) && b == expected;
  }
  bool ExpectRecord(RecordType type) { return ExpectByte(static_cast<uint8_t>(type)); }
  template <class T>
  bool Value(T& out) {
    if (!Has(sizeof out)) return false;
    std::memcpy(&out, _bytes + _pos, sizeof out);
    _pos += sizeof out;
    return true;
  }
  bool ExpectInt32(int32_t expected) {
    int32_t v = 0;
    return Value(v) && v == expected;
  }
  bool ExpectBytes(const std::vector<uint8_t>& expected) {
    if (!Has(expected.size()) || std::memcmp(_bytes + _pos, expected.data(), expected.size()) != 0) return false;
    _pos += expected.size();
    return true;
  }
  // A reference to the next object the writer numbers.
  bool ReferenceToNew(int32_t& id) {
    id = _ids.Refer();
    return ExpectRecord(RecordType::MemberReference) && ExpectInt32(id);
  }
  bool Metadata(Meta meta, int32_t id);
  bool PreparedMetadata(const std::vector<uint8_t>& record, int32_t id);
  bool Nulls(int32_t count);
  bool Push(Job job) {
    if (_queueEnd == _queue.size()) return false;
    _queue[_queueEnd++] = job;
    return true;
  }

  // [SECTION] The record, in the writer's order
  bool ReadHeaderAndLibrary();
  bool ReadRoot(GameSaveData& data);
  bool CollectionField(JobKind kind, int32_t index);
  bool ReadJob(const Job& job);
  bool ReadDictionary(int32_t id);
  bool ReadIntList(int32_t id, int32_t index);
  bool ReadGroupList(int32_t id);
  bool ReadPairArray(int32_t id);
  bool ReadIntArray(int32_t id, int32_t index);
  bool ReadGroupArray(int32_t id);
  bool ReadGroups(int32_t first, int32_t count);
  bool Finish(GameSaveData& data);

  const uint8_t* _bytes;
  size_t _size;
  size_t _pos = 0;
  const PreparedRecords* _records = nullptr;
  Numbering _ids;
  std::array<Job, kMaxJobs> _queue{};
  size_t _queueEnd = 0;
  std::array<int32_t, kMetaCount> _metadataIds{};
  int32_t _arrays = 0;  // lists' arrays met so far

  // What the record holds, gathered before it is built.
  bool _dictionaryNull = true;
  int32_t _dictionaryVersion = 0, _hashSize = 0;
  std::vector<std::pair<int32_t, int32_t>> _pairs;
  std::array<bool, 3> _listNull = {true, true, true};
  std::array<IntListState, 3> _lists;
  bool _groupsNull = true;
  int32_t _groupSize = 0, _groupVersion = 0, _groupOrdinal = 0;
  std::vector<ColourantGroup> _groups;
  int _groupForm = -1;  // -1 no slot seen, 0 class, 1 value type
};

bool LaidOutReader::PreparedMetadata(const std::vector<uint8_t>& record, int32_t id) {
  constexpr size_t kId = PreparedRecords::kIdAt;
  if (!Has(record.size()) || _bytes[_pos] != record[0] ||
      std::memcmp(_bytes + _pos + kId + 4, record.data() + kId + 4, record.size() - kId - 4) != 0) {
    return false;
  }
  int32_t written = 0;
  std::memcpy(&written, _bytes + _pos + kId, 4);
  if (written != id) return false;
  _pos += record.size();
  return true;
}

// Full metadata the first time a class appears, else a ClassWithId naming that first record.
bool LaidOutReader::Metadata(Meta meta, int32_t id) {
  int32_t& first = _metadataIds[static_cast<size_t>(meta)];
  if (first != 0) return ExpectRecord(RecordType::ClassWithId) && ExpectInt32(id) && ExpectInt32(first);
  first = id;
  return PreparedMetadata(_records->Of(meta), id);
}

// `count` nulls in their shortest form, as the writer gives them.
bool LaidOutReader::Nulls(int32_t count) {
  if (count == 0) return true;
  if (count == 1) return ExpectRecord(RecordType::ObjectNull);
  if (count < 256) return ExpectRecord(RecordType::ObjectNullMultiple256) && ExpectByte(static_cast<uint8_t>(count));
  return ExpectRecord(RecordType::ObjectNullMultiple) && ExpectInt32(count);
}

bool LaidOutReader::ReadHeaderAndLibrary() {
  if (!ExpectBytes(HeaderRecord())) return false;
  const size_t libraryAt = _pos;
  if (!ExpectRecord(RecordType::BinaryLibrary) || !ExpectInt32(kLibraryId)) return false;
  uint32_t length = 0;
  for (int shift = 0; shift <= 28; shift += 7) {
    uint8_t b = 0;
    if (!Byte(b)) return false;
    length |= static_cast<uint32_t>(b & 0x7f) << shift;
    if ((b & 0x80) == 0) break;
    if (shift == 28) return false;
  }
  if (length > _size - _pos) return false;
  const std::string_view library(reinterpret_cast<const char*>(_bytes + _pos), length);
  if (!IsAssemblyName(library)) return false;
  _records = &Prepared(library);
  _pos = libraryAt;
  return ExpectBytes(_records->libraryRecord);  // the length written in its shortest form, too
}

bool LaidOutReader::CollectionField(JobKind kind, int32_t index) {
  uint8_t b = 0;
  if (!Byte(b)) return false;
  if (b == static_cast<uint8_t>(RecordType::ObjectNull)) return true;
  --_pos;
  int32_t id = 0;
  if (!ReferenceToNew(id)) return false;
  switch (kind) {
    case JobKind::Dictionary: _dictionaryNull = false; break;
    case JobKind::IntList: _listNull[static_cast<size_t>(index)] = false; break;
    default: _groupsNull = false; break;
  }
  return Push({kind, id, index});
}

bool LaidOutReader::ReadRoot(GameSaveData& data) {
  uint8_t vip = 0;
  if (!Metadata(Meta::Root, kRootId) || !Value(data.Money) || !CollectionField(JobKind::Dictionary, 0) ||
      !CollectionField(JobKind::IntList, 0) || !CollectionField(JobKind::IntList, 1) ||
      !CollectionField(JobKind::IntList, 2) || !CollectionField(JobKind::GroupList, 0) ||
      !Value(data.OnlineMahcineTimeStamp) || !Value(data.DonationCredit) || !Byte(vip) || vip > 1) {
    return false;
  }
  data.VIPAppear = vip == 1;
  return true;
}

bool LaidOutReader::ReadJob(const Job& job) {
  switch (job.kind) {
    case JobKind::Dictionary: return ReadDictionary(job.id);
    case JobKind::IntList: return ReadIntList(job.id, job.index);
    case JobKind::GroupList: return ReadGroupList(job.id);
    case JobKind::Comparer: return Metadata(Meta::Comparer, job.id);
    case JobKind::PairArray: return ReadPairArray(job.id);
    case JobKind::IntArray: return ReadIntArray(job.id, job.index);
    case JobKind::GroupArray: return ReadGroupArray(job.id);
    case JobKind::Groups: return ReadGroups(job.id, job.index);
  }
  return false;
}

bool LaidOutReader::ReadDictionary(int32_t id) {
  // The first (and only) dictionary carries its full metadata, with or without the pairs member.
  const bool withPairs = !PreparedMetadata(_records->Of(Meta::Dictionary), id);
  if (withPairs && !PreparedMetadata(_records->Of(Meta::DictionaryWithPairs), id)) return false;
  int32_t comparer = 0;
  if (!Value(_dictionaryVersion) || !ReferenceToNew(comparer) || !Push({JobKind::Comparer, comparer}) ||
      !Value(_hashSize)) {
    return false;
  }
  // Buckets are allocated on reading: no more of them than the stream has bytes.
  if (_hashSize < 0 || static_cast<size_t>(_hashSize) > _size || withPairs != (_hashSize != 0)) return false;
  int32_t pairs = 0;
  return !withPairs || (ReferenceToNew(pairs) && Push({JobKind::PairArray, pairs}));
}

bool LaidOutReader::ReadIntList(int32_t id, int32_t index) {
  IntListState& list = _lists[static_cast<size_t>(index)];
  if (!Metadata(Meta::IntList, id) || !ExpectRecord(RecordType::MemberReference) || !Value(list.arrayId)) return false;
  if (list.arrayId == _ids.next) {
    _ids.Refer();
    list.ordinal = ++_arrays;
    if (!Push({JobKind::IntArray, list.arrayId, index})) return false;
  } else {
    // A second reference: only to an earlier list's array, which must turn out empty.
    const IntListState* earlier = nullptr;
    for (int32_t i = 0; i < index; ++i) {
      if (!_listNull[static_cast<size_t>(i)] && _lists[static_cast<size_t>(i)].arrayId == list.arrayId) {
        earlier = &_lists[static_cast<size_t>(i)];
      }
    }
    if (!earlier) return false;
    _ids.ReferAgain(list.arrayId);
    list.ordinal = earlier->ordinal;
  }
  return Value(list.size) && Value(list.version) && list.size >= 0;
}

bool LaidOutReader::ReadGroupList(int32_t id) {
  int32_t items = 0;
  if (!Metadata(Meta::GroupList, id) || !ReferenceToNew(items) || !Push({JobKind::GroupArray, items})) return false;
  _groupOrdinal = ++_arrays;
  return Value(_groupSize) && Value(_groupVersion) && _groupSize >= 0;
}

bool LaidOutReader::ReadPairArray(int32_t id) {
  int32_t length = 0;
  if (!ExpectRecord(RecordType::BinaryArray) || !ExpectInt32(id) || !ExpectByte(0) || !ExpectInt32(1) ||
      !Value(length) || length < 0 || !ExpectBytes(_records->pairElement)) {
    return false;
  }
  constexpr size_t kPairBytes = 17;  // the densest a pair is written: a ClassWithId and two values
  if (static_cast<size_t>(length) > (_size - _pos) / kPairBytes) return false;
  _pairs.reserve(static_cast<size_t>(length));
  for (int32_t i = 0; i < length; ++i) {
    int32_t key = 0, value = 0;
    if (!Metadata(Meta::Pair, _ids.InPlace()) || !Value(key) || !Value(value)) return false;
    _pairs.emplace_back(key, value);
  }
  return true;
}

bool LaidOutReader::ReadIntArray(int32_t id, int32_t index) {
  int32_t length = 0;
  if (!ExpectRecord(RecordType::ArraySinglePrimitive) || !ExpectInt32(id) || !Value(length) || length < 0 ||
      length > nrbf::Limits::kMaxElements || !ExpectByte(static_cast<uint8_t>(nrbf::PrimitiveType::Int32))) {
    return false;
  }
  const size_t bytes = static_cast<size_t>(length) * 4;
  if (!Has(bytes)) return false;
  for (size_t i = 0; i < _lists.size(); ++i) {
    IntListState& list = _lists[i];
    if (_listNull[i] || list.arrayId != id) continue;
    // Lists share an array only while it is empty; every list keeps its count within it.
    if (static_cast<int32_t>(i) != index && length != 0) return false;
    if (list.size > length) return false;
    if (static_cast<int32_t>(i) == index) {
      list.items.resize(static_cast<size_t>(length));
      if (bytes) std::memcpy(list.items.data(), _bytes + _pos, bytes);
    }
  }
  _pos += bytes;
  return true;
}

bool LaidOutReader::ReadGroupArray(int32_t id) {
  int32_t capacity = 0;
  if (!ExpectRecord(RecordType::BinaryArray) || !ExpectInt32(id) || !ExpectByte(0) || !ExpectInt32(1) ||
      !Value(capacity) || capacity < 0 || capacity > nrbf::Limits::kMaxElements ||
      !ExpectBytes(_records->groupElement)) {
    return false;
  }
  // Null runs make a long class-form array cheap to declare; its slots must not be.
  if (static_cast<size_t>(capacity) > _size || _groupSize > capacity) return false;
  _groups.assign(static_cast<size_t>(capacity), ColourantGroup{});
  if (capacity == 0) return true;
  if (!Has(1)) return false;
  if (_bytes[_pos] == static_cast<uint8_t>(RecordType::ClassWithMembersAndTypes)) {
    _groupForm = 1;  // value types, every slot in place
    for (ColourantGroup& group : _groups) {
      if (!Metadata(Meta::Group, _ids.InPlace()) || !Value(group.OuterId) || !Value(group.EnterId)) return false;
    }
    return true;
  }
  _groupForm = 0;  // references to the connected pipes, then nulls
  const int32_t first = _ids.next;
  for (int32_t i = 0; i < _groupSize; ++i) {
    int32_t ignored = 0;
    if (!ReferenceToNew(ignored)) return false;
  }
  if (_groupSize > 0 && !Push({JobKind::Groups, first, _groupSize})) return false;
  return Nulls(capacity - _groupSize);
}

bool LaidOutReader::ReadGroups(int32_t first, int32_t count) {
  for (int32_t i = 0; i < count; ++i) {
    ColourantGroup& group = _groups[static_cast<size_t>(i)];
    if (!Metadata(Meta::Group, first + i) || !Value(group.OuterId) || !Value(group.EnterId)) return false;
  }
  return true;
}

bool LaidOutReader::Finish(GameSaveData& data) {
  if (!ExpectRecord(RecordType::MessageEnd) || _pos != _size) return false;
  if (_dictionaryNull) {
    data.PayAmountForMachine = SaveDictionary::Null();
  } else if (!SaveDictionary::FromParts(_hashSize, _pairs, _dictionaryVersion, data.PayAmountForMachine)) {
    return false;  // a key stored twice
  }
  SaveList<int32_t>* fields[] = {&data.ActiveMachineIds, &data.ActiveUpgradeIds, &data.BrokenMachineIds};
  for (size_t i = 0; i < _lists.size(); ++i) {
    IntListState& list = _lists[i];
    if (_listNull[i]) {
      *fields[i] = SaveList<int32_t>::Null();
      continue;
    }
    const int32_t tag = list.items.empty() ? list.ordinal : 0;
    *fields[i] = SaveList<int32_t>::FromParts(std::move(list.items), list.size, list.version, tag);
  }
  if (_groupsNull) {
    data.Colourants = SaveList<ColourantGroup>::Null();
  } else {
    const int32_t tag = _groups.empty() ? _groupOrdinal : 0;
    data.Colourants = SaveList<ColourantGroup>::FromParts(std::move(_groups), _groupSize, _groupVersion, tag);
  }
  return true;
}

bool LaidOutReader::Run(GameSaveData& data) {
  if (!ReadHeaderAndLibrary() || !ReadRoot(data)) return false;
  for (size_t head = 0; head < _queueEnd; ++head) {
    if (!ReadJob(_queue[head])) return false;
  }
  return Finish(data);
}

}  // namespace

bool DecodeAsLaidOut(const uint8_t* bytes, size_t size, GameSaveData& data, GameSaveFormat& format) {
  GameSaveData d;
  LaidOutReader reader(bytes, size);
  if (!reader.Run(d)) return false;
  data = std::move(d);
  reader.FormatInto(format);  // the caller's string keeps its capacity: no copy of the name
  return true;
}

}  // namespace suds::savelayout
