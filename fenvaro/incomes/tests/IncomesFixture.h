// A fresh database per test with every table, the program's connection open on it, user 1
// logged in, two administrations and a home with staff, donors and clients, one bank with a
// branch and an account, and a test answerer for the message boxes.
#pragma once

#include "TestDatabase.h"

class IncomesTest : public fenvaro::testing::DatabaseTest {
 protected:
  void SetUp() override;

  // A document of the kind, straight into the header table; answers its key.
  long addDocument(int transType, const QString& code, long destId = 0, const QString& date = QStringLiteral("2026-05-01"));
  // The test database's file name in the test's folder.
  static QString databaseName() { return QStringLiteral("test.db"); }
};
