// Reading a logon collection: source kinds, stored connections, the HTTP parameters, the
// logon text the data server receives and whether two logons name the same source.
#include "javaconfig.h"
#include "xmltestsupport.h"

using namespace xmltest;

namespace {

// These are real paths because the location checks look at the file system; a made-up name would
// end in DbErr_SourceUnavailable.
const std::u16string kXml = U(javatest::kData + "library.xml");
const std::u16string kXsd = U(javatest::kData + "library.xsd");

// The logon text's pairs as "key=value" items, the separator checked on the way.
std::vector<std::u16string> Items(const std::u16string& text) {
  std::vector<std::u16string> items;
  size_t start = 0;
  // Each pass takes the text up to the next separator and moves one character past it. Two
  // terminated pairs give two items, and an empty text gives none.
  while (start < text.size()) {
    const size_t end = text.find(kItemEnd, start);
    EXPECT_NE(end, std::u16string::npos) << "an item without its separator";
    // The expectation above records a failure but does not stop the loop. Without this break, npos
    // + 1 would wrap to 0 and the scan would start over without end.
    if (end == std::u16string::npos) break;
    items.push_back(text.substr(start, end - start));
    start = end + 1;
  }
  return items;
}

// This keeps the three results of one build together: the split text, the server string and the
// trimmed working collection, which it owns.
struct LogonText {
  std::vector<std::u16string> items;
  std::u16string server;
  std::unique_ptr<DbPropertyCollection> working;
};

LogonText Build(const Props& props) {
  auto c = Collection(props);
  LogonText t;
  // The working collection starts as a copy of the input, and the call then drops from it what
  // does not belong to the chosen source. The input is passed separately, so the tests can inspect
  // what remains in the copy.
  t.working = std::make_unique<DbPropertyCollection>(c.get());
  std::u16string text;
  // A helper that returns a value cannot use the ASSERT macros, so a bad status is recorded and
  // the test goes on with whatever text was produced.
  EXPECT_EQ(GetLogonInformation(c.get(), text, t.server, t.working.get()), 0);
  t.items = Items(text);
  return t;
}

// Only the top level is listed, in stored order, so comparing the result checks order as well as
// content.
std::vector<std::u16string> Names(const DbPropertyCollection& c) {
  std::vector<std::u16string> names;
  for (uint32_t i = 0; i < c.nProperties; ++i) names.push_back(c.properties[i]->propertyName);
  return names;
}

// The logon text ends with a global setting, so the fixture pins it to 5000 for each test and puts
// the earlier value back, keeping the expected item lists independent of the configuration and of
// other tests.
class LogonInformation : public ::testing::Test {
 protected:
  void SetUp() override {
    saved_ = g_iniHelper.PreReadNBytes;
    g_iniHelper.PreReadNBytes = u"5000";
  }
  void TearDown() override { g_iniHelper.PreReadNBytes = saved_; }
  std::u16string saved_;
};

}  // namespace

TEST_F(LogonInformation, SourceKindsFollowTheDialogsChoicesOrTheLocationsGiven) {
  // An explicit choice outranks a location: with the HTTP choice at 0, a given URL is ignored and
  // the kind is web service. Without a choice, a local file name means local. With local at 0, a
  // URL means HTTP and no URL means web service, even when the web service choice is 0 too.
  struct Case {
    Props props;
    uint32_t type;
  } cases[] = {
      {{{u"?Use Local DataSource", u"1"}}, XMLDataSourceType_FromLocal},
      {{{u"Local XML File", u"x"}}, XMLDataSourceType_FromLocal},
      {{{u"?Use Local DataSource", u"0"}, {u"Http(s) XML URL", u"u"}}, XMLDataSourceType_FromHttp},
      {{{u"?Use Local DataSource", u"0"}}, XMLDataSourceType_FromWebService},
      {{{u"?Use Local DataSource", u"0"}, {u"?Use WebService DataSource", u"0"}},
       XMLDataSourceType_FromWebService},
      {{{u"?Use Http(s) DataSource", u"1"}}, XMLDataSourceType_FromHttp},
      {{{u"?Use Http(s) DataSource", u"0"}, {u"Http(s) XML URL", u"u"}},
       XMLDataSourceType_FromWebService},
  };
  for (const Case& c : cases) EXPECT_EQ(DataSourceType(Collection(c.props).get()), c.type);
  // Here 0 stands for a local schema and 1 for an HTTP one. A local file alone gives 0, but the
  // choice set to 0 overrides it, and an empty collection puts the web service at 1.
  EXPECT_EQ(SchemaLocationType(Collection({{u"Local Schema File", u"s"}}).get()), 0u);
  EXPECT_EQ(SchemaLocationType(Collection({{u"?Use Local Schema", u"0"}, {u"Local Schema File", u"s"}}).get()), 1u);
  EXPECT_EQ(WebServiceLocationType(Collection({}).get()), 1u);
}

TEST_F(LogonInformation, LocationChecks) {
  std::u16string location;
  uint32_t type = 0;
  EXPECT_EQ(GetAndCheckXMLFile(Collection({{u"Local XML File", kXml}}).get(), location), 0);
  EXPECT_EQ(location, kXml);
  EXPECT_EQ(GetAndCheckXMLFile(Collection({{u"Local XML File", u"/no/such.xml"}}).get(), location),
            DbErr_SourceUnavailable);
  // An empty file name fails like a missing file, while a URL holding only a blank has its own
  // error, so callers can tell the two apart.
  EXPECT_EQ(GetAndCheckXMLFile(Collection({{u"Local XML File", u""}}).get(), location),
            DbErr_SourceUnavailable);
  EXPECT_EQ(GetAndCheckXMLFile(Collection({{u"Http(s) XML URL", u" "}}).get(), location), DbErr_EmptyUrl);
  EXPECT_EQ(GetAndCheckScheamFile(Collection({{u"Local XML File", kXml}}).get(), location, type),
            DbErr_EmptyUrl);  // no schema property at all reads as an empty http location
  // The web service check also tests that the file exists, so a local description that is not
  // there fails before any logon.
  EXPECT_EQ(GetAndCheckWebServiceFile(Collection({{u"Local WebService File", u"/none.wsdl"}}).get(),
                                      location, type),
            DbErr_SourceUnavailable);
}

TEST_F(LogonInformation, AStoredConnectionBecomesSourceProperties) {
  // The scheme is recognised whatever its case. Of the query b=2&a=1&b=3&c, the properties a=1 and
  // b=2 are added in name order; c has no equals sign and is left out. The schema path is no HTTP
  // address and so becomes a local file.
  auto http = Collection({{u"PreQEServerName", u"HTTPS://srv/data.xml?b=2&a=1&b=3&c"},
                          {u"PreQEDatabaseName", u"/schemas/data.xsd"}});
  ApplyPreQEProperties(http.get(), u"");
  EXPECT_EQ(Names(*http), (std::vector<std::u16string>{u"PreQEServerName", u"PreQEDatabaseName",
                                                        u"Http(s) XML URL", u"a", u"b",
                                                        u"Local Schema File"}));
  EXPECT_EQ(GetStringValueByProperty(http.get(), u"Http(s) XML URL"),
            u"HTTPS://srv/data.xml?b=2&a=1&b=3&c");
  EXPECT_EQ(GetStringValueByProperty(http.get(), u"b"), u"2");  // the first occurrence wins

  // The two locations are judged separately, so a local data file can go with an HTTP schema. A
  // property that already exists is overwritten: old becomes /data/a.xml.
  auto local = Collection({{u"PreQEServerName", u"/data/a.xml"}, {u"PreQEDatabaseName", u"http://s/x.xsd"},
                           {u"Local XML File", u"old"}});
  ApplyPreQEProperties(local.get(), u"");
  EXPECT_EQ(GetStringValueByProperty(local.get(), u"Local XML File"), u"/data/a.xml");
  EXPECT_EQ(GetStringValueByProperty(local.get(), u"Http(s) Schema URL"), u"http://s/x.xsd");

  // Both stored names are needed. With the server name alone nothing is converted, and the
  // collection keeps its single property.
  auto partial = Collection({{u"PreQEServerName", u"/data/a.xml"}});
  ApplyPreQEProperties(partial.get(), u"");
  EXPECT_EQ(partial->nProperties, 1u);
}

TEST_F(LogonInformation, HttpParametersBecomeTheQueryOfTheDataUrl) {
  // The query is built anew from the properties: old=1 in the URL is dropped, the prompt yields
  // 2001, the first entry of its value list, blanks around en are trimmed, and the user name is
  // not treated as a parameter.
  const Props http = {{u"Http(s) XML URL", u"http://srv/data.xml?old=1"},
                      {u"year", u"@prompt('Year','A',{'2001','2002'},MONO,FREE)"},
                      {u"lang", u" en "},
                      {u"UserID Http(s) XML", u"amal"}};
  std::u16string query;
  EXPECT_EQ(OrganizeParameters(Collection(http).get(), query), 0);
  EXPECT_EQ(query, u"?year=2001&lang=en");
  // A local source has no query. The string still holds the previous result here, so finding it
  // empty shows that the call resets its output.
  EXPECT_EQ(OrganizeParameters(Collection({{u"Local XML File", kXml}, {u"year", u"1"}}).get(), query), 0);
  EXPECT_EQ(query, u"");
  // A prompt without a value list offers nothing to take a value from, so the whole call fails and
  // no partial query is left.
  EXPECT_EQ(OrganizeParameters(Collection({{u"Http(s) XML URL", u"http://s"}, {u"p", u"@prompt(x)"}}).get(), query),
            DbErr_InvalidArgument);
  EXPECT_EQ(query, u"");

  const LogonText t = Build(http);
  // The items are compared in order. TempFilePath is sent even when it is empty.
  EXPECT_EQ(t.items, (std::vector<std::u16string>{
                         u"JavaServerType=XML", u"XMLDataSourceType=FromHttp",
                         u"XmlUrl=http://srv/data.xml?year=2001&lang=en", u"UserID=amal",
                         u"TempFilePath=", u"PreReadNBytes=5000"}));
  // The server string is the address without any query, while XmlUrl carries the rebuilt one.
  EXPECT_EQ(t.server, u"http://srv/data.xml");
  // What stays in the working copy: the parameters and the XML credentials.
  EXPECT_EQ(Names(*t.working), (std::vector<std::u16string>{u"Http(s) XML URL", u"year", u"lang",
                                                              u"UserID Http(s) XML"}));
}

TEST_F(LogonInformation, TheLogonTextOfALocalFileWithItsSchema) {
  // The web service URL is there as a leftover from another source kind; it must reach neither the
  // text nor the working copy.
  const LogonText t = Build({{u"Local XML File", kXml}, {u"Local Schema File", kXsd},
                             {u"Http WebService URL", u"w"}});
  EXPECT_EQ(t.items, (std::vector<std::u16string>{
                         u"JavaServerType=XML", u"XMLDataSourceType=FromLocal", u"XmlUrl=" + kXml,
                         u"SchemaUrl=" + kXsd, u"SchemaLocation=FromLocal", u"TempFilePath=",
                         u"PreReadNBytes=5000"}));
  // The server string joins data file and schema with one blank.
  EXPECT_EQ(t.server, kXml + u" " + kXsd);
  EXPECT_EQ(Names(*t.working), (std::vector<std::u16string>{u"Local XML File", u"Local Schema File"}));

  // A schema named but not asked for is not sent.
  const LogonText off = Build({{u"Local XML File", kXml}, {u"?Specify Schema", u"0"},
                               {u"Local Schema File", kXsd}});
  // Of the seven items above, SchemaUrl and SchemaLocation are gone, which leaves five. The server
  // string loses the schema path as well.
  EXPECT_EQ(off.items.size(), 5u);
  EXPECT_EQ(off.items[2], u"XmlUrl=" + kXml);
  EXPECT_EQ(off.server, kXml);
}

TEST_F(LogonInformation, TheLogonTextOfAWebService) {
  // With both other choices at 0 the source is a web service, and the URL without a local
  // description makes its location HTTP.
  const LogonText t = Build({{u"?Use Local DataSource", u"0"}, {u"?Use Http(s) DataSource", u"0"},
                             {u"Http WebService URL", u"http://ws/s.wsdl"},
                             {u"UserId", u"u1"}, {u"List Services", u"S"}, {u"List Ports", u"P"},
                             {u"List Methods", u"M"}});
  EXPECT_EQ(t.items, (std::vector<std::u16string>{
                         u"JavaServerType=XML", u"XMLDataSourceType=FromWebService",
                         u"WebServiceUrl=http://ws/s.wsdl", u"WSLocation=FromHttp", u"UserID=u1",
                         u"Service=S", u"Port=P", u"Method=M", u"TempFilePath=",
                         u"PreReadNBytes=5000"}));
  // The address is followed by service, port and method, so two methods of one service give
  // different server strings.
  EXPECT_EQ(t.server, u"http://ws/s.wsdl S P M");
}

TEST_F(LogonInformation, CredentialsMoveToTheSourcesOwnProperties) {
  // The general UserId and Password disappear and come back under names belonging to the web
  // service. The key's leading question mark is not part of the name that comes out.
  auto ws = Collection({{u"?Use Http(s) DataSource", u"0"}, {u"UserId", u"u"}, {u"Password", u"p"}});
  MoveCredentialsToSourceProperties(ws.get(), u"");
  EXPECT_EQ(Names(*ws), (std::vector<std::u16string>{u"Use Http(s) DataSource",
                                                      u"UserID Http(s) WebService",
                                                      u"Password Http(s) WebService"}));
  // The moved password must carry option 8, the same option the dialog gives its password fields.
  EXPECT_EQ(ws->properties[2]->options, 8u);

  // For an XML source the user name goes to both the data and the schema property. The existing
  // one keeps its place and changes from old to u; the missing one is appended.
  auto xml = Collection({{u"Local XML File", kXml}, {u"UserID Http(s) XML", u"old"}, {u"UserId", u"u"}});
  MoveCredentialsToSourceProperties(xml.get(), u"");
  EXPECT_EQ(Names(*xml), (std::vector<std::u16string>{u"Local XML File", u"UserID Http(s) XML",
                                                       u"UserID Http(s) Schema"}));
  EXPECT_EQ(GetStringValueByProperty(xml.get(), u"UserID Http(s) XML"), u"u");

  // UserId and UseSSO are removed together with the stored server name, and x, which belongs to
  // none of them, stays.
  auto stored = Collection({{u"UserId", u"u"}, {u"PreQEServerName", u"s"}, {u"UseSSO", u"0"}, {u"x", u"1"}});
  RemovePreQEProp(stored.get());
  EXPECT_EQ(Names(*stored), std::vector<std::u16string>{u"x"});
}

TEST_F(LogonInformation, TwoLogonsMatchWhenTheyNameTheSameSource) {
  // Status and match are separate results: a comparison that finds a difference still returns 0,
  // while a source that fails its check returns an error with match 0. Parameters count by name,
  // so p=1 equals p=2 but not q=1. Two logons without a schema fail with DbErr_EmptyUrl, since a
  // missing schema reads as an empty HTTP location.
  struct Case {
    const char* what;
    Props a, b;
    uint16_t authentication;
    int32_t status;
    uint16_t match;
  } cases[] = {
      {"same local file and schema", {{u"Local XML File", kXml}, {u"Local Schema File", kXsd}},
       {{u"Local XML File", kXml}, {u"Local Schema File", kXsd}}, 0, 0, 1},
      {"file names differing in case",
       {{u"Local XML File", kXml}, {u"Local Schema File", kXsd}},
       {{u"Local XML File", U(javatest::kData + "LIBRARY.xml")}, {u"Local Schema File", kXsd}}, 0,
       DbErr_SourceUnavailable, 0},
      {"no schema on either side", {{u"Local XML File", kXml}}, {{u"Local XML File", kXml}}, 0,
       DbErr_EmptyUrl, 0},
      {"http parameters with other values",
       {{u"Http(s) XML URL", u"http://s/d"}, {u"Http(s) Schema URL", u"http://s/x"}, {u"p", u"1"}},
       {{u"Http(s) XML URL", u"http://s/d"}, {u"Http(s) Schema URL", u"http://s/x"}, {u"p", u"2"}},
       0, 0, 1},
      {"http parameters with other names",
       {{u"Http(s) XML URL", u"http://s/d"}, {u"Http(s) Schema URL", u"http://s/x"}, {u"p", u"1"}},
       {{u"Http(s) XML URL", u"http://s/d"}, {u"Http(s) Schema URL", u"http://s/x"}, {u"q", u"1"}},
       0, 0, 0},
      {"other password, credentials ignored",
       {{u"Http(s) XML URL", u"http://s/d"}, {u"Http(s) Schema URL", u"http://s/x"}, {u"Password Http(s) XML", u"a"}},
       {{u"Http(s) XML URL", u"http://s/d"}, {u"Http(s) Schema URL", u"http://s/x"}, {u"Password Http(s) XML", u"b"}},
       0, 0, 1},
      {"other password, credentials compared",
       {{u"Http(s) XML URL", u"http://s/d"}, {u"Http(s) Schema URL", u"http://s/x"}, {u"Password Http(s) XML", u"a"}},
       {{u"Http(s) XML URL", u"http://s/d"}, {u"Http(s) Schema URL", u"http://s/x"}, {u"Password Http(s) XML", u"b"}},
       1, 0, 0},
      {"other source kinds", {{u"Local XML File", kXml}}, {{u"Http(s) XML URL", u"http://s/d"}}, 0, 0, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    DbLogonInfo a, b;
    AddProps(*a.logonProperties, c.a);
    AddProps(*b.logonProperties, c.b);
    DbMatchLogonInfoOptions options;
    // Credentials take part only when this is 1: the same pair of differing passwords matches with
    // 0 and does not match with 1.
    options.matchAuthenticationProps = c.authentication;
    // The start value 7 is neither answer, so both 0 and 1 must have been written by the call.
    uint16_t match = 7;
    EXPECT_EQ(DbMatchLogonInfo(&a, &b, nullptr, nullptr, u"", &options, &match), c.status);
    EXPECT_EQ(match, c.match);
  }
  // Even a logon compared with itself is refused when the options are null, and the match is set
  // to 0 all the same.
  DbLogonInfo a;
  uint16_t match = 7;
  EXPECT_EQ(DbMatchLogonInfo(&a, &a, nullptr, nullptr, u"", nullptr, &match), DbErr_InvalidArgument);
  EXPECT_EQ(match, 0);
}

TEST_F(LogonInformation, UrlHelpers) {
  // The pairs come back sorted by name with the first value kept, so b is 2 and not 3, and c is
  // dropped for want of an equals sign.
  EXPECT_EQ(GetUrlParameters(u"http://h/p?b=2&a=1&b=3&c"),
            (std::vector<std::pair<std::u16string, std::u16string>>{{u"a", u"1"}, {u"b", u"2"}}));
  EXPECT_TRUE(GetUrlParameters(u"http://h/p").empty());
  // The cut is made at the first question mark, so a second one in the query does not matter, and
  // text without one is returned unchanged.
  EXPECT_EQ(StripUrlQuery(u"http://h/p?x=1?y"), u"http://h/p");
  EXPECT_EQ(StripUrlQuery(u"plain"), u"plain");
  // Leading blanks and letter case are ignored, but another scheme such as file does not count.
  EXPECT_TRUE(IsHttpUrl(u"  hTTps://x"));
  EXPECT_FALSE(IsHttpUrl(u"file:///x"));
}
