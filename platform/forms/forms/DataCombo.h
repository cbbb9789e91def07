#pragma once
// The lookup combo: rows from a row source, a bound column (the key, BoundText) and a
// list field (the shown text, Text).
#include <QString>
#include <QStringList>
#include <memory>
#include <vector>

#include "forms/Control.h"
#include "forms/Form.h"

class QComboBox;

namespace forms {

// Rows a lookup combo shows. The data layer adapts its recordsets to this.
class RowSource {
 public:
  virtual ~RowSource() = default;
  virtual int FieldCount() const = 0;
  virtual QString FieldName(int field) const = 0;
  virtual int RowCount() const = 0;
  virtual QString Text(int row, int field) const = 0;  // a null value reads as ""
  int FieldIndex(const QString& name) const;  // exact name first, then ignoring case; -1 if none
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

  // The rows as the list shows them.
  int ListCount() const { return static_cast<int>(keys_.size()); }
  QString ListText(int row) const { return texts_.value(row); }
  QString ListRowText(int row) const { return shown_.value(row); }  // with its details
  QString ListKey(int row) const { return keys_.value(row); }
  int ListIndex() const;  // the chosen row, -1 when none
  void Clear();           // no rows, no choice
  void DropDown(bool open = true);

  Event<> Change;  // the shown text changed, by the user or by code

 private:
  void Rebuild();
  void ChooseRow(int row);
  int RowOfText(const QString& text) const;

  QComboBox* combo_;
  DataComboStyle style_;
  std::shared_ptr<const forms::RowSource> source_;
  QString boundColumn_;
  QString listField_;
  QString boundText_;
  QStringList keys_;
  QStringList texts_;
  QStringList shown_;  // each row as the list shows it: its text and its details
  QStringList detailFields_;
  bool locked_ = false;
  bool updating_ = false;
};

}  // namespace forms
