// Two homes over two years: their sponsors and donors, sponsorship and donation receipts
// on books, calls, bank deposits and links, cheques and spending of the custody; the
// program's connection on a new database, the shipped layouts beside the program, and
// every step of the launcher recorded.
#pragma once

#include <QCoreApplication>
#include <QStringList>
#include <functional>

#include "TestDatabase.h"

namespace fenvaro::reportforms::testing {

// A screen opened anew, every window of before gone.
template <class F>
F& Fresh() {
  forms::Form::UnloadAll();
  QCoreApplication::processEvents();
  QCoreApplication::processEvents();
  return forms::Form::Open<F>();
}

class OperationsReports : public fenvaro::testing::DatabaseTest {
 protected:
  void SetUp() override;
  void TearDown() override;

  // Works as a user of that home (0: none) at that level.
  void loginAs(long home, int level);

  // Runs `click` and answers the queries the launcher read (sub-reports after the main one).
  QStringList Queries(const std::function<void()>& click);
  // The values of `column` of every row a query finds, in its order, joined by blanks.
  QString Rows(const QString& query, const QString& column);
  QStringList steps;
  // The report windows open now, and every text on the newest one's pages.
  int ReportWindows() const;
  QStringList ShownTexts() const;
};

}  // namespace fenvaro::reportforms::testing
