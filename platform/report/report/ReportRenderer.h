#pragma once
// Lays a report out into pages and paints them. Laying out walks every row once (group
// breaks, running sums, page breaks) and keeps, per page, only what to draw and from which
// row; texts of the rows are formatted when a page is painted, so a long report reaches its
// first page quickly and each further page costs the same.
#include <QDateTime>
#include <QImage>
#include <QSizeF>
#include <QString>
#include <QStringList>
#include <map>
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

class RenderedReport {
 public:
  QSizeF pageSize() const { return pageSize_; }
  int pageCount() const { return static_cast<int>(pages_.size()); }
  const std::vector<PageOp>& page(int index) const { return pages_.at(static_cast<size_t>(index)); }

  // Paints one page with the painter's unit taken as one point; the caller scales.
  void paintPage(QPainter& painter, int index) const;
  // Every page onto a printer or a PDF writer, one sheet each; false when the device
  // refused to begin or to take a new page.
  bool paintAll(QPagedPaintDevice& device) const;
  // The pages of the list (0-based, in the list's order, repeats allowed), one sheet each.
  bool paintPages(QPagedPaintDevice& device, const std::vector<int>& pages) const;
  // The texts of a page in drawing order (what a reader of the page finds on it).
  QStringList pageTexts(int index) const;

 private:
  friend class Layouter;
  friend std::shared_ptr<RenderedReport> render(ReportInput input);
  ReportInput input_;
  QSizeF pageSize_;
  bool rightToLeft_ = true;
  std::vector<std::vector<PageOp>> pages_;
  mutable std::map<QString, QImage> images_;  // by file, as painting first needs them
};

// Throws ReportError when the layout cannot be laid out.
std::shared_ptr<RenderedReport> render(ReportInput input);

// A value as a report shows it, after the item's format.
QString formatValue(const QVariant& value, const QString& format);

}  // namespace report
