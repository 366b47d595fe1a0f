#pragma once
// AtomicFile: writing a file so that a crash, a full disk or a read-only folder never leaves
// it half written, and reading a whole file with a size cap. Read FileLayer first.
//
//   std::string error;
//   if (!WriteFileAtomically(DiskFiles(), path, bytes.data(), bytes.size(), error)) Log::Error(...);
//
// The bytes go to "<path>.tmp" in the same folder, are flushed to the disk, and the temporary
// is renamed over the target (then the folder itself is flushed). Until the rename the old
// file is whole; after it the new one is. The operations go through a FileLayer so that tests
// can make any step fail.
#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <string>
#include <vector>

namespace suds {

// The file operations a durable write needs. Every call reports success; none throws.
class FileLayer {
 public:
  virtual ~FileLayer() = default;
  // Creates or truncates `path` for writing. Returns a handle >= 0, or -1.
  virtual int Open(const std::filesystem::path& path) = 0;
  // Writes all `size` bytes, or fails.
  virtual bool Write(int handle, const uint8_t* data, size_t size) = 0;
  // Flushes the file's data to the disk.
  virtual bool Sync(int handle) = 0;
  virtual bool Close(int handle) = 0;
  // Replaces `to` by `from` in one step.
  virtual bool Rename(const std::filesystem::path& from, const std::filesystem::path& to) = 0;
  // Makes `to` a second name of the file `from` (a hard link); fails if `to` exists or the file
  // system has no links.
  virtual bool Link(const std::filesystem::path& from, const std::filesystem::path& to) = 0;
  // Flushes the folder's entries (so a rename survives a power cut).
  virtual bool SyncFolder(const std::filesystem::path& folder) = 0;
  virtual bool Remove(const std::filesystem::path& path) = 0;
};

// The real disk (POSIX).
class DiskFileLayer : public FileLayer {
 public:
  int Open(const std::filesystem::path& path) override;
  bool Write(int handle, const uint8_t* data, size_t size) override;
  bool Sync(int handle) override;
  bool Close(int handle) override;
  bool Rename(const std::filesystem::path& from, const std::filesystem::path& to) override;
  bool Link(const std::filesystem::path& from, const std::filesystem::path& to) override;
  bool SyncFolder(const std::filesystem::path& folder) override;
  bool Remove(const std::filesystem::path& path) override;
};

// The process's disk layer.
FileLayer& DiskFiles();

// [in] hook: called after every rename the disk layer completes, which is the moment a durable
// write or a move-aside takes effect; null for none. The web build's disk is memory backed by
// the browser's storage: its hook copies the data folder there.
void SetFilesCommittedHook(void (*hook)());

// [in] target: the file to replace or create. [out] error: why it failed (target untouched).
// [in] syncFolder: false leaves the folder flush to the caller (who renames more in it first).
bool WriteFileAtomically(FileLayer& files, const std::filesystem::path& target, const uint8_t* data, size_t size,
                         std::string& error, bool syncFolder = true);
// The same, with the names made by the caller, who writes the same file often (no path is built
// per write). [in] temp: "<target>.tmp"; [in] folder: the target's folder.
bool WriteFileAtomically(FileLayer& files, const std::filesystem::path& target, const std::filesystem::path& temp,
                         const std::filesystem::path& folder, const uint8_t* data, size_t size, std::string& error,
                         bool syncFolder = true);

enum class ReadFileResult { Ok, Missing, TooLarge, Failed };

// Reads the whole of `path` if it holds at most `maxBytes`. [out] bytes, error.
ReadFileResult ReadWholeFile(const std::filesystem::path& path, size_t maxBytes, std::vector<uint8_t>& bytes,
                             std::string& error);

}  // namespace suds
