/*
 * Puts Windows-style library calls on top of the POSIX dynamic loader. A name passes through the
 * mapping from DLL to shared-object form before it is opened, and a failed open leaves its reason
 * in a per-thread string that can be fetched afterwards. The address-based functions work the
 * other way, asking the loader which module contains a given address and deriving its handle, file
 * name or folder.
 */
#include "plat/library.h"

#include <dlfcn.h>

#include <atomic>
#include <cstdlib>
#include <filesystem>

#include "plat/text.h"

namespace plat {

namespace {

std::atomic<unsigned> g_errorMode{0};

// The suffix must be given in lower case, since only the characters of s are folded.
bool EndsWithNoCase(std::string_view s, std::string_view suffix) {
  if (s.size() < suffix.size()) return false;
  for (size_t i = 0; i < suffix.size(); ++i) {
    char a = s[s.size() - suffix.size() + i];
    if (a >= 'A' && a <= 'Z') a = static_cast<char>(a + 32);
    if (a != suffix[i]) return false;
  }
  return true;
}

// Written only by a failing load and not cleared by a later success, so read it right after a null
// handle, on the same thread.
thread_local std::string t_lastError;

}  // namespace

// "bin\Foo.DLL" becomes "bin\libFoo.so": folder, separators and the stem's case stay as given. A
// name without the extension, or one that is nothing but ".dll", comes back unchanged.
std::string MapLibraryName(std::string_view name) {
  const size_t sep = name.find_last_of("/\\");
  const size_t fileStart = sep == std::string_view::npos ? 0 : sep + 1;
  std::string_view file = name.substr(fileStart);
  if (!EndsWithNoCase(file, ".dll") || file.size() == 4) return std::string(name);
  file.remove_suffix(4);
  std::string out(name.substr(0, fileStart));
  out += "lib";
  out += file;
  out += ".so";
  return out;
}

ModuleHandle LoadLibrary(std::string_view name) {
  // An embedded NUL would cut the name short at c_str() and open a different library.
  if (name.empty() || name.find('\0') != std::string_view::npos) {
    t_lastError = "empty or malformed library name";
    return nullptr;
  }
  const std::string mapped = MapLibraryName(name);
  // Clears any older error, so that the text read after dlopen belongs to this call.
  dlerror();
  void* handle = ::dlopen(mapped.c_str(), RTLD_NOW | RTLD_LOCAL);
  if (handle == nullptr) {
    const char* why = dlerror();
    t_lastError = why ? why : "cannot load " + mapped;
  }
  return handle;
}

ModuleHandle LoadLibrary(std::u16string_view name) {
  return LoadLibrary(std::string_view(Utf16ToUtf8(name)));
}

void* GetProcAddress(ModuleHandle module, const char* symbol) {
  if (module == nullptr || symbol == nullptr) return nullptr;
  dlerror();
  return ::dlsym(module, symbol);
}

bool FreeLibrary(ModuleHandle module) {
  return module != nullptr && ::dlclose(module) == 0;
}

std::string LastLibraryError() { return t_lastError; }

ModuleHandle ModuleOfAddress(const void* address) {
  Dl_info info{};
  if (address == nullptr || ::dladdr(address, &info) == 0 || info.dli_fname == nullptr)
    return nullptr;
  // Take a reference without loading anything new; the caller does not own it.
  void* handle = ::dlopen(info.dli_fname, RTLD_NOW | RTLD_NOLOAD);
  // The loader counts references, so the one just taken is dropped at once; the handle stays
  // usable only while something else keeps the module loaded.
  if (handle != nullptr) ::dlclose(handle);
  return handle;
}

std::optional<std::string> ModuleFileName(const void* addressInModule) {
  Dl_info info{};
  if (addressInModule == nullptr || ::dladdr(addressInModule, &info) == 0 ||
      info.dli_fname == nullptr)
    return std::nullopt;
  std::string name = info.dli_fname;
  // The main program may be reported by the name it was started with.
  if (name.find('/') == std::string::npos) {
    std::error_code ec;
    auto self = std::filesystem::read_symlink("/proc/self/exe", ec);
    if (ec) return std::nullopt;
    name = self.string();
  }
  std::error_code ec;
  auto absolute = std::filesystem::absolute(name, ec);
  if (ec) return std::nullopt;
  return absolute.lexically_normal().string();
}

std::optional<std::string> ModuleFolder(const void* addressInModule) {
  auto file = ModuleFileName(addressInModule);
  if (!file) return std::nullopt;
  const size_t sep = file->find_last_of('/');
  if (sep == std::string::npos) return std::nullopt;
  // Keeps the trailing slash, so a file name can be appended directly.
  return file->substr(0, sep + 1);
}

// Hands back the previous mode in the same atomic step, so a caller can restore it.
unsigned SetErrorMode(unsigned mode) { return g_errorMode.exchange(mode); }

}  // namespace plat
