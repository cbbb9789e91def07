// The data server. It takes the command line its launcher was given, `java` style:
//   [-Xms..] [-Xmx..] [-classpath PATH] -DrefFile=FILE -DjavaServerTimeout=SECONDS
//   -DnumberOfThreads=N [-Dname=value ...] [main class]
// writes the text form of its object's reference to FILE, serves until it is told to shut
// down or has been idle for the time-out, and then removes the file again.
#include <unistd.h>

#include <atomic>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <map>
#include <string>
#include <thread>

#include "dataserver.h"

namespace {

std::map<std::string, std::string> Properties(int argc, char** argv) {
  std::map<std::string, std::string> props;
  for (int i = 1; i < argc; ++i) {
    const std::string arg = argv[i];
    if (arg == "-classpath" || arg == "-cp") {
      ++i;
    } else if (arg.rfind("-D", 0) == 0) {
      const size_t eq = arg.find('=');
      if (eq != std::string::npos) props[arg.substr(2, eq - 2)] = arg.substr(eq + 1);
    }
  }
  return props;
}

// Forwards every request for the published object to the object that serves it.
class Forwarder : public PortableServer::ServantLocator {
 public:
  explicit Forwarder(CORBA::Object_ptr target) : target_(CORBA::Object::_duplicate(target)) {}
  PortableServer::Servant preinvoke(const PortableServer::ObjectId&, PortableServer::POA_ptr,
                                    const char*, PortableServer::ServantLocator::Cookie&) override {
    throw PortableServer::ForwardRequest(target_);
  }
  void postinvoke(const PortableServer::ObjectId&, PortableServer::POA_ptr, const char*,
                  PortableServer::ServantLocator::Cookie, PortableServer::Servant) override {}

 private:
  CORBA::Object_var target_;
};

// Written whole under another name first, so a reader never sees half a reference.
bool WriteReference(const std::string& path, const std::string& text) {
  const std::string temp = path + ".tmp";
  {
    std::ofstream out(temp, std::ios::binary | std::ios::trunc);
    out << text;
    if (!out) return false;
  }
  return std::rename(temp.c_str(), path.c_str()) == 0;
}

std::string ReadAll(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

}  // namespace

int main(int argc, char** argv) {
  auto props = Properties(argc, argv);
  const std::string refFile = props["refFile"];
  if (refFile.empty()) {
    std::fprintf(stderr, "vanta_dataserver: -DrefFile=FILE is required\n");
    return 2;
  }
  const long timeout = std::max(1L, std::strtol(props["javaServerTimeout"].c_str(), nullptr, 10) > 0
                                        ? std::strtol(props["javaServerTimeout"].c_str(), nullptr, 10)
                                        : 1800L);
  const long threads = std::max(2L, std::strtol(props["numberOfThreads"].c_str(), nullptr, 10));
  const std::string threadText = std::to_string(threads);
  const dataserver::FaultSwitches faults = dataserver::FaultSwitches::FromEnvironment();

  // Only this machine's own callers reach the server.
  const char* options[][2] = {{"endPoint", "giop:tcp:127.0.0.1:"},
                              {"maxServerThreadPoolSize", threadText.c_str()},
                              {"giopMaxMsgSize", "268435456"},
                              {nullptr, nullptr}};
  int orbArgc = 0;
  CORBA::ORB_var orb = CORBA::ORB_init(orbArgc, nullptr, "omniORB4", options);
  int rc = 0;
  try {
    CORBA::Object_var rootObject = orb->resolve_initial_references("RootPOA");
    PortableServer::POA_var root = PortableServer::POA::_narrow(rootObject);
    PortableServer::POAManager_var manager = root->the_POAManager();

    auto* servant = new dataserver::JavaServerImpl(orb.in(), faults);
    // Our own reference keeps the servant alive until the idle watcher below has been joined:
    // a remote shutdown ends the adapter, which lets go of it while the watcher may still ask.
    PortableServer::ServantBase_var keepServant = servant;
    PortableServer::ObjectId_var id = root->activate_object(servant);
    CORBA::Object_var object = root->id_to_reference(id.in());

    CORBA::Object_var published = CORBA::Object::_duplicate(object.in());
    if (faults.forward) {
      CORBA::PolicyList policies;
      policies.length(3);
      policies[0] = root->create_request_processing_policy(PortableServer::USE_SERVANT_MANAGER);
      policies[1] = root->create_servant_retention_policy(PortableServer::NON_RETAIN);
      policies[2] = root->create_id_assignment_policy(PortableServer::USER_ID);
      PortableServer::POA_var forwardPoa = root->create_POA("forward", manager.in(), policies);
      PortableServer::ServantLocator_var locator = new Forwarder(object.in());
      forwardPoa->set_servant_manager(locator.in());
      PortableServer::ObjectId_var forwardId = PortableServer::string_to_ObjectId("server");
      published = forwardPoa->create_reference_with_id(
          forwardId.in(), ZUV::ZUVjavaserver::JavaServer::_PD_repoId);
    }
    manager->activate();

    CORBA::String_var ior = orb->object_to_string(published.in());
    if (faults.referenceDelayMs > 0) {
      std::this_thread::sleep_for(std::chrono::milliseconds(faults.referenceDelayMs));
    }
    if (!WriteReference(refFile, faults.emptyReference ? std::string() : std::string(ior.in()))) {
      std::fprintf(stderr, "vanta_dataserver: cannot write %s\n", refFile.c_str());
      rc = 3;
    } else {
      std::atomic<bool> running{true};
      std::thread idleWatch([&]() {
        while (running) {
          std::this_thread::sleep_for(std::chrono::milliseconds(200));
          if (running && servant->idleSeconds() >= static_cast<double>(timeout)) {
            orb->shutdown(true);
            return;
          }
        }
      });
      orb->run();
      running = false;
      idleWatch.join();
      // The reference goes with the server, unless another server has written its own since.
      if (ReadAll(refFile) == std::string(ior.in())) ::unlink(refFile.c_str());
    }
  } catch (const CORBA::Exception& e) {
    std::fprintf(stderr, "vanta_dataserver: %s\n", e._name());
    rc = 4;
  }
  try {
    orb->destroy();
  } catch (...) {
  }
  return rc;
}
