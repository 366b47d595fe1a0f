/*
 * Replaces files so that a target keeps its old bytes until complete new ones take over, and reads
 * files under a size cap, using POSIX calls. A write goes through a FileLayer in a fixed order:
 * open the temporary, write, sync, close, rename over the target, flush the folder. Syncing comes
 * before the rename because a power cut could otherwise leave the target's name on data that never
 * reached the disk. The disk layer's rename also calls a hook shared by the whole process. The
 * reader calls the system directly, without a FileLayer.
 */
#include "platform/AtomicFile.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <atomic>
#include <cerrno>
#include <cstdio>
#include <cstring>

namespace suds {

namespace {

std::atomic<void (*)()> g_committedHook{nullptr};

}  // namespace

void SetFilesCommittedHook(void (*hook)()) { g_committedHook = hook; }

int DiskFileLayer::Open(const std::filesystem::path& path) {
  int fd;
  do {
    fd = ::open(path.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0644);
  } while (fd < 0 && errno == EINTR);
  return fd;
}

bool DiskFileLayer::Write(int handle, const uint8_t* data, size_t size) {
  while (size > 0) {
    // write may take fewer bytes than asked: of 10000 it might take 4096, and the next turn offers
    // the remaining 5904. A return of 0 counts as failure, so the loop cannot spin without
    // progress.
    ssize_t n = ::write(handle, data, size);
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0) return false;
    data += n;
    size -= static_cast<size_t>(n);
  }
  return true;
}

bool DiskFileLayer::Sync(int handle) { return ::fsync(handle) == 0; }

bool DiskFileLayer::Close(int handle) { return ::close(handle) == 0; }

bool DiskFileLayer::Rename(const std::filesystem::path& from, const std::filesystem::path& to) {
  if (::rename(from.c_str(), to.c_str()) != 0) return false;
  // Loaded once, so the pointer tested is the one called even if the hook is replaced in between.
  if (void (*hook)() = g_committedHook.load()) hook();
  return true;
}

bool DiskFileLayer::Link(const std::filesystem::path& from, const std::filesystem::path& to) {
  return ::link(from.c_str(), to.c_str()) == 0;
}

bool DiskFileLayer::SyncFolder(const std::filesystem::path& folder) {
  // A bare file name has an empty parent path, and opening an empty path fails, so the current
  // folder stands in.
  int fd = ::open(folder.empty() ? "." : folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
  if (fd < 0) return false;
  bool ok = ::fsync(fd) == 0;
  ::close(fd);
  return ok;
}

bool DiskFileLayer::Remove(const std::filesystem::path& path) { return ::unlink(path.c_str()) == 0; }

FileLayer& DiskFiles() {
  static DiskFileLayer disk;
  return disk;
}

namespace {

std::string Because(const char* step, const std::filesystem::path& path) {
  return std::string(step) + " " + path.string() + " failed: " + std::strerror(errno);
}

}  // namespace

bool WriteFileAtomically(FileLayer& files, const std::filesystem::path& target, const uint8_t* data, size_t size,
                         std::string& error, bool syncFolder) {
  std::filesystem::path temp = target;
  // Appends to the name itself, where /= would add a path part: "a/save" becomes "a/save.tmp". The
  // rename then stays within one folder.
  temp += ".tmp";
  return WriteFileAtomically(files, target, temp, target.parent_path(), data, size, error, syncFolder);
}

bool WriteFileAtomically(FileLayer& files, const std::filesystem::path& target, const std::filesystem::path& temp,
                         const std::filesystem::path& folder, const uint8_t* data, size_t size, std::string& error,
                         bool syncFolder) {
  // A layer need not set errno; clearing it keeps an older call's code out of the message.
  errno = 0;
  int handle = files.Open(temp);
  if (handle < 0) {
    error = Because("creating", temp);
    return false;
  }
  bool written = files.Write(handle, data, size);
  if (!written) error = Because("writing", temp);
  bool synced = written && files.Sync(handle);
  if (written && !synced) error = Because("flushing", temp);
  // Closed after a failed write or sync too, so the handle is not leaked; the first failure's
  // message is kept.
  bool closed = files.Close(handle);
  if (synced && !closed) error = Because("closing", temp);
  if (!(synced && closed)) {
    files.Remove(temp);
    return false;
  }
  if (!files.Rename(temp, target)) {
    // Built before Remove, whose own call may overwrite errno.
    error = Because("renaming over", target);
    files.Remove(temp);
    return false;
  }
  // The new file is in place; a folder that cannot be flushed only weakens power-cut safety.
  if (syncFolder) files.SyncFolder(folder);
  return true;
}

ReadFileResult ReadWholeFile(const std::filesystem::path& path, size_t maxBytes, std::vector<uint8_t>& bytes,
                             std::string& error) {
  bytes.clear();
  // Checked before opening: opening a FIFO for reading waits for a writer that may never come.
  struct stat info {};
  if (::stat(path.c_str(), &info) != 0) {
    if (errno == ENOENT) return ReadFileResult::Missing;
    error = Because("opening", path);
    return ReadFileResult::Failed;
  }
  if (!S_ISREG(info.st_mode)) {
    error = path.string() + " is not a regular file";
    return ReadFileResult::Failed;
  }
  // Non-blocking, should it have been swapped for a FIFO since; checked again once open.
  int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC | O_NONBLOCK);
  if (fd < 0) {
    if (errno == ENOENT) return ReadFileResult::Missing;
    error = Because("opening", path);
    return ReadFileResult::Failed;
  }
  if (::fstat(fd, &info) != 0 || !S_ISREG(info.st_mode)) {
    error = path.string() + " is not a regular file";
    ::close(fd);
    return ReadFileResult::Failed;
  }
  if (static_cast<uint64_t>(info.st_size) > maxBytes) {
    error = path.string() + " is larger than " + std::to_string(maxBytes) + " bytes";
    ::close(fd);
    return ReadFileResult::TooLarge;
  }
  // Read to the end, not to st_size: the file may change under us; the cap still holds.
  uint8_t chunk[16384];
  for (;;) {
    ssize_t n = ::read(fd, chunk, sizeof chunk);
    if (n < 0 && errno == EINTR) continue;
    if (n < 0) {
      error = Because("reading", path);
      ::close(fd);
      return ReadFileResult::Failed;
    }
    if (n == 0) break;
    bytes.insert(bytes.end(), chunk, chunk + n);
    // Catches a file that grew after the size check. Exactly maxBytes passes. On failure bytes may
    // hold a partial read, so it is meaningful only with Ok.
    if (bytes.size() > maxBytes) {
      error = path.string() + " is larger than " + std::to_string(maxBytes) + " bytes";
      ::close(fd);
      return ReadFileResult::TooLarge;
    }
  }
  ::close(fd);
  return ReadFileResult::Ok;
}

}  // namespace suds
