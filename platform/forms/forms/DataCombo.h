#pragma once
// The lookup combo: rows from a row source, a bound column (the key, BoundText) and a
// list field (the shown text, Text).
#include <QString>
#include <QStringList>
#include <memory>
#include <optional>
#include <vector>

#include "forms/Control.h"
#include "forms/Form.h"
#include "forms/RowSource.h"

class QComboBox;

namespace forms {

enum DataComboStyle : int { dbcDropdownCombo = 0, dbcSimpleCombo = 1, dbcDropdownList = 2 };

class DataCombo : public Control {
 public:
  DataCombo(Container& parent, const QString& name, DataComboStyle style = dbcDropdownCombo);

  DataComboStyle Style() const { return style_; }
  void SetStyle(DataComboStyle style);

  std::shared_ptr<const forms::RowSource> Source() const { return source_; }  // the RowSource
  void SetRowSource(std::shared_ptr<const forms::RowSource> source);
  QString BoundColumn() const { return boundColumn_; }
  void SetBoundColumn(const QString& field);
  QString ListField() const { return listField_; }
  void SetListField(const QString& field);
  // Fields shown after the list field in each row, to tell rows of one name apart (a
  // donor's code and home, a branch's bank): "محمد على - 105 - دار الأمل". The shown text
  // (Text) and the typed matching stay the list field alone.
  QStringList DetailFields() const { return detailFields_; }
  void SetDetailFields(const QStringList& fields);

  // The key of the chosen row; setting it chooses the row with that key. A key that no row
  // holds is no choice: nothing shows and the key reads "" (new rows that no longer hold
  // the chosen key end the choice too).
  QString BoundText() const { return boundText_; }
  void SetBoundText(const QString& key);
  // The shown text; a text equal to a row's shown text chooses that row.
  QString Text() const;
  void SetText(const QString& text);
  bool MatchedWithList() const;

  int SelStart() const;
  void SetSelStart(int start);
  int SelLength() const;
  void SetSelLength(int length);
  bool Locked() const { return locked_; }
  void SetLocked(bool locked);

  // The rows as the list shows them, read from the row source as they are asked for.
  int ListCount() const { return source_ ? source_->RowCount() : 0; }
  QString ListText(int row) const;
  QString ListRowText(int row) const;  // with its details
  QString ListKey(int row) const;
  int ListIndex() const;  // the chosen row, -1 when none
  void Clear();           // no rows, no choice
  void DropDown(bool open = true);

  Event<> Change;  // the shown text changed, by the user or by code

 private:
  void Rebuild();
  void ChooseRow(int row);
  int RowOfText(const QString& text) const;
  int RowOfKey(const QString& key) const;  // the first row holding the key, -1 if none
  // The first row, in the list's order, whose shown text begins with `typed`; -1 if none.
  int RowStartingWith(const QString& typed) const;
  // The row holding the key read by the key alone, when the rows can (a long list; the box
  // shows its own text): the row, or none when no row holds it; std::nullopt when they cannot.
  std::optional<std::optional<QStringList>> ReadByKey(const QString& key) const;
  QString UnplacedText(bool details) const;  // the shown text of the row read by its key
  void PlaceChoice();                         // finds the row read by its key in the list

  QComboBox* combo_;
  RowListModel* model_;
  DataComboStyle style_;
  std::shared_ptr<const forms::RowSource> source_;
  QString boundColumn_;
  QString listField_;
  QString boundText_;
  int keyField_ = -1;
  int textField_ = -1;
  // The chosen row as read by its key, while its place in the list is not looked for yet.
  std::optional<QStringList> unplaced_;
  std::vector<int> detailIndexes_;  // the detail fields the row source holds
  mutable RowLookup keys_;
  mutable RowLookup texts_;
  QStringList detailFields_;
  bool locked_ = false;
  bool updating_ = false;
};

}  // namespace forms
