/*
 * Turns a laid-out table entry into the cells and texts of its lines, and settles the font, side
 * and indent of a text. For a run of rows, columnsOf resolves the data columns once and lineTexts
 * then reads each line through them. lineCells gives rectangles in that same column order, so
 * index i means the same column in both. The functions keep no state between calls beyond constant
 * helpers.
 */
#include "report/PageCells.h"

#include <QLocale>
#include <QRegularExpression>
#include <algorithm>
#include <cmath>

#include "report/ReportRenderer.h"

namespace report::cells {

// A named field wins even when it is missing: position, counted from 0, is not tried as a second
// choice.
int columnIn(const ReportData& data, const QString& field, int position) {
  if (!field.isEmpty()) return data.column(field);
  return position >= 0 && position < data.columns.size() ? position : -1;
}

// Check the result before using *out, which may have been written even on false. The fixed English
// locale reads "1,234.50" as 1234.5 whatever the user's settings.
bool numberIn(const QVariant& v, double* out) {
  if (!v.isValid() || v.isNull()) return false;
  bool ok = false;
  if (v.typeId() == QMetaType::QString) {
    static const QLocale english(QLocale::English);
    *out = english.toDouble(v.toString().trimmed(), &ok);
  } else {
    *out = v.toDouble(&ok);
  }
  return ok && std::isfinite(*out);
}

// Family and size each fall from spec to fallback to base, but bold is on if either spec or
// fallback sets it, so a spec cannot turn off a table's bold.
QFont fontOf(const FontSpec* spec, const FontSpec& base, const FontSpec* fallback) {
  QFont f;
  const QString family = spec && !spec->family.isEmpty() ? spec->family : fallback && !fallback->family.isEmpty() ? fallback->family : base.family;
  f.setFamilies({family, QStringLiteral("Noto Sans Arabic"), QStringLiteral("Noto Naskh Arabic"), QStringLiteral("DejaVu Sans")});
  const double size = spec && spec->size > 0 ? spec->size : fallback && fallback->size > 0 ? fallback->size : base.size;
  f.setPixelSize(std::max(1, static_cast<int>(std::lround(size))));
  f.setBold((spec && spec->bold) || (fallback && fallback->bold));
  return f;
}

// Matches "1,250.00" and "-5%", but not "2010-05-01" or "1 250".
bool readsAsNumber(const QString& text) {
  static const QRegularExpression number(QStringLiteral("^[-+]?[0-9][0-9,.]*%?$"));
  return number.match(text).hasMatch();
}

// Left in a right-to-left text gives Right; with AlignAbsolute it stays Left.
Across acrossFor(int align, bool rtl) {
  if (align & Qt::AlignHCenter) return Across::Center;
  bool right = align & Qt::AlignRight;  // also trailing
  if (!(align & Qt::AlignAbsolute) && rtl) right = !right;
  return right ? Across::Right : Across::Left;
}

std::vector<QRectF> lineCells(const ReportDefinition& def, const QRectF& row) {
  std::vector<QRectF> rects;
  // x is the leading edge. With a row from 0 to 190 and widths 70 and 40, cells start at 120 and
  // 80 right to left, or 0 and 70 left to right.
  double x = def.rightToLeft ? row.right() : row.left();
  for (const Column& c : def.detail.columns) {
    if (def.rightToLeft) {
      x -= c.width;
      rects.emplace_back(x, row.top(), c.width, row.height());
    } else {
      rects.emplace_back(x, row.top(), c.width, row.height());
      x += c.width;
    }
  }
  return rects;
}

std::vector<int> columnsOf(const PageOp& op) {
  std::vector<int> cols;
  if (op.kind != PageOp::Row) return cols;
  for (const Column& c : op.definition->detail.columns) cols.push_back(columnIn(*op.data, c.field, c.column));
  return cols;
}

QStringList lineTexts(const PageOp& op, int n, const std::vector<int>& cols) {
  QStringList out;
  const auto& columns = op.definition->detail.columns;
  if (op.kind == PageOp::HeaderRow) {
    for (const Column& c : columns) out << c.header;
  } else if (op.kind == PageOp::TotalsRow) {
    out = op.texts;
  } else {
    for (size_t i = 0; i < columns.size(); ++i) {
      const int col = cols[i];
      QString text = col >= 0 ? formatValue(op.data->value(op.row + n, col), columns[i].format) : QString();
      // Compared with the formatted text, not the raw value; stopping at the first match keeps the
      // replacement from being matched again.
      for (const auto& [value, words] : columns[i].valueTexts)
        if (text == value) {
          text = words;
          break;
        }
      out << text;
    }
  }
  return out;
}

QStringList lineTexts(const PageOp& op, int n) { return lineTexts(op, n, columnsOf(op)); }

double cellIndent(const Column& c, const ReportData& data, int row) {
  if (c.indentBy.isEmpty() || c.indentStep <= 0) return 0;
  const int col = data.column(c.indentBy);
  double level = 0;
  if (col < 0 || !numberIn(data.value(row, col), &level) || level <= 1) return 0;
  // With a step of 5, level 3 stands in by 10, but a cell 16 wide caps it at 8.
  return std::min((level - 1) * c.indentStep, c.width / 2);
}

}  // namespace report::cells
