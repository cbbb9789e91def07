// A fresh database per test with the organisation, ledger and users tables, the program's
// connection open on it, user 1 logged in, and a test answerer for the message boxes.
#pragma once

#include <QTemporaryDir>
#include <ado/ado.h>
#include <gtest/gtest.h>

#include <memory>

#include "forms/TestAnswerer.h"

class MasterDataTest : public ::testing::Test {
 protected:
  void SetUp() override;
  void TearDown() override;

  ado::Connection& conn();
  void exec(const QString& sql);
  vb::Variant scalar(const QString& sql);
  long long count(const QString& sqlFrom);  // "tblDepartment where ..." -> count(*)

  // Adds a department through the table (its accounts follow) and answers its key.
  long addDepartment(const QString& code, const QString& name, int type = 1);
  long addEmployee(const QString& code, const QString& name, long dep, int position = 1);

  QTemporaryDir dir;
  std::unique_ptr<forms::TestAnswerer> answers;
};
