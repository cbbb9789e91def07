#include "querybuilderdll.h"

#include <gtest/gtest.h>

#include <atomic>
#include <filesystem>
#include <thread>
#include <vector>

#include "plat/text.h"
#include "resdllmanager.h"
#include "testsupport.h"

namespace {

const std::u16string kLibDir = plat::Utf8ToUtf16(DB_STANDIN_LIB_DIR);

class QueryBuilder : public ::testing::Test {
 protected:
  void SetUp() override {
    Morlib206::SResManager::RegisterStringTable(
        u"querybuilder_test", 1033, {{kResQueryBuilderMissing, kTextQueryBuilderMissing}});
    static int anchor;
    manager_.initialize(u"querybuilder_test", &anchor);
    g_resDllManager = &manager_;
    options_.openQuote = u'"';
    options_.closeQuote = u'"';
    options_.nameSeparator = u'.';
  }
  void TearDown() override {
    g_resDllManager = nullptr;
    manager_.terminate();
  }

  ResDllManager manager_;
  QueryBuilderOptions options_;
};

DbFieldInfo* Field(DbTableInfo* table, const char16_t* name) {
  auto* f = new DbFieldInfo;
  f->table = table;
  f->name = CopyWideString(name);
  return f;
}

DbFieldRangeNode* Condition(DbFieldInfo* field, uint32_t op, DbValue* value) {
  auto* r = new DbRangeInfo;
  r->field = field;
  r->selectionOperator = op;
  r->value = value;
  auto* n = new DbFieldRangeNode;
  n->nodeKind = DbFieldRange_RangeInfoNode;
  n->rangeInfo = r;
  return n;
}

// SELECT a, b FROM T WHERE a = 5 AND b LIKE "x'y" + "%" ORDER BY a DESC
void Fill(DbQueryDefinition& def) {
  auto* t = new DbTableInfo;
  t->tableName = CopyWideString(u"Orders");
  def.nTables = 1;
  def.tables = new DbTableInfo*[1]{t};
  def.nRequiredFields = 2;
  def.requiredFields = new DbFieldInfo*[2]{Field(t, u"a"), Field(t, u"b")};
  int32_t five = 5;
  char16_t text[] = u"x'y";
  auto* both = new DbFieldRangeNode;
  both->nodeKind = DbFieldRange_AndNode;
  both->nRangeNodes = 2;
  both->rangeNodes = new DbFieldRangeNode*[2]{
      Condition(Field(t, u"a"), dbSelectIfEqual, new DbValue(int32sValue, &five, 1)),
      Condition(Field(t, u"b"), dbSelectIfStartWith, new DbValue(stringValue, text, 1))};
  def.rangeInfoTree = both;
  auto* sort = new DbSortFieldInfo;
  sort->field = Field(t, u"a");
  sort->ascending = 0;
  def.nSortFields = 1;
  def.sortFields = new DbSortFieldInfo*[1]{sort};
}

TEST_F(QueryBuilder, BuildsTheStatementTextThroughOurLibrary) {
  QueryBuilderDll qb(u"", kLibDir, u"");
  DbQueryDefinition def;
  Fill(def);
  std::unique_ptr<DbSqlStatement> statement;
  DbErrorInfo* errors = nullptr;
  ASSERT_EQ(qb.generateQuery(u"Default", u"ODBC3Oracle", &def, 0, options_, statement, &errors), 0);
  EXPECT_TRUE(qb.isLoaded());
  ASSERT_TRUE(statement);
  char16_t* text = nullptr;
  ASSERT_EQ(statement->buildCommandText(&text, 0), 0);
  EXPECT_EQ(std::u16string(text),
            u" SELECT \"Orders\".\"a\", \"Orders\".\"b\""
            u" FROM   \"Orders\""
            u" WHERE  (\"Orders\".\"a\" = 5 AND \"Orders\".\"b\" LIKE 'x''y%')"
            u" ORDER BY \"Orders\".\"a\" DESC");
  FreeWideString(text);
  EXPECT_EQ(errors, nullptr);
}

TEST_F(QueryBuilder, ValuesBecomeSafeLiteralsAndFailuresBringTheLibrarysErrors) {
  QueryBuilderDll qb(u"", kLibDir, u"");
  char16_t text[] = u"O'Brien";
  DbValue name(stringValue, text, 1);
  std::u16string out;
  DbErrorInfo* errors = nullptr;
  EXPECT_EQ(qb.convertValueToString(u"Default", u"ODBC3Oracle", &name, 0, 0, false, out, &errors), 0);
  EXPECT_EQ(out, u"'O''Brien'");

  DbValue nothing;  // not a single datum
  EXPECT_EQ(qb.convertValueToString(u"Default", u"ODBC3Oracle", &nothing, 0, 0, true, out, &errors),
            600);
  ASSERT_NE(errors, nullptr);
  EXPECT_EQ(errors->errCode, 600);
  EXPECT_EQ(errors->childError, nullptr);
  delete errors;
}

TEST_F(QueryBuilder, MissingLibraryAnswers700EveryTimeAndIsNeverLoadedAgain) {
  testsupport::TempDir dir("qb_missing");
  QueryBuilderDll qb(u"", plat::Utf8ToUtf16(dir.path().string()), u"");
  DbQueryDefinition def;
  std::unique_ptr<DbSqlStatement> statement;
  for (int call = 0; call < 2; ++call) {
    DbErrorInfo* errors = nullptr;
    EXPECT_EQ(qb.generateQuery(u"s", u"d", &def, 0, options_, statement, &errors), 700);
    ASSERT_NE(errors, nullptr);
    EXPECT_EQ(errors->errCode, 700);
    EXPECT_EQ(std::u16string(errors->errmsg), kTextQueryBuilderMissing);
    EXPECT_EQ(errors->childError, nullptr);
    delete errors;
    if (call == 0) {
      // The library turns up afterwards: a failed load is still not tried again.
      std::filesystem::copy_file(plat::Utf16ToUtf8(kLibDir) + "/libquerybuilder.so",
                                 dir.path() / "libquerybuilder.so");
    }
  }
  EXPECT_FALSE(qb.isLoaded());

  // Without the message text the status stays but no record is made.
  g_resDllManager = nullptr;
  DbErrorInfo* errors = nullptr;
  std::u16string out;
  DbValue v;
  EXPECT_EQ(qb.convertValueToString(u"s", u"d", &v, 0, 0, false, out, &errors), 700);
  EXPECT_EQ(errors, nullptr);
}

TEST_F(QueryBuilder, MissingEntryPointsAnswer13AndNullDefinition12) {
  QueryBuilderDll none(u"", kLibDir, u"");
  std::unique_ptr<DbSqlStatement> statement;
  EXPECT_EQ(none.generateQuery(u"s", u"d", nullptr, 0, options_, statement, nullptr), 12);
  EXPECT_FALSE(none.wasTried()) << "a null definition loads nothing";

  // Our logger library has none of the query builder's entry points.
  QueryBuilderDll wrong(u"vantalogger.dll", kLibDir, u"");
  DbQueryDefinition def;
  EXPECT_EQ(wrong.generateQuery(u"s", u"d", &def, 0, options_, statement, nullptr), 13);
  EXPECT_TRUE(wrong.isLoaded()) << "no initialisation entry point still keeps the library";
  EXPECT_EQ(wrong.generateQuery(u"s", u"d", &def, 0, options_, statement, nullptr), 13);
  std::u16string out;
  DbValue v;
  EXPECT_EQ(wrong.convertValueToString(u"s", u"d", &v, 0, 0, false, out, nullptr), 13);
  EXPECT_EQ(wrong.release(), 13) << "no termination entry point";
  EXPECT_FALSE(wrong.isLoaded());
}

TEST_F(QueryBuilder, ReleaseUnloadsAndALaterRequestLoadsAgain) {
  QueryBuilderDll qb(u"", kLibDir, u"");
  DbQueryDefinition def;
  Fill(def);
  std::unique_ptr<DbSqlStatement> statement;
  ASSERT_EQ(qb.generateQuery(u"s", u"d", &def, 0, options_, statement, nullptr), 0);
  EXPECT_EQ(qb.release(), 0);
  EXPECT_FALSE(qb.isLoaded());
  EXPECT_FALSE(qb.wasTried());
  ASSERT_EQ(qb.generateQuery(u"s", u"d", &def, 0, options_, statement, nullptr), 0);
  EXPECT_TRUE(qb.isLoaded());
}

TEST_F(QueryBuilder, ThreadsAskingAtOnceLoadTheLibraryOnceAndAllSucceed) {
  QueryBuilderDll qb(u"", kLibDir, u"");
  std::atomic<int> ok{0};
  std::vector<std::thread> threads;
  for (int i = 0; i < 8; ++i) {
    threads.emplace_back([&] {
      DbQueryDefinition def;
      Fill(def);
      std::unique_ptr<DbSqlStatement> statement;
      if (qb.generateQuery(u"s", u"d", &def, 0, options_, statement, nullptr) == 0 && statement)
        ++ok;
    });
  }
  for (auto& t : threads) t.join();
  EXPECT_EQ(ok.load(), 8);
  EXPECT_EQ(qb.release(), 0);
}

}  // namespace
