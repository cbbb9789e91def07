// Fixtures of the XML driver's tests: a configuration file of the test's own, a data server
// process started directly, and stand-ins for `java`.
#pragma once

#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <map>
#include <string>
#include <thread>
#include <vector>

#include "javaserver.h"
#include "testsupport.h"

extern char** environ;

namespace javatest {

inline const std::string kServerExe = DATASERVER_EXE;
inline const std::string kData = std::string(JAVADBDLL_TESTDATA) + "/";

inline void WriteText(const std::filesystem::path& path, const std::string& text) {
  std::ofstream(path, std::ios::binary) << text;
}

inline void WriteScript(const std::filesystem::path& path, const std::string& body) {
  WriteText(path, "#!/bin/sh\n" + body + "\n");
  std::filesystem::permissions(path, std::filesystem::perms::owner_all);
}

inline bool ProcessAlive(pid_t pid) {
  int status = 0;
  if (::waitpid(pid, &status, WNOHANG) == pid) return false;
  return ::kill(pid, 0) == 0;
}

// A data server started straight from its program, outside the driver.
class ServerProcess {
 public:
  explicit ServerProcess(std::string refFile, int timeoutSeconds = 120)
      : refFile_(std::move(refFile)) {
    std::vector<std::string> args = {kServerExe, "-DrefFile=" + refFile_,
                                     "-DjavaServerTimeout=" + std::to_string(timeoutSeconds),
                                     "-DnumberOfThreads=8"};
    std::vector<char*> argv;
    for (auto& a : args) argv.push_back(a.data());
    argv.push_back(nullptr);
    ::posix_spawn(&pid_, kServerExe.c_str(), nullptr, nullptr, argv.data(), environ);
  }
  ~ServerProcess() { kill(); }
  ServerProcess(const ServerProcess&) = delete;
  ServerProcess& operator=(const ServerProcess&) = delete;

  // The reference text once the server has written it; empty after the wait.
  std::string reference(int waitMs = 15000) const {
    for (int waited = 0; waited < waitMs; waited += 10) {
      std::string text = testsupport::ReadFile(refFile_);
      if (!text.empty()) return text;
      std::this_thread::sleep_for(std::chrono::milliseconds(10));
    }
    return {};
  }
  pid_t pid() const { return pid_; }
  void kill() {
    if (pid_ <= 0) return;
    // A server that has ended and been waited for by the test is not signalled again.
    if (::waitpid(pid_, nullptr, WNOHANG) == 0) {
      ::kill(pid_, SIGKILL);
      ::waitpid(pid_, nullptr, 0);
    }
    pid_ = -1;
  }

 private:
  std::string refFile_;
  pid_t pid_ = -1;
};

// The driver's configuration for one test: VantaConfig11 names a file in a folder of the
// test's own, the reference folder is that folder, and `java` is what the test makes it.
class DriverSetup {
 public:
  explicit DriverSetup(const std::string& extraCommon = "")
      : dir_("javadbdll"), config_("VantaConfig11", (dir_.path() / "VantaConfig.xml").string()) {
    std::filesystem::create_directories(bin());
    WriteText(dir_.path() / "VantaConfig.xml",
              "<Javaserver-configuration><DataDriverCommon>"
              "<JavaDir>" + bin().string() + "</JavaDir>"
              "<IORFileLocation>" + folder().string() + "</IORFileLocation>" + extraCommon +
              "</DataDriverCommon></Javaserver-configuration>");
    auto& t = CJavaServer::timing();
    t = JavaServerTiming();
    t.pollIntervalMs = 20;
    t.pollLimitMs = 15000;
    t.connectWaitMs = 0;
    t.lockWaitMs = 5;
    t.callTimeoutMs = 3000;
    t.stopWaitMs = 2000;
  }
  ~DriverSetup() {
    ShutdownJavaServer(u"");
    CJavaServer::timing() = JavaServerTiming();
  }

  std::filesystem::path folder() const { return dir_.path(); }
  std::filesystem::path bin() const { return dir_.path() / "bin"; }
  std::filesystem::path launches() const { return dir_.path() / "launches.txt"; }
  std::string ownReferenceFile() const {
    return (folder() / (std::to_string(::getpid()) + ".IOR")).string();
  }
  int launchCount() const {
    const std::string text = testsupport::ReadFile(launches());
    return static_cast<int>(std::count(text.begin(), text.end(), '\n'));
  }

  // `java` runs the data server itself, noting each launch.
  void javaRunsServer() {
    WriteScript(bin() / "java",
                "echo launched >> '" + launches().string() + "'\nexec '" + kServerExe + "' \"$@\"");
  }
  // `java` notes the launch and then never writes a reference.
  void javaHangs() {
    WriteScript(bin() / "java", "echo launched >> '" + launches().string() + "'\nexec sleep 60");
  }

 private:
  testsupport::TempDir dir_;
  testsupport::ScopedEnv config_;
};

}  // namespace javatest
