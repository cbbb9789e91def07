/*
 * Enters, shows and saves receipts for money deposited in a bank account. The choices form two
 * chains, home to depositor and bank to branch to account: when a combo changes, the one below it
 * is emptied and its list refilled, so keys must be set from the top of a chain downwards. A typed
 * code selects its record in the combo, and a pick from the list writes the code back.
 * Fill_Records gathers the fields into one DepositReceipt, hands it to SaveDepositReceipt, and
 * reads back the key and number before moving the recordset to the saved receipt.
 */
#include "frmInCheqBook.h"

#include <ado/quote.h>
#include <ado/recordset.h>

#include "Amounts.h"
#include "BankLists.h"
#include "LoginState.h"
#include "ModDataBase.h"
#include "ModFormUtils.h"
#include "ModUserPermsion.h"
#include "forms/MsgBox.h"
#include "frmInCheqBookSearch.h"

namespace fenvaro::banks {

namespace {

// Every deposit receipt, in the order they were made; a user bound to a home browses that
// home's receipts only.
dataentry::ScreenSettings settingsInCheqBook() {
  dataentry::ScreenSettings s;
  s.screenId = 33;
  const long home = dataentry::Val(core::CurrentDepID);
  // For a user of home 5 the query ends "where Trans_Type=11 and Dep_ID=5 order by Trans_Head_ID";
  // with 0 or no home, the middle condition falls away. The added pieces need their leading
  // spaces.
  s.source = QStringLiteral("select * from tblTransHeaders where Trans_Type=11") +
             (home > 0 ? QStringLiteral(" and Dep_ID=%1").arg(home) : QString()) +
             QStringLiteral(" order by Trans_Head_ID");
  s.keyColumn = QStringLiteral("Trans_Head_ID");
  s.undo = dataentry::UndoVariant::B;
  s.opening = dataentry::Opening::Empty;
  s.afterSave = dataentry::AfterSave::Browse;
  // Anyone who may open the screen may look a receipt up: the search shows only what the
  // screen itself may show (a home user's own home).
  s.searchNeedsRight = false;
  return s;
}

}  // namespace

frmInCheqBook::frmInCheqBook()
    : DataEntryScreen(QStringLiteral("frmInCheqBook"), settingsInCheqBook()),
      FrameInfo(*this, QStringLiteral("FrameInfo")),
      lblLabel(*this, QStringLiteral("lblLabel"), QStringLiteral("ايصال ايداع البنك")),
      lblDocCode(FrameInfo, QStringLiteral("lblDocCode"), QStringLiteral("رقم الايداع :")),
      txtDocCode(FrameInfo, QStringLiteral("txtDocCode")),
      lblDate(FrameInfo, QStringLiteral("lblDate"), QStringLiteral("تحريرا فى :")),
      DTPick(FrameInfo, QStringLiteral("DTPick")),
      lblHomeCode(FrameInfo, QStringLiteral("lblHomeCode"), QStringLiteral("كود الدار / الإدارة :")),
      txtHomeCode(FrameInfo, QStringLiteral("txtHomeCode")),
      lblHome(FrameInfo, QStringLiteral("lblHome"), QStringLiteral("اسم الدار / الإدارة :")),
      DCombHome(FrameInfo, QStringLiteral("DCombHome")),
      cmdDepts(FrameInfo, QStringLiteral("cmdDepts"), QStringLiteral("...")),
      lblDepositorCode(FrameInfo, QStringLiteral("lblDepositorCode"), QStringLiteral("كود المودع :")),
      txtDepositorCode(FrameInfo, QStringLiteral("txtDepositorCode")),
      lblDepositor(FrameInfo, QStringLiteral("lblDepositor"), QStringLiteral("اسم المودع :")),
      DCombDepositor(FrameInfo, QStringLiteral("DCombDepositor")),
      cmdDepositor(FrameInfo, QStringLiteral("cmdDepositor"), QStringLiteral("...")),
      lblNotes(FrameInfo, QStringLiteral("lblNotes"), QStringLiteral("ملاحظات :")),
      txtNotes(FrameInfo, QStringLiteral("txtNotes")),
      FrameBankInfo(FrameInfo, QStringLiteral("FrameBankInfo"), QStringLiteral(" بيانات البنك : ")),
      lblBankCode(FrameBankInfo, QStringLiteral("lblBankCode"), QStringLiteral("كود البنك :")),
      txtBankCode(FrameBankInfo, QStringLiteral("txtBankCode")),
      lblBankName(FrameBankInfo, QStringLiteral("lblBankName"), QStringLiteral("إسم البنك:")),
      DCBankName(FrameBankInfo, QStringLiteral("DCBankName")),
      cmdBankName(FrameBankInfo, QStringLiteral("cmdBankName"), QStringLiteral("...")),
      lblBankBranchCode(FrameBankInfo, QStringLiteral("lblBankBranchCode"), QStringLiteral("كود فرع البنك :")),
      txtBankBranchCode(FrameBankInfo, QStringLiteral("txtBankBranchCode")),
      lblBankBranch(FrameBankInfo, QStringLiteral("lblBankBranch"), QStringLiteral("فرع البنك :")),
      DCombBankBranch(FrameBankInfo, QStringLiteral("DCombBankBranch")),
      cmdBankBranch(FrameBankInfo, QStringLiteral("cmdBankBranch"), QStringLiteral("...")),
      lblBankAccount(FrameBankInfo, QStringLiteral("lblBankAccount"), QStringLiteral("رقم الحساب:")),
      DCBankAccount(FrameBankInfo, QStringLiteral("DCBankAccount")),
      cmdAccNo(FrameBankInfo, QStringLiteral("cmdAccNo"), QStringLiteral("...")),
      lblTotal(FrameBankInfo, QStringLiteral("lblTotal"), QStringLiteral("المبلغ المودع :")),
      txtTotal(FrameBankInfo, QStringLiteral("txtTotal")),
      lblCurrency(FrameBankInfo, QStringLiteral("lblCurrency"), QStringLiteral("نوع العملة :")),
      DCombCurrency(FrameBankInfo, QStringLiteral("DCombCurrency")),
      cmdCurrency(FrameBankInfo, QStringLiteral("cmdCurrency"), QStringLiteral("... ")),
      lblOnly(FrameBankInfo, QStringLiteral("lblOnly"), QStringLiteral("فقط :")),
      txtNumToAlpha(FrameBankInfo, QStringLiteral("txtNumToAlpha")),
      lblNoMore(FrameBankInfo, QStringLiteral("lblNoMore"), QStringLiteral("لاغير")),
      CmdUpdate(*this, QStringLiteral("CmdUpdate"), QStringLiteral("تحديث")) {
  SetCaption(QStringLiteral("ايصال ايداع للبنك"));
  lblLabel.SetFontBold(true);
  txtNumToAlpha.SetLocked(true);
  for (forms::TextBox* t : {&txtHomeCode, &txtDepositorCode, &txtBankCode, &txtBankBranchCode})
    t->KeyPress += [](int& k) { k = core::KeyFilter(core::kCode, k); };

  // The depositor belongs to the home, so the old choice is dropped before the list is refilled
  // for the new home.
  DCombHome.Change += [this] {
    DCombDepositor.SetText(QString());
    FillDepositors();
  };
  // Change looks after the list below, while Click, a pick by the user, looks up the code that
  // goes with the chosen record.
  DCombHome.Click += [this] {
    txtHomeCode.SetText(LookUp(QStringLiteral("select * from tblDepartment where Dep_ID=%1").arg(KeyOf(DCombHome)), "Dep_Code"));
  };
  // Empties the code so that the former depositor's code does not stay beside a new name.
  DCombDepositor.Change += [this] { txtDepositorCode.SetText(QString()); };
  DCombDepositor.Click += [this] {
    txtDepositorCode.SetText(
        LookUp(QStringLiteral("select * from tblEmployees where Emp_ID=%1").arg(KeyOf(DCombDepositor)), "Emp_Code"));
  };
  // A new bank makes the chosen branch void. The branch combo's own Change handler does the same
  // one step further down, for the account.
  DCBankName.Change += [this] {
    DCombBankBranch.SetText(QString());
    FillBankBranches(KeyOf(DCBankName));
  };
  DCBankName.Click += [this] {
    txtBankCode.SetText(LookUp(QStringLiteral("select * from tblBank where Bank_ID=%1").arg(KeyOf(DCBankName)), "Bank_Code"));
  };
  DCombBankBranch.Change += [this] {
    DCBankAccount.SetText(QString());
    FillBankAccounts(KeyOf(DCombBankBranch));
  };
  DCombBankBranch.Click += [this] {
    txtBankBranchCode.SetText(LookUp(
        QStringLiteral("select * from tblBankBranch where BankBranch_ID=%1").arg(KeyOf(DCombBankBranch)), "BankBranch_Code"));
  };
  // The amount in words ends with the currency's name, so a change of currency must rebuild it
  // just as a change of amount does.
  DCombCurrency.Change += [this] { txtTotal_Change(); };
  txtTotal.Change += [this] { txtTotal_Change(); };
  core::AmountBox(txtTotal);

  // A typed code chooses its record; the focus moves on once no longer code could be meant.
  struct CodeField {
    forms::TextBox* field;
    forms::DataCombo* combo;
    const char* table;
    const char* codeColumn;
    const char* keyColumn;
    // A function rather than a finished string: the home or bank has to be read when a code is
    // typed, not when the form is built and nothing is chosen yet.
    std::function<QString()> within;
  };
  // Homes and banks are searched as a whole, but an employee's code is sought only within the
  // chosen home and a branch's code only within the chosen bank.
  const CodeField codes[] = {
      {&txtHomeCode, &DCombHome, "tblDepartment", "Dep_Code", "Dep_ID", [] { return QString(); }},
      {&txtDepositorCode, &DCombDepositor, "tblEmployees", "Emp_Code", "Emp_ID",
       [this] { return QStringLiteral("Dep_ID=%1").arg(KeyOf(DCombHome)); }},
      {&txtBankCode, &DCBankName, "tblBank", "Bank_Code", "Bank_ID", [] { return QString(); }},
      {&txtBankBranchCode, &DCombBankBranch, "tblBankBranch", "BankBranch_Code", "BankBranch_ID",
       [this] { return QStringLiteral("Bank_ID=%1").arg(KeyOf(DCBankName)); }},
  };
  // The handler keeps its own copy of the entry, because the codes array ends with the
  // constructor. The pointers in the copy stay good, as they lead to members of the form.
  for (const CodeField& c : codes)
    c.field->KeyUp += [c](int&, int) {
      const QString code = c.field->Text().trimmed();
      const QString table = QString::fromLatin1(c.table);
      const QString typed = c.field->Text();
      // The key comes back as text, "0" when no record has the code. It is bound even then, so the
      // combo does not keep a record that the typed code no longer names.
      const QString key = KeyOfCode(table, c.codeColumn, c.keyColumn, code, c.within());
      c.combo->SetBoundText(key);
      c.field->SetText(typed);  // the combo's own change may empty a code field
      // If codes 1 and 12 both exist, typing 1 selects its record but leaves the focus in the box,
      // since a 2 may follow; after 12, with no longer code starting that way, the focus goes to
      // the combo.
      if (key != QLatin1String("0") && CodeIsWhole(table, c.codeColumn, code, c.within())) c.combo->SetFocus();
    };

  // Pairs each button with the number of the screen it opens; 2 is the screen id that
  // FrmBanksAccountNo gives itself. Bank and branch share one screen.
  const std::pair<forms::CommandButton*, int> opens[] = {
      {&cmdDepts, 3}, {&cmdDepositor, 4}, {&cmdBankName, 1}, {&cmdBankBranch, 1}, {&cmdAccNo, 2}};
  for (const auto& [button, screen] : opens)
    button->Click += [screen] { core::CheckPermission(3, screen, false); };
  CmdUpdate.Click += [this] { CmdUpdate_Click(); };
  CmdUndo.Click += [this] {
    TxtID.SetText(QStringLiteral("a"));
    core::ClearControls(*this);
  };
  // The amount in words is read whole, for an amount of millions too.
  core::MakeRoomForAmountWords(txtNumToAlpha);

  FrameBankInfo.Arrange(R"(lblBankCode txtBankCode . lblBankName DCBankName cmdBankName
                           lblBankBranchCode txtBankBranchCode . lblBankBranch DCombBankBranch cmdBankBranch
                           . . . lblBankAccount DCBankAccount cmdAccNo
                           lblTotal txtTotal . lblCurrency DCombCurrency cmdCurrency
                           lblOnly txtNumToAlpha:4 lblNoMore)");
  FrameInfo.Arrange(R"(lblDocCode txtDocCode . lblDate DTPick .
                       lblHomeCode txtHomeCode . lblHome DCombHome cmdDepts
                       lblDepositorCode txtDepositorCode . lblDepositor DCombDepositor cmdDepositor
                       lblNotes txtNotes:5
                       FrameBankInfo:6)");
  Arrange(R"(lblLabel
             FrameInfo
             >cmdNew CmdEdit cmdSave CmdUndo CmdDelete CmdSearch cmdExit CmdUpdate
             >CmdFrist CmdPrevious CmdNext CmdLast)");
}

// The same test as in settingsInCheqBook. The two must agree, or the home fixed on the form could
// differ from the one whose receipts are browsed.
bool frmInCheqBook::HomeFixed() const { return dataentry::Val(core::CurrentDepID) > 0; }

void frmInCheqBook::FillHomes() { FillList(DCombHome, QStringLiteral("select * from tblDepartment"), "Dep_ID", "Dep_Name"); }
// Reads the home from the combo, so the home must be set before this is called. With none chosen,
// the key is 0 and the list is asked for employees of Dep_ID 0.
void frmInCheqBook::FillDepositors() {
  FillList(DCombDepositor, QStringLiteral("select * from tblEmployees where Dep_ID = %1").arg(KeyOf(DCombHome)), "Emp_ID",
           "Emp_Name");
}
// The view is read by branch, so distinct folds a bank with three branches into one entry. It
// applies to name and key together, which keeps two banks of the same name apart.
void frmInCheqBook::FillBanks() {
  FillList(DCBankName, QStringLiteral("select distinct(Bank_Name) as BankName,Bank_ID from VWBankBranchDetails"), "Bank_ID",
           "BankName");
}
void frmInCheqBook::FillBankBranches(long bank) {
  FillList(DCombBankBranch, QStringLiteral("Select * from VWBankBranchDetails where Bank_ID=%1").arg(bank), "BankBranch_ID",
           "BankBranch_Name");
}
void frmInCheqBook::FillBankAccounts(long branch) {
  FillList(DCBankAccount, QStringLiteral("select * from VWBanckAccountNoDetails where BankBranch_ID=%1").arg(branch),
           "BankBranchAccNoID", "BankBranchAccNo");
}

void frmInCheqBook::Form_Load() {
  Resize(860, 580);
  // Without a connection neither the lists nor the base class's loading are attempted.
  if (!ConnOpen()) return;
  DTPick.SetValue(QDate::currentDate());
  // The lists are filled before a key is bound to them, as a combo can show only an entry it
  // holds.
  FillHomes();
  FillBanks();
  FillList(DCombCurrency, QStringLiteral("select * from tblCurrencies"), "Cur_ID", "Cur_Name");
  DataEntryScreen::Form_Load();
  // Done after the base class has loaded and before cmdNew_Click below, so that a new receipt
  // already starts with the user's home in place.
  if (HomeFixed()) {
    // The home and its code both stay as the user's own.
    DCombHome.SetBoundText(core::CurrentDepID);
    DCombHome.SetEnabled(false);
    DCombHome.SetTag(QStringLiteral("not"));
    txtHomeCode.SetEnabled(false);
    txtHomeCode.SetTag(QStringLiteral("not"));
  }
  // A user who has the permission tested here lands directly in a new receipt; for others the
  // screen stays as the base class opened it.
  if (core::CheckPermission(4, Settings().screenId, false)) cmdNew_Click();
}

void frmInCheqBook::Form_Unload(int& Cancel) {
  // Find may give no window, in which case there is nothing to close; OpenSearch uses Instance
  // instead because it needs one to show. The search is closed before the base class is asked, so
  // it is gone even if the unload is then cancelled.
  if (auto* search = forms::Form::Find<frmInCheqBookSearch>()) search->Unload();
  DataEntryScreen::Form_Unload(Cancel);
}

void frmInCheqBook::StateChanged(const QString& state) {
  // The number can be typed only while editing a stored receipt. For a new one the box is locked
  // and filled from the saved receipt in Fill_Records.
  txtDocCode.SetLocked(state != QLatin1String("E"));
}

void frmInCheqBook::OpenSearch() { forms::Form::Instance<frmInCheqBookSearch>().Show(); }

void frmInCheqBook::CmdUpdate_Click() {
  // The keys are noted before any list is refilled, because refilling and the Change handlers it
  // may set off can lose the selections.
  const QString home = QString::number(KeyOf(DCombHome)), depositor = QString::number(KeyOf(DCombDepositor)),
                bank = QString::number(KeyOf(DCBankName)), branch = QString::number(KeyOf(DCombBankBranch)),
                account = QString::number(KeyOf(DCBankAccount));
  FillHomes();
  // Each choice is restored before the list below it is filled: FillDepositors reads the home from
  // its combo, and the branch and account lists likewise take the key now selected above them.
  DCombHome.SetBoundText(home);
  FillDepositors();
  DCombDepositor.SetBoundText(depositor);
  FillBanks();
  DCBankName.SetBoundText(bank);
  FillBankBranches(KeyOf(DCBankName));
  DCombBankBranch.SetBoundText(branch);
  FillBankAccounts(KeyOf(DCombBankBranch));
  DCBankAccount.SetBoundText(account);
}

void frmInCheqBook::txtTotal_Change() {
  // Emptied first, so that an amount that cannot be put into words leaves the box blank instead of
  // showing the words of the previous amount.
  txtNumToAlpha.SetText(QString());
  if (txtTotal.Text().isEmpty()) return;
  const QString words = AmountWords(txtTotal.Text());
  if (!words.isEmpty()) txtNumToAlpha.SetText(words + QLatin1Char(' ') + DCombCurrency.Text().trimmed());
}

void frmInCheqBook::ShowFields() {
  ado::Recordset& rs = FormRecordset();
  const long key = dataentry::Val(rs("Trans_Head_ID").toString());
  TxtID.SetText(rs("Trans_Head_ID").toString());
  txtDocCode.SetText(rs("Trans_Code").toString());
  // The home goes in before the depositor, whose box and list are reset when the home changes.
  DCombHome.SetBoundText(rs("Dep_ID").toString());
  txtNotes.SetText(rs("HeadNotes").toString());
  // A stored date that is missing or unreadable leaves the picker as it stands.
  if (const QDate d = DateOf(rs("Trans_Date").Value()); d.isValid()) DTPick.SetValue(d);
  ado::Recordset dep = core::Conn.Execute(QStringLiteral("select * from tblDetailsDep where Trans_Header_ID=%1").arg(key));
  if (!dep.Eof()) DCombDepositor.SetBoundText(dep("Dep_Employee_ID").toString());
  ado::Recordset money = core::Conn.Execute(QStringLiteral("select * from tblTransDetailsMoney where Trans_Header_ID=%1").arg(key));
  if (money.Eof()) return;
  // Bank, branch, account, in this order: setting a bank empties the branch and refills its list,
  // and setting a branch does so for the account. In reverse order, the keys set first would be
  // wiped.
  DCBankName.SetBoundText(money("Bank_ID").toString());
  DCombBankBranch.SetBoundText(money("Bank_Branch_ID").toString());
  DCBankAccount.SetBoundText(money("Bank_Account_ID").toString());
  txtTotal.SetText(money("Donation_Money").toString());
  DCombCurrency.SetBoundText(money("Currency_Type_ID").toString());
}

bool frmInCheqBook::CheckFields() {
  // The checks follow the form from the top, so the message and the focus go to the first field
  // that is lacking.
  if (KeyOf(DCombHome) == 0) return Refuse(QStringLiteral("يرجى اختيار اسم الدار"), &DCombHome);
  if (KeyOf(DCombDepositor) == 0) return Refuse(QStringLiteral("يرجى اختيار اسم المودع"), &DCombDepositor);
  if (KeyOf(DCBankName) == 0) return Refuse(QStringLiteral("يرجى اختيار اسم البنك"), &DCBankName);
  if (KeyOf(DCombBankBranch) == 0) return Refuse(QStringLiteral("يرجى اختيار اسم فرع البنك"), &DCombBankBranch);
  if (KeyOf(DCBankAccount) == 0) return Refuse(QStringLiteral("يرجى اختيار رقم حساب البنك"), &DCBankAccount);
  // An empty amount and one that is not a number get different messages; in the second case the
  // box is also emptied, ready for retyping.
  if (txtTotal.Text().trimmed().isEmpty()) return Refuse(QStringLiteral("يرجى ادخال قيمة الإيداع"), &txtTotal);
  if (!core::ReadFilledAmount(txtTotal.Text())) {
    txtTotal.SetText(QString());
    return Refuse(QStringLiteral("يرجى ادخال قيمة الإيداع بقيمة عددية"), &txtTotal);
  }
  if (KeyOf(DCombCurrency) == 0) return Refuse(QStringLiteral("يرجى اختيار نوع العملة"), &DCombCurrency);
  return true;
}

bool frmInCheqBook::Fill_Records(bool isNew) {
  if (!ConnOpen()) {
    Say(dataentry::text::SaveFailed);
    return false;
  }
  DepositReceipt r;
  // Key 0 marks a receipt not stored yet; an edited one keeps the key of the record on show.
  r.key = isNew ? 0 : ShownKey();
  r.code = txtDocCode.Text().trimmed();
  r.date = DTPick.Value();
  r.home = KeyOf(DCombHome);
  r.depositor = KeyOf(DCombDepositor);
  r.bank = KeyOf(DCBankName);
  r.branch = KeyOf(DCombBankBranch);
  r.account = KeyOf(DCBankAccount);
  r.currency = KeyOf(DCombCurrency);
  // CheckFields refuses an amount that cannot be read, so the default value is a mere fallback.
  r.amount = core::ReadAmount(txtTotal.Text()).value_or(vb::Currency());
  r.notes = txtNotes.Text();
  r.userId = core::CurrentUserID;
  try {
    SaveDepositReceipt(core::Conn, r);
  } catch (const std::exception&) {
    Say(dataentry::text::SaveFailed);
    return false;
  }
  // The number and key are taken from r after the save, which is how a new receipt gets its own in
  // place of the empty code and the 0 it went in with.
  txtDocCode.SetText(r.code);
  TxtID.SetText(QString::number(r.key));
  // The receipt is already stored at this point. A failure to reread the recordset is therefore
  // passed over: reporting it as a failed save would lead the user to enter the same deposit
  // twice.
  try {
    ado::Recordset& rs = FormRecordset();
    // The recordset does not hold a new receipt until it is read again. Requery also returns to
    // the first row, so Find searches all of it.
    rs.Requery();
    rs.Find(QStringLiteral("Trans_Head_ID=%1").arg(r.key));
  } catch (const std::exception&) {
  }
  Say(dataentry::text::Saved);
  return true;
}

}  // namespace fenvaro::banks
