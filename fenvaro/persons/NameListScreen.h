// The lists that describe a person (donation natures and statuses, jobs, ways of knowing,
// governorates and districts): one name per row, unique within its list. A screen names
// its table, key, name column, texts and screen number; the ways of knowing and the
// districts add one control each.
#pragma once

#include "DataEntryScreen.h"

namespace fenvaro::persons {

struct NameList {
  int screenId;
  const char* window;        // the window's name
  const char* table;
  const char* keyColumn;
  const char* nameColumn;
  const char* nameBox;       // the name box's control name
  const char* caption;
  const char* label;         // beside the name box
  const char* emptyMessage;  // no name typed
  const char* takenMessage;  // the name is another row's
  bool errorBox = false;     // a failed write shows the error box rather than the failure text
  const char* source = nullptr;  // the browse set, when not the whole table
};

class NameListScreen : public dataentry::DataEntryScreen {
 public:
  forms::Frame FramCtrls;
  forms::Label lblName;
  forms::Label lblStar;
  forms::TextBox NameBox;

 protected:
  explicit NameListScreen(const NameList& list);

  forms::Frame& EntryFrame() override { return FramCtrls; }
  void ShowFields() override;
  void WriteFields() override;
  bool CheckFields() override;
  void FocusFirstField() override { NameBox.SetFocus(); }

  // What a screen shows and writes beyond the name.
  virtual void ShowMore(ado::Recordset& /*rs*/) {}
  virtual void WriteMore(ado::Recordset& /*rs*/) {}
  // Checks that come before the name's (the districts' governorate) and after it.
  virtual bool CheckBefore() { return true; }
  virtual bool CheckAfter() { return true; }
  // The rows the name must differ from ("ParentPlace_ID=3"); empty for the whole table.
  virtual QString NameScope() const { return {}; }
  // The layout row of the name box, under its own control name.
  QString NameRow() const;
  // A refusal as these screens show it: no icon.
  bool RefuseHere(const QString& message, forms::Control* focus) { return Refuse(message, focus, 0); }

  const NameList& list_;
};

}  // namespace fenvaro::persons
