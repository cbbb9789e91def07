// A fresh database per test with every table, the program's connection open on it, user 1
// logged in, two administrations and a home with staff, donors and clients, one bank with a
// branch and an account, and a test answerer for the message boxes.
#pragma once

#include <QTemporaryDir>
#include <ado/ado.h>
#include <gtest/gtest.h>

#include <memory>

#include "forms/Form.h"
#include "forms/TestAnswerer.h"

class IncomesTest : public ::testing::Test {
 protected:
  void SetUp() override;
  void TearDown() override;

  void exec(const QString& sql);
  vb::Variant scalar(const QString& sql);
  long long count(const QString& sqlFrom);  // "tblBank where ..." -> count(*)
  // A document of the kind, straight into the header table; answers its key.
  long addDocument(int transType, const QString& code, long destId = 0, const QString& date = QStringLiteral("2026-05-01"));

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
