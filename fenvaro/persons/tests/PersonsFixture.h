// A fresh database per test (every script; the lists emptied of their demo rows), the program's connection open on
// it, user 1 of every home logged in, the persons windows registered, and a test answerer
// for the message boxes.
#pragma once

#include <QTemporaryDir>
#include <ado/ado.h>
#include <gtest/gtest.h>

#include <memory>

#include "forms/Form.h"
#include "forms/TestAnswerer.h"

inline void PrintTo(const QString& s, std::ostream* os) { *os << '"' << s.toStdString() << '"'; }

class PersonsTest : public ::testing::Test {
 protected:
  void SetUp() override;
  void TearDown() override;

  void exec(const QString& sql);
  vb::Variant scalar(const QString& sql);
  QString text(const QString& sql) { return scalar(sql).toString(); }
  long long count(const QString& sqlFrom);  // "tblPlaces where ..." -> count(*)

  long addHome(const QString& name);
  long addPlace(const QString& name, long governorate = 0);
  long addPerson(const QString& columns, const QString& values);  // answers the new key
  long addDonor(long home, const QString& code, const QString& name);
  // A money receipt of a person: a document that refers to him.
  void addReceiptOf(long person);
  // The user logged in: his home (0 for every home).
  void loginAsUserOfHome(long home);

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
