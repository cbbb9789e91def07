#include "xmltables.h"

#include <gtest/gtest.h>

#include "javatestsupport.h"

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
  ASSERT_EQ(tables.tables.size(), 2u);  // a single element is not a table

  const auto orders = tables.find(u"order");
  ASSERT_NE(orders, nullptr);
  ASSERT_EQ(orders->columns.size(), 2u);
  EXPECT_EQ(orders->columns[0].name, u"no");
  EXPECT_EQ(orders->columns[1].name, u"donor");
  ASSERT_EQ(orders->rows.size(), 3u);
  EXPECT_EQ(orders->rows[1][1], u"Omar");
  EXPECT_FALSE(orders->rows[2][1].has_value());  // missing, not empty

  const auto items = tables.find(u"item");
  ASSERT_NE(items, nullptr);
  ASSERT_EQ(items->rows.size(), 3u);
  ASSERT_EQ(items->columns.size(), 2u);
  EXPECT_EQ(items->rows[2][0], u"C");
  EXPECT_EQ(items->rows[1][1], u"2");
  EXPECT_FALSE(items->rows[0][1].has_value());
}

TEST(XmlTables, ABrokenFileOrSchemaIsReportedNotHalfRead) {
  testsupport::TempDir dir("xmltables");
  javatest::WriteText(dir.path() / "bad.xml", "<a><b/><b></a>");
  XmlTables tables;
  std::u16string error;
  EXPECT_FALSE(LoadXmlTables((dir.path() / "bad.xml").string(), "", tables, error));
  EXPECT_FALSE(error.empty());
  EXPECT_TRUE(tables.tables.empty());
  EXPECT_FALSE(LoadXmlTables(javatest::kData + "library.xml", (dir.path() / "bad.xml").string(),
                             tables, error));
  EXPECT_FALSE(LoadXmlTables((dir.path() / "none.xml").string(), "", tables, error));
}

TEST(XmlTables, AddressesOfLocalFiles) {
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

}  // namespace
