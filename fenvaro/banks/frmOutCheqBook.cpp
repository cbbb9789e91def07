/*
 * Edits outgoing cheque vouchers: a header with the payee, the signatories and the bank account,
 * and a grid with one cheque on each line. The lists depend on each other, payee kind to payee to
 * staff and bank to branch to account, so a voucher is put on the screen in that order. Showing
 * one reads its header, signatories and lines from separate tables. Saving checks the controls,
 * gathers them into a ChequeVoucher, and writes the stored keys back to the grid, so that the next
 * save is an edit of the same lines. TxtModFlag tells a new voucher from an edit and from
 * browsing.
 */
#include "frmOutCheqBook.h"

#include <QWidget>
#include <ado/quote.h>
#include <ado/recordset.h>

#include <set>

#include "Amounts.h"
#include "BankGrid.h"
#include "BankLists.h"
#include "LoginState.h"
#include "ModDataBase.h"
#include "ModFormUtils.h"
#include "ModUserPermsion.h"
#include "forms/MsgBox.h"

namespace fenvaro::banks {

namespace {

// Due dates are kept in the grid as text and parsed back with this same format, as in 2024/03/05.
// A cell written in another format would not parse, and CheckFields would refuse its line.
const QString kDateFormat = QStringLiteral("yyyy/MM/dd");
// The parent under which suppliers paid by cheque have their accounts: the supplier register
// makes them there.
const QString kSupplierAccounts = QStringLiteral("2206");

dataentry::ScreenSettings settingsOutCheqBook() {
  dataentry::ScreenSettings s;
  s.screenId = 34;
  // A voucher is read by a query of its own for every move: a save or a search does not
  // read every voucher there is again.
  s.table = QStringLiteral("tblTransHeaders");
  s.keyColumn = QStringLiteral("Trans_Head_ID");
  s.records = dataentry::RecordSource::OneRowQueries;
  // tblTransHeaders also holds other kinds of transaction, such as the bank deposits under type
  // 11. This condition keeps them out of the moves between records.
  s.scope = QStringLiteral("Trans_Type=8");
  s.undo = dataentry::UndoVariant::B;
  s.opening = dataentry::Opening::ShowFirst;
  s.afterSave = dataentry::AfterSave::Browse;
  s.failure = dataentry::SaveFailure::ErrorBox;
  return s;
}

// The position in this array is the payee kind used throughout: it is compared with the stored
// Reciever_Type, chooses the payee list, and is the expense category to load. Reordering the
// entries would show stored vouchers under the wrong kind.
const char* const kPayeeKinds[] = {"دار / إدارة",    "مورد",           "مستفيد من العاملين", "مستفيد من  غير العاملين",
                                   "خدمات للعاملين", "خدمات غير العاملين"};

QString CellOutCheqBook(const forms::FlexGrid& g, int row, const char* key) { return g.TextMatrix(row, QString::fromLatin1(key)); }

}  // namespace

// Lays out the screen and connects the events. Nothing is read from the database here: the lists
// wait for Form_Load, which first tests the connection.
frmOutCheqBook::frmOutCheqBook()
    : DataEntryScreen(QStringLiteral("frmOutCheqBook"), settingsOutCheqBook()),
      FrameInfo(*this, QStringLiteral("FrameInfo")),
      lblCode(FrameInfo, QStringLiteral("lblCode"), QStringLiteral("رقم الايصال :")),
      TxtCode(FrameInfo, QStringLiteral("TxtCode")),
      lblDate(FrameInfo, QStringLiteral("lblDate"), QStringLiteral("تحريرا فى :")),
      DTPick(FrameInfo, QStringLiteral("DTPick")),
      lblTypes(FrameInfo, QStringLiteral("lblTypes"), QStringLiteral("نوع المنتفع :")),
      cmbTypes(FrameInfo, QStringLiteral("cmbTypes")),
      lblHome(FrameInfo, QStringLiteral("lblHome"), QStringLiteral("إسم المنتفع:")),
      DCombHome(FrameInfo, QStringLiteral("DCombHome")),
      cmdDepts(FrameInfo, QStringLiteral("cmdDepts"), QStringLiteral("...")),
      lblReciever(FrameInfo, QStringLiteral("lblReciever"), QStringLiteral("المستلم :")),
      DCombReciever(FrameInfo, QStringLiteral("DCombReciever")),
      cmdDeptEmployee(FrameInfo, QStringLiteral("cmdDeptEmployee"), QStringLiteral("...")),
      lblManager(FrameInfo, QStringLiteral("lblManager"), QStringLiteral("المدير المسئول :")),
      DCombManager(FrameInfo, QStringLiteral("DCombManager")),
      cmdDeptManager(FrameInfo, QStringLiteral("cmdDeptManager"), QStringLiteral("...")),
      lblAccManager(FrameInfo, QStringLiteral("lblAccManager"), QStringLiteral("مدير الحسابات :")),
      DCombAccManager(FrameInfo, QStringLiteral("DCombAccManager")),
      cmdManager(FrameInfo, QStringLiteral("cmdManager"), QStringLiteral("...")),
      lblReviseManager(FrameInfo, QStringLiteral("lblReviseManager"), QStringLiteral(" مدير المراجعة :")),
      DCombReviseManager(FrameInfo, QStringLiteral("DCombReviseManager")),
      cmdAddRevisor(FrameInfo, QStringLiteral("cmdAddRevisor"), QStringLiteral("...")),
      lblFinancialManager(FrameInfo, QStringLiteral("lblFinancialManager"), QStringLiteral("المدير المالى :")),
      DCombFinancialManager(FrameInfo, QStringLiteral("DCombFinancialManager")),
      CmdAddEmp(FrameInfo, QStringLiteral("CmdAddEmp"), QStringLiteral("...")),
      lblBankCode(FrameInfo, QStringLiteral("lblBankCode"), QStringLiteral("كود البنك :")),
      txtBankCode(FrameInfo, QStringLiteral("txtBankCode")),
      lblBankName(FrameInfo, QStringLiteral("lblBankName"), QStringLiteral("إسم البنك:")),
      DCBankName(FrameInfo, QStringLiteral("DCBankName")),
      cmdBankName(FrameInfo, QStringLiteral("cmdBankName"), QStringLiteral("...")),
      lblBankBranchCode(FrameInfo, QStringLiteral("lblBankBranchCode"), QStringLiteral("كود فرع البنك :")),
      txtBankBranchCode(FrameInfo, QStringLiteral("txtBankBranchCode")),
      lblBankBranch(FrameInfo, QStringLiteral("lblBankBranch"), QStringLiteral("فرع البنك :")),
      DCombBankBranch(FrameInfo, QStringLiteral("DCombBankBranch")),
      cmdBankBranch(FrameInfo, QStringLiteral("cmdBankBranch"), QStringLiteral("...")),
      lblBankAccount(FrameInfo, QStringLiteral("lblBankAccount"), QStringLiteral("رقم الحساب:")),
      DCBankAccount(FrameInfo, QStringLiteral("DCBankAccount")),
      cmdAccNo(FrameInfo, QStringLiteral("cmdAccNo"), QStringLiteral("...")),
      lblCurrency(FrameInfo, QStringLiteral("lblCurrency"), QStringLiteral("نوع العملة :")),
      DCombCurrency(FrameInfo, QStringLiteral("DCombCurrency")),
      cmdCurrency(FrameInfo, QStringLiteral("cmdCurrency"), QStringLiteral("... ")),
      lblNotes(FrameInfo, QStringLiteral("lblNotes"), QStringLiteral("ملاحظات :")),
      txtNotes(FrameInfo, QStringLiteral("txtNotes")),
      VSGrid(FrameInfo, QStringLiteral("VSGrid")),
      DTPickEarn(FrameInfo, QStringLiteral("DTPickEarn")),
      CmdAddBranch(FrameInfo, QStringLiteral("CmdAddBranch"), QStringLiteral("+")),
      CmdDelBranch(FrameInfo, QStringLiteral("CmdDelBranch"), QStringLiteral("x")),
      lblTotal(FrameInfo, QStringLiteral("lblTotal"), QStringLiteral("المجموع :")),
      txtTotal(FrameInfo, QStringLiteral("txtTotal")),
      lblOldValue(FrameInfo, QStringLiteral("lblOldValue"), QStringLiteral("القيمة السابقة")),
      TxtOldValue(FrameInfo, QStringLiteral("TxtOldValue")),
      lblMoneyAlpha(FrameInfo, QStringLiteral("lblMoneyAlpha"), QStringLiteral("فقط :")),
      txtMoneyAlpha(FrameInfo, QStringLiteral("txtMoneyAlpha")),
      lblOnly(FrameInfo, QStringLiteral("lblOnly"), QStringLiteral("لاغير")),
      txtDepID(FrameInfo, QStringLiteral("txtDepID")),
      CmdUpdate(*this, QStringLiteral("CmdUpdate"), QStringLiteral("تحديث")) {
  SetCaption(QStringLiteral("حافظة شيكات صادرة"));
  CmdSearch.SetVisible(false);
  txtDepID.SetVisible(false);
  for (const char* k : kPayeeKinds) cmbTypes.AddItem(QString::fromUtf8(k));
  cmbTypes.SetTag(QStringLiteral("not"));
  txtTotal.SetLocked(true);
  txtMoneyAlpha.SetLocked(true);
  TxtOldValue.SetLocked(true);
  CmdAddBranch.SetToolTipText(QStringLiteral("إضافة فرع "));
  CmdDelBranch.SetToolTipText(QStringLiteral("حذف فرع"));
  DTPickEarn.SetCustomFormat(kDateFormat);
  DTPickEarn.SetVisible(false);
  // The last four columns hold the state of a line and not input: RsID is the key of its stored
  // row, blank until it has one; ReciverAcc_ID is worked out at saving; OldValue is the amount
  // last stored; ModFlag is N for a new line and E for a stored one.
  SetUpGrid(VSGrid,
            {{"Serial", "م", 510},
             {"Value", "القيمة", 1095},
             {"CheqNo", "رقم الشيك", 1170},
             {"EarnDate", "تاريخ الإستحقاق", 1305},
             {"MsroofType", "نوع المنصرف", 2115},
             {"Note", "البيان", 2205, true},
             {"RsID", "RsID", 960, true},
             {"ReciverAcc_ID", "ReciverAcc_ID", 960, true},
             {"OldValue", "OldValue", 960, true},
             {"ModFlag", "ModFlag", 960, true}},
            350);
  VSGrid.SetRows(2);
  VSGrid.SetExtendLastCol(true);
  // The due date is chosen with the picker laid over its cell, never typed.
  VSGrid.SetColEditable(VSGrid.ColIndex(QStringLiteral("EarnDate")), false);
  VSGrid.SetColOverlay(VSGrid.ColIndex(QStringLiteral("EarnDate")), DTPickEarn);
  // Amounts show grouped in thousands, as every amount on screen does.
  core::AmountColumn(VSGrid, QStringLiteral("Value"), false);

  cmbTypes.Click += [this] { cmbTypes_Click(); };
  DCombHome.Change += [this] { DCombHome_Change(); };
  DCBankName.Change += [this] { DCBankName_Change(); };
  DCombBankBranch.Change += [this] { DCombBankBranch_Change(); };
  for (forms::TextBox* t : {&TxtCode, &txtBankCode, &txtBankBranchCode}) core::FilterInput(*t, core::kCode);
  // The codes are looked up on KeyUp because the text box then already contains the key just
  // pressed.
  txtBankCode.KeyUp += [this](int&, int) { txtBankCode_KeyUp(); };
  txtBankBranchCode.KeyUp += [this](int&, int) { txtBankBranchCode_KeyUp(); };
  CmdAddBranch.Click += [this] { CmdAddBranch_Click(); };
  CmdDelBranch.Click += [this] { CmdDelBranch_Click(); };
  CmdUpdate.Click += [this] { CmdUpdate_Click(); };
  // Undo leaves an empty screen: the voucher shown comes back with the next move.
  CmdUndo.Click += [this] {
    TxtID.SetText(QStringLiteral("a"));
    core::ClearControls(*this);
    // The picker floats over a grid cell, so it has to be hidden as well when the grid is emptied.
    DTPickEarn.SetVisible(false);
  };
  const std::pair<forms::CommandButton*, int> opens[] = {
      {&cmdBankName, 1},     {&cmdBankBranch, 1},  {&cmdAccNo, 2},  {&cmdDeptEmployee, 4},
      {&cmdDeptManager, 4},  {&cmdManager, 4},     {&CmdAddEmp, 4}, {&cmdAddRevisor, 4}};
  // The screen number is copied into each handler, because the table of buttons is local to the
  // constructor and is gone when a button is clicked.
  for (const auto& [button, screen] : opens)
    button->Click += [screen] { core::CheckPermission(3, screen, false); };

  VSGrid.RowColChange += [this] { PlaceDatePicker(); };
  // The expense type cell is read as a Msroof_ID number. Without a loaded list there is no such
  // number to choose, so the edit is refused.
  VSGrid.BeforeEdit += [this](int, int col, bool& cancel) {
    if (VSGrid.ColKey(col) == QLatin1String("MsroofType") && !expenseListLoaded_) cancel = true;
  };
  // Both amount columns feed the totals under the grid. RecomputeTotal writes to text boxes and
  // not to cells, so it does not set off this handler again.
  VSGrid.CellChanged += [this](int, int col) {
    const QString key = VSGrid.ColKey(col);
    if (key == QLatin1String("Value")) RecomputeTotal();
    if (key == QLatin1String("OldValue")) RecomputeTotal();
  };
  VSGrid.KeyPressEdit += [this](int, int col, int& key) {
    const QString k = VSGrid.ColKey(col);
    if (k == QLatin1String("Value")) key = core::KeyFilter(core::kAmount, key);
    if (k == QLatin1String("CheqNo")) key = core::KeyFilter(core::kCode, key);
  };
  // The picker's value is also set by code, when the form loads and when the picker is placed over
  // a cell. The test for editing and for a real row keeps such changes from writing a date into a
  // voucher that is only being viewed.
  DTPickEarn.Change += [this] {
    const int row = VSGrid.Row();
    if (Editing() && row >= 1 && row < VSGrid.Rows())
      VSGrid.SetTextMatrix(row, QStringLiteral("EarnDate"), DTPickEarn.Value().toString(kDateFormat));
  };

  // Each row of this frame adds up to nine cells, a dot being one empty cell and a colon giving
  // the number of cells taken. In the last row lblMoneyAlpha takes 1, txtMoneyAlpha 7 and lblOnly
  // 1. A control added to a row has to keep that sum.
  FrameInfo.Arrange(R"(lblCode TxtCode . lblDate DTPick . lblTypes cmbTypes .
                       lblHome DCombHome cmdDepts lblReciever DCombReciever cmdDeptEmployee lblManager DCombManager cmdDeptManager
                       lblAccManager DCombAccManager cmdManager lblReviseManager DCombReviseManager cmdAddRevisor lblFinancialManager DCombFinancialManager CmdAddEmp
                       lblBankCode txtBankCode . lblBankName DCBankName cmdBankName lblBankBranchCode txtBankBranchCode .
                       lblBankBranch DCombBankBranch cmdBankBranch lblBankAccount DCBankAccount cmdAccNo lblCurrency DCombCurrency cmdCurrency
                       lblNotes txtNotes:8
                       VSGrid:9
                       CmdAddBranch CmdDelBranch . lblTotal txtTotal . lblOldValue TxtOldValue .
                       lblMoneyAlpha txtMoneyAlpha:7 lblOnly)");
  Arrange(R"(FrameInfo
             >cmdNew CmdEdit cmdSave CmdUndo CmdDelete cmdExit CmdUpdate
             >CmdFrist CmdPrevious CmdNext CmdLast)");
  VSGrid.widget()->setMaximumHeight(120);
}

// True for a new voucher (N) and for an edit (E). The date picker relies on it before it writes to
// a cell.
bool frmOutCheqBook::Editing() const {
  const QString s = TxtModFlag.Text();
  return s == QLatin1String("N") || s == QLatin1String("E");
}

// ---- lists ---------------------------------------------------------------------------------

void frmOutCheqBook::FillBanks() {
  // The view has a row for each branch, so a bank with three branches would appear three times
  // without distinct. It applies to name and key together: two banks of the same name with
  // different keys both stay in the list.
  FillList(DCBankName, QStringLiteral("select distinct(Bank_Name) as BankName,Bank_ID from VWBankBranchDetails"), "Bank_ID",
           "BankName");
}

void frmOutCheqBook::FillBankBranches(long bank) {
  FillListOf(bank, DCombBankBranch, QStringLiteral("Select * from VWBankBranchDetails where Bank_ID=%1").arg(bank),
             "BankBranch_ID", "BankBranch_Name");
}

void frmOutCheqBook::FillBankAccounts(long branch) {
  FillListOf(branch, DCBankAccount, QStringLiteral("select * from VWBanckAccountNoDetails where BankBranch_ID=%1").arg(branch),
             "BankBranchAccNoID", "BankBranchAccNo");
}

void frmOutCheqBook::FillPayeeList() {
  // The kind decides which table the payee's key belongs to: Dep_ID for 0, Person_ID for 1, 3 and
  // 5, Emp_ID for 2 and 4. The same number means different payees under different kinds, so code
  // that reads the key must look at the kind too. With no kind chosen the list stays as it is.
  switch (cmbTypes.ListIndex()) {
    case 0:
      FillList(DCombHome, QStringLiteral("select * from tblDepartment"), "Dep_ID", "Dep_Name");
      break;
    case 1:
      FillList(DCombHome, QStringLiteral("select * from tblSuppClientDonator where IsSupp=1"), "Person_ID", "Person_Name");
      break;
    case 2:
    case 4:
      FillList(DCombHome, QStringLiteral("select * from tblEmployees"), "Emp_ID", "Emp_Name");
      break;
    case 3:
    case 5:
      FillList(DCombHome, QStringLiteral("select * from tblSuppClientDonator where IsBeneficary=1"), "Person_ID",
               "Person_Name");
      break;
    default:
      break;
  }
}

void frmOutCheqBook::FillStaffLists() {
  // For a department the payee's key is a Dep_ID, and both lists come from its employees, the
  // managers being those with Emp_Position 4. The payee must therefore be set before this runs.
  const long payee = KeyOf(DCombHome);
  FillListOf(payee, DCombReciever, QStringLiteral("select * from tblEmployees where Dep_ID = %1").arg(payee), "Emp_ID",
             "Emp_Name");
  FillListOf(payee, DCombManager, QStringLiteral("select * from tblEmployees where Dep_ID=%1 AND Emp_Position=4").arg(payee),
             "Emp_ID", "Emp_Name");
}

// Fills the choices of the expense type column from one category, or from two when extraCategory
// is not 0. If reading fails, the former choices and expenseListLoaded_ stay as they were.
void frmOutCheqBook::LoadExpenseTypeList(int category, int extraCategory) {
  if (!ConnOpen()) return;
  try {
    QString sql = QStringLiteral("select * from tblMsroofatType where MsroofType =%1").arg(category);
    if (extraCategory != 0) sql += QStringLiteral(" OR MsroofType=%1").arg(extraCategory);
    ado::Recordset rs = core::Conn.Execute(sql);
    QStringList items;
    // Each choice is written as a key and a name, and the choices are joined by a bar, as in
    // #3;A|#7;B. The cell then holds the key, 3 or 7, while the name is shown. A bar inside a name
    // would split it into two choices, so it becomes a space.
    for (; !rs.Eof(); rs.MoveNext())
      items << QStringLiteral("#%1;%2").arg(rs("Msroof_ID").toString(), rs("MsroofName").toString().replace(u'|', u' '));
    // A category without expense types leaves the flag false, which blocks editing of the column.
    expenseListLoaded_ = !items.isEmpty();
    VSGrid.SetColComboList(VSGrid.ColIndex(QStringLiteral("MsroofType")), items.join(u'|'));
  } catch (const std::exception&) {
  }
}

void frmOutCheqBook::Form_Load() {
  Resize(1180, 650);
  // Without a connection neither the lists nor the first voucher can be read, so the rest of the
  // loading is left out.
  if (!ConnOpen()) return;
  DTPick.SetValue(QDate::currentDate());
  DTPickEarn.SetValue(QDate::currentDate());
  FillBanks();
  FillList(DCombCurrency, QStringLiteral("select * from tblCurrencies"), "Cur_ID", "Cur_Name");
  FillList(DCombAccManager, QStringLiteral("select * from tblEmployees where Emp_Position=8"), "Emp_ID", "Emp_Name");
  FillList(DCombReviseManager, QStringLiteral("select * from tblEmployees where Emp_Position=10"), "Emp_ID", "Emp_Name");
  FillList(DCombFinancialManager, QStringLiteral("select * from tblEmployees where Emp_Position=9"), "Emp_ID", "Emp_Name");
  for (forms::DataCombo* c : {&DCBankName, &DCombBankBranch, &DCombCurrency, &DCombAccManager, &DCombReviseManager,
                              &DCombFinancialManager, &DCombHome, &DCombReciever, &DCombManager}) {
    // Each helper serves one combo and must live as long as the form, so typeAheads_ takes
    // ownership; a local one would be gone at the end of its turn in the loop. A failure costs
    // that combo its type-ahead and leaves the others working.
    auto typeAhead = std::make_unique<core::AutoComplete>();
    try {
      typeAhead->SetClient(*c);
      typeAheads_.push_back(std::move(typeAhead));
    } catch (const std::exception&) {
    }
  }
  // The base class loads after the lists are filled, because the settings ask for the first
  // voucher to be shown, and its keys need list entries to select.
  DataEntryScreen::Form_Load();
  // A user with permission 4 for this screen starts on a new voucher instead.
  if (core::CheckPermission(4, Settings().screenId, false)) cmdNew_Click();
}

// Every list is read again, each choice kept: what was added on another screen can be
// chosen at once.
void frmOutCheqBook::CmdUpdate_Click() {
  if (!ConnOpen()) return;
  const QDate date = DTPick.Value();
  // The order here fixes the indexes used below: keys[0] is the bank, keys[4] the payee, keys[9]
  // the financial manager. A combo added in the middle would shift every index after it.
  forms::DataCombo* const kept[] = {&DCBankName,    &DCombBankBranch, &DCBankAccount,   &DCombCurrency,
                                    &DCombHome,     &DCombReciever,   &DCombManager,    &DCombAccManager,
                                    &DCombReviseManager, &DCombFinancialManager};
  QStringList keys;
  // All the keys are taken before the first list is read again, because a change of bank clears
  // the branch, and a change of branch clears the account.
  for (forms::DataCombo* c : kept) keys << QString::number(KeyOf(*c));
  DTPick.SetValue(date);
  FillBanks();
  DCBankName.SetBoundText(keys[0]);
  // Each dependent list is filled from the parent just restored, and only then is its own key set.
  // Set earlier, the key would be looked for in the list of another parent.
  FillBankBranches(KeyOf(DCBankName));
  DCombBankBranch.SetBoundText(keys[1]);
  FillBankAccounts(KeyOf(DCombBankBranch));
  DCBankAccount.SetBoundText(keys[2]);
  FillList(DCombCurrency, QStringLiteral("select * from tblCurrencies"), "Cur_ID", "Cur_Name");
  DCombCurrency.SetBoundText(keys[3]);
  FillPayeeList();
  DCombHome.SetBoundText(keys[4]);
  // This reads the payee's key from DCombHome, so it has to follow the restoring of the payee.
  FillStaffLists();
  DCombReciever.SetBoundText(keys[5]);
  DCombManager.SetBoundText(keys[6]);
  FillList(DCombAccManager, QStringLiteral("select * from tblEmployees where Emp_Position=8"), "Emp_ID", "Emp_Name");
  DCombAccManager.SetBoundText(keys[7]);
  FillList(DCombReviseManager, QStringLiteral("select * from tblEmployees where Emp_Position=10"), "Emp_ID", "Emp_Name");
  DCombReviseManager.SetBoundText(keys[8]);
  FillList(DCombFinancialManager, QStringLiteral("select * from tblEmployees where Emp_Position=9"), "Emp_ID", "Emp_Name");
  DCombFinancialManager.SetBoundText(keys[9]);
}

// ---- header handlers -----------------------------------------------------------------------

void frmOutCheqBook::cmbTypes_Click() {
  const int kind = cmbTypes.ListIndex();
  // With no kind chosen the index is -1, which is treated like a department: the receiver and the
  // manager stay open for input.
  const bool department = kind <= 0;
  if (!department) {
    DCombReciever.SetText(QString());
    DCombManager.SetText(QString());
  }
  DCombReciever.SetEnabled(department);
  DCombManager.SetEnabled(department);
  // The old payee's key belongs to the table of the former kind and could match a different payee
  // in the new list, so it goes before the list is filled.
  DCombHome.SetText(QString());
  FillPayeeList();
  const int row = VSGrid.Row();
  // The expense type on the selected line came from the former kind's list.
  if (row >= 1 && row < VSGrid.Rows()) VSGrid.SetTextMatrix(row, QStringLiteral("MsroofType"), QString());
  // The kind is itself the expense category. A department gets category 6 as well as 0;
  // SetReceiverAccounts gives those lines the account of the department's custody.
  if (kind >= 0) LoadExpenseTypeList(kind, kind == 0 ? 6 : 0);
}

// Brings what depends on the payee into line with it: the staff lists in each case, then what the
// payee's kind asks for.
void frmOutCheqBook::DCombHome_Change() {
  FillStaffLists();
  const int kind = cmbTypes.ListIndex();
  // Suppliers and beneficiaries from outside have no staff here, so no receiver or manager may
  // remain from an earlier payee.
  if (kind == 1 || kind == 3 || kind == 5) {
    DCombReciever.SetText(QString());
    DCombManager.SetText(QString());
  }
  // When the payee is an employee, the voucher also needs the employee's department. It is kept in
  // the hidden txtDepID, from which VoucherOnScreen takes it.
  if (kind == 2 || kind == 4) {
    const QString dep = LookUp(QStringLiteral("select * from tblEmployees where Emp_ID=%1").arg(KeyOf(DCombHome)), "Dep_ID");
    txtDepID.SetText(QString::number(dataentry::Val(dep)));
  }
}

void frmOutCheqBook::DCBankName_Change() {
  // The branch is cleared before its list changes, so no branch of the former bank stays chosen.
  DCombBankBranch.SetText(QString());
  FillBankBranches(KeyOf(DCBankName));
  // While the user types a code, the code box is the source of the choice. Writing the bank's code
  // back would then replace a half-typed code.
  if (!typingCode_)
    txtBankCode.SetText(LookUp(QStringLiteral("select * from tblBank where Bank_ID=%1").arg(KeyOf(DCBankName)), "Bank_Code"));
}

void frmOutCheqBook::DCombBankBranch_Change() {
  // The account hangs on the branch as the branch hangs on the bank, and is cleared for the same
  // reason.
  DCBankAccount.SetText(QString());
  FillBankAccounts(KeyOf(DCombBankBranch));
  if (!typingCode_)
    txtBankBranchCode.SetText(
        LookUp(QStringLiteral("select * from tblBankBranch where BankBranch_ID=%1").arg(KeyOf(DCombBankBranch)),
               "BankBranch_Code"));
}

// A typed code chooses its record at once; the focus moves on only when no longer code
// could still be meant, so a code that begins another one can be typed in full.
void frmOutCheqBook::txtBankCode_KeyUp() {
  const QString code = txtBankCode.Text().trimmed();
  // The flag covers just the setting of the combo, during which DCBankName_Change can run. Left
  // raised, it would stop the code box from following a bank chosen from the list.
  typingCode_ = true;
  const QString key = KeyOfCode(QStringLiteral("tblBank"), "Bank_Code", "Bank_ID", code);
  DCBankName.SetBoundText(key);
  typingCode_ = false;
  // With the codes 1 and 12 in the table, typing 1 chooses that bank but keeps the focus here, and
  // typing 2 after it chooses bank 12 and moves on. A key of 0 means that no bank has the code.
  if (key != QLatin1String("0") && CodeIsWhole(QStringLiteral("tblBank"), "Bank_Code", code)) DCBankName.SetFocus();
}

void frmOutCheqBook::txtBankBranchCode_KeyUp() {
  const QString code = txtBankBranchCode.Text().trimmed();
  // The branch code is looked for within the chosen bank alone, so a code used by two banks finds
  // the right branch. The test for a longer code needs the same limit, or another bank's codes
  // would hold back the focus.
  const QString ofBank = QStringLiteral("Bank_ID=%1").arg(KeyOf(DCBankName));
  typingCode_ = true;
  const QString key = KeyOfCode(QStringLiteral("tblBankBranch"), "BankBranch_Code", "BankBranch_ID", code, ofBank);
  DCombBankBranch.SetBoundText(key);
  typingCode_ = false;
  if (key != QLatin1String("0") && CodeIsWhole(QStringLiteral("tblBankBranch"), "BankBranch_Code", code, ofBank))
    DCombBankBranch.SetFocus();
}

// ---- lines ---------------------------------------------------------------------------------

void frmOutCheqBook::CmdAddBranch_Click() {
  // Row 0 holds the headings, so the old row count is the index of the added row: a grid of 2 rows
  // has one line, and the new line becomes row 2.
  const int row = VSGrid.Rows();
  VSGrid.SetRows(row + 1);
  VSGrid.SetTextMatrix(row, QStringLiteral("ModFlag"), QStringLiteral("N"));
  core::NumberGridRows(VSGrid, QStringLiteral("Serial"));
}

void frmOutCheqBook::CmdDelBranch_Click() {
  const int row = VSGrid.Row();
  if (row >= 1 && row < VSGrid.Rows()) {
    // The picker may lie over a cell of the line being removed, so it is hidden first.
    DTPickEarn.SetVisible(false);
    VSGrid.RemoveItem(row);
  }
  core::NumberGridRows(VSGrid, QStringLiteral("Serial"));
  // Removing a line takes its amount away without an edit of a cell, so the totals are worked out
  // here.
  RecomputeTotal();
}

// Adds up the amounts now in the grid and those last stored. An empty or unreadable amount counts
// as zero, so the total can be shown while lines are still being filled in: 1000, 250.50 and an
// empty line give 1250.50.
void frmOutCheqBook::RecomputeTotal() {
  vb::Currency total, old;
  for (int r = 1; r < VSGrid.Rows(); ++r) {
    total += core::ReadAmount(CellOutCheqBook(VSGrid, r, "Value")).value_or(vb::Currency());
    old += core::ReadAmount(CellOutCheqBook(VSGrid, r, "OldValue")).value_or(vb::Currency());
  }
  txtTotal.SetText(core::GroupedAmount(total, 2));
  TxtOldValue.SetText(core::GroupedAmount(old, 2));
  // The words name the number alone: the voucher's currency is not said after them.
  txtMoneyAlpha.SetText(AmountWords(total.toString()));
}

// The due date is chosen on the picker laid over the cell; a line without a date takes
// the date the picker shows, so what is stored is what the user sees.
void frmOutCheqBook::PlaceDatePicker() {
  const int row = VSGrid.Row();
  // Moving through a stored voucher must not change it, so the picker appears, and an empty date
  // is filled, only while editing.
  const bool onDate = Editing() && row >= 1 && row < VSGrid.Rows() &&
                      VSGrid.ColKey(VSGrid.Col()) == QLatin1String("EarnDate");
  if (!onDate) {
    DTPickEarn.SetVisible(false);
    return;
  }
  // An empty cell gives an invalid date, which is how a line without a due date is recognised.
  const QDate shown = QDate::fromString(CellOutCheqBook(VSGrid, row, "EarnDate"), kDateFormat);
  if (shown.isValid())
    DTPickEarn.SetValue(shown);
  else
    VSGrid.SetTextMatrix(row, QStringLiteral("EarnDate"), DTPickEarn.Value().toString(kDateFormat));
  VSGrid.FloatOverCell(DTPickEarn, row, VSGrid.Col());
}

void frmOutCheqBook::NewRecordDefaults() {
  // A new voucher is dated today, not with the date of whichever voucher was shown last.
  DTPick.SetValue(core::ServerDate());
  DTPickEarn.SetVisible(false);
  // A new voucher starts with the heading row and one empty line.
  VSGrid.SetRows(2);
  VSGrid.SetTextMatrix(1, QStringLiteral("ModFlag"), QStringLiteral("N"));
  core::NumberGridRows(VSGrid, QStringLiteral("Serial"));
  // The same rule as in cmbTypes_Click, applied to the kind now on the screen, so that the two
  // fields are open for a department or when no kind is chosen.
  DCombReciever.SetEnabled(cmbTypes.ListIndex() <= 0);
  DCombManager.SetEnabled(cmbTypes.ListIndex() <= 0);
}

void frmOutCheqBook::StateChanged(const QString& state) {
  // Only R locks the grid; in every other state its cells can be edited.
  const bool browsing = state == QLatin1String("R");
  VSGrid.SetEditable(browsing ? forms::flexEDNone : forms::flexEDKbdMouse);
  if (browsing) DTPickEarn.SetVisible(false);
}

// ---- showing a voucher ---------------------------------------------------------------------

void frmOutCheqBook::ShowFields() {
  ado::Recordset& rs = FormRecordset();
  // The header's key leads to the rows of the three detail tables read below.
  const long key = dataentry::Val(rs("Trans_Head_ID").toString());
  // Nothing of the voucher shown before may stay beside this one.
  for (forms::DataCombo* c : {&DCombReciever, &DCombManager, &DCombAccManager, &DCombReviseManager, &DCombFinancialManager})
    c->SetText(QString());
  EmptyRows(VSGrid, 2);
  DTPickEarn.SetVisible(false);

  TxtID.SetText(rs("Trans_Head_ID").toString());
  TxtCode.SetText(rs("Trans_Code").toString());
  // A header without a valid date leaves the picker as it was.
  if (const QDate d = DateOf(rs("Trans_Date").Value()); d.isValid()) DTPick.SetValue(d);
  txtNotes.SetText(rs("HeadNotes").toString());
  const QString kindText = rs("Reciever_Type").toString();
  // An empty kind has to be told apart from 0, which is a department, since reading the empty text
  // as a number would give 0 as well. It becomes -1, and no payee is then set.
  const long kind = kindText.isEmpty() ? -1 : dataentry::Val(kindText);
  const QString destId = rs("Dest_ID").toString();
  const QString receiverId = rs("Reciever_ID").toString();
  ado::Recordset dest = core::Conn.Execute(QStringLiteral("select * from tblDetailsDest where Trans_Header_ID=%1").arg(key));
  // The kind comes before the payee, because it decides which list the payee is looked for in.
  if (kind >= 0 && kind <= 5) cmbTypes.SetListIndex(static_cast<int>(kind));
  // Where the payee is stored depends on the kind. A department is in Dest_ID, with its receiver
  // and manager in tblDetailsDest.
  if (kind == 0) {
    DCombHome.SetBoundText(destId);
    if (!dest.Eof()) {
      DCombReciever.SetBoundText(dest("Dest_Employee_ID").toString());
      DCombManager.SetBoundText(dest("Dest_Manager_ID").toString());
    }
  } else if (kind == 1 || kind == 3 || kind == 5) {
    // For suppliers and beneficiaries the payee is in Reciever_ID.
    DCombHome.SetBoundText(receiverId);
  } else if (kind == 2 || kind == 4) {
    // For employees Dest_ID is the department, and the payee is Dest_Employee_ID, the column that
    // holds the receiver when the payee is a department.
    txtDepID.SetText(destId);
    if (!dest.Eof()) DCombHome.SetBoundText(dest("Dest_Employee_ID").toString());
  }
  // The three signatories have a row of their own. The financial manager is kept in its
  // StoreKeeper_ID column.
  ado::Recordset dep = core::Conn.Execute(QStringLiteral("select * from tblDetailsDep where Trans_Header_ID=%1").arg(key));
  if (!dep.Eof()) {
    DCombAccManager.SetBoundText(dep("Dep_Manager_ID").toString());
    DCombReviseManager.SetBoundText(dep("Revisor_ID").toString());
    DCombFinancialManager.SetBoundText(dep("StoreKeeper_ID").toString());
  }
  ado::Recordset lines =
      core::Conn.Execute(QStringLiteral("select * from tblTransDetailsMoney where Trans_Header_ID=%1").arg(key));
  if (lines.RecordCount() > 0) {
    // One row more than there are lines, for the headings: three cheques make four rows.
    VSGrid.SetRows(static_cast<int>(lines.RecordCount()) + 1);
    for (int r = 1; !lines.Eof(); lines.MoveNext(), ++r) {
      VSGrid.SetTextMatrix(r, QStringLiteral("Value"), lines("Donation_Money").toString());
      // The stored amount goes into both columns. Value can then be edited while OldValue keeps
      // the former amount for the total beside it.
      VSGrid.SetTextMatrix(r, QStringLiteral("OldValue"), lines("Donation_Money").toString());
      VSGrid.SetTextMatrix(r, QStringLiteral("Note"), lines("Notes").toString());
      VSGrid.SetTextMatrix(r, QStringLiteral("ModFlag"), QStringLiteral("E"));
      VSGrid.SetTextMatrix(r, QStringLiteral("RsID"), lines("Trans_Details_ID").toString());
      VSGrid.SetTextMatrix(r, QStringLiteral("CheqNo"), lines("Cheq_No").toString());
      const QDate due = DateOf(lines("Earn_Date").Value());
      VSGrid.SetTextMatrix(r, QStringLiteral("EarnDate"), due.isValid() ? due.toString(kDateFormat) : QString());
      VSGrid.SetTextMatrix(r, QStringLiteral("MsroofType"), lines("Msroof_ID").toString());
      // The bank, branch, account and currency are stored with each line but appear once on the
      // screen, so the values of the last line read are the ones left showing. The bank goes first
      // and the account last, because setting a parent clears what hangs on it.
      DCBankName.SetBoundText(lines("Bank_ID").toString());
      DCombBankBranch.SetBoundText(lines("Bank_Branch_ID").toString());
      DCBankAccount.SetBoundText(lines("Bank_Account_ID").toString());
      DCombCurrency.SetBoundText(lines("Currency_Type_ID").toString());
    }
  }
  core::NumberGridRows(VSGrid, QStringLiteral("Serial"));
  // Called here too, so that a voucher without lines does not keep the totals of the one shown
  // before.
  RecomputeTotal();
}

// ---- saving --------------------------------------------------------------------------------

bool frmOutCheqBook::CheckFields() {
  // The fields are tested one by one, and the first that fails ends the check, with the focus sent
  // to it where a control is named.
  const QString code = TxtCode.Text().trimmed();
  if (code.isEmpty()) return Refuse(QStringLiteral("يرجى ادخال رقم الايصال"), &TxtCode);
  bool whole = false;
  const long long number = code.toLongLong(&whole);
  // The number must fit a signed 32-bit integer. It is parsed as a 64-bit one so that 2147483648
  // is read correctly and then refused, not wrapped round to a negative number.
  if (!whole || number <= 0 || number > 2147483647LL) {
    TxtCode.SetText(QString());
    return Refuse(QStringLiteral("يرجى ادخال رقم الايصال بقيمة عددية"), &TxtCode);
  }
  if (KeyOf(DCBankName) == 0) return Refuse(QStringLiteral("يرجى اختيار اسم البنك"), &DCBankName);
  if (KeyOf(DCombBankBranch) == 0) return Refuse(QStringLiteral("يرجى اختيار اسم  فرع البنك"), &DCombBankBranch);
  if (KeyOf(DCBankAccount) == 0) return Refuse(QStringLiteral("يرجى اختيار رقم حساب البنك"), &DCBankAccount);
  if (KeyOf(DCombCurrency) == 0) return Refuse(QStringLiteral("يرجى اختيار نوع العملة"), &DCombCurrency);
  if (cmbTypes.ListIndex() < 0 || cmbTypes.ListIndex() > 5) return Refuse(QStringLiteral("يرجى اختيار نوع المنتفع"), &cmbTypes);
  if (KeyOf(DCombHome) == 0) return Refuse(QStringLiteral("يرجى اختيار اسم المنتفع"), &DCombHome);
  // The receiver is required only while its field is open, which is when the payee is a
  // department. The manager and the other signatories may be left empty.
  if (DCombReciever.Enabled() && KeyOf(DCombReciever) == 0)
    return Refuse(QStringLiteral("يرجى اختيار اسم المستلم"), &DCombReciever);
  // Cheque numbers are compared as numbers, so 0123 and 123 count as the same cheque.
  std::set<long long> cheques;
  for (int r = 1; r < VSGrid.Rows(); ++r) {
    const auto amount = core::ReadAmount(CellOutCheqBook(VSGrid, r, "Value"));
    bool chequeWhole = false;
    const long long cheque = CellOutCheqBook(VSGrid, r, "CheqNo").trimmed().toLongLong(&chequeWhole);
    // A line needs a positive amount, a cheque number from 1 to 2147483647, a valid due date and
    // an expense type. The amount is tested for being present before it is read, so the order of
    // the first two conditions matters.
    const bool complete = amount && *amount > vb::Currency() && chequeWhole && cheque > 0 && cheque <= 2147483647LL &&
                          QDate::fromString(CellOutCheqBook(VSGrid, r, "EarnDate"), kDateFormat).isValid() &&
                          dataentry::Val(CellOutCheqBook(VSGrid, r, "MsroofType")) != 0;
    if (!complete) {
      VSGrid.Select(r, VSGrid.ColIndex(QStringLiteral("Value")));
      return Refuse(QStringLiteral("يرجى استكمال بيانات البيان"), nullptr);
    }
    // Two lines of one voucher cannot carry the same cheque.
    if (!cheques.insert(cheque).second) {
      VSGrid.Select(r, VSGrid.ColIndex(QStringLiteral("CheqNo")));
      return Refuse(QStringLiteral("عفوا رقم الشيك المدخل مسجل من قبل"), nullptr);
    }
  }
  return true;
}

ChequeVoucher frmOutCheqBook::VoucherOnScreen() const {
  ChequeVoucher v;
  // An edit carries the key of the voucher shown, and anything else carries 0. After a successful
  // save the key is read back from this same field.
  v.key = TxtModFlag.Text() == QLatin1String("E") ? ShownKey() : 0;
  v.code = TxtCode.Text().trimmed().toLong();
  v.date = DTPick.Value();
  v.payeeKind = cmbTypes.ListIndex();
  // This key can be understood only together with payeeKind, since each kind takes its payees from
  // its own table.
  v.payee = KeyOf(DCombHome);
  v.depId = dataentry::Val(txtDepID.Text());
  v.receiver = KeyOf(DCombReciever);
  v.manager = KeyOf(DCombManager);
  v.accManager = KeyOf(DCombAccManager);
  v.reviser = KeyOf(DCombReviseManager);
  v.financial = KeyOf(DCombFinancialManager);
  v.bank = KeyOf(DCBankName);
  v.branch = KeyOf(DCombBankBranch);
  v.account = KeyOf(DCBankAccount);
  v.currency = KeyOf(DCombCurrency);
  v.notes = txtNotes.Text();
  v.userId = core::CurrentUserID;
  // Every grid row becomes one line, with none left out, so lines[0] is row 1. Fill_Records relies
  // on this match when it writes the stored keys back; skipping a row here would give keys to the
  // wrong lines.
  for (int r = 1; r < VSGrid.Rows(); ++r) {
    ChequeLine l;
    l.value = core::ReadAmount(CellOutCheqBook(VSGrid, r, "Value")).value_or(vb::Currency());
    l.cheqNo = CellOutCheqBook(VSGrid, r, "CheqNo").trimmed();
    l.earnDate = QDate::fromString(CellOutCheqBook(VSGrid, r, "EarnDate"), kDateFormat);
    l.msroofId = dataentry::Val(CellOutCheqBook(VSGrid, r, "MsroofType"));
    l.note = CellOutCheqBook(VSGrid, r, "Note");
    // A line not stored before has an empty RsID, which reads as 0.
    l.rsId = dataentry::Val(CellOutCheqBook(VSGrid, r, "RsID"));
    v.lines.push_back(l);
  }
  return v;
}

// Works out, for each line, the account that receives the money, by the line's kind of
// expense. Nothing stores it yet: the voucher makes no journal entry by itself.
void frmOutCheqBook::SetReceiverAccounts() {
  // The payee's key is a department in categories 0 and 6 and a supplier in category 1. In the
  // other categories it is not used, because the account is fixed.
  const long payee = KeyOf(DCombHome);
  for (int r = 1; r < VSGrid.Rows(); ++r) {
    const long category = dataentry::Val(LookUp(
        QStringLiteral("select * from tblMsroofatType where Msroof_ID=%1").arg(dataentry::Val(CellOutCheqBook(VSGrid, r, "MsroofType"))),
        "MsroofType"));
    QString code;
    switch (category) {
      case 6:
        code = LookUp(QStringLiteral("select a.Acc_Code from VWCustodyOfAccount c inner join tblAccounts a on a.Acc_ID = c.Acc_ID "
                                     "where c.Dep_ID=%1")
                          .arg(payee),
                      "Acc_Code");
        break;
      // Accounts made for a record name it by table and key, so department 12 is looked up as
      // tblDepartment/12.
      case 0:
        code = LookUp(QStringLiteral("select * from tblAccounts where RltedTblID=%1")
                          .arg(ado::sqlText(QStringLiteral("tblDepartment/%1").arg(payee))),
                      "Acc_Code");
        break;
      // Suppliers are found in the same way, but only under their own parent account, so an
      // account tied to the same supplier elsewhere is not taken.
      case 1:
        code = LookUp(QStringLiteral("select * from tblAccounts where Parent_ID=%1 and RltedTblID=%2")
                          .arg(ado::sqlText(kSupplierAccounts), ado::sqlText(QStringLiteral("tblSuppClientDonator/%1").arg(payee))),
                      "Acc_Code");
        break;
      case 2:
      case 4:
        code = QStringLiteral("010204");
        break;
      // Categories 3 and 5, the payees from outside, end here together with any category not named
      // above.
      default:
        code = QStringLiteral("010205");
        break;
    }
    // Despite the column's name, this is an account code (Acc_Code) and not a key.
    VSGrid.SetTextMatrix(r, QStringLiteral("ReciverAcc_ID"), code);
  }
}

// Saves what is on the screen and returns true only when the voucher is stored. On a refusal or a
// failure the entries stay as typed, so the user can correct them and save again.
bool frmOutCheqBook::Fill_Records(bool /*isNew*/) {
  if (!ConnOpen()) {
    Say(dataentry::text::SaveFailed);
    return false;
  }
  SetReceiverAccounts();
  // This cannot be const: the save puts the key of the voucher and the keys of its lines into it,
  // and they are read from it below.
  ChequeVoucher v = VoucherOnScreen();
  const VoucherSaveResult result = SaveChequeVoucher(core::Conn, v);
  switch (result.outcome) {
    case VoucherOutcome::CodeUsed:
      Say(QStringLiteral("عفوا كود الايصال مدخل من قبل"), forms::vbExclamation);
      return false;
    case VoucherOutcome::ChequeUsed:
      VSGrid.Select(result.line + 1, VSGrid.ColIndex(QStringLiteral("CheqNo")));
      Say(QStringLiteral("عفوا رقم الشيك المدخل مسجل من قبل"), forms::vbInformation);
      return false;
    case VoucherOutcome::BalanceShort:
      // The wording of this refusal comes with the result of the save.
      Say(result.refusal, forms::vbExclamation);
      return false;
    case VoucherOutcome::Failed:
      core::ShowErrorMessage();
      return false;
    case VoucherOutcome::Saved:
      break;
  }
  // The screen now holds the voucher as stored: its key, its lines' keys, and amounts that
  // the next edit gives back to the balance.
  for (int r = 1; r < VSGrid.Rows(); ++r) {
    // With RsID filled and ModFlag at E, saving again sends the line with its stored key and not
    // as a new one.
    VSGrid.SetTextMatrix(r, QStringLiteral("RsID"), QString::number(v.lines[r - 1].rsId));
    VSGrid.SetTextMatrix(r, QStringLiteral("OldValue"), v.lines[r - 1].value.toString());
    VSGrid.SetTextMatrix(r, QStringLiteral("ModFlag"), QStringLiteral("E"));
  }
  TxtID.SetText(QString::number(v.key));
  try {
    ado::Recordset& rs = FormRecordset();
    // A new voucher is not yet among the records read before, so they are read again before it is
    // looked for.
    rs.Requery();
    rs.Find(QStringLiteral("Trans_Head_ID=%1").arg(v.key));
  } catch (const std::exception&) {
  }
  DTPickEarn.SetVisible(false);
  Say(dataentry::text::Saved);
  return true;
}

}  // namespace fenvaro::banks
