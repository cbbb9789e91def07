/*
 * Checks how the driver's values and types take their bus form, and what happens around a remote
 * call when the server fails. The conversion and lookup tests run without a server. The RemoteCall
 * tests hand CallJavaServer a callable that receives the stub and the error record, then watch the
 * status, the shared reference g_javaServerRef and the number of launches. A call that breaks
 * empties that reference, and the next call, finding none, starts a new server.
 */
#include "javaapi.h"

#include <gtest/gtest.h>

#include "bustest_session.h"
#include "plat/oleconv.h"

namespace {

using javatest::DriverSetup;

// The numbers up to 11 sampled here stay as they are, 12 joins 13, and 19 to 21 move to 100, 101
// and 250. From 22 on the answer is 255, so even 4000000000 has a defined result.
TEST(RemoteColumnTypes, MapToDriverFieldTypes) {
  const std::pair<uint32_t, uint32_t> cases[] = {
      {0, 0},     {6, 6},     {11, 11},   {12, 13},   {13, 13},  {14, 14},
      {18, 18},   {19, 100},  {20, 101},  {21, 250},  {22, 255}, {4000000000u, 255},
  };
  for (auto [remote, driver] : cases) {
    EXPECT_EQ(MapRemoteColumnType(remote), driver) << remote;
  }
}

// The caller owns the property and has to delete it.
DbProperty* Named(const char16_t* name) {
  auto* p = new DbProperty();
  p->propertyName = CopyWideString(name);
  p->dataType = stringValue;
  return p;
}

TEST(FindTabProperty, FindsTheLastMatchAmongTheTabsOrElseTheWholeCollection) {
  const char16_t* names[] = {u"User ID", u"UserId"};
  CJavaApi api;

  DbPropertyCollection plain;
  DbProperty* first = Named(u"user id");
  first->setStringValue(u"first");
  plain.addProperty(first);
  DbProperty* second = Named(u"USERID");
  second->setStringValue(u"second");
  plain.addProperty(second);
  // Deleting the originals before the search shows that the collection keeps copies of its own.
  delete first;
  delete second;
  // The caller owns the result. Both properties match when letter case is ignored ("user id" as
  // "User ID", "USERID" as "UserId"), and the later one wins.
  std::unique_ptr<DbProperty> found(api.findTabProperty(&plain, names, 2));
  ASSERT_NE(found, nullptr);
  EXPECT_EQ(found->getValueAsString(), u"second");
  // An empty or null list of names finds nothing.
  EXPECT_EQ(api.findTabProperty(&plain, names, 0), nullptr);
  EXPECT_EQ(api.findTabProperty(&plain, nullptr, 2), nullptr);

  // With a tab group, only the tab's properties are searched.
  DbPropertyCollection dialog;
  // The tree is built from the inside out: addProperty takes a copy, so the page must already hold
  // its tab group and the property in it.
  DbProperty page;
  page.propertyName = CopyWideString(u"Page");
  DbProperty tabs;
  tabs.propertyName = CopyWideString(u"PropInfo_TabProperties");
  DbProperty inTab;
  inTab.propertyName = CopyWideString(u"UserId");
  inTab.dataType = stringValue;
  inTab.setStringValue(u"tab");
  tabs.addChildProperty(&inTab);
  page.addChildProperty(&tabs);
  dialog.addProperty(&page);
  // This one also matches and comes last, so a search of the whole collection would return
  // "outside".
  DbProperty outside;
  outside.propertyName = CopyWideString(u"User ID");
  outside.dataType = stringValue;
  outside.setStringValue(u"outside");
  dialog.addProperty(&outside);
  found.reset(api.findTabProperty(&dialog, names, 2));
  ASSERT_NE(found, nullptr);
  EXPECT_EQ(found->getValueAsString(), u"tab");
}

// Extraction from an Any succeeds only for the type that was inserted, so each ASSERT_TRUE below
// checks the bus type as well as reading the value.
TEST(CopyValueToRemote, EachTypeTakesItsBusForm) {
  zdb::DbValue remote;
  // A null value still fills the record: a text inside the Any, marked as a single string value.
  CopyValueToRemote(remote, nullptr);
  const CORBA::WChar* text = nullptr;
  ASSERT_TRUE(remote.value >>= text);
  EXPECT_EQ(remote.dataType, zdb::stringValue);
  EXPECT_EQ(remote.valueKind, zdb::DbSingleValueKind);

  char16_t word[] = u"زكاة";
  DbValue s(stringValue, word, 1);
  CopyValueToRemote(remote, &s);
  // The extracted pointer belongs to the Any and is valid only until the next copy into `remote`.
  ASSERT_TRUE(remote.value >>= text);
  EXPECT_EQ(objectbus::FromBusText(text), u"زكاة");

  int64_t money = 25000;
  DbValue currency(currencyValue, &money, 1);
  CopyValueToRemote(remote, &currency);
  ASSERT_TRUE(remote.value >>= text);
  // A currency value travels as an empty text; only dataType still tells what it was.
  EXPECT_EQ(objectbus::FromBusText(text), u"");
  EXPECT_EQ(remote.dataType, zdb::currencyValue);

  uint32_t big = 3000000000u;
  DbValue u32(int32uValue, &big, 1);
  CopyValueToRemote(remote, &u32);
  CORBA::ULong ul = 0;
  ASSERT_TRUE(remote.value >>= ul);
  EXPECT_EQ(ul, 3000000000u);

  DbDateTime when(2004, 2, 15, 12, 0, 0, 0);
  DbValue date(datetimeValue, &when, 1);
  CopyValueToRemote(remote, &date);
  CORBA::Double d = 0;
  ASSERT_TRUE(remote.value >>= d);
  EXPECT_DOUBLE_EQ(d, when.toVariantTime());

  plat::Decimal dec{};
  ASSERT_TRUE(plat::DecimalFromString(u"1234.5", dec));
  DbValue decimal(decimalValue, &dec, 1);
  CopyValueToRemote(remote, &decimal);
  // A decimal travels in single precision. 1234.5 is exact in binary, so nothing is lost here.
  CORBA::Float f = 0;
  ASSERT_TRUE(remote.value >>= f);
  EXPECT_FLOAT_EQ(f, 1234.5f);

  int8_t small = 'A';
  DbValue i8(int8sValue, &small, 1);
  CopyValueToRemote(remote, &i8);
  const char* narrow = nullptr;
  // The bound 0 stands for an unbounded string: a signed 8-bit value travels as a text of one
  // character.
  ASSERT_TRUE(remote.value >>= CORBA::Any::to_string(narrow, 0));
  EXPECT_STREQ(narrow, "A");
}

// The protocol against a real server started through the driver's own start.
TEST(RemoteCall, AThrowingCallGivesFourEmptiesTheReferenceAndTheNextCallRestarts) {
  DriverSetup setup;
  setup.javaRunsServer();
  // This operation needs no logon, so the same callable works on a freshly started server each
  // time.
  auto typeOf = [](ZUV::ZUVjavaserver::JavaServer_ptr server, zdb::DbErrorInfo_out error) {
    CORBA::WString_var locale = objectbus::ToBusText(u"");
    CORBA::WString_var type;
    return server->DbFetchDatabaseType(locale.in(), type.out(), error);
  };

  zdb::DbErrorInfo_var error;
  ASSERT_EQ(CallJavaServer(typeOf, error), 0u);
  EXPECT_EQ(error->errCode, zdb::DbErr_NoError);
  EXPECT_EQ(setup.launchCount(), 1);
  const std::vector<pid_t> children = GetJavaServer()->children();
  ASSERT_EQ(children.size(), 1u);

  // The server dies; the next call meets a broken connection.
  ::kill(children[0], SIGKILL);
  // SIGKILL gives the server no chance to withdraw its reference, so the driver still calls the
  // dead process. The exception is turned into status 4 with an error record, and the reference is
  // emptied.
  EXPECT_EQ(CallJavaServer(typeOf, error), 4u);
  EXPECT_EQ(error->errCode, zdb::DbErr_Unexpected);
  EXPECT_TRUE(g_javaServerRef.empty());
  EXPECT_THROW(RaiseRemoteError(error.in()), ErrorArray);

  EXPECT_EQ(CallJavaServer(typeOf, error), 0u);
  // One launch for the first call and one for the call after the failure.
  EXPECT_EQ(setup.launchCount(), 2);
  EXPECT_FALSE(g_javaServerRef.empty());
}

// The status is the same 4 as for a broken connection; the flag shows that the callable never ran.
TEST(RemoteCall, AServerThatCannotStartGivesFourWithoutCalling) {
  DriverSetup setup;  // no `java`
  bool called = false;
  zdb::DbErrorInfo_var error;
  EXPECT_EQ(CallJavaServer(
                [&](ZUV::ZUVjavaserver::JavaServer_ptr, zdb::DbErrorInfo_out) -> CORBA::ULong {
                  called = true;
                  return 0;
                },
                error),
            4u);
  EXPECT_FALSE(called);
  EXPECT_EQ(error->errCode, zdb::DbErr_Unexpected);
}

}  // namespace
