// Pages as a reader sees them: compared with reference pictures, and a PDF whose Arabic
// text reads back in its logical order.
#include <QImage>
#include <QTemporaryDir>
#include <gtest/gtest.h>

#include "forms/Application.h"
#include "helpers.h"
#include "report/ReportViewer.h"

using namespace report;
using namespace report::testing;

namespace {

// Share of pixels that differ clearly from the reference; missing references are written
// when REPORT_UPDATE_REFERENCES is set.
double differingShare(const QImage& actual, const QString& referenceName) {
  const QString path = QStringLiteral(REPORT_TEST_DATA "/") + referenceName;
  if (qEnvironmentVariableIsSet("REPORT_UPDATE_REFERENCES")) actual.save(path);
  QImage ref(path);
  if (ref.isNull() || ref.size() != actual.size()) return 1.0;
  ref = ref.convertToFormat(QImage::Format_RGB32);
  const QImage a = actual.convertToFormat(QImage::Format_RGB32);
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
    rep->Database().SetData(departments(10));
    v->setReportSource(rep);
    ASSERT_TRUE(v->viewReport());
  }
  QTemporaryDir dir;
  std::unique_ptr<ReportViewer> holder;
  ReportViewer* v = nullptr;
};

TEST_F(RenderTest, PagesMatchTheirReferencePictures) {
  ASSERT_EQ(v->pageCount(), 3);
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

}  // namespace
