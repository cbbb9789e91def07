/*
 * Keeps one broker in `g_orb` behind `g_orbMutex` and turns references and texts into the forms
 * the bus and the engine use. `Orb` fills the slot on demand and `ShutdownObjectBus` empties it,
 * so a later `Orb` starts afresh. `StringToJavaServer` goes through `Orb`, so resolving a text may
 * itself start the broker.
 */
#include "objectbus.h"

#include <mutex>

namespace objectbus {
namespace {

std::mutex g_orbMutex;
CORBA::ORB_var g_orb;

}  // namespace

// The result is borrowed from `g_orb`: the caller must not release it, and needs its own duplicate
// to outlive a shutdown.
CORBA::ORB_ptr Orb() {
  std::lock_guard<std::mutex> lock(g_orbMutex);
  if (CORBA::is_nil(g_orb)) {
    // No arguments of the engine's reach the broker; a batch of rows may be large.
    const char* options[][2] = {{"giopMaxMsgSize", "268435456"}, {nullptr, nullptr}};
    int argc = 0;
    g_orb = CORBA::ORB_init(argc, nullptr, "omniORB4", options);
  }
  return g_orb.in();
}

void ShutdownObjectBus() {
  CORBA::ORB_var orb;
  {
    std::lock_guard<std::mutex> lock(g_orbMutex);
    // `_retn` hands over the reference and leaves `g_orb` nil, so the wait in `destroy` happens
    // without the lock.
    orb = g_orb._retn();
  }
  if (CORBA::is_nil(orb)) return;
  try {
    orb->destroy();
  } catch (const CORBA::Exception&) {
    // A broker that cannot be destroyed cleanly is dropped all the same.
  }
}

bool IsObjectBusRunning() {
  std::lock_guard<std::mutex> lock(g_orbMutex);
  return !CORBA::is_nil(g_orb);
}

ZUV::ZUVjavaserver::JavaServer_ptr StringToJavaServer(std::string_view text) {
  const std::string ior(text);
  CORBA::Object_var object;
  try {
    object = Orb()->string_to_object(ior.c_str());
  } catch (const CORBA::SystemException&) {
    // Not a reference at all (a malformed or cut file): no server, nothing to report.
    return ZUV::ZUVjavaserver::JavaServer::_nil();
  }
  if (CORBA::is_nil(object)) return ZUV::ZUVjavaserver::JavaServer::_nil();
  // `_narrow` may ask the server for its type, so its exceptions reach the caller, who also owns
  // the new reference.
  return ZUV::ZUVjavaserver::JavaServer::_narrow(object.in());
}

void SetCallTimeout(CORBA::Object_ptr ref, uint32_t milliseconds) {
  if (!CORBA::is_nil(ref)) omniORB::setClientCallTimeout(ref, milliseconds);
}

CORBA::WChar* ToBusText(std::u16string_view text) {
  std::wstring out;
  out.reserve(text.size());
  for (size_t i = 0; i < text.size(); ++i) {
    char32_t c = text[i];
    if (c >= 0xD800 && c <= 0xDBFF && i + 1 < text.size() && text[i + 1] >= 0xDC00 &&
        text[i + 1] <= 0xDFFF) {
      // The pair D83D DE00 gives 0x10000 + 0xF400 + 0x200 = 0x1F600.
      c = 0x10000 + ((c - 0xD800) << 10) + (text[i + 1] - 0xDC00);
      ++i;
    } else if (c >= 0xD800 && c <= 0xDFFF) {
      c = 0xFFFD;
    }
    out.push_back(static_cast<wchar_t>(c));
  }
  return CORBA::wstring_dup(out.c_str());
}

std::u16string FromBusText(const CORBA::WChar* text) {
  std::u16string out;
  if (text == nullptr) return out;
  for (; *text != 0; ++text) {
    auto c = static_cast<char32_t>(*text);
    if (c > 0x10FFFF || (c >= 0xD800 && c <= 0xDFFF)) c = 0xFFFD;
    if (c >= 0x10000) {
      // 0x1F600 leaves 0xF600 here: high part 0x3D, low part 0x200, so D83D DE00.
      c -= 0x10000;
      out.push_back(static_cast<char16_t>(0xD800 + (c >> 10)));
      out.push_back(static_cast<char16_t>(0xDC00 + (c & 0x3FF)));
    } else {
      out.push_back(static_cast<char16_t>(c));
    }
  }
  return out;
}

std::u16string DescribeException(const CORBA::Exception& e) {
  const char* name = e._name();
  std::u16string out;
  for (const char* p = name != nullptr ? name : "CORBA exception"; *p != 0; ++p) {
    out.push_back(static_cast<unsigned char>(*p));
  }
  return out;
}

}  // namespace objectbus
