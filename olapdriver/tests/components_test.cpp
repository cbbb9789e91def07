// The component runtime and the file-based OLAP provider behind it.
#include <gtest/gtest.h>

#include <thread>

#include "comptr.h"
#include "olap/olapinterfaces.h"
#include "olapfixture.h"

using namespace olap;
using namespace olapdriver;
using namespace olaptest;

TEST(ComponentRuntime, CountedStringsKnowTheirLength) {
  // The length is passed explicitly because a search for the terminator would stop after "ab".
  BSTR s = SysAllocStringLen(u"ab\0cd", 5);  // an embedded zero is part of the text
  EXPECT_EQ(SysStringLen(s), 5u);
  EXPECT_EQ(SysStringByteLen(s), 10u);
  // The terminator sits behind the counted text: five characters count as 10 bytes, and the sixth
  // unit is zero.
  EXPECT_EQ(s[5], 0);
  SysFreeString(s);
  EXPECT_EQ(SysStringLen(nullptr), 0u);
  SysFreeString(nullptr);
}

TEST(ComponentRuntime, GuidsReadAndWriteTheirRegistryForm) {
  GUID g;
  // Lower-case digits are read, while writing gives upper case.
  ASSERT_EQ(CLSIDFromString("{9b1091b4-0887-49fd-9084-710cb1855e8c}", &g), S_OK);
  EXPECT_EQ(g, CLSID_ConnectionStringParser);
  EXPECT_EQ(StringFromGUID(g), "{9B1091B4-0887-49FD-9084-710CB1855E8C}");
  // The last group is one digit short here; the next case has a plus sign where a hyphen belongs.
  EXPECT_EQ(CLSIDFromString("{9b1091b4-0887-49fd-9084-710cb1855e8}", &g), E_INVALIDARG);
  EXPECT_EQ(CLSIDFromString("{9b1091b4+0887-49fd-9084-710cb1855e8c}", &g), E_INVALIDARG);
}

TEST(ComponentRuntime, CreationNeedsAnInitialisedThreadAndARegisteredClass) {
  OlapEnvironment env;  // initialises this thread only
  ComPtr<IOlapView> view;
  EXPECT_EQ(CoCreateInstance(CLSID_OlapView, nullptr, CLSCTX_INPROC_SERVER, IID_IOlapView, view.putVoid()), S_OK);
  EXPECT_TRUE(view);
  HRESULT other = S_OK;
  std::thread([&] {
    // Starting from a non-null value shows that a failed creation clears the pointer. The new
    // thread makes no OlapEnvironment of its own, so creation there must fail although the outer
    // thread is initialised.
    void* object = reinterpret_cast<void*>(1);
    other = CoCreateInstance(CLSID_OlapView, nullptr, CLSCTX_INPROC_SERVER, IID_IOlapView, &object);
    EXPECT_EQ(object, nullptr);
  }).join();
  EXPECT_EQ(other, CO_E_NOTINITIALIZED);
  void* object = nullptr;
  EXPECT_EQ(CoCreateInstance(MakeGuid("{00000000-1111-2222-3333-444444444444}"), nullptr,
                             CLSCTX_INPROC_SERVER, IID_IUnknown, &object),
            REGDB_E_CLASSNOTREG);
  // A class asked for an interface it does not have.
  EXPECT_EQ(CoCreateInstance(CLSID_OlapView, nullptr, CLSCTX_INPROC_SERVER, IID_IOlapConnection, &object),
            E_NOINTERFACE);
  EXPECT_EQ(object, nullptr);
  // The view must go before the count is taken; zero then also shows that the refused creations
  // left no object behind.
  view.reset();
  EXPECT_EQ(ProviderLiveObjects(), 0);
}

namespace {
HRESULT Open(IOlapConnection* c, const std::u16string& text) {
  // The variant only carries the pointer of `b`, so `b` has to live until open returns.
  Bstr b(text);
  VARIANT v;
  v.vt = VT_BSTR;
  v.bstrVal = b.get();
  return c->open(v, 1);
}
}  // namespace

TEST(OlapProvider, OpensOnlyWithTheCataloguesUserAndPassword) {
  OlapEnvironment env;
  // ASHOST and SI_DATABASE work in place of SERVER and CUBE. The refusals cover a wrong password,
  // a missing one, an unknown cube and an unknown server. In the last case the quotes pull
  // ";PWD=s3cret" into the user name, which leaves no password and a user the catalogue does not
  // have.
  const struct {
    std::u16string text;
    bool opens;
  } cases[] = {
      {PlainConnection(), true},
      {u"ASHOST=Main;SI_DATABASE=Sales;USER=analyst;PWD=s3cret", true},
      {PlainConnection(u"Sales", u"wrong"), false},
      {u"SERVER=Main;CUBE=Sales;USER=analyst", false},
      {PlainConnection(u"NoSuchCube"), false},
      {u"SERVER=Elsewhere;CUBE=Sales;USER=analyst;PWD=s3cret", false},
      // A quoted value is one value, whatever it holds.
      {u"SERVER=Main;CUBE=Sales;USER=analyst;PWD=\"s3cret\"", true},
      {u"SERVER=Main;CUBE=Sales;USER='analyst';PWD= \"s3cret\" ", true},
      {u"SERVER=Main;CUBE=Sales;USER=\"analyst;PWD=s3cret\"", false},
  };
  for (const auto& c : cases) {
    // Declared inside the loop so that each connection is released before the next case and before
    // the final count, whether or not it opened.
    ComPtr<IOlapConnection> connection;
    ASSERT_EQ(CoCreateInstance(CLSID_OlapConnection, nullptr, CLSCTX_INPROC_SERVER, IID_IOlapConnection,
                               connection.putVoid()),
              S_OK);
    EXPECT_EQ(SUCCEEDED(Open(connection.get(), c.text)), c.opens);
  }
  EXPECT_EQ(ProviderLiveObjects(), 0);
}

TEST(OlapProvider, AViewNameIsTakenWhileItsViewLives) {
  OlapEnvironment env;
  auto newView = [] {
    ComPtr<IOlapView> v;
    CoCreateInstance(CLSID_OlapView, nullptr, CLSCTX_INPROC_SERVER, IID_IOlapView, v.putVoid());
    return v;
  };
  // Both views must exist at once, since the name is refused only while another live view holds
  // it.
  ComPtr<IOlapView> first = newView(), second = newView();
  Bstr name(u"provider-test-view");
  EXPECT_EQ(first->setName(name.get()), S_OK);
  EXPECT_EQ(second->setName(name.get()), E_INVALIDARG);
  // Releasing the first view frees its name, with no separate call to give it up.
  first.reset();
  EXPECT_EQ(second->setName(name.get()), S_OK);
}
