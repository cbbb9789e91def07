#include "forms/FlexGrid.h"

#include <QAbstractTableModel>
#include <QApplication>
#include <QComboBox>
#include <QDate>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QImageReader>
#include <QFocusEvent>
#include <QKeyEvent>
#include <QLineEdit>
#include <QPainter>
#include <QRegularExpression>
#include <QScrollBar>
#include <QStyle>
#include <QStringListModel>
#include <QStyledItemDelegate>
#include <QTableView>
#include <QTimer>
#include <QToolButton>
#include <algorithm>
#include <map>
#include <memory>
#include <iterator>
#include <stdexcept>
#include <tuple>
#include <utility>
#include <vector>

#include "forms/ListCombo.h"

namespace forms {

QColor ColorOf(unsigned bgr);

namespace {

QStringList SplitList(const QString& list) {
  QStringList out;
  for (const QString& part : list.split(QLatin1Char('|'), Qt::SkipEmptyParts)) out << part;
  return out;
}

// "#3;name" -> key "3", name "name"; a plain entry is its own key and name.
std::pair<QString, QString> SplitEntry(const QString& entry) {
  if (entry.startsWith(QLatin1Char('#'))) {
    const auto semi = entry.indexOf(QLatin1Char(';'));
    if (semi > 0) return {entry.mid(1, semi - 1), entry.mid(semi + 1)};
  }
  return {entry, entry};
}

// A number shown by a format such as "#,##0.00": grouped in thousands by "," when the format
// groups, with as many decimals as the format's zeros after its point at least and as its
// zeros and "#"s at most. A text that is no plain number ("1,5", "x") shows as it is.
QString FormattedNumber(const QString& raw, const QString& format) {
  static const QRegularExpression plainNumber(QStringLiteral("^\\s*(-?)(\\d+)(?:\\.(\\d*))?\\s*$"));
  const auto m = plainNumber.match(raw);
  if (!m.hasMatch()) return raw;
  const qsizetype point = format.indexOf(QLatin1Char('.'));
  const QString places = point < 0 ? QString() : format.mid(point + 1);
  const int least = static_cast<int>(places.count(QLatin1Char('0')));
  const int most = least + static_cast<int>(places.count(QLatin1Char('#')));
  QString whole = m.captured(2), fraction = m.captured(3);
  if (fraction.size() > most) {
    const QString rounded = QString::number((m.captured(2) + QLatin1Char('.') + fraction).toDouble(), 'f', most);
    const qsizetype dot = rounded.indexOf(QLatin1Char('.'));
    whole = dot < 0 ? rounded : rounded.left(dot);
    fraction = dot < 0 ? QString() : rounded.mid(dot + 1);
  }
  while (fraction.size() < least) fraction += QLatin1Char('0');
  while (fraction.size() > least && fraction.endsWith(QLatin1Char('0'))) fraction.chop(1);
  if (format.contains(QLatin1Char(',')))
    for (qsizetype i = whole.size() - 3; i > 0; i -= 3) whole.insert(i, QLatin1Char(','));
  return m.captured(1) + whole + (fraction.isEmpty() ? QString() : QLatin1Char('.') + fraction);
}

bool IsNumberFormat(const QString& format) {
  return format.startsWith(QLatin1Char('#')) || format.startsWith(QLatin1Char('0'));
}

bool IsTrueText(const QString& t) {
  return t.compare(QLatin1String("True"), Qt::CaseInsensitive) == 0 || t == QLatin1String("-1") ||
         t == QLatin1String("1");
}

// Cells sort numbers as numbers, text as text.
bool SortsBefore(const QString& a, const QString& b) {
  bool okA = false, okB = false;
  const double x = a.trimmed().toDouble(&okA), y = b.trimmed().toDouble(&okB);
  if (okA && okB) return x < y;
  return QString::localeAwareCompare(a, b) < 0;
}

}  // namespace

// How a cell looks beyond its text. Cells share their looks: most cells of a grid have none
// of their own, and the rest a few between them.
struct FlexLook {
  quint16 align = 0;  // Qt::Alignment, 0 while the cell has none of its own
  bool hasBack = false;
  bool hasFore = false;
  bool hasFont = false;
  bool bold = false;
  QRgb back = 0;
  QRgb fore = 0;
  auto Key() const { return std::tuple(align, hasBack, hasFore, hasFont, bold, back, fore); }
};

// The cells of one column, or the headings of the lines: each line's text lies in buffers the
// column shares, so a column of thousands of lines holds a few allocations and eight bytes a
// line besides its characters. A line nothing was written to or set on is not there: it shows
// nothing and sorts after the others.
class FlexTexts {
 public:
  static constexpr quint32 kThere = 1u << 28;
  static constexpr quint32 kCheckBox = 1u << 29;  // ticked when its text is true
  static constexpr quint32 kNull = 1u << 30;      // a null text, as written
  static constexpr quint32 kLength = kThere - 1;

  int Lines() const { return static_cast<int>(refs_.size()); }
  bool Has(int i, quint32 mark) const { return refs_[static_cast<size_t>(i)].bits & mark; }
  void Mark(int i, quint32 mark) { refs_[static_cast<size_t>(i)].bits |= mark; }
  void Unmark(int i, quint32 mark) { refs_[static_cast<size_t>(i)].bits &= ~mark; }
  QStringView View(int i) const {
    const Ref& r = refs_[static_cast<size_t>(i)];
    const quint32 n = r.bits & kLength;
    return n ? QStringView(Chars(r.at), static_cast<qsizetype>(n)) : QStringView();
  }
  QString Text(int i) const {
    if (Has(i, kNull)) return {};
    static const QString empty = QStringLiteral("");
    const QStringView v = View(i);
    return v.isEmpty() ? empty : v.toString();
  }
  void Set(int i, const QString& text) {
    CompactIfWasteful();
    const quint32 old = refs_[static_cast<size_t>(i)].bits;
    waste_ += old & kLength;
    const quint32 at = text.isEmpty() ? 0 : Store(text);
    refs_[static_cast<size_t>(i)] = {at, (old & kCheckBox) | kThere | static_cast<quint32>(text.size()) | (text.isNull() ? kNull : 0)};
  }
  // Forgets the line's text and its being there (a heading shows its number again).
  void Forget(int i) {
    waste_ += refs_[static_cast<size_t>(i)].bits & kLength;
    refs_[static_cast<size_t>(i)] = {0, kNull};
  }

  quint32 Look(int i) const { return looks_.empty() ? 0 : looks_[static_cast<size_t>(i)]; }
  void SetLook(int i, quint32 look) {
    if (looks_.empty()) looks_.resize(refs_.size());
    looks_[static_cast<size_t>(i)] = look;
  }

  void Insert(int at, int n) {
    refs_.insert(refs_.begin() + at, static_cast<size_t>(n), Ref{0, kNull});
    if (!looks_.empty()) looks_.insert(looks_.begin() + at, static_cast<size_t>(n), 0);
  }
  void Erase(int at, int n) {
    for (int i = at; i < at + n; ++i) waste_ += refs_[static_cast<size_t>(i)].bits & kLength;
    refs_.erase(refs_.begin() + at, refs_.begin() + at + n);
    if (!looks_.empty()) looks_.erase(looks_.begin() + at, looks_.begin() + at + n);
  }
  // Line i takes what line order[i] held.
  void Reorder(const std::vector<int>& order) {
    std::vector<Ref> refs(refs_.size());
    for (size_t i = 0; i < order.size(); ++i) refs[i] = refs_[static_cast<size_t>(order[i])];
    refs_.swap(refs);
    if (looks_.empty()) return;
    std::vector<quint32> looks(looks_.size());
    for (size_t i = 0; i < order.size(); ++i) looks[i] = looks_[static_cast<size_t>(order[i])];
    looks_.swap(looks);
  }

 private:
  struct Ref {
    quint32 at;    // buffer and place in it
    quint32 bits;  // length and marks
  };
  static constexpr int kShift = 13;
  static constexpr quint32 kBuffer = 1u << kShift;  // characters

  const QChar* Chars(quint32 at) const {
    return reinterpret_cast<const QChar*>(buffers_[at >> kShift].get() + (at & (kBuffer - 1)));
  }
  quint32 Store(QStringView text) {
    const auto n = static_cast<quint32>(text.size());
    if (n > kBuffer) {
      // A long text has a buffer of its own; the next text starts another.
      buffers_.push_back(std::make_unique_for_overwrite<char16_t[]>(n));
      std::copy_n(text.utf16(), n, buffers_.back().get());
      used_ = kBuffer;
      return static_cast<quint32>(buffers_.size() - 1) << kShift;
    }
    if (buffers_.empty() || used_ + n > kBuffer) {
      buffers_.push_back(std::make_unique_for_overwrite<char16_t[]>(kBuffer));
      used_ = 0;
    }
    std::copy_n(text.utf16(), n, buffers_.back().get() + used_);
    const quint32 at = (static_cast<quint32>(buffers_.size() - 1) << kShift) | used_;
    used_ += n;
    return at;
  }
  // Texts written over or taken away leave their characters behind: once they are most of
  // what the column holds, the texts still there are copied into fresh buffers.
  void CompactIfWasteful() {
    const size_t held = buffers_.size() * kBuffer;
    if (waste_ < 4 * kBuffer || waste_ * 2 < held) return;
    FlexTexts fresh;
    fresh.refs_ = refs_;
    for (size_t i = 0; i < refs_.size(); ++i)
      if (refs_[i].bits & kLength) fresh.refs_[i].at = fresh.Store(View(static_cast<int>(i)));
    buffers_.swap(fresh.buffers_);
    refs_.swap(fresh.refs_);
    used_ = fresh.used_;
    waste_ = 0;
  }

  std::vector<Ref> refs_;
  std::vector<quint32> looks_;  // none until a line has a look of its own
  std::vector<std::unique_ptr<char16_t[]>> buffers_;
  quint32 used_ = 0;  // characters used in the last buffer
  size_t waste_ = 0;
};

// The grid's cells behind the view, column by column; a column nothing was written to holds
// no lines at all.
class FlexModel final : public QAbstractTableModel {
 public:
  FlexModel(FlexGrid* grid, QObject* parent) : QAbstractTableModel(parent), grid_(grid), looks_(1) {}

  // Redrawing is off: cell and heading writes are not told to the view one by one, but once,
  // by TellAll.
  bool batching = false;

  int rowCount(const QModelIndex& parent = {}) const override { return parent.isValid() ? 0 : rows_; }
  int columnCount(const QModelIndex& parent = {}) const override {
    return parent.isValid() ? 0 : static_cast<int>(cells_.size());
  }

  bool There(int r, int c) const {
    const FlexTexts& column = cells_[static_cast<size_t>(c)];
    return column.Lines() > 0 && column.Has(r, FlexTexts::kThere);
  }
  // The column of a cell about to be written or set.
  FlexTexts& Touch(int c) {
    FlexTexts& column = cells_[static_cast<size_t>(c)];
    if (column.Lines() == 0) column.Insert(0, rows_);
    return column;
  }
  const FlexTexts& Column(int c) const { return cells_[static_cast<size_t>(c)]; }
  const FlexLook& LookAt(int r, int c) const { return looks_[cells_[static_cast<size_t>(c)].Look(r)]; }
  template <class Change>
  void Restyle(int r, int c, Change change) {
    FlexTexts& column = Touch(c);
    column.Mark(r, FlexTexts::kThere);
    FlexLook look = looks_[column.Look(r)];
    change(look);
    const auto [at, added] = lookIndex_.try_emplace(look.Key(), static_cast<quint32>(looks_.size()));
    if (added) looks_.push_back(look);
    column.SetLook(r, at->second);
    Written(r, c);
  }

  QVariant data(const QModelIndex& index, int role) const override {
    if (!index.isValid() || !There(index.row(), index.column())) return {};
    const FlexLook& look = LookAt(index.row(), index.column());
    switch (role) {
      case Qt::DisplayRole:
      case Qt::EditRole:
      case Qt::ToolTipRole: return Shown(index.row(), index.column());
      case Qt::TextAlignmentRole: return look.align ? QVariant(static_cast<int>(look.align)) : QVariant();
      case Qt::BackgroundRole: return look.hasBack ? QVariant(QBrush(QColor::fromRgba(look.back))) : QVariant();
      case Qt::ForegroundRole: return look.hasFore ? QVariant(QBrush(QColor::fromRgba(look.fore))) : QVariant();
      case Qt::FontRole: {
        if (!look.hasFont) return {};
        QFont f;
        f.setBold(look.bold);
        return f;
      }
      case Qt::CheckStateRole: {
        const FlexTexts& column = Column(index.column());
        if (!column.Has(index.row(), FlexTexts::kCheckBox)) return {};
        return static_cast<int>(IsTrueText(column.Text(index.row())) ? Qt::Checked : Qt::Unchecked);
      }
      default: return {};
    }
  }

  // A user's tick in a check-box cell: stored while the grid may be edited, else the box
  // shows the stored text again.
  bool setData(const QModelIndex& index, const QVariant& value, int role) override {
    if (role != Qt::CheckStateRole || !index.isValid() || !There(index.row(), index.column())) return false;
    const int row = grid_->VbRow(index.row()), col = grid_->VbCol(index.column());
    const FlexTexts& column = Column(index.column());
    if (!column.Has(index.row(), FlexTexts::kCheckBox) || grid_->ColDataType(col) != flexDTBoolean) return false;
    const bool ticked = value.toInt() == Qt::Checked;
    if (ticked == IsTrueText(column.Text(index.row()))) return false;
    if (!grid_->CanEdit(row, col)) {
      emit dataChanged(index, index);
      return false;
    }
    grid_->CommitEditorText(row, col, ticked ? QStringLiteral("True") : QStringLiteral("False"));
    return true;
  }

  Qt::ItemFlags flags(const QModelIndex& index) const override {
    if (!index.isValid()) return Qt::ItemIsDropEnabled;
    // A column the screen switched off is never opened by the view, even after a Tab that
    // ended an edit in the cell before it.
    const Qt::ItemFlags editable = grid_->ColEditsInCell(grid_->VbCol(index.column())) ? Qt::ItemIsEditable : Qt::NoItemFlags;
    return editable | Qt::ItemIsSelectable | Qt::ItemIsUserCheckable | Qt::ItemIsEnabled |
           Qt::ItemIsDragEnabled | Qt::ItemIsDropEnabled;
  }

  // Headings of the fixed row and column. One never set shows its number.
  QVariant headerData(int section, Qt::Orientation o, int role) const override {
    const FlexTexts& heads = o == Qt::Horizontal ? colHeads_ : rowHeads_;
    if (section < 0 || section >= heads.Lines()) return {};
    if (heads.Has(section, FlexTexts::kThere))
      return role == Qt::DisplayRole || role == Qt::EditRole ? QVariant(heads.Text(section)) : QVariant();
    if (role == Qt::DisplayRole) return section + 1;
    if (role == Qt::TextAlignmentRole) return static_cast<int>(Qt::AlignVCenter);
    return {};
  }
  QString Heading(Qt::Orientation o, int section) const { return (o == Qt::Horizontal ? colHeads_ : rowHeads_).Text(section); }
  void SetHeading(Qt::Orientation o, int section, const QString& text, bool set = true) {
    FlexTexts& heads = o == Qt::Horizontal ? colHeads_ : rowHeads_;
    if (section < 0 || section >= heads.Lines()) return;
    if (set) heads.Set(section, text);
    else heads.Forget(section);
    if (!batching) emit headerDataChanged(o, section, section);
  }

  void Written(int r, int c) {
    shown_.remove(ShownKey(r, c));
    if (batching) return;
    const QModelIndex at = index(r, c);
    emit dataChanged(at, at);
  }
  void ForgetShown() { shown_.clear(); }
  void TellAll() {
    shown_.clear();
    const int cols = columnCount();
    if (rows_ > 0 && cols > 0) emit dataChanged(index(0, 0), index(rows_ - 1, cols - 1));
    if (rows_ > 0) emit headerDataChanged(Qt::Vertical, 0, rows_ - 1);
    if (cols > 0) emit headerDataChanged(Qt::Horizontal, 0, cols - 1);
  }

  void SetRowCount(int n) {
    n = std::max(0, n);
    if (n > rows_) InsertRows(rows_, n - rows_);
    else if (n < rows_) RemoveRows(n, rows_ - n);
  }
  void InsertRows(int at, int n) {
    if (n <= 0 || at < 0 || at > rows_) return;
    beginInsertRows({}, at, at + n - 1);
    shown_.clear();
    for (FlexTexts& column : cells_)
      if (column.Lines() > 0) column.Insert(at, n);
    rowHeads_.Insert(at, n);
    rows_ += n;
    endInsertRows();
  }
  void RemoveRows(int at, int n) {
    if (n <= 0 || at < 0 || at + n > rows_) return;
    beginRemoveRows({}, at, at + n - 1);
    shown_.clear();
    for (FlexTexts& column : cells_)
      if (column.Lines() > 0) column.Erase(at, n);
    rowHeads_.Erase(at, n);
    rows_ -= n;
    endRemoveRows();
  }

  void SetColumnCount(int n) {
    n = std::max(0, n);
    const int cols = columnCount();
    if (n > cols) InsertColumns(cols, n - cols);
    else if (n < cols) RemoveColumns(n, cols - n);
  }
  void InsertColumns(int at, int n) {
    if (n <= 0 || at < 0 || at > columnCount()) return;
    beginInsertColumns({}, at, at + n - 1);
    shown_.clear();
    std::vector<FlexTexts> added(static_cast<size_t>(n));
    cells_.insert(cells_.begin() + at, std::make_move_iterator(added.begin()), std::make_move_iterator(added.end()));
    colHeads_.Insert(at, n);
    endInsertColumns();
  }
  void RemoveColumns(int at, int n) {
    if (n <= 0 || at < 0 || at + n > columnCount()) return;
    beginRemoveColumns({}, at, at + n - 1);
    shown_.clear();
    cells_.erase(cells_.begin() + at, cells_.begin() + at + n);
    colHeads_.Erase(at, n);
    endRemoveColumns();
  }

  // Lines ordered by the stored texts of one column; lines without a cell there come last,
  // in their order. The row headings stay where they are.
  void sort(int column, Qt::SortOrder order) override {
    if (column < 0 || column >= columnCount()) return;
    std::vector<int> sorted, rest;
    std::vector<QString> keys(static_cast<size_t>(rows_));
    for (int r = 0; r < rows_; ++r) {
      if (!There(r, column)) {
        rest.push_back(r);
        continue;
      }
      sorted.push_back(r);
      keys[static_cast<size_t>(r)] = Column(column).Text(r);
    }
    std::stable_sort(sorted.begin(), sorted.end(), [&](int a, int b) {
      const QString& x = keys[static_cast<size_t>(a)];
      const QString& y = keys[static_cast<size_t>(b)];
      return order == Qt::AscendingOrder ? SortsBefore(x, y) : SortsBefore(y, x);
    });
    sorted.insert(sorted.end(), rest.begin(), rest.end());
    emit layoutAboutToBeChanged({}, QAbstractItemModel::VerticalSortHint);
    shown_.clear();
    for (FlexTexts& cells : cells_)
      if (cells.Lines() > 0) cells.Reorder(sorted);
    std::vector<int> placeOf(static_cast<size_t>(rows_));
    for (int i = 0; i < rows_; ++i) placeOf[static_cast<size_t>(sorted[static_cast<size_t>(i)])] = i;
    const QModelIndexList before = persistentIndexList();
    QModelIndexList after;
    after.reserve(before.size());
    for (const QModelIndex& i : before) after << index(placeOf[static_cast<size_t>(i.row())], i.column());
    changePersistentIndexList(before, after);
    emit layoutChanged({}, QAbstractItemModel::VerticalSortHint);
  }

 private:
  static quint64 ShownKey(int r, int c) { return (static_cast<quint64>(static_cast<quint32>(r)) << 32) | static_cast<quint32>(c); }
  // The texts the view was shown lately: a cell's shown text may take a search of a long list,
  // and the view asks for it at every paint. Forgotten when the cell or its column changes.
  QString Shown(int r, int c) const {
    const quint64 key = ShownKey(r, c);
    if (const auto it = shown_.constFind(key); it != shown_.cend()) return *it;
    if (shown_.size() >= 4096) shown_.clear();
    return *shown_.insert(key, grid_->DisplayText(grid_->VbRow(r), grid_->VbCol(c)));
  }

  FlexGrid* grid_;
  int rows_ = 0;
  mutable QHash<quint64, QString> shown_;
  std::vector<FlexTexts> cells_;  // by column
  FlexTexts colHeads_;
  FlexTexts rowHeads_;
  std::vector<FlexLook> looks_;  // the first: none of its own
  std::map<decltype(FlexLook{}.Key()), quint32> lookIndex_{{FlexLook{}.Key(), 0}};
};

// The view: asks the grid before a cell is edited.
class FlexTable : public QTableView {
 public:
  FlexTable(FlexGrid* grid, QWidget* parent) : QTableView(parent), cells(new FlexModel(grid, this)), grid_(grid) {
    setModel(cells);
  }
  FlexModel* const cells;

  int rowCount() const { return cells->rowCount(); }
  int columnCount() const { return cells->columnCount(); }
  int currentRow() const { return currentIndex().row(); }
  int currentColumn() const { return currentIndex().column(); }
  void setCurrentCell(int row, int col) { setCurrentIndex(cells->index(row, col)); }
  bool Editing() const { return state() == EditingState; }
  bool EditNow(const QModelIndex& index) { return edit(index, AllEditTriggers, nullptr); }

  // Tab or Shift+Tab on a control laid over the current cell: the grid takes the focus back
  // (without the screen hearing of it as the grid entered again: it would lay the control
  // over the cell once more) and walks on as Tab does in the grid; past its first or last
  // cell the focus leaves the grid.
  void WalkOn(bool forward) {
    quietFocus_ = true;
    setFocus(forward ? Qt::TabFocusReason : Qt::BacktabFocusReason);
    quietFocus_ = false;
    if (!hasFocus()) return;
    const QModelIndex next = moveCursor(forward ? MoveNext : MovePrevious, Qt::NoModifier);
    if (next.isValid()) setCurrentIndex(next);
    else QAbstractScrollArea::focusNextPrevChild(forward);
  }
  bool QuietFocus() const { return quietFocus_; }
  // The keyboard back from a control laid over the current cell, the cell staying current.
  void TakeFocusBack() {
    quietFocus_ = true;
    setFocus(Qt::OtherFocusReason);
    quietFocus_ = false;
  }
  // Whether any cell of the grid takes typing or a choice laid over it.
  bool TakesInput() const {
    if (grid_->Editable() != flexEDNone) return true;
    for (int c = 0; c < columnCount(); ++c)
      if (grid_->ColOverlay(grid_->VbCol(c)) != nullptr) return true;
    return false;
  }


  // Room for every shown column and a dozen rows: a window sized to its content shows
  // the grid whole, within what a small screen holds.
  QSize sizeHint() const override {
    int width = 2 * frameWidth() + verticalScrollBar()->sizeHint().width();
    if (verticalHeader()->isVisible()) width += verticalHeader()->width();
    for (int c = 0; c < columnCount(); ++c)
      if (!isColumnHidden(c)) width += columnWidth(c);
    const int rows = std::clamp(rowCount(), 4, 12);
    int height = 2 * frameWidth() + horizontalHeader()->sizeHint().height() +
                 rows * verticalHeader()->defaultSectionSize();
    return {std::min(width, 1200), std::min(height, 480)};
  }

 protected:
  // Tab walks the cells a user can type in, line by line: from a line's last cell to the
  // next line's first. Past the last line it adds none (a screen that adds a line on the
  // down arrow there would leave an empty line behind each Tab and never let the keyboard
  // out): the walk ends and the keyboard goes on to what follows the grid, its "+" first.
  QModelIndex moveCursor(CursorAction action, Qt::KeyboardModifiers modifiers) override {
    const QModelIndex cur = currentIndex();
    if ((action != MoveNext && action != MovePrevious) || !cur.isValid())
      return QTableView::moveCursor(action, modifiers);
    // A list the user only reads and picks a line of is left by Tab, as a list box is:
    // walking its cells would take a Tab for each cell of each line.
    if (!TakesInput()) return {};
    const bool forward = action == MoveNext;
    int row = cur.row(), col = cur.column();
    for (;;) {
      col += forward ? 1 : -1;
      if (col < 0 || col >= columnCount()) {
        row += forward ? 1 : -1;
        if (row < 0 || row >= rowCount()) return {};
        col = forward ? 0 : columnCount() - 1;
      }
      if (!isColumnHidden(col) && grid_->ColTakesInput(grid_->VbCol(col))) return model()->index(row, col);
    }
  }

 public:
  // Entered by Tab the grid stands on the first cell of its line a user types in (by
  // Shift+Tab on the last), never on a serial number or a column only shown, nor on a cell
  // chosen on a control laid over it, which would take the keyboard on past the line's start.
  // Done before the control hears that it has the focus (TabEntry): a screen that lays its
  // control over the current cell then finds the cell the grid stands on.
  void EnterByTab(bool forward) {
    const QModelIndex cur = currentIndex();
    if (quietFocus_ || rowCount() == 0) return;
    if (cur.isValid() && !isColumnHidden(cur.column()) && grid_->ColTakesInput(grid_->VbCol(cur.column())) &&
        grid_->ColOverlay(grid_->VbCol(cur.column())) == nullptr)
      return;
    const int row = cur.isValid() ? cur.row() : 0;
    for (int i = 0; i < columnCount(); ++i) {
      const int col = forward ? i : columnCount() - 1 - i;
      if (!isColumnHidden(col) && grid_->ColTakesInput(grid_->VbCol(col))) {
        setCurrentIndex(model()->index(row, col));
        break;
      }
    }
  }

 protected:
  // A key typed on a cell chosen on its overlay goes to the overlay while it stands there.
  // Tab and Shift+Tab on a cell (not typing in it) go to the next cell of the walk; past the
  // last cell of the last line (where the screen added no line) or before the first, the
  // key is left to the window, which takes the focus to the control after or before the
  // grid: a screen's own buttons under its lines are reached. The view alone would keep the
  // focus on the cell, reading the key as a letter to search for.
  void keyPressEvent(QKeyEvent* e) override {
    const QModelIndex cur = currentIndex();
    if ((e->key() == Qt::Key_Tab || e->key() == Qt::Key_Backtab) && tabKeyNavigation() && cur.isValid() &&
        state() != EditingState && !(e->modifiers() & (Qt::ControlModifier | Qt::AltModifier))) {
      const bool forward = e->key() == Qt::Key_Tab && !(e->modifiers() & Qt::ShiftModifier);
      const QModelIndex to = moveCursor(forward ? MoveNext : MovePrevious, e->modifiers());
      if (to.isValid()) {
        setCurrentIndex(to);
        e->accept();
      } else {
        e->ignore();
      }
      return;
    }
    // F4 or Alt+Down on a cell chosen from a list opens the list there, as on any list box.
    const bool listKey = e->key() == Qt::Key_F4 || ((e->key() == Qt::Key_Down || e->key() == Qt::Key_Up) &&
                                                    (e->modifiers() & Qt::AltModifier));
    if (listKey && cur.isValid() && state() != EditingState && grid_->ColHasChoices(grid_->VbCol(cur.column()))) {
      e->accept();
      if (edit(cur, AllEditTriggers, nullptr))
        for (QComboBox* combo : viewport()->findChildren<QComboBox*>(Qt::FindDirectChildrenOnly))
          if (combo->isVisible()) combo->showPopup();
      return;
    }
    const bool typed = !e->text().isEmpty() && e->text().at(0).isPrint() &&
                       !(e->modifiers() & (Qt::ControlModifier | Qt::AltModifier | Qt::MetaModifier));
    if (typed && cur.isValid() && state() != EditingState && grid_->Editable() != flexEDNone) {
      if (Control* over = grid_->ColOverlay(grid_->VbCol(cur.column()))) {
        QWidget* w = over->widget();
        if (w && w->isVisible()) {
          w->setFocus(Qt::OtherFocusReason);
          QWidget* target = QApplication::focusWidget();
          if (target && (target == w || w->isAncestorOf(target))) {
            QKeyEvent again(QEvent::KeyPress, e->key(), e->modifiers(), e->text());
            QCoreApplication::sendEvent(target, &again);
            e->accept();
            return;
          }
        }
      }
    }
    QTableView::keyPressEvent(e);
  }

  // Tab or Shift+Tab typing in a cell: what was typed is kept and the walk goes on as from
  // the cell, out of the grid past its last cell or before its first.
  void closeEditor(QWidget* editor, QAbstractItemDelegate::EndEditHint hint) override {
    if (hint != QAbstractItemDelegate::EditNextItem && hint != QAbstractItemDelegate::EditPreviousItem) {
      QTableView::closeEditor(editor, hint);
      return;
    }
    QTableView::closeEditor(editor, QAbstractItemDelegate::NoHint);
    const bool forward = hint == QAbstractItemDelegate::EditNextItem;
    const QModelIndex to = moveCursor(forward ? MoveNext : MovePrevious, Qt::NoModifier);
    if (!to.isValid()) {
      if (hasFocus()) QAbstractScrollArea::focusNextPrevChild(forward);
      return;
    }
    setCurrentIndex(to);
    // As the view does: the cell walked to opens for typing.
    if (to.flags() & Qt::ItemIsEditable) QAbstractItemView::edit(to);
  }

  bool edit(const QModelIndex& index, EditTrigger trigger, QEvent* event) override {
    const bool wanted = trigger == AllEditTriggers || (editTriggers() & trigger);
    if (!wanted || !index.isValid()) return QTableView::edit(index, trigger, event);
    if (state() == EditingState) return false;
    if (!grid_->CanEdit(grid_->VbRow(index.row()), grid_->VbCol(index.column()))) return false;
    return QTableView::edit(index, trigger, event);
  }

 private:
  FlexGrid* grid_;
  bool quietFocus_ = false;
};

namespace {

// Entered by Tab or Shift+Tab, the grid first stands on the cell the keyboard enters it at.
class TabEntry : public QObject {
 public:
  explicit TabEntry(FlexTable* table) : QObject(table), table_(table) {}
  bool eventFilter(QObject*, QEvent* e) override {
    if (e->type() != QEvent::FocusIn) return false;
    const Qt::FocusReason reason = static_cast<QFocusEvent*>(e)->reason();
    if (reason == Qt::TabFocusReason || reason == Qt::BacktabFocusReason) table_->EnterByTab(reason == Qt::TabFocusReason);
    return false;
  }

 private:
  FlexTable* table_;
};

// The focus the grid takes back from a control laid over a cell is no entering of the grid.
class QuietFocusIn : public QObject {
 public:
  explicit QuietFocusIn(FlexTable* table) : QObject(table), table_(table) {}
  bool eventFilter(QObject*, QEvent* e) override { return e->type() == QEvent::FocusIn && table_->QuietFocus(); }

 private:
  FlexTable* table_;
};

// Tab and Shift+Tab on a control laid over a cell of its column walk the grid's cells on.
class OverlayKeys : public QObject {
 public:
  OverlayKeys(FlexGrid* grid, FlexTable* table, Control* overlay, QObject* parent)
      : QObject(parent), grid_(grid), table_(table), overlay_(overlay) {}
  bool eventFilter(QObject*, QEvent* e) override {
    if (e->type() != QEvent::KeyPress) return false;
    auto* ke = static_cast<QKeyEvent*>(e);
    // Esc closes the choice laid over the cell, as it closes a cell being typed, before the
    // window hears of it.
    if (ke->key() == Qt::Key_Escape && ke->modifiers() == Qt::NoModifier) return grid_->LeaveOverlay(*overlay_);
    if ((ke->key() != Qt::Key_Tab && ke->key() != Qt::Key_Backtab) ||
        (ke->modifiers() & (Qt::ControlModifier | Qt::AltModifier)))
      return false;
    const QModelIndex cur = table_->currentIndex();
    QWidget* w = overlay_->widget();
    if (!cur.isValid() || !w || !w->isVisible() || grid_->ColOverlay(grid_->VbCol(cur.column())) != overlay_) return false;
    table_->WalkOn(ke->key() == Qt::Key_Tab && !(ke->modifiers() & Qt::ShiftModifier));
    return true;
  }

 private:
  FlexGrid* grid_;
  FlexTable* table_;
  Control* overlay_;
};

// Writes to many cells at once: the view is told once, at the end.
class QuietCells {
 public:
  explicit QuietCells(FlexTable* table) : cells_(table->cells), wasBatching_(cells_->batching) { cells_->batching = true; }
  ~QuietCells() {
    cells_->ForgetShown();
    cells_->batching = wasBatching_;
    if (!wasBatching_) cells_->TellAll();
  }
  QuietCells(const QuietCells&) = delete;
  QuietCells& operator=(const QuietCells&) = delete;

 private:
  FlexModel* cells_;
  bool wasBatching_;
};

// Passes the keys typed in a cell editor to KeyPressEdit.
class EditorKeys : public QObject {
 public:
  EditorKeys(FlexGrid* grid, int row, int col, QObject* parent)
      : QObject(parent), grid_(grid), row_(row), col_(col) {}
  bool eventFilter(QObject* watched, QEvent* e) override {
    if (e->type() != QEvent::KeyPress || replaying_) return false;
    auto* ke = static_cast<QKeyEvent*>(e);
    if (ke->text().isEmpty()) return false;
    const int original = ke->text().at(0).unicode();
    int key = original;
    grid_->KeyPressEdit(row_, col_, key);
    if (key == 0) return true;
    if (key == original) return false;
    QKeyEvent again(QEvent::KeyPress, ke->key(), ke->modifiers(), QString(QChar(static_cast<char16_t>(key))));
    replaying_ = true;
    QCoreApplication::sendEvent(watched, &again);
    replaying_ = false;
    return true;
  }

 private:
  FlexGrid* grid_;
  int row_, col_;
  bool replaying_ = false;
};

class FlexDelegate : public QStyledItemDelegate {
 public:
  FlexDelegate(FlexGrid* grid, QObject* parent) : QStyledItemDelegate(parent), grid_(grid) {}

  QWidget* createEditor(QWidget* parent, const QStyleOptionViewItem&, const QModelIndex& index) const override {
    const int row = grid_->VbRow(index.row());
    const int col = grid_->VbCol(index.column());
    const QString list = grid_->ColComboList(col);
    QWidget* editor = nullptr;
    QWidget* keys = nullptr;
    if (list == QLatin1String("...")) {
      auto* box = new QWidget(parent);
      auto* lay = new QHBoxLayout(box);
      lay->setContentsMargins(0, 0, 0, 0);
      lay->setSpacing(0);
      auto* line = new QLineEdit(box);
      line->setObjectName(QStringLiteral("text"));
      auto* button = new QToolButton(box);
      button->setText(QStringLiteral("..."));
      lay->addWidget(line);
      lay->addWidget(button);
      box->setFocusProxy(line);
      QObject::connect(button, &QToolButton::clicked, box, [g = grid_, row, col] { g->CellButtonClick(row, col); });
      editor = box;
      keys = line;
    } else if (grid_->ColHasChoices(col)) {
      auto* combo = new ListCombo(parent);
      grid_->ShowChoicesIn(col, *combo);
      editor = combo;
      keys = combo;
    } else {
      auto* line = new QLineEdit(parent);
      editor = line;
      keys = line;
    }
    keys->installEventFilter(new EditorKeys(grid_, row, col, keys));
    // The text typed stands where the cell shows it: a figure in a right-to-left grid is
    // typed at the right, not at the left where a line of digits would put it by itself.
    if (auto* line = qobject_cast<QLineEdit*>(keys)) {
      const QVariant own = index.data(Qt::TextAlignmentRole);
      const Qt::Alignment shown = own.isValid() ? Qt::Alignment(own.toInt()) : Qt::Alignment(Qt::AlignLeft | Qt::AlignVCenter);
      line->setAlignment(QStyle::visualAlignment(parent->layoutDirection(), shown) | Qt::AlignAbsolute);
    }
    return editor;
  }

  void setEditorData(QWidget* editor, const QModelIndex& index) const override {
    const int row = grid_->VbRow(index.row());
    const int col = grid_->VbCol(index.column());
    if (auto* combo = qobject_cast<QComboBox*>(editor)) {
      combo->setCurrentIndex(grid_->ChoiceIndex(row, col));
    } else if (auto* line = qobject_cast<QLineEdit*>(editor)) {
      line->setText(grid_->TextMatrix(row, col));
    } else if (auto* inner = editor->findChild<QLineEdit*>(QStringLiteral("text"))) {
      inner->setText(grid_->TextMatrix(row, col));
    }
  }

  void setModelData(QWidget* editor, QAbstractItemModel*, const QModelIndex& index) const override {
    const int row = grid_->VbRow(index.row());
    const int col = grid_->VbCol(index.column());
    QString text;
    // The row chosen gives its own key, even where another row of the list shows its name.
    if (auto* combo = qobject_cast<QComboBox*>(editor))
      text = combo->currentIndex() >= 0 ? grid_->KeyOfChoice(col, combo->currentIndex()) : grid_->KeyForText(col, combo->currentText());
    else if (auto* line = qobject_cast<QLineEdit*>(editor)) text = line->text();
    else if (auto* inner = editor->findChild<QLineEdit*>(QStringLiteral("text"))) text = inner->text();
    grid_->CommitEditorText(row, col, text);
  }

 private:
  FlexGrid* grid_;
};

}  // namespace

FlexGrid::FlexGrid(Container& parent, const QString& name)
    : Control(parent, name, ControlKind::FlexGrid, new QWidget(parent.Body())) {
  auto* lay = new QHBoxLayout(widget());
  lay->setContentsMargins(0, 0, 0, 0);
  table_ = new FlexTable(this, widget());
  table_->setObjectName(name + QStringLiteral(".Table"));
  lay->addWidget(table_);
  widget()->setFocusProxy(table_);
  table_->setItemDelegate(new FlexDelegate(this, table_));
  table_->cells->SetColumnCount(2);
  table_->cells->SetRowCount(49);  // a new grid: 50 rows and 2 columns, the first row fixed
  table_->verticalHeader()->setVisible(false);
  table_->horizontalHeader()->setSectionsClickable(false);
  // A column is as wide as the screen sets it: left alone, the header would keep every column
  // as wide as the font's widest glyph (near a hundred pixels in Arabic), so that a grid of
  // narrow columns scrolls sideways where its widths fit.
  table_->horizontalHeader()->setMinimumSectionSize(0);
  table_->setEditTriggers(QAbstractItemView::NoEditTriggers);
  table_->setSelectionMode(QAbstractItemView::SingleSelection);
  WatchInput(table_);
  table_->installEventFilter(new TabEntry(table_));      // after: before the control hears of the focus
  table_->installEventFilter(new QuietFocusIn(table_));  // last: it goes first

  QObject::connect(table_->selectionModel(), &QItemSelectionModel::currentChanged, table_,
                   [this](const QModelIndex& current, const QModelIndex& previous) {
    const int cr = current.row(), cc = current.column(), pr = previous.row(), pc = previous.column();
    if (settingCurrent_ || cr < 0 || cc < 0) return;
    if (pr >= 0 && pc >= 0) {
      bool cancel = false;
      BeforeRowColChange(VbRow(pr), VbCol(pc), VbRow(cr), VbCol(cc), cancel);
      if (cancel) {
        settingCurrent_ = true;
        table_->setCurrentCell(pr, pc);
        settingCurrent_ = false;
        return;
      }
    }
    RowColChange();
  });
  QObject::connect(table_, &QAbstractItemView::clicked, table_, [this] { Click(); });
  QObject::connect(table_, &QAbstractItemView::doubleClicked, table_, [this] { DblClick(); });
  QObject::connect(table_->horizontalHeader(), &QHeaderView::sectionClicked, table_, [this](int section) {
    if (!table_->horizontalHeader()->isSortIndicatorShown()) return;
    const bool ascending = !(table_->horizontalHeader()->sortIndicatorSection() == section &&
                             table_->horizontalHeader()->sortIndicatorOrder() == Qt::AscendingOrder);
    Sort(VbCol(section), ascending);
  });
}

FlexGrid::~FlexGrid() = default;

QTableView* FlexGrid::table() const { return table_; }

int FlexGrid::Rows() const { return table_->rowCount() + fixedRows_; }
void FlexGrid::SetRows(int rows) {
  table_->cells->SetRowCount(rows - fixedRows_);
  ScheduleMerges();
}
int FlexGrid::Cols() const { return table_->columnCount() + fixedCols_; }
void FlexGrid::SetCols(int cols) {
  table_->cells->SetColumnCount(cols - fixedCols_);
  for (auto it = columns_.begin(); it != columns_.end();)
    it = it->first >= cols ? columns_.erase(it) : std::next(it);
}

void FlexGrid::SetFixedRows(int n) {
  n = std::clamp(n, 0, 1);
  if (n == fixedRows_) return;
  const int rows = Rows();
  if (n == 0) {
    // The header row becomes a data row.
    QStringList header;
    for (int c = 0; c < table_->columnCount(); ++c) header << table_->cells->Heading(Qt::Horizontal, c);
    fixedRows_ = 0;
    table_->cells->InsertRows(0, 1);
    for (int c = 0; c < header.size(); ++c) SetTextMatrix(0, VbCol(c), header[c]);
    table_->horizontalHeader()->setVisible(false);
  } else {
    fixedRows_ = 1;
    QStringList first;
    for (int c = 0; c < table_->columnCount(); ++c) first << TextMatrix(1, VbCol(c));
    table_->cells->RemoveRows(0, 1);
    for (int c = 0; c < first.size(); ++c) table_->cells->SetHeading(Qt::Horizontal, c, first[c]);
    table_->horizontalHeader()->setVisible(true);
  }
  (void)rows;
}

void FlexGrid::SetFixedCols(int n) {
  n = std::clamp(n, 0, 1);
  if (n == fixedCols_) return;
  if (n == 1) {
    fixedCols_ = 1;
    table_->cells->RemoveColumns(0, 1);
    table_->verticalHeader()->setVisible(true);
  } else {
    fixedCols_ = 0;
    table_->cells->InsertColumns(0, 1);
    table_->verticalHeader()->setVisible(false);
  }
}

bool FlexGrid::CellAt(int row, int col, bool create) const {
  const int r = QtRow(row), c = QtCol(col);
  if (r < 0 || c < 0 || r >= table_->rowCount() || c >= table_->columnCount()) return false;
  if (!create) return table_->cells->There(r, c);
  table_->cells->Touch(c).Mark(r, FlexTexts::kThere);
  return true;
}

QString FlexGrid::TextMatrix(int row, int col) const {
  if (row < 0 || col < 0 || row >= Rows() || col >= Cols())
    throw std::out_of_range("Subscript out of range");
  if (row < fixedRows_ && col < fixedCols_) return corner_;
  if (row < fixedRows_) return table_->cells->Heading(Qt::Horizontal, QtCol(col));
  if (col < fixedCols_) return table_->cells->Heading(Qt::Vertical, QtRow(row));
  return CellAt(row, col, false) ? table_->cells->Column(QtCol(col)).Text(QtRow(row)) : QString();
}

namespace {
// The first row of a column's list holding a key, or a name (letter case ignored): a long
// list is asked, never walked; a list held whole is walked once, then looked up by an index.
int ListRowOf(const RowSource& rows, RowSearch how, int field, const QString& value, RowLookup& walk) {
  const bool byName = how == RowSearch::EqualFolded;
  if (rows.AnswersSearches())
    if (const std::optional<int> row = rows.Search(how, field, value))
      return *row >= 0 && !byName && rows.Text(*row, field) != value ? -1 : *row;  // never another key's row
  return walk.Find(byName ? value.toCaseFolded() : value, rows.RowCount(), [&](int r) {
    return byName ? rows.Text(r, field).toCaseFolded() : rows.Text(r, field);
  });
}
}  // namespace

QString FlexGrid::ShownFor(int col, const QString& raw) const {
  const Column* c = ColumnAt(col);
  if (!c) return raw;
  if (c->type == flexDTBoolean) return {};
  if (c->rows) {
    const int row = raw.isEmpty() ? -1 : ListRowOf(*c->rows, RowSearch::Equal, c->rowKey, raw, c->rowOfKey);
    if (row >= 0) return c->rows->Text(row, c->rowText);
  } else if (c->comboList.startsWith(QLatin1Char('#'))) {
    const auto it = c->nameOfKey.constFind(raw);
    if (it != c->nameOfKey.cend()) return *it;
  }
  if (IsNumberFormat(c->format)) return FormattedNumber(raw, c->format);
  if (!c->format.isEmpty()) {
    const QDate d = QDate::fromString(raw, Qt::ISODate);
    if (d.isValid()) return d.toString(c->format);
  }
  return raw;
}

QString FlexGrid::DisplayText(int row, int col) const {
  if (row < fixedRows_ || col < fixedCols_) return TextMatrix(row, col);
  return ShownFor(col, TextMatrix(row, col));
}

double FlexGrid::ValueMatrix(int row, int col) const {
  bool ok = false;
  const double v = TextMatrix(row, col).trimmed().toDouble(&ok);
  return ok ? v : 0.0;
}

void FlexGrid::SetTextMatrix(int row, int col, const QString& text) {
  if (row < 0 || col < 0 || row >= Rows() || col >= Cols())
    throw std::out_of_range("Subscript out of range");
  if (row < fixedRows_ && col < fixedCols_) {
    corner_ = text;
    return;
  }
  // While redrawing is off, the view hears of headings and cells once, when it is switched
  // on again: a view lays itself out again for every heading it is told of.
  if (row < fixedRows_ || col < fixedCols_) {
    if (row < fixedRows_) table_->cells->SetHeading(Qt::Horizontal, QtCol(col), text);
    else table_->cells->SetHeading(Qt::Vertical, QtRow(row), text);
    return;
  }
  const int r = QtRow(row), c = QtCol(col);
  FlexTexts& cells = table_->cells->Touch(c);
  const bool there = cells.Has(r, FlexTexts::kThere);
  if (there && cells.View(r) == QStringView(text)) return;
  const bool changed = !cells.View(r).isEmpty() || !text.isEmpty();
  cells.Set(r, text);
  if (ColDataType(col) == flexDTBoolean) cells.Mark(r, FlexTexts::kCheckBox);
  table_->cells->Written(r, c);
  if (changed) {
    ScheduleMerges();
    CellChanged(row, col);
  }
}

void FlexGrid::AddItem(const QString& tabSeparated, int row) {
  int r = row < fixedRows_ || row > Rows() ? table_->rowCount() : QtRow(row);
  table_->cells->InsertRows(r, 1);
  const QStringList parts = tabSeparated.split(QLatin1Char('\t'));
  for (int c = 0; c < parts.size() && c < Cols(); ++c) SetTextMatrix(VbRow(r), c, parts[c]);
  ScheduleMerges();
}

void FlexGrid::RemoveItem(int row) {
  if (row < fixedRows_ || row >= Rows()) throw std::out_of_range("Subscript out of range");
  table_->cells->RemoveRows(QtRow(row), 1);
  ScheduleMerges();
}

void FlexGrid::Clear(FlexClear what) {
  if (IsEditing() && CellAt(VbRow(table_->currentRow()), VbCol(table_->currentColumn()), false))
    table_->closePersistentEditor(table_->currentIndex());
  const QuietCells quiet(table_);
  for (int c = 0; c < table_->columnCount(); ++c) {
    if (table_->cells->Column(c).Lines() == 0) continue;
    FlexTexts& cells = table_->cells->Touch(c);
    const bool checkBoxes = ColDataType(VbCol(c)) == flexDTBoolean;
    for (int r = 0; r < cells.Lines(); ++r)
      if (cells.Has(r, FlexTexts::kThere)) {
        cells.Set(r, QString());
        // Only check-box columns show a tick box, unticked.
        if (checkBoxes) cells.Mark(r, FlexTexts::kCheckBox);
      }
  }
  if (what == flexClearEverything) {
    for (int c = 0; c < table_->columnCount(); ++c) table_->cells->SetHeading(Qt::Horizontal, c, {}, false);
    for (int r = 0; r < table_->rowCount(); ++r) table_->cells->SetHeading(Qt::Vertical, r, {}, false);
    corner_.clear();
  }
  ScheduleMerges();
}

FlexGrid::Column& FlexGrid::ColumnAt(int col) { return columns_[col]; }
const FlexGrid::Column* FlexGrid::ColumnAt(int col) const {
  auto it = columns_.find(col);
  return it == columns_.end() ? nullptr : &it->second;
}

QString FlexGrid::ColKey(int col) const {
  const Column* c = ColumnAt(col);
  return c ? c->key : QString();
}
void FlexGrid::SetColKey(int col, const QString& key) { ColumnAt(col).key = key; }
int FlexGrid::ColIndex(const QString& key) const {
  for (const auto& [index, c] : columns_)
    if (index < Cols() && !c.key.isEmpty() && c.key.compare(key, Qt::CaseInsensitive) == 0) return index;
  return -1;
}
int FlexGrid::ColIndexOrThrow(const QString& key) const {
  const int i = ColIndex(key);
  if (i < 0) throw std::out_of_range("Subscript out of range: no column keyed " + key.toStdString());
  return i;
}

bool FlexGrid::ColHidden(int col) const {
  if (col < fixedCols_) return !table_->verticalHeader()->isVisible();
  const Column* c = ColumnAt(col);
  return c && c->hidden;
}
void FlexGrid::SetColHidden(int col, bool hidden) {
  if (col < fixedCols_) {
    table_->verticalHeader()->setVisible(!hidden);
    return;
  }
  Column& c = ColumnAt(col);
  c.hidden = hidden;
  table_->setColumnHidden(QtCol(col), c.hidden || c.zeroWidth);
}
int FlexGrid::ColWidth(int col) const {
  if (col < fixedCols_) return table_->verticalHeader()->width();
  const Column* c = ColumnAt(col);
  if (c && c->zeroWidth) return 0;
  return table_->columnWidth(QtCol(col));
}
void FlexGrid::SetColWidth(int col, int pixels) {
  if (col < fixedCols_) {
    table_->verticalHeader()->setFixedWidth(pixels);
    return;
  }
  Column& c = ColumnAt(col);
  c.zeroWidth = pixels <= 0;
  if (!c.zeroWidth) table_->setColumnWidth(QtCol(col), pixels);
  table_->setColumnHidden(QtCol(col), c.hidden || c.zeroWidth);
}
void FlexGrid::SetColAlignment(int col, FlexAlignment a) {
  Qt::Alignment al = Qt::AlignVCenter;
  if (a == flexAlignLeftCenter) al |= Qt::AlignLeft | Qt::AlignAbsolute;
  else if (a == flexAlignCenterCenter) al |= Qt::AlignHCenter;
  else if (a == flexAlignRightCenter) al |= Qt::AlignRight | Qt::AlignAbsolute;
  else al |= Qt::AlignLeading;
  const int c = QtCol(col);
  if (c < 0) return;
  for (int r = 0; r < table_->rowCount(); ++r)
    table_->cells->Restyle(r, c, [al](FlexLook& l) { l.align = static_cast<quint16>(al.toInt()); });
}
FlexDataType FlexGrid::ColDataType(int col) const {
  const Column* c = ColumnAt(col);
  return c ? c->type : flexDTString;
}
void FlexGrid::SetColDataType(int col, FlexDataType type) {
  ColumnAt(col).type = type;
  RefreshShown(col);
}
QString FlexGrid::ColComboList(int col) const {
  const Column* c = ColumnAt(col);
  return c ? c->comboList : QString();
}
void FlexGrid::SetColComboList(int col, const QString& list) {
  Column& c = ColumnAt(col);
  c.comboList = list;
  c.rows.reset();
  c.comboNames.clear();
  c.nameOfKey.clear();
  c.keyOfName.clear();
  if (list != QLatin1String("...")) {
    for (const QString& e : SplitList(list)) {
      const auto [key, name] = SplitEntry(e);
      c.comboNames << name;
      if (!c.nameOfKey.contains(key)) c.nameOfKey.insert(key, name);
      if (!c.keyOfName.contains(name)) c.keyOfName.insert(name, key);
    }
  }
  RefreshShown(col);
}
void FlexGrid::SetColRowSource(int col, std::shared_ptr<const RowSource> rows, const QString& keyField,
                               const QString& textField) {
  Column& c = ColumnAt(col);
  c.comboList.clear();
  c.comboNames.clear();
  c.nameOfKey.clear();
  c.keyOfName.clear();
  c.rows = std::move(rows);
  c.rowKey = c.rows ? c.rows->FieldIndex(keyField) : -1;
  c.rowText = c.rows ? c.rows->FieldIndex(textField) : -1;
  if (c.rowKey < 0 || c.rowText < 0) c.rows.reset();
  c.rowOfKey.Forget();
  c.rowOfText.Forget();
  RefreshShown(col);
}
// A date format ("dd/MM/yyyy") shows a column of dates; a number format ("#,##0.00": grouped
// in thousands, two decimals at least; "#,##0.00##": up to four) shows numbers. The stored
// text stays as it is.
void FlexGrid::SetColFormat(int col, const QString& format) {
  ColumnAt(col).format = format;
  RefreshShown(col);
}
void FlexGrid::SetColEditable(int col, bool editable) { ColumnAt(col).editable = editable; }
void FlexGrid::SetColOverlay(int col, Control& editor) {
  Column& c = ColumnAt(col);
  if (c.overlay == &editor) return;
  c.overlay = &editor;
  // Watched first, before the control's own key handlers: the Tab is the grid's.
  if (QWidget* w = editor.widget()) {
    auto* keys = new OverlayKeys(this, table_, &editor, w);
    w->installEventFilter(keys);
    for (QWidget* inner : w->findChildren<QWidget*>()) inner->installEventFilter(keys);
  }
}
Control* FlexGrid::ColOverlay(int col) const {
  const Column* c = ColumnAt(col);
  return c ? c->overlay : nullptr;
}
void FlexGrid::SetRowHeightMin(int pixels) { table_->verticalHeader()->setMinimumSectionSize(pixels); }
void FlexGrid::SetExtendLastCol(bool on) { table_->horizontalHeader()->setStretchLastSection(on); }

// The cells show their texts as the column now shows them: the view, which asks for them
// as it draws, is told once. A check-box column gives every line its box.
void FlexGrid::RefreshShown(int col) {
  if (col < fixedCols_ || QtCol(col) >= table_->columnCount()) return;
  const QuietCells quiet(table_);
  if (ColDataType(col) == flexDTBoolean)
    for (int r = 0; r < table_->rowCount(); ++r) table_->cells->Touch(QtCol(col)).Mark(r, FlexTexts::kThere | FlexTexts::kCheckBox);
}

QStringList FlexGrid::ComboTexts(int col) const {
  const Column* c = ColumnAt(col);
  if (!c) return {};
  if (!c->rows) return c->comboNames;
  QStringList texts;
  for (int r = 0; r < c->rows->RowCount(); ++r) texts << c->rows->Text(r, c->rowText);
  return texts;
}

bool FlexGrid::ColHasChoices(int col) const {
  const Column* c = ColumnAt(col);
  return c && (c->rows || (!c->comboList.isEmpty() && c->comboList != QLatin1String("...")));
}

namespace {
// A cell's list of texts: the letters typed on it find a text as the lists compare them.
class ChoiceTexts : public QStringListModel {
 public:
  using QStringListModel::QStringListModel;
  QModelIndexList match(const QModelIndex& start, int role, const QVariant& value, int hits,
                        Qt::MatchFlags flags) const override {
    if ((flags & Qt::MatchTypeMask) == Qt::MatchStartsWith && !flags.testFlag(Qt::MatchCaseSensitive))
      return MatchStartFolded(*this, start, role, value.toString(), hits, flags);
    return QStringListModel::match(start, role, value, hits, flags);
  }
};
}  // namespace

void FlexGrid::ShowChoicesIn(int col, QComboBox& box) const {
  const Column* c = ColumnAt(col);
  if (!c) return;
  if (c->rows) (new RowListModel(&box))->Reset(c->rows, c->rowText);
  else box.setModel(new ChoiceTexts(c->comboNames, &box));
}

int FlexGrid::ChoiceIndex(int row, int col) const {
  const Column* c = ColumnAt(col);
  if (!c) return -1;
  const QString key = TextMatrix(row, col);
  if (!c->rows) {
    // The entry of the cell's key, where names repeat; else the entry of the name shown.
    const QStringList entries = SplitList(c->comboList);
    for (int i = 0; i < entries.size(); ++i)
      if (SplitEntry(entries[i]).first == key) return i;
    return static_cast<int>(c->comboNames.indexOf(DisplayText(row, col)));
  }
  return key.isEmpty() ? -1 : ListRowOf(*c->rows, RowSearch::Equal, c->rowKey, key, c->rowOfKey);
}

QString FlexGrid::KeyOfChoice(int col, int choice) const {
  const Column* c = ColumnAt(col);
  if (!c || choice < 0) return {};
  if (c->rows) return choice < c->rows->RowCount() ? c->rows->Text(choice, c->rowKey) : QString();
  const QStringList entries = SplitList(c->comboList);
  return choice < entries.size() ? SplitEntry(entries[choice]).first : QString();
}

QString FlexGrid::KeyForText(int col, const QString& text) const {
  const Column* c = ColumnAt(col);
  if (!c) return text;
  if (c->rows) {
    const int row = text.isEmpty() ? -1 : ListRowOf(*c->rows, RowSearch::EqualFolded, c->rowText, text, c->rowOfText);
    return row >= 0 ? c->rows->Text(row, c->rowKey) : text;
  }
  const auto it = c->keyOfName.constFind(text);
  return it != c->keyOfName.cend() ? *it : text;
}

bool FlexGrid::CellChecked(int row, int col) const { return IsTrueText(TextMatrix(row, col)); }
void FlexGrid::SetCellChecked(int row, int col, bool checked) {
  SetTextMatrix(row, col, checked ? QStringLiteral("True") : QStringLiteral("False"));
}

void FlexGrid::SetCellBackColor(int row1, int col1, int row2, int col2, unsigned bgr) {
  for (int r = std::min(row1, row2); r <= std::max(row1, row2); ++r)
    for (int c = std::min(col1, col2); c <= std::max(col1, col2); ++c)
      if (CellAt(r, c, true))
        table_->cells->Restyle(QtRow(r), QtCol(c), [bgr](FlexLook& l) {
          l.back = ColorOf(bgr).rgba();
          l.hasBack = true;
        });
}
unsigned FlexGrid::CellBackColor(int row, int col) const {
  if (!CellAt(row, col, false)) return 0xFFFFFF;
  const FlexLook& look = table_->cells->LookAt(QtRow(row), QtCol(col));
  if (!look.hasBack) return 0xFFFFFF;
  const QColor c = QColor::fromRgba(look.back);
  return static_cast<unsigned>(c.red()) | (static_cast<unsigned>(c.green()) << 8) |
         (static_cast<unsigned>(c.blue()) << 16);
}
void FlexGrid::SetCellForeColor(int row1, int col1, int row2, int col2, unsigned bgr) {
  for (int r = std::min(row1, row2); r <= std::max(row1, row2); ++r)
    for (int c = std::min(col1, col2); c <= std::max(col1, col2); ++c)
      if (CellAt(r, c, true))
        table_->cells->Restyle(QtRow(r), QtCol(c), [bgr](FlexLook& l) {
          l.fore = ColorOf(bgr).rgba();
          l.hasFore = true;
        });
}
void FlexGrid::SetCellBold(int row1, int col1, int row2, int col2, bool bold) {
  for (int r = std::min(row1, row2); r <= std::max(row1, row2); ++r)
    for (int c = std::min(col1, col2); c <= std::max(col1, col2); ++c)
      if (CellAt(r, c, true))
        table_->cells->Restyle(QtRow(r), QtCol(c), [bold](FlexLook& l) {
          l.hasFont = true;
          l.bold = bold;
        });
}

void FlexGrid::SetMergeCells(bool on) {
  mergeCells_ = on;
  ScheduleMerges();
}
void FlexGrid::SetMergeCol(int col, bool merge) {
  ColumnAt(col).merge = merge;
  ScheduleMerges();
}

int FlexGrid::MergedRowSpan(int row, int col) const {
  const Column* c = ColumnAt(col);
  if (!mergeCells_ || !c || !c->merge || row < fixedRows_) return 1;
  const QString text = DisplayText(row, col);
  if (text.isEmpty()) return 1;
  if (row > fixedRows_ && DisplayText(row - 1, col) == text) return 0;
  int span = 1;
  while (row + span < Rows() && DisplayText(row + span, col) == text) ++span;
  return span;
}

void FlexGrid::ScheduleMerges() {
  if (mergePending_) return;
  bool any = false;
  for (const auto& [i, c] : columns_) any = any || c.merge;
  if (!any && !mergeCells_) return;
  mergePending_ = true;
  QTimer::singleShot(0, table_, [this] { ApplyMerges(); });
}

void FlexGrid::ApplyMerges() {
  mergePending_ = false;
  table_->clearSpans();
  if (!mergeCells_) return;
  for (const auto& [col, c] : columns_) {
    if (!c.merge || col < fixedCols_ || col >= Cols()) continue;
    for (int r = fixedRows_; r < Rows(); ++r) {
      const int span = MergedRowSpan(r, col);
      if (span > 1) table_->setSpan(QtRow(r), QtCol(col), span, 1);
    }
  }
}

int FlexGrid::Row() const {
  const int r = table_->currentRow();
  if (r >= 0) return VbRow(r);
  return table_->rowCount() > 0 ? fixedRows_ : 0;
}
int FlexGrid::Col() const {
  const int c = table_->currentColumn();
  if (c >= 0) return VbCol(c);
  return table_->columnCount() > 0 ? fixedCols_ : 0;
}
void FlexGrid::SetRow(int row) { Select(row, Col()); }
void FlexGrid::SetCol(int col) { Select(Row(), col); }
void FlexGrid::Select(int row, int col) {
  if (row < fixedRows_ || col < fixedCols_ || row >= Rows() || col >= Cols()) return;
  table_->setCurrentCell(QtRow(row), QtCol(col));
}
void FlexGrid::SetSelectionMode(FlexSelectionMode mode) {
  table_->setSelectionBehavior(mode == flexSelectionByRow ? QAbstractItemView::SelectRows
                                                          : QAbstractItemView::SelectItems);
}
void FlexGrid::EnterLine(int row) {
  if (row < fixedRows_ || row >= Rows()) return;
  SetFocus();
  for (int col = fixedCols_; col < Cols(); ++col)
    if (!ColHidden(col) && ColTakesInput(col)) {
      ShowCell(row, col);
      Select(row, col);
      return;
    }
}
int FlexGrid::TopRow() const { return VbRow(std::max(0, table_->rowAt(0))); }
void FlexGrid::ShowCell(int row, int col) {
  if (CellAt(row, col, true)) table_->scrollTo(table_->model()->index(QtRow(row), QtCol(col)));
}

void FlexGrid::SetEditable(FlexEditable e) {
  editable_ = e;
  switch (e) {
    case flexEDNone: table_->setEditTriggers(QAbstractItemView::NoEditTriggers); break;
    case flexEDKbd:
      table_->setEditTriggers(QAbstractItemView::AnyKeyPressed | QAbstractItemView::EditKeyPressed);
      break;
    case flexEDKbdMouse:
      table_->setEditTriggers(QAbstractItemView::AnyKeyPressed | QAbstractItemView::EditKeyPressed |
                              QAbstractItemView::DoubleClicked | QAbstractItemView::SelectedClicked);
      break;
  }
}

bool FlexGrid::CanEdit(int row, int col) {
  if (editable_ == flexEDNone || row < fixedRows_ || col < fixedCols_) return false;
  if (const Column* c = std::as_const(*this).ColumnAt(col); c && !c->editable) return false;
  bool cancel = false;
  BeforeEdit(row, col, cancel);
  if (cancel) return false;
  if (ColDataType(col) != flexDTBoolean) StartEdit(row, col);
  return true;
}

bool FlexGrid::ColTakesInput(int col) const {
  if (col < fixedCols_) return false;
  const Column* c = ColumnAt(col);
  return !c || c->editable || c->overlay;
}
bool FlexGrid::ColEditsInCell(int col) const {
  if (col < fixedCols_) return false;
  const Column* c = ColumnAt(col);
  return !c || c->editable;
}

void FlexGrid::EditCell() {
  const int r = table_->currentRow(), c = table_->currentColumn();
  if (r < 0 || c < 0) return;
  table_->EditNow(table_->model()->index(r, c));
}
bool FlexGrid::IsEditing() const { return table_->Editing(); }

namespace {
QWidget* OpenEditor(FlexTable* t) {
  if (!t->Editing()) return nullptr;
  QWidget* w = t->indexWidget(t->currentIndex());
  if (w) return w;
  for (QWidget* child : t->viewport()->findChildren<QWidget*>(Qt::FindDirectChildrenOnly))
    if (child->isVisible() && (qobject_cast<QLineEdit*>(child) || qobject_cast<QComboBox*>(child) ||
                               child->findChild<QLineEdit*>(QStringLiteral("text"))))
      return child;
  return nullptr;
}
}  // namespace

QString FlexGrid::EditText() const {
  QWidget* w = OpenEditor(table_);
  if (auto* line = qobject_cast<QLineEdit*>(w)) return line->text();
  if (auto* combo = qobject_cast<QComboBox*>(w)) return combo->currentText();
  if (w)
    if (auto* inner = w->findChild<QLineEdit*>(QStringLiteral("text"))) return inner->text();
  return {};
}
void FlexGrid::SetEditText(const QString& text) {
  QWidget* w = OpenEditor(table_);
  if (auto* line = qobject_cast<QLineEdit*>(w)) line->setText(text);
  else if (auto* combo = qobject_cast<QComboBox*>(w)) combo->setCurrentIndex(combo->findText(text));
  else if (w)
    if (auto* inner = w->findChild<QLineEdit*>(QStringLiteral("text"))) inner->setText(text);
}
void FlexGrid::CommitEdit() {
  QWidget* w = OpenEditor(table_);
  if (!w) return;
  table_->setFocus();  // the delegate commits when its editor loses the focus
  if (OpenEditor(table_)) {
    auto* d = table_->itemDelegate();
    d->setModelData(w, table_->model(), table_->currentIndex());
    emit d->closeEditor(w, QAbstractItemDelegate::NoHint);
  }
}

void FlexGrid::CommitEditorText(int row, int col, const QString& text) {
  SetTextMatrix(row, col, text);
  AfterEdit(row, col);
}

int FlexGrid::CellLeft() const {
  const QRect r = table_->visualRect(table_->currentIndex());
  return table_->viewport()->mapTo(widget(), r.topLeft()).x();
}
int FlexGrid::CellTop() const {
  const QRect r = table_->visualRect(table_->currentIndex());
  return table_->viewport()->mapTo(widget(), r.topLeft()).y();
}
int FlexGrid::CellWidth() const { return table_->visualRect(table_->currentIndex()).width(); }
int FlexGrid::CellHeight() const { return table_->visualRect(table_->currentIndex()).height(); }

void FlexGrid::FloatOverCell(Control& c, int row, int col) {
  QWidget* w = c.widget();
  if (!w || row < fixedRows_ || col < fixedCols_) return;
  const QRect cell = table_->visualRect(table_->model()->index(QtRow(row), QtCol(col)));
  QWidget* parent = w->parentWidget();
  const QPoint at = table_->viewport()->mapTo(parent ? parent->window() : table_->window(), cell.topLeft());
  const QPoint local = parent ? parent->mapFrom(parent->window(), at) : at;
  w->setGeometry(QRect(local, cell.size()));
  w->show();
  w->raise();
  if (ColOverlay(col) == &c) floated_ = {&c, row, col, TextMatrix(row, col)};
}

bool FlexGrid::LeaveOverlay(Control& overlay) {
  QWidget* w = overlay.widget();
  if (!w || !w->isVisible() || floated_.overlay != &overlay || floated_.row != Row() || floated_.col != Col()) return false;
  w->hide();
  if (floated_.row < Rows() && TextMatrix(floated_.row, floated_.col) != floated_.text)
    SetTextMatrix(floated_.row, floated_.col, floated_.text);
  table_->TakeFocusBack();
  return true;
}

void FlexGrid::FloatBesideCell(Control& c, int row, int col) {
  QWidget* w = c.widget();
  if (!w || row < fixedRows_ || col < fixedCols_) return;
  QRect cell = table_->visualRect(table_->model()->index(QtRow(row), QtCol(col)));
  // A square as high as the cell, on the side the cell's text ends: the left in a
  // right-to-left grid.
  const int side = cell.height();
  const bool rtl = table_->layoutDirection() == Qt::RightToLeft;
  const QRect beside(rtl ? cell.left() - side : cell.right() + 1, cell.top(), side, side);
  QWidget* parent = w->parentWidget();
  const QPoint at = table_->viewport()->mapTo(parent ? parent->window() : table_->window(), beside.topLeft());
  const QPoint local = parent ? parent->mapFrom(parent->window(), at) : at;
  w->setGeometry(QRect(local, beside.size()));
  w->show();
  w->raise();
}

bool FlexGrid::SetWallPaper(const QString& file) {
  QImageReader reader(file);
  reader.setDecideFormatFromContent(true);
  const QImage img = reader.read();
  if (img.isNull()) return false;
  QPalette p = table_->viewport()->palette();
  p.setBrush(QPalette::Base, QBrush(QPixmap::fromImage(img)));
  table_->viewport()->setPalette(p);
  table_->viewport()->setAutoFillBackground(true);
  hasWallPaper_ = true;
  return true;
}

void FlexGrid::SetSortOnHeaderClick(bool on) {
  table_->horizontalHeader()->setSectionsClickable(on);
  table_->horizontalHeader()->setSortIndicatorShown(on);
}

void FlexGrid::Sort(int col, bool ascending) {
  if (col < fixedCols_) return;
  const Qt::SortOrder order = ascending ? Qt::AscendingOrder : Qt::DescendingOrder;
  table_->cells->sort(QtCol(col), order);
  table_->horizontalHeader()->setSortIndicator(QtCol(col), order);
  ScheduleMerges();
}

// Off while many cells are written: the view hears of them once, when it is switched on.
void FlexGrid::SetRedraw(bool on) {
  if (on && table_->cells->batching) {
    table_->cells->batching = false;
    table_->cells->TellAll();
  }
  table_->cells->batching = !on;
  table_->setUpdatesEnabled(on);
}

}  // namespace forms
