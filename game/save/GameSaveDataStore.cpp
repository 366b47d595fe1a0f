#include "save/GameSaveDataStore.h"

#include <sys/stat.h>

#include <optional>

#include "save/GameSaveDataCodec.h"
#include "platform/Log.h"

namespace suds {

namespace fs = std::filesystem;

namespace {

// The web build has no threads unless it is built with them.
#if defined(__EMSCRIPTEN__) && !defined(__EMSCRIPTEN_PTHREADS__)
constexpr bool kHaveThreads = false;
#else
constexpr bool kHaveThreads = true;
#endif

fs::path WithSuffix(const fs::path& path, const std::string& suffix) {
  fs::path p = path;
  p += suffix;
  return p;
}

}  // namespace

GameSaveDataStore::GameSaveDataStore(fs::path dataFolder, int32_t defaultCredit, FileLayer& files, bool writerThread)
    : _folder(std::move(dataFolder)), _defaultCredit(defaultCredit), _files(files), _threaded(writerThread && kHaveThreads) {
  if (_threaded) _writer = std::thread([this] { WriterLoop(); });
}

GameSaveDataStore::~GameSaveDataStore() {
  {
    std::lock_guard<std::mutex> lock(_lock);
    _stop = true;
  }
  _wake.notify_all();
  if (_writer.joinable()) _writer.join();
}

GameSaveFormat GameSaveDataStore::Format() const {
  std::lock_guard<std::mutex> lock(_lock);
  return _format;
}

void GameSaveDataStore::ReadFormat(GameSaveFormat& out) const {
  std::lock_guard<std::mutex> lock(_lock);
  out = _format;
}

const GameSaveDataStore::FilePaths& GameSaveDataStore::PathsOf(const std::string& fileName) {
  if (!_paths.main.empty() && _paths.fileName == fileName) return _paths;
  _paths.fileName = fileName;
  _paths.main = PathOf(fileName);
  _paths.temp = WithSuffix(_paths.main, ".tmp");
  _paths.backup = WithSuffix(_paths.main, ".bak");
  _paths.backupTemp = WithSuffix(_paths.backup, ".tmp");
  _paths.folder = _paths.main.parent_path();
  return _paths;
}

void GameSaveDataStore::SetDefaultLibraryName(std::string name) {
  std::lock_guard<std::mutex> lock(_lock);
  _format.LibraryName = std::move(name);
}

bool GameSaveDataStore::HasGameSaveData(const std::string& fileName) const {
  std::error_code ec;
  return fs::exists(PathOf(fileName), ec);
}

// [SECTION] Reading

GameSaveDataStore::ReadBack GameSaveDataStore::Read(const fs::path& path) const {
  ReadBack back;
  std::string error;
  switch (ReadWholeFile(path, kMaxFileBytes, back.bytes, error)) {
    case ReadFileResult::Missing: return back;
    case ReadFileResult::Ok: break;
    default:
      back.state = FileState::Damaged;
      back.report = error;
      return back;
  }
  back.format = Format();
  nrbf::Status status = DecodeGameSaveData(back.bytes.data(), back.bytes.size(), back.data, back.format);
  back.state = status.ok ? FileState::Good : FileState::Damaged;
  if (!status.ok) back.report = path.string() + ": " + status.Describe();
  return back;
}

GameSaveDataStore::FileIdentity GameSaveDataStore::Identify(const fs::path& path) {
  struct stat info {};
  if (::stat(path.c_str(), &info) != 0) return {};
  return {true, static_cast<uint64_t>(info.st_dev), static_cast<uint64_t>(info.st_ino),
          static_cast<uint64_t>(info.st_size),
          static_cast<int64_t>(info.st_mtim.tv_sec) * 1000000000 + static_cast<int64_t>(info.st_mtim.tv_nsec)};
}

// Takes `bytes` (leaving the buffer last known in their place, for reuse).
void GameSaveDataStore::Remember(const fs::path& path, std::vector<uint8_t>& bytes, const GameSaveFormat& format) {
  if (_knownPath != path) _knownPath = path;  // the same file, written again: nothing to copy
  _knownIdentity = Identify(path);
  _knownBytes.swap(bytes);
  std::lock_guard<std::mutex> lock(_lock);
  _format = format;
}

// Keeps a damaged file for the player (or us) to look at, under a name nothing writes to.
bool GameSaveDataStore::MoveAside(const fs::path& path) {
  fs::path aside = WithSuffix(path, ".damaged-" + std::to_string(_clock.NowUtcSeconds()));
  std::error_code ec;
  for (int n = 1; fs::exists(aside, ec); ++n) {
    aside = WithSuffix(path, ".damaged-" + std::to_string(_clock.NowUtcSeconds()) + "-" + std::to_string(n));
  }
  if (!_files.Rename(path, aside)) {
    Log::Error("save: could not move the damaged %s aside", path.string().c_str());
    return false;
  }
  Log::Warn("save: damaged file kept as %s", aside.string().c_str());
  return true;
}

// A write killed before its rename leaves "<file>.tmp": never read, so removed at the next start.
void GameSaveDataStore::RemoveUnfinishedWrites(const fs::path& main) {
  for (const fs::path& file : {main, WithSuffix(main, ".bak")}) {
    const fs::path temp = WithSuffix(file, ".tmp");
    std::error_code ec;
    if (!fs::exists(temp, ec)) continue;
    if (_files.Remove(temp)) Log::Warn("save: removed %s, left by a write that did not finish", temp.string().c_str());
  }
}

SaveLoadOutcome GameSaveDataStore::LoadGameSaveData(const std::string& fileName) {
  WaitIdle();  // what was queued lands first; this read then sees it
  std::lock_guard<std::mutex> disk(_diskLock);
  _damageReport.clear();
  fs::path main = PathOf(fileName);
  RemoveUnfinishedWrites(main);
  ReadBack current = Read(main);
  if (current.state == FileState::Good) {
    saveData = std::move(current.data);
    Remember(main, current.bytes, current.format);
    return SaveLoadOutcome::Loaded;
  }
  if (current.state == FileState::Damaged) {
    _damageReport = current.report;
    Log::Error("save: %s", current.report.c_str());
    MoveAside(main);
  }
  fs::path backupPath = WithSuffix(main, ".bak");
  ReadBack backup = Read(backupPath);
  if (backup.state == FileState::Good) {
    Log::Warn("save: loaded the backup %s", backupPath.string().c_str());
    saveData = std::move(backup.data);
    std::lock_guard<std::mutex> lock(_lock);
    _format = backup.format;
    return SaveLoadOutcome::RestoredFromBackup;
  }
  if (backup.state == FileState::Damaged) {
    Log::Error("save: %s", backup.report.c_str());
    if (_damageReport.empty()) _damageReport = backup.report;
    MoveAside(backupPath);
  }
  NewGameSaveData(fileName);
  return _damageReport.empty() ? SaveLoadOutcome::NewGame : SaveLoadOutcome::NewGameAfterDamage;
}

bool GameSaveDataStore::NewGameSaveData(const std::string& fileName) {
  saveData = GameSaveData{};
  saveData.Money = _defaultCredit;
  return Encode(_encodeBuffer, _encodeFormat) && Persist(fileName, _encodeBuffer, _encodeFormat);
}

// [SECTION] Writing

bool GameSaveDataStore::Encode(std::vector<uint8_t>& out, GameSaveFormat& format) {
  ReadFormat(format);
  EncodeGameSaveData(saveData, format, out);
  if (out.size() <= kMaxFileBytes) return true;
  Log::Error("save: not saved: the record takes %zu bytes, more than the %zu a save may hold", out.size(),
             kMaxFileBytes);
  return false;
}

// The file in place becomes the backup: by a second name where links exist, else by its bytes.
bool GameSaveDataStore::BackUp(const FilePaths& paths, const std::vector<uint8_t>& bytes) {
  const fs::path& main = paths.main;
  const fs::path& backup = paths.backup;
  const fs::path& linked = paths.backupTemp;
  _files.Remove(linked);  // left by a write cut short, if any
  // A write killed after its backup leaves the backup a second name of the file in place. It holds
  // these bytes already; and renaming one name of a file over another does nothing, which would
  // leave the second name behind.
  const FileIdentity inPlace = Identify(main);
  if (inPlace.exists && inPlace == Identify(backup)) return true;
  if (_files.Link(main, linked)) {
    if (_files.Rename(linked, backup)) return true;
    _files.Remove(linked);
  }
  std::string error;
  // The folder is flushed once, after the new file's rename.
  if (WriteFileAtomically(_files, backup, paths.backupTemp, paths.folder, bytes.data(), bytes.size(), error, false))
    return true;
  Log::Warn("save: no backup made: %s", error.c_str());
  return false;
}

bool GameSaveDataStore::Persist(const std::string& fileName, std::vector<uint8_t>& bytes,
                                const GameSaveFormat& format) {
  const FilePaths& paths = PathsOf(fileName);
  const fs::path& main = paths.main;
  std::error_code ec;
  fs::create_directories(_folder, ec);
  const FileIdentity inPlace = Identify(main);
  const GameSaveFormat* written = &format;
  std::optional<GameSaveFormat> theirs;  // made only when the file in place is in another form
  if (inPlace.exists && main == _knownPath && inPlace == _knownIdentity) {
    BackUp(paths, _knownBytes);  // the file this store wrote or read, untouched since
  } else if (inPlace.exists) {
    ReadBack current = Read(main);
    if (current.state == FileState::Good) {
      if (!(current.format == format)) {
        // Written in another form since: the replacing file keeps that form (its library name).
        GameSaveData record;
        GameSaveFormat ours = format;
        if (DecodeGameSaveData(bytes.data(), bytes.size(), record, ours).ok) {
          bytes = EncodeGameSaveData(record, current.format);
          theirs = current.format;
          written = &*theirs;
        }
      }
      BackUp(paths, current.bytes);
    } else if (current.state == FileState::Damaged) {
      Log::Error("save: %s", current.report.c_str());
      if (!MoveAside(main)) return false;  // never write over a damaged file
    }
  }
  std::string error;
  if (!WriteFileAtomically(_files, main, paths.temp, paths.folder, bytes.data(), bytes.size(), error)) {
    Log::Error("save: not saved: %s", error.c_str());
    return false;
  }
  Remember(main, bytes, *written);
  return true;
}

bool GameSaveDataStore::WriteGameSaveData(const std::string& fileName) {
  WaitIdle();  // older queued records first
  if (!Encode(_encodeBuffer, _encodeFormat)) return false;
  std::lock_guard<std::mutex> disk(_diskLock);
  return Persist(fileName, _encodeBuffer, _encodeFormat);
}

bool GameSaveDataStore::QueueGameSaveData(const std::string& fileName) {
  if (!Encode(_encodeBuffer, _encodeFormat)) return false;
  if (!_threaded) {
    std::lock_guard<std::mutex> disk(_diskLock);
    const bool ok = Persist(fileName, _encodeBuffer, _encodeFormat);
    std::lock_guard<std::mutex> lock(_lock);
    _failedSinceFlush = _failedSinceFlush || !ok;
    return true;
  }
  {
    std::lock_guard<std::mutex> lock(_lock);
    // A record still waiting is replaced: only the newest matters. Its buffer comes back for reuse.
    _queued.fileName = fileName;
    _queued.bytes.swap(_encodeBuffer);
    _queued.format = _encodeFormat;  // copied into the string it holds: no allocation
    _hasQueued = true;
  }
  _wake.notify_one();
  return true;
}

void GameSaveDataStore::WaitIdle() {
  std::unique_lock<std::mutex> lock(_lock);
  _idle.wait(lock, [this] { return !_hasQueued && !_writing; });
}

bool GameSaveDataStore::FlushGameSaveData() {
  WaitIdle();
  std::lock_guard<std::mutex> lock(_lock);
  const bool ok = !_failedSinceFlush;
  _failedSinceFlush = false;
  return ok;
}

void GameSaveDataStore::WriterLoop() {
  std::unique_lock<std::mutex> lock(_lock);
  for (;;) {
    _wake.wait(lock, [this] { return _hasQueued || _stop; });
    if (!_hasQueued) return;  // stopping, with nothing left to write
    std::swap(_queued, _spare);
    _hasQueued = false;
    _writing = true;
    lock.unlock();
    bool ok;
    {
      std::lock_guard<std::mutex> disk(_diskLock);
      ok = Persist(_spare.fileName, _spare.bytes, _spare.format);
    }
    lock.lock();
    _writing = false;
    _failedSinceFlush = _failedSinceFlush || !ok;
    _idle.notify_all();
  }
}

}  // namespace suds
