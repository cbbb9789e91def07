/*
 * Builds the world the OLAP tests run in and the logon data they pass to the driver. An
 * OlapEnvironment writes the catalogue to a temporary directory, points the registry and an
 * environment variable at the provider and the catalogue, and initialises the component runtime on
 * the current thread. OlapTest puts driver initialisation on top of that, and Logon turns a plain
 * connection string into a stored one, logs on with it and keeps the handle. Teardown runs the
 * other way: handles, driver, check for live provider objects, then the environment.
 */
#include "olapfixture.h"

#include <dlfcn.h>

#include <fstream>

#include "olap/olapinterfaces.h"
#include "plat/text.h"
#include "storedtext.h"

namespace olaptest {

// Marks both ends, so that a lost first or last character shows: Caption(4) is "CxxE". The length
// must be at least 1, because length - 1 would wrap round at 0, and at least 2 for both marks to
// appear.
std::u16string Caption(size_t length) {
  std::u16string text = u"C" + std::u16string(length - 1, u'x');
  text.back() = u'E';
  return text;
}

// Tests rely on the exact content: the four days under Time are the four rows they expect, in this
// order. The raw string is interrupted twice to insert the long captions, converted to UTF-8 to
// suit the XML declaration.
std::string CatalogXml() {
  const std::string c127 = plat::Utf16ToUtf8(Caption(127));
  const std::string c128 = plat::Utf16ToUtf8(Caption(128));
  return R"(<?xml version="1.0" encoding="UTF-8"?>
<olap browse="SERVER=Main;CUBE=Sales;USER=analyst;PWD=s3cret">
  <server name="Main" user="analyst" password="s3cret">
    <cube name="Sales">
      <dimension name="Time">
        <hierarchy name="Time">
          <level name="Year"/><level name="Month"/><level name="Day"/>
          <member name="2001" caption="2001" long="Year 2001">
            <member name="2001-01" caption="Jan" long="January 2001">
              <member name="2001-01-01" caption="1" long="1 January 2001"/>
              <member name="2001-01-02" caption="2" long="2 January 2001"/>
            </member>
            <member name="2001-02" caption="Feb" long="February 2001">
              <member name="2001-02-01" caption="1" long="1 February 2001"/>
            </member>
          </member>
          <member name="2002" caption="2002" long="Year 2002">
            <member name="2002-01" caption="Jan" long="January 2002">
              <member name="2002-01-01" caption="1" long="1 January 2002"/>
            </member>
          </member>
        </hierarchy>
      </dimension>
      <dimension name="Product">
        <hierarchy name="Brand">
          <level name="Brand"/><level name="Item"/>
          <member name="b1" caption="Acme" long="Acme Ltd"><member name="i1" caption="Anvil"/></member>
        </hierarchy>
        <hierarchy name="Category">
          <level name="Category"/>
          <member name="k1" caption="Tools"/>
        </hierarchy>
      </dimension>
    </cube>
    <cube name="Inventory">
      <dimension name="Warehouse"/>
      <dimension name="Shelf"><hierarchy name="Shelf"/></dimension>
    </cube>
    <cube name="Wide">
      <dimension name="Code">
        <hierarchy name="Code">
          <level name="Code"/>
          <member name="a" caption=")" + c127 + R"("/>
          <member name="b" caption=")" + c128 + R"("/>
        </hierarchy>
      </dimension>
    </cube>
  </server>
</olap>
)";
}

std::u16string PlainConnection(std::u16string_view cube, std::u16string_view password) {
  return u"SERVER=Main;CUBE=" + std::u16string(cube) + u";USER=analyst;PWD=" +
         std::u16string(password);
}

namespace {
std::string RegistryText() {
  std::string text;
  for (const CLSID& clsid : {olap::CLSID_ConnectionStringParser, olap::CLSID_ConnectionBrowser,
                             olap::CLSID_OlapConnection, olap::CLSID_OlapView}) {
    // Writes one key per component class, with the provider's path as its default value.
    // OLAP_PROVIDER_PATH must be a string literal, as it is joined to its neighbours at compile
    // time.
    text += "[HKLM\\" + InprocServerKey(clsid) + "]\n@=" OLAP_PROVIDER_PATH "\n";
  }
  return text;
}

std::string WriteCatalog(const testsupport::TempDir& dir) {
  const std::string path = dir.slash() + "catalog.xml";
  // The unnamed stream is closed at the end of this statement, so the file is complete before its
  // path is returned.
  std::ofstream(path, std::ios::binary) << CatalogXml();
  return path;
}

template <typename F>
F ProviderSymbol(const char* name) {
  // RTLD_NOLOAD finds the provider only if it is already loaded, so asking for a count does not
  // load it. dlclose gives back just the reference taken here; the returned function stays valid
  // as long as something else keeps the module loaded.
  void* module = dlopen(OLAP_PROVIDER_PATH, RTLD_NOW | RTLD_NOLOAD);
  if (!module) return nullptr;
  auto f = reinterpret_cast<F>(dlsym(module, name));
  dlclose(module);
  return f;
}
}  // namespace

// Members are initialised in the order the class declares them, and WriteCatalog needs dir_ to
// exist, so dir_ must stay declared before catalog_. The runtime starts once all three are ready.
OlapEnvironment::OlapEnvironment()
    : dir_("olap"), registry_(RegistryText()), catalog_("VANTA_OLAP_CATALOG", WriteCatalog(dir_)) {
  CoInitialize(nullptr);
}

// The body runs before the members are destroyed, so the registry and catalogue are still there
// while the runtime shuts down.
OlapEnvironment::~OlapEnvironment() { CoUninitialize(); }

// Gives 0 as well when the provider is not loaded, since it can then hold no objects.
int32_t ProviderLiveObjects() {
  auto f = ProviderSymbol<int32_t (*)()>("VantaOlapProviderLiveObjects");
  return f ? f() : 0;
}

bool ProviderNameTaken(const std::u16string& name) {
  auto f = ProviderSymbol<int32_t (*)(const char16_t*)>("VantaOlapProviderNameTaken");
  return f && f(name.c_str()) != 0;
}

void AddText(DbPropertyCollection& c, const char16_t* name, std::u16string_view value) {
  DbValue v(stringValue);
  // A view need not end in a terminator, so the text is copied to a string whose c_str() does.
  const std::u16string text(value);
  v.setSingleValue(stringValue, const_cast<char16_t*>(text.c_str()), 1);
  c.addProperty(name, nullptr, nullptr, stringValue, 0, &v);
}

std::unique_ptr<DbLogonInfo> LogonOf(
    std::initializer_list<std::pair<const char16_t*, std::u16string>> values) {
  auto info = std::make_unique<DbLogonInfo>();
  // Properties are added in the order of the list, one for each pair, including those with an
  // empty value.
  for (const auto& [name, value] : values) AddText(*info->logonProperties, name, value);
  return info;
}

std::unique_ptr<DbLogonInfo> StoredLogon(std::u16string_view stored, std::u16string_view cube) {
  return LogonOf({{u"PreQEServerName", u"Main"},
                  {u"PreQEDatabaseName", std::u16string(cube)},
                  {u"PreQEConnectionString", std::u16string(stored)}});
}

void OlapTest::SetUp() {
  env_ = std::make_unique<OlapEnvironment>();
  ASSERT_EQ(DbInitialize(nullptr, nullptr, nullptr), 0);
}

void OlapTest::TearDown() {
  // Handles must go before the driver is terminated, and the count is read after both but while
  // env_ still keeps the runtime initialised. Otherwise references still in use, or a provider
  // already unloaded, would distort it.
  for (auto* h : handles_) DbLogoffServer(h, nullptr);
  DbTerminate(nullptr, nullptr);
  EXPECT_EQ(ProviderLiveObjects(), 0) << "a component reference was not released";
  env_.reset();
}

olapdriver::OlapServerHandle* OlapTest::Logon(std::u16string_view cube) {
  auto logon = StoredLogon(olapdriver::EncodeStoredText(PlainConnection(cube)), cube);
  DbLogonInfo* updated = nullptr;
  olapdriver::OlapServerHandle* handle = nullptr;
  // Uses EXPECT because the fatal ASSERT form needs a function returning void. After a failed
  // logon the handle may be null, so callers check it. A returned handle is logged off by TearDown
  // and must not be logged off by the test as well.
  EXPECT_EQ(DbLogonServer(logon.get(), &updated, nullptr, nullptr, u"", &handle, nullptr), 0);
  DbFreeLogonInfo(updated);
  if (handle) handles_.push_back(handle);
  return handle;
}

}  // namespace olaptest
