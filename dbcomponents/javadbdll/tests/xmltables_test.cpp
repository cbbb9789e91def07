/*
 * Writes small XML files into a temporary folder and checks how they are read into tables, which
 * addresses count as local paths, and what documents with entities lead to. Rows are found by
 * repetition, so the documents repeat elements on purpose. The last two tests send entities in by
 * three ways, as data, as schema and as service description, and look at the values, the error
 * text or the time taken.
 */
#include "xmltables.h"

#include <gtest/gtest.h>

#include <chrono>
#include <string>

#include "javatestsupport.h"
#include "plat/text.h"
#include "wsdl.h"

namespace {

using dataserver::LoadXmlTables;
using dataserver::LocalPathOf;
using dataserver::XmlTables;

TEST(XmlTables, RepeatingElementsAreRowsAndTheirLeavesAndAttributesFields) {
  testsupport::TempDir dir("xmltables");
  const auto file = dir.path() / "orders.xml";
  javatest::WriteText(file,
                      "<shop><order no='1'><donor>Amal</donor><item><sku>A</sku></item>"
                      "<item><sku>B</sku><qty>2</qty></item></order>"
                      "<order no='2'><donor>Omar</donor><item sku='C'/></order>"
                      "<order no='3'/><settings><currency>EGP</currency></settings></shop>");
  XmlTables tables;
  std::u16string error;
  ASSERT_TRUE(LoadXmlTables(file.string(), "", tables, error));
  // Only order and item come out. Items are gathered over the whole document, two from the first
  // order and one from the second. A donor also occurs twice, but once in each order and with
  // nothing but text, so it is a field.
  ASSERT_EQ(tables.tables.size(), 2u);  // a single element is not a table

  const auto orders = tables.find(u"order");
  ASSERT_NE(orders, nullptr);
  ASSERT_EQ(orders->columns.size(), 2u);
  // Columns stand in the order in which they are first met, here the attribute before the child
  // element. The nested item is a table of its own and no column of this one.
  EXPECT_EQ(orders->columns[0].name, u"no");
  EXPECT_EQ(orders->columns[1].name, u"donor");
  ASSERT_EQ(orders->rows.size(), 3u);
  EXPECT_EQ(orders->rows[1][1], u"Omar");
  EXPECT_FALSE(orders->rows[2][1].has_value());  // missing, not empty

  const auto items = tables.find(u"item");
  ASSERT_NE(items, nullptr);
  ASSERT_EQ(items->rows.size(), 3u);
  ASSERT_EQ(items->columns.size(), 2u);
  // The attribute sku of the third item lands in the same column as the sku elements of the other
  // two.
  EXPECT_EQ(items->rows[2][0], u"C");
  // qty is first met in the second item, yet the column exists for the whole table; the first row
  // just has no value in it.
  EXPECT_EQ(items->rows[1][1], u"2");
  EXPECT_FALSE(items->rows[0][1].has_value());
}

TEST(XmlTables, ABrokenFileOrSchemaIsReportedNotHalfRead) {
  testsupport::TempDir dir("xmltables");
  javatest::WriteText(dir.path() / "bad.xml", "<a><b/><b></a>");
  XmlTables tables;
  std::u16string error;
  // The second b is still open when a closes, so the text is not well-formed and no table may come
  // of it.
  EXPECT_FALSE(LoadXmlTables((dir.path() / "bad.xml").string(), "", tables, error));
  EXPECT_FALSE(error.empty());
  EXPECT_TRUE(tables.tables.empty());
  EXPECT_FALSE(LoadXmlTables(javatest::kData + "library.xml", (dir.path() / "bad.xml").string(),
                             tables, error));
  EXPECT_FALSE(LoadXmlTables((dir.path() / "none.xml").string(), "", tables, error));
}

TEST(XmlTables, AddressesOfLocalFiles) {
  // The scheme counts in either case, %20 is decoded, the host localhost is dropped and a plain
  // path passes as it is. A web address has no local path and gives nullopt.
  const std::pair<std::u16string, std::optional<std::string>> cases[] = {
      {u"file:///data/a.xml", "/data/a.xml"},
      {u"FILE:///data/my%20file.xml", "/data/my file.xml"},
      {u"file://localhost/data/a.xml", "/data/a.xml"},
      {u"/data/a.xml", "/data/a.xml"},
      {u"https://example.org/a.xml", std::nullopt},
  };
  for (const auto& [address, path] : cases) {
    EXPECT_EQ(LocalPathOf(address), path);
  }
}

// Every text the tables of a document hold, row by row.
std::u16string AllValues(const XmlTables& tables) {
  std::u16string out;
  for (const auto& t : tables.tables)
    for (const auto& row : t->rows)
      for (const auto& v : row) out += v.value_or(u"") + u"|";
  return out;
}

std::u16string ServiceRequest(const std::filesystem::path& file) {
  return u"WebServiceUrl=" + plat::Utf8ToUtf16(file.string()) + u"\u0006";
}

// A file that names another file of the machine as an entity gets nothing of it, whether it
// names it from the data, from the schema, through an outside DTD or from a service
// description.
TEST(HostileFiles, AnExternalEntityServesNoFileContent) {
  testsupport::TempDir dir("hostile");
  const auto secret = dir.path() / "secret.txt";
  javatest::WriteText(secret, "TOP-SECRET-LINE");
  const std::string uri = "file://" + secret.string();
  // Two rows make row a table, so the entity's text would show up among the values if it were read
  // in.
  javatest::WriteText(dir.path() / "entity.xml",
                      "<?xml version='1.0'?><!DOCTYPE r [<!ENTITY s SYSTEM '" + uri + "'>]>"
                      "<r><row><v>&s;</v></row><row><v>x</v></row></r>");
  javatest::WriteText(dir.path() / "dtd.xml",
                      "<?xml version='1.0'?><!DOCTYPE r SYSTEM '" + uri + "'>"
                      "<r><row><v>a</v></row><row><v>b</v></row></r>");
  javatest::WriteText(dir.path() / "plain.xml", "<r><row><v>a</v></row><row><v>b</v></row></r>");
  javatest::WriteText(dir.path() / "schema.xsd",
                      "<?xml version='1.0'?><!DOCTYPE s [<!ENTITY s SYSTEM '" + uri + "'>]>"
                      "<s><element name='v' type='&s;'/></s>");
  const struct {
    const char* data;
    const char* schema;
  } cases[] = {{"entity.xml", ""}, {"dtd.xml", ""}, {"plain.xml", "schema.xsd"}};
  for (const auto& c : cases) {
    XmlTables tables;
    std::u16string error;
    const std::string schema = *c.schema ? (dir.path() / c.schema).string() : std::string();
    // The result is not looked at: refusing the file and loading it without the entity's text are
    // both accepted.
    LoadXmlTables((dir.path() / c.data).string(), schema, tables, error);
    EXPECT_EQ(AllValues(tables).find(u"TOP-SECRET"), std::u16string::npos) << c.data << c.schema;
    // A parser's message can quote what it has read, so the error text is searched as well.
    EXPECT_EQ(error.find(u"TOP-SECRET"), std::u16string::npos) << c.data << c.schema;
  }

  javatest::WriteText(dir.path() / "service.wsdl",
                      "<?xml version='1.0'?><!DOCTYPE d [<!ENTITY s SYSTEM '" + uri + "'>]>"
                      "<definitions><service name='&s;'/></definitions>");
  std::u16string answer, error;
  dataserver::AnswerServiceRequest(u"WEBSERVICES", ServiceRequest(dir.path() / "service.wsdl"),
                                   answer, error);
  EXPECT_EQ(answer.find(u"TOP-SECRET"), std::u16string::npos);
}

// Ten entities, each made of ten of the one before: a few hundred bytes that would expand to
// a thousand million characters.
TEST(HostileFiles, NestedEntityExpansionIsRefusedAtOnce) {
  testsupport::TempDir dir("hostile");
  std::string dtd = "<!ENTITY l0 'lol'>";
  for (int i = 1; i <= 9; ++i) {
    dtd += "<!ENTITY l" + std::to_string(i) + " '";
    // l1 stands for ten times lol, 30 characters, l2 for 300, and each further step up to l9
    // multiplies by ten.
    for (int k = 0; k < 10; ++k) dtd += "&l" + std::to_string(i - 1) + ";";
    dtd += "'>";
  }
  const std::string doctype = "<?xml version='1.0'?><!DOCTYPE r [" + dtd + "]>";
  javatest::WriteText(dir.path() / "laughs.xml",
                      doctype + "<r><row><v>&l9;</v></row><row><v>&l9;</v></row></r>");
  javatest::WriteText(dir.path() / "laughs.wsdl",
                      doctype + "<definitions><service name='&l9;'/></definitions>");

  // Each refusal comes at once, long before the text could have been made.
  const auto refusedAtOnce = [](const auto& read) {
    const auto started = std::chrono::steady_clock::now();
    const bool ok = read();
    // Both parts must hold: a refusal that comes late fails the test, and so does a quick success.
    // The steady clock keeps changes of the system time out of the measure.
    return !ok && std::chrono::steady_clock::now() - started < std::chrono::seconds(1);
  };
  XmlTables tables;
  std::u16string error;
  EXPECT_TRUE(refusedAtOnce(
      [&] { return LoadXmlTables((dir.path() / "laughs.xml").string(), "", tables, error); }));
  EXPECT_FALSE(error.empty());
  EXPECT_TRUE(tables.tables.empty());
  EXPECT_TRUE(refusedAtOnce([&] {
    return LoadXmlTables(javatest::kData + "library.xml", (dir.path() / "laughs.xml").string(),
                         tables, error);
  }));
  std::u16string answer;
  EXPECT_TRUE(refusedAtOnce([&] {
    return dataserver::AnswerServiceRequest(u"WEBSERVICES", ServiceRequest(dir.path() / "laughs.wsdl"),
                                            answer, error);
  }));
}

}  // namespace
