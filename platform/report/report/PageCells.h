#pragma once
// How a page's texts stand: the font of an item or a table, where a text lies across its
// cell, the cells of a table line and their texts. Whatever draws a laid-out page (on a
// painter, or straight into a PDF) places its texts by these, so every output agrees.
#include <QFont>
#include <QRectF>
#include <QStringList>
#include <vector>

#include "report/ReportData.h"
#include "report/ReportDefinition.h"

namespace report {
struct PageOp;
}

namespace report::cells {

// The column of a row's values named by a field, or at a position where no field is named;
// -1 when there is none.
int columnIn(const ReportData& data, const QString& field, int position);

// A value as a number (a text may carry thousands separators); false for none.
bool numberIn(const QVariant& v, double* out);

// The font of an item's spec over a fallback's (a table's) and the report's base; its pixel
// is a point on paper.
QFont fontOf(const FontSpec* spec, const FontSpec& base, const FontSpec* fallback = nullptr);

// A text that reads as an amount or a count: cut short, it would read as another number.
bool readsAsNumber(const QString& text);

// Where a text stands across its cell for the alignment and the text's direction (left and
// right swap in a right-to-left text unless they are absolute).
enum class Across { Left, Center, Right };
Across acrossFor(int align, bool rtl);

// The cells of a table line, in the columns' order, laid from the leading edge.
std::vector<QRectF> lineCells(const ReportDefinition& def, const QRectF& row);

// Where each column of a table entry's rows takes its value from, looked up once for a run.
std::vector<int> columnsOf(const PageOp& op);

// The texts of the n-th line of a table entry: its headers, its totals or a row of a run
// (`cols` from columnsOf, or looked up for this line alone).
QStringList lineTexts(const PageOp& op, int n, const std::vector<int>& cols);
QStringList lineTexts(const PageOp& op, int n);

// How far a row's cell text stands in from the leading edge: a step for each level above the
// first, never more than half the cell.
double cellIndent(const Column& c, const ReportData& data, int row);

}  // namespace report::cells
