// The OLAP tests' world: a registry naming the file-based provider for the four component
// classes, a catalogue of cubes, a thread that has initialised the component runtime and an
// initialised driver.
#pragma once

#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "com/com.h"
#include "olapdriver.h"
#include "testsupport.h"

namespace olaptest {

// The catalogue of the tests:
//   server "Main" (user "analyst", password "s3cret"), cubes
//     Sales: Time (hierarchy Time: Year, Month, Day), Product (hierarchies Brand, Category)
//     Inventory: Warehouse (no hierarchy), Shelf (one hierarchy without levels)
//     Wide: Code (one level; members whose captions are 127 and 128 characters long)
//   the browser picks SERVER=Main;CUBE=Sales;USER=analyst;PWD=s3cret
std::string CatalogXml();
std::u16string Caption(size_t length);  // the captions of the cube Wide

std::u16string PlainConnection(std::u16string_view cube = u"Sales",
                               std::u16string_view password = u"s3cret");

class OlapEnvironment {
 public:
  OlapEnvironment();
  ~OlapEnvironment();
  const testsupport::TempDir& dir() const { return dir_; }

 private:
  testsupport::TempDir dir_;
  testsupport::TempRegistry registry_;
  testsupport::ScopedEnv catalog_;
};

// The provider's own count of live objects, for checking that every reference was released.
int32_t ProviderLiveObjects();
bool ProviderNameTaken(const std::u16string& name);

// Logon properties as the engine builds them.
void AddText(DbPropertyCollection& c, const char16_t* name, std::u16string_view value);
std::unique_ptr<DbLogonInfo> LogonOf(std::initializer_list<std::pair<const char16_t*, std::u16string>> values);
// The logon values of a stored string: server, cube and the stored connection string.
std::unique_ptr<DbLogonInfo> StoredLogon(std::u16string_view stored,
                                         std::u16string_view cube = u"Sales");

// Every test runs with the environment set up and the driver initialised.
class OlapTest : public ::testing::Test {
 protected:
  void SetUp() override;
  void TearDown() override;
  // Logs on to a cube with a "z"-stored string; the handle is logged off at the end.
  olapdriver::OlapServerHandle* Logon(std::u16string_view cube = u"Sales");

  std::unique_ptr<OlapEnvironment> env_;
  std::vector<olapdriver::OlapServerHandle*> handles_;
};

}  // namespace olaptest

extern "C" {
int32_t DbInitialize(const DbInitializationInfo*, const char16_t*, void*);
int32_t IsThreadSafe();
int32_t DbTerminate(const char16_t*, DbErrorInfo**);
int32_t DbGetInfo(void*, uint32_t, uint32_t*, void*);
int32_t DbFetchDatabaseType(const char16_t*, char16_t**, void*);
int32_t DbFetchServerName(olapdriver::OlapServerHandle*, char16_t**, void*);
int32_t DbMatchLogonInfo(DbLogonInfo*, DbLogonInfo*, void*, void*, const char16_t*,
                         DbMatchLogonInfoOptions*, uint16_t*);
int32_t DbFetchLogonUIInfo(olapdriver::OlapServerHandle*, DbLogonInfo*, const char16_t*,
                           const char16_t*, DbLogonInfo**, DbErrorInfo**);
int32_t DbUpdateLogonInfo(void*, DbLogonInfo*, DbLogonInfo**, void*, const char16_t*, void*);
int32_t DbLogonServer(DbLogonInfo*, DbLogonInfo**, void*, const char16_t*, const char16_t*,
                      olapdriver::OlapServerHandle**, DbErrorInfo**);
int32_t DbLogoffServer(olapdriver::OlapServerHandle*, DbErrorInfo**);
int32_t DbFetchTableList(olapdriver::OlapServerHandle*, void*, void*, uint16_t, DbTableInfo***,
                         uint32_t*, void*);
int32_t DbFetchTableInfo(olapdriver::OlapServerHandle*, const char16_t*, DbTableInfo**, void*);
int32_t DbFetchTableFields(olapdriver::OlapServerHandle*, DbTableInfo*, void*, void*, void*,
                           uint32_t*, DbFieldInfo***, void*);
int32_t DbExecuteQuery(olapdriver::OlapServerHandle*, void*, const DbQueryDefinition*, void*,
                       const char16_t*, void*, olapdriver::OlapRowset**, void*, DbErrorInfo**);
int32_t DbBindToField(olapdriver::OlapRowset*, const DbFieldBindingInfo*,
                      olapdriver::OlapFieldBinding***, DbErrorInfo**);
int32_t DbReadRecord(olapdriver::OlapRowset*, uint32_t, void*, const DbReadRecordOptions*,
                     DbErrorInfo**);
int32_t DbReadFieldValue(olapdriver::OlapRowset*, olapdriver::OlapFieldBinding**, void*, uint32_t,
                         void**, uint32_t*, uint16_t*, uint32_t*, uint32_t*, DbErrorInfo**);
int32_t DbCloseRowset(olapdriver::OlapRowset*, DbErrorInfo**);
int32_t DbFreeTableList(uint32_t*, DbTableInfo**);
int32_t DbFreeTableInfo(DbTableInfo*);
int32_t DbFreeFieldList(uint32_t, DbFieldInfo**);
int32_t DbFreeFieldValue(void*);
int32_t DbFreeString(char16_t*);
int32_t DbFreeLogonInfo(DbLogonInfo*);
}
