#pragma once
// Rows a list of choices shows (a lookup combo's, a grid column's), read from their source
// as they are asked for: a list of many rows costs nothing per row until a row is shown or
// looked up.
#include <QAbstractListModel>
#include <QHash>
#include <QString>
#include <QStringList>
#include <memory>
#include <optional>
#include <vector>

class QComboBox;

namespace forms {

// How a list is searched for a row.
enum class RowSearch {
  Equal,         // a field holding the value exactly (a key)
  EqualFolded,   // a text equal to the value, letter case ignored
  StartingWith,  // a text beginning with the value, letter case ignored and the text's
                 // trailing blanks dropped; '%' and '*' in the value stand for any run
};

// Rows a list shows. The data layer adapts its recordsets to this.
class RowSource {
 public:
  virtual ~RowSource() = default;
  virtual int FieldCount() const = 0;
  virtual QString FieldName(int field) const = 0;
  virtual int RowCount() const = 0;
  virtual QString Text(int row, int field) const = 0;  // a null value reads as ""
  int FieldIndex(const QString& name) const;  // exact name first, then ignoring case; -1 if none
  // A long list read from its source as it is shown finds a row by asking its source, never
  // by reading its rows: the answer is the first row, in the list's order, that the search
  // meets, -1 for none. A list held whole answers nothing here and is searched row by row;
  // so does any list for a search it cannot answer (std::nullopt).
  virtual bool AnswersSearches() const { return false; }
  virtual std::optional<int> Search(RowSearch how, int field, const QString& value) const {
    (void)how, (void)field, (void)value;
    return std::nullopt;
  }
  // The same search from row `from` on: the first row at or after it that the search meets,
  // -1 for none there. A list that answers only from its first row answers std::nullopt for
  // a later start, and is then searched row by row.
  virtual std::optional<int> SearchFrom(RowSearch how, int field, const QString& value, int from) const {
    return from <= 0 ? Search(how, field, value) : std::nullopt;
  }
  // A long list reads the row holding a key by that key alone, without finding where the row
  // stands in the list, when it can for that field: a key chosen then costs one read, and its
  // place is looked for only when the list itself is shown.
  virtual bool ReadsRowsByKey(int field) const {
    (void)field;
    return false;
  }
  // The fields of the first row, in the list's order, holding `key` in `field`; std::nullopt
  // when no row holds it. Throws when the source fails to answer.
  virtual std::optional<QStringList> RowWithKey(int field, const QString& key) const {
    (void)field, (void)key;
    return std::nullopt;
  }
};

// Rows held in memory.
class TableRowSource : public RowSource {
 public:
  TableRowSource(QStringList fields, std::vector<QStringList> rows)
      : fields_(std::move(fields)), rows_(std::move(rows)) {}
  int FieldCount() const override { return static_cast<int>(fields_.size()); }
  QString FieldName(int field) const override { return fields_.value(field); }
  int RowCount() const override { return static_cast<int>(rows_.size()); }
  QString Text(int row, int field) const override { return rows_.at(row).value(field); }

 private:
  QStringList fields_;
  std::vector<QStringList> rows_;
};

// A list's text as a search by its start compares it: trailing blanks dropped, the rest
// folded as FoldedForSearch folds it.
QString FoldedListText(const QString& text);

// An alef with hamza or madda (أ إ آ ٱ) as the plain alef; any other character as it is.
char16_t PlainAlef(char16_t c);
// An Arabic-Indic digit (٠-٩, ۰-۹) as its digit 0-9; any other character as it is.
char16_t PlainDigit(char16_t c);

// A text as the lists held in memory compare what is typed with their names and numbers:
// letter case folded, each alef as PlainAlef reads it and each digit as PlainDigit does.
// What an Arabic layout types (a name box keeps the plain alef) finds "أغذية" by "اغ" and
// 5501 by "٥٥".
QString FoldedForSearch(const QString& text);
// The rows of a list model whose shown text begins with `typed` as FoldedForSearch compares
// them, from `start` on (round to the top with Qt::MatchWrap), at most `hits` of them (all
// for -1): the look-up a list makes of the letters typed on it.
QModelIndexList MatchStartFolded(const QAbstractItemModel& model, const QModelIndex& start, int role,
                                 const QString& typed, int hits, Qt::MatchFlags flags);

// A row's text as a list shows it: its text field, then each detail field that is not empty
// ("محمد على - 105 - دار الأمل").
QString ShownRowText(const RowSource& rows, int row, int textField, const std::vector<int>& details = {});

// The first row whose value (a key, a shown text) is the one wanted. The first look-up reads
// the rows until it meets it; a second one makes an index of them all, so that a list of
// many rows costs nothing until a row is looked up, and a screen that shows one record reads
// its list once.
class RowLookup {
 public:
  void Forget() {
    first_.clear();
    lookups_ = 0;
    indexed_ = false;
  }
  // value(r) is row r's value; -1 when no row of `rows` has the wanted one.
  template <class Value>
  int Find(const QString& wanted, int rows, Value value) {
    if (!indexed_ && lookups_++ == 0) {
      for (int r = 0; r < rows; ++r)
        if (value(r) == wanted) return r;
      return -1;
    }
    if (!indexed_) {
      indexed_ = true;
      first_.reserve(rows);
      for (int r = 0; r < rows; ++r) {
        const QString v = value(r);
        if (!first_.contains(v)) first_.insert(v, r);  // the first row of a value is the one found
      }
    }
    return first_.value(wanted, -1);
  }

 private:
  QHash<QString, int> first_;
  int lookups_ = 0;
  bool indexed_ = false;
};

// The rows of a combo box's list as its view asks for them: a row's text is read from the
// rows when it is shown, never copied. It belongs to the box and holds what it reads, since
// Qt may destroy the box after whoever filled it.
class RowListModel : public QAbstractListModel {
 public:
  // Becomes the box's list; the box measures no row of a long list to size itself.
  explicit RowListModel(QComboBox* box);
  // Holds the rows it shows until other rows take their place.
  void Reset(std::shared_ptr<const RowSource> rows, int textField, std::vector<int> details = {});
  int rowCount(const QModelIndex& parent = QModelIndex()) const override;
  QVariant data(const QModelIndex& index, int role) const override;
  // The box's own look-up of a text typed in it: rows that answer searches are asked, not
  // read one by one.
  QModelIndexList match(const QModelIndex& start, int role, const QVariant& value, int hits,
                        Qt::MatchFlags flags) const override;

 private:
  QComboBox* box_;
  std::shared_ptr<const RowSource> rows_;
  int textField_ = -1;
  std::vector<int> details_;
};

}  // namespace forms
