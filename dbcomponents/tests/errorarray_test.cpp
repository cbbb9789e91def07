/*
 * Checks how an ErrorArray made by PushError or PushErrorCode becomes a linked chain of
 * DbErrorInfo records, and which text each record carries. The DriverStrings fixture registers
 * string tables and points the global g_resDllManager at its own manager, because message numbers
 * are turned into text through that global while the chain is built. Walk flattens a chain into
 * Records that can be compared by value. The tests outside the fixture cover a missing manager and
 * the framework's built-in texts.
 */
#include "errorarray.h"

#include <gtest/gtest.h>

#include <vector>

#include "resdllmanager.h"
#include "vantadb.h"

namespace {

// The driver's string table with the framework's messages, as a driver registers it.
class DriverStrings : public ::testing::Test {
 protected:
  void SetUp() override {
    Morlib206::SResManager::RegisterStringTable(
        u"errorarray_test", 1033,
        {{kResQueryBuilderMissing, kTextQueryBuilderMissing},
         {kResJavaServerStartupFailure, kTextJavaServerStartupFailure}});
    Morlib206::SResManager::RegisterStringTable(u"errorarray_test", 1025,
                                                {{kResJavaServerStartupFailure, u"تعذر التشغيل"}});
    static int anchor;
    manager_.initialize(u"errorarray_test", &anchor);
    g_resDllManager = &manager_;
  }
  void TearDown() override {
    // The global goes first, so it never points at a terminated manager.
    // WithoutAResourceManagerMessagesAreEmpty also relies on finding it null.
    g_resDllManager = nullptr;
    manager_.terminate();
  }
  ResDllManager manager_;
};

struct Record {
  int32_t code;
  std::u16string text;
  uint32_t native;
};

std::vector<Record> Walk(const DbErrorInfo* e) {
  std::vector<Record> out;
  // A null errmsg is recorded as "<null>", which keeps a missing message apart from an empty one
  // in the comparisons.
  for (; e != nullptr; e = e->childError)
    out.push_back({e->errCode, e->errmsg ? e->errmsg : u"<null>", e->nativeCode});
  return out;
}

bool operator==(const Record& a, const Record& b) {
  return a.code == b.code && a.text == b.text && a.native == b.native;
}

TEST_F(DriverStrings, RemoteErrorBecomesOneRecordWithTheExportsStatus) {
  struct RemoteError {
    int32_t errCode = 3;
    const char16_t* errmsg = u"table not found";
    int32_t nativeCode = 7;
  } remote;
  const ErrorArray errors = PushError(remote);
  ASSERT_EQ(errors.size(), 1u);
  // The entry's code comes from nativeCode (7), not from errCode (3). The chain's own errCode is
  // the status passed in below, 230, and the 7 travels on as the native code.
  EXPECT_EQ(errors[0].code, 7);
  EXPECT_EQ(errors[0].hasText, 1);
  EXPECT_TRUE(errors[0].prefix.empty());

  DbErrorInfo* chain = nullptr;
  EXPECT_EQ(ErrorArrayToErrorInfo(&chain, 230, errors, u""), 230);
  EXPECT_EQ(Walk(chain), (std::vector<Record>{{230, u"table not found", 7}}));
  delete chain;
}

TEST_F(DriverStrings, MessageNumbersAreReadInTheLocalesLanguage) {
  // Only the number is stored here and hasText stays 0. The text is looked up when the chain is
  // built, so the same array can give English below and then Arabic.
  const ErrorArray errors = PushErrorCode(kResJavaServerStartupFailure);
  EXPECT_EQ(errors[0].hasText, 0);
  EXPECT_EQ(errors[0].nativeCode, 0);

  DbErrorInfo* english = nullptr;
  EXPECT_EQ(ErrorArrayToErrorInfo(&english, 12, errors, u""), 12);
  EXPECT_EQ(Walk(english), (std::vector<Record>{{12, kTextJavaServerStartupFailure, 0}}));
  delete english;

  DbErrorInfo* arabic = nullptr;
  ErrorArrayToErrorInfo(&arabic, 12, errors, u"ar-SA");
  EXPECT_EQ(Walk(arabic), (std::vector<Record>{{12, u"تعذر التشغيل", 0}}));
  delete arabic;

  // A number the table does not hold gives an empty message, not a failure.
  DbErrorInfo* missing = nullptr;
  EXPECT_EQ(ErrorArrayToErrorInfo(&missing, 12, PushErrorCode(9999), u""), 12);
  EXPECT_EQ(Walk(missing), (std::vector<Record>{{12, u"", 0}}));
  delete missing;
}

TEST_F(DriverStrings, ChainRunsFromTheLastEntryBackToTheFirst) {
  ErrorArray errors;
  for (const char16_t* m : {u"first", u"second", u"third"}) {
    // PushError returns an array of one entry, which is taken out and appended to build a longer
    // array.
    auto one = PushError(m, 5);
    errors.push_back(one[0]);
  }
  errors[1].prefix = u"Server";

  DbErrorInfo* chain = nullptr;
  EXPECT_EQ(ErrorArrayToErrorInfo(&chain, 303, errors, u""), 303);
  EXPECT_EQ(Walk(chain), (std::vector<Record>{
                             {303, u"third", 5},          // the head: message alone, its native code
                             {1, u"Server:second", 0},    // earlier ones: prefix ":" message
                             {1, u":first", 0},           // ... even with an empty prefix
                         }));
  delete chain;  // the head frees the whole chain

  // With a prefix set, the head is written as prefix, colon and message too. Only the head drops
  // the colon when its prefix is empty.
  errors[2].prefix = u"P";
  ErrorArrayToErrorInfo(&chain, 4, errors, u"");
  EXPECT_EQ(Walk(chain)[0].text, u"P:third");
  delete chain;
}

TEST_F(DriverStrings, EmptyArrayLeavesTheChainAsItWas) {
  DbErrorInfo sentinel;
  DbErrorInfo* chain = &sentinel;
  // With no entries the status still comes back, but the caller's pointer is not replaced or
  // cleared. The sentinel lives on the stack and must not be deleted.
  EXPECT_EQ(ErrorArrayToErrorInfo(&chain, 4, ErrorArray{}, u""), 4);
  EXPECT_EQ(chain, &sentinel);
  // A null chain address is accepted: no records are handed out and the status is still returned.
  EXPECT_EQ(ErrorArrayToErrorInfo(nullptr, 4, PushErrorCode(2), u""), 4);
}

TEST(ErrorStrings, WithoutAResourceManagerMessagesAreEmpty) {
  ASSERT_EQ(g_resDllManager, nullptr);
  DbErrorInfo* chain = nullptr;
  EXPECT_EQ(ErrorArrayToErrorInfo(&chain, 12, PushErrorCode(71), u""), 12);
  // The record is still created without a manager; only its message is empty, so callers do get a
  // chain to read.
  ASSERT_NE(chain, nullptr);
  EXPECT_EQ(std::u16string(chain->errmsg ? chain->errmsg : u""), u"");
  delete chain;
}

}  // namespace

namespace {

TEST(DriverStringsOfTheFramework, AreThereWithoutTheDriverAndGiveWayToItsOwn) {
  static int anchor;
  ResDllManager bare;
  ASSERT_TRUE(bare.initialize(u"no_driver_strings", &anchor));
  // No table was registered under this name, so the text can only come from the framework's own
  // messages.
  EXPECT_EQ(bare.getString(kResQueryBuilderMissing, u""), kTextQueryBuilderMissing);
  EXPECT_EQ(bare.getString(kResJavaServerStartupFailure, u"en-US"), kTextJavaServerStartupFailure);
  bare.terminate();

  Morlib206::SResManager::RegisterStringTable(u"own_driver_strings", 1033, {{kResQueryBuilderMissing, u"Own text"}});
  ResDllManager own;
  ASSERT_TRUE(own.initialize(u"own_driver_strings", &anchor));
  EXPECT_EQ(own.getString(kResQueryBuilderMissing, u""), u"Own text");
  // The driver's table holds just the other number. The fallback works per message, so registering
  // one text does not hide the remaining framework texts.
  EXPECT_EQ(own.getString(kResJavaServerStartupFailure, u""), kTextJavaServerStartupFailure);
  own.terminate();
}

}  // namespace
