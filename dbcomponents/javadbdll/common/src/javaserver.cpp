/*
 * Starts the Java server process, connects to it over the object bus and ends it again.
 * startServer works under g_javaServerLock: it reads the settings, clears out dead reference
 * files, reuses a server of this process that still answers, or else launches one and waits for
 * the reference file it writes. tryConnect turns that file's text into a server reference, stores
 * it in the slot and opens a session. Launched processes are recorded in children_ until they are
 * reaped or stopped. ShutdownJavaServer runs the way back: empty the slot, ask the server to end,
 * collect the processes, delete the holder, shut down the bus.
 */
#include "javaserver.h"

#include <fcntl.h>
#include <signal.h>
#include <spawn.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <filesystem>
#include <memory>
#include <optional>
#include <thread>

#include "logger.h"
#include "plat/filelock.h"
#include "plat/paths.h"
#include "plat/text.h"

extern char** environ;

// Shared by the threads that call the server; the slot's own mutex guards it, not
// g_javaServerLock.
JavaServerSlot g_javaServerRef;
plat::CriticalSection g_javaServerLock;
// Counts the waits for the lock file within startServer. It goes back to 0 once the lock is taken
// or the attempts are given up.
std::atomic<int> g_startRetries{0};

namespace {

CJavaServer* g_javaServer = nullptr;

// A reference file longer than this is not one.
constexpr size_t kMaxReferenceBytes = 64 * 1024;

std::string Narrow(std::u16string_view text) { return plat::Utf16ToUtf8(text); }

void TraceError(const char16_t* text) { LogTrace(__FILE__, __LINE__, text, kLogLevelError); }

// The outcome of opening a reference file read-write.
struct ReferenceFile {
  // False when the file is missing or cannot be opened for both reading and writing; the other
  // fields then keep their initial values.
  bool opened = false;
  off_t length = -1;  // -1: the length could not be read
  std::string text;
};

// length is the size of the file, while text can be shorter: it is limited to kMaxReferenceBytes
// and ends at the first terminator. Callers therefore test length to tell an empty file from an
// unreadable size.
ReferenceFile ReadReferenceFile(const std::string& path) {
  ReferenceFile file;
  // Close-on-exec keeps the descriptor from being inherited by a server process launched
  // meanwhile.
  const int fd = ::open(path.c_str(), O_RDWR | O_CLOEXEC);
  if (fd < 0) return file;
  file.opened = true;
  struct stat st {};
  if (::fstat(fd, &st) == 0) file.length = st.st_size;
  if (file.length > 0) {
    const size_t wanted = std::min(static_cast<size_t>(file.length), kMaxReferenceBytes);
    file.text.resize(wanted);
    size_t got = 0;
    while (got < wanted) {
      const ssize_t n = ::read(fd, file.text.data() + got, wanted - got);
      if (n <= 0) break;
      got += static_cast<size_t>(n);
    }
    file.text.resize(got);
    // The text ends at its first zero byte or line end, as a C string read would.
    const size_t end = file.text.find_first_of(std::string("\0\r\n", 3));
    if (end != std::string::npos) file.text.resize(end);
  }
  ::close(fd);
  return file;
}

void RemoveFile(const std::string& path) { ::unlink(path.c_str()); }

// Case has to be ignored: the settings name the reference file with ".IOR", while the search asks
// for ".ior".
bool EndsWithNoCase(const std::string& name, const std::string& suffix) {
  if (name.size() < suffix.size()) return false;
  return plat::EqualsNoCase(plat::Utf8ToUtf16(name.substr(name.size() - suffix.size())),
                            plat::Utf8ToUtf16(suffix));
}

// Collects the full paths first, so callers can delete files without disturbing a running
// directory iteration. An error while listing ends the search with what was found so far.
std::vector<std::string> FilesEndingWith(const std::string& folder, const std::string& suffix) {
  std::vector<std::string> out;
  std::error_code ec;
  for (std::filesystem::directory_iterator it(folder, ec), end; !ec && it != end; it.increment(ec)) {
    if (!it->is_regular_file(ec)) continue;
    const std::string name = it->path().filename().string();
    if (EndsWithNoCase(name, suffix)) out.push_back(it->path().string());
  }
  return out;
}

std::u16string ServerProcessNumber() {
  return Morlib206::SWCharStringConv::ToString(static_cast<int32_t>(::getpid()));
}

}  // namespace

// ---- The slot ---------------------------------------------------------------------------------

ZUV::ZUVjavaserver::JavaServer_ptr JavaServerSlot::get() const {
  std::lock_guard<std::mutex> lock(mutex_);
  return ZUV::ZUVjavaserver::JavaServer::_duplicate(ref_.in());
}

// Takes over ownership of ref; callers that keep using theirs must pass a duplicate.
void JavaServerSlot::set(ZUV::ZUVjavaserver::JavaServer_ptr ref) {
  // Declared before the lock guard and so destroyed after it: the old reference is released when
  // the mutex is already free.
  ZUV::ZUVjavaserver::JavaServer_var old;
  std::lock_guard<std::mutex> lock(mutex_);
  old = ref_._retn();
  ref_ = ref;
}

void JavaServerSlot::clear() { set(ZUV::ZUVjavaserver::JavaServer::_nil()); }

void JavaServerSlot::clearIf(ZUV::ZUVjavaserver::JavaServer_ptr used) {
  ZUV::ZUVjavaserver::JavaServer_var old;
  std::lock_guard<std::mutex> lock(mutex_);
  // Another thread may have stored a newer reference since the caller's call failed; that one must
  // stay.
  if (ref_.in() != used) return;
  old = ref_._retn();
}

bool JavaServerSlot::empty() const {
  std::lock_guard<std::mutex> lock(mutex_);
  return CORBA::is_nil(ref_.in());
}

// ---- The holder ------------------------------------------------------------------------------

CJavaServer::CJavaServer() = default;

CJavaServer::~CJavaServer() {
  objectbus::ThreadAdoption adopt;
  // With no grace each child is checked once, and one that still runs is stopped.
  reapChildren(0);
}

JavaServerTiming& CJavaServer::timing() {
  static JavaServerTiming t;
  return t;
}

// A function set in timing replaces the real wait. The waits in stopChild and reapChildren do not
// go through here.
void CJavaServer::sleep(uint32_t ms) const {
  if (timing().sleep) {
    timing().sleep(ms);
  } else {
    std::this_thread::sleep_for(std::chrono::milliseconds(ms));
  }
}

// Keeps the trailing separator, so names can be appended directly: "/tmp/4711.IOR" gives "/tmp/".
std::u16string CJavaServer::referenceFolder() const {
  const size_t slash = config_.iorFile.find_last_of(u"/\\");
  return slash == std::u16string::npos ? std::u16string() : config_.iorFile.substr(0, slash + 1);
}

std::u16string CJavaServer::lockFilePath() const {
  return referenceFolder() + u"vantadb_javaserver_" + ServerProcessNumber() + u".lck";
}

// processArguments relies on this order: the executable comes first, the class path directly after
// "-classpath", and the JVM options second to last before the main class.
std::vector<std::u16string> CJavaServer::arguments() const {
  std::vector<std::u16string> args;
  args.push_back(config_.javaExecutable);
  args.push_back(u"-Xms" + config_.minHeap);
  args.push_back(u"-Xmx" + config_.maxHeap);
  if (!config_.classPath.empty()) {
    args.push_back(u"-classpath");
    args.push_back(config_.classPath);
  }
  args.push_back(u"-DrefFile=" + config_.iorFile);
  args.push_back(u"-DjavaServerTimeout=" + config_.timeout);
  args.push_back(u"-DloggingLevel=" + Morlib206::SWCharStringConv::ToString(GetLogLevel()));
  std::u16string logDir = Morlib206::SEnv::GetEnv(u"LOGGING_DIR");
  if (logDir.empty()) logDir = plat::Utf8ToUtf16(plat::TempFolder());
  NormalizePathList(logDir, u';');
  for (char16_t& c : logDir) {
    if (c == u'\\') c = u'/';
  }
  args.push_back(u"-DloggingDir=" + logDir);
  args.push_back(u"-DnumberOfThreads=" + config_.threads);
  // Added even when the variable is empty, because processArguments recognises this entry by its
  // position.
  args.push_back(Morlib206::SEnv::GetEnv(u"NVX_SSL_JVMOPTIONS"));
  args.push_back(kJavaServerMainClass);
  return args;
}

std::vector<std::string> CJavaServer::processArguments() const {
  // The arguments were made for a command line that blanks split and quotes group; without a
  // shell between, each becomes what that command line would have handed over.
  std::vector<std::u16string> args = arguments();
  std::vector<std::string> argv;
  for (size_t i = 0; i < args.size(); ++i) {
    std::u16string arg = args[i];
    if (i == 0) {
      argv.push_back(Narrow(arg));
      continue;
    }
    const bool isClassPath = i > 0 && args[i - 1] == u"-classpath";
    if (isClassPath) {
      // The class path uses ";" and quotes up to here, but Java on this platform separates with
      // ":". "/a b";/c becomes /a b:/c as a single argument.
      std::u16string path;
      for (char16_t c : arg) {
        if (c == u'"') continue;
        path.push_back(c == u';' ? u':' : c);
      }
      argv.push_back(Narrow(path));
      continue;
    }
    if (i + 2 == args.size()) {
      // The options of $NVX_SSL_JVMOPTIONS, split as the command line splits them; none
      // when it is empty (an empty argument would be taken for the main class).
      Morlib206::CParamLineArgs split;
      split.addSplit(arg);
      for (const auto& a : split.argv()) argv.push_back(a);
      continue;
    }
    std::u16string unquoted;
    for (char16_t c : arg) {
      if (c != u'"') unquoted.push_back(c);
    }
    argv.push_back(Narrow(unquoted));
  }
  return argv;
}

// Returns a copy, so reapChildren can loop over it while entries are erased, and does not hold the
// mutex while it waits.
std::vector<pid_t> CJavaServer::children() const {
  std::lock_guard<std::mutex> lock(childMutex_);
  return children_;
}

pid_t CJavaServer::launch() {
  const std::vector<std::string> argv = processArguments();
  // These pointers refer to the strings in argv, which must stay unchanged until the spawn call
  // returns. The list has to end with a null pointer.
  std::vector<char*> raw;
  for (const auto& a : argv) raw.push_back(const_cast<char*>(a.c_str()));
  raw.push_back(nullptr);

  posix_spawnattr_t attr;
  posix_spawnattr_init(&attr);
  // A session of its own: the engine's signals do not reach it, and the server and the
  // launcher can be stopped together as one group.
  posix_spawnattr_setflags(&attr, POSIX_SPAWN_SETSID);
  pid_t pid = -1;
  // Searches the PATH when the executable is a plain name such as "java", and passes on this
  // process's environment. The result is an error number, not -1 with errno.
  const int rc = ::posix_spawnp(&pid, raw[0], nullptr, &attr, raw.data(), environ);
  posix_spawnattr_destroy(&attr);
  if (rc != 0) return -1;
  std::lock_guard<std::mutex> lock(childMutex_);
  children_.push_back(pid);
  return pid;
}

void CJavaServer::stopChild(pid_t pid) {
  // Zero must not get through: kill would then signal the caller's own process group.
  if (pid <= 0) return;
  ::kill(-pid, SIGTERM);
  ::kill(pid, SIGTERM);
  const auto deadline =
      std::chrono::steady_clock::now() + std::chrono::milliseconds(timing().stopWaitMs);
  int status = 0;
  // waitpid answers 0 while the child still runs; its number or an error ends the loop. After the
  // time limit the child is killed, and the blocking wait then collects it so that no zombie
  // remains.
  while (::waitpid(pid, &status, WNOHANG) == 0) {
    if (std::chrono::steady_clock::now() >= deadline) {
      ::kill(-pid, SIGKILL);
      ::kill(pid, SIGKILL);
      ::waitpid(pid, &status, 0);
      break;
    }
    std::this_thread::sleep_for(std::chrono::milliseconds(10));
  }
  // Whatever the launcher started in its group goes with it.
  ::kill(-pid, SIGKILL);
  std::lock_guard<std::mutex> lock(childMutex_);
  std::erase(children_, pid);
}

void CJavaServer::reapChildren(uint32_t graceMs) {
  // One deadline serves all children together, so the grace time does not grow with their number.
  const auto deadline = std::chrono::steady_clock::now() + std::chrono::milliseconds(graceMs);
  for (pid_t pid : children()) {
    int status = 0;
    bool ended = false;
    for (;;) {
      const pid_t r = ::waitpid(pid, &status, WNOHANG);
      // A negative result also counts as ended, for instance when the process has already been
      // collected elsewhere.
      if (r == pid || r < 0) {
        ended = true;
        break;
      }
      if (std::chrono::steady_clock::now() >= deadline) break;
      std::this_thread::sleep_for(std::chrono::milliseconds(10));
    }
    if (ended) {
      std::lock_guard<std::mutex> lock(childMutex_);
      std::erase(children_, pid);
    } else {
      stopChild(pid);
    }
  }
}

bool OpenServerSession(ZUV::ZUVjavaserver::JavaServer_ptr ref, std::u16string_view sessionClass,
                       std::u16string_view dataSourceKind) {
  if (CORBA::is_nil(ref)) return false;
  // Throws when the server cannot be reached, so callers must be ready to catch; both callers here
  // treat an exception as "no session".
  ref->ping();
  CORBA::WString_var impl = objectbus::ToBusText(sessionClass);
  CORBA::WString_var kind = objectbus::ToBusText(dataSourceKind);
  ZUV::ZUVjavaserver::JavaServerErrorInfo_var error;
  ref->initSession(impl.in(), kind.in(), error.out());
  return error->errCode == ZUV::ZUVjavaserver::JavaServerErr_NoError;
}

bool CJavaServer::tryConnect(JavaServerSlot& slot, const std::string& reference,
                             std::u16string_view sessionClass, std::u16string_view dataSourceKind) {
  try {
    ZUV::ZUVjavaserver::JavaServer_var server = objectbus::StringToJavaServer(reference);
    if (CORBA::is_nil(server)) return false;
    objectbus::SetCallTimeout(server.in(), timing().callTimeoutMs);
    // The slot takes ownership, so it gets a duplicate while server keeps its own. The reference
    // is stored before the session opens, so after a false answer the slot can still hold it and
    // startServer has to clear it.
    slot.set(ZUV::ZUVjavaserver::JavaServer::_duplicate(server.in()));
    const bool opened = OpenServerSession(server.in(), sessionClass, dataSourceKind);
    // Data calls may take as long as the data needs, within a bound.
    objectbus::SetCallTimeout(server.in(), timing().dataCallTimeoutMs);
    return opened;
  } catch (const CORBA::Exception&) {
    return false;
  } catch (...) {
    return false;
  }
}

// Looks at the reference files of the whole folder, not just this process's own. Files that cannot
// be opened are left alone; empty ones and those whose server opens no session are removed. The
// slot is not touched.
void CJavaServer::probeReferenceFiles(std::u16string_view sessionClass,
                                      std::u16string_view dataSourceKind) {
  for (const std::string& path : FilesEndingWith(Narrow(referenceFolder()), ".ior")) {
    ReferenceFile file = ReadReferenceFile(path);
    if (!file.opened) continue;
    if (file.length <= 0) {
      RemoveFile(path);
      continue;
    }
    bool answers = false;
    try {
      ZUV::ZUVjavaserver::JavaServer_var server = objectbus::StringToJavaServer(file.text);
      if (!CORBA::is_nil(server)) {
        objectbus::SetCallTimeout(server.in(), timing().callTimeoutMs);
        answers = OpenServerSession(server.in(), sessionClass, dataSourceKind);
      }
    } catch (...) {
      answers = false;
    }
    if (!answers) RemoveFile(path);
  }
}

void CJavaServer::removeLockFiles() {
  for (const std::string& path : FilesEndingWith(Narrow(referenceFolder()), ".lck")) {
    // Removing an open file succeeds here, so only a lock nobody holds is removed.
    if (!plat::IsLockedByOther(path)) RemoveFile(path);
  }
}

// Returns 1 with a connected reference in the slot, or 0 with the slot empty. The loop repeats
// just for a busy lock file, and then begins again with reading the settings; the other paths
// return.
int CJavaServer::startServer(JavaServerSlot& slot, std::u16string_view sessionClass,
                             std::u16string_view dataSourceKind, std::u16string_view /*driverFile*/) {
  objectbus::Orb();
  plat::ScopedLock<plat::CriticalSection> guard(g_javaServerLock);

  for (;;) {
    readConfiguration();
    probeReferenceFiles(sessionClass, dataSourceKind);
    removeLockFiles();
    const std::string iorPath = Narrow(config_.iorFile);

    // A server of this process that still answers is used again.
    ReferenceFile own = ReadReferenceFile(iorPath);
    if (own.opened) {
      if (own.length > 0) {
        if (tryConnect(slot, own.text, sessionClass, dataSourceKind)) return 1;
      } else {
        RemoveFile(iorPath);
      }
    }
    // An old reference must be gone before the launch, or the polling below would take it for the
    // new server's.
    RemoveFile(iorPath);

    plat::FileLock lockFile;
    if (lockFile.lock(Narrow(lockFilePath())) != 0) {
      // With lockRetries at 3 and the counter at 0, three failures each wait and try again, and
      // the fourth gives up.
      if (g_startRetries < static_cast<int>(timing().lockRetries)) {
        sleep(timing().lockWaitMs);
        ++g_startRetries;
        continue;
      }
      g_startRetries = 0;
      slot.clear();
      return 0;
    }
    g_startRetries = 0;

    std::u16string line = u"Command Line: ";
    // Logs the form before processArguments converts it, so the class path appears here with ";"
    // and quotes.
    for (const auto& arg : arguments()) line += arg + u" ";
    LogTrace(__FILE__, __LINE__, line, kLogLevelTrace);

    const pid_t child = launch();
    if (child < 0) {
      TraceError(u"Failed to create java process");
      slot.clear();
      return 0;
    }

    ReferenceFile file;
    // Sleeps before each look, as the server needs time to write its file. An interval of 500 and
    // a limit of 2000 give at most four looks.
    for (uint32_t waited = 0;;) {
      sleep(timing().pollIntervalMs);
      waited += timing().pollIntervalMs;
      file = ReadReferenceFile(iorPath);
      if (file.opened || waited >= timing().pollLimitMs) break;
    }
    if (!file.opened) {
      TraceError(u"Failed to start java server - cannot locate IOR file.");
      stopChild(child);
      slot.clear();
      return 0;
    }
    // Covers an empty file (0) and a size that could not be read (-1), with a message for each.
    if (file.length < 1) {
      RemoveFile(iorPath);
      TraceError(file.length == 0 ? u"Failed to start java server - invalid IOR file."
                                  : u"Failed to start java server - unable to read IOR file.");
      stopChild(child);
      slot.clear();
      return 0;
    }

    bool connected = false;
    // The file can appear before the server accepts calls, so several tries are made with a wait
    // after each.
    for (uint32_t tries = 0; tries < timing().connectTries && !connected; ++tries) {
      connected = tryConnect(slot, file.text, sessionClass, dataSourceKind);
      sleep(timing().connectWaitMs);
    }
    if (connected) return 1;

    RemoveFile(iorPath);
    TraceError(u"Failed to initialize java session");
    // A server that never opened a session is not left running, and the slot is not left
    // holding it: the next call must start afresh.
    stopChild(child);
    slot.clear();
    return 0;
  }
}

// ---- The instance --------------------------------------------------------------------------

CJavaServer* GetJavaServer() {
  plat::ScopedLock<plat::CriticalSection> guard(g_javaServerLock);
  if (g_javaServer == nullptr) g_javaServer = new CJavaServer();
  return g_javaServer;
}

// The destructor stops children that still run, and it does so under the lock, so no start can run
// at the same time. Pointers from GetJavaServer are invalid afterwards; the next call there
// creates a new holder.
int DeleteJavaServer() {
  plat::ScopedLock<plat::CriticalSection> guard(g_javaServerLock);
  delete g_javaServer;
  g_javaServer = nullptr;
  return 1;
}

void ShutdownJavaServer(std::u16string_view localeName) {
  objectbus::ThreadAdoption adopt;
  ZUV::ZUVjavaserver::JavaServer_var server = g_javaServerRef.get();
  // Emptied before the server is told to end, so other threads no longer pick up this reference
  // from the slot. The local duplicate keeps it usable here.
  g_javaServerRef.clear();
  if (!CORBA::is_nil(server)) {
    try {
      CORBA::WString_var locale = objectbus::ToBusText(localeName);
      ZUV::ZUVdbdll::DbErrorInfo_var error;
      server->DbTerminate(locale.in(), error.out());
    } catch (...) {
      // The termination goes on whatever the server answers.
    }
    // A separate try block, so the shutdown request is still sent when DbTerminate throws.
    try {
      server->shutdownServer();
    } catch (...) {
    }
  }
  // Released by hand because the variable would otherwise live until the end of the function,
  // after the object bus has been shut down.
  server = ZUV::ZUVjavaserver::JavaServer::_nil();
  {
    plat::ScopedLock<plat::CriticalSection> guard(g_javaServerLock);
    // Gives the server time to end by itself after the request; the destructor run by
    // DeleteJavaServer grants none.
    if (g_javaServer != nullptr) g_javaServer->reapChildren(CJavaServer::timing().stopWaitMs);
  }
  DeleteJavaServer();
  objectbus::ShutdownObjectBus();
}
