// A fresh database per test with the organisation, ledger and users tables, the program's
// connection open on it, user 1 logged in, and a test answerer for the message boxes.
#pragma once

#include "TestDatabase.h"

class MasterDataTest : public fenvaro::testing::DatabaseTest {
 protected:
  void SetUp() override;

  // Adds a department through the table (its accounts follow) and answers its key.
  long addDepartment(const QString& code, const QString& name, int type = 1);
  long addEmployee(const QString& code, const QString& name, long dep, int position = 1);
};
