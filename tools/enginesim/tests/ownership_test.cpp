// The ownership checker that fails a run on a result not freed or freed twice.
#include <gtest/gtest.h>

#include "enginesim.h"

using enginesim::Ownership;

TEST(Ownership, EveryResultMustComeBackExactlyOnce) {
  Ownership own;
  int a = 0, b = 0, c = 0;
  own.received("text", &a);
  own.received("rowset", &b);
  own.received("text", &c);
  own.received("text", nullptr);  // nothing handed out
  EXPECT_TRUE(own.released("text", &a));
  EXPECT_FALSE(own.released("text", &a));      // twice
  EXPECT_FALSE(own.released("rowset", &c));    // through the wrong free
  EXPECT_TRUE(own.released("rowset", &b));
  EXPECT_EQ(own.failures(), (std::vector<std::string>{"text freed twice or never handed out",
                                                      "text freed as rowset"}));
  EXPECT_EQ(own.outstanding(), std::vector<std::string>{"text not freed"});
}

TEST(Ownership, AResultHandedOutTwiceWhileAliveIsAFault) {
  Ownership own;
  int a = 0;
  own.received("table info", &a);
  own.received("table info", &a);
  EXPECT_EQ(own.failures().size(), 1u);
}

TEST(EngineSim, ADriverThatCannotLoadFailsTheRun) {
  const enginesim::Run run = enginesim::RunScenario("/nonexistent/libnothing.so", {});
  ASSERT_FALSE(run.ok());
}
