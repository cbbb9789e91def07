// The driver's start, information and logon exports, and its logon values.
#include <gtest/gtest.h>

#include "morlib.h"
#include "olapfixture.h"
#include "resdllmanager.h"
#include "storedtext.h"

using namespace olapdriver;
using namespace olaptest;

namespace {

std::u16string ValueOf(const DbPropertyCollection* c, const char16_t* name) {
  const DbProperty* p = c ? c->findProperty(name, 0) : nullptr;
  return p ? p->getValueAsString() : u"<none>";
}

// Folds status and text into one string for comparison: "Olap" on success, the status in angle
// brackets otherwise, such as "<11>". The text is copied before the driver's buffer is freed.
std::u16string DatabaseType() {
  char16_t* text = nullptr;
  const int32_t status = DbFetchDatabaseType(u"", &text, nullptr);
  std::u16string result = status == 0 && text ? std::u16string(text) : u"<" + Morlib206::SWCharStringConv::ToString(status) + u">";
  DbFreeString(text);
  return result;
}

}  // namespace

using DriverStart = OlapTest;

TEST_F(DriverStart, InformationTypesAnswerTheirTable) {
  // Each row holds the type asked for, the expected status and the expected output. Rows with
  // status 100 expect 77, the value preset before the call, while known types must overwrite it,
  // even with 0.
  const struct {
    uint32_t type;
    int32_t status;
    uint32_t value;
  } cases[] = {{1, 0, 0}, {13, 0, 0}, {14, 100, 77}, {16, 0, 0}, {21, 0, 0x8000000},
               {24, 0, 0}, {26, 0, 0}, {27, 100, 77}, {0, 100, 77}, {25, 100, 77}};
  for (const auto& c : cases) {
    uint32_t value = 77;  // an unknown type leaves the output untouched
    EXPECT_EQ(DbGetInfo(nullptr, c.type, &value, nullptr), c.status) << c.type;
    EXPECT_EQ(value, c.value) << c.type;
  }
  EXPECT_EQ(DbGetInfo(nullptr, 1, nullptr, nullptr), 12);
}

// Traces the count of initialisations: the fixture makes it 1, the call below 2, then two
// terminations bring it to 1 and 0. The resource manager must survive the first of them and be
// gone after the second.
TEST_F(DriverStart, ResourcesLiveFromTheFirstInitialisationToTheLastTermination) {
  // The fixture initialised once.
  ASSERT_EQ(DbInitialize(nullptr, nullptr, nullptr), 0);
  EXPECT_EQ(DbTerminate(nullptr, nullptr), 0);
  EXPECT_NE(g_resDllManager, nullptr);
  EXPECT_EQ(DatabaseType(), u"Olap");
  EXPECT_EQ(DbTerminate(nullptr, nullptr), 0);
  EXPECT_EQ(g_resDllManager, nullptr);
  EXPECT_EQ(DatabaseType(), u"<11>");
  // A termination too many does not leave the next initialisation without resources.
  EXPECT_EQ(DbTerminate(nullptr, nullptr), 0);
  // Had the surplus termination taken the count to -1, this call would merely reach 0. It also
  // leaves one initialisation open for the termination in TearDown.
  ASSERT_EQ(DbInitialize(nullptr, nullptr, nullptr), 0);
  EXPECT_EQ(DatabaseType(), u"Olap");
  EXPECT_EQ(IsThreadSafe(), 1);
}

using LogonValuesTest = OlapTest;

TEST_F(LogonValuesTest, PropertiesAreReadByTheirEnglishOrLocalizedNames) {
  // An Arabic string table, taken up when the resource manager starts again.
  DbTerminate(nullptr, nullptr);
  // Must run between the termination and the new initialisation, since the table is taken up when
  // the manager starts. 1025 is the locale number of ar-SA, the locale passed below. The table
  // holds just the server and password names.
  Morlib206::SResManager::RegisterStringTable(
      u"vantadb_olap", 1025, {{kResServerName, u"اسم الخادم"}, {kResPassword, u"كلمة السر"}});
  ASSERT_EQ(DbInitialize(nullptr, nullptr, nullptr), 0);

  // The server goes in under its Arabic name and the password under its English one, although the
  // table has Arabic names for both; either form has to be found. The unrelated property must not
  // disturb the result.
  DbPropertyCollection c;
  AddText(c, u"اسم الخادم", u"Main");
  AddText(c, u"PreQEDatabaseName", u"Sales");
  AddText(c, u"Unrelated", u"x");
  AddText(c, u"Password", u"pw");
  LogonValues v;
  ReadLogonValues(&c, u"ar-SA", v);
  EXPECT_EQ(v.serverName, u"Main");
  EXPECT_EQ(v.database, u"Sales");
  EXPECT_EQ(v.password, u"pw");
  EXPECT_EQ(v.user, u"");
  // Without the locale only the English names count.
  ReadLogonValues(&c, u"", v);
  // v still held "Main" from the first read, so this also shows that a second read clears values
  // it does not find.
  EXPECT_EQ(v.serverName, u"");
  EXPECT_EQ(v.database, u"Sales");

  // Built properties carry both names; the password is marked, empty values add nothing.
  DbPropertyCollection out;
  LogonValues add;
  add.serverName = u"Main";
  add.password = u"pw";
  AddLogonValues(&out, u"ar-SA", add);
  // Server and password are the two values set; user, database and connection string stay empty
  // and are skipped. That is why the password sits at index 1.
  ASSERT_EQ(out.nProperties, 2u);
  EXPECT_EQ(std::u16string(out.properties[0]->propertyName), u"PreQEServerName");
  EXPECT_EQ(std::u16string(out.properties[0]->localizedName), u"اسم الخادم");
  EXPECT_EQ(out.properties[0]->options, 0u);
  EXPECT_EQ(out.properties[0]->dataType, static_cast<uint32_t>(stringValue));
  EXPECT_EQ(std::u16string(out.properties[1]->propertyName), u"Password");
  EXPECT_EQ(out.properties[1]->options, 8u);
}

// The four cases cover letter case in server and password, a missing password against an empty
// one, different servers, and a user against an unrelated property. The last gives 0 because the
// unrelated name is ignored, leaving "a" compared with an empty user.
TEST_F(LogonValuesTest, MatchIgnoresLetterCaseAndTreatsMissingAsEmpty) {
  DbMatchLogonInfoOptions options;
  const struct {
    std::unique_ptr<DbLogonInfo> a, b;
    uint16_t match;
  } cases[] = {
      {LogonOf({{u"PreQEServerName", u"Main"}, {u"Password", u"PW"}}),
       LogonOf({{u"PreQEServerName", u"MAIN"}, {u"Password", u"pw"}}), 1},
      {LogonOf({{u"PreQEServerName", u"Main"}}),
       LogonOf({{u"PreQEServerName", u"Main"}, {u"Password", u""}}), 1},
      {LogonOf({{u"PreQEServerName", u"Main"}}), LogonOf({{u"PreQEServerName", u"Other"}}), 0},
      {LogonOf({{u"UserId", u"a"}}), LogonOf({{u"Unrelated", u"a"}}), 0},
  };
  for (const auto& c : cases) {
    // Starts at 9, neither of the two answers, so a call that failed to write its result would
    // show.
    uint16_t match = 9;
    EXPECT_EQ(DbMatchLogonInfo(c.a.get(), c.b.get(), nullptr, nullptr, u"", &options, &match), 0);
    EXPECT_EQ(match, c.match);
  }
  uint16_t match = 9;
  EXPECT_EQ(DbMatchLogonInfo(cases[0].a.get(), cases[0].b.get(), nullptr, nullptr, u"", nullptr, &match), 12);
  // Missing options are refused with 12, yet the output is still set to 0, even for a pair that
  // would match.
  EXPECT_EQ(match, 0);
}

TEST_F(LogonValuesTest, UpdateGathersTheTabOrTheWholeCollection) {
  // A non-null dummy that is not dereferenced; finding null afterwards proves that the call wrote
  // the output, although it had no input to work on.
  DbLogonInfo* out = reinterpret_cast<DbLogonInfo*>(1);
  EXPECT_EQ(DbUpdateLogonInfo(nullptr, nullptr, &out, nullptr, u"", nullptr), 0);
  EXPECT_EQ(out, nullptr);

  auto in = LogonOf({{u"PreQEServerName", u"Main"}, {u"UserId", u""}, {u"Password", u"pw"}});
  ASSERT_EQ(DbUpdateLogonInfo(nullptr, in.get(), &out, nullptr, u"", nullptr), 0);
  ASSERT_NE(out, nullptr);
  ASSERT_EQ(out->logonProperties->nProperties, 2u);  // the empty user adds nothing
  EXPECT_EQ(ValueOf(out->logonProperties, u"PreQEServerName"), u"Main");
  // Index 1 is the password, since the empty user between it and the server was dropped; 8 is the
  // option that marks a password.
  EXPECT_EQ(out->logonProperties->properties[1]->options, 8u);
  DbFreeLogonInfo(out);
}

using LogonDialog = OlapTest;

TEST_F(LogonDialog, AnEmptyInputGivesAnEmptyDialog) {
  DbLogonInfo in;
  DbLogonInfo* out = nullptr;
  ASSERT_EQ(DbFetchLogonUIInfo(nullptr, &in, nullptr, u"", &out, nullptr), 0);
  ASSERT_NE(out, nullptr);
  EXPECT_EQ(out->logonProperties->nProperties, 0u);
  DbFreeLogonInfo(out);
  // out still holds the pointer just freed, so the refused call has to reset it to null, or a
  // caller could free it twice.
  EXPECT_EQ(DbFetchLogonUIInfo(nullptr, nullptr, nullptr, u"", &out, nullptr), 12);
  EXPECT_EQ(out, nullptr);
}

// The previous test passes a null server too, but with no properties, and gets 0. A single
// property is enough to make the handle necessary, and the answer becomes 12.
TEST_F(LogonDialog, PropertiesWithoutAServerAreRefusedNotFollowed) {
  auto in = LogonOf({{u"PreQEServerName", u"Main"}});
  DbLogonInfo* out = nullptr;
  EXPECT_EQ(DbFetchLogonUIInfo(nullptr, in.get(), nullptr, u"", &out, nullptr), 12);
  EXPECT_EQ(out, nullptr);
}

TEST_F(LogonDialog, AConnectionWithoutCredentialsAnswersLogonFailed) {
  OlapServerHandle* h = Logon();
  ASSERT_NE(h, nullptr);
  const std::u16string kept = h->values.connectionString;
  // Has no USER or PWD part. The handle belongs to the fixture, which logs it off in TearDown, so
  // the original string is put back at the end of the test.
  h->values.connectionString = EncodeStoredText(u"SERVER=Main;CUBE=Sales");
  auto in = LogonOf({{u"PreQEServerName", u"Main"}});
  DbLogonInfo* out = nullptr;
  EXPECT_EQ(DbFetchLogonUIInfo(h, in.get(), nullptr, u"", &out, nullptr), 202);
  // Even with status 202 the caller receives an allocated, empty result and has to free it.
  ASSERT_NE(out, nullptr);
  EXPECT_EQ(out->logonProperties->nProperties, 0u);
  DbFreeLogonInfo(out);
  h->values.connectionString = kept;
}

TEST_F(LogonDialog, TheTabShowsTheStoredUser) {
  OlapServerHandle* h = Logon();
  ASSERT_NE(h, nullptr);
  auto in = StoredLogon(h->values.connectionString);
  DbLogonInfo* out = nullptr;
  ASSERT_EQ(DbFetchLogonUIInfo(h, in.get(), nullptr, u"", &out, nullptr), 0);
  ASSERT_NE(out, nullptr);
  // c, tab and password all point into out, so the result is freed after the last check.
  const DbPropertyCollection* c = out->logonProperties;
  // Order matters here: the dialog caption is property 0 and the connection tab property 1.
  EXPECT_EQ(std::u16string(c->properties[0]->propertyName), u"PropInfo_DialogCaption");
  EXPECT_EQ(c->properties[0]->getValueAsString(), u"Olap");
  const DbProperty* tab = c->properties[1];
  EXPECT_EQ(std::u16string(tab->propertyName), u"OLAP Connection Tab");
  EXPECT_EQ(std::u16string(tab->localizedName), u"Connection");
  EXPECT_EQ(std::u16string(tab->description), u"Please provide logon information...");
  EXPECT_EQ(ValueOf(c, u"User ID"), u"analyst");
  // The password entry is the second child of the tab's properties, carries option 8 and has a
  // child property of its own whose value must read "1".
  const DbProperty* password = c->findProperty(u"PropInfo_TabProperties", 0)->childProperties->properties[1];
  EXPECT_EQ(std::u16string(password->propertyName), u"Password");
  EXPECT_EQ(password->options, 8u);
  EXPECT_EQ(password->childProperties->properties[0]->value->toString(), u"1");
  EXPECT_EQ(ValueOf(c, u"PreQEDatabaseName"), u"Sales");
  DbFreeLogonInfo(out);
}
