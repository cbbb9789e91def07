// The component runtime the OLAP driver and the OLAP components share: result codes, class and
// interface identifiers, reference-counted interfaces, counted strings (BSTR), variants,
// per-thread initialisation and in-process creation by class identifier.
//
// Creation resolves a class identifier through the registry stand-in: the default value of
// "Software\Classes\CLSID\{...}\InprocServer32" under HKEY_LOCAL_MACHINE names a shared
// library, which is loaded once and asked for the class through its exported
// `DllGetClassObject`. A thread must have called `CoInitialize` (or `CoInitializeEx`) before it
// creates anything; the runtime never does that on a caller's behalf.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

using HRESULT = int32_t;

constexpr HRESULT S_OK = 0;
constexpr HRESULT S_FALSE = 1;
constexpr HRESULT E_NOTIMPL = static_cast<HRESULT>(0x80004001);
constexpr HRESULT E_NOINTERFACE = static_cast<HRESULT>(0x80004002);
constexpr HRESULT E_POINTER = static_cast<HRESULT>(0x80004003);
constexpr HRESULT E_FAIL = static_cast<HRESULT>(0x80004005);
constexpr HRESULT E_OUTOFMEMORY = static_cast<HRESULT>(0x8007000E);
constexpr HRESULT E_INVALIDARG = static_cast<HRESULT>(0x80070057);
constexpr HRESULT CLASS_E_NOAGGREGATION = static_cast<HRESULT>(0x80040110);
constexpr HRESULT CLASS_E_CLASSNOTAVAILABLE = static_cast<HRESULT>(0x80040111);
constexpr HRESULT REGDB_E_CLASSNOTREG = static_cast<HRESULT>(0x80040154);
constexpr HRESULT CO_E_NOTINITIALIZED = static_cast<HRESULT>(0x800401F0);
constexpr HRESULT CO_E_DLLNOTFOUND = static_cast<HRESULT>(0x800401F8);
constexpr HRESULT CO_E_ERRORINDLL = static_cast<HRESULT>(0x800401F9);

constexpr bool FAILED(HRESULT hr) { return hr < 0; }
constexpr bool SUCCEEDED(HRESULT hr) { return hr >= 0; }

constexpr uint32_t CLSCTX_INPROC_SERVER = 1;

struct GUID {
  uint32_t Data1 = 0;
  uint16_t Data2 = 0;
  uint16_t Data3 = 0;
  uint8_t Data4[8] = {};

  friend constexpr bool operator==(const GUID& a, const GUID& b) {
    if (a.Data1 != b.Data1 || a.Data2 != b.Data2 || a.Data3 != b.Data3) return false;
    for (int i = 0; i < 8; ++i)
      if (a.Data4[i] != b.Data4[i]) return false;
    return true;
  }
};
using IID = GUID;
using CLSID = GUID;

namespace comdetail {
constexpr int HexDigit(char c) {
  return c >= '0' && c <= '9'   ? c - '0'
         : c >= 'a' && c <= 'f' ? c - 'a' + 10
         : c >= 'A' && c <= 'F' ? c - 'A' + 10
                                : -1;
}
constexpr uint64_t Hex(std::string_view s) {
  uint64_t v = 0;
  for (char c : s) {
    if (HexDigit(c) < 0) throw "not a hexadecimal digit";  // a compile-time error in constexpr use
    v = v * 16 + static_cast<uint64_t>(HexDigit(c));
  }
  return v;
}
}  // namespace comdetail

// A GUID from its registry form "{XXXXXXXX-XXXX-XXXX-XXXX-XXXXXXXXXXXX}", at compile time.
constexpr GUID MakeGuid(std::string_view s) {
  if (s.size() != 38 || s[0] != '{' || s[37] != '}' || s[9] != '-' || s[14] != '-' ||
      s[19] != '-' || s[24] != '-')
    throw "not a GUID";
  GUID g;
  g.Data1 = static_cast<uint32_t>(comdetail::Hex(s.substr(1, 8)));
  g.Data2 = static_cast<uint16_t>(comdetail::Hex(s.substr(10, 4)));
  g.Data3 = static_cast<uint16_t>(comdetail::Hex(s.substr(15, 4)));
  g.Data4[0] = static_cast<uint8_t>(comdetail::Hex(s.substr(20, 2)));
  g.Data4[1] = static_cast<uint8_t>(comdetail::Hex(s.substr(22, 2)));
  for (int i = 0; i < 6; ++i)
    g.Data4[2 + i] = static_cast<uint8_t>(comdetail::Hex(s.substr(25 + 2 * i, 2)));
  return g;
}

// The registry form, upper case with braces.
std::string StringFromGUID(const GUID& guid);
// Parses the registry form (any letter case); E_INVALIDARG when it is not one.
HRESULT CLSIDFromString(std::string_view text, GUID* guid);

constexpr IID IID_IUnknown = MakeGuid("{00000000-0000-0000-C000-000000000046}");
constexpr IID IID_IClassFactory = MakeGuid("{00000001-0000-0000-C000-000000000046}");

class IUnknown {
 public:
  virtual HRESULT QueryInterface(const IID& iid, void** object) = 0;
  virtual uint32_t AddRef() = 0;
  virtual uint32_t Release() = 0;

 protected:
  ~IUnknown() = default;
};

class IClassFactory : public IUnknown {
 public:
  virtual HRESULT CreateInstance(IUnknown* outer, const IID& iid, void** object) = 0;
  virtual HRESULT LockServer(int32_t lock) = 0;

 protected:
  ~IClassFactory() = default;
};

// What an in-process server exports.
extern "C" {
typedef HRESULT (*DllGetClassObjectFn)(const CLSID& clsid, const IID& iid, void** object);
}

// ---- Counted strings ---------------------------------------------------------------------
// A BSTR points at UTF-16 units preceded by their byte length and followed by a zero unit.
// Null is a valid, empty BSTR.
using BSTR = char16_t*;

// The runtime's functions have C names, so that a host can find them by name.
extern "C" {
BSTR SysAllocString(const char16_t* text);
BSTR SysAllocStringLen(const char16_t* text, uint32_t length);  // text may be null: zeroed
void SysFreeString(BSTR text);
uint32_t SysStringLen(BSTR text);
uint32_t SysStringByteLen(BSTR text);
}

// ---- Variants ----------------------------------------------------------------------------
enum VARENUM : uint16_t {
  VT_EMPTY = 0,
  VT_I2 = 2,
  VT_I4 = 3,
  VT_BSTR = 8,
  VT_DISPATCH = 9,
  VT_UNKNOWN = 13,
};

struct VARIANT {
  uint16_t vt = VT_EMPTY;
  uint16_t reserved1 = 0;
  uint16_t reserved2 = 0;
  uint16_t reserved3 = 0;
  union {
    int64_t llVal;
    int32_t lVal;
    int16_t iVal;
    BSTR bstrVal;
    IUnknown* punkVal;
    IUnknown* pdispVal;
  };
  VARIANT() : llVal(0) {}
};

extern "C" {
void VariantInit(VARIANT* v);
// Frees a BSTR, releases an object; leaves VT_EMPTY.
HRESULT VariantClear(VARIANT* v);

// ---- Threads and creation ----------------------------------------------------------------
// S_OK for the thread's first call, S_FALSE for a further one; each needs a CoUninitialize.
HRESULT CoInitialize(void* reserved);
HRESULT CoInitializeEx(void* reserved, uint32_t model);
void CoUninitialize();
bool CoIsThreadInitialized();

HRESULT CoCreateInstance(const CLSID& clsid, IUnknown* outer, uint32_t context, const IID& iid,
                         void** object);
}

// The registry key that names a class's library.
std::string InprocServerKey(const CLSID& clsid);
