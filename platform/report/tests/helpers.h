#pragma once
// Small layouts and rows shared by the engine's tests.
#include <QFile>
#include <QProcess>
#include <QTemporaryDir>
#include <gtest/gtest.h>

#include "report/Engine.h"

namespace report::testing {

inline QString writeFile(const QTemporaryDir& dir, const QString& name, const QByteArray& text) {
  const QString path = dir.filePath(name);
  QFile f(path);
  EXPECT_TRUE(f.open(QIODevice::WriteOnly));
  f.write(text);
  return path;
}

// Departments and amounts: a group per department with its sum in the group footer and
// the grand total at the end; four formula fields; a small page so that a few rows fill it.
inline const QByteArray kGroupedLayout = R"({
  "format": "fenvaro-report/1",
  "page": {"size": [100, 80], "margins": [5, 5, 5, 5]},
  "title": "عنوان الملف",
  "formulas": ["", "", "", ""],
  "font": {"size": 8},
  "reportHeader": {"height": 10, "items": [
    {"type": "title", "rect": [0, 0, 90, 5], "align": "center", "font": {"size": 10, "bold": true}},
    {"type": "formula", "index": 1, "rect": [0, 5, 30, 5]},
    {"type": "formula", "index": 2, "rect": [30, 5, 30, 5]},
    {"type": "formula", "index": 3, "rect": [60, 5, 15, 5]},
    {"type": "formula", "index": 4, "rect": [75, 5, 15, 5]}]},
  "pageHeader": {"height": 5, "items": [{"type": "text", "text": "تقرير الإدارات", "rect": [0, 0, 90, 5]}]},
  "groups": [{"field": "Dep_Name",
    "header": {"height": 5, "items": [{"type": "field", "field": "Dep_Name", "rect": [0, 0, 60, 5]}]},
    "footer": {"height": 5, "items": [
      {"type": "text", "text": "جملة", "rect": [0, 0, 20, 5]},
      {"type": "sum", "field": "Amount", "rect": [20, 0, 30, 5]},
      {"type": "count", "rect": [50, 0, 10, 5], "format": "int"}]}}],
  "detail": {"rowHeight": 5, "headerHeight": 5, "columns": [
    {"header": "الاسم", "field": "Person_Name", "width": 50},
    {"header": "المبلغ", "field": "Amount", "width": 40, "format": "money"}]},
  "reportFooter": {"height": 5, "items": [{"type": "sum", "field": "Amount", "scope": "report", "rect": [20, 0, 30, 5]}]},
  "pageFooter": {"height": 5, "items": [{"type": "pageNumber", "text": "صفحة %1 من %2", "rect": [0, 0, 40, 5]}]}
})";

inline ReportData departments(int perDepartment) {
  ReportData d;
  d.columns = {QStringLiteral("Dep_Name"), QStringLiteral("Person_Name"), QStringLiteral("Amount")};
  const QStringList deps = {QStringLiteral("دار الأمل"), QStringLiteral("دار النور")};
  int n = 0;
  for (const QString& dep : deps)
    for (int i = 0; i < perDepartment; ++i, ++n)
      d.addRow({dep, QStringLiteral("متبرع %1").arg(n + 1), 10.25 * (n + 1)});
  return d;
}

// The text of a PDF's page as a reader copies it: the PDF holds shaped letters
// (presentation forms) and direction marks around runs of digits, so both sides are
// brought to plain letters without blanks before they are compared.
inline QString readableText(QString s) {
  s = s.normalized(QString::NormalizationForm_KC);
  s.removeIf([](QChar c) { return c.isSpace() || c.category() == QChar::Other_Format; });
  return s;
}

inline QString pdfPageText(const QString& pdf, int page) {
  QProcess p;
  p.start(QStringLiteral("pdftotext"), {QStringLiteral("-f"), QString::number(page), QStringLiteral("-l"),
                                        QString::number(page), pdf, QStringLiteral("-")});
  EXPECT_TRUE(p.waitForFinished(30000));
  return readableText(QString::fromUtf8(p.readAllStandardOutput()));
}

// -1 when the file is not a PDF.
inline int pdfPageCount(const QString& pdf) {
  QProcess p;
  p.start(QStringLiteral("pdfinfo"), {pdf});
  EXPECT_TRUE(p.waitForFinished(30000));
  for (const QString& line : QString::fromUtf8(p.readAllStandardOutput()).split(QLatin1Char('\n')))
    if (line.startsWith(QLatin1String("Pages:"))) return line.mid(6).trimmed().toInt();
  return -1;
}

}  // namespace report::testing
