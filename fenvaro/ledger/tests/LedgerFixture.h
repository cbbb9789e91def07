// A database of the test's own with a small chart under a home's name, the user logged in
// with every right, message boxes and modal windows answered by the test.
#pragma once

#include <gtest/gtest.h>

#include <QDate>
#include <QString>
#include <QTemporaryDir>
#include <memory>
#include <ostream>

#include "forms/TestAnswerer.h"

// Texts in failure messages as text, not as code units.
inline void PrintTo(const QString& s, std::ostream* os) { *os << '"' << s.toStdString() << '"'; }

namespace fenvaro::ledger::testing {

// Creates the database under `folder` and opens the shared connection on it.
bool OpenTestDatabase(const QString& folder);
void CloseTestDatabase();

class LedgerFixture : public ::testing::Test {
 protected:
  void SetUp() override;
  void TearDown() override;

  void Exec(const QString& sql);
  // The first column of the first row ("" when there is none).
  QString Scalar(const QString& sql);
  long long Count(const QString& sql) { return Scalar(sql).toLongLong(); }
  // Adds an account and answers its Acc_ID.
  long long AddAccount(const QString& code, const QString& parent, const QString& name, int secLevel = 3);
  // Stores a journal entry with one debit and one credit line on the two home accounts.
  long long StoreEntry(const QString& number, const QDate& date, int moneyType = 1, const QString& amount = "100");
  // Takes away one right of the logged-in user on a screen.
  void Refuse(int screen, const char* column);

  QTemporaryDir dir_;
  std::unique_ptr<forms::TestAnswerer> answer_;
  // Two accounts whose names carry the home's name, and one of another home.
  long long cash_ = 0, expense_ = 0, other_ = 0;
  QString cashCode_ = QStringLiteral("050191"), expenseCode_ = QStringLiteral("050192");
  const QString home_ = QStringLiteral("دار الأمل");
};

}  // namespace fenvaro::ledger::testing
