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

// The font of an item's spec over the report's base; its pixel is a point on paper.
QFont fontOf(const FontSpec* spec, const FontSpec& base);

// A text that reads as an amount or a count: cut short, it would read as another number.
bool readsAsNumber(const QString& text);

// Where a text stands across its cell for the alignment and the text's direction (left and
// right swap in a right-to-left text unless they are absolute).
enum class Across { Left, Center, Right };
Across acrossFor(int align, bool rtl);

// The cells of a table line, in the columns' order, laid from the leading edge.
std::vector<QRectF> lineCells(const ReportDefinition& def, const QRectF& row);

// The texts of the n-th line of a table entry: its headers, its totals or a row of a run.
QStringList lineTexts(const PageOp& op, int n);

// How far a row's cell text stands in from the leading edge: a step for each level above the
// first, never more than half the cell.
double cellIndent(const Column& c, const ReportData& data, int row);

}  // namespace report::cells
