// Every screen test fails when a message box comes up while the program holds its write
// transaction: every other copy of the program would wait on the person reading the box.
#include <gtest/gtest.h>

#include "ModDataBase.h"
#include "forms/MsgBox.h"

namespace {

class NoBoxInsideTransaction : public ::testing::Environment {
 public:
  void SetUp() override {
    forms::SetMessageBoxCheck([](const QString& prompt) {
      ado::Connection& conn = fenvaro::core::Conn;
      if (conn.State() == ado::adStateOpen && conn.InTransaction())
        ADD_FAILURE() << "a message box while a write transaction is open: " << prompt.toStdString();
    });
  }
  void TearDown() override { forms::SetMessageBoxCheck({}); }
};

[[maybe_unused]] const ::testing::Environment* const kInstalled =
    ::testing::AddGlobalTestEnvironment(new NoBoxInsideTransaction);

}  // namespace
