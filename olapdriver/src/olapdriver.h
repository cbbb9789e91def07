// The OLAP driver's own state and operations: the module state, the server and rowset
// handles, the logon values, the connection steps through the OLAP components and the cube
// walk. The exports in exports.cpp, logon.cpp and cube.cpp are thin over these.
#pragma once

#include <atomic>
#include <new>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "olap/olapinterfaces.h"
#include "vantadb.h"

namespace olapdriver {

// ---- Module state ------------------------------------------------------------------------
extern int32_t g_initCount;
// The view names handed out so far in this process ("qrmtelaViewpoint" + the value).
extern std::atomic<uint32_t> g_viewCounter;

// Resource ids of the driver's string table.
enum ResourceId : uint32_t {
  kResServerType = 1,
  kResServerName = 2,
  kResDatabaseName = 3,
  kResConnectionString = 4,
  kResUserId = 5,
  kResPassword = 6,
  kResDatabaseType = 7,
  kResConnectionTab = 8,
  kResConnectionTabDescription = 9,
  kResTabUserId = 10,
  kResTabPassword = 11,
  kResCaptionSet = 12,
  kResUpdateHierarchy = 13,
};
std::u16string Resource(uint32_t id, std::u16string_view locale);
// Registers the compiled-in strings of the collection "vantadb_olap".
void RegisterDriverStrings();

// ---- Handles -----------------------------------------------------------------------------

// The six logon values, in the order of their resource ids 1 to 6.
struct LogonValues {
  std::u16string serverType, serverName, database, connectionString, user, password;
  std::u16string& operator[](int index);
  const std::u16string& operator[](int index) const;
};

struct OlapFieldBinding {
  std::u16string fieldName;
  int32_t level = 0;
  uint16_t longName = 0;
};

}  // namespace olapdriver

// The handles the engine holds are the engine header's opaque types; this driver completes
// them, so that every export is declared and defined with the engine's own signature.

// A logon: the values it was made from and the view its connection serves.
struct DbServerHandle {
  std::u16string locale;
  olapdriver::LogonValues values;  // the connection string in its stored (encoded) form
  olap::IOlapView* view = nullptr;

  DbServerHandle() = default;
  DbServerHandle(const DbServerHandle&) = delete;
  DbServerHandle& operator=(const DbServerHandle&) = delete;
  ~DbServerHandle() { close(); }
  // Closes the view and its connection.
  void close();
};

// One field a DbBindToField handed out: the rowset's field it names, or none.
struct DbFieldBinding {
  olapdriver::OlapFieldBinding* field = nullptr;
};

// A query's rows: the members of the deepest level asked, walked by a cursor.
struct DbRowsetHandle {
  std::u16string locale;
  std::u16string currentMember;
  int32_t deepestLevel = -1;
  uint32_t fieldCount = 0;
  olap::ITableObject* tableObject = nullptr;
  olap::IMemberCursor* cursor = nullptr;
  olapdriver::OlapFieldBinding** bindings = nullptr;
  // The field handles given out by DbBindToField; the engine has no export to free them, so
  // they go with the rowset.
  std::vector<DbFieldBinding*> fieldHandles;

  DbRowsetHandle() = default;
  DbRowsetHandle(const DbRowsetHandle&) = delete;
  DbRowsetHandle& operator=(const DbRowsetHandle&) = delete;
  ~DbRowsetHandle();
};

namespace olapdriver {

using OlapServerHandle = ::DbServerHandle;
using OlapRowset = ::DbRowsetHandle;

// ---- Logon values ------------------------------------------------------------------------
bool IsLogonProperty(const DbProperty* property, uint32_t id, std::u16string_view locale);
std::u16string LogonPropertyValue(const DbPropertyCollection* collection, uint32_t id,
                                  std::u16string_view locale);
bool HasLogonProperty(const DbPropertyCollection* collection, uint32_t id,
                      std::u16string_view locale);
int32_t ReadLogonValues(const DbPropertyCollection* collection, std::u16string_view locale,
                        LogonValues& values, std::u16string* captionSet = nullptr);
int32_t AddLogonProperty(DbPropertyCollection* target, uint32_t id, std::u16string_view locale,
                         std::u16string_view text);
int32_t AddLogonValues(DbPropertyCollection* target, std::u16string_view locale,
                       const LogonValues& values);
int32_t BuildLogonTab(DbPropertyCollection* target, const DbPropertyCollection* input,
                      std::u16string_view locale);

// ---- Connections -------------------------------------------------------------------------
extern const char16_t kDefaultServerName[];
extern const char16_t kViewNamePrefix[];

int32_t ComposeConnectionString(std::u16string_view stored, std::u16string_view serverName,
                                std::u16string_view database, std::u16string_view user,
                                std::u16string_view password, std::u16string& newStored);
int32_t SplitConnectionString(std::u16string_view plain, std::u16string& serverType,
                              std::u16string& serverName, std::u16string& database,
                              std::u16string& user);
int32_t CredentialsNamed(std::u16string_view stored, bool& named);
int32_t BrowseConnection(std::u16string& serverType, std::u16string& serverName,
                         std::u16string& database, std::u16string& stored, std::u16string& user);
int32_t OpenOlapConnection(OlapServerHandle& handle, std::u16string_view stored);
int32_t CreateView(OlapServerHandle& handle, olap::IOlapConnection* connection);

// ---- Cube walk ---------------------------------------------------------------------------
struct TableEntry {
  std::u16string shortName;
  std::u16string fullName;
};
struct LevelEntry {
  std::u16string name;
  int32_t position = 0;
};

int32_t ListTables(const OlapServerHandle& handle, std::u16string_view filter,
                   std::vector<TableEntry>& entries);
int32_t FindTable(const OlapServerHandle& handle, std::u16string_view name, TableEntry& entry);
int32_t ListLevels(const OlapServerHandle& handle, std::u16string_view shortName,
                   std::vector<LevelEntry>& entries);
// Null when memory runs out.
DbTableInfo* MakeTableInfo(const OlapServerHandle& handle, const TableEntry& entry);
int32_t PrepareRowset(OlapRowset& rowset, const OlapServerHandle& handle,
                      const DbQueryDefinition& query);
int32_t ReadMemberText(const OlapRowset& rowset, const OlapFieldBinding& binding,
                       std::u16string& text);

// Runs an export body: a failed allocation answers 10, anything else thrown 11.
template <typename F>
int32_t Guarded(F body) noexcept {
  try {
    return body();
  } catch (const std::bad_alloc&) {
    return DbErr_OutOfMemory;
  } catch (...) {
    return DbErr_Unexpected;
  }
}

}  // namespace olapdriver

// The exports, declared from the engine's own signatures so that a definition that strays
// from them does not compile.
#include <type_traits>
#define OLAP_DECLARE_EXPORT(name) extern "C" std::remove_pointer_t<name##Fn> name;
OLAP_DECLARE_EXPORT(DbInitialize)
OLAP_DECLARE_EXPORT(DbTerminate)
OLAP_DECLARE_EXPORT(DbGetInfo)
OLAP_DECLARE_EXPORT(DbFetchDatabaseType)
OLAP_DECLARE_EXPORT(IsThreadSafe)
OLAP_DECLARE_EXPORT(DbMatchLogonInfo)
OLAP_DECLARE_EXPORT(DbFetchLogonUIInfo)
OLAP_DECLARE_EXPORT(DbUpdateLogonInfo)
OLAP_DECLARE_EXPORT(DbLogonServer)
OLAP_DECLARE_EXPORT(DbLogoffServer)
OLAP_DECLARE_EXPORT(DbFetchServerName)
OLAP_DECLARE_EXPORT(DbFetchTableList)
OLAP_DECLARE_EXPORT(DbFetchTableInfo)
OLAP_DECLARE_EXPORT(DbFetchTableFields)
OLAP_DECLARE_EXPORT(DbExecuteQuery)
OLAP_DECLARE_EXPORT(DbBindToField)
OLAP_DECLARE_EXPORT(DbReadRecord)
OLAP_DECLARE_EXPORT(DbReadFieldValue)
OLAP_DECLARE_EXPORT(DbCloseRowset)
OLAP_DECLARE_EXPORT(DbFreeTableList)
OLAP_DECLARE_EXPORT(DbFreeTableInfo)
OLAP_DECLARE_EXPORT(DbFreeFieldList)
OLAP_DECLARE_EXPORT(DbFreeFieldValue)
OLAP_DECLARE_EXPORT(DbFreeString)
OLAP_DECLARE_EXPORT(DbFreeLogonInfo)
OLAP_DECLARE_EXPORT(DbFreeErrorInfo)
OLAP_DECLARE_EXPORT(DbFreePropertyCollection)
#undef OLAP_DECLARE_EXPORT
