// The reports whose tables stand now, through the layouts the program ships: the accounts
// guide from the main window's menu, the departments and their staff, and the journal
// entries that do not balance.
#include <QDir>
#include <QFile>
#include <QLocale>
#include <QProcess>
#include <algorithm>
#include <set>

#include "ModDataBase.h"
#include "ado/recordset.h"

#include "ClsReport.h"
#include "FrmShowReport.h"
#include "LoginState.h"
#include "ReportsFixture.h"
#include "forms/Form.h"
#include "mdiMain.h"
#include "report/Engine.h"
#include "report/ReportDefinition.h"

namespace fenvaro::reports::testing {
namespace {

class ShippedReportsTest : public ReportsFixture {
 protected:
  void SetUp() override {
    ReportsFixture::SetUp();
    for (const char* name : {"RepAcc.rpt", "DepartmentInfoRep.rpt", "DepEmployeesRep.rpt", "RptUnbalanceAcc.rpt",
                             "RepDailyJournal.rpt", "RepOstazAccount.rpt", "OtherIncomeRep.rpt"})
      AddShippedLayout(QString::fromUtf8(name));
    RegisterReports();
    core::CurrentUserID = QStringLiteral("1");
    core::CurrentDepID = QStringLiteral("1");
    core::CurrentSecLevel = QStringLiteral("1");
  }
  // A journal entry of two lines: the cash account debited, the debtors credited.
  void AddEntry(int id, const QString& number, double debit, double credit, int moneyType = 1) {
    const QString cash = Scalar(QStringLiteral("select Acc_ID from tblAccounts where Acc_Code='010201'"));
    const QString debtors = Scalar(QStringLiteral("select Acc_ID from tblAccounts where Acc_Code='010202'"));
    Exec(QStringLiteral("insert into tblTransHeaders (Trans_Head_ID, Trans_Code, DailyCode, Trans_Date, Trans_Type, "
                        "MoneyType) values (%1, '%2', '%2', '2010-05-03', 13, %3)").arg(id).arg(number).arg(moneyType));
    Exec(QStringLiteral("insert into tblTransDetailsMoney (Trans_Header_ID, Acc_ID, Acc_Type, Donation_Money, Notes) "
                        "values (%1, %2, 1, %3, N'قيد %4'), (%1, %5, 0, %6, N'قيد %4')")
             .arg(id).arg(cash).arg(debit).arg(number).arg(debtors).arg(credit));
  }
  void TearDown() override {
    core::SetAccountsGuideReport({});
    ReportsFixture::TearDown();
  }
};

TEST_F(ShippedReportsTest, TheMenuCommandShowsTheAccountsBelowLevelFive) {
  Exec(QStringLiteral("insert into tblAccounts (Acc_Code, Parent_ID, Acc_Name, Acc_Level, Sec_Level) "
                      "values ('0199', '01', N'حساب سرى', 3, 7)"));
  auto& main = forms::Form::Instance<core::mdiMain>();
  main.MnuAccRep_Click();
  EXPECT_EQ(QueriesOf(TakeSteps()), QStringList{QStringLiteral("select * from tblAccounts   Where Sec_level<5 ORDER BY Acc_Code")});
  ASSERT_EQ(ReportWindows(), 1);
  const QStringList texts = ShownTexts();
  EXPECT_TRUE(texts.contains(QStringLiteral("الدليل المحاسبى")));
  EXPECT_TRUE(texts.contains(QStringLiteral("الخزينة الرئيسية")));
  EXPECT_FALSE(texts.contains(QStringLiteral("حساب سرى")));
  const QString count = Scalar(QStringLiteral("select count(*) from tblAccounts where Sec_Level<5"));
  EXPECT_TRUE(texts.contains(count)) << count.toStdString();
  EXPECT_FALSE(texts.filter(QStringLiteral("صفحة 1 من ")).isEmpty());
}

TEST_F(ShippedReportsTest, TheDepartmentReportsListTheChosenDepartmentAndItsStaff) {
  const QString name = Scalar(QStringLiteral("select Dep_Name from tblDepartment where Dep_ID=1"));
  const QString other = Scalar(QStringLiteral("select Dep_Name from tblDepartment where Dep_ID<>1"));
  ClsReport deps;
  deps.SQLWhere = QStringLiteral("Dep_ID=1");
  deps.ShowDepartmentInfo();
  QStringList texts = ShownTexts();
  EXPECT_TRUE(texts.contains(name));
  EXPECT_FALSE(texts.contains(other));
  Exec(QStringLiteral("insert into tblEmployees (Emp_Code, Emp_Name, Emp_Position, Dep_ID) values ('89990', N'سعاد حسن', 1, 1)"));
  ClsReport staff;
  staff.SQLWhere = QStringLiteral("Dep_ID=1");
  staff.ShowDepEmployee();
  texts = ShownTexts();
  EXPECT_TRUE(texts.contains(QStringLiteral("سعاد حسن")));
  EXPECT_TRUE(texts.contains(name));
  EXPECT_EQ(ReportWindows(), 2);
}


TEST_F(ShippedReportsTest, OnlyTheEntriesWhoseDebitAndCreditDifferAreReported) {
  AddEntry(901, QStringLiteral("7"), 100, 100);
  AddEntry(902, QStringLiteral("8"), 150.25, 100);
  ClsReport r;
  r.SQLWhere = QStringLiteral(" and Trans_Date >= CONVERT(DATETIME,'2010-05-01')");
  r.ShowRepUnBalance();
  ASSERT_EQ(ReportWindows(), 1) << answer_->Texts().join(u'|').toStdString();
  const QStringList texts = ShownTexts();
  EXPECT_TRUE(texts.contains(QStringLiteral("8")));
  EXPECT_FALSE(texts.contains(QStringLiteral("7")));
  EXPECT_TRUE(texts.contains(QStringLiteral("150.25")));
  EXPECT_TRUE(texts.contains(QStringLiteral("50.25")));  // the difference
}


TEST_F(ShippedReportsTest, TheJournalListsTheChosenEntriesByNumberWithTheirTotals) {
  AddEntry(903, QStringLiteral("10"), 40, 40);
  AddEntry(904, QStringLiteral("9"), 25.5, 25.5);
  AddEntry(905, QStringLiteral("11"), 70, 70, 0);  // revenues: not asked for
  ClsReport r;
  r.SQLWhere = QStringLiteral(" and MoneyType =1");
  r.repTitle = QStringLiteral("قيود مصروفات");
  r.RepDate = QStringLiteral("عن الفترة من 01/05/2010  الى الفترة 31/05/2010");
  r.ShowDailyJournal();
  ASSERT_EQ(ReportWindows(), 1) << answer_->Texts().join(u'|').toStdString();
  const QStringList texts = ShownTexts();
  EXPECT_TRUE(texts.contains(r.repTitle));
  EXPECT_TRUE(texts.contains(r.RepDate));
  EXPECT_LT(texts.indexOf(QStringLiteral("قيد 9")), texts.indexOf(QStringLiteral("قيد 10")));
  EXPECT_FALSE(texts.contains(QStringLiteral("قيد 11")));
  EXPECT_EQ(texts.count(QStringLiteral("25.50")), 4);  // the lines of entry 9 and their totals
  EXPECT_EQ(texts.count(QStringLiteral("65.50")), 2);  // the debit and credit of the whole journal
}

// The other incomes come grouped by department: the engine is asked for the departments'
// order (an income of no department first, as the layout's own sorting put it) and the
// report takes the rows as they come, each department once with its incomes by date.
TEST_F(ShippedReportsTest, TheOtherIncomesAskTheEngineForTheirDepartmentsOrder) {
  const QString second = Scalar(QStringLiteral("select Dep_Name from tblDepartment where Dep_ID=2"));
  const QString third = Scalar(QStringLiteral("select Dep_Name from tblDepartment where Dep_ID=3"));
  ASSERT_FALSE(second.isEmpty());
  ASSERT_FALSE(third.isEmpty());
  const struct {
    int id;
    const char* home;
    const char* day;
  } incomes[] = {{911, "3", "2010-05-01"}, {912, "2", "2010-05-02"}, {913, "NULL", "2010-05-03"},
                 {914, "3", "2010-05-04"}, {915, "2", "2010-04-30"}};
  for (const auto& i : incomes) {
    Exec(QStringLiteral("insert into tblTransHeaders (Trans_Head_ID, Trans_Code, Trans_Date, Trans_Type, Dest_ID) "
                        "values (%1, '77%1', '%2', 3, %3)").arg(i.id).arg(QString::fromUtf8(i.day), QString::fromUtf8(i.home)));
    Exec(QStringLiteral("insert into tblTransDetailsMoney (Trans_Header_ID, Donation_Money, Notes) values (%1, %1, N'')")
             .arg(i.id));
  }
  ClsReport r;
  r.SQLWhere = QStringLiteral("Trans_Code like '77%'");
  r.ShowOtherIncomeInfo();
  ASSERT_EQ(ReportWindows(), 1) << answer_->Texts().join(u'|').toStdString();
  QString query;
  for (const QString& s : TakeSteps())
    if (s.startsWith(QLatin1String("query: "))) query = s.mid(7);
  EXPECT_TRUE(query.endsWith(QStringLiteral(" ORDER BY Dep_ID, Trans_Date, Trans_Head_ID"))) << query.toStdString();
  const QStringList texts = ShownTexts();
  EXPECT_EQ(texts.count(second), 1);
  EXPECT_EQ(texts.count(third), 1);
  auto at = [&](const QString& t) { return texts.indexOf(t); };
  EXPECT_LT(at(QStringLiteral("77913")), at(second));
  EXPECT_LT(at(second), at(QStringLiteral("77915")));
  EXPECT_LT(at(QStringLiteral("77915")), at(QStringLiteral("77912")));
  EXPECT_LT(at(QStringLiteral("77912")), at(third));
  EXPECT_LT(at(third), at(QStringLiteral("77911")));
  EXPECT_LT(at(QStringLiteral("77911")), at(QStringLiteral("77914")));
  EXPECT_TRUE(texts.contains(QStringLiteral("5"))) << texts.join(u'|').toStdString();  // the count of incomes
}

TEST_F(ShippedReportsTest, TheAccountStatementShowsOneAccountsLinesAndItsOpeningZeros) {
  AddEntry(906, QStringLiteral("12"), 30, 30);
  ClsReport r;
  r.SQLWhere = QStringLiteral(" and convert(varchar,AccCode) = '010201'");
  r.repTitle = QStringLiteral("حساب الخزينة");
  r.ShowOstazAccount();
  ASSERT_EQ(ReportWindows(), 1) << answer_->Texts().join(u'|').toStdString();
  const QStringList texts = ShownTexts();
  EXPECT_TRUE(texts.contains(QStringLiteral("الخزينة الرئيسية")));
  EXPECT_FALSE(texts.contains(QStringLiteral("المدينون")));
  EXPECT_EQ(texts.count(QStringLiteral("0")), 2);  // the opening debit and credit
  EXPECT_TRUE(texts.contains(QStringLiteral("30.00")));
}

}  // namespace
}  // namespace fenvaro::reports::testing

namespace fenvaro::reports::testing {
namespace {

TEST_F(ShippedReportsTest, TheAccountsGuideListsTheAccountsInCodeOrder) {
  auto& main = forms::Form::Instance<core::mdiMain>();
  main.MnuAccRep_Click();
  ASSERT_EQ(ReportWindows(), 1);
  const QStringList texts = ShownTexts();
  ado::Recordset rs;
  rs.Open(QStringLiteral("select Acc_Code from tblAccounts where Sec_Level<5"), core::Conn);
  QStringList codes;
  for (; !rs.Eof(); rs.MoveNext()) codes << rs.Fields(0).Value().toString();
  ASSERT_GT(codes.size(), 20);
  std::sort(codes.begin(), codes.end());
  // Each account's own row is where its code first stands: a parent's row comes before
  // the rows that name it as their parent.
  qsizetype last = -1;
  for (const QString& code : codes) {
    const qsizetype at = texts.indexOf(code);
    EXPECT_GT(at, last) << code.toStdString();
    last = at;
  }
}

// The text of one page of a PDF as its reader copies it: letters in their plain forms,
// no blanks or direction marks.
QString PdfPageText(const QString& pdf, int page) {
  QProcess p;
  p.start(QStringLiteral("pdftotext"), {QStringLiteral("-f"), QString::number(page), QStringLiteral("-l"),
                                        QString::number(page), pdf, QStringLiteral("-")});
  EXPECT_TRUE(p.waitForFinished(30000));
  QString s = QString::fromUtf8(p.readAllStandardOutput()).normalized(QString::NormalizationForm_KC);
  s.removeIf([](QChar c) { return c.isSpace() || c.category() == QChar::Other_Format; });
  return s;
}

QString Plain(const QString& s) {
  QString out = s.normalized(QString::NormalizationForm_KC);
  out.removeIf([](QChar c) { return c.isSpace() || c.category() == QChar::Other_Format; });
  return out;
}

TEST_F(ShippedReportsTest, EveryPageOfALongStatementNamesTheReportAndTheAccount) {
  for (int i = 0; i < 60; ++i) AddEntry(1000 + i, QString::number(100 + i), 10 + i, 10 + i);
  ClsReport r;
  r.SQLWhere = QStringLiteral(" and convert(varchar,AccCode) = '010201'");
  r.repTitle = QStringLiteral("حساب الخزينة");
  r.ShowOstazAccount();
  ASSERT_EQ(ReportWindows(), 1) << answer_->Texts().join(u'|').toStdString();
  auto rendered = LastReportWindow()->VantaViewer1.Viewer().rendered();
  ASSERT_GE(rendered->pageCount(), 2);
  const QString pdf = dir_.filePath(QStringLiteral("statement.pdf"));
  ASSERT_TRUE(LastReportWindow()->VantaViewer1.Viewer().exportPdf(pdf));
  for (int page = 2; page <= rendered->pageCount(); ++page) {
    const QString text = PdfPageText(pdf, page);
    for (const char* s : {"حساب الأستاذ", "حساب الخزينة", "010201", "الخزينة الرئيسية", "مدين", "دائن"})
      EXPECT_TRUE(text.contains(Plain(QString::fromUtf8(s)))) << page << ": " << s << "\n" << text.toStdString();
  }
}

// Every amount of every layout the program ships stands against the right edge of its cell,
// so that the decimal points of a column line up.
TEST(ShippedLayoutsTest, EveryAmountIsRightAligned) {
  const QDir folder(QStringLiteral(FENVARO_REPORT_FILES));
  const QStringList files = folder.entryList({QStringLiteral("*.rpt")}, QDir::Files);
  ASSERT_GT(files.size(), 40);
  const auto right = [](int align, bool rtl) {
    return (align & Qt::AlignRight) || (align == 0 && rtl) || ((align & Qt::AlignTrailing) && !rtl);
  };
  const auto amount = [](const QString& format) {
    return format == QLatin1String("money") || format == QLatin1String("number");
  };
  for (const QString& f : files) {
    const report::ReportDefinition d = report::ReportDefinition::load(folder.filePath(f));
    for (const report::Column& c : d.detail.columns)
      if (amount(c.format)) {
        EXPECT_TRUE(right(c.align, d.rightToLeft)) << f.toStdString() << ": " << c.header.toStdString();
      }
    std::vector<const report::Band*> bands{&d.reportHeader, &d.pageHeader, &d.pageFooter, &d.reportFooter};
    for (const report::Group& g : d.groups) bands.insert(bands.end(), {&g.header, &g.footer});
    for (const report::Band* b : bands)
      for (const report::Item& i : b->items)
        if ((i.kind == report::ItemKind::Sum && (i.format.isEmpty() || amount(i.format))) ||
            (i.kind == report::ItemKind::Field && amount(i.format))) {
          EXPECT_TRUE(right(i.align, d.rightToLeft)) << f.toStdString() << ": " << i.field.toStdString();
        }
  }
}

// A count is printed as a whole number and a quantity as a number of its item's unit, never
// as money; quantities are totalled only over rows of one item.
TEST(ShippedLayoutsTest, CountsAndQuantitiesAreNotPrintedAsMoney) {
  const QDir folder(QStringLiteral(FENVARO_REPORT_FILES));
  const QStringList files = folder.entryList({QStringLiteral("*.rpt")}, QDir::Files);
  ASSERT_GT(files.size(), 40);
  const auto isCount = [](const QString& field) {
    return field.startsWith(QLatin1String("Count"), Qt::CaseInsensitive) ||
           field.compare(QLatin1String("Visits"), Qt::CaseInsensitive) == 0 ||
           field.compare(QLatin1String("Receipts"), Qt::CaseInsensitive) == 0 ||
           field.compare(QLatin1String("ReceiptCount"), Qt::CaseInsensitive) == 0;
  };
  const auto isQuantity = [](const QString& field) { return field.contains(QLatin1String("Quantity"), Qt::CaseInsensitive); };
  int counts = 0, quantities = 0;
  for (const QString& f : files) {
    const report::ReportDefinition d = report::ReportDefinition::load(folder.filePath(f));
    for (const report::Column& c : d.detail.columns) {
      if (isCount(c.field)) {
        ++counts;
        EXPECT_EQ(c.format, QStringLiteral("int")) << f.toStdString() << ": " << c.header.toStdString();
      }
      if (isQuantity(c.field)) {
        ++quantities;
        EXPECT_EQ(c.format, QStringLiteral("number")) << f.toStdString() << ": " << c.header.toStdString();
        if (!c.total.isEmpty()) {
          EXPECT_FALSE(c.totalOnlyForOne.isEmpty()) << f.toStdString() << ": " << c.header.toStdString();
        }
      }
    }
    std::vector<const report::Band*> bands{&d.reportHeader, &d.pageHeader, &d.pageFooter, &d.reportFooter};
    for (const report::Group& g : d.groups) bands.insert(bands.end(), {&g.header, &g.footer});
    for (const report::Band* b : bands)
      for (const report::Item& i : b->items) {
        if ((i.kind == report::ItemKind::Sum || i.kind == report::ItemKind::Field) && isCount(i.field)) {
          ++counts;
          EXPECT_EQ(i.format, QStringLiteral("int")) << f.toStdString() << ": " << i.field.toStdString();
        }
        if (i.kind == report::ItemKind::Sum) {
          EXPECT_FALSE(isQuantity(i.field)) << f.toStdString() << ": a quantity summed over every item";
        }
      }
  }
  EXPECT_GE(counts, 6);
  EXPECT_GE(quantities, 5);
}

// Each total of every shipped layout is printed once: a group's under its rows, the report's
// at its end. A report that both totals a column and sums the same field in a footer of the
// same scope prints the figure twice, a second line a reader adds up again; so does a report
// of one outermost group that prints the group's totals row and then the report's. Eight rows,
// in two outermost groups (so that no group's total is the report's) and then in one, each
// split in twos below; each summed field's amounts are powers of two over its own millions,
// so that every figure (a row's, a group's, the report's) is a text of its own.
TEST(ShippedLayoutsTest, EachTotalIsPrintedOnce) {
  const QDir folder(QStringLiteral(FENVARO_REPORT_FILES));
  const QStringList files = folder.entryList({QStringLiteral("*.rpt")}, QDir::Files);
  ASSERT_GT(files.size(), 40);
  constexpr int kRows = 8;
  // The groups of a row: 4 rows (or all 8) a group, then 2; one below that.
  const auto groupOf = [](size_t level, int row, bool oneOuter) {
    const int outer = oneOuter ? 1 : row / 4 + 1;
    return level == 0 ? QString::number(outer)
           : level == 1 ? QStringLiteral("%1%2").arg(row / 4 + 1).arg(row / 2 % 2 + 1)
                        : QStringLiteral("r%1").arg(row);
  };
  int checked = 0;
  for (const QString& f : files) {
    SCOPED_TRACE(f.toStdString());
    const report::ReportDefinition d = report::ReportDefinition::load(folder.filePath(f));
    std::vector<const report::Band*> bands{&d.reportHeader, &d.pageHeader, &d.pageFooter, &d.reportFooter};
    for (const report::Group& g : d.groups) bands.insert(bands.end(), {&g.header, &g.footer});
    // The summed fields, each with the format it is printed in: totalled under its column (at
    // every group and at the end), and summed by items of the report (-1) or a group level.
    struct Summed {
      QString field, format;
      bool column = false;
      std::set<int> items;
    };
    std::vector<Summed> summed;
    const auto sumOf = [&](const QString& field, const QString& format) -> Summed& {
      auto it = std::find_if(summed.begin(), summed.end(),
                             [&](const Summed& s) { return s.field.compare(field, Qt::CaseInsensitive) == 0; });
      if (it == summed.end())
        it = summed.insert(summed.end(), {field, format.isEmpty() ? QStringLiteral("money") : format, false, {}});
      return *it;
    };
    QStringList fields;
    const auto name = [&](const QString& field) {
      if (!field.isEmpty() && !fields.contains(field, Qt::CaseInsensitive)) fields << field;
    };
    for (const report::Column& c : d.detail.columns) {
      name(c.field), name(c.totalOnlyForOne), name(c.indentBy);
      if (c.total == QLatin1String("sum") && !c.field.isEmpty()) sumOf(c.field, c.format).column = true;
    }
    for (const report::Band* b : bands)
      for (const report::Item& i : b->items) {
        name(i.field);
        if (i.kind != report::ItemKind::Sum || i.field.isEmpty()) continue;
        int scope = -1;
        for (size_t level = 0; level < d.groups.size(); ++level)
          if (b == &d.groups[level].header || b == &d.groups[level].footer) scope = static_cast<int>(level);
        sumOf(i.field, i.format).items.insert(i.scope == report::Scope::Report ? -1 : scope);
      }
    if (summed.empty()) continue;
    for (const report::Group& g : d.groups) name(g.field);
    for (const QString& s : d.sort) name(s);
    name(d.totalsPer), name(d.detail.totalOuter);

    for (const bool oneOuter : {false, true}) {
      if (oneOuter && d.groups.empty()) continue;
      SCOPED_TRACE(oneOuter ? "one outermost group" : "two outermost groups");
      report::ReportData data;
      data.columns = fields;
      for (int r = 0; r < kRows; ++r)
        for (const QString& field : fields) {
          QVariant v = QStringLiteral("س");
          for (size_t level = 0; level < d.groups.size(); ++level)
            if (d.groups[level].field.compare(field, Qt::CaseInsensitive) == 0) v = groupOf(level, r, oneOuter);
          if (field.compare(d.detail.totalOuter, Qt::CaseInsensitive) == 0) v = groupOf(2, r, oneOuter);
          for (size_t k = 0; k < summed.size(); ++k)
            if (summed[k].field.compare(field, Qt::CaseInsensitive) == 0) v = double((k + 1) * 1000000 + (1 << r));
          data.cells.push_back(v);
        }
      auto rep = report::EngineApplication().OpenReport(folder.filePath(f));
      rep->Database().SetData(std::move(data));
      const auto rendered = rep->Render();
      QStringList texts;
      for (int p = 0; p < rendered->pageCount(); ++p) texts << rendered->pageTexts(p);

      // The figure of a set of rows (a bit each) of the k-th summed field, as it is printed.
      const auto figure = [&](size_t k, int rows) {
        const double sum = double((k + 1) * 1000000) * __builtin_popcount(rows) + rows;
        if (summed[k].format == QLatin1String("money")) return QLocale(QLocale::English).toString(sum, 'f', 2);
        return QString::number(qint64(sum));  // a count, or a quantity of no fraction
      };
      for (size_t k = 0; k < summed.size(); ++k) {
        const Summed& s = summed[k];
        SCOPED_TRACE(s.field.toStdString());
        // Each scope's rows and how many lines print its figure: one, where its totals row or
        // an item prints it; in a report of one outermost group, the group's and the report's
        // figures are one and the same, printed as the group's and, by an item of the report,
        // as the report's.
        struct Scope {
          int level, rows, lines;
        };
        const int all = (1 << kRows) - 1;
        const auto shown = [&](int level) { return s.column || s.items.count(level) ? 1 : 0; };
        std::vector<Scope> scopes;
        if (oneOuter) scopes.push_back({0, all, shown(0) + (s.items.count(-1) ? 1 : 0)});
        else scopes.push_back({-1, all, shown(-1)});
        for (int level = oneOuter ? 1 : 0; level < std::min<int>(2, static_cast<int>(d.groups.size())); ++level)
          for (int first = 0; first < kRows; first += level == 0 ? 4 : 2)
            scopes.push_back({level, ((1 << (level == 0 ? 4 : 2)) - 1) << first, shown(level)});
        for (const Scope& c : scopes)
          EXPECT_EQ(texts.count(figure(k, c.rows)), c.lines)
              << "the total of rows " << c.rows << " at level " << c.level << ": " << texts.join(u'|').toStdString();
      }
    }
    ++checked;
  }
  EXPECT_GE(checked, 40);
}

// One home's incomes of any length end on a page of their receipts: the last of them, the
// totals per currency and the count of the receipts together. The count was carried to a
// page of its own when the totals just filled the last page of rows.
TEST(ShippedLayoutsTest, TheReceiptCountStandsWithTheTotalsOnTheLastPageOfReceipts) {
  const QString file = QDir(QStringLiteral(FENVARO_REPORT_FILES)).filePath(QStringLiteral("EradDarRep.rpt"));
  const QString count = QStringLiteral("عدد الإيصالات :");
  int carried = 0;  // lengths whose totals would not fit under their last row
  for (int receipts = 1; receipts <= 70; ++receipts) {
    SCOPED_TRACE(receipts);
    report::ReportData data;
    data.columns = {QStringLiteral("Trans_Code"), QStringLiteral("Dep_Name"), QStringLiteral("donationmoney"),
                    QStringLiteral("Cur_Name")};
    for (int r = 1; r <= receipts; ++r)
      data.addRow({QStringLiteral("ن%1").arg(r), QStringLiteral("دار الامل"), 1000.0,
                   r % 3 ? QStringLiteral("جنيه مصرى") : QStringLiteral("دولار")});
    auto rep = report::EngineApplication().OpenReport(file);
    rep->Database().SetData(std::move(data));
    const auto rendered = rep->Render();
    const QStringList last = rendered->pageTexts(rendered->pageCount() - 1);
    EXPECT_TRUE(last.contains(count)) << last.join(u'|').toStdString();
    EXPECT_TRUE(last.contains(QString::number(receipts))) << last.join(u'|').toStdString();
    EXPECT_TRUE(last.contains(QStringLiteral("ن%1").arg(receipts))) << last.join(u'|').toStdString();
    const QString pounds = QLocale(QLocale::English).toString(1000.0 * (receipts - receipts / 3), 'f', 2);
    EXPECT_TRUE(last.contains(pounds)) << last.join(u'|').toStdString();
    if (rendered->pageCount() > 1 && !last.contains(QStringLiteral("ن%1").arg(receipts - 1))) ++carried;
  }
  // The lengths tried reach past a page, so that the end falls at every place on it.
  EXPECT_GE(carried, 1);
}

}  // namespace
}  // namespace fenvaro::reports::testing
