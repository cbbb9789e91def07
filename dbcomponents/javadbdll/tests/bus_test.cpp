/*
 * Checks the data server's bus interface from the client side: first the generated type codes,
 * which need no server, then real server processes. The fixture starts a process, turns the
 * reference it publishes into a stub and opens the session on it. The rowset tests build on that
 * in a fixed order: logon fills in the server id, execute uses it and returns a rowset id, and the
 * reads use that id. Test switches reach the server through its environment, so they have to be
 * set before the process starts.
 */
#include <gtest/gtest.h>

#include "bustest_session.h"

namespace {

using javatest::LogonText;
using javatest::ServerProcess;
using javatest::Session;
using testsupport::ScopedEnv;
using testsupport::TempDir;
namespace zjs = ZUV::ZUVjavaserver;

TEST(BusContract, RepositoryIdsAndMemberOrder) {
  EXPECT_STREQ(zjs::JavaServer::_PD_repoId, "IDL:ZUV/ZUVjavaserver/JavaServer:1.0");
  EXPECT_STREQ(zdb::DbDLL::_PD_repoId, "IDL:ZUV/ZUVdbdll/DbDLL:1.0");
  EXPECT_STREQ(ZUV::ZUVvantalov::vantalov::_PD_repoId, "IDL:ZUV/ZUVvantalov/vantalov:1.0");

  struct Id {
    CORBA::TypeCode_ptr type;
    const char* id;
  } ids[] = {
      {zdb::_tc_DbValue, "IDL:ZUV/ZUVdbdll/DbValue:1.0"},
      {zdb::_tc_DbValue_TYPE, "IDL:ZUV/ZUVdbdll/DbValue_TYPE:1.0"},
      {zdb::_tc_DbQueryDefinition_TYPE1, "IDL:ZUV/ZUVdbdll/DbQueryDefinition_TYPE1:1.0"},
      {zdb::_tc_ColDesc, "IDL:ZUV/ZUVdbdll/ColDesc:1.0"},
      {zdb::_tc_datum_value, "IDL:ZUV/ZUVdbdll/datum_value:1.0"},
      {zdb::_tc_SeqRowData, "IDL:ZUV/ZUVdbdll/SeqRowData:1.0"},
      {zjs::_tc_JavaServerErrorInfo, "IDL:ZUV/ZUVjavaserver/JavaServerErrorInfo:1.0"},
      {ZUV::ZUVvantalov::_tc_ErrorInfo_TYPE, "IDL:ZUV/ZUVvantalov/ErrorInfo_TYPE:1.0"},
  };
  // The repository id is what identifies a type across the bus, so renaming a type or moving it to
  // another module in the interface definition shows up here.
  for (const Id& i : ids) EXPECT_STREQ(i.type->id(), i.id);

  // Enumerations travel as positions, so their lengths and spellings are the contract.
  EXPECT_EQ(zdb::_tc_DbError->member_count(), 49u);
  // Positions count from 0, so this is the 41st of 49 names. An enumerator inserted before it
  // would shift it and change the meaning of numbers exchanged with a peer.
  EXPECT_STREQ(zdb::_tc_DbError->member_name(40), "DBErr_InvalidJoinType");
  EXPECT_EQ(zdb::_tc_DbInfoType->member_count(), 36u);
  EXPECT_EQ(zdb::_tc_DbValueType->member_count(), 23u);
  EXPECT_EQ(zdb::_tc_col_type->member_count(), 23u);
  // The union keeps its member names, reserved words of other languages included.
  EXPECT_STREQ(zdb::_tc_datum_value->member_name(8), "bool");
  EXPECT_STREQ(zdb::_tc_datum_value->member_name(22), "null");
  // The two query halves: the second one has no size field, and one sort field travels.
  EXPECT_STREQ(zdb::_tc_DbQueryDefinition2->member_name(0), "nSortFields");
  // A size field would be of a plain integer kind; tk_alias says that the member right after
  // nSortFields is already a typedef.
  EXPECT_EQ(zdb::_tc_DbQueryDefinition2->member_type(1)->kind(), CORBA::tk_alias);
  EXPECT_STREQ(zdb::_tc_DbRelationshipInfo->member_name(3), "manditory");

  // A text that is no reference gives no server, and raises nothing.
  EXPECT_TRUE(CORBA::is_nil(objectbus::StringToJavaServer("IOR:not-a-reference")));
  EXPECT_TRUE(CORBA::is_nil(objectbus::StringToJavaServer("")));
  // Keeps any bus started by the conversions above from reaching the next test in this process.
  objectbus::ShutdownObjectBus();
}

TEST(DataServer, EndsAfterItsIdleTimeOutAndTakesItsReferenceWithIt) {
  TempDir dir("dataserver");
  const std::string ref = (dir.path() / "idle.ref").string();
  ServerProcess server(ref, /*timeoutSeconds=*/1);
  // The server must have published a reference first; otherwise the missing file at the end would
  // prove nothing.
  ASSERT_FALSE(server.reference().empty());
  // If the server never ends, waitpid leaves this -1 in place, and WIFEXITED rejects it because
  // its low seven bits are not zero.
  int status = -1;
  // WNOHANG makes waitpid return 0 while the child runs, so the loop ends as soon as the exit is
  // collected. 500 rounds of 10 ms bound the wait to about 5 s, against an idle time of 1 s.
  for (int i = 0; i < 500 && ::waitpid(server.pid(), &status, WNOHANG) == 0; ++i) {
    std::this_thread::sleep_for(std::chrono::milliseconds(10));
  }
  ASSERT_TRUE(WIFEXITED(status)) << "still running after 5 s";
  EXPECT_EQ(WEXITSTATUS(status), 0);
  EXPECT_FALSE(std::filesystem::exists(ref));
}

// One server process per test. The test body calls Connect itself, rather than SetUp doing it, so
// that a test can set its switches first.
class BusRoundTrip : public ::testing::Test {
 protected:
  // Starts a server (with whatever switches the environment holds) and connects to it.
  void Connect() {
    server_ = std::make_unique<ServerProcess>((dir_.path() / "server.ref").string());
    const std::string ior = server_->reference();
    ASSERT_FALSE(ior.empty());
    session_.server = objectbus::StringToJavaServer(ior);
    ASSERT_FALSE(CORBA::is_nil(session_.server));
    ASSERT_TRUE(OpenServerSession(session_.server.in(), kXmlSessionClass, kXmlDataSourceKind));
  }
  // The order matters. The session outlives this method, so its stub is dropped here while the bus
  // still runs; then the server process is let go, and the bus is shut down last.
  void TearDown() override {
    session_.server = zjs::JavaServer::_nil();
    server_.reset();
    objectbus::ShutdownObjectBus();
  }

  TempDir dir_{"busroundtrip"};
  std::unique_ptr<ServerProcess> server_;
  Session session_;
};

// The switch names only DbExecuteQuery, so the logon still succeeds. The refused query then brings
// a record three levels deep: native code 77, caused by 78, caused by the root.
TEST_F(BusRoundTrip, AnErrorRecordArrivesWithItsTreeOfCauses) {
  ScopedEnv errors("VANTA_DS_ERROR_OPS", "DbExecuteQuery");
  Connect();
  zdb::DbErrorInfo_var error;
  ASSERT_EQ(session_.logon(LogonText(javatest::kData + "library.xml"), error), 0u);
  CORBA::ULong rowset = 0;
  EXPECT_EQ(session_.execute(u"book", rowset, error), static_cast<CORBA::ULong>(zdb::DbErr_VendorError));
  EXPECT_EQ(error->errCode, zdb::DbErr_VendorError);
  EXPECT_EQ(objectbus::FromBusText(error->errmsg), u"Injected failure in DbExecuteQuery");
  EXPECT_EQ(error->nativeCode, 77);
  ASSERT_EQ(error->childError.length(), 1u);
  const zdb::DbErrorInfo& cause = error->childError[0];
  EXPECT_EQ(cause.errCode, zdb::DbErr_FileCouldNotBeOpened);
  EXPECT_EQ(cause.nativeCode, 78);
  ASSERT_EQ(cause.childError.length(), 1u);
  const zdb::DbErrorInfo& root = cause.childError[0];
  EXPECT_EQ(root.errCode, zdb::DbErr_FileDoesNotExist);
  EXPECT_EQ(objectbus::FromBusText(root.errmsg), u"root cause \u0645\u0644\u0641");
  // The top bit is set, so the cast compares the 32 bits whether or not the field is signed.
  EXPECT_EQ(static_cast<uint32_t>(root.nativeCode), 0x80000001u);
  // The tree ends with an empty sequence of causes, not with a special record.
  EXPECT_EQ(root.childError.length(), 0u);

  // The driver's list carries the top record's text and native code.
  try {
    // Has to throw. The list holds one entry although the record has two causes below it: only the
    // top level becomes an entry.
    RaiseRemoteError(error.in());
    ADD_FAILURE() << "no error raised";
  } catch (const ErrorArray& list) {
    ASSERT_EQ(list.size(), 1u);
    EXPECT_EQ(list[0].message, u"Injected failure in DbExecuteQuery");
    EXPECT_EQ(list[0].nativeCode, 77);
  }
}

// The schema is what gives the fields their types. The table has three rows, read in batches of
// two: 2 rows, then 1 with the end flag, then none.
TEST_F(BusRoundTrip, RowsArriveTypedAndUnsignedValuesKeepTheirBits) {
  Connect();
  zdb::DbErrorInfo_var error;
  ASSERT_EQ(session_.logon(LogonText(javatest::kData + "library.xml", javatest::kData + "library.xsd"),
                           error),
            0u);
  CORBA::ULong rowset = 0;
  ASSERT_EQ(session_.execute(u"book", rowset, error), 0u);

  CORBA::ULong count = 0;
  zdb::SeqDbFieldInfos_var fields;
  ASSERT_EQ(session_.server->DbFetchRowsetFields(rowset, count, fields.out(), error.out()), 0u);
  std::vector<std::u16string> names;
  for (CORBA::ULong i = 0; i < fields->length(); ++i) {
    names.push_back(objectbus::FromBusText(fields[i].name));
  }
  // The checks below address fields by position in this order: 2 is the title, 4 the copies, 5 the
  // price, 6 the date, 7 the availability and 8 the note.
  EXPECT_EQ(names, (std::vector<std::u16string>{u"id", u"lang", u"title", u"pages", u"copies",
                                                u"price", u"published", u"available", u"note"}));
  EXPECT_EQ(MapRemoteColumnType(fields[4].fieldType), static_cast<uint32_t>(int32uValue));

  zdb::SeqRowData_var rows;
  CORBA::Boolean end = false;
  ASSERT_EQ(session_.server->DbReadNRecords(rowset, 2, rows.out(), count, end, error.out()), 0u);
  EXPECT_EQ(count, 2u);
  EXPECT_FALSE(end);
  const zdb::RowData& first = rows[0];
  EXPECT_EQ(first[0].s32(), 1);
  EXPECT_EQ(objectbus::FromBusText(first[2].text()), u"كتاب الأيتام");
  // 3000000000 is above the signed limit of 2147483647; read as signed it would be -1294967296.
  // The cast compares the bits.
  EXPECT_EQ(static_cast<uint32_t>(first[4].u32()), 3000000000u);
  EXPECT_DOUBLE_EQ(first[5].number(), 12.5);
  // The discriminator is checked before the member is read, since a union accessor is valid only
  // for the member that is set.
  EXPECT_EQ(first[6]._d(), zdb::ct_date);
  EXPECT_EQ(first[6].date().month, 1);  // months counted from 0
  EXPECT_TRUE(first[7]._cxx_bool());
  EXPECT_EQ(first[8]._d(), zdb::ct_null);
  EXPECT_EQ(rows[1][5]._d(), zdb::ct_null);  // "oops" is no decimal

  // Passing rows.out() releases the previous batch, so `first`, a reference into it, must not be
  // used from here on.
  ASSERT_EQ(session_.server->DbReadNRecords(rowset, 2, rows.out(), count, end, error.out()), 0u);
  EXPECT_EQ(count, 1u);
  EXPECT_TRUE(end);
  // 2147483648 is 2^31, the smallest value that no longer fits a signed 32-bit integer.
  EXPECT_EQ(static_cast<uint32_t>(rows[0][4].u32()), 2147483648u);

  // After the end an empty batch still carries its count and the end flag.
  ASSERT_EQ(session_.server->DbReadNRecords(rowset, 2, rows.out(), count, end, error.out()), 0u);
  EXPECT_EQ(rows->length(), 0u);
  EXPECT_EQ(count, 0u);
  EXPECT_TRUE(end);
  EXPECT_EQ(session_.server->DbCloseRowset(rowset, error.out()), 0u);
}

// Logon, query and DbFreeTableInfo all go through the same published reference, so the redirection
// has to hold for more than the first call.
TEST_F(BusRoundTrip, AForwardedReferenceIsFollowed) {
  ScopedEnv forward("VANTA_DS_FORWARD", "1");
  Connect();
  // The published object has no servant of its own: every answer comes from the target.
  zdb::DbErrorInfo_var error;
  EXPECT_EQ(session_.logon(LogonText(javatest::kData + "library.xml"), error), 0u);
  CORBA::ULong rowset = 0;
  EXPECT_EQ(session_.execute(u"book", rowset, error), 0u);
  EXPECT_EQ(session_.server->DbFreeTableInfo(zdb::DbTableInfo()), 0u);
}

TEST_F(BusRoundTrip, WebServiceListsComeFromALocalDescription) {
  Connect();
  // A request is a run of name=value entries, each closed by U+0006. The answers close each name
  // the same way, the last one included.
  const std::u16string url = u"WebServiceUrl=file://" +
                             plat::Utf8ToUtf16(javatest::kData + "donations.wsdl") + u"\u0006";
  // Each case narrows the one before it: the address alone lists services, a service added lists
  // its ports, and a port added lists its methods.
  struct Case {
    std::u16string name, request, answer;
  } cases[] = {
      {u"WEBSERVICES", url, u"Donations\u0006Archive\u0006"},
      {u"PORTS", url + u"Service=Donations\u0006", u"DonationsSoap\u0006DonationsSoap12\u0006"},
      {u"METHODS", url + u"Service=Donations\u0006Port=DonationsSoap\u0006",
       u"ListDonors\u0006ListReceipts\u0006"},
  };
  for (const Case& c : cases) {
    CORBA::WString_var name = objectbus::ToBusText(c.name);
    CORBA::WString_var request = objectbus::ToBusText(c.request);
    CORBA::WString_var empty = objectbus::ToBusText(u"");
    CORBA::WString_var reply;
    zdb::DbErrorInfo_var error;
    // Both ids are 0xFFFFFFFF, the value a Session holds before its logon: these lists are
    // answered without one.
    EXPECT_EQ(session_.server->DbHandleUIPropertyRequest(0xFFFFFFFF, 0xFFFFFFFF, name.in(),
                                                         request.in(), empty.in(), empty.in(),
                                                         reply.out(), error.out()),
              0u);
    EXPECT_EQ(objectbus::FromBusText(reply.in()), c.answer);
  }
}

}  // namespace
