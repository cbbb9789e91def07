// A demo database in a temporary folder, settings of the test's own, message boxes and
// modal windows answered by the test, and the program's end recorded instead of taken.
#pragma once

#include "TestDatabase.h"

namespace fenvaro::core::testing {

class CoreFixture : public fenvaro::testing::DatabaseTest {
 protected:
  void SetUp() override;
  void TearDown() override;

  // Logs a user in without the dialog, as a successful login leaves the state.
  void LoginAs(int userId, const QString& depId, const QString& secLevel);

  int ended_ = 0;  // how many times the program would have ended
};

}  // namespace fenvaro::core::testing
