/*
 * Converts a save file to JSON on stdout, or JSON from stdin to a save file. Both directions pass
 * through a GameSaveData record, so input is decoded in full before anything is printed or
 * written. Messages go to stderr, which keeps the JSON output clean for a pipe. The exit status
 * separates input that cannot be used from a file that cannot be read or written.
 */
#include "SaveTool.h"

#include <cstdio>
#include <iostream>

#include "save/GameSaveDataCodec.h"
#include "save/GameSaveDataJson.h"
#include "save/GameSaveDataStore.h"

namespace suds {
namespace {

constexpr int kDone = 0, kFailed = 1, kDamaged = 2;

int Show(const std::string& file) {
  std::vector<uint8_t> bytes;
  std::string error;
  switch (ReadWholeFile(file, GameSaveDataStore::kMaxFileBytes, bytes, error)) {
    case ReadFileResult::Ok: break;
    case ReadFileResult::Missing:
      std::fprintf(stderr, "save show: %s does not exist\n", file.c_str());
      return kFailed;
    // An oversized file counts as damaged, not as a read failure.
    case ReadFileResult::TooLarge:
      std::fprintf(stderr, "save show: %s\n", error.c_str());
      return kDamaged;
    default:
      std::fprintf(stderr, "save show: %s\n", error.c_str());
      return kFailed;
  }
  GameSaveData data;
  GameSaveFormat format;
  nrbf::Status status = DecodeGameSaveData(bytes.data(), bytes.size(), data, format);
  if (!status.ok) {
    std::fprintf(stderr, "save show: %s: %s\n", file.c_str(), status.Describe().c_str());
    return kDamaged;
  }
  std::printf("%s\n", GameSaveDataToJson(data).dump(2).c_str());
  return kDone;
}

int Write(const std::string& file) {
  // Read no further than one byte past what a record may take: the rest could be endless.
  std::string text(kMaxJsonRecordBytes + 1, '\0');
  std::cin.read(text.data(), static_cast<std::streamsize>(text.size()));
  // A short input sets the stream's fail state, yet gcount still tells how many bytes arrived; the
  // zero padding is cut off here.
  text.resize(static_cast<size_t>(std::cin.gcount()));
  GameSaveData data;
  std::string error;
  if (!GameSaveDataFromJsonText(text, data, error)) {
    std::fprintf(stderr, "save write: %s\n", error.c_str());
    return kDamaged;
  }
  std::filesystem::path path(file);
  // The store takes folder and name apart: "a/b" becomes "a" and "b", while a bare "b" has an
  // empty parent and needs ".".
  GameSaveDataStore store(path.parent_path().empty() ? "." : path.parent_path(), 0);
  store.saveData = std::move(data);
  if (!store.WriteGameSaveData(path.filename().string())) {
    std::fprintf(stderr, "save write: %s was not written (see the log above)\n", file.c_str());
    return kFailed;
  }
  return kDone;
}

}  // namespace

int RunSaveTool(const std::vector<std::string>& args) {
  if (args.size() == 3 && args[0] == "save" && args[1] == "show") return Show(args[2]);
  if (args.size() == 3 && args[0] == "save" && args[1] == "write") return Write(args[2]);
  std::fprintf(stderr, "usage: suds save show FILE | suds save write FILE < record.json\n");
  return kFailed;
}

}  // namespace suds
