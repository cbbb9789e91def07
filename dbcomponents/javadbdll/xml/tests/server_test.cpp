// The exports that reach the data server: logon and logoff, the schema fetches, and rowsets
// read in batches, against a real data server started through the test's `java`.
#include <signal.h>

#include <fstream>

#include "javaserver.h"
#include "resdllmanager.h"
#include "xmltestsupport.h"

using namespace xmltest;
using testsupport::ScopedEnv;

namespace {

// A file of `n` records "r" with their number, as a table of one column.
std::string Numbers(const std::filesystem::path& folder, int n) {
  const std::filesystem::path file = folder / "numbers.xml";
  std::ofstream out(file);
  out << "<numbers>";
  for (int i = 1; i <= n; ++i) out << "<r><n>" << i << "</n></r>";
  out << "</numbers>";
  return file.string();
}

std::unique_ptr<DbQueryDefinition> TableQuery(const char16_t* table) {
  auto q = std::make_unique<DbQueryDefinition>();
  q->nTables = 1;
  q->tables = new DbTableInfo*[1]{new DbTableInfo};
  q->tables[0]->tableName = CopyWideString(table);
  return q;
}

// The rowset starts as null, so a failed query returns null and the caller tells the reason from
// status. The query definition is destroyed on return, so the rowset must not depend on it
// afterwards.
DbRowsetHandle* Execute(DbServerHandle* server, const char16_t* table, int32_t& status,
                        DbErrorInfo** error = nullptr) {
  auto q = TableQuery(table);
  DbRowsetHandle* rowset = nullptr;
  status = DbExecuteQuery(server, nullptr, q.get(), nullptr, u"SELECT", nullptr, &rowset, nullptr, error);
  return rowset;
}

// Without a schema every field of a file is text.
std::u16string ReadText(DbRowsetHandle* rowset, DbFieldBinding* b) {
  uint16_t isNull = 0;
  // The 32 is the size of text in bytes, 16 characters of two bytes. It goes in twice: by value as
  // the size wanted and by address as the size of the buffer, which the call may overwrite.
  uint32_t type = 0, owner = 0, size = 32;
  char16_t text[16] = {};
  void* buffer = text;
  EXPECT_EQ(DbReadFieldValue(rowset, b, nullptr, size, &buffer, &size, &isNull, &type, &owner, nullptr), 0);
  // The pointer must come back unchanged: the text was written into the local array, so there is
  // no driver buffer to free.
  EXPECT_EQ(buffer, text);
  EXPECT_EQ(type, stringValue);
  return text;
}

}  // namespace

TEST(Logon, ALocalFileLogsOnAndASecondLogonReusesTheHandle) {
  // Declared before the logon, so it is destroyed after it and the driver is still up while the
  // logon is torn down. The tests below keep the same order.
  DriverRun run;
  Logon logon(LocalLibrary());
  ASSERT_EQ(logon.run(), 0) << (logon.error ? N(logon.error->errmsg) : "");
  DbServerHandle* h = logon.server;
  ASSERT_NE(h, nullptr);
  EXPECT_NE(h->remoteServerId, kNewRemoteServer);
  EXPECT_EQ(h->quoteChar, u'"');
  uint32_t quotes = 0;
  EXPECT_EQ(DbGetInfo(h, 18, &quotes, nullptr), 0);
  // Both 16-bit halves hold 0x22, the double quote that quoteChar has above.
  EXPECT_EQ(quotes, 0x00220022u);
  EXPECT_EQ(h->serverName, U(javatest::kData + "library.xml") + u" " + U(javatest::kData + "library.xsd"));
  EXPECT_EQ(h->localeName, u"en-US");
  EXPECT_EQ(h->dataSourceType, XMLDataSourceType_FromLocal);
  ASSERT_NE(logon.updated, nullptr);
  EXPECT_EQ(logon.updated->logonProperties->nProperties, 2u);
  uint32_t count = 9;
  // The pointer is preset to an address that could not be a result. With no parameters the call
  // must set count from 9 to 0 and leave the pointer as it was, so a caller has to go by count.
  DbParameterInfo** parameters = reinterpret_cast<DbParameterInfo**>(&count);
  EXPECT_EQ(DbGetConnectionParameters(h, nullptr, &count, &parameters, nullptr), 0);
  EXPECT_EQ(count, 0u);
  EXPECT_EQ(parameters, reinterpret_cast<DbParameterInfo**>(&count));

  const uint32_t id = h->remoteServerId;
  EXPECT_EQ(logon.run(), 0);
  EXPECT_EQ(logon.server, h);
  EXPECT_EQ(h->remoteServerId, id);
}

TEST(Logon, MissingOrEmptyLogonInformationIsRefused) {
  DriverRun run;
  DbLogonInfo empty;
  DbLogonInfo* updated = nullptr;
  DbServerHandle* server = nullptr;
  EXPECT_EQ(DbLogonServer(&empty, &updated, nullptr, u"", u"", &server, nullptr), DbErr_LogonFailed);
  EXPECT_EQ(updated, nullptr);
  EXPECT_EQ(server, nullptr);
  EXPECT_EQ(DbLogonServer(nullptr, &updated, nullptr, u"", u"", &server, nullptr), DbErr_InvalidArgument);
  // Both after the server was started.
  EXPECT_FALSE(g_javaServerRef.empty());
}

TEST(Logon, AMissingFileIsTheServersToRefuse) {
  DriverRun run;
  Logon logon(Props{{u"Local XML File", u"/no/such/file.xml"}});
  EXPECT_EQ(logon.run(), DbErr_LogonFailed);
  ASSERT_NE(logon.error, nullptr);
  EXPECT_EQ(logon.error->errCode, DbErr_LogonFailed);
  EXPECT_NE(N(logon.error->errmsg).find("/no/such/file.xml"), std::string::npos);
  EXPECT_NE(logon.server, nullptr);  // made and filled, for the engine to log off
}

TEST(Logon, HttpParametersBecomeConnectionParameters) {
  DriverRun run;
  Logon logon({{u"Http(s) XML URL", u"http://srv/data.xml"},
               {u"year", u"@prompt('Year','N',{'2001','2002'},MULTI,FREE)"},
               {u"lang", u"en"}});
  // No network here: the server refuses, but the handle has its parameters.
  EXPECT_EQ(logon.run(), DbErr_LogonFailed);
  // A refused logon still hands out the handle, and the calls below use it as if the logon had
  // succeeded, so a caller must look at the status.
  DbServerHandle* h = logon.server;
  ASSERT_NE(h, nullptr);
  EXPECT_EQ(h->dataSourceType, XMLDataSourceType_FromHttp);
  uint32_t count = 0;
  DbParameterInfo** parameters = nullptr;
  ASSERT_EQ(DbGetConnectionParameters(h, nullptr, &count, &parameters, nullptr), 0);
  // Two of the three properties become parameters, in the order given; the URL itself is not one.
  // The prompt expression supplies description, type and the multiple flag: 'Year', 'N' and MULTI
  // give Year, numberValue and 1.
  ASSERT_EQ(count, 2u);
  EXPECT_EQ(std::u16string(parameters[0]->name), u"year");
  EXPECT_EQ(std::u16string(parameters[0]->description), u"Year");
  EXPECT_EQ(parameters[0]->dataType, numberValue);
  EXPECT_EQ(parameters[0]->allowMultipleValues, 1);
  EXPECT_EQ(parameters[0]->paramDirection, InputParameter);
  EXPECT_TRUE(parameters[0]->defaultValue->hasMultipleValues());
  EXPECT_EQ(std::u16string(parameters[1]->name), u"lang");
  EXPECT_NE(parameters[0], h->connectionParameters[0]);  // deep copies
  // The copies belong to the caller and are freed here; the handle keeps its own list, which the
  // next logons replace.
  DbFreeParametersList(count, parameters);

  // A re-logon without parameters leaves none; the one after works as before.
  logon.info.logonProperties->removeProperty(u"year");
  logon.info.logonProperties->removeProperty(u"lang");
  EXPECT_EQ(logon.run(), DbErr_LogonFailed);
  // The list is rebuilt on a re-logon, so the count goes from 2 to 0 and then to 1 for p. With
  // none, the array pointer must be null and not left at the old list.
  EXPECT_EQ(h->nConnectionParameters, 0u);
  EXPECT_EQ(h->connectionParameters, nullptr);
  AddProps(*logon.info.logonProperties, {{u"p", u"1"}});
  EXPECT_EQ(logon.run(), DbErr_LogonFailed);
  EXPECT_EQ(h->nConnectionParameters, 1u);

  EXPECT_EQ(DbSetConnectionParameterValues(h, 0, parameters, nullptr, nullptr), 0);
  EXPECT_EQ(DbSetConnectionParameterValues(nullptr, 0, nullptr, nullptr, nullptr), DbErr_InvalidArgument);
  // The value points at a string literal, which must not be written to or freed, so the call may
  // do no more than read it.
  DbValue value(stringValue, const_cast<char16_t*>(u"x"), 1);
  DbValue* values[] = {&value};
  EXPECT_EQ(DbSetConnectionParameterValues(h, 1, h->connectionParameters, values, nullptr), 0);
  EXPECT_EQ(std::u16string(static_cast<char16_t*>(value.value)), u"x");  // the engine's value is only read
}

TEST(Logon, LogoffOfAHandleWhoseServerDiedEndsTheLogon) {
  DriverRun run;
  Logon logon(LocalLibrary());
  ASSERT_EQ(logon.run(), 0);
  // The local logon runs one child process. SIGKILL ends it without a chance to answer, so the
  // logoff that follows finds a dead server and must still return 0 with no error.
  const std::vector<pid_t> children = GetJavaServer()->children();
  ASSERT_EQ(children.size(), 1u);
  ::kill(children[0], SIGKILL);
  DbErrorInfo* error = nullptr;
  EXPECT_EQ(DbLogoffServer(logon.server, &error), 0);
  EXPECT_EQ(error, nullptr);
  logon.server = nullptr;
  EXPECT_TRUE(g_javaServerRef.empty());  // the next export starts a new server
}

TEST(Logon, AServerThatCannotStartIsReportedWithItsMessage) {
  javatest::DriverSetup setup;
  setup.javaHangs();
  CJavaServer::timing().pollLimitMs = 200;
  DbInitializationInfo info;
  ASSERT_EQ(DbInitialize(&info, u"", nullptr), 0);
  {
    // The inner block destroys the logon before DbTerminate ends the driver.
    Logon logon(LocalLibrary());
    EXPECT_EQ(logon.run(), DbErr_InvalidArgument);
    ASSERT_NE(logon.error, nullptr);
    EXPECT_EQ(logon.error->errCode, DbErr_InvalidArgument);
    EXPECT_EQ(std::u16string(logon.error->errmsg), kTextJavaServerStartupFailure);
    // Differs from a file the server refuses: here no server was reached, so no handle is handed
    // out.
    EXPECT_EQ(logon.server, nullptr);
  }
  EXPECT_EQ(DbTerminate(u"", nullptr), 0);
}

TEST(Schema, TablesFieldsAndWhatAFileDoesNotHave) {
  DriverRun run;
  Logon logon(LocalLibrary());
  ASSERT_EQ(logon.run(), 0);
  DbServerHandle* h = logon.server;
  DbFetchTableOptions options;

  DbTableInfo** tables = nullptr;
  uint32_t count = 0;
  ASSERT_EQ(DbFetchTableList(h, &options, nullptr, 0, &tables, &count, nullptr), 0);
  ASSERT_GE(count, 1u);
  EXPECT_EQ(std::u16string(tables[0]->tableName), u"book");
  EXPECT_EQ(std::u16string(tables[0]->alias), u"book");
  EXPECT_EQ(tables[0]->qualifiersDescription, nullptr);
  DbFreeTableList(&count, tables);
  // While qualifiers are being walked, a list under a parent is not asked for.
  h->qualifierState = 1;
  tables = nullptr;
  // Success with the pointer still null, which a caller must treat as an empty list. The state
  // goes back to 2 below, the value a fresh logon has, for the calls that follow.
  EXPECT_EQ(DbFetchTableList(h, &options, nullptr, 1, &tables, &count, nullptr), 0);
  EXPECT_EQ(tables, nullptr);
  h->qualifierState = 2;

  DbTableInfo* book = nullptr;
  ASSERT_EQ(DbFetchTableInfo(h, u"book", &book, nullptr), 0);
  EXPECT_EQ(std::u16string(book->fullyQualifiedName), u"book");
  DbFieldInfo** fields = nullptr;
  ASSERT_EQ(DbFetchTableFields(h, book, 0, nullptr, nullptr, &count, &fields, nullptr), 0);
  // Looked up by name so that the test does not depend on the order of the columns. The map
  // borrows the entries of fields, so it must not be used after DbFreeFieldList below.
  std::map<std::u16string, const DbFieldInfo*> byName;
  for (uint32_t i = 0; i < count; ++i) byName[fields[i]->name] = fields[i];
  ASSERT_TRUE(byName.count(u"title") && byName.count(u"pages"));
  EXPECT_EQ(byName[u"pages"]->fieldType, int32sValue);
  EXPECT_EQ(byName[u"pages"]->nBytesInField, 8u);  // a number keeps the server's size

  // A text's size: the server's characters as bytes with a terminator.
  int32_t status = 0;
  // The column sizes cached by a query give the number of characters to compare with: a title of
  // 20 characters is expected as 20 * 2 + 2 = 42 bytes.
  DbRowsetHandle* rowset = Execute(h, u"book", status);
  ASSERT_EQ(status, 0);
  for (const CColumn& c : rowset->m_pRowset->m_columns)
    if (c.m_name == u"title") EXPECT_EQ(byName[u"title"]->nBytesInField, c.m_size * 2 + 2);
  EXPECT_EQ(DbCloseRowset(rowset, nullptr), 0);
  DbFreeFieldList(count, fields);
  EXPECT_EQ(DbFetchTableFields(h, book, 2, nullptr, nullptr, &count, &fields, nullptr), DbErr_InvalidArgument);

  // Preset to a non-null address to show that this call writes the pointer: with no parameters it
  // must become null, unlike DbGetConnectionParameters, which leaves it alone. The foreign keys
  // below follow the same rule, with count preset to 5 so that the 0 shows.
  DbParameterInfo** parameters = reinterpret_cast<DbParameterInfo**>(&count);
  EXPECT_EQ(DbFetchTableParameters(h, book, &count, &parameters, nullptr), 0);
  EXPECT_EQ(count, 0u);
  EXPECT_EQ(parameters, nullptr);
  DbForeignKeyInfo** keys = reinterpret_cast<DbForeignKeyInfo**>(&count);
  count = 5;
  EXPECT_EQ(DbGetForeignKeyInfo(h, book, nullptr, &count, &keys, nullptr), 0);
  EXPECT_EQ(count, 0u);
  EXPECT_EQ(keys, nullptr);
  DbFreeTableInfo(book);

  DbTableInfo* unknown = nullptr;
  DbErrorInfo* error = nullptr;
  // An unknown table has its own status, and the error repeats it together with the name asked
  // for, so a caller can tell it from a failed request. The error is the caller's to free.
  EXPECT_EQ(DbFetchTableInfo(h, u"shelf", &unknown, &error), DbErr_TableNotFound);
  EXPECT_EQ(unknown, nullptr);
  ASSERT_NE(error, nullptr);
  EXPECT_EQ(error->errCode, DbErr_TableNotFound);
  EXPECT_NE(N(error->errmsg).find("shelf"), std::string::npos);
  DbFreeErrorInfo(error);
}

TEST(Schema, QualifiersFollowTheHandlesState) {
  // Every qualifier request the server gets fails, so one that is made shows.
  ScopedEnv errors("VANTA_DS_ERROR_OPS", "DbFetchTableQualifiers");
  // Started after the variable is set, because a child process takes its environment when it
  // starts; a server started earlier would not see it.
  DriverRun run;
  Logon logon(LocalLibrary());
  ASSERT_EQ(logon.run(), 0);
  DbServerHandle* h = logon.server;
  DbFetchTableOptions options;
  DbTableQualifier parent;
  parent.name = CopyWideString(u"p");
  DbTableQualifier** list = nullptr;
  uint32_t count = 77;
  EXPECT_EQ(h->qualifierState, 2u);
  // The three calls walk the states. In state 2 a parent gives success without a request, and
  // count keeps its 77; in state 1 the same, but the state moves on to 2; without a parent the
  // request is made even in state 2 and fails with the injected error.
  EXPECT_EQ(DbFetchTableQualifiers(h, &options, &parent, &list, &count, nullptr), 0);
  EXPECT_EQ(count, 77u);
  EXPECT_EQ(list, nullptr);
  h->qualifierState = 1;
  EXPECT_EQ(DbFetchTableQualifiers(h, &options, &parent, &list, &count, nullptr), 0);
  EXPECT_EQ(h->qualifierState, 2u);
  DbErrorInfo* error = nullptr;
  EXPECT_EQ(DbFetchTableQualifiers(h, &options, nullptr, &list, &count, &error), DbErr_RemoteRequestErrors);
  ASSERT_NE(error, nullptr);
  EXPECT_EQ(error->errCode, DbErr_RemoteRequestErrors);
  EXPECT_EQ(error->nativeCode, 77u);
  DbFreeErrorInfo(error);
  EXPECT_EQ(DbFetchTableQualifiers(nullptr, &options, nullptr, &list, &count, nullptr), DbErr_InvalidArgument);
}

TEST(Schema, RemoteErrorsCarryEachFetchsOwnStatus) {
  ScopedEnv errors("VANTA_DS_ERROR_OPS", "DbFetchTableList,DbFetchTableFields,DbGetForeignKeyInfo");
  DriverRun run;
  Logon logon(LocalLibrary());
  ASSERT_EQ(logon.run(), 0);
  DbFetchTableOptions options;
  DbTableInfo** tables = nullptr;
  uint32_t count = 0;
  DbErrorInfo* error = nullptr;
  // The same kind of failure in the server reaches the caller under three codes: the table list
  // reports DbErr_RemoteReportedErrors, the fields DbErr_RemoteRequestErrors and the foreign keys
  // DbErr_ForeignKeyErrors. Code that handles one cannot assume the others.
  EXPECT_EQ(DbFetchTableList(logon.server, &options, nullptr, 0, &tables, &count, &error),
            DbErr_RemoteReportedErrors);
  EXPECT_EQ(tables, nullptr);
  DbFreeErrorInfo(error);
  DbTableInfo book;
  book.tableName = CopyWideString(u"book");
  DbFieldInfo** fields = nullptr;
  error = nullptr;
  EXPECT_EQ(DbFetchTableFields(logon.server, &book, 0, nullptr, nullptr, &count, &fields, &error),
            DbErr_RemoteRequestErrors);
  DbFreeErrorInfo(error);
  DbForeignKeyInfo** keys = nullptr;
  error = nullptr;
  EXPECT_EQ(DbGetForeignKeyInfo(logon.server, &book, nullptr, &count, &keys, &error), DbErr_ForeignKeyErrors);
  DbFreeErrorInfo(error);
}

TEST(Rowsets, BatchesAreFetchedAtRecordsOneHundredOneAndTwoHundredOne) {
  // A batch size of 100 cuts the 250 records into batches of 100, 100 and 50, so the fetches fall
  // on records 1, 101 and 201.
  DriverRun run(100);
  const std::string file = Numbers(run.folder(), 250);
  Logon logon(Props{{u"Local XML File", U(file)}});
  ASSERT_EQ(logon.run(), 0);
  int32_t status = 0;
  DbRowsetHandle* rowset = Execute(logon.server, u"r", status);
  ASSERT_EQ(status, 0);
  CRowset& cache = *rowset->m_pRowset;
  EXPECT_EQ(cache.m_batchSize, 100);
  DbFieldBindingInfo info;
  info.bindingMethod = BindFieldByName;
  info.fieldName = const_cast<char16_t*>(u"N");
  DbFieldBinding* b = nullptr;
  ASSERT_EQ(DbBindToField(rowset, &info, &b, nullptr), 0);

  std::vector<int> fetchedAt;
  const zdb::SeqRowData* batch = nullptr;
  int32_t s = DbReadRecord(rowset, DbRead_FirstRecord, nullptr, nullptr, nullptr);
  int record = 0;
  while (s == 0) {
    ++record;
    // A new address in m_batch means that the read just done fetched a batch; record is then the
    // number of its first record.
    if (cache.m_batch != batch) {
      fetchedAt.push_back(record);
      batch = cache.m_batch;
    }
    EXPECT_EQ(ReadText(rowset, b), U(std::to_string(record)));
    s = DbReadRecord(rowset, DbRead_NextRecord, nullptr, nullptr, nullptr);
  }
  EXPECT_EQ(s, DbErr_EndOfData);
  EXPECT_EQ(record, 250);
  EXPECT_EQ(fetchedAt, (std::vector<int>{1, 101, 201}));
  EXPECT_EQ(cache.m_batch, batch);  // the end came with the last batch: no further call
  EXPECT_EQ(cache.m_recordCount, 50);
  EXPECT_EQ(DbReadRecord(rowset, DbRead_NextRecord, nullptr, nullptr, nullptr), DbErr_EndOfData);
  DbFreeFieldBinding(b);
  EXPECT_EQ(DbCloseRowset(rowset, nullptr), 0);
}

TEST(Rowsets, AFirstReadAtTheNextPositionStartsTheRowsetAndLeavesItRestartable) {
  DriverRun run(2);
  Logon logon(LocalLibrary());
  ASSERT_EQ(logon.run(), 0);
  int32_t status = 0;
  DbRowsetHandle* rowset = Execute(logon.server, u"book", status);
  ASSERT_EQ(status, 0);
  CRowset& cache = *rowset->m_pRowset;
  // A first read with the next move fetches the first batch and stands at position 0, as a
  // first-record read would. One later move to the first record is still accepted; the second one
  // is refused.
  EXPECT_EQ(DbReadRecord(rowset, DbRead_NextRecord, nullptr, nullptr, nullptr), 0);
  EXPECT_EQ(cache.m_position, 0);
  EXPECT_EQ(cache.m_firstRecord, 1u);
  EXPECT_EQ(DbReadRecord(rowset, DbRead_NextRecord, nullptr, nullptr, nullptr), 0);
  EXPECT_EQ(DbReadRecord(rowset, DbRead_FirstRecord, nullptr, nullptr, nullptr), 0);
  EXPECT_EQ(cache.m_position, 0);  // the first record of the batch cached now
  EXPECT_EQ(DbReadRecord(rowset, DbRead_FirstRecord, nullptr, nullptr, nullptr), DbErr_CannotRestart);
  EXPECT_EQ(DbCloseRowset(rowset, nullptr), 0);
}

TEST(Rowsets, QueriesAndTheirFailures) {
  DriverRun run;
  Logon logon(LocalLibrary());
  ASSERT_EQ(logon.run(), 0);
  DbServerHandle* h = logon.server;

  DbQueryDefinition noTables;
  char16_t sentinel[] = u"x";
  char16_t* text = sentinel;
  EXPECT_EQ(DbBuildCommand(h, &noTables, 1, 0, &text, nullptr), DbErr_InvalidArgument);
  EXPECT_EQ(text, nullptr);
  auto q = TableQuery(u"book");
  // The query itself is good here; the third argument, 0 instead of 1, is what gets it refused.
  EXPECT_EQ(DbBuildCommand(h, q.get(), 0, 0, &text, nullptr), DbErr_InvalidArgument);

  int32_t status = 0;
  DbErrorInfo* error = nullptr;
  DbRowsetHandle* none = Execute(h, u"shelf", status, &error);
  EXPECT_EQ(status, DbErr_ExecuteFailed);
  EXPECT_EQ(none, nullptr);
  ASSERT_NE(error, nullptr);
  EXPECT_EQ(error->errCode, DbErr_ExecuteFailed);
  DbFreeErrorInfo(error);
  EXPECT_EQ(DbExecuteQuery(h, nullptr, q.get(), nullptr, nullptr, nullptr, &none, nullptr, nullptr),
            DbErr_InvalidArgument);
}

TEST(Rowsets, ACloseTheServerRefusesCanBeRepeated) {
  ScopedEnv errors("VANTA_DS_ERROR_OPS", "DbCloseRowset");
  DriverRun run;
  Logon logon(LocalLibrary());
  ASSERT_EQ(logon.run(), 0);
  int32_t status = 0;
  DbRowsetHandle* rowset = Execute(logon.server, u"book", status);
  ASSERT_EQ(status, 0);
  DbErrorInfo* error = nullptr;
  EXPECT_EQ(DbCloseRowset(rowset, &error), DbErr_Unexpected);
  DbFreeErrorInfo(error);
  EXPECT_EQ(DbCloseRowset(rowset, nullptr), DbErr_Unexpected);  // still a handle
  // A refused close does not free the handle, so the test deletes it; after a close that returns 0
  // this would be a second delete.
  delete rowset;
}

TEST(Rowsets, AServerDyingMidRowsetFailsTheReadAndTheNextCallStartsAnother) {
  // Two rows and a batch size of 2 fit together: the first batch is delivered whole, and the third
  // read is the first one that needs the server again, which by then is gone.
  ScopedEnv die("VANTA_DS_DIE_AFTER_ROWS", "2");
  DriverRun run(2);
  Logon logon(LocalLibrary());
  ASSERT_EQ(logon.run(), 0);
  int32_t status = 0;
  DbRowsetHandle* rowset = Execute(logon.server, u"book", status);
  ASSERT_EQ(status, 0);
  EXPECT_EQ(DbReadRecord(rowset, DbRead_FirstRecord, nullptr, nullptr, nullptr), 0);
  EXPECT_EQ(DbReadRecord(rowset, DbRead_NextRecord, nullptr, nullptr, nullptr), 0);
  DbErrorInfo* error = nullptr;
  EXPECT_EQ(DbReadRecord(rowset, DbRead_NextRecord, nullptr, nullptr, &error), DbErr_RemoteRequestErrors);
  ASSERT_NE(error, nullptr);
  DbFreeErrorInfo(error);
  EXPECT_TRUE(g_javaServerRef.empty());
  // Deleted directly, since the server that knew the rowset is gone and a close would have to ask
  // one.
  delete rowset;
  // The logoff reaches a new server, which has no such logon; the handle goes all the same.
  DbLogoffServer(logon.server, nullptr);
  logon.server = nullptr;
}
