/*
 * Checks that a UIRequestHandlerMap keeps one handler per class, numbers classes in the order they
 * are added and deletes its handlers, which the tests see by counting destructor runs.
 */
#include "uirequesthandler.h"

#include <gtest/gtest.h>

namespace {

int g_destroyed = 0;

// Each N makes a distinct class, so two Handler<1> objects collide in the map while Handler<2>
// gets an entry of its own; the returned N tells which one was found.
template <int N>
class Handler : public DbUIRequestHandler {
 public:
  using DbUIRequestHandler::DbUIRequestHandler;
  ~Handler() override { ++g_destroyed; }
  int32_t HandleRequest(const char16_t*, const DbPropertyCollection*, DbPropertyCollection**,
                        DbErrorInfo**) override {
    return N;
  }
};

TEST(UIRequestHandlerMap, OneHandlerPerClassWithIdsFromZero) {
  g_destroyed = 0;
  {
    UIRequestHandlerMap map;
    DbUIRequestHandler* a = new Handler<1>(&map, u"");
    DbUIRequestHandler* b = new Handler<2>(&map, u"");
    DbUIRequestHandler* again = new Handler<1>(&map, u"en-US");
    int32_t idA = -1, idB = -1, idAgain = -1;
    map.add(a, idA);
    map.add(b, idB);
    map.add(again, idAgain);
    EXPECT_EQ(idA, 0);
    EXPECT_EQ(idB, 1);
    EXPECT_EQ(idAgain, 0) << "the class already held answers its id";
    EXPECT_EQ(again, nullptr) << "and the new handler is destroyed";
    EXPECT_EQ(g_destroyed, 1);

    DbUIRequestHandler* found = nullptr;
    ASSERT_TRUE(map.find(1, found));
    EXPECT_EQ(found->HandleRequest(nullptr, nullptr, nullptr, nullptr), 2);
    EXPECT_FALSE(map.find(2, found));
    EXPECT_FALSE(map.find(-1, found));
  }
  // One duplicate deleted by add, then the two held handlers deleted with the map.
  EXPECT_EQ(g_destroyed, 3) << "the map owns and deletes what it holds";
}

}  // namespace
