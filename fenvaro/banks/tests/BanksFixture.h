// A fresh database per test with every table, the program's connection open on it, user 1
// logged in, two homes with staff, and a test answerer for the message boxes.
#pragma once

#include <QTemporaryDir>
#include <ado/ado.h>
#include <gtest/gtest.h>

#include <memory>

#include "forms/Form.h"
#include "forms/TestAnswerer.h"

class BanksTest : public ::testing::Test {
 protected:
  void SetUp() override;
  void TearDown() override;

  void exec(const QString& sql);
  vb::Variant scalar(const QString& sql);
  long long count(const QString& sqlFrom);  // "tblBank where ..." -> count(*)

  // A bank with one branch and one account number, all given by key.
  void addBank(long bank, const QString& code, const QString& name);
  void addBranch(long branch, long bank, const QString& code, const QString& name);
  void addAccount(long account, long branch, const QString& number);
  // A deposit or an outgoing cheque of `amount` on the account, straight into the tables.
  long addMoney(int transType, long account, const QString& amount, long currency = 1, const QString& code = {});

  template <class F>
  F& open() {
    auto& f = forms::Form::Instance<F>();
    f.Show();
    return f;
  }
  QString lastText() const { return answers->Empty() ? QString() : answers->Last().text; }

  QTemporaryDir dir;
  std::unique_ptr<forms::TestAnswerer> answers;
};
