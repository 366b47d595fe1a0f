#pragma once
// GameSaveDataStore: the save record in memory and its file, "localData.txt" in the data
// folder. Read GameSaveData.h first. One store per game (the World will own it).
//
// Loading: a good file replaces `saveData`. A damaged file is moved aside as
// "<file>.damaged-<utc seconds>" (never overwritten) and the backup "<file>.bak" is loaded if
// it is good, else a new game starts; the caller learns which through the outcome and
// DamageReport(). Writing: the file being replaced, if good, becomes the backup; the new file
// is written crash-safely (platform/AtomicFile.h). A failed write is logged and reported; the
// old file stays whole and the game goes on.
//
// [SECTION] Writing off the frame. QueueGameSaveData() encodes the record in the caller (a few
// microseconds) and hands the bytes to the store's one writer thread, which writes them as
// WriteGameSaveData() would; a record queued while an older one still waits replaces it (only
// the newest is written). FlushGameSaveData() waits until every queued record is on disk. A
// store made without threads (the web build, tests) writes in QueueGameSaveData() itself. The
// disk layer's commit hook (SetFilesCommittedHook) runs after each rename, on the writer thread
// when there is one; the web build syncs its file system there.
//
// [SECTION] The backup without reading. The file this store last wrote or read is known by its
// identity on disk (device, inode, size, modification time). While the file in place is still
// that one, it is good by construction: it becomes the backup by a hard link (where the file
// system has none, by writing the bytes kept in memory). Any other file in place is read and
// decoded first, as it always was, so a damaged one is still moved aside and kept.
#include <condition_variable>
#include <cstdint>
#include <filesystem>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

#include "save/GameSaveData.h"
#include "platform/AtomicFile.h"
#include "platform/Clock.h"

namespace suds {

enum class SaveLoadOutcome {
  Loaded,              // the file was read
  NewGame,             // no file (first start): a new record was made and written
  RestoredFromBackup,  // the file was damaged or missing; the backup was read
  NewGameAfterDamage,  // the file and its backup were damaged or missing: a new game
};

class GameSaveDataStore {
 public:
  static constexpr const char* kFileName = "localData.txt";
  // A real save is about 3 KB; a file above this is refused unread, and a record that would
  // encode above it is not written (it could not be read back).
  static constexpr size_t kMaxFileBytes = 256 * 1024;

  // [in] dataFolder: the persistent data folder. [in] defaultCredit: money of a new game.
  // [in] writerThread: queued records are written by a thread of the store's own (ignored where
  // the build has no threads: there they are written at once).
  GameSaveDataStore(std::filesystem::path dataFolder, int32_t defaultCredit, FileLayer& files = DiskFiles(),
                    bool writerThread = false);
  // Writes what is still queued, then ends the writer thread.
  ~GameSaveDataStore();
  GameSaveDataStore(const GameSaveDataStore&) = delete;
  GameSaveDataStore& operator=(const GameSaveDataStore&) = delete;

  // The one record. Holds a fresh record until the first load.
  GameSaveData saveData;

  bool HasGameSaveData(const std::string& fileName = kFileName) const;
  SaveLoadOutcome LoadGameSaveData(const std::string& fileName = kFileName);
  // Writes `saveData` whole, now. False (logged) if the file could not be replaced.
  bool WriteGameSaveData(const std::string& fileName = kFileName);
  // Encodes `saveData` and queues the bytes for the writer. False (logged) only when the record
  // cannot be written at all (too large); a failure on disk is logged and told by the flush.
  bool QueueGameSaveData(const std::string& fileName = kFileName);
  // Waits until every queued record is written. False if any write since the last flush failed.
  bool FlushGameSaveData();

  // Why the last load fell back ("" when it did not).
  const std::string& DamageReport() const { return _damageReport; }
  // The form the next write uses: that of the file last read or replaced, else the default.
  GameSaveFormat Format() const;
  // The library name written when no file tells us one (a setting).
  void SetDefaultLibraryName(std::string name);
  void SetClock(Clock clock) { _clock = std::move(clock); }
  std::filesystem::path PathOf(const std::string& fileName) const { return _folder / fileName; }
  bool threaded() const { return _threaded; }

 private:
  enum class FileState { Missing, Good, Damaged };
  struct ReadBack {
    FileState state = FileState::Missing;
    GameSaveData data;
    GameSaveFormat format;
    std::vector<uint8_t> bytes;
    std::string report;
  };
  // Which file a name pointed at: equal identities, same file, unchanged.
  struct FileIdentity {
    bool exists = false;
    uint64_t device = 0, inode = 0, size = 0;
    int64_t modifiedNs = 0;
    bool operator==(const FileIdentity&) const = default;
  };
  // One queued record.
  struct Job {
    std::string fileName;
    std::vector<uint8_t> bytes;
    GameSaveFormat format;
  };

  // The names one save file's write touches, made once per file name: a steady run of writes
  // builds no paths.
  struct FilePaths {
    std::string fileName;
    std::filesystem::path main, temp, backup, backupTemp, folder;
  };

  ReadBack Read(const std::filesystem::path& path) const;
  // The paths of `fileName`, kept for the next write. Called with _diskLock held.
  const FilePaths& PathsOf(const std::string& fileName);
  // [out] out: the form the next write uses (its buffers reused).
  void ReadFormat(GameSaveFormat& out) const;
  static FileIdentity Identify(const std::filesystem::path& path);
  void Remember(const std::filesystem::path& path, std::vector<uint8_t>& bytes, const GameSaveFormat& format);
  bool MoveAside(const std::filesystem::path& path);
  void RemoveUnfinishedWrites(const std::filesystem::path& main);
  bool NewGameSaveData(const std::string& fileName);
  bool BackUp(const FilePaths& paths, const std::vector<uint8_t>& bytes);
  // Encodes `saveData` into `out` in the current format. False (logged) when too large.
  bool Encode(std::vector<uint8_t>& out, GameSaveFormat& format);
  // The durable write of a whole file. Called with _diskLock held.
  bool Persist(const std::string& fileName, std::vector<uint8_t>& bytes, const GameSaveFormat& format);
  void WriterLoop();
  // Waits until the writer has nothing queued or in hand.
  void WaitIdle();

  std::filesystem::path _folder;
  int32_t _defaultCredit;
  FileLayer& _files;
  Clock _clock;
  std::string _damageReport;

  // Guards the queue, the format and the flush state; the writer thread waits on it.
  mutable std::mutex _lock;
  std::condition_variable _wake, _idle;
  GameSaveFormat _format;
  Job _queued, _spare;
  bool _hasQueued = false;
  bool _writing = false;
  bool _stop = false;
  bool _failedSinceFlush = false;
  bool _threaded = false;
  std::thread _writer;

  // Serialises everything that touches the files and the knowledge below.
  std::mutex _diskLock;
  // The good file last read or written: its name, identity and bytes.
  std::filesystem::path _knownPath;
  FileIdentity _knownIdentity;
  std::vector<uint8_t> _knownBytes;
  std::vector<uint8_t> _encodeBuffer;
  GameSaveFormat _encodeFormat;  // with _encodeBuffer: the frame's encode, reused
  FilePaths _paths;              // of the file last written
};

}  // namespace suds
