/*
 * Finds and shows the rows of a combo box's list while reading as few of them as it can.
 * RowListModel passes each request for text to its RowSource, and its match decides who does a
 * look-up: the source itself when it answers searches, MatchStartFolded for typed starts on other
 * lists, or Qt's own row-by-row match for the rest. The folding functions give both sides of a
 * comparison one form, so letter case and Arabic variants of alef and digits do not matter there.
 */
#include "forms/RowSource.h"

#include <QComboBox>
#include <QListView>

namespace forms {

namespace {
// Lists longer than this are not measured row by row to size the box: its width comes from
// the layout, as it does for most boxes anyway.
constexpr int kMeasuredRows = 1000;
}  // namespace

// Two passes, so an exact name wins over an earlier one differing in case: with fields NAME and
// Name, asking for Name gives 1.
int RowSource::FieldIndex(const QString& name) const {
  for (int i = 0; i < FieldCount(); ++i)
    if (FieldName(i) == name) return i;
  for (int i = 0; i < FieldCount(); ++i)
    if (FieldName(i).compare(name, Qt::CaseInsensitive) == 0) return i;
  return -1;
}

QString FoldedListText(const QString& text) {
  qsizetype n = text.size();
  while (n > 0 && text[n - 1] == u' ') --n;
  return FoldedForSearch(text.left(n));
}

char16_t PlainAlef(char16_t c) {
  return c == 0x0623 || c == 0x0625 || c == 0x0622 || c == 0x0671 ? char16_t{0x0627} : c;
}

char16_t PlainDigit(char16_t c) {
  // 0x0665 lies 5 past 0x0660 and becomes '5'.
  if (c >= 0x0660 && c <= 0x0669) return static_cast<char16_t>(u'0' + (c - 0x0660));
  if (c >= 0x06F0 && c <= 0x06F9) return static_cast<char16_t>(u'0' + (c - 0x06F0));
  return c;
}

QString FoldedForSearch(const QString& text) {
  QString folded = text.toCaseFolded();
  for (QChar& c : folded) c = QChar(PlainAlef(PlainDigit(c.unicode())));
  return folded;
}

QModelIndexList MatchStartFolded(const QAbstractItemModel& model, const QModelIndex& start, int role,
                                 const QString& typed, int hits, Qt::MatchFlags flags) {
  QModelIndexList found;
  const int rows = model.rowCount(start.parent());
  if (!start.isValid() || rows == 0 || hits == 0) return found;
  const QString prefix = FoldedForSearch(typed);
  const int from = start.row();
  // With 10 rows and a start at row 7, wrapping visits 7, 8, 9, then 0 to 6; without it the span
  // is 3 rows, 7 to 9.
  const int span = flags.testFlag(Qt::MatchWrap) ? rows : rows - from;
  for (int i = 0; i < span && (hits < 0 || found.size() < hits); ++i) {
    const QModelIndex at = model.index((from + i) % rows, start.column(), start.parent());
    // An empty typed text matches each row visited, as every string starts with it.
    if (FoldedForSearch(model.data(at, role).toString()).startsWith(prefix)) found << at;
  }
  return found;
}

QString ShownRowText(const RowSource& rows, int row, int textField, const std::vector<int>& details) {
  QString text = textField >= 0 ? rows.Text(row, textField) : QString();
  for (int d : details)
    if (const QString detail = rows.Text(row, d).trimmed(); !detail.isEmpty()) text += QStringLiteral(" - ") + detail;
  return text;
}

RowListModel::RowListModel(QComboBox* box) : QAbstractListModel(box), box_(box) {
  box_->setModel(this);
  if (auto* list = qobject_cast<QListView*>(box_->view())) list->setUniformItemSizes(true);
}

void RowListModel::Reset(std::shared_ptr<const RowSource> rows, int textField, std::vector<int> details) {
  // Before the box hears of the new rows, so that it does not measure a long list.
  const int count = rows ? rows->RowCount() : 0;
  box_->setSizeAdjustPolicy(count > kMeasuredRows ? QComboBox::AdjustToMinimumContentsLengthWithIcon
                                                  : QComboBox::AdjustToContentsOnFirstShow);
  // The rows, text field and details change together inside the reset, so the view drops its old
  // indexes and does not pair new rows with old field numbers.
  beginResetModel();
  rows_ = std::move(rows);
  textField_ = textField;
  details_ = std::move(details);
  endResetModel();
}

int RowListModel::rowCount(const QModelIndex& parent) const {
  // A flat list: a valid parent is a row, and rows have no children.
  return parent.isValid() || !rows_ ? 0 : rows_->RowCount();
}

QVariant RowListModel::data(const QModelIndex& index, int role) const {
  if (!rows_ || !index.isValid() || (role != Qt::DisplayRole && role != Qt::EditRole)) return {};
  return ShownRowText(*rows_, index.row(), textField_, details_);
}

QModelIndexList RowListModel::match(const QModelIndex& start, int role, const QVariant& value, int hits,
                                    Qt::MatchFlags flags) const {
  const int how = static_cast<int>(flags & Qt::MatchTypeMask);
  const bool whole = how == Qt::MatchExactly || how == Qt::MatchFixedString;
  // A typed start (the box's type-ahead) is asked of the rows when their shown text is the
  // searched field alone, compared as the search compares it; the search's wildcards are
  // letters here.
  const QString typed = value.toString();
  const bool prefix = how == Qt::MatchStartsWith && hits == 1 && details_.empty() &&
                      !flags.testFlag(Qt::MatchCaseSensitive) && !typed.contains(u'%') && !typed.contains(u'*');
  const int from = start.row();
  if (how == Qt::MatchStartsWith && !flags.testFlag(Qt::MatchCaseSensitive) && (!rows_ || !rows_->AnswersSearches()))
    return MatchStartFolded(*this, start, role, typed, hits, flags);
  // A whole-text search is put to the source only from row 0, because Search answers the first row
  // of the entire list and takes no start.
  if (!rows_ || !rows_->AnswersSearches() || textField_ < 0 || !(whole || prefix) || !start.isValid() ||
      (whole && from != 0) || hits == 0 || (role != Qt::DisplayRole && role != Qt::EditRole))
    return QAbstractListModel::match(start, role, value, hits, flags);
  const QString& text = typed;
  if (prefix) {
    std::optional<int> row = rows_->SearchFrom(RowSearch::StartingWith, textField_, text, from);
    // Nothing from the start on: with wrapping, the search goes again from the top. A std::nullopt
    // differs from -1: it means the source cannot answer, and leads to the row-by-row match.
    if (row && *row < 0 && from > 0 && flags.testFlag(Qt::MatchWrap))
      row = rows_->Search(RowSearch::StartingWith, textField_, text);
    if (!row) return QAbstractListModel::match(start, role, value, hits, flags);
    return *row >= 0 ? QModelIndexList{index(*row)} : QModelIndexList{};
  }
  const std::optional<int> row = rows_->Search(RowSearch::EqualFolded, textField_, text);
  if (!row) return QAbstractListModel::match(start, role, value, hits, flags);
  QModelIndexList found;
  const bool sameCase = how == Qt::MatchExactly || flags.testFlag(Qt::MatchCaseSensitive);
  // The source compared one field with case ignored; the text shown may carry details or need the
  // same case, so it is compared again before the row is accepted.
  if (*row >= 0 && data(index(*row), role).toString().compare(text, sameCase ? Qt::CaseSensitive : Qt::CaseInsensitive) == 0)
    found << index(*row);
  return found;
}

}  // namespace forms
