#pragma once
// Lays a report out into pages and paints them. Laying out walks the rows once, in order
// (group breaks, running sums, page breaks), only as far as the pages asked for, and keeps,
// per page, only what to draw and from which row; texts of the rows are formatted when a
// page is painted, so a long report reaches its first page quickly and each further page
// costs the same.
#include <QDateTime>
#include <QImage>
#include <QSizeF>
#include <QString>
#include <QStringList>
#include <functional>
#include <map>
#include <string>
#include <memory>
#include <vector>

#include "report/ReportData.h"
#include "report/ReportDefinition.h"

class QPainter;
class QPagedPaintDevice;

namespace report {

// What a report holds when it is laid out: its layout, its rows, its texts and the rows of
// its sub-reports by name.
struct ReportInput {
  std::shared_ptr<const ReportDefinition> definition;
  std::shared_ptr<const ReportData> data;
  QString title;
  QStringList formulas;
  std::map<QString, std::shared_ptr<const ReportData>> subreportData;  // by lower-case name
  // Sub-reports whose rows are read for one row of the main report at a time, as a page
  // reaches it: the rows whose link field holds the main row's value (by lower-case name).
  // The rows given stay for as long as the report does: its pages point into them.
  std::map<QString, std::function<std::shared_ptr<const ReportData>(const QVariant& link)>> subreportRowsOf;
  QDateTime printDate = QDateTime::currentDateTime();
};

struct PageOp {
  enum Kind { Text, PageNumber, Row, HeaderRow, TotalsRow, Line, Box, Image };
  Kind kind = Text;
  QRectF rect;  // on the page, in points from its top-left corner
  QString text;
  QStringList texts;  // TotalsRow: one text per column
  const FontSpec* font = nullptr;
  int align = 0;
  double lineWidth = 0.7;
  const ReportDefinition* definition = nullptr;  // Row, HeaderRow, TotalsRow: whose table
  const ReportData* data = nullptr;
  int row = -1;
  int rowCount = 1;  // Row: this many rows in a run, row after row, each rect.height()/rowCount high
};

class Layouter;

// A report laid out page by page as its pages are asked for: the first page of a report of
// any length costs the rows on it, and the length is known once the last page is reached.
// Pages laid out stay (a page holds what to draw and from which rows, not the texts).
class RenderedReport {
 public:
  RenderedReport();
  ~RenderedReport();
  RenderedReport(const RenderedReport&) = delete;
  RenderedReport& operator=(const RenderedReport&) = delete;

  QSizeF pageSize() const { return pageSize_; }
  bool rightToLeft() const { return rightToLeft_; }
  // The font of the layout's texts where an item names none.
  const FontSpec& baseFont() const { return input_.definition->font; }
  // Lays out every page and answers how many there are. The functions that lay pages out
  // throw ReportError when a page cannot be laid out.
  int pageCount() const;
  // Whether every page is laid out; how many are so far.
  bool complete() const;
  int pagesLaidOut() const { return static_cast<int>(pages_.size()); }
  // The report's length where known without laying out more; -1 until then.
  int knownPageCount() const;
  // Lays out pages up to the one asked for; false when the report ends before it.
  bool hasPage(int index) const;
  // Lays out up to `rows` more rows (a viewer counting the pages a slice at a time); true
  // once every page is laid out.
  bool layOutMore(int rows) const;
  const std::vector<PageOp>& page(int index) const;

  // Paints one page with the painter's unit taken as one point; the caller scales. Until
  // the length is known a page's "of %2" shows an ellipsis. Given the part of the page that
  // is exposed (in points), what lies wholly outside it is passed over: a window that shows
  // part of a page draws that part alone.
  void paintPage(QPainter& painter, int index, const QRectF& exposed = QRectF()) const;
  // Every page onto a printer or a PDF writer, one sheet each: the pages are counted first,
  // then laid out again one at a time and each let go once painted, so that a report of any
  // length is written in the memory of a page. False when the device refused to begin or to
  // take a new page.
  bool paintAll(QPagedPaintDevice& device) const;
  // Every page in order: pages already laid out are given as they stand, else the pages are
  // laid out again one at a time and each let go once the visitor has it, so that a report of
  // any length is gone through in the memory of a page. With lengthFirst the pages are
  // counted before the first is given (a page number reads "%2" as the count); else the
  // length is known once the last is given. False as soon as the visitor answers false.
  using PageVisitor = std::function<bool(int index, const std::vector<PageOp>& ops)>;
  bool eachPage(const PageVisitor& visit, bool lengthFirst = true) const;
  // The pages of the list (0-based, in the list's order, repeats allowed), one sheet each.
  bool paintPages(QPagedPaintDevice& device, const std::vector<int>& pages) const;
  // The texts of a page in drawing order (what a reader of the page finds on it).
  QStringList pageTexts(int index) const;

 private:
  friend class Layouter;
  friend std::shared_ptr<RenderedReport> render(ReportInput input);
  void paintOps(QPainter& painter, const std::vector<PageOp>& ops, int index, const QString& count,
                const QRectF& exposed = QRectF()) const;
  QString countText() const;
  // Rows said to come in the layout's order that do not: every row read and ordered, as a
  // layout ordering its own rows has them, and the pages laid out so far laid out again.
  void orderRowsItself() const;

  ReportInput input_;
  QSizeF pageSize_;
  bool rightToLeft_ = true;
  mutable std::vector<std::vector<PageOp>> pages_;
  mutable std::unique_ptr<Layouter> layouter_;  // the pages still to lay out; null once done
  mutable int count_ = -1;                      // the length, once known
  mutable std::string failure_;                 // why the pages could not all be laid out
  mutable std::map<QString, QImage> images_;    // by file, as painting first needs them
};

// Throws ReportError when the layout cannot be laid out.
std::shared_ptr<RenderedReport> render(ReportInput input);

// A value as a report shows it, after the item's format.
QString formatValue(const QVariant& value, const QString& format);

}  // namespace report
