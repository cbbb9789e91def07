// A report of more than 20,000 pages: its first page is laid out from the rows on it alone,
// any page asked for shows its own rows, the sums carried to it and its group's header; the
// viewer shows the first page before it knows the length; a PDF is written one page at a
// time, none kept.
#include <QLabel>
#include <QLocale>
#include <QPageSize>
#include <QPdfWriter>
#include <QTemporaryDir>
#include <QToolBar>
#include <gtest/gtest.h>

#include <algorithm>
#include <memory>

#include "forms/Application.h"
#include "helpers.h"
#include "report/ReportViewer.h"

using namespace report;
using namespace report::testing;

namespace {

// Five rows to a page; a home's rows run over many pages, its header repeated on each; the
// page footer carries the running total, exact to the piastre.
const QByteArray kLongLayout = R"({
  "format": "fenvaro-report/1",
  "page": {"size": [120, 70], "margins": [5, 5, 5, 5]},
  "title": "إيرادات الدور",
  "font": {"size": 8},
  "pageHeader": {"height": 5, "items": [{"type": "title", "continued": true, "rect": [0, 0, 110, 5]}]},
  "groups": [{"field": "Dep_Name", "order": "data", "repeat": true,
    "header": {"height": 5, "items": [{"type": "field", "field": "Dep_Name", "rect": [0, 0, 60, 5]}]},
    "footer": {"height": 5, "items": [
      {"type": "text", "text": "جملة الدار", "rect": [0, 0, 30, 5]},
      {"type": "sum", "field": "Amount", "rect": [30, 0, 40, 5]}]}}],
  "detail": {"rowHeight": 5, "headerHeight": 5, "columns": [
    {"header": "الاسم", "field": "Person_Name", "width": 60},
    {"header": "المبلغ", "field": "Amount", "width": 50, "format": "money"}]},
  "reportFooter": {"height": 5, "items": [
    {"type": "text", "text": "الإجمالى", "rect": [0, 0, 30, 5]},
    {"type": "sum", "field": "Amount", "scope": "report", "rect": [30, 0, 40, 5]}]},
  "pageFooter": {"height": 10, "items": [
    {"type": "pageNumber", "text": "صفحة %1 من %2", "rect": [0, 0, 50, 5]},
    {"type": "sum", "field": "Amount", "scope": "report", "rect": [50, 0, 40, 5]}]}
})";

constexpr int kPerHome = 1000;

// Row i (0-based) is donor i + 1 of home i / kPerHome, giving (i % 97) pounds and 35
// piastres: sums of such amounts show whether any were added as binary fractions.
qint64 piastres(int row) { return (row % 97) * 100 + 35; }

QString money(qint64 p) {
  return QLocale(QLocale::English).toString(static_cast<qlonglong>(p / 100)) +
         QStringLiteral(".%1").arg(p % 100, 2, 10, QLatin1Char('0'));
}

// Rows made as they are asked for, as a database cursor gives them; `furthest` is the
// highest row asked about so far.
ReportData madeRows(int rows, std::shared_ptr<int> furthest) {
  ReportData d;
  d.columns = {QStringLiteral("Dep_Name"), QStringLiteral("Person_Name"), QStringLiteral("Amount")};
  d.sourceHas = [rows, furthest](int row) {
    *furthest = std::max(*furthest, row);
    return row < rows;
  };
  d.sourceCount = [rows, furthest] {
    *furthest = rows;
    return rows;
  };
  d.source = [furthest](int row, int col) -> QVariant {
    *furthest = std::max(*furthest, row);
    switch (col) {
      case 0: return QStringLiteral("دار %1").arg(row / kPerHome);
      case 1: return QStringLiteral("متبرع %1").arg(row + 1);
      default: return piastres(row) / 100.0;
    }
  };
  return d;
}

// The donors a page lists, by number, in the order shown.
std::vector<int> donorsOn(const QStringList& texts) {
  std::vector<int> out;
  for (const QString& t : texts)
    if (t.startsWith(QStringLiteral("متبرع "))) out.push_back(t.mid(6).toInt());
  return out;
}

qint64 totalUpTo(int lastRow) {
  qint64 sum = 0;
  for (int r = 0; r <= lastRow; ++r) sum += piastres(r);
  return sum;
}

class LongReport : public ::testing::Test {
 protected:
  void SetUp() override {
    forms::EnsureApplication();
    ASSERT_TRUE(dir.isValid());
    layout = writeFile(dir, QStringLiteral("Long.rpt"), kLongLayout);
  }
  std::shared_ptr<EngineReport> report(int rows) {
    auto rep = EngineApplication().OpenReport(layout);
    rep->Database().SetData(madeRows(rows, furthest));
    return rep;
  }
  QTemporaryDir dir;
  QString layout;
  std::shared_ptr<int> furthest = std::make_shared<int>(-1);
};

TEST_F(LongReport, FirstPageReadsItsOwnRowsAndAnyPageShowsItsRowsAndTheSumsCarriedToIt) {
  constexpr int kRows = 150000;
  auto r = report(kRows)->Render();
  // The first page is there before the rows of the others were read.
  EXPECT_FALSE(r->complete());
  EXPECT_EQ(r->knownPageCount(), -1);
  EXPECT_LT(*furthest, 20);
  EXPECT_EQ(r->pagesLaidOut(), 1);

  const int pages = r->pageCount();
  ASSERT_GT(pages, 20000);
  EXPECT_EQ(r->knownPageCount(), pages);
  int lastShown = 0;  // the last donor of the pages before, to see that none is lost or repeated
  for (int p : {0, pages / 2, pages - 1}) {
    const QStringList texts = r->pageTexts(p);
    const std::vector<int> donors = donorsOn(texts);
    SCOPED_TRACE(p);
    if (p == 0) {
      ASSERT_FALSE(donors.empty());
      EXPECT_EQ(donors.front(), 1);
    } else {
      const std::vector<int> before = donorsOn(r->pageTexts(p - 1));
      ASSERT_FALSE(before.empty());
      lastShown = before.back();
      // The home of the page's first row stands over it again.
      if (!donors.empty()) {
        EXPECT_EQ(donors.front(), lastShown + 1);
        EXPECT_TRUE(texts.contains(QStringLiteral("دار %1").arg((donors.front() - 1) / kPerHome)))
            << texts.join(u'|').toStdString();
      }
    }
    for (size_t i = 1; i < donors.size(); ++i) EXPECT_EQ(donors[i], donors[i - 1] + 1);
    const int lastRow = donors.empty() ? lastShown - 1 : donors.back() - 1;
    // The page footer: its number of the whole, and the total of every row up to its own last.
    ASSERT_GE(texts.size(), 2);
    EXPECT_EQ(texts[texts.size() - 2], QStringLiteral("صفحة %1 من %2").arg(p + 1).arg(pages));
    EXPECT_EQ(texts.last(), money(totalUpTo(lastRow)));
  }
  // The last pages close the last home and the report with their exact sums.
  const QStringList last = r->pageTexts(pages - 2) + r->pageTexts(pages - 1);
  EXPECT_EQ(donorsOn(last).empty() ? kRows : donorsOn(last).back(), kRows);
  qint64 lastHome = 0;
  for (int row = kRows - kPerHome; row < kRows; ++row) lastHome += piastres(row);
  const qsizetype homeAt = last.lastIndexOf(QStringLiteral("جملة الدار"));
  ASSERT_GE(homeAt, 0);
  EXPECT_EQ(last.value(homeAt + 1), money(lastHome));
  const qsizetype totalAt = last.indexOf(QStringLiteral("الإجمالى"));
  ASSERT_GE(totalAt, 0);
  EXPECT_EQ(last.value(totalAt + 1), money(totalUpTo(kRows - 1)));
}

TEST_F(LongReport, APdfIsWrittenOnePageAtATimeWithNoPageKept) {
  constexpr int kRows = 1000;
  auto r = report(kRows)->Render();
  const int before = r->pagesLaidOut();
  const QString pdf = dir.filePath(QStringLiteral("long.pdf"));
  {
    QPdfWriter writer(pdf);
    writer.setPageSize(QPageSize(r->pageSize(), QPageSize::Point));
    writer.setPageMargins(QMarginsF(0, 0, 0, 0));
    ASSERT_TRUE(r->paintAll(writer));
  }
  // Counted and painted without the report keeping the pages it went through.
  EXPECT_EQ(r->pagesLaidOut(), before);
  const int pages = r->knownPageCount();
  ASSERT_GT(pages, 100);
  EXPECT_EQ(pdfPageCount(pdf), pages);
  const QString last = pdfPageText(pdf, pages);
  EXPECT_TRUE(last.contains(readableText(QStringLiteral("صفحة %1 من %2").arg(pages).arg(pages)))) << last.toStdString();
  EXPECT_TRUE(last.contains(readableText(money(totalUpTo(kRows - 1))))) << last.toStdString();
  // The same pages as the report lays out for the screen.
  EXPECT_EQ(r->pageCount(), pages);
}

TEST_F(LongReport, TheViewerShowsTheFirstPageBeforeItKnowsTheLength) {
  ReportViewer v;
  v.setReportSource(report(150000));
  ASSERT_TRUE(v.viewReport());
  const QString label = v.findChild<QToolBar*>()->findChild<QLabel*>()->text();
  EXPECT_EQ(label, QStringLiteral("صفحة 1 من …"));
  EXPECT_EQ(v.knownPageCount(), -1);
  EXPECT_FALSE(v.pageImage(0, 1.0).isNull());
  v.showNextPage();
  EXPECT_EQ(v.currentPage(), 1);
  // Counted a slice at a time, as the window waits for its reader.
  int slices = 0;
  while (!v.countSomePages()) ++slices;
  EXPECT_GT(slices, 0);
  const int pages = v.knownPageCount();
  EXPECT_GT(pages, 20000);
  EXPECT_EQ(v.findChild<QToolBar*>()->findChild<QLabel*>()->text(), QStringLiteral("صفحة 2 من %1").arg(pages));
  v.showLastPage();
  EXPECT_EQ(v.currentPage(), pages - 1);
}

}  // namespace

// A report that orders its rows by its group reads every row before its first page. A source
// that keeps only the rows it read last is read once, in its own order, not in the group's
// order: a source read out of order went back to the database for each row.
TEST_F(LongReport, AReportOrderingItsOwnRowsReadsItsSourceOnceInTheSourcesOrder) {
  QByteArray ordered = kLongLayout;
  ordered.replace(R"("order": "data")", R"("order": "descending")");
  const QString file = writeFile(dir, QStringLiteral("Ordered.rpt"), ordered);
  constexpr int kRows = 3 * kPerHome + 7;
  ReportData d = madeRows(kRows, furthest);
  auto reads = std::make_shared<std::vector<int>>();
  auto made = d.source;
  d.source = [made, reads](int row, int col) -> QVariant {
    reads->push_back(row);
    return made(row, col);
  };
  auto rep = EngineApplication().OpenReport(file);
  rep->Database().SetData(d);
  auto r = rep->Render();
  // Row after row, each at most once for each of its three columns.
  EXPECT_LE(reads->size(), static_cast<size_t>(kRows) * 3);
  EXPECT_TRUE(std::is_sorted(reads->begin(), reads->end()));
  // And the homes come in the group's order: the last home first, its donors in their order.
  const std::vector<int> donors = donorsOn(r->pageTexts(0));
  ASSERT_FALSE(donors.empty());
  EXPECT_EQ(donors.front(), 3 * kPerHome + 1);
  EXPECT_TRUE(r->pageTexts(0).contains(QStringLiteral("دار 3")));
}

// Rows the engine was asked to order on the layout's group (ReportData::orderedBy) are laid
// out as they come: the first page reads the rows on it, not every row, and every page is
// the one the report sorting the rows itself makes. Rows that break the order they were
// said to have fail the report rather than show a home twice.
TEST_F(LongReport, RowsTheEngineOrderedForTheGroupsAreLaidOutAsTheyComeAndPrintTheSame) {
  QByteArray sorted = kLongLayout;
  sorted.replace(R"("order": "data", )", "");
  const QString file = writeFile(dir, QStringLiteral("Sorted.rpt"), sorted);
  auto rep = EngineApplication().OpenReport(file);
  EXPECT_EQ(rep->Definition().rowOrder(), QStringList{QStringLiteral("Dep_Name")});
  constexpr int kRows = 4 * kPerHome + 7;

  ReportData asked = madeRows(kRows, furthest);
  asked.orderedBy = rep->Definition().rowOrder();
  rep->Database().SetData(asked);
  auto r = rep->Render();
  EXPECT_LT(*furthest, 20);
  EXPECT_EQ(r->knownPageCount(), -1);

  auto allRead = std::make_shared<int>(-1);
  auto itself = EngineApplication().OpenReport(file);
  itself->Database().SetData(madeRows(kRows, allRead));
  auto whole = itself->Render();
  EXPECT_EQ(*allRead, kRows);  // without the order, every row before the first page

  ASSERT_EQ(r->pageCount(), whole->pageCount());
  for (int p = 0; p < r->pageCount(); ++p) ASSERT_EQ(r->pageTexts(p), whole->pageTexts(p)) << p;
  const QStringList last = r->pageTexts(r->pageCount() - 1);
  EXPECT_TRUE(last.contains(QStringLiteral("دار 4")));
  EXPECT_TRUE(last.contains(money(totalUpTo(kRows - 1)))) << last.join(u'|').toStdString();

  // The fifth home's rows come before the fourth's, long after the first page was shown:
  // the report is laid out again from every row ordered, each home once, as the report
  // ordering its rows itself prints it.
  auto swapped = [](ReportData d) {
    auto made = d.source;
    d.source = [made](int row, int col) -> QVariant {
      if (col == 0 && row >= 3 * kPerHome) return QStringLiteral("دار %1").arg(row < 4 * kPerHome ? 4 : 3);
      return made(row, col);
    };
    return d;
  };
  ReportData broken = swapped(madeRows(kRows, furthest));
  broken.orderedBy = {QStringLiteral("dep_name")};
  auto bad = EngineApplication().OpenReport(file);
  bad->Database().SetData(broken);
  auto shown = bad->Render();
  EXPECT_EQ(shown->pagesLaidOut(), 1);
  auto sorting = EngineApplication().OpenReport(file);
  sorting->Database().SetData(swapped(madeRows(kRows, allRead)));
  auto ordered = sorting->Render();
  ASSERT_EQ(shown->pageCount(), ordered->pageCount());
  for (int p = 0; p < shown->pageCount(); ++p) ASSERT_EQ(shown->pageTexts(p), ordered->pageTexts(p)) << p;
  // The rows as they came end with the fourth home; ordered, the fifth ends the report.
  EXPECT_TRUE(shown->pageTexts(shown->pageCount() - 1).contains(QStringLiteral("دار 4")));
}

// Rows said to come in the layout's order that do not, as an engine's collation gives them:
// names it finds equal or orders otherwise, a value back after another, an empty one late,
// numbers ordered as texts, names out of order inside a home. The report prints the pages
// and totals of the same rows ordered by the layout, on the screen and page by page alike;
// rows in order print them too, taken as they come.
TEST_F(LongReport, RowsOutOfTheOrderSaidPrintAsTheLayoutOrderingThemItself) {
  const QByteArray kLayout = R"({
    "format": "fenvaro-report/1",
    "page": {"size": [120, 70], "margins": [5, 5, 5, 5]},
    "font": {"size": 8},
    "groups": [{"field": "Dep_Name", "repeat": true,
      "header": {"height": 5, "items": [{"type": "field", "field": "Dep_Name", "rect": [0, 0, 60, 5]}]},
      "footer": {"height": 5, "items": [
        {"type": "sum", "field": "Amount", "rect": [0, 0, 40, 5]},
        {"type": "count", "rect": [40, 0, 20, 5], "format": "int"}]}}],
    "sort": ["Person_Name"],
    "detail": {"rowHeight": 5, "headerHeight": 5, "columns": [
      {"header": "الاسم", "field": "Person_Name", "width": 60},
      {"header": "المبلغ", "field": "Amount", "width": 50, "format": "money"}]},
    "reportFooter": {"height": 5, "items": [{"type": "sum", "field": "Amount", "scope": "report", "rect": [30, 0, 40, 5]}]},
    "pageFooter": {"height": 10, "items": [{"type": "pageNumber", "text": "صفحة %1 من %2", "rect": [0, 0, 50, 5]}]}
  })";
  const QString file = writeFile(dir, QStringLiteral("Ordered.rpt"), kLayout);
  const QVariant none;
  const struct {
    const char* what;
    std::vector<std::pair<QVariant, const char*>> rows;  // home, name
  } cases[] = {
      {"in order", {{"دار 1", "ب"}, {"دار 1", "ت"}, {"دار 2", "ا"}}},
      {"a trailing blank", {{"دار الامل", "ا"}, {"دار الامل ", "ب"}, {"دار الامل", "ت"}}},
      {"letter case", {{"HOME B", "ا"}, {"home a", "ب"}, {"Home A", "ت"}, {"home b", "ث"}}},
      {"hamza and taa marbuta folded",
       {{"أحمد", "ا"}, {"احمد", "ب"}, {"أحمد", "ت"}, {"مدرسة", "ث"}, {"مدرسه", "ج"}, {"مدرسة", "ح"}}},
      {"a home back after another", {{"دار 1", "ا"}, {"دار 2", "ب"}, {"دار 1", "ت"}}},
      {"an empty home late", {{"دار 1", "ا"}, {none, "ب"}, {"دار 2", "ت"}}},
      {"numbers ordered as texts", {{10, "ا"}, {9, "ب"}, {10, "ت"}}},
      {"names out of order in a home", {{"دار 1", "ت"}, {"دار 1", "ا"}, {"دار 2", "ب"}}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    // Two pages of homeless rows first: the row out of order is reached after page one.
    auto rows = [&](bool said) {
      ReportData d;
      d.columns = {QStringLiteral("Dep_Name"), QStringLiteral("Person_Name"), QStringLiteral("Amount")};
      for (int i = 0; i < 12; ++i) d.addRow({none, QStringLiteral("س %1").arg(i, 2, 10, QLatin1Char('0')), 1.25 * i});
      int i = 0;
      for (const auto& [home, name] : c.rows) d.addRow({home, QString::fromUtf8(name), 100.5 + i++});
      if (said) d.orderedBy = {QStringLiteral("Dep_Name"), QStringLiteral("Person_Name")};
      return d;
    };
    auto asked = EngineApplication().OpenReport(file);
    asked->Database().SetData(rows(true));
    auto r = asked->Render();
    EXPECT_EQ(r->pagesLaidOut(), 1);
    auto itself = EngineApplication().OpenReport(file);
    itself->Database().SetData(rows(false));
    auto whole = itself->Render();
    auto texts = [](const RenderedReport& report) {
      std::string out;
      for (int p = 0; p < report.pageCount(); ++p) out += report.pageTexts(p).join(u'|').toStdString() + "\n";
      return out;
    };
    EXPECT_EQ(texts(*r), texts(*whole));

    // Written a page at a time without being shown first.
    auto pages = [](const RenderedReport& report) {
      QStringList out;
      report.eachPage([&](int index, const std::vector<PageOp>& ops) {
        for (const PageOp& op : ops)
          out << QStringLiteral("%1:%2:%3:%4:%5").arg(index).arg(op.kind).arg(op.text).arg(op.row).arg(op.texts.join(u'|'));
        return true;
      });
      return out.join(u'\n').toStdString();
    };
    auto printed = EngineApplication().OpenReport(file);
    printed->Database().SetData(rows(true));
    auto again = EngineApplication().OpenReport(file);
    again->Database().SetData(rows(false));
    EXPECT_EQ(pages(*printed->Render()), pages(*again->Render()));
  }
}
