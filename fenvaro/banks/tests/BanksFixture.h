// A fresh database per test with every table, the program's connection open on it, user 1
// logged in, two homes with staff, and a test answerer for the message boxes.
#pragma once

#include "TestDatabase.h"

class BanksTest : public fenvaro::testing::DatabaseTest {
 protected:
  void SetUp() override;

  // A bank with one branch and one account number, all given by key.
  void addBank(long bank, const QString& code, const QString& name);
  void addBranch(long branch, long bank, const QString& code, const QString& name);
  void addAccount(long account, long branch, const QString& number);
  // A deposit or an outgoing cheque of `amount` on the account, straight into the tables.
  long addMoney(int transType, long account, const QString& amount, long currency = 1, const QString& code = {});
};
