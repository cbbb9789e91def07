/*
 * Checks how DbSqlStatement joins clause texts into one command and how QueryBuilderOptions are
 * filled. Build turns a table row into a QbQuery, constructs the statement from it and returns
 * both the status and the text. A non-empty override replaces all clauses; without one, a select
 * list is required and empty clauses are left out along with their keywords.
 */
#include "sqlstatement.h"

#include <gtest/gtest.h>

#include <string>

namespace {

// Builds a statement from clause texts (nullptr: absent) and answers the joined text.
struct Clauses {
  const char16_t* select = nullptr;
  const char16_t* from = nullptr;
  const char16_t* where = nullptr;
  const char16_t* groupBy = nullptr;
  const char16_t* having = nullptr;
  const char16_t* orderBy = nullptr;
  const char16_t* extra = nullptr;
  const char16_t* override_ = nullptr;
};

int32_t Build(const Clauses& c, uint16_t multiLine, std::u16string& out) {
  // The copies supply writable text for the QbQuery pointers and live until the statement has been
  // built and used.
  std::u16string s[8] = {c.select ? c.select : u"", c.from ? c.from : u"",
                         c.where ? c.where : u"", c.groupBy ? c.groupBy : u"",
                         c.having ? c.having : u"", c.orderBy ? c.orderBy : u"",
                         c.extra ? c.extra : u"", c.override_ ? c.override_ : u""};
  // Keeps an absent clause null and an empty one empty, so the tests can cover both.
  auto p = [&](int i, const char16_t* given) { return given ? s[i].data() : nullptr; };
  QbQuery q;
  q.selectList = p(0, c.select);
  q.fromClause = p(1, c.from);
  q.whereClause = p(2, c.where);
  q.groupByClause = p(3, c.groupBy);
  q.havingClause = p(4, c.having);
  q.orderByClause = p(5, c.orderBy);
  q.extraClause = p(6, c.extra);
  q.commandOverride = p(7, c.override_);
  DbSqlStatement statement(q);
  char16_t* text = nullptr;
  const int32_t rc = statement.buildCommandText(&text, multiLine);
  // A null result becomes a marker, so it cannot be mistaken for an empty command. The copy has to
  // be made before the text is freed.
  out = text ? text : u"<null>";
  FreeWideString(text);
  return rc;
}

TEST(SqlStatement, KeywordsKeepTheirExactBlanks) {
  const DbSqlStatement s;
  // The padding makes the first three keywords 8 characters wide and the next three 10, so clause
  // texts line up within each group.
  EXPECT_EQ(std::u16string(s.selectKeyword), u" SELECT ");
  EXPECT_EQ(std::u16string(s.fromKeyword), u" FROM   ");
  EXPECT_EQ(std::u16string(s.whereKeyword), u" WHERE  ");
  EXPECT_EQ(std::u16string(s.groupByKeyword), u" GROUP BY ");
  EXPECT_EQ(std::u16string(s.havingKeyword), u" HAVING   ");
  EXPECT_EQ(std::u16string(s.orderByKeyword), u" ORDER BY ");
  EXPECT_EQ(std::u16string(s.extraKeyword), u" ");
}

TEST(SqlStatement, ClausesJoinInOrderBehindTheirKeywords) {
  // With multiLine set, a line break goes before each keyword, the first included, and also before
  // an override.
  const struct {
    Clauses c;
    uint16_t multiLine;
    const char16_t* expected;
  } cases[] = {
      {{u"a, b", u"T"}, 0, u" SELECT a, b FROM   T"},
      {{u"a, b", u"T"}, 1, u"\r\n SELECT a, b\r\n FROM   T"},
      {{u"a", u"T", u"", nullptr, nullptr, u"a"}, 0, u" SELECT a FROM   T ORDER BY a"},
      {{u"a", u"T", u"x > 1", u"g", u"h", u"o", u"FOR UPDATE"},
       0,
       u" SELECT a FROM   T WHERE  x > 1 GROUP BY g HAVING   h ORDER BY o FOR UPDATE"},
      {{nullptr, nullptr, nullptr, nullptr, nullptr, nullptr, nullptr, u"CALL p()"},
       0,
       u"CALL p()"},
      {{u"a", u"T", nullptr, nullptr, nullptr, nullptr, nullptr, u"CALL p()"}, 1, u"\r\nCALL p()"},
      {{u"a", u"T", nullptr, nullptr, nullptr, nullptr, nullptr, u""}, 0, u" SELECT a FROM   T"},
  };
  for (const auto& c : cases) {
    std::u16string out;
    EXPECT_EQ(Build(c.c, c.multiLine, out), 0);
    EXPECT_EQ(out, c.expected);
  }
}

TEST(SqlStatement, NoSelectListAndNoOverrideIsRefused) {
  std::u16string out;
  EXPECT_EQ(Build({nullptr, u"T"}, 0, out), 12);
  EXPECT_EQ(out, u"<null>");
  // Empty texts count as absent here, so an empty override cannot stand in for the missing select
  // list.
  EXPECT_EQ(Build({u"", u"T", nullptr, nullptr, nullptr, nullptr, nullptr, u""}, 1, out), 12);
  const DbSqlStatement empty;
  EXPECT_EQ(empty.buildCommandText(nullptr, 0), 12);
}

TEST(QueryBuilderOptions, DefaultsAndTheServersQuotesSeparatorAndKind) {
  const QueryBuilderOptions d;
  EXPECT_EQ(d.structSize, sizeof(QueryBuilderOptions));
  EXPECT_EQ(d.openQuote, 0);
  EXPECT_EQ(d.serverKind, 3u);
  EXPECT_EQ(d.optionWord, 2u);
  const struct {
    int32_t kind;
    uint32_t expected;
  } kinds[] = {{0, 0}, {1, 1}, {2, 2}, {-1, 2}, {7, 2}};
  // Kinds 0 to 2 pass through unchanged, while -1 and 7 both become 2. The 3 of a default record
  // is not produced by any of these inputs.
  for (const auto& k : kinds) {
    // One quote character is given and used for both opening and closing.
    const QueryBuilderOptions o = MakeQueryBuilderOptions(u'`', u'.', k.kind);
    EXPECT_EQ(o.serverKind, k.expected) << k.kind;
    EXPECT_EQ(o.openQuote, u'`');
    EXPECT_EQ(o.closeQuote, u'`');
    EXPECT_EQ(o.nameSeparator, u'.');
    EXPECT_EQ(o.optionWord, 2u);
  }
}

}  // namespace
