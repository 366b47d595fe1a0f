#include "save/GameSaveDataStore.h"

#include "save/GameSaveDataCodec.h"
#include "platform/Log.h"

namespace suds {

namespace fs = std::filesystem;

namespace {

fs::path WithSuffix(const fs::path& path, const std::string& suffix) {
  fs::path p = path;
  p += suffix;
  return p;
}

}  // namespace

GameSaveDataStore::GameSaveDataStore(fs::path dataFolder, int32_t defaultCredit, FileLayer& files)
    : _folder(std::move(dataFolder)), _defaultCredit(defaultCredit), _files(files) {}

bool GameSaveDataStore::HasGameSaveData(const std::string& fileName) const {
  std::error_code ec;
  return fs::exists(PathOf(fileName), ec);
}

GameSaveDataStore::ReadBack GameSaveDataStore::Read(const fs::path& path, bool skipKnown) const {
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
  if (skipKnown && !_knownBytes.empty() && path == _knownPath && back.bytes == _knownBytes) {
    back.state = FileState::Good;  // the very bytes last read or written here: no need to decode them again
    back.format = _knownFormat;
    return back;
  }
  back.format = _format;
  nrbf::Status status = DecodeGameSaveData(back.bytes.data(), back.bytes.size(), back.data, back.format);
  back.state = status.ok ? FileState::Good : FileState::Damaged;
  if (!status.ok) back.report = path.string() + ": " + status.Describe();
  return back;
}

void GameSaveDataStore::Remember(const fs::path& path, std::vector<uint8_t> bytes, const GameSaveFormat& format) {
  _knownPath = path;
  _knownBytes = std::move(bytes);
  _knownFormat = format;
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
  _damageReport.clear();
  fs::path main = PathOf(fileName);
  RemoveUnfinishedWrites(main);
  ReadBack current = Read(main);
  if (current.state == FileState::Good) {
    saveData = std::move(current.data);
    _format = current.format;
    Remember(main, std::move(current.bytes), _format);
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
  return WriteGameSaveData(fileName);
}

bool GameSaveDataStore::BackUp(const fs::path& main, const ReadBack& current) {
  std::string error;
  if (WriteFileAtomically(_files, WithSuffix(main, ".bak"), current.bytes.data(), current.bytes.size(), error)) {
    return true;
  }
  Log::Warn("save: no backup made: %s", error.c_str());
  return false;
}

bool GameSaveDataStore::WriteGameSaveData(const std::string& fileName) {
  fs::path main = PathOf(fileName);
  std::error_code ec;
  fs::create_directories(_folder, ec);
  ReadBack current = Read(main, true);
  GameSaveFormat format = _format;
  if (current.state == FileState::Good) {
    format = current.format;
    BackUp(main, current);
  } else if (current.state == FileState::Damaged) {
    Log::Error("save: %s", current.report.c_str());
    if (!MoveAside(main)) return false;  // never write over a damaged file
  }
  std::vector<uint8_t> bytes = EncodeGameSaveData(saveData, format);
  if (bytes.size() > kMaxFileBytes) {
    Log::Error("save: not saved: the record takes %zu bytes, more than the %zu a save may hold", bytes.size(),
               kMaxFileBytes);
    return false;
  }
  std::string error;
  if (!WriteFileAtomically(_files, main, bytes.data(), bytes.size(), error)) {
    Log::Error("save: not saved: %s", error.c_str());
    return false;
  }
  _format = format;
  Remember(main, std::move(bytes), format);
  return true;
}

}  // namespace suds
