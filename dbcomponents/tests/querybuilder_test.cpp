/*
 * Drives a query builder library through QueryBuilderDll: definitions built from heap records, or
 * single values, go in, and statements, SQL literals or status codes come out. The wrapper loads
 * the library at the first request that needs it and, if that fails, takes the text of its error
 * record from the global resource manager, so the fixture sets that manager up before each test.
 * Status 600 comes from the library with its own error chain, while 700, 13 and 12 answer a failed
 * load, a missing entry point and a null definition. Error records handed back belong to the
 * caller.
 */
#include "querybuilderdll.h"

#include <gtest/gtest.h>

#include <atomic>
#include <filesystem>
#include <thread>
#include <vector>

#include "plat/oleconv.h"
#include "plat/text.h"
#include "resdllmanager.h"
#include "testsupport.h"

namespace {

const std::u16string kLibDir16 = plat::Utf8ToUtf16(DB_STANDIN_LIB_DIR);

class QueryBuilder : public ::testing::Test {
 protected:
  void SetUp() override {
    // The table name must match the one given to initialize below, or the lookup of the missing
    // library message would find no text.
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
    // The global is cleared before the manager shuts down, so no lookup can reach a terminated
    // manager through it.
    g_resDllManager = nullptr;
    manager_.terminate();
  }

  ResDllManager manager_;
  QueryBuilderOptions options_;
};

// The caller's record takes over the new field and its copied name, but the table is only
// borrowed: in Fill, five fields point to one table.
DbFieldInfo* Field(DbTableInfo* table, const char16_t* name) {
  auto* f = new DbFieldInfo;
  f->table = table;
  f->name = CopyWideString(name);
  return f;
}

// The leaf takes over both field and value. The value may be null for an operator that compares
// with nothing, such as dbSelectIfIsNull.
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
  // Column a gets a separate record here, in the condition and in the sort entry, because each
  // holder frees its own field.
  def.requiredFields = new DbFieldInfo*[2]{Field(t, u"a"), Field(t, u"b")};
  int32_t five = 5;
  char16_t text[] = u"x'y";
  auto* both = new DbFieldRangeNode;
  both->nodeKind = DbFieldRange_AndNode;
  both->nRangeNodes = 2;
  both->rangeNodes = new DbFieldRangeNode*[2]{
      // five and text are locals that end with Fill, so this relies on DbValue keeping its own
      // copy of the datum.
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
  QueryBuilderDll qb(u"", kLibDir16, u"");
  DbQueryDefinition def;
  Fill(def);
  std::unique_ptr<DbSqlStatement> statement;
  DbErrorInfo* errors = nullptr;
  ASSERT_EQ(qb.generateQuery(u"Default", u"ODBC3Oracle", &def, 0, options_, statement, &errors), 0);
  EXPECT_TRUE(qb.isLoaded());
  ASSERT_TRUE(statement);
  char16_t* text = nullptr;
  ASSERT_EQ(statement->buildCommandText(&text, 0), 0);
  // The prefix condition turns x'y into 'x''y%': the quote is doubled and the wildcard goes inside
  // the literal. The brackets come from the AND node, and the zero in ascending gives DESC.
  EXPECT_EQ(std::u16string(text),
            u" SELECT \"Orders\".\"a\", \"Orders\".\"b\""
            u" FROM   \"Orders\""
            u" WHERE  (\"Orders\".\"a\" = 5 AND \"Orders\".\"b\" LIKE 'x''y%')"
            u" ORDER BY \"Orders\".\"a\" DESC");
  // The joined text is a separate allocation that the caller frees; the statement does not keep
  // it.
  FreeWideString(text);
  EXPECT_EQ(errors, nullptr);
}

TEST_F(QueryBuilder, ValuesBecomeSafeLiteralsAndFailuresBringTheLibrarysErrors) {
  QueryBuilderDll qb(u"", kLibDir16, u"");
  char16_t text[] = u"O'Brien";
  DbValue name(stringValue, text, 1);
  std::u16string out;
  DbErrorInfo* errors = nullptr;
  EXPECT_EQ(qb.convertValueToString(u"Default", u"ODBC3Oracle", &name, 0, 0, false, out, &errors), 0);
  EXPECT_EQ(out, u"'O''Brien'");

  DbValue nothing;  // not a single datum
  // A default DbValue holds no datum to write, so the library itself refuses and its error record
  // is passed through.
  EXPECT_EQ(qb.convertValueToString(u"Default", u"ODBC3Oracle", &nothing, 0, 0, true, out, &errors),
            600);
  ASSERT_NE(errors, nullptr);
  EXPECT_EQ(errors->errCode, 600);
  EXPECT_EQ(errors->childError, nullptr);
  delete errors;
}

// The first pass looks in an empty folder. Before the second pass the library is copied there, so
// a second 700 proves that the outcome of the first attempt is remembered. Each failing call makes
// a new error record, which is why each pass deletes one.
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
      std::filesystem::copy_file(plat::Utf16ToUtf8(kLibDir16) + "/libquerybuilder.so",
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
  QueryBuilderDll none(u"", kLibDir16, u"");
  std::unique_ptr<DbSqlStatement> statement;
  // The definition is checked before any load is attempted, and a null error pointer is accepted.
  EXPECT_EQ(none.generateQuery(u"s", u"d", nullptr, 0, options_, statement, nullptr), 12);
  EXPECT_FALSE(none.wasTried()) << "a null definition loads nothing";

  // Our logger library has none of the query builder's entry points.
  QueryBuilderDll wrong(u"vantalogger.dll", kLibDir16, u"");
  DbQueryDefinition def;
  EXPECT_EQ(wrong.generateQuery(u"s", u"d", &def, 0, options_, statement, nullptr), 13);
  EXPECT_TRUE(wrong.isLoaded()) << "no initialisation entry point still keeps the library";
  EXPECT_EQ(wrong.generateQuery(u"s", u"d", &def, 0, options_, statement, nullptr), 13);
  std::u16string out;
  DbValue v;
  EXPECT_EQ(wrong.convertValueToString(u"s", u"d", &v, 0, 0, false, out, nullptr), 13);
  // Status 13 only reports that there was no termination function to call; the library is unloaded
  // all the same.
  EXPECT_EQ(wrong.release(), 13) << "no termination entry point";
  EXPECT_FALSE(wrong.isLoaded());
}

// Release also clears the record of having tried, so the next request starts a fresh load. That
// differs from a failed load, which stays remembered until then.
TEST_F(QueryBuilder, ReleaseUnloadsAndALaterRequestLoadsAgain) {
  QueryBuilderDll qb(u"", kLibDir16, u"");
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
  QueryBuilderDll qb(u"", kLibDir16, u"");
  std::atomic<int> ok{0};
  std::vector<std::thread> threads;
  for (int i = 0; i < 8; ++i) {
    // Threads share the wrapper and the options, which they only pass on; each has its own
    // definition and statement, so the load is the contested step.
    threads.emplace_back([&] {
      DbQueryDefinition def;
      Fill(def);
      std::unique_ptr<DbSqlStatement> statement;
      if (qb.generateQuery(u"s", u"d", &def, 0, options_, statement, nullptr) == 0 && statement)
        ++ok;
    });
  }
  // All threads must be finished before release, which would otherwise unload code that one of
  // them is still running.
  for (auto& t : threads) t.join();
  EXPECT_EQ(ok.load(), 8);
  EXPECT_EQ(qb.release(), 0);
}

}  // namespace

namespace {

// Gives the literal, or the status in angle brackets, so a refusal with 600 shows up as <600> in
// the failed comparison. The datum must point to storage of the kind that type names.
std::u16string Literal(QueryBuilderDll& qb, uint32_t type, void* datum) {
  DbValue v(type, datum, 1);
  std::u16string out;
  const int32_t rc = qb.convertValueToString(u"s", u"ODBC3Oracle", &v, 0, 0, false, out, nullptr);
  return rc == 0 ? out : u"<" + plat::Utf8ToUtf16(std::to_string(rc)) + u">";
}

TEST_F(QueryBuilder, EachValueTypeHasItsLiteral) {
  QueryBuilderDll qb(u"", kLibDir16, u"");
  int8_t i8 = -5;
  // The largest unsigned values show a signed misreading at once: 65535 would come out as -1.
  uint16_t u16 = 65535;
  int64_t i64 = -9000000000;
  uint64_t u64 = 18446744073709551615u;
  double d = 0.1;
  int64_t money = -12345;  // -1.2345
  int16_t yes = -1;
  // These two dates are neighbours in the historical calendar, which jumps from 4 to 15 October
  // 1582. A conversion through day numbers with the wrong calendar rule would shift one of them by
  // ten days.
  DbDateTime gregorianStart(1582, 10, 15, 0, 0, 0, 0);
  DbDateTime julianEnd(1582, 10, 4, 0, 0, 0, 0);
  DbDateTime stamp(2024, 3, 5, 13, 4, 59, 0);
  plat::Decimal dec;
  dec.scale = 3;
  dec.sign = plat::kDecimalNegative;
  dec.lo64 = 12345;  // -12.345
  plat::Decimal small;
  small.scale = 4;
  small.lo64 = 5;  // 0.0005
  char16_t quoted[] = u"it's";
  EXPECT_EQ(Literal(qb, int8sValue, &i8), u"-5");
  EXPECT_EQ(Literal(qb, int16uValue, &u16), u"65535");
  EXPECT_EQ(Literal(qb, int64sValue, &i64), u"-9000000000");
  EXPECT_EQ(Literal(qb, int64uValue, &u64), u"18446744073709551615");
  // Seventeen significant digits are enough to read any double back unchanged, and at that
  // precision 0.1 shows its binary rounding.
  EXPECT_EQ(Literal(qb, numberValue, &d), u"0.10000000000000001");
  EXPECT_EQ(Literal(qb, currencyValue, &money), u"-1.2345");
  EXPECT_EQ(Literal(qb, booleanValue, &yes), u"1");
  EXPECT_EQ(Literal(qb, dateValue, &gregorianStart), u"{d '1582-10-15'}");
  EXPECT_EQ(Literal(qb, dateValue, &julianEnd), u"{d '1582-10-04'}");
  EXPECT_EQ(Literal(qb, datetimeValue, &stamp), u"{ts '2024-03-05 13:04:59'}");
  EXPECT_EQ(Literal(qb, timeValue, &stamp), u"{t '13:04:59'}");
  EXPECT_EQ(Literal(qb, decimalValue, &dec), u"-12.345");
  EXPECT_EQ(Literal(qb, decimalValue, &small), u"0.0005");
  EXPECT_EQ(Literal(qb, stringValue, quoted), u"'it''s'");
}

TEST_F(QueryBuilder, NamesCannotBreakOutOfTheirQuotesAndSelectionsNest) {
  QueryBuilderDll qb(u"", kLibDir16, u"");
  DbQueryDefinition def;
  auto* t = new DbTableInfo;
  // The name contains the closing quote character itself, so it has to be doubled: Odd"Name
  // becomes "Odd""Name". With an alias set, the fields are qualified by "o" instead of the table
  // name.
  t->tableName = CopyWideString(u"Odd\"Name");
  t->alias = CopyWideString(u"o");
  def.nTables = 1;
  def.tables = new DbTableInfo*[1]{t};
  def.selectDistinctRecords = 1;

  int32_t one = 1, two = 2;
  auto* list = new DbValueList;
  list->nValues = 2;
  list->values = new DbValue*[2]{new DbValue(int32sValue, &one, 1), new DbValue(int32sValue, &two, 1)};
  auto* inList = new DbValue;
  // The kind must be set along with the pointer, as it tells the reader that value leads to a
  // DbValueList and not to a plain datum.
  inList->valueKind = DbMultipleValuesKind;
  inList->dataType = int32sValue;
  inList->value = list;
  DbValue low(int32sValue, &one, 1), high(int32sValue, &two, 1);
  auto* between = new DbValue(int32sValue, &low, 0, &high, 1);  // from 1 included to 2 excluded

  auto* either = new DbFieldRangeNode;
  either->nodeKind = DbFieldRange_OrNode;
  either->nRangeNodes = 3;
  either->rangeNodes = new DbFieldRangeNode*[3]{
      Condition(Field(t, u"k"), dbSelectIfEqual, inList),
      Condition(Field(t, u"k"), dbSelectIfNotEqual, between),
      Condition(Field(t, u"n"), dbSelectIfIsNull, nullptr)};
  def.rangeInfoTree = either;

  std::unique_ptr<DbSqlStatement> statement;
  ASSERT_EQ(qb.generateQuery(u"s", u"d", &def, 0, options_, statement, nullptr), 0);
  EXPECT_EQ(std::u16string(statement->selectList), u"DISTINCT *");
  EXPECT_EQ(std::u16string(statement->fromClause), u"\"Odd\"\"Name\" \"o\"");
  // A list compared for equality becomes IN, and a range compared for inequality becomes its two
  // bounds under NOT. The brackets after NOT keep it applied to both bounds.
  EXPECT_EQ(std::u16string(statement->whereClause),
            u"(\"o\".\"k\" IN (1, 2) OR NOT (\"o\".\"k\" >= 1 AND \"o\".\"k\" < 2)"
            u" OR \"o\".\"n\" IS NULL)");
}

TEST_F(QueryBuilder, SelectionsItCannotWriteAreRefusedWithTheLibrarysError) {
  QueryBuilderDll qb(u"", kLibDir16, u"");
  DbQueryDefinition def;
  auto* t = new DbTableInfo;
  t->tableName = CopyWideString(u"T");
  def.nTables = 1;
  def.tables = new DbTableInfo*[1]{t};
  int32_t five = 5;
  // LIKE needs a text.
  def.rangeInfoTree = Condition(Field(t, u"a"), dbSelectIfLike, new DbValue(int32sValue, &five, 1));
  std::unique_ptr<DbSqlStatement> statement;
  DbErrorInfo* errors = nullptr;
  // On refusal the statement pointer stays empty, so callers must look at the status before using
  // it.
  EXPECT_EQ(qb.generateQuery(u"s", u"d", &def, 0, options_, statement, &errors), 600);
  EXPECT_FALSE(statement);
  ASSERT_NE(errors, nullptr);
  EXPECT_EQ(errors->errCode, 600);
  delete errors;
}

}  // namespace
