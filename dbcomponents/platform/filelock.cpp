/*
 * Holds an exclusive flock on a file for as long as its descriptor stays open, and probes whether
 * another open descriptor holds one.
 */
#include "plat/filelock.h"

#include <fcntl.h>
#include <sys/file.h>
#include <unistd.h>

#include <cerrno>

namespace plat {

FileLock::~FileLock() { unlock(); }

int FileLock::lock(std::string_view path) {
  unlock();
  if (path.empty()) return EINVAL;
  const std::string p(path);
  const int fd = ::open(p.c_str(), O_RDWR | O_CREAT | O_CLOEXEC, 0644);
  if (fd < 0) return errno;
  if (::flock(fd, LOCK_EX | LOCK_NB) != 0) {
    const int err = errno;
    ::close(fd);
    return err;
  }
  fd_ = fd;
  path_ = p;
  return 0;
}

void FileLock::unlock() {
  if (fd_ < 0) return;
  ::flock(fd_, LOCK_UN);
  ::close(fd_);
  fd_ = -1;
  path_.clear();
}

bool IsLockedByOther(std::string_view path) {
  const std::string p(path);
  const int fd = ::open(p.c_str(), O_RDONLY | O_CLOEXEC);
  if (fd < 0) return false;
  // The probe takes the lock itself when it is free, and the close below gives it back; only
  // EWOULDBLOCK counts as a holder.
  const bool locked = ::flock(fd, LOCK_EX | LOCK_NB) != 0 && errno == EWOULDBLOCK;
  ::close(fd);
  return locked;
}

}  // namespace plat
