// The viewer: its display options on the toolbar, paging, zoom, a layout it cannot lay
// out, and printing through the print dialog.
#include <QAction>
#include <QApplication>
#include <QComboBox>
#include <QFileDialog>
#include <QTest>
#include <map>
#include <set>
#include <QLineEdit>
#include <QPainter>
#include <QPrintDialog>
#include <QPrinter>
#include <QRadioButton>
#include <QScrollArea>
#include <QSpinBox>
#include <QTemporaryDir>
#include <QTimer>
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
  v->setZoom(200);  // rows of 13 pixels, cut through at several heights
  EXPECT_EQ(v->zoom(), 200);
}

// A window draws only the part of the page it is asked for: whatever the cut, two parts
// drawn one after the other give the page drawn whole, pixel for pixel (a text or a row
// standing across the cut is drawn in both).
TEST_F(ViewerTest, APageDrawnInTwoPartsEqualsThePageDrawnWhole) {
  v->setReportSource(rep);
  ASSERT_TRUE(v->viewReport());
  v->setZoom(200);  // rows of 13 pixels, cut through at several heights
  QWidget* page = v->pageWidget();
  const QImage whole = page->grab().toImage();
  ASSERT_GT(whole.height(), 400);
  const QSize size = whole.size();
  auto compare = [&](const QRect& first, const QRect& second, const char* how, int at) {
    QImage parts(size, whole.format());
    parts.fill(Qt::red);
    {
      QPainter p(&parts);
      p.drawPixmap(first.topLeft(), page->grab(first));
      p.drawPixmap(second.topLeft(), page->grab(second));
    }
    int differ = 0;
    QPoint firstDiffering;
    for (int y = 0; y < size.height(); ++y)
      for (int x = 0; x < size.width(); ++x)
        if (parts.pixel(x, y) != whole.pixel(x, y) && !differ++) firstDiffering = QPoint(x, y);
    EXPECT_EQ(differ, 0) << how << " cut at " << at << ", first at " << firstDiffering.x() << "," << firstDiffering.y();
  };
  for (int y = 3; y < size.height(); y += 37)
    compare(QRect(0, 0, size.width(), y), QRect(0, y, size.width(), size.height() - y), "across", y);
  for (int x = 5; x < size.width(); x += 97)
    compare(QRect(0, 0, x, size.height()), QRect(x, 0, size.width() - x, size.height()), "down", x);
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

// A reader at the keyboard: the page keys turn pages wherever the keyboard stands (the zoom
// box too), Tab reaches print, export and close, their tips name their keys, Ctrl+S exports
// to the file typed in its dialog and the keyboard is the report's again after it, Esc closes.
TEST_F(ViewerTest, TheReportIsTurnedExportedAndClosedByKeys) {
  v->setReportSource(rep);
  ASSERT_TRUE(v->viewReport());
  ASSERT_EQ(v->pageCount(), 3);
  v->resize(900, 600);
  v->show();
  v->activateWindow();
  ASSERT_TRUE(QTest::qWaitForWindowActive(v));
  auto* zoom = v->findChild<QComboBox*>();
  ASSERT_NE(zoom, nullptr);
  zoom->setFocus();
  const struct {
    Qt::Key key;
    Qt::KeyboardModifiers mods;
    int page;
  } turns[] = {{Qt::Key_PageDown, Qt::NoModifier, 1}, {Qt::Key_End, Qt::NoModifier, 2}, {Qt::Key_PageUp, Qt::NoModifier, 1},
               {Qt::Key_Home, Qt::NoModifier, 0},    {Qt::Key_End, Qt::ControlModifier, 2}, {Qt::Key_Home, Qt::ControlModifier, 0}};
  for (const auto& t : turns) {
    QTest::keyClick(QApplication::focusWidget(), t.key, t.mods);
    EXPECT_EQ(v->currentPage(), t.page) << QKeySequence(t.key | t.mods).toString().toStdString();
  }
  EXPECT_EQ(v->zoom(), 100) << "the page keys in the zoom box turn pages, not the zoom";
  EXPECT_EQ(QApplication::focusWidget(), zoom);

  auto* toolbar = v->findChild<QToolBar*>();
  std::map<DisplayOption, QString> keysOf{{PrintButton, QStringLiteral("Ctrl+P")},
                                          {ExportButton, QStringLiteral("Ctrl+S")},
                                          {CloseButton, QStringLiteral("Esc")}};
  std::set<DisplayOption> reached;
  for (int i = 0; i < 12; ++i) {
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
    for (const auto& [option, key] : keysOf)
      if (QApplication::focusWidget() == toolbar->widgetForAction(v->optionAction(option))) reached.insert(option);
  }
  for (const auto& [option, key] : keysOf) {
    EXPECT_TRUE(reached.count(option)) << option << ": Tab never reaches it";
    EXPECT_TRUE(v->optionAction(option)->toolTip().contains(key)) << v->optionAction(option)->toolTip().toStdString();
  }
  EXPECT_TRUE(v->optionAction(PrevNextButtons)->toolTip().contains(QStringLiteral("PgUp")))
      << v->optionAction(PrevNextButtons)->toolTip().toStdString();

  // Ctrl+S, on a Latin layout and on an Arabic one (Ctrl+س): the file's name typed over the
  // one proposed, and Enter.
  for (const auto& [key, file] : {std::pair{0x0053, "keys.pdf"}, std::pair{0x0633, "arabic.pdf"}}) {
    const QString pdf = dir.filePath(QString::fromLatin1(file));
    bool dialogSeen = false;
    auto* poll = new QTimer(v);
    poll->setInterval(10);
    QObject::connect(poll, &QTimer::timeout, v, [&, poll] {
      auto* dialog = qobject_cast<QFileDialog*>(QApplication::activeModalWidget());
      if (!dialog || !QApplication::focusWidget() || QApplication::focusWidget()->window() != dialog) return;
      poll->stop();
      poll->deleteLater();
      dialogSeen = true;
      QWidget* name = QApplication::focusWidget();
      QTest::keyClick(name, Qt::Key_A, Qt::ControlModifier);
      QTest::keyClicks(name, pdf);
      QTest::keyClick(name, Qt::Key_Return);
    });
    poll->start();
    zoom->setFocus();
    QTest::sendKeyEvent(QTest::Click, zoom, static_cast<Qt::Key>(key), key == 0x0633 ? QStringLiteral("س") : QString(),
                        Qt::ControlModifier);
    EXPECT_TRUE(dialogSeen) << file;
    EXPECT_TRUE(QFile::exists(pdf)) << file;
    QCoreApplication::processEvents();
    EXPECT_EQ(QApplication::activeWindow(), v) << "the keyboard is the report's again";
    EXPECT_EQ(QApplication::focusWidget(), zoom);
  }

  QTest::keyClick(zoom, Qt::Key_Escape);
  EXPECT_FALSE(v->isVisible());

  // A report of one page: no page to turn to, and the page keys leave the zoom alone. The
  // report shown has the keyboard on its page.
  rep->Database().SetData(departments(1));
  v->setReportSource(rep);
  v->show();
  v->activateWindow();
  ASSERT_TRUE(QTest::qWaitForWindowActive(v));
  ASSERT_TRUE(v->viewReport());
  ASSERT_EQ(v->pageCount(), 1);
  EXPECT_EQ(QApplication::focusWidget(), v->findChild<QScrollArea*>());
  zoom->setFocus();
  for (Qt::Key key : {Qt::Key_End, Qt::Key_PageDown, Qt::Key_Home, Qt::Key_PageUp}) {
    QTest::keyClick(zoom, key);
    EXPECT_EQ(v->zoom(), 100) << QKeySequence(key).toString().toStdString();
    EXPECT_EQ(zoom->currentText(), QStringLiteral("100%"));
  }
}

// The print dialog as a person fills it in: the job goes to a PDF file, with the page
// range and copies set in the dialog's own fields. Answers false to cancel.
struct PrintChoice {
  const char* name;
  int from = 0, to = 0;  // 0: every page
  int copies = 1;
  bool cancel = false;
};

class PrintTest : public ViewerTest {
 protected:
  // Fills in the next print dialog when it opens inside the viewer's print command.
  void answerPrintDialog(const PrintChoice& choice, const QString& pdf) {
    auto* poll = new QTimer(v);
    poll->setInterval(10);
    QObject::connect(poll, &QTimer::timeout, v, [=, this] {
      auto* dialog = qobject_cast<QPrintDialog*>(QApplication::activeModalWidget());
      if (!dialog) return;
      poll->stop();
      poll->deleteLater();
      dialogSeen = true;
      hourglassOverDialog = forms::App::IsHourglass() || QApplication::overrideCursor();
      auto* printers = dialog->findChild<QComboBox*>(QStringLiteral("printers"));
      printers->setCurrentIndex(printers->count() - 1);  // the last entry prints to a file
      dialog->findChild<QLineEdit*>(QStringLiteral("filename"))->setText(pdf);
      if (choice.from > 0) {
        dialog->findChild<QRadioButton*>(QStringLiteral("printRange"))->setChecked(true);
        dialog->findChild<QSpinBox*>(QStringLiteral("to"))->setValue(choice.to);
        dialog->findChild<QSpinBox*>(QStringLiteral("from"))->setValue(choice.from);
      }
      dialog->findChild<QSpinBox*>(QStringLiteral("copies"))->setValue(choice.copies);
      if (choice.cancel) dialog->reject();
      else dialog->accept();
    });
    poll->start();
  }
  bool dialogSeen = false;
  bool hourglassOverDialog = false;
};

TEST_F(PrintTest, ThePrintDialogPrintsThePagesAndCopiesChosenInIt) {
  v->setReportSource(rep);
  ASSERT_TRUE(v->viewReport());
  ASSERT_EQ(v->pageCount(), 3);
  const struct {
    PrintChoice choice;
    std::vector<int> sheets;  // the report's page number on each printed sheet
  } cases[] = {
      {{"every page"}, {1, 2, 3}},
      {{"pages 2 to 3", 2, 3}, {2, 3}},
      {{"one page", 3, 3}, {3}},
      {{"two copies", 0, 0, 2}, {1, 2, 3, 1, 2, 3}},
      {{"cancelled", 0, 0, 1, true}, {}},
  };
  int n = 0;
  for (const auto& c : cases) {
    SCOPED_TRACE(c.choice.name);
    dialogSeen = hourglassOverDialog = false;
    const QString pdf = dir.filePath(QStringLiteral("printed%1.pdf").arg(++n));
    answerPrintDialog(c.choice, pdf);
    v->printAsked();
    EXPECT_TRUE(dialogSeen);
    EXPECT_FALSE(hourglassOverDialog);
    EXPECT_FALSE(forms::App::IsHourglass());
    EXPECT_EQ(QApplication::overrideCursor(), nullptr);
    if (c.sheets.empty()) {
      EXPECT_FALSE(QFile::exists(pdf));
      continue;
    }
    ASSERT_EQ(pdfPageCount(pdf), static_cast<int>(c.sheets.size()));
    for (size_t s = 0; s < c.sheets.size(); ++s) {
      const QString text = pdfPageText(pdf, static_cast<int>(s) + 1);
      EXPECT_TRUE(text.contains(readableText(QStringLiteral("صفحة %1 من 3").arg(c.sheets[s])))) << s << text.toStdString();
      EXPECT_TRUE(text.contains(readableText(QStringLiteral("تقرير الإدارات")))) << s;
    }
  }
}

TEST_F(PrintTest, APrinterThatRefusesTheJobIsAFailureAndTheHourglassGoes) {
  v->setReportSource(rep);
  ASSERT_TRUE(v->viewReport());
  QPrinter printer;
  printer.setOutputFormat(QPrinter::PdfFormat);
  printer.setOutputFileName(dir.filePath(QStringLiteral("no such folder/out.pdf")));
  EXPECT_FALSE(v->print(printer));
  EXPECT_FALSE(forms::App::IsHourglass());
  EXPECT_EQ(QApplication::overrideCursor(), nullptr);
}

}  // namespace
