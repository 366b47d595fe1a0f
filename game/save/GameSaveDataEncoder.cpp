// GameSaveDataEncoder: GameSaveData -> the bytes of the save file, in one pass into one
// reserved buffer (EncodeGameSaveData in GameSaveDataCodec.h).
//
// The .NET writer numbers objects as it meets them (savelayout::Numbering) and writes
// referenced objects breadth first. We follow it step by step. Every class's metadata record is
// prepared once per library name and copied in with its id patched, so an encode builds no names.
#include <array>

#include "save/GameSaveDataCodec.h"
#include "save/GameSaveDataLayout.h"
#include "platform/nrbf/NrbfWriter.h"

namespace suds {
namespace {

using nrbf::MemberType;
using namespace savelayout;

// [SECTION] The writer's walk

class RecordEncoder {
 public:
  RecordEncoder(const GameSaveData& data, const GameSaveFormat& format, std::vector<uint8_t>&& buffer)
      : _data(data), _format(format), _records(Prepared(format.LibraryName)), _w(std::move(buffer)) {}
  std::vector<uint8_t> Run();

 private:
  enum class JobKind : uint8_t { IntList, GroupList, Dictionary, Comparer, PairArray, IntArray, GroupArray, Groups };
  struct Job {
    JobKind kind;
    int32_t id;
    const SaveList<int32_t>* list = nullptr;  // IntList, IntArray
    int32_t count = 0;                        // Groups: how many, numbered from id
  };
  // The most jobs a record queues: dictionary, comparer, pairs, three lists and their arrays,
  // the pipe list, its array and one run of pipes.
  static constexpr size_t kMaxJobs = 12;

  void Push(const Job& job) { _queue[_queueEnd++] = job; }
  int32_t Refer(Job job) {
    job.id = _ids.Refer();
    _w.MemberReference(job.id);
    Push(job);
    return job.id;
  }
  void ReferAgain(int32_t id) {
    _ids.ReferAgain(id);
    _w.MemberReference(id);
  }
  // Full metadata the first time a class appears, else a ClassWithId.
  void ClassHeader(Meta meta, int32_t id) {
    int32_t& first = _metadataIds[static_cast<size_t>(meta)];
    if (first != 0) {
      _w.ClassWithId(id, first);
      return;
    }
    first = id;
    const std::vector<uint8_t>& record = _records.Of(meta);
    const size_t at = _w.Size();
    _w.Raw(record.data(), record.size());
    _w.PatchInt32(at + PreparedRecords::kIdAt, id);
  }
  // Lists of capacity 0 share their empty array by tag, as they did in the file they came from.
  struct SharedEmpty {
    int32_t tag;
    int32_t id;
  };
  template <class T>
  void ReferItems(const SaveList<T>& list, std::array<SharedEmpty, 4>& shared, size_t& sharedCount, Job job) {
    if (list.Capacity() != 0) {
      Refer(job);
      return;
    }
    for (size_t i = 0; i < sharedCount; ++i) {
      if (shared[i].tag == list.EmptyArrayTag()) return ReferAgain(shared[i].id);
    }
    const int32_t id = Refer(job);
    if (sharedCount < shared.size()) shared[sharedCount++] = {list.EmptyArrayTag(), id};
  }

  size_t Bound() const;
  void WriteRoot();
  void WriteJob(const Job& job);
  void WriteDictionary(int32_t id);
  void WriteCountAndVersion(int32_t count, int32_t version);
  void WritePairArray(int32_t id);
  void WriteGroupArray(int32_t id);
  void WriteGroup(int32_t id, const ColourantGroup& group);

  const GameSaveData& _data;
  const GameSaveFormat& _format;
  const PreparedRecords& _records;
  nrbf::Writer _w;
  Numbering _ids;
  std::array<Job, kMaxJobs> _queue{};
  size_t _queueEnd = 0;
  std::array<int32_t, kMetaCount> _metadataIds{};
  std::array<SharedEmpty, 4> _emptyIntArrays{}, _emptyGroupArrays{};
  size_t _emptyIntCount = 0, _emptyGroupCount = 0;
};

// What the file can take at most: the metadata, and per value its densest form (a list slot is
// 4 bytes, a pair 17 with its ClassWithId, a pipe 22 as a reference and its record).
size_t RecordEncoder::Bound() const {
  size_t slots = 0;
  for (const auto* list : {&_data.ActiveMachineIds, &_data.ActiveUpgradeIds, &_data.BrokenMachineIds}) {
    slots += static_cast<size_t>(list->Capacity());
  }
  constexpr size_t kOtherRecords = 1024;  // header, values, references, array headers
  return _records.fixedBytes + kOtherRecords + 4 * slots + 17 * static_cast<size_t>(_data.PayAmountForMachine.Count()) +
         22 * static_cast<size_t>(_data.Colourants.Capacity());
}

std::vector<uint8_t> RecordEncoder::Run() {
  _w.Reserve(Bound());
  WriteRoot();
  for (size_t head = 0; head < _queueEnd; ++head) WriteJob(_queue[head]);
  _w.MessageEnd();
  return _w.Take();
}

void RecordEncoder::WriteRoot() {
  _w.Raw(HeaderRecord().data(), HeaderRecord().size());
  _w.Raw(_records.libraryRecord.data(), _records.libraryRecord.size());
  ClassHeader(Meta::Root, kRootId);
  _w.Int32(_data.Money);
  if (_data.PayAmountForMachine.IsNull()) _w.ObjectNull(); else Refer({JobKind::Dictionary, 0});
  for (const auto* list : {&_data.ActiveMachineIds, &_data.ActiveUpgradeIds, &_data.BrokenMachineIds}) {
    if (list->IsNull()) _w.ObjectNull(); else Refer({JobKind::IntList, 0, list});
  }
  if (_data.Colourants.IsNull()) _w.ObjectNull(); else Refer({JobKind::GroupList, 0});
  _w.Int64(_data.OnlineMahcineTimeStamp);
  _w.Int32(_data.DonationCredit);
  _w.Boolean(_data.VIPAppear);
}

void RecordEncoder::WriteJob(const Job& job) {
  switch (job.kind) {
    case JobKind::Dictionary: return WriteDictionary(job.id);
    case JobKind::IntList:
      ClassHeader(Meta::IntList, job.id);
      ReferItems(*job.list, _emptyIntArrays, _emptyIntCount, {JobKind::IntArray, 0, job.list});
      return WriteCountAndVersion(job.list->Count(), job.list->Version());
    case JobKind::GroupList:
      ClassHeader(Meta::GroupList, job.id);
      ReferItems(_data.Colourants, _emptyGroupArrays, _emptyGroupCount, {JobKind::GroupArray, 0});
      return WriteCountAndVersion(_data.Colourants.Count(), _data.Colourants.Version());
    case JobKind::Comparer: return ClassHeader(Meta::Comparer, job.id);
    case JobKind::PairArray: return WritePairArray(job.id);
    case JobKind::IntArray: return _w.ArraySinglePrimitive(job.id, job.list->Items());
    case JobKind::GroupArray: return WriteGroupArray(job.id);
    case JobKind::Groups:
      for (int32_t i = 0; i < job.count; ++i) WriteGroup(job.id + i, _data.Colourants[i]);
      return;
  }
}

void RecordEncoder::WriteDictionary(int32_t id) {
  const SaveDictionary& dict = _data.PayAmountForMachine;
  const bool hasPairs = dict.HashSize() != 0;  // .NET leaves the pairs out until the first entry
  ClassHeader(hasPairs ? Meta::DictionaryWithPairs : Meta::Dictionary, id);
  _w.Int32(dict.Version());
  Refer({JobKind::Comparer, 0});
  _w.Int32(dict.HashSize());
  if (hasPairs) Refer({JobKind::PairArray, 0});
}

// A list's last two members; its items reference was written by ReferItems.
void RecordEncoder::WriteCountAndVersion(int32_t count, int32_t version) {
  _w.Int32(count);
  _w.Int32(version);
}

void RecordEncoder::WritePairArray(int32_t id) {
  const SaveDictionary& dict = _data.PayAmountForMachine;
  static const MemberType kPairElement = PairElementType();
  _w.BinaryArraySingle(id, dict.Count(), kPairElement);
  dict.ForEachPair([&](int32_t key, int32_t value) {
    ClassHeader(Meta::Pair, _ids.InPlace());
    _w.Int32(key);
    _w.Int32(value);
  });
}

void RecordEncoder::WriteGroupArray(int32_t id) {
  const SaveList<ColourantGroup>& list = _data.Colourants;
  static const MemberType kGroupElement = GroupElementType();
  _w.BinaryArraySingle(id, list.Capacity(), kGroupElement);
  if (_format.ColourantGroupIsStruct) {
    for (const ColourantGroup& group : list.Items()) WriteGroup(_ids.InPlace(), group);
    return;
  }
  if (list.Count() > 0) {
    // The pipes are referenced here and written, in this order, after everything queued before.
    const int32_t first = _ids.next;
    for (int32_t i = 0; i < list.Count(); ++i) _w.MemberReference(_ids.Refer());
    Push({JobKind::Groups, first, nullptr, list.Count()});
  }
  _w.Nulls(list.Capacity() - list.Count());
}

void RecordEncoder::WriteGroup(int32_t id, const ColourantGroup& group) {
  ClassHeader(Meta::Group, id);
  _w.Int32(group.OuterId);
  _w.Int32(group.EnterId);
}

}  // namespace

std::vector<uint8_t> EncodeGameSaveData(const GameSaveData& data, const GameSaveFormat& format) {
  return RecordEncoder(data, format, {}).Run();
}

void EncodeGameSaveData(const GameSaveData& data, const GameSaveFormat& format, std::vector<uint8_t>& out) {
  out = RecordEncoder(data, format, std::move(out)).Run();
}

}  // namespace suds
