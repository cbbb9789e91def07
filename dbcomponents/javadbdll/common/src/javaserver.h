// The data server process: finding a running server or starting a new one through `java`,
// and the one process-wide reference every remote call goes through.
#pragma once

#include <sys/types.h>

#include <atomic>
#include <cstdint>
#include <functional>
#include <mutex>
#include <string>
#include <string_view>
#include <vector>

#include "javaconfig.h"
#include "morlib.h"
#include "objectbus.h"
#include "plat/sync.h"

// The fixed texts handed to the server.
constexpr char16_t kJavaServerMainClass[] =
    u"com.vantadecisions.data.javaserver.VANTADB_JavaServerImpl";
constexpr char16_t kXmlSessionClass[] = u"com.vantadecisions.data.xml.VANTADB_XMLImpl";
constexpr char16_t kXmlDataSourceKind[] = u"XML";
constexpr char16_t kXmlDriverFile[] = u"vantadb_xml.dll";

// The reference to the server. Threads empty and refill it while others call through it, so
// a caller takes its own counted copy for the length of a call.
class JavaServerSlot {
 public:
  // A counted copy (the caller releases it, a _var does), or nil when the slot is empty.
  ZUV::ZUVjavaserver::JavaServer_ptr get() const;
  // Takes over `ref`; the previous reference is released.
  void set(ZUV::ZUVjavaserver::JavaServer_ptr ref);
  void clear();
  // Empties the slot only while it still holds `used`: a server another thread has started
  // since is kept.
  void clearIf(ZUV::ZUVjavaserver::JavaServer_ptr used);
  bool empty() const;

 private:
  mutable std::mutex mutex_;
  ZUV::ZUVjavaserver::JavaServer_var ref_;
};

extern JavaServerSlot g_javaServerRef;
extern plat::CriticalSection g_javaServerLock;
extern std::atomic<int> g_startRetries;

// How long a start waits, in milliseconds. Tests shorten these and replace the sleep.
struct JavaServerTiming {
  std::function<void(uint32_t)> sleep;   // null: a real sleep
  uint32_t pollIntervalMs = 1000;        // between looks for the reference file
  uint32_t pollLimitMs = 30000;          // the reference file must be there by then
  uint32_t connectTries = 20;
  uint32_t connectWaitMs = 1000;         // after every connect try
  uint32_t lockRetries = 20;             // waits for a busy lock file
  uint32_t lockWaitMs = 1000;
  uint32_t callTimeoutMs = 30000;        // bound on one ping or session opening
  // Bound on one data call: a server that stops answering (a file it cannot finish reading,
  // a hung process) fails the export instead of holding the engine's thread for ever.
  uint32_t dataCallTimeoutMs = 600000;
  uint32_t stopWaitMs = 5000;            // a stopping server's grace before it is killed
};

class CJavaServer {
 public:
  CJavaServer();
  virtual ~CJavaServer();
  CJavaServer(const CJavaServer&) = delete;
  CJavaServer& operator=(const CJavaServer&) = delete;

  // 1 when `slot` holds a server whose session opened, 0 otherwise (the slot is then empty).
  int startServer(JavaServerSlot& slot, std::u16string_view sessionClass,
                  std::u16string_view dataSourceKind, std::u16string_view driverFile);

  void readConfiguration() { config_.read(); }
  // Tries every "*.ior" of the reference folder; deletes those whose server does not answer.
  void probeReferenceFiles(std::u16string_view sessionClass, std::u16string_view dataSourceKind);
  // Deletes every "*.lck" of the reference folder that no live holder keeps locked.
  void removeLockFiles();

  // The command line as the server is started with it: one entry per argument.
  std::vector<std::u16string> arguments() const;
  // The same arguments as the process receives them (no shell between).
  std::vector<std::string> processArguments() const;

  const JavaServerConfig& config() const { return config_; }
  std::u16string referenceFolder() const;
  std::u16string lockFilePath() const;
  // Processes this object launched and has not reaped yet.
  std::vector<pid_t> children() const;
  // Waits up to the grace time for every launched process to end, then kills what is left.
  void reapChildren(uint32_t graceMs);

  static JavaServerTiming& timing();

 private:
  bool tryConnect(JavaServerSlot& slot, const std::string& reference,
                  std::u16string_view sessionClass, std::u16string_view dataSourceKind);
  pid_t launch();
  void stopChild(pid_t pid);
  void sleep(uint32_t ms) const;

  JavaServerConfig config_;
  mutable std::mutex childMutex_;
  std::vector<pid_t> children_;
};

// The one instance, created on first use under the Java-server lock.
CJavaServer* GetJavaServer();
// Destroys the instance; answers 1.
int DeleteJavaServer();

// Opens a session on the server behind `ref`: ping, then initSession; true when the server
// answers with no error. Exceptions of the bus pass through.
bool OpenServerSession(ZUV::ZUVjavaserver::JavaServer_ptr ref, std::u16string_view sessionClass,
                       std::u16string_view dataSourceKind);

// The last termination's work: the server's own termination and shutdown when one is
// connected (failures of either are ignored), the instance destroyed with its launched
// processes reaped, the slot emptied and the broker destroyed.
void ShutdownJavaServer(std::u16string_view localeName);
