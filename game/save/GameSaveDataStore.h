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
#include <cstdint>
#include <filesystem>
#include <string>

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
  GameSaveDataStore(std::filesystem::path dataFolder, int32_t defaultCredit, FileLayer& files = DiskFiles());

  // The one record. Holds a fresh record until the first load.
  GameSaveData saveData;

  bool HasGameSaveData(const std::string& fileName = kFileName) const;
  SaveLoadOutcome LoadGameSaveData(const std::string& fileName = kFileName);
  // Writes `saveData` whole. False (logged) if the file could not be replaced.
  bool WriteGameSaveData(const std::string& fileName = kFileName);

  // Why the last load fell back ("" when it did not).
  const std::string& DamageReport() const { return _damageReport; }
  // The form the next write uses: that of the file last read or replaced, else the default.
  const GameSaveFormat& Format() const { return _format; }
  // The library name written when no file tells us one (a setting).
  void SetDefaultLibraryName(std::string name) { _format.LibraryName = std::move(name); }
  void SetClock(Clock clock) { _clock = std::move(clock); }
  std::filesystem::path PathOf(const std::string& fileName) const { return _folder / fileName; }

 private:
  enum class FileState { Missing, Good, Damaged };
  struct ReadBack {
    FileState state = FileState::Missing;
    GameSaveData data;
    GameSaveFormat format;
    std::vector<uint8_t> bytes;
    std::string report;
  };

  // [in] skipKnown: the record is not needed, so bytes equal to those last read or written here
  // are taken as good without decoding them again.
  ReadBack Read(const std::filesystem::path& path, bool skipKnown = false) const;
  void Remember(const std::filesystem::path& path, std::vector<uint8_t> bytes, const GameSaveFormat& format);
  bool MoveAside(const std::filesystem::path& path);
  void RemoveUnfinishedWrites(const std::filesystem::path& main);
  bool NewGameSaveData(const std::string& fileName);
  bool BackUp(const std::filesystem::path& main, const ReadBack& current);

  std::filesystem::path _folder;
  int32_t _defaultCredit;
  FileLayer& _files;
  Clock _clock;
  GameSaveFormat _format;
  std::string _damageReport;
  // The good file last read or written, so writing does not decode it again.
  std::filesystem::path _knownPath;
  std::vector<uint8_t> _knownBytes;
  GameSaveFormat _knownFormat;
};

}  // namespace suds
