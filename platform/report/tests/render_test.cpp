// Pages as a reader sees them: compared with reference pictures, a PDF whose Arabic text
// reads back in its logical order, texts too long for their cells, and pictures.
#include <QDir>
#include <QImage>
#include <QPageSize>
#include <QPainter>
#include <QPdfWriter>
#include <QTemporaryDir>
#include <gtest/gtest.h>

#include "forms/Application.h"
#include "helpers.h"
#include "report/PdfWriter.h"
#include "report/ReportViewer.h"

using namespace report;
using namespace report::testing;

namespace {

// Share of pixels that differ clearly from the reference; missing references are written
// when REPORT_UPDATE_REFERENCES is set.
double differingShare(const QImage& actual, const QString& referenceName) {
  const QString path = QStringLiteral(REPORT_TEST_DATA "/") + referenceName;
  // With the variable set, the new picture replaces a reference that already exists too, and is
  // then compared with itself, so such a run says nothing about the drawing.
  if (qEnvironmentVariableIsSet("REPORT_UPDATE_REFERENCES")) actual.save(path);
  QImage ref(path);
  // A reference that is absent or of another size counts as wholly different, which fails every
  // threshold. The equal sizes also let one pair of loop bounds serve both pictures.
  if (ref.isNull() || ref.size() != actual.size()) return 1.0;
  // Both pictures need the same 32-bit format before their rows can be read as QRgb.
  ref = ref.convertToFormat(QImage::Format_RGB32);
  const QImage a = actual.convertToFormat(QImage::Format_RGB32);
  // Only gray levels are compared, on a scale of 0 to 255: 200 against 130 differs by 70 and
  // passes, 200 against 110 differs by 90 and counts. Two colours of equal gray count as the same.
  qint64 differing = 0;
  for (int y = 0; y < a.height(); ++y) {
    const auto* pa = reinterpret_cast<const QRgb*>(a.constScanLine(y));
    const auto* pr = reinterpret_cast<const QRgb*>(ref.constScanLine(y));
    for (int x = 0; x < a.width(); ++x)
      if (std::abs(qGray(pa[x]) - qGray(pr[x])) > 80) ++differing;
  }
  return double(differing) / (a.width() * a.height());
}

class RenderTest : public ::testing::Test {
 protected:
  void SetUp() override {
    forms::EnsureApplication();
    holder = std::make_unique<ReportViewer>();
    v = holder.get();
    ASSERT_TRUE(dir.isValid());
    auto rep = EngineApplication().OpenReport(writeFile(dir, QStringLiteral("Grouped.rpt"), kGroupedLayout));
    rep->SetTitle(QStringLiteral("تقرير التبرعات"));
    rep->FormulaFields().Item(1).SetText(QStringLiteral("عن الفترة من 2010/01/01"));
    // The tests below rely on these ten departments filling three pages: the page count, the
    // reference of the third page and the words "صفحة 1 من 3" all change with this number.
    rep->Database().SetData(departments(10));
    v->setReportSource(rep);
    ASSERT_TRUE(v->viewReport());
  }
  // Declared first and so destroyed last: the viewer is gone before the folder its report was
  // opened from.
  QTemporaryDir dir;
  std::unique_ptr<ReportViewer> holder;
  ReportViewer* v = nullptr;
};

TEST_F(RenderTest, PagesMatchTheirReferencePictures) {
  ASSERT_EQ(v->pageCount(), 3);
  // Page indexes start at 0 while the reference names start at 1, so index 2 goes with page3.
  // Fewer than one pixel in a hundred may differ.
  EXPECT_LT(differingShare(v->pageImage(0, 1.0), QStringLiteral("grouped-page1.png")), 0.01);
  EXPECT_LT(differingShare(v->pageImage(2, 1.0), QStringLiteral("grouped-page3.png")), 0.01);
}

TEST_F(RenderTest, TheArabicOfAnExportedPdfReadsInItsLogicalOrder) {
  const QString pdf = dir.filePath(QStringLiteral("out.pdf"));
  ASSERT_TRUE(v->exportPdf(pdf));
  const QString text = pdfPageText(pdf, 1);
  for (const char* words : {"تقرير التبرعات", "دار الأمل", "متبرع 1", "الاسم", "صفحة 1 من 3"})
    EXPECT_TRUE(text.contains(readableText(QString::fromUtf8(words)))) << words << "\n" << text.toStdString();
}

// Layouts that meet what a user's data or folder may hold: texts too long for their cells
// and pictures that are there under another letter case, or not there at all.
class UnusualContentTest : public ::testing::Test {
 protected:
  void SetUp() override {
    forms::EnsureApplication();
    ASSERT_TRUE(dir.isValid());
  }
  // Takes the data by value, so a caller can hand over its rows or keep them for another call.
  // Each call writes its layout under the same name in dir, beside the pictures a test puts there.
  std::shared_ptr<RenderedReport> render(const QByteArray& layout, ReportData data) {
    auto rep = EngineApplication().OpenReport(writeFile(dir, QStringLiteral("Unusual.rpt"), layout));
    rep->Database().SetData(std::move(data));
    return rep->Render();
  }
  QTemporaryDir dir;
};

TEST_F(UnusualContentTest, ALongNameIsCutVisiblyAndATooLongAmountIsNeverShownInPart) {
  ReportData data;
  data.columns = {QStringLiteral("Person_Name"), QStringLiteral("Amount")};
  data.addRow({QStringLiteral("عبد الرحمن محمد عبد الله الشريف"), 123456789.5});
  // A short amount in the same narrow column must still read 5.00: the hashes replace the one
  // value that does not fit, not the whole column.
  data.addRow({QStringLiteral("هدى"), 5});
  auto r = render(R"({"format": "fenvaro-report/1", "page": {"size": [60, 40], "margins": [5, 5, 5, 5]},
    "font": {"size": 8},
    "detail": {"rowHeight": 5, "headerHeight": 5, "columns": [
      {"header": "الاسم", "field": "Person_Name", "width": 18},
      {"header": "المبلغ", "field": "Amount", "format": "money", "width": 9}]}})", std::move(data));
  // Painted onto Qt's PDF writer, and written by the report's own.
  const QString painted = dir.filePath(QStringLiteral("long.pdf"));
  QPdfWriter writer(painted);
  writer.setPageSize(QPageSize(r->pageSize(), QPageSize::Point));
  // The layout has margins of its own; the writer's would shift the page's contents.
  writer.setPageMargins(QMarginsF(0, 0, 0, 0));
  ASSERT_TRUE(r->paintAll(writer));
  const QString written = dir.filePath(QStringLiteral("long-written.pdf"));
  ASSERT_TRUE(writePdf(*r, written, QString()));
  for (const QString& pdf : {painted, written}) {
    SCOPED_TRACE(pdf.toStdString());
    const QString text = pdfPageText(pdf, 1);
    EXPECT_TRUE(text.contains(readableText(QStringLiteral("…")))) << text.toStdString();
    EXPECT_TRUE(text.contains(readableText(QStringLiteral("عبد"))));
    // The cut must shorten the text itself: a name only clipped at the cell's edge could still
    // carry its last word in the PDF's text. The search for 123 below asks the same of the amount.
    EXPECT_FALSE(text.contains(QStringLiteral("الشريف")));
    EXPECT_TRUE(text.contains(QStringLiteral("###"))) << text.toStdString();
    EXPECT_FALSE(text.contains(QStringLiteral("123"))) << text.toStdString();
    EXPECT_TRUE(text.contains(QStringLiteral("5.00")));
  }
}

TEST_F(UnusualContentTest, APictureIsFoundInAnyLetterCaseAndAMissingOneLeavesTheRestOfThePage) {
  ASSERT_TRUE(QDir(dir.path()).mkpath(QStringLiteral("Graphic")));
  QImage red(20, 20, QImage::Format_RGB32);
  red.fill(Qt::red);
  ASSERT_TRUE(red.save(dir.filePath(QStringLiteral("Graphic/logo.png"))));
  // Counts pure red only; pixels blended at the picture's edge are left out.
  const auto redPixels = [](const QImage& page) {
    int n = 0;
    for (int y = 0; y < page.height(); ++y)
      for (int x = 0; x < page.width(); ++x) n += page.pixel(x, y) == qRgb(255, 0, 0);
    return n;
  };
  ReportData data;
  data.columns = {QStringLiteral("Person_Name")};
  data.addRow({QStringLiteral("هدى")});
  // In the raw string both backslashes reach the JSON, which reads them as one: graphic\Logo.PNG,
  // differing from the saved file in separator and letter case. The last name is a folder that
  // exists but is no picture.
  for (const char* name : {R"(graphic\\Logo.PNG)", "Graphic/Missing.png", "Graphic"}) {
    SCOPED_TRACE(name);
    auto r = render(QByteArray(R"({"format": "fenvaro-report/1", "page": {"size": [60, 40], "margins": [5, 5, 5, 5]},
      "reportHeader": {"height": 12, "items": [{"type": "image", "name": ")") + name + R"(", "rect": [0, 0, 10, 10]},
                                               {"type": "text", "text": "جمعية", "rect": [12, 0, 30, 10]}]},
      "detail": {"columns": [{"header": "الاسم", "field": "Person_Name"}]}})", data);
    ASSERT_EQ(r->pageCount(), 1);
    EXPECT_TRUE(r->pageTexts(0).contains(QStringLiteral("هدى")));
    // Two pixels for each point of the page, matched by the painter's scale below.
    QImage page(r->pageSize().toSize() * 2, QImage::Format_RGB32);
    page.fill(Qt::white);
    QPainter p(&page);
    p.scale(2, 2);
    r->paintPage(p, 0);
    p.end();
    // Case-sensitive, so true for the first name alone.
    const bool found = QByteArray(name).contains("Logo");
    // The saved picture holds 20 x 20 = 400 pixels, so more than 400 red ones means it was drawn
    // enlarged into its rectangle.
    EXPECT_EQ(redPixels(page) > 400, found) << redPixels(page);
  }
}

}  // namespace
