/*
 * Keeps a receipt's months as rows of a grid the caller owns: row 0 is the header, each month
 * takes one row, and the hidden column holds its first day as ISO text. That hidden text is what
 * repeats are found by and what MonthsOf reads back, so the shown name takes no part in any
 * comparison. SetUpMonthsGrid has to run first, since the other functions find the columns by the
 * keys it sets.
 */
#include "MonthsGrid.h"

#include <QSet>

#include "ReceiptRules.h"

namespace fenvaro::sponsorship {

namespace {
const QString kSer = QStringLiteral("Ser");
const QString kMonth = QStringLiteral("KfalaMonth");
const QString kDate = QStringLiteral("MonthDate");

// Numbers months in one line across the years: December 2025 is 24312 and January 2026 is 24313,
// so all days of one month share a value.
int MonthIndexMonthsGrid(const QDate& d) { return d.year() * 12 + d.month(); }
}  // namespace

void SetUpMonthsGrid(forms::FlexGrid& grid) {
  grid.SetCols(3);
  grid.SetRows(1);
  grid.SetColKey(0, kSer);
  grid.SetColKey(1, kMonth);
  grid.SetColKey(2, kDate);
  grid.SetTextMatrix(0, 0, QStringLiteral("م"));
  grid.SetTextMatrix(0, 1, QStringLiteral("الشهر / السنة"));
  grid.SetColHidden(2, true);
  // The number column stays as narrow as its two digits and the month takes the rest of the
  // width, what the vertical bar leaves of it too: a year of months never scrolls sideways.
  grid.SetColWidth(0, 36);
  grid.SetColWidth(1, 150);
  grid.SetExtendLastCol(true);
  grid.SetSelectionMode(forms::flexSelectionByRow);
}

void AddMonth(forms::FlexGrid& grid, const QDate& day) {
  if (!day.isValid()) return;
  const QDate month(day.year(), day.month(), 1);
  const QString iso = month.toString(Qt::ISODate);
  for (int r = 1; r < grid.Rows(); ++r)
    if (grid.TextMatrix(r, kDate) == iso) return;
  // Row 0 is the header, so the old row count is both the new row's index and its number.
  const int row = grid.Rows();
  grid.SetRows(row + 1);
  grid.SetTextMatrix(row, kSer, QString::number(row));
  grid.SetTextMatrix(row, kMonth, MonthText(month));
  grid.SetTextMatrix(row, kDate, iso);
}

void RemoveCurrentMonth(forms::FlexGrid& grid) {
  const int row = grid.Row();
  if (row <= 0 || row >= grid.Rows()) return;
  grid.RemoveItem(row);
  for (int r = 1; r < grid.Rows(); ++r) grid.SetTextMatrix(r, kSer, QString::number(r));
}

QList<QDate> MonthsOf(const forms::FlexGrid& grid) {
  QList<QDate> months;
  for (int r = 1; r < grid.Rows(); ++r) months << QDate::fromString(grid.TextMatrix(r, kDate), Qt::ISODate);
  return months;
}

bool SelectPaidMonths(forms::FlexGrid& grid, const QList<QDate>& paid) {
  QSet<int> paidIndexes;
  for (const QDate& d : paid) paidIndexes.insert(MonthIndexMonthsGrid(d));
  bool found = false;
  const QList<QDate> months = MonthsOf(grid);
  for (qsizetype i = 0; i < months.size(); ++i) {
    if (!paidIndexes.contains(MonthIndexMonthsGrid(months[i]))) continue;
    // The months list has no header entry, hence the step of one from list index to grid row.
    grid.SetRow(static_cast<int>(i) + 1);
    found = true;
  }
  return found;
}

}  // namespace fenvaro::sponsorship
