// The report's own PDF writer: its pages read and look as Qt's PDF writer makes them, a long
// report is written a page at a time with the length on every page, and a failure leaves no
// file. Numbers and names put together from their parts stand where a whole shaping puts them.
#include <QBuffer>
#include <QDir>
#include <QFile>
#include <QImage>
#include <QPageSize>
#include <QPdfWriter>
#include <QProcess>
#include <QTemporaryDir>
#include <algorithm>
#include <gtest/gtest.h>

#include "forms/Application.h"
#include "helpers.h"
#include "report/PageCells.h"
#include "report/PdfText.h"
#include "report/PdfWriter.h"

using namespace report;
using namespace report::testing;

namespace {

TEST(PdfTextShaping, NumbersAndNamesPutTogetherStandWhereAWholeShapingPutsThem) {
  forms::EnsureApplication();
  QBuffer nowhere;
  QPdfWriter device(&nowhere);
  device.setResolution(300);
  pdf::TextShaper shaper(&device, true);
  const FontSpec base{QStringLiteral("Noto Sans Arabic"), 10, false};
  const QStringList composed = {
      QStringLiteral("0"),          QStringLiteral("0000023"),     QStringLiteral("1,500.00"),
      QStringLiteral("2016/01/05"), QStringLiteral("123456789.5"), QStringLiteral("12:30"),
      QStringLiteral("عبد الرحمن محمد"), QStringLiteral("الإدارة الرئيسية"), QStringLiteral("كفالة أسر فقيرة"),
      QStringLiteral("لا إله"),     QStringLiteral("هشام محمد الشافعي"), QStringLiteral("جنيه مصرى")};
  // Texts that are neither: the bidirectional order or the joining of a whole text matters.
  const QStringList whole = {QStringLiteral("-100"),       QStringLiteral("1,,5"),   QStringLiteral("5."),
                             QStringLiteral("دار رقم 5"),  QStringLiteral(" محمد"), QStringLiteral("محمد  علي"),
                             QStringLiteral("محمد"),       QStringLiteral("Total 5"), QStringLiteral(""),
                             QStringLiteral("محمد \u064Eعلي")};
  for (const FontSpec& spec : {FontSpec{{}, 8, false}, FontSpec{{}, 10, true}, FontSpec{{}, 16, true}}) {
    const int font = shaper.font(cells::fontOf(&spec, base));
    for (const QString& text : composed) {
      SCOPED_TRACE(text.toStdString() + " at " + std::to_string(spec.size));
      pdf::ShapedText parts;
      ASSERT_TRUE(shaper.compose(font, text, &parts));
      EXPECT_TRUE(pdf::sameGlyphs(parts, shaper.shapeWhole(font, text)));
      EXPECT_GT(parts.width, 0);
    }
    for (const QString& text : whole) {
      pdf::ShapedText parts;
      EXPECT_FALSE(shaper.compose(font, text, &parts)) << text.toStdString();
    }
  }
}

QStringList pdfLines(const QString& pdf, int page) {
  QProcess p;
  p.start(QStringLiteral("pdftotext"), {QStringLiteral("-f"), QString::number(page), QStringLiteral("-l"),
                                        QString::number(page), pdf, QStringLiteral("-")});
  EXPECT_TRUE(p.waitForFinished(30000));
  QStringList lines;
  for (const QString& line : QString::fromUtf8(p.readAllStandardOutput()).split(QLatin1Char('\n')))
    if (!readableText(line).isEmpty()) lines << readableText(line);
  lines.sort();
  return lines;
}

QImage pdfPicture(const QString& pdf, int page, const QString& stem) {
  QProcess p;
  p.start(QStringLiteral("pdftoppm"), {QStringLiteral("-r"), QStringLiteral("100"), QStringLiteral("-gray"),
                                       QStringLiteral("-singlefile"), QStringLiteral("-f"), QString::number(page),
                                       QStringLiteral("-l"), QString::number(page), QStringLiteral("-png"), pdf, stem});
  EXPECT_TRUE(p.waitForFinished(30000));
  return QImage(stem + QStringLiteral(".png"));
}

// Share of pixels of two pictures of a page that differ clearly.
double clearlyDiffering(const QImage& a, const QImage& b) {
  if (a.isNull() || a.size() != b.size()) return 1.0;
  const QImage x = a.convertToFormat(QImage::Format_Grayscale8), y = b.convertToFormat(QImage::Format_Grayscale8);
  qint64 differing = 0;
  for (int row = 0; row < x.height(); ++row)
    for (int col = 0; col < x.width(); ++col)
      differing += std::abs(x.constScanLine(row)[col] - y.constScanLine(row)[col]) > 96;
  return double(differing) / (x.width() * x.height());
}

class PdfWriterTest : public ::testing::Test {
 protected:
  void SetUp() override {
    forms::EnsureApplication();
    ASSERT_TRUE(dir.isValid());
  }
  std::shared_ptr<RenderedReport> grouped(ReportData data, const QByteArray& layout = kGroupedLayout) {
    auto rep = EngineApplication().OpenReport(writeFile(dir, QStringLiteral("Grouped.rpt"), layout));
    rep->SetTitle(QStringLiteral("تقرير التبرعات"));
    rep->FormulaFields().Item(1).SetText(QStringLiteral("عن الفترة من 2010/01/01"));
    rep->Database().SetData(std::move(data));
    return rep->Render();
  }
  // The same report through Qt's own PDF writer.
  QString qtPdf(const RenderedReport& r, const QString& name) {
    const QString pdf = dir.filePath(name);
    QPdfWriter writer(pdf);
    writer.setPageSize(QPageSize(r.pageSize(), QPageSize::Point));
    writer.setPageMargins(QMarginsF(0, 0, 0, 0));
    writer.setResolution(300);
    EXPECT_TRUE(r.paintAll(writer));
    return pdf;
  }
  QTemporaryDir dir;
};

TEST_F(PdfWriterTest, EveryPageReadsAndLooksAsQtsOwnWriterMakesIt) {
  QImage logo(30, 20, QImage::Format_ARGB32);
  for (int y = 0; y < 20; ++y)  // red at the top left, clear elsewhere
    for (int x = 0; x < 30; ++x) logo.setPixel(x, y, x < 15 && y < 10 ? qRgba(200, 0, 0, 255) : qRgba(0, 0, 0, 0));
  ASSERT_TRUE(logo.save(dir.filePath(QStringLiteral("logo.png"))));
  QByteArray layout = kGroupedLayout;
  layout.replace(R"({"type": "title", "rect": [0, 0, 90, 5])",
                 R"({"type": "image", "name": "logo.png", "rect": [0, 0, 12, 8]}, {"type": "title", "rect": [0, 0, 90, 5])");
  auto r = grouped(departments(12), layout);
  const QString ours = dir.filePath(QStringLiteral("ours.pdf"));
  ASSERT_TRUE(writePdf(*r, ours, QStringLiteral("تقرير التبرعات")));
  const QString theirs = qtPdf(*r, QStringLiteral("theirs.pdf"));
  const int pages = r->pageCount();
  ASSERT_GE(pages, 3);
  ASSERT_EQ(pdfPageCount(ours), pages);
  for (int page = 1; page <= pages; ++page) {
    SCOPED_TRACE(page);
    EXPECT_EQ(pdfLines(ours, page), pdfLines(theirs, page));
    const QImage a = pdfPicture(ours, page, dir.filePath(QStringLiteral("ours%1").arg(page)));
    const QImage b = pdfPicture(theirs, page, dir.filePath(QStringLiteral("theirs%1").arg(page)));
    EXPECT_LT(clearlyDiffering(a, b), 0.001);
  }
  const QString first = pdfPageText(ours, 1);
  for (const char* words : {"تقرير التبرعات", "دار الأمل", "متبرع 1", "الاسم", "10.25", "صفحة 1 من"})
    EXPECT_TRUE(first.contains(readableText(QString::fromUtf8(words)))) << words << "\n" << first.toStdString();
}

TEST_F(PdfWriterTest, ALongReportIsWrittenAPageAtATimeWithItsLengthOnEveryPage) {
  auto r = grouped(departments(600));
  const int laidOut = r->pagesLaidOut();
  ASSERT_EQ(r->knownPageCount(), -1);
  const QString pdf = dir.filePath(QStringLiteral("long.pdf"));
  ASSERT_TRUE(writePdf(*r, pdf, QStringLiteral("تقرير")));
  EXPECT_EQ(r->pagesLaidOut(), laidOut);  // written without the report keeping its pages
  const int pages = r->knownPageCount();
  ASSERT_GT(pages, 100);
  EXPECT_EQ(pdfPageCount(pdf), pages);
  for (int page : {1, pages / 2, pages}) {
    const QString text = pdfPageText(pdf, page);
    EXPECT_TRUE(text.contains(readableText(QStringLiteral("صفحة %1 من %2").arg(page).arg(pages)))) << text.toStdString();
  }
  // The grand total closes the last page, as the laid-out pages hold it.
  const QStringList texts = r->pageTexts(pages - 1);
  const QString total = texts.value(texts.lastIndexOf(QStringLiteral("صفحة %1 من %2").arg(pages).arg(pages)) - 1);
  EXPECT_FALSE(total.isEmpty());
  EXPECT_TRUE(pdfPageText(pdf, pages).contains(total)) << total.toStdString();
}

TEST_F(PdfWriterTest, AFileThatCannotBeWrittenOrAReportThatFailsPartWayLeavesNoFile) {
  auto r = grouped(departments(10));
  EXPECT_FALSE(writePdf(*r, dir.filePath(QStringLiteral("no/such/folder/x.pdf")), QString()));
  // Rows whose source fails past the first pages: the layout stops with the reason.
  ReportData failing;
  failing.columns = {QStringLiteral("Dep_Name"), QStringLiteral("Person_Name"), QStringLiteral("Amount")};
  failing.sourceHas = [](int row) { return row < 400; };
  failing.sourceCount = [] { return 400; };
  failing.source = [](int row, int col) -> QVariant {
    if (row >= 300 && col == 2) throw std::runtime_error("the connection was lost");
    return col == 0 ? QVariant(QStringLiteral("دار الأمل")) : col == 1 ? QVariant(QStringLiteral("متبرع")) : QVariant(1.5);
  };
  // Kept in the rows' own order, the pages before the failure are laid out and written.
  QByteArray inDataOrder = kGroupedLayout;
  inDataOrder.replace(R"("groups": [{"field": "Dep_Name",)", R"("groups": [{"field": "Dep_Name", "order": "data",)");
  ASSERT_NE(inDataOrder, kGroupedLayout);
  auto broken = grouped(failing, inDataOrder);
  const QString pdf = dir.filePath(QStringLiteral("broken.pdf"));
  EXPECT_FALSE(writePdf(*broken, pdf, QString()));
  EXPECT_FALSE(QFile::exists(pdf));
  // Ordered by the report, every row is read before the first page: the failure is told then.
  EXPECT_THROW(grouped(std::move(failing)), ReportError);
}

// A reader copies and searches the words as they were typed: the text layer holds the letters
// in reading order, not the joined forms the page draws nor the order they stand on the line.
// A text cut to its cell is read as it is shown.
TEST_F(PdfWriterTest, CopyAndSearchFindTheArabicWordsAsTyped) {
  ReportData d;
  d.columns = {QStringLiteral("Dep_Name"), QStringLiteral("Person_Name"), QStringLiteral("Amount")};
  d.addRow({QStringLiteral("تاريخ الصرف"), QStringLiteral("ملابس شتوية"), 150.0});
  d.addRow({QStringLiteral("تاريخ الصرف"), QStringLiteral("لا إله إلا الله"), 70.0});
  d.addRow({QStringLiteral("تاريخ الصرف"), QStringLiteral("بطاطين ") + QString(40, QChar(0x0645)), 1.0});
  auto r = grouped(std::move(d));
  const QString pdf = dir.filePath(QStringLiteral("words.pdf"));
  ASSERT_TRUE(writePdf(*r, pdf, QStringLiteral("تقرير")));
  QProcess p;
  p.start(QStringLiteral("pdftotext"), {pdf, QStringLiteral("-")});
  ASSERT_TRUE(p.waitForFinished(30000));
  const QString text = QString::fromUtf8(p.readAllStandardOutput());
  for (const char* words : {"تاريخ الصرف", "ملابس شتوية", "لا إله إلا الله", "بطاطين", "تقرير الإدارات", "جملة", "221.00"})
    EXPECT_TRUE(text.contains(QString::fromUtf8(words))) << words << "\n" << text.toStdString();
  const bool joinedForms =
      std::any_of(text.begin(), text.end(), [](QChar c) { return c.unicode() >= 0xFB50 && c.unicode() <= 0xFEFC; });
  EXPECT_FALSE(joinedForms) << text.toStdString();
}

}  // namespace
