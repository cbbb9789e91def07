// A demo database in a temporary folder, settings of the test's own, message boxes and
// modal windows answered by the test, and the program's end recorded instead of taken.
#pragma once

#include <gtest/gtest.h>

#include <QString>
#include <QTemporaryDir>
#include <memory>
#include <ostream>

// Texts in failure messages read as text.
QT_BEGIN_NAMESPACE
inline void PrintTo(const QString& s, std::ostream* os) { *os << '"' << s.toStdString() << '"'; }
QT_END_NAMESPACE

#include "forms/TestAnswerer.h"

namespace fenvaro::core::testing {

class CoreFixture : public ::testing::Test {
 protected:
  void SetUp() override;
  void TearDown() override;

  // Runs a statement on the test's database.
  void Exec(const QString& sql);
  // The first column of the first row of a query, as text ("" when there is no row).
  QString Scalar(const QString& sql);
  // Logs a user in without the dialog, as a successful login leaves the state.
  void LoginAs(int userId, const QString& depId, const QString& secLevel);

  QTemporaryDir dir_;
  std::unique_ptr<forms::TestAnswerer> answer_;
  int ended_ = 0;  // how many times the program would have ended
};

}  // namespace fenvaro::core::testing
