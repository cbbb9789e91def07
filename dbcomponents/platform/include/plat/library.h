// Loading companion libraries by name.
//
// The drivers name their companions as "querybuilder.dll", "vantalogger.dll" and so on;
// here those are shared objects "libquerybuilder.so", "libvantalogger.so". The mapping
// lives in `MapLibraryName` and nowhere else: any folder part is kept, the file part
// "NAME.dll" (any letter case of ".dll") becomes "libNAME.so". Other names are used as
// they are.
#pragma once

#include <optional>
#include <string>
#include <string_view>

namespace plat {

using ModuleHandle = void*;

std::string MapLibraryName(std::string_view name);

// Loads `name` after mapping it; a name without a folder is found by the system's own
// search. Null on failure (`LastLibraryError` tells why).
ModuleHandle LoadLibrary(std::string_view name);
ModuleHandle LoadLibrary(std::u16string_view name);
void* GetProcAddress(ModuleHandle module, const char* symbol);
bool FreeLibrary(ModuleHandle module);
std::string LastLibraryError();

// The module that holds `address`, and its file's full path.
ModuleHandle ModuleOfAddress(const void* address);
std::optional<std::string> ModuleFileName(const void* addressInModule);

// The folder of the module that holds `address`, ending with "/". Nothing when the
// module's file name cannot be read.
std::optional<std::string> ModuleFolder(const void* addressInModule);

// Error boxes do not exist here: the mode is kept only so callers can save and restore it.
unsigned SetErrorMode(unsigned mode);

}  // namespace plat
