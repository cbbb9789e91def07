// An advisory whole-file lock that a live process holds on its lock file.
//
// Unlike the platform the drivers came from, removing an open file succeeds here, so
// "is this lock file still in use" is asked with `IsLockedByOther`, never by trying
// to delete it.
#pragma once

#include <string>
#include <string_view>

namespace plat {

class FileLock {
 public:
  FileLock() = default;
  FileLock(const FileLock&) = delete;
  FileLock& operator=(const FileLock&) = delete;
  ~FileLock();

  // Creates the file when needed and locks it without waiting.
  // 0 on success, else an errno value (EWOULDBLOCK when another holder has it).
  int lock(std::string_view path);
  void unlock();
  bool isLocked() const { return fd_ >= 0; }
  const std::string& path() const { return path_; }

 private:
  int fd_ = -1;
  std::string path_;
};

// True when another open file description holds a lock on `path`.
bool IsLockedByOther(std::string_view path);

}  // namespace plat
