// Start, end, information and free exports, and the module state they guard.
#include <cstring>

#include "morlib.h"
#include "olapdriver.h"
#include "resdllmanager.h"

// Counts initialisations and terminations so that the shared resource manager lives from the first
// DbInitialize to the matching last DbTerminate, with one lock around both the count and the
// pointer. The information exports answer from constants, the driver's string table or the values
// kept in a logged-on server handle. Texts they hand out are copies that the caller owns and
// returns through the free exports, which release each object the way it was allocated.
#define DRIVER_EXPORT extern "C" __attribute__((visibility("default")))

using namespace olapdriver;

namespace olapdriver {

int32_t g_initCount = 0;
std::atomic<uint32_t> g_viewCounter{0};

namespace {
// A function-local static is built on the first call, and the language makes that construction
// happen once even when two threads arrive together.
Morlib206::CS_Wrapper& ModuleLock() {
  static Morlib206::CS_Wrapper lock;
  return lock;
}
}  // namespace

void RegisterDriverStrings() {
  static const Morlib206::StringTable strings = {
      {kResServerType, u"PreQEServerType"},
      {kResServerName, u"PreQEServerName"},
      {kResDatabaseName, u"PreQEDatabaseName"},
      {kResConnectionString, u"PreQEConnectionString"},
      {kResUserId, u"UserId"},
      {kResPassword, u"Password"},
      {kResDatabaseType, u"Olap"},
      {kResConnectionTab, u"Connection"},
      {kResConnectionTabDescription, u"Please provide logon information..."},
      {kResTabUserId, u"User ID"},
      {kResTabPassword, u"Password"},
      {kResCaptionSet, u"Caption set"},
      {kResUpdateHierarchy, u"Update Hierarchy"},
  };
  Morlib206::SResManager::RegisterStringTable(u"vantadb_olap", 1033, strings);
}

std::u16string Resource(uint32_t id, std::u16string_view locale) {
  return GetResourceString(id, locale);
}

// The index is the resource id less one, so kResUserId (5) reaches index 4, which is user. The
// array must keep the order of the ids, and an index outside 0 to 5 is not checked.
std::u16string& LogonValues::operator[](int index) {
  std::u16string* all[] = {&serverType, &serverName, &database, &connectionString, &user, &password};
  return *all[index];
}
// The cast works because the other overload just picks a member and writes nothing.
const std::u16string& LogonValues::operator[](int index) const {
  return const_cast<LogonValues&>(*this)[index];
}

}  // namespace olapdriver

DRIVER_EXPORT int32_t DbInitialize(const DbInitializationInfo*, const char16_t*, void*) {
  Morlib206::CS_Wrapper& lock = ModuleLock();
  lock.Lock();
  ++g_initCount;
  // Only the step from 0 to 1 builds the manager; later calls just raise the count.
  if (g_initCount == 1 && g_resDllManager == nullptr) {
    RegisterDriverStrings();
    g_resDllManager = new (std::nothrow) ResDllManager;
    if (g_resDllManager == nullptr) {
      // Not counted, so that the next initialisation tries again.
      --g_initCount;
      lock.Unlock();
      return DbErr_Unexpected;
    }
    g_resDllManager->initialize(u"vantadb_olap", reinterpret_cast<const void*>(&DbInitialize));
  }
  lock.Unlock();
  return DbErr_NoError;
}

// After two initialisations the first termination leaves the count at 1 and keeps the manager; the
// second reaches 0 and deletes it.
DRIVER_EXPORT int32_t DbTerminate(const char16_t*, DbErrorInfo**) {
  Morlib206::CS_Wrapper& lock = ModuleLock();
  lock.Lock();
  // A termination without an initialisation has nothing to end.
  if (g_initCount > 0) --g_initCount;
  if (g_initCount == 0 && g_resDllManager != nullptr) {
    g_resDllManager->terminate();
    delete g_resDllManager;
    // Nulling the pointer keeps a surplus termination from deleting twice and lets a later
    // DbInitialize build a new manager.
    g_resDllManager = nullptr;
  }
  lock.Unlock();
  return DbErr_NoError;
}

// The server handle is not used, so this works before any logon. An unlisted type, such as 14,
// leaves the value untouched.
DRIVER_EXPORT int32_t DbGetInfo(DbServerHandle*, uint32_t infoType, uint32_t* value, void*) {
  if (!value) return DbErr_InvalidArgument;
  if ((infoType >= 1 && infoType <= 13) || infoType == 16 || infoType == 17 || infoType == 24 ||
      infoType == 26) {
    *value = 0;
    return DbErr_NoError;
  }
  if (infoType == 21) {
    *value = 0x8000000;
    return DbErr_NoError;
  }
  return DbErr_UnknownInfoType;
}

DRIVER_EXPORT int32_t DbFetchDatabaseType(const char16_t* localeName, char16_t** typeName, void*) {
  if (!typeName) return DbErr_InvalidArgument;
  *typeName = nullptr;
  // Building strings can throw, and Guarded turns that into a status before it leaves the C
  // interface. The int32_t casts give the lambda's returns one common type.
  return Guarded([&] {
    const std::u16string text = Resource(kResDatabaseType, localeName ? localeName : u"");
    if (text.empty()) return int32_t{DbErr_Unexpected};
    *typeName = CopyWideString(text.c_str());
    return *typeName ? int32_t{DbErr_NoError} : int32_t{DbErr_OutOfMemory};
  });
}

DRIVER_EXPORT int32_t IsThreadSafe() { return 1; }

DRIVER_EXPORT int32_t DbFetchServerName(DbServerHandle* server, char16_t** name, void*) {
  if (!server || !name) return DbErr_InvalidArgument;
  *name = CopyWideString(server->values.serverName.c_str());
  return *name ? DbErr_NoError : DbErr_OutOfMemory;
}

// ---- Free exports ------------------------------------------------------------------------

DRIVER_EXPORT int32_t DbFreeTableList(uint32_t* count, DbTableInfo** tables) {
  if (!tables) return DbErr_NoError;
  // The count must be the one handed out with the array, as each slot below it is deleted.
  const uint32_t n = count ? *count : 0;
  for (uint32_t i = 0; i < n; ++i) delete tables[i];
  delete[] tables;
  return DbErr_NoError;
}

DRIVER_EXPORT int32_t DbFreeTableInfo(DbTableInfo* table) {
  delete table;
  return DbErr_NoError;
}

DRIVER_EXPORT int32_t DbFreeFieldList(uint32_t count, DbFieldInfo** fields) {
  if (!fields) return DbErr_NoError;
  for (uint32_t i = 0; i < count; ++i) delete fields[i];
  delete[] fields;
  return DbErr_NoError;
}

// Field values and texts are both arrays of UTF-16 units.
DRIVER_EXPORT int32_t DbFreeString(char16_t* text) {
  delete[] text;
  return DbErr_NoError;
}

DRIVER_EXPORT int32_t DbFreeFieldValue(void* buffer) {
  // The buffer was allocated as char16_t, so it must be cast back before delete[]; deleting
  // through void* is undefined.
  return DbFreeString(static_cast<char16_t*>(buffer));
}

// Null is accepted here, so a caller may pass on an output that a failed export left null.
DRIVER_EXPORT int32_t DbFreeLogonInfo(DbLogonInfo* logonInfo) {
  delete logonInfo;
  return DbErr_NoError;
}

DRIVER_EXPORT int32_t DbFreeErrorInfo(DbErrorInfo* errorInfo) {
  delete errorInfo;
  return DbErr_NoError;
}

DRIVER_EXPORT int32_t DbFreePropertyCollection(DbPropertyCollection* collection) {
  delete collection;
  return DbErr_NoError;
}
