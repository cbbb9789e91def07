// A fresh database per test with every table, the program's connection open on it, user 1
// logged in for every home, two homes with staff, and a test answerer for the boxes.
#pragma once

#include <QDate>

#include "TestDatabase.h"

// The rows of `sql` on `conn`, each its columns as the data layer reads them joined by
// `separator`: amounts read alike on both engines, where text made by the engine would not
// ("1500" here, "1500.0000" from the server).
QStringList RowsOf(ado::Connection& conn, const QString& sql, const QString& separator = QStringLiteral(":"));

class CallsTest : public fenvaro::testing::DatabaseTest {
 protected:
  void SetUp() override;

  QStringList rows(const QString& sql, const QString& separator = QStringLiteral(":")) {
    return RowsOf(conn(), sql, separator);
  }

  // Works as a user of that home (Dep_ID, or 0 for none) at that security level.
  void loginAs(long home, int level);
  // A donation receipt (kind 0, its amount on a money line) or a sponsorship receipt (kind
  // 20, its amount on the header) of a home on a book, straight into the tables.
  void addDonation(long home, const QString& code, const QString& date, const QString& book, const QString& amount,
                   long currency = 1);
  void addSponsorship(long home, const QString& code, const QString& date, const QString& book, const QString& amount);
  // A bank deposit (kind 11) of a home.
  void addDeposit(long home, const QString& code, const QString& date, const QString& amount, long currency = 1);
  // A link saved straight into the tables: books and deposits as (number, value) pairs.
  void addLink(long home, const QString& code, const QString& date, const std::vector<std::pair<QString, QString>>& books,
               const std::vector<std::pair<QString, QString>>& deposits);
};
