// The journal entry, screen 43: an entry numbered by month, dated, of one money type, with
// its debit and credit lines; browsing, deleting, searching, and saving in one transaction.
// The home spending permission prefills a new entry through the public members.
#pragma once

#include <QDate>
#include <QHash>
#include <QString>
#include <functional>
#include <utility>
#include <vector>

#include "JournalRules.h"
#include "ModFormUtils.h"
#include "ado/recordset.h"
#include "vb/currency.h"
#include "forms/Controls.h"
#include "forms/DTPicker.h"
#include "forms/FlexGrid.h"
#include "forms/Form.h"

namespace fenvaro::ledger {

class FrmDaily : public forms::Form {
 public:
  FrmDaily();
  ~FrmDaily() override;

  static constexpr int kScreen = 43;

  forms::TextBox TxtID{*this, "TxtID"};
  forms::TextBox TxtModFlag{*this, "TxtModFlag"};
  forms::Frame ElastUp{*this, "ElastUp"};
  forms::Label lblMoneyType{ElastUp, "lblMoneyType"};
  forms::ComboBox CmbMoneyType{ElastUp, "CmbMoneyType"};
  forms::CheckBox ChkOpenningRasid{ElastUp, "ChkOpenningRasid"};
  forms::Label lblDate{ElastUp, "lblDate"};
  forms::DTPicker DTDate{ElastUp, "DTDate"};
  forms::Frame FrmNum{ElastUp, "FrmNum"};
  forms::TextBox TxtDlyNo1{FrmNum, "TxtDlyNo1"};
  forms::Label LabMonth{FrmNum, "LabMonth"};
  forms::FlexGrid Flex{*this, "Flex"};
  forms::CommandButton CmdShowDlg{*this, "CmdShowDlg"};
  forms::Frame ElastDN{*this, "ElastDN"};
  forms::CommandButton CmdAddRow{ElastDN, "CmdAddRow"};
  forms::CommandButton CmdDelRow{ElastDN, "CmdDelRow"};
  forms::Label lblTotal{ElastDN, "lblTotal"};
  forms::Label lblMdeen{ElastDN, "lblMdeen"};
  forms::Label lblDaen{ElastDN, "lblDaen"};
  forms::TextBox TxtMdeenTotal{ElastDN, "TxtMdeenTotal"};
  forms::TextBox TxtDaenTotal{ElastDN, "TxtDaenTotal"};
  forms::CommandButton CmdFrist{*this, "CmdFrist"};
  forms::CommandButton CmdPrevious{*this, "CmdPrevious"};
  forms::CommandButton CmdNext{*this, "CmdNext"};
  forms::CommandButton CmdLast{*this, "CmdLast"};
  forms::CommandButton CmdNew{*this, "CmdNew"};
  forms::CommandButton CmdEdit{*this, "CmdEdit"};
  forms::CommandButton CmdDelete{*this, "CmdDelete"};
  forms::CommandButton CmdSave{*this, "CmdSave"};
  forms::CommandButton CmdUndo{*this, "CmdUndo"};
  forms::CommandButton CmdExit{*this, "CmdExit"};
  forms::CommandButton CmdSearch{*this, "CmdSearch"};

  // The spending document that prefilled this entry, marked as followed by the next
  // committed save; 0 when none.
  int MsrofID = 0;
  // What that document spent per expense account when its screen handed it over: the entry
  // follows it only while it still spends these, else it would post an expense the
  // document no longer holds. Empty: nothing to compare.
  std::vector<std::pair<long, vb::Currency>> MsrofAmounts;
  // Raised once an entry that followed a spending document is stored, with that document's
  // key: a window showing the document shows its mark at once.
  forms::Event<long> DocumentFollowed;

  // Public for the screens that work with this one.
  void CmdNew_Click();
  void FindRec(int recID);
  void ComputeValue();
  // Writes the entry on the form recordset's current row, all or nothing.
  enum class WriteResult { Committed, Refused, ConnectionBroken };
  WriteResult FillRecords();

  void CmdSave_Click();
  void CmdEdit_Click();
  void CmdDelete_Click();
  void CmdUndo_Click();
  void CmdExit_Click();
  void CmdSearch_Click();
  void CmdFrist_Click();
  void CmdPrevious_Click();
  void CmdNext_Click();
  void CmdLast_Click();
  void CmdAddRow_Click();
  void CmdDelRow_Click();
  void CmdShowDlg_Click();

  // The column index of a key of the grid.
  int Col(const char* key) const;

  // Tests: runs at the start of every write, so that a test can break the connection there.
  static std::function<void()> WriteFaultForTests;

 protected:
  void Form_Load() override;
  void Form_KeyPress(int& KeyAscii) override;
  void Form_Unload(int& Cancel) override;
  void Form_Resize() override;

 private:
  enum class SaveResult { Done, NeedsReconnect };
  SaveResult SaveOnce();
  bool SetNextDailyNo();
  // Proposes a new number after the date or the money type changed: always for a new
  // entry, for a stored one only when it left its month or money type.
  void RenumberAfterChange();
  // Whether the document `key` still spends `amounts` per expense account.
  static bool PermissionSpends(long key, std::vector<std::pair<long, vb::Currency>> amounts);
  bool NumberTaken();
  // Whether the save would write, move or change a custody account's line in a closed year.
  bool InClosedYear();
  // Whether the stored entry `key` holds a custody account's line in a closed year (it is
  // then neither changed nor deleted).
  static bool StoredInClosedYear(long long key);
  // Whether the save would move a custody account's opening entry into a fiscal year after
  // its own.
  bool OpeningMovedLater();
  void WriteEntry();
  void CancelPendingRow();
  void ShowRecord();
  // Shows the stored entry `recID` (an empty window when there is none); false when it
  // could not be read.
  bool ShowStored(long recID);
  void Browse(const QString& condition);
  void RenumberLines();
  void RefreshMonthLabel();
  void PlaceShowDlg();
  void LookUpTypedCode(int row);
  void BuildAccountList();
  std::vector<JournalLine> Lines() const;
  void TxtModFlag_Change();
  void TxtID_Change();
  void CmbMoneyType_Click();
  int MoneyTypeIndex() const;

  ado::Recordset formRs_;
  QHash<QString, QString> accountCodes_;  // Acc_ID -> Acc_Code of the offered accounts
  bool loading_ = false;
  QString writtenKey_;        // the key of the header the last write wrote
  QDate storedDate_;          // the date and money type of the stored entry shown
  int storedMoneyType_ = -1;
  QString proposedNumber_;    // the number last proposed
  core::UnsavedWork unsaved_{*this, TxtModFlag, [this] { CmdSave_Click(); }};
};

}  // namespace fenvaro::ledger
