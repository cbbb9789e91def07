// Connection strings, logging on and off through the OLAP components, and the view names.
#include <gtest/gtest.h>

#include "aes.h"
#include "comptr.h"
#include "olapfixture.h"
#include "storedtext.h"

using namespace olap;
using namespace olapdriver;
using namespace olaptest;

namespace {

// What a report stores for a connection in the newer form: AES-128 CFB-128 with the driver's
// key, the bytes carried as UTF-16 units.
std::u16string EncryptForStorage(std::u16string_view plain) {
  // The counterpart of DecryptStoredText, written out here because the driver has no encryption of
  // its own. Both sides take their values from Secrets(), so the round trip holds whatever values
  // are in force.
  const OlapSecrets& s = Secrets();
  AesBlockCipher aes;
  aes.setKey(s.key.data(), s.key.size());
  std::vector<uint8_t> bytes;
  for (char16_t c : plain) {
    bytes.push_back(static_cast<uint8_t>(c));
    bytes.push_back(static_cast<uint8_t>(c >> 8));
  }
  uint8_t reg[16], ks[16];
  // The register starts as the initialisation vector and is then overwritten byte by byte with
  // ciphertext. At each multiple of 16 it holds the whole previous ciphertext block, which is
  // encrypted into the next key stream. A 20-byte text encrypts the register at bytes 0 and 16 and
  // uses only four bytes of the second key stream.
  std::copy(s.iv.begin(), s.iv.end(), reg);
  for (size_t i = 0; i < bytes.size(); ++i) {
    if (i % 16 == 0) aes.encryptBlock(reg, ks);
    bytes[i] ^= ks[i % 16];
    reg[i % 16] = bytes[i];
  }
  std::u16string units;
  // The byte count is even, as every character gave two bytes, so no byte is lost in pairing them.
  for (size_t i = 0; i + 1 < bytes.size(); i += 2) units.push_back(static_cast<char16_t>(bytes[i] | bytes[i + 1] << 8));
  return units;
}

struct Logged {
  // The driver's own statuses in these tests are 0 or positive, so -1 stands out as a logon that
  // was not made.
  int32_t status = -1;
  OlapServerHandle* handle = nullptr;
  DbLogonInfo* updated = nullptr;
};

Logged LogonWith(DbLogonInfo* in) {
  Logged r;
  r.status = DbLogonServer(in, &r.updated, nullptr, nullptr, u"", &r.handle, nullptr);
  return r;
}

// Must also run after a failed logon, which can still hand out a handle. Resetting `r` clears the
// freed pointers, so the variable can take the next logon.
void Release(Logged& r) {
  DbFreeLogonInfo(r.updated);
  DbLogoffServer(r.handle, nullptr);
  r = Logged();
}

}  // namespace

using ConnectionStrings = OlapTest;

TEST_F(ConnectionStrings, SplitTakesTheFirstServerPropertyAndTheDefaults) {
  // Precedence goes by property name, not by position: SERVER wins over an earlier ASHOST, and
  // ZUVSERVER over an earlier DATABASE. DATABASE names the server when nothing better does, so
  // alone it leaves the database missing and gives 11. With no server property at all, a default
  // server name is filled in.
  const struct {
    std::u16string plain;
    int32_t status;
    std::u16string type, server, database, user;
  } cases[] = {
      {u"ASHOST=B;SERVER=A;CUBE=C;USER=u", 0, u"", u"A", u"C", u"u"},
      {u"DATABASE=D;ZUVSERVER=Z;SI_DATABASE=S", 0, u"", u"Z", u"S", u""},
      {u"DATABASE=D;CUBE=C", 0, u"", u"D", u"C", u""},
      {u"DATABASE=D", 11, u"", u"", u"", u""},
      {u"CUBE=C;DATASOURCE=T", 0, u"T", u"Brindle Analytic Server", u"C", u""},
  };
  for (const auto& c : cases) {
    // The outputs start as "?" so that one left unwritten shows up, even where an empty string is
    // expected.
    std::u16string type = u"?", server = u"?", database = u"?", user = u"?";
    EXPECT_EQ(SplitConnectionString(c.plain, type, server, database, user), c.status);
    // After a failure the outputs are not compared; the empty strings in that row are only
    // fillers.
    if (c.status != 0) continue;
    EXPECT_EQ(type, c.type);
    EXPECT_EQ(server, c.server);
    EXPECT_EQ(database, c.database);
    EXPECT_EQ(user, c.user);
  }
}

TEST_F(ConnectionStrings, ComposeWritesOnlyThePropertiesThatExist) {
  std::u16string stored;
  // The old string decides which properties are written and under which names. ASHOST stays
  // ASHOST, and the password is dropped because the old string has no PWD.
  ASSERT_EQ(ComposeConnectionString(EncodeStoredText(u"ASHOST=old;CUBE=Old;USER=x"), u"Main",
                                    u"Sales", u"analyst", u"s3cret", stored),
            0);
  // The result is in the "z" form, so it can be passed to DecodeStoredText.
  ASSERT_EQ(stored.substr(0, 1), u"z");
  EXPECT_EQ(DecodeStoredText(stored), u"ASHOST=Main;CUBE=Sales;USER=analyst");
}

// A value with a separator or a leading quote is put in quotes and its inner quotes are doubled:
// a;"b becomes "a;""b". Without that, text in a user name could turn into a property of its own.
TEST_F(ConnectionStrings, AValueHoldingASeparatorStaysOneValue) {
  const struct {
    std::u16string user, password, composed;
  } cases[] = {
      {u"analyst;PWD=s3cret", u"", u"SERVER=Main;CUBE=Sales;USER=\"analyst;PWD=s3cret\";PWD="},
      {u"analyst", u"a;\"b", u"SERVER=Main;CUBE=Sales;USER=analyst;PWD=\"a;\"\"b\""},
      {u"analyst", u"\"quoted", u"SERVER=Main;CUBE=Sales;USER=analyst;PWD=\"\"\"quoted\""},
  };
  std::vector<std::u16string> stored;
  for (const auto& c : cases) {
    // Each result is kept, because the first one is used for a logon after the loop.
    stored.emplace_back();
    ASSERT_EQ(ComposeConnectionString(EncodeStoredText(u"SERVER=x;CUBE=y;USER=u;PWD=p"), u"Main",
                                      u"Sales", c.user, c.password, stored.back()),
              0);
    EXPECT_EQ(DecodeStoredText(stored.back()), c.composed);
  }
  // A user's name carrying a password of its own logs nobody on.
  DbServerHandle* handle = nullptr;
  DbLogonInfo* updated = nullptr;
  // The user is read back as the whole text "analyst;PWD=s3cret" with an empty password, so the
  // connection refuses it with 202.
  auto logon = StoredLogon(stored[0], u"Sales");
  EXPECT_EQ(DbLogonServer(logon.get(), &updated, nullptr, nullptr, u"", &handle, nullptr), 202);
  DbFreeLogonInfo(updated);
  // A refused open still hands out a handle, so it is logged off here as well.
  DbLogoffServer(handle, nullptr);
}

TEST_F(ConnectionStrings, CredentialsAreNamedByAUserOrAPassword) {
  for (const auto& [plain, named] :
       {std::pair{u"USER=a;CUBE=C", true}, std::pair{u"USER=;PWD=p", true},
        std::pair{u"USER=;PWD=", false}, std::pair{u"CUBE=C", false}}) {
    // Starting from the opposite of the expected answer proves that the call writes the flag.
    // Either value is enough, but a property that is present and empty does not count.
    bool flag = !named;
    EXPECT_EQ(CredentialsNamed(EncodeStoredText(plain), flag), 0);
    // The first five characters label the case; the shortest string has six.
    EXPECT_EQ(flag, named) << std::string(plain, plain + 5);
  }
}

using LogonServer = OlapTest;

TEST_F(LogonServer, StoredStringsAreDecodedByTheirMarker) {
  // The newer form: encrypted.
  std::u16string encrypted = EncryptForStorage(PlainConnection());
  // The first character decides the decoder, so ciphertext that happened to start with "z" would
  // not test this path.
  ASSERT_NE(encrypted[0], u'z');
  auto in = StoredLogon(encrypted);
  Logged r = LogonWith(in.get());
  EXPECT_EQ(r.status, 0);
  ASSERT_NE(r.handle, nullptr);
  EXPECT_NE(r.handle->view, nullptr);
  char16_t* name = nullptr;
  EXPECT_EQ(DbFetchServerName(r.handle, &name, nullptr), 0);
  EXPECT_EQ(std::u16string(name), u"Main");
  // The string comes back exactly as it was given, still encrypted and not converted to the "z"
  // form.
  DbFreeString(name);
  // The updated logon carries the values as the logon stands.
  EXPECT_EQ(r.updated->logonProperties->findProperty(u"PreQEConnectionString", 1)->getValueAsString(), encrypted);
  Release(r);

  // The older form.
  in = StoredLogon(EncodeStoredText(PlainConnection()));
  r = LogonWith(in.get());
  EXPECT_EQ(r.status, 0);
  Release(r);

  // A plain string is neither: decrypting it gives bytes the connection refuses.
  in = StoredLogon(PlainConnection());
  // Without a leading "z" the text is taken for ciphertext. Decryption itself succeeds on it, so
  // the refusal comes only when the connection is opened, as 202.
  r = LogonWith(in.get());
  EXPECT_EQ(r.status, 202);
  EXPECT_NE(r.handle, nullptr);  // handed out all the same; logging it off frees it
  Release(r);
}

TEST_F(LogonServer, TabCredentialsAreComposedIntoTheStoredString) {
  // The stored string holds a wrong password, so the logon can succeed only if the values from the
  // tab replace it.
  auto in = StoredLogon(EncodeStoredText(PlainConnection(u"Sales", u"stale")));
  // The engine's dialog answer: the tab with user and password.
  DbProperty tab;
  DbPropertyCollection tabProperties;
  AddText(tabProperties, u"User ID", u"analyst");
  AddText(tabProperties, u"Password", u"s3cret");
  // The credentials sit two levels down: the connection tab holds "PropInfo_TabProperties", whose
  // children are the user and the password.
  DbProperty holder;
  holder.propertyName = CopyWideString(u"PropInfo_TabProperties");
  holder.childProperties = new DbPropertyCollection(tabProperties);
  tab.propertyName = CopyWideString(u"OLAP Connection Tab");
  tab.addChildProperty(&holder);
  in->logonProperties->addProperty(&tab);
  Logged r = LogonWith(in.get());
  EXPECT_EQ(r.status, 0);
  ASSERT_NE(r.handle, nullptr);
  // Matching the default plain string shows that "stale" was replaced and that server and cube
  // were kept.
  EXPECT_EQ(DecodeStoredText(r.handle->values.connectionString), PlainConnection());
  EXPECT_EQ(r.handle->values.password, u"s3cret");
  Release(r);
}

TEST_F(LogonServer, WithoutADatabaseTheUserPicksAConnection) {
  // Only a server name is given. Without a database it is not used, and the values expected below
  // come from the picked connection.
  auto in = LogonOf({{u"PreQEServerName", u"ignored"}});
  Logged r = LogonWith(in.get());
  ASSERT_EQ(r.status, 0);
  EXPECT_EQ(r.handle->values.serverName, u"Main");
  EXPECT_EQ(r.handle->values.database, u"Sales");
  EXPECT_EQ(r.handle->values.user, u"analyst");
  EXPECT_EQ(DecodeStoredText(r.handle->values.connectionString), PlainConnection());
  Release(r);

  // Set after the first logon so that only the second one is cancelled; it stays in force to the
  // end of the test.
  testsupport::ScopedEnv cancelled("VANTA_OLAP_FAULT", "browser.pick");
  r = LogonWith(in.get());
  EXPECT_EQ(r.status, 202);
  // A cancelled choice gives 202 like a refused open, but no handle.
  EXPECT_EQ(r.handle, nullptr);
  Release(r);
}

TEST_F(LogonServer, ComponentFailuresAnswerTheirStatus) {
  // The same kind of component can answer differently by step: creating the view gives 10 and
  // attaching it 11, while a refused open gives 202.
  const struct {
    const char* fault;
    int32_t status;
  } cases[] = {{"create.connection", 10}, {"connection.open", 202}, {"create.view", 10},
               {"view.attach", 11},       {"create.parser", 11},    {"parser.get", 11}};
  for (const auto& c : cases) {
    // Lives for one pass of the loop, so each case runs with its own fault only.
    testsupport::ScopedEnv fault("VANTA_OLAP_FAULT", c.fault);
    // Four logon values make the driver compose the string through the parser.
    auto in = LogonOf({{u"PreQEServerName", u"Main"}, {u"PreQEDatabaseName", u"Sales"},
                       {u"PreQEConnectionString", EncodeStoredText(PlainConnection())},
                       {u"UserId", u"analyst"}, {u"Password", u"s3cret"}});
    Logged r = LogonWith(in.get());
    EXPECT_EQ(r.status, c.status) << c.fault;
    Release(r);
    // Whatever step failed, releasing the results must leave no provider object alive.
    EXPECT_EQ(ProviderLiveObjects(), 0) << c.fault;
  }
  EXPECT_EQ(DbLogonServer(nullptr, nullptr, nullptr, nullptr, u"", nullptr, nullptr), 12);
}

TEST_F(LogonServer, ViewNamesSkipThoseTaken) {
  auto holdName = [](const std::u16string& name) {
    ComPtr<IOlapView> v;
    CoCreateInstance(CLSID_OlapView, nullptr, CLSCTX_INPROC_SERVER, IID_IOlapView, v.putVoid());
    Bstr b(name);
    EXPECT_EQ(v->setName(b.get()), S_OK);
    return v;
  };
  // Both views have to stay alive through the logon, as a name is free again once its view is
  // gone.
  ComPtr<IOlapView> v0 = holdName(u"qrmtelaViewpoint0"), v1 = holdName(u"qrmtelaViewpoint1");
  // The counter is shared by the whole process, so it is set here rather than relying on what
  // earlier tests left. The logon finds 0 and 1 taken and uses 2, which leaves the counter at 3.
  g_viewCounter = 0;
  OlapServerHandle* h = Logon();
  ASSERT_NE(h, nullptr);
  EXPECT_TRUE(ProviderNameTaken(u"qrmtelaViewpoint2"));
  EXPECT_EQ(g_viewCounter.load(), 3u);
  // A counter at its end refuses rather than wrapping onto names in use.
  g_viewCounter = 0xFFFFFFFEu;
  auto in = StoredLogon(EncodeStoredText(PlainConnection()));
  Logged r = LogonWith(in.get());
  // The logon fails with 11, and afterwards the counter stands at 0.
  EXPECT_EQ(r.status, 11);
  EXPECT_EQ(g_viewCounter.load(), 0u);
  Release(r);
}

TEST_F(LogonServer, LogoffClosesTheConnectionAndReleasesEverything) {
  OlapServerHandle* h = Logon();
  ASSERT_NE(h, nullptr);
  EXPECT_GT(ProviderLiveObjects(), 0);
  // Emptied before the logoff by hand, so the fixture's list does not keep a handle that has been
  // freed.
  handles_.clear();
  EXPECT_EQ(DbLogoffServer(h, nullptr), 0);
  EXPECT_EQ(ProviderLiveObjects(), 0);
  // Logging off nothing succeeds, which lets cleanup code run without checking the handle first.
  EXPECT_EQ(DbLogoffServer(nullptr, nullptr), 0);
}
