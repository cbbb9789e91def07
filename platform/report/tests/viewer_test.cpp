// The viewer: its display options on the toolbar, paging, zoom, and a layout it cannot lay
// out.
#include <QAction>
#include <QTemporaryDir>
#include <QToolBar>
#include <gtest/gtest.h>

#include "forms/Application.h"
#include "helpers.h"
#include "report/ReportViewer.h"

using namespace report;
using namespace report::testing;

namespace {

class ViewerTest : public ::testing::Test {
 protected:
  void SetUp() override {
    forms::EnsureApplication();
    holder = std::make_unique<ReportViewer>();
    v = holder.get();
    ASSERT_TRUE(dir.isValid());
    rep = EngineApplication().OpenReport(writeFile(dir, QStringLiteral("Grouped.rpt"), kGroupedLayout));
    rep->Database().SetData(departments(10));
  }
  QTemporaryDir dir;
  std::shared_ptr<EngineReport> rep;
  std::unique_ptr<ReportViewer> holder;
  ReportViewer* v = nullptr;
};

TEST_F(ViewerTest, EachDisplayOptionShowsOrHidesItsPartOfTheToolbar) {
  const struct {
    DisplayOption option;
    bool startsShown;
  } cases[] = {{PrintButton, true},    {RefreshButton, false}, {ExportButton, true},     {ZoomControl, true},
               {FirstLastButtons, true}, {PrevNextButtons, true}, {PageCountLabel, true}, {GoToPageBox, false},
               {CloseButton, true}};
  for (const auto& c : cases) {
    QAction* a = v->optionAction(c.option);
    ASSERT_NE(a, nullptr) << c.option;
    EXPECT_EQ(a->isVisible(), c.startsShown) << c.option;
    v->setDisplayOption(c.option, !c.startsShown);
    EXPECT_EQ(a->isVisible(), !c.startsShown) << c.option;
    EXPECT_EQ(v->displayOption(c.option), !c.startsShown) << c.option;
  }
  EXPECT_TRUE(v->setDisplayOption(Toolbar, false));
  EXPECT_TRUE(v->findChild<QToolBar*>()->isHidden());
  EXPECT_FALSE(v->setDisplayOption(999, true));
  EXPECT_FALSE(v->displayOption(999));
}

TEST_F(ViewerTest, PagesAreWalkedWithinTheirBoundsAndZoomScalesThePage) {
  v->setReportSource(rep);
  EXPECT_FALSE(v->isBusy());
  ASSERT_TRUE(v->viewReport());
  EXPECT_FALSE(v->isBusy());
  ASSERT_EQ(v->pageCount(), 3);
  EXPECT_EQ(v->currentPage(), 0);
  v->showPreviousPage();
  EXPECT_EQ(v->currentPage(), 0);
  v->showNextPage();
  EXPECT_EQ(v->currentPage(), 1);
  v->showLastPage();
  EXPECT_EQ(v->currentPage(), 2);
  v->showNextPage();
  EXPECT_EQ(v->currentPage(), 2);
  v->showFirstPage();
  EXPECT_EQ(v->currentPage(), 0);
  const QImage normal = v->pageImage(0, 1.0), doubled = v->pageImage(0, 2.0);
  EXPECT_NEAR(doubled.width(), normal.width() * 2, 2);
  v->setZoom(200);
  EXPECT_EQ(v->zoom(), 200);
}

TEST_F(ViewerTest, AReportThatCannotBeLaidOutLeavesTheViewerEmptyWithTheReason) {
  const QString path = writeFile(dir, QStringLiteral("Tiny.rpt"), R"({
    "format": "fenvaro-report/1", "page": {"size": [50, 20], "margins": [5, 5, 5, 5]},
    "pageHeader": {"height": 8}, "detail": {"columns": [{"header": "x", "field": "x"}]}})");
  v->setReportSource(EngineApplication().OpenReport(path));
  EXPECT_FALSE(v->viewReport());
  EXPECT_FALSE(v->isBusy());
  EXPECT_EQ(v->pageCount(), 0);
  EXPECT_FALSE(v->errorText().isEmpty());
  EXPECT_FALSE(v->exportPdf(dir.filePath(QStringLiteral("x.pdf"))));
}

TEST_F(ViewerTest, ExportWritesEveryPage) {
  v->setReportSource(rep);
  ASSERT_TRUE(v->viewReport());
  const QString pdf = dir.filePath(QStringLiteral("all.pdf"));
  ASSERT_TRUE(v->exportPdf(pdf));
  QFile f(pdf);
  ASSERT_TRUE(f.open(QIODevice::ReadOnly));
  const QByteArray bytes = f.readAll();
  EXPECT_TRUE(bytes.startsWith("%PDF"));
  EXPECT_EQ(bytes.count("/Type /Page\n") + bytes.count("/Type /Page\r") + bytes.count("/Type /Page "), 3);
}

}  // namespace
