// A home's spending permission, screen 40: one document of a home's committee for a year and
// a governorate, issued by its secretariat, with a grid of expense lines (each with its own
// permission number, value, expense account, date, recipient and statement). The save takes
// the committee's next number and tests the committee's balance inside its transaction; the
// button "قيد" hands the document to a new journal entry, whose save marks it followed.
#pragma once

#include <memory>

#include "AutoComplete.h"
#include "DataEntryScreen.h"
#include "forms/DTPicker.h"
#include "forms/DataCombo.h"
#include "forms/FlexGrid.h"

namespace fenvaro::custody {

class FrmPermisionSafeSpendHome : public dataentry::DataEntryScreen {
 public:
  static constexpr int kScreen = 40;

  FrmPermisionSafeSpendHome();

  forms::Frame FramCtrls;
  forms::Label lblHome;
  forms::DataCombo DCombHome;
  forms::Label lblBookNo;
  forms::TextBox txtBookNo;
  forms::Label lblEmp;
  forms::DataCombo DCEmp;
  forms::Label lblPlace;
  forms::DataCombo dcPlace;
  forms::Label lblDate;
  forms::DTPicker DTDate;
  forms::Label lblRecivier;
  forms::TextBox txtRecivier;
  forms::Label lblTotal;
  forms::TextBox TxtTotal;
  forms::CheckBox chkFollow;
  forms::Label lblCode;
  forms::TextBox txtCode;
  forms::FlexGrid Flex;
  forms::DTPicker DTPick;
  forms::FlexGrid flxDaily;
  forms::CommandButton CmdAddBranch;
  forms::CommandButton CmdDelBranch;
  forms::CommandButton CmdUpdate;
  forms::CommandButton cmdDaily;
  forms::CommandButton CmdAddMsroof;

  // Shows the home spending permission of that key (of any home); any other key changes
  // nothing.
  void FindRec(long recID);
  void CmdUpdate_Click();
  void cmdDaily_Click();
  void CmdAddBranch_Click();
  void CmdDelBranch_Click();
  void DCombHome_Change();
  // The lines grid summed into TxtTotal; a line whose value is no amount leaves no total.
  void SumSpendingLines();
  // The work grid of the journal button: one row per expense account, in the order of the
  // account's first line, with the sum of its lines' values.
  void SummariseExpenseAccounts();

  // The date a line's date cell holds ("dd-MM-yyyy"); a null date for anything else.
  static QDate LineDate(const QString& cell);

 protected:
  void Form_Load() override;
  void Form_KeyDown(int& KeyCode, int Shift) override;
  void Form_Unload(int& Cancel) override;
  forms::Frame& EntryFrame() override { return FramCtrls; }
  void ShowFields() override;
  void WriteFields() override {}
  bool CheckFields() override;
  bool Fill_Records(bool isNew) override;
  void NewRecordDefaults() override;
  void FocusFirstField() override { txtCode.SetFocus(); }
  QString MoveQuery(dataentry::BrowseMove move, long key) override;
  void OpenSearch() override;
  void StateChanged(const QString& state) override;
  void AfterStatementDelete() override;
  QString DeleteRefusedInside(long key) override;

 private:
  QString BaseQuery() const;
  bool Editing() const;
  bool Followed() const;
  void ApplyFollowedRule();
  void RenumberLines();
  void FillPlaces(const QString& sql);
  void FillExpenseAccounts();
  void Flex_EnterCell();
  void DTPick_Change();
  void HidePicker(bool restore);
  QString Cell(int row, const char* key) const;
  void SetCell(int row, const char* key, const QString& text);
  // Writes the document (inside the save's transaction) and answers its key.
  long WriteDocument(bool isNew, long oldKey, const QString& bookNo);

  forms::Subscription journalSaved_;  // the journal entry opened by "قيد", while this window lives
  long secretariat_ = 0;     // the secretariat key the save writes
  vb::Currency oldTotal_;    // the total as the shown document was stored
  int pickerRow_ = -1;       // the line whose date cell the picker stands over
  QString pickerOldText_;    // that cell's text when the picker opened
  std::unique_ptr<core::AutoComplete> empTypeAhead_;
};

}  // namespace fenvaro::custody
