#pragma once
// The date picker: a custom display format, and optionally a check box whose unticked
// state is "no date" (Value is null).
#include <QDate>
#include <QString>

#include "forms/Control.h"
#include "forms/Form.h"

class QCheckBox;
class QDateEdit;

namespace forms {

class DTPicker : public Control {
 public:
  DTPicker(Container& parent, const QString& name);

  // A null date when the check box is unticked.
  QDate Value() const;
  // A null date unticks the check box (only a picker with the check box can be empty).
  void SetValue(const QDate& date);
  bool CheckBox() const { return checkBox_; }
  void SetCheckBox(bool on);
  QString CustomFormat() const;
  void SetCustomFormat(const QString& format);  // "yyyy/MM/dd", "MM/yyyy", "yyyy /MMMM", ...
  QString Text() const;  // the date as shown, "" when empty
  // The dates typing may give (from 1900 to ten years ahead unless narrowed here): a date typed
  // outside is refused with a word, as is one the calendar has not (31/02), never fitted.
  void SetMinDate(const QDate& d);
  void SetMaxDate(const QDate& d);
  void DropDown();

  Event<> Change;

 private:
  QCheckBox* check_;
  QDateEdit* edit_;
  QWidget* box_;  // the same box, as the typing it takes
  bool checkBox_ = false;
  bool updating_ = false;
};

}  // namespace forms
