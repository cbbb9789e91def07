// The object bus as the driver uses it: one broker per process, references from their text
// form, narrowing to the data server's interface, and wide texts across the bus.
//
// The broker is started once, on first use, and lives until `ShutdownObjectBus`, which the
// driver's last termination calls after every reference is released: starting a new broker
// for each server start would pull it away from calls other threads still have in flight.
#pragma once

#include <omniORB4/CORBA.h>

#include <cstdint>
#include <string>
#include <string_view>

#include "zuv.hh"

namespace objectbus {

// The process's broker, started when there is none (also after a shutdown).
CORBA::ORB_ptr Orb();
// Destroys the broker and waits for its threads; nothing when none runs.
void ShutdownObjectBus();
bool IsObjectBusRunning();

// The data server's object behind a reference text ("IOR:..."): nil when the text is not a
// reference or the object is not a JavaServer. Calls on the object may throw.
ZUV::ZUVjavaserver::JavaServer_ptr StringToJavaServer(std::string_view text);

// Bounds the time one call on `ref` may take (0: no bound).
void SetCallTimeout(CORBA::Object_ptr ref, uint32_t milliseconds);

// Registers the calling thread with the broker's thread library for the scope, so a thread
// of the engine may call through the bus and leaves nothing behind when it ends.
class ThreadAdoption {
 public:
  ThreadAdoption() = default;
  ThreadAdoption(const ThreadAdoption&) = delete;
  ThreadAdoption& operator=(const ThreadAdoption&) = delete;

 private:
  omni_thread::ensure_self self_;
};

// Wide texts: the engine's UTF-16 and the bus's wide characters (UTF-32 on this platform).
CORBA::WChar* ToBusText(std::u16string_view text);
std::u16string FromBusText(const CORBA::WChar* text);

// The name of a caught bus exception, for error texts and traces.
std::u16string DescribeException(const CORBA::Exception& e);

}  // namespace objectbus
