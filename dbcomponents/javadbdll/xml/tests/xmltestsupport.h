// Fixtures of the driver's tests: logon collections, a driver started against a data server
// that the test's own `java` runs, and a rowset filled by hand.
#pragma once

#include <gtest/gtest.h>

#include <string>
#include <utility>
#include <vector>

#include "javatestsupport.h"
#include "plat/text.h"
#include "xmldriver.h"

namespace xmltest {

using Props = std::vector<std::pair<std::u16string, std::u16string>>;

inline std::u16string U(const std::string& s) { return plat::Utf8ToUtf16(s); }
inline std::string N(std::u16string_view s) { return plat::Utf16ToUtf8(s); }

// Text properties, in order; a name starting with "?" is a truth value ("?Specify Schema"
// = "1" or "0").
inline void AddProps(DbPropertyCollection& c, const Props& props) {
  for (const auto& [name, value] : props) {
    if (!name.empty() && name[0] == u'?') {
      uint16_t flag = value == u"1" ? 1 : 0;
      DbValue v(booleanValue, &flag, 1);
      c.addProperty(name.substr(1).c_str(), nullptr, nullptr, booleanValue, 0, &v);
    } else {
      DbValue v(stringValue, const_cast<char16_t*>(value.c_str()), 1);
      c.addProperty(name.c_str(), nullptr, nullptr, stringValue, 0, &v);
    }
  }
}

inline std::unique_ptr<DbPropertyCollection> Collection(const Props& props) {
  auto c = std::make_unique<DbPropertyCollection>();
  AddProps(*c, props);
  return c;
}

// The driver initialised (and terminated at the end) with a data server started by the
// test's `java`, batches of `batch` rows.
class DriverRun {
 public:
  explicit DriverRun(int batch = 100) {
    javatest::WriteText(setup_.folder() / "VantaConfig.xml",
                        "<Javaserver-configuration><DataDriverCommon>"
                        "<JavaDir>" + setup_.bin().string() + "</JavaDir>"
                        "<IORFileLocation>" + setup_.folder().string() + "</IORFileLocation>"
                        "</DataDriverCommon><XML><CacheRowSetSize>" + std::to_string(batch) +
                        "</CacheRowSetSize><PreReadNBytes>5000</PreReadNBytes></XML>"
                        "</Javaserver-configuration>");
    setup_.javaRunsServer();
    DbInitializationInfo info;
    EXPECT_EQ(DbInitialize(&info, u"", nullptr), 0);
  }
  ~DriverRun() { DbTerminate(u"", nullptr); }

  const javatest::DriverSetup& setup() const { return setup_; }
  std::filesystem::path folder() const { return setup_.folder(); }

 private:
  javatest::DriverSetup setup_;
};

// A logon as the engine makes it; the handle is logged off at the end.
struct Logon {
  DbLogonInfo info;
  DbLogonInfo* updated = nullptr;
  DbServerHandle* server = nullptr;
  DbErrorInfo* error = nullptr;
  int32_t status = -1;

  explicit Logon(const Props& props) { AddProps(*info.logonProperties, props); }
  int32_t run() {
    DbFreeLogonInfo(updated);
    updated = nullptr;
    DbFreeErrorInfo(error);
    error = nullptr;
    status = DbLogonServer(&info, &updated, nullptr, u"", u"en-US", &server, &error);
    return status;
  }
  ~Logon() {
    DbFreeLogonInfo(updated);
    DbFreeErrorInfo(error);
    if (server != nullptr) DbLogoffServer(server, nullptr);
  }
};

inline Props LocalLibrary() {
  return {{u"Local XML File", U(javatest::kData + "library.xml")},
          {u"Local Schema File", U(javatest::kData + "library.xsd")}};
}

}  // namespace xmltest
