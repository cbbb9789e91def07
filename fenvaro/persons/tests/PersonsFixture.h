// A fresh database per test (every script; the lists emptied of their demo rows), the program's connection open on
// it, user 1 of every home logged in, the persons windows registered, and a test answerer
// for the message boxes.
#pragma once

#include "TestDatabase.h"

#include <initializer_list>

class PersonsTest : public fenvaro::testing::DatabaseTest {
 protected:
  void SetUp() override;
  void TearDown() override;

  // The first row of `sql`: its columns as the data layer reads them joined by `separator`,
  // a Null as `null`; the same on both engines, where the engines' own text of a number or
  // a flag would differ.
  QString fieldsOf(const QString& sql, const QString& separator = QStringLiteral(" "),
                   const QString& null = QStringLiteral("null"));
  // The tables' next keys start at 1 again (their rows deleted).
  void restartKeys(std::initializer_list<const char*> tables);

  long addHome(const QString& name);
  long addPlace(const QString& name, long governorate = 0);
  long addPerson(const QString& columns, const QString& values);  // answers the new key
  long addDonor(long home, const QString& code, const QString& name);
  // A money receipt of a person: a document that refers to him.
  void addReceiptOf(long person);
  // The user logged in: his home (0 for every home).
  void loginAsUserOfHome(long home);
};
