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

