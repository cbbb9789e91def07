// A database of the test's own with a small chart under a home's name, the user logged in
// with every right, message boxes and modal windows answered by the test.
#pragma once

#include <QDate>
#include <QString>

#include "TestDatabase.h"

namespace fenvaro::ledger::testing {

// Creates the database under `folder` and opens the shared connection on it.
bool OpenTestDatabase(const QString& folder);
using fenvaro::testing::CloseProgramDatabase;

class LedgerFixture : public fenvaro::testing::DatabaseTest {
 protected:
  void SetUp() override;
  void TearDown() override;
  // Opens the program's connection on the test's new database (a file of the test's folder).
  virtual bool OpenDatabase();

  // The number a query answers in its first column (a count, a largest key).
  long long Count(const QString& sql) { return text(sql).toLongLong(); }
  // Adds an account and answers its Acc_ID.
  long long AddAccount(const QString& code, const QString& parent, const QString& name, int secLevel = 3);
  // Stores a journal entry with one debit and one credit line on the two home accounts.
  long long StoreEntry(const QString& number, const QDate& date, int moneyType = 1, const QString& amount = "100");
  // A home's spending permission (kind 10) of one line of 100, as its own screen stores it.
  long long StorePermission(const QString& number, const QDate& date, long home);
  // Takes away one right of the logged-in user on a screen.
  void Refuse(int screen, const char* column);

  // Two accounts whose names carry the home's name, and one of another home.
  long long cash_ = 0, expense_ = 0, other_ = 0;
  QString cashCode_ = QStringLiteral("050191"), expenseCode_ = QStringLiteral("050192");
  const QString home_ = QStringLiteral("دار الأمل");
};

}  // namespace fenvaro::ledger::testing
