// The demo database behind the program's connection, a program folder of the test's own
// with a "Rep Files" folder, every step of the launcher recorded, and boxes answered.
#pragma once

#include <QCoreApplication>
#include <QString>
#include <QStringList>
#include <QTemporaryDir>
#include <gtest/gtest.h>
#include <memory>
#include <ostream>

#include "forms/Form.h"
#include "forms/TestAnswerer.h"

QT_BEGIN_NAMESPACE
inline void PrintTo(const QString& s, std::ostream* os) { *os << '"' << s.toStdString() << '"'; }
QT_END_NAMESPACE

namespace forms {
class CommandButton;
}

namespace fenvaro::reports {
class ClsReport;
class FrmShowReport;
}

namespace fenvaro::reports::testing {

class ReportsFixture : public ::testing::Test {
 protected:
  void SetUp() override;
  void TearDown() override;

  void Exec(const QString& sql);
  // The first column of the first row, or empty.
  QString Scalar(const QString& sql);
  // Puts a layout into "Rep Files" under the name given; the default shows every row.
  void AddLayout(const QString& name, const QByteArray& json = {});
  // Puts the layout the program ships under that name into "Rep Files".
  void AddShippedLayout(const QString& name);
  // A layout under every file name the launcher opens.
  void AddEveryLayout();
  void RemoveLayout(const QString& name);
  // The steps recorded since the last call, and the queries among them.
  QStringList TakeSteps();
  static QStringList QueriesOf(const QStringList& steps);
  // The report windows open now; the newest, and every text on its pages.
  int ReportWindows() const;
  FrmShowReport* LastReportWindow() const;
  QStringList ShownTexts() const;
  // Runs one report method with a filter and gives every text of the pages it shows.
  QStringList Shown(void (ClsReport::*method)(), const QString& filter);

  // One row of a table of reports: the method run with the filter shows every text of
  // `shown` and none of `hidden`.
  struct ShownCase {
    const char* what;
    void (ClsReport::*method)();
    QString filter;
    QStringList shown;
    QStringList hidden;
  };
  static void ExpectShown(const QStringList& texts, const QStringList& shown, const QStringList& hidden);

  // The screen as its menu opens it anew: an open one is closed first, so its load runs again.
  template <class F>
  F& Fresh() {
    if (auto* open = forms::Form::Find<F>()) {
      open->Unload();
      QCoreApplication::processEvents();
    }
    return forms::Form::Open<F>();
  }

  // What one press of a report screen's button handed to the launcher: the query it ran
  // (without the rows' order the launcher puts after every report's query) and the title
  // and formula texts it set ("formula 1: ...").
  struct Asked {
    QString query;
    QStringList texts;
  };
  Asked Press(forms::CommandButton& button);
  // The values of one column in the rows a query finds, each once, sorted.
  static QStringList Found(const QString& query, const char* column);

  QTemporaryDir dir_;
  QString repFiles_;
  QStringList steps_;
  std::unique_ptr<forms::TestAnswerer> answer_;
};

}  // namespace fenvaro::reports::testing
