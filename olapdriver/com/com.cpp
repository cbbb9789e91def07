/*
 * Turns class identifiers to and from text, manages counted strings and variants, and creates
 * objects from libraries named in the registry. Creation checks the calling thread's
 * initialisation count, finds the library through the class's registry key, asks it for a class
 * factory, and uses that factory once before releasing it. The count belongs to each thread, while
 * the table of loaded libraries is shared by all threads behind a mutex. Strings made here must be
 * freed with SysFreeString, because their pointer is not the start of the allocation.
 */
#include "com/com.h"

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <map>
#include <mutex>
#include <new>

#include "plat/library.h"
#include "plat/registry.h"
#include "plat/text.h"

std::string StringFromGUID(const GUID& g) {
  // 32 digits, 4 dashes and 2 braces make 38 characters, plus the closing zero.
  char text[39];
  std::snprintf(text, sizeof text, "{%08X-%04X-%04X-%02X%02X-%02X%02X%02X%02X%02X%02X}", g.Data1,
                g.Data2, g.Data3, g.Data4[0], g.Data4[1], g.Data4[2], g.Data4[3], g.Data4[4],
                g.Data4[5], g.Data4[6], g.Data4[7]);
  return text;
}

HRESULT CLSIDFromString(std::string_view text, GUID* guid) {
  if (!guid) return E_POINTER;
  // The length is tested first, so that positions 0 and 37 exist when they are read.
  if (text.size() != 38 || text[0] != '{' || text[37] != '}') return E_INVALIDARG;
  for (size_t i = 1; i < 37; ++i) {
    // Position 9, for example, follows the brace and eight digits. Checking every character here
    // keeps MakeGuid from throwing, and leaves the caller's guid untouched when the text is bad.
    const bool dash = i == 9 || i == 14 || i == 19 || i == 24;
    if (dash ? text[i] != '-' : comdetail::HexDigit(text[i]) < 0) return E_INVALIDARG;
  }
  *guid = MakeGuid(text);
  return S_OK;
}

// ---- BSTR --------------------------------------------------------------------------------

namespace {
// The byte length sits in front of the text; the allocation starts there.
constexpr size_t kPrefix = sizeof(uint32_t);

// Must not be given null; the callers test for that first.
uint32_t* Header(BSTR text) {
  return reinterpret_cast<uint32_t*>(reinterpret_cast<char*>(text) - kPrefix);
}
}  // namespace

BSTR SysAllocStringLen(const char16_t* text, uint32_t length) {
  // Keeps prefix, text and terminator within 32 bits. The longest accepted length is 2147483644
  // units, which needs 4294967294 bytes in all.
  if (length > (UINT32_MAX - kPrefix - 2) / 2) return nullptr;
  const size_t bytes = static_cast<size_t>(length) * 2;
  // Three units, for example, take 4 + 6 + 2 = 12 bytes, and the stored length is 6: the
  // terminator is not counted.
  char* block = static_cast<char*>(std::malloc(kPrefix + bytes + 2));
  if (!block) return nullptr;
  const uint32_t byteLength = static_cast<uint32_t>(bytes);
  std::memcpy(block, &byteLength, kPrefix);
  BSTR result = reinterpret_cast<BSTR>(block + kPrefix);
  if (text) {
    std::memcpy(result, text, bytes);
  } else {
    std::memset(result, 0, bytes);
  }
  result[length] = 0;
  return result;
}

BSTR SysAllocString(const char16_t* text) {
  // Null stays null, whereas an empty text gives an allocated string of length 0.
  if (!text) return nullptr;
  uint32_t length = 0;
  while (text[length]) ++length;
  return SysAllocStringLen(text, length);
}

void SysFreeString(BSTR text) {
  if (text) std::free(Header(text));
}

uint32_t SysStringByteLen(BSTR text) {
  if (!text) return 0;
  uint32_t bytes;
  std::memcpy(&bytes, Header(text), kPrefix);
  return bytes;
}

uint32_t SysStringLen(BSTR text) { return SysStringByteLen(text) / 2; }

// ---- VARIANT -----------------------------------------------------------------------------

void VariantInit(VARIANT* v) {
  if (!v) return;
  // The old content is overwritten without being freed, so a variant that owns something goes
  // through VariantClear instead.
  v->vt = VT_EMPTY;
  v->reserved1 = v->reserved2 = v->reserved3 = 0;
  v->llVal = 0;
}

HRESULT VariantClear(VARIANT* v) {
  if (!v) return E_POINTER;
  switch (v->vt) {
    case VT_BSTR:
      SysFreeString(v->bstrVal);
      break;
    case VT_DISPATCH:
    case VT_UNKNOWN:
      // Both object kinds share one pointer type in the union, so one release serves either.
      if (v->punkVal) v->punkVal->Release();
      break;
    default:
      break;
  }
  // Resetting the type makes a second clear harmless, as nothing is left to free.
  VariantInit(v);
  return S_OK;
}

// ---- Threads -----------------------------------------------------------------------------

namespace {
thread_local int t_initCount = 0;
}

HRESULT CoInitialize(void* reserved) { return CoInitializeEx(reserved, 0); }

// The old count decides: 0 gives S_OK, anything higher S_FALSE. Both pass SUCCEEDED, and both
// raise the count.
HRESULT CoInitializeEx(void*, uint32_t) { return t_initCount++ == 0 ? S_OK : S_FALSE; }

void CoUninitialize() {
  // A surplus call leaves the count at 0, so the next initialisation still counts as the first.
  if (t_initCount > 0) --t_initCount;
}

bool CoIsThreadInitialized() { return t_initCount > 0; }

// ---- Creation ----------------------------------------------------------------------------

std::string InprocServerKey(const CLSID& clsid) {
  return "Software\\Classes\\CLSID\\" + StringFromGUID(clsid) + "\\InprocServer32";
}

namespace {
// Libraries stay loaded for the life of the process once loaded: objects they made may
// still be alive anywhere.
std::mutex g_serversMutex;
std::map<std::string, plat::ModuleHandle>& Servers() {
  // The map is never deleted, so it outlasts the destruction of static objects at exit.
  static auto* servers = new std::map<std::string, plat::ModuleHandle>;
  return *servers;
}

HRESULT ClassObjectOf(const CLSID& clsid, IClassFactory** factory) {
  const auto path = plat::RegReadString(plat::RegRoot::LocalMachine, InprocServerKey(clsid), "");
  if (!path || path->empty()) return REGDB_E_CLASSNOTREG;
  const std::string file = plat::Utf16ToUtf8(*path);
  plat::ModuleHandle module = nullptr;
  {
    // Search, load and insert share one lock, so two threads cannot both load the same file. It is
    // released before the library is asked for its class.
    std::lock_guard<std::mutex> lock(g_serversMutex);
    auto found = Servers().find(file);
    if (found != Servers().end()) {
      module = found->second;
    } else {
      module = plat::LoadLibrary(std::string_view(file));
      // A failed load is not recorded, so a later call tries again.
      if (!module) return CO_E_DLLNOTFOUND;
      Servers().emplace(file, module);
    }
  }
  auto getClassObject =
      reinterpret_cast<DllGetClassObjectFn>(plat::GetProcAddress(module, "DllGetClassObject"));
  if (!getClassObject) return CO_E_ERRORINDLL;
  return getClassObject(clsid, IID_IClassFactory, reinterpret_cast<void**>(factory));
}
}  // namespace

HRESULT CoCreateInstance(const CLSID& clsid, IUnknown* outer, uint32_t context, const IID& iid,
                         void** object) {
  if (!object) return E_POINTER;
  *object = nullptr;
  if (!CoIsThreadInitialized()) return CO_E_NOTINITIALIZED;
  // Only this bit is tested; other context bits are ignored.
  if ((context & CLSCTX_INPROC_SERVER) == 0) return REGDB_E_CLASSNOTREG;
  IClassFactory* factory = nullptr;
  HRESULT hr = ClassObjectOf(clsid, &factory);
  if (FAILED(hr)) return hr;
  // Covers a library that reports success but hands out no factory.
  if (!factory) return CO_E_ERRORINDLL;
  hr = factory->CreateInstance(outer, iid, object);
  // The factory is released whether or not creation succeeded, and the creation result is what the
  // caller gets.
  factory->Release();
  return hr;
}
