/*
 * Edits a bank together with its branches, and keeps one row in tblAccounts for each branch it
 * adds. The base DataEntryScreen drives the work: ShowFields or NewRecordCode fills the screen,
 * CheckFields tests it, then WriteFields sets the bank's columns and AfterWrite stores the
 * branches inside the same transaction. The branch grid is shared state: rows_ keeps a mark and a
 * key for its rows, and AfterWrite decides by the mark whether to delete, insert, update or leave
 * a branch. Accounts are tied to their branch by a text link made of the bank's key and the
 * branch's key.
 */
#include "FrmBanks.h"

#include <QWidget>
#include <ado/quote.h>
#include <ado/recordset.h>

#include "LoginState.h"
#include "ModDataBase.h"
#include "ModFormUtils.h"

namespace fenvaro::banks {

namespace {

// The account under which bank codes are made.
constexpr long kBanksAccount = 34;
constexpr int kNoIcon = 0;

// The base class takes these settings in its constructor, before the form's own controls exist, so
// nothing here may depend on them.
dataentry::ScreenSettings settings() {
  dataentry::ScreenSettings s;
  s.screenId = 1;
  s.source = QStringLiteral("select * from tblBank");
  s.keyColumn = QStringLiteral("Bank_ID");
  s.undo = dataentry::UndoVariant::B;
  s.opening = dataentry::Opening::Empty;
  s.afterSave = dataentry::AfterSave::New;
  return s;
}

QString Cell(const forms::FlexGrid& g, int row, const char* key) {
  return g.TextMatrix(row, QString::fromLatin1(key));
}
// The first `length` characters of a cell, trimmed; Null when nothing is left.
vb::Variant Cut(const QString& text, int length) {
  // The cut comes before the trim, so leading spaces use up the length: "  Main St" cut to 6 is "
  // Main", which is stored as "Main".
  const QString t = text.left(length).trimmed();
  return t.isEmpty() ? vb::Variant(vb::Null) : vb::Variant(t);
}

}  // namespace

// The two column keys given to rows_ must match those in the SetUpGrid table below, since the
// rows' codes and stored keys are found through them.
FrmBanks::FrmBanks()
    : DataEntryScreen(QStringLiteral("FrmBanks"), settings()),
      FramCtrls(*this, QStringLiteral("FramCtrls")),
      lblBankCode(FramCtrls, QStringLiteral("lblBankCode"), QStringLiteral("* كود البنك")),
      TxtBankCode(FramCtrls, QStringLiteral("TxtBankCode")),
      lblBankName(FramCtrls, QStringLiteral("lblBankName"), QStringLiteral("* اسم البنك")),
      TxtBankName(FramCtrls, QStringLiteral("TxtBankName")),
      lblNotes(FramCtrls, QStringLiteral("lblNotes"), QStringLiteral("ملاحظات :")),
      txtNotes(FramCtrls, QStringLiteral("txtNotes"), true),
      CmdAddBranch(FramCtrls, QStringLiteral("CmdAddBranch"), QStringLiteral("+")),
      CmdDelBranch(FramCtrls, QStringLiteral("CmdDelBranch"), QStringLiteral("x")),
      Flex(*this, QStringLiteral("Flex")),
      rows_(Flex, QStringLiteral("BankBranchCode"), QStringLiteral("BankBranchID")) {
  SetCaption(QStringLiteral("البنوك"));
  // The bank's code comes from NewRecordCode, so the user may read it but not change it.
  TxtBankCode.SetLocked(true);
  TxtBankName.SetMaxLength(50);
  txtNotes.SetMaxLength(150);
  CmdAddBranch.SetToolTipText(QStringLiteral("إضافة فرع "));
  CmdDelBranch.SetToolTipText(QStringLiteral("حذف فرع"));
  SetUpGrid(Flex,
            {{"Ser", "م", 480},
             {"BankBranchCode", "* كود الفرع", 1200},
             {"BankBranchName", "* أسم الفرع", 1635},
             {"BankBranchPhone", "تليفون الفرع", 1305},
             {"BankBranchAddress", "عنوان الفرع", 1620},
             {"ModFlag", "ModFlag", 960, true},
             {"BankBranchID", "BankBranchID", 1395, true}},
            350);
  // The branch code is made by the screen, never typed.
  Flex.SetColEditable(Flex.ColIndex(QStringLiteral("BankBranchCode")), false);
  Flex.SetExtendLastCol(true);
  core::SetGridWallPaper(Flex);

  TxtBankCode.KeyPress += [](int& k) { k = core::KeyFilter(core::kCode, k); };
  TxtBankName.KeyPress += [](int& k) { k = core::KeyFilter(core::kFreeText, k); };
  CmdAddBranch.Click += [this] { CmdAddBranch_Click(); };
  CmdDelBranch.Click += [this] { CmdDelBranch_Click(); };
  // Columns not named here let the key through unchanged.
  Flex.KeyPressEdit += [this](int, int col, int& key) {
    const QString k = Flex.ColKey(col);
    // The address is stored as typed; the branch's name keeps the names' filter.
    if (k == QLatin1String("BankBranchName"))
      key = core::KeyFilter(core::kFreeText, key);
    else if (k == QLatin1String("BankBranchPhone"))
      key = core::KeyFilter(core::kPhone, key);
  };
  // AfterWrite passes over a row without a mark, so an edit to a stored branch has to be reported
  // to rows_ or it would never reach the database. This applies in mode E, while a stored bank is
  // being edited.
  Flex.AfterEdit += [this](int row, int col) {
    if (TxtModFlag.Text() == QLatin1String("E")) rows_.CellEdited(row, col);
  };

  FramCtrls.Arrange(
      "lblBankCode TxtBankCode lblBankName TxtBankName\n"
      "lblNotes txtNotes:3\n"
      "CmdAddBranch CmdDelBranch");
  ArrangeScreen(QStringLiteral("FramCtrls\nFlex\n~"));
  txtNotes.widget()->setMaximumHeight(60);
}

void FrmBanks::Form_Load() {
  Resize(760, 520);
  DataEntryScreen::Form_Load();
}

// The grid is locked in state R, while a record is merely shown; any other state opens it for
// typing.
void FrmBanks::StateChanged(const QString& state) {
  Flex.SetEditable(state == QLatin1String("R") ? forms::flexEDNone : forms::flexEDKbdMouse);
}

void FrmBanks::ShowFields() {
  ado::Recordset& rs = FormRecordset();
  TxtModFlag.SetText(QStringLiteral("R"));
  TxtID.SetText(rs("Bank_ID").toString());
  TxtBankCode.SetText(rs("Bank_Code").toString());
  TxtBankName.SetText(rs("Bank_Name").toString());
  txtNotes.SetText(rs("Notes").toString());
  // The previous bank's branches go first, because the loop below appends.
  Flex.SetRows(1);
  ado::Recordset branches;
  branches.Open(QStringLiteral("select * from tblBankBranch where Bank_ID=%1").arg(ShownKey()), core::Conn,
                ado::adOpenKeyset, ado::adLockPessimistic, ado::adCmdText);
  // Each branch's stored key goes into the hidden BankBranchID column; the save later uses it to
  // find the row to update or delete.
  for (; !branches.Eof(); branches.MoveNext())
    rows_.AddLoaded({{"BankBranchCode", branches("BankBranch_Code").toString()},
                     {"BankBranchName", branches("BankBranch_Name").toString()},
                     {"BankBranchPhone", branches("BankBranchPhone").toString()},
                     {"BankBranchAddress", branches("BankBranchAddress").toString()},
                     {"BankBranchID", branches("BankBranch_ID").toString()}});
  core::NumberGridRows(Flex, QStringLiteral("Ser"));
}

void FrmBanks::NewRecordCode() {
  // Cleared so that the new bank does not start with the branches of the one shown before.
  Flex.SetRows(1);
  TxtBankCode.SetText(core::GetNewCode(QStringLiteral("tblBank"), QStringLiteral("Bank_Code"), QString(), kBanksAccount));
  core::NumberGridRows(Flex, QStringLiteral("Ser"));
}

void FrmBanks::CmdAddBranch_Click() {
  // The bank's code is handed over for the new branch's code, so it must be on the screen before a
  // branch is added.
  rows_.AddNew(TxtBankCode.Text());
  core::NumberGridRows(Flex, QStringLiteral("Ser"));
}

void FrmBanks::CmdDelBranch_Click() {
  // AfterWrite looks for rows marked Removed, so taking out a stored branch reaches the database
  // only with the save. The serials are then renumbered.
  rows_.RemoveCurrent();
  core::NumberGridRows(Flex, QStringLiteral("Ser"));
}

// ---- save ----------------------------------------------------------------------------------

bool FrmBanks::BranchRowsComplete() const {
  // Row 0 holds the titles, so the data starts at row 1.
  for (int r = 1; r < Flex.Rows(); ++r)
    if (Cell(Flex, r, "BankBranchName").isEmpty() || Cell(Flex, r, "BankBranchCode").isEmpty()) return false;
  return true;
}

// What another bank already holds of this one: its code, then its name. The message and the
// box to go back to; "" when neither is taken.
QString FrmBanks::BankTakenByAnother(forms::Control*& focus) {
  // The bank's own row is left out; otherwise saving a stored bank with its code unchanged would
  // find that code taken by itself.
  const QString notThis = QStringLiteral("Bank_ID<>%1").arg(ShownKey());
  if (core::IsRecordExist(QStringLiteral("tblBank"), QStringLiteral("Bank_Code"), TxtBankCode.Text().trimmed(), notThis) ==
      QLatin1String("True")) {
    focus = &TxtBankCode;
    return QStringLiteral("عفوا لقد سبق تسجيل بنك بهذا الكود من قبل");
  }
  if (core::IsRecordExist(QStringLiteral("tblBank"), QStringLiteral("Bank_Name"), TxtBankName.Text().trimmed(), notThis) ==
      QLatin1String("True")) {
    focus = &TxtBankName;
    return QStringLiteral("عفوا لقد سبق تسجيل هذا البنك من قبل");
  }
  return {};
}

// A branch code of the grid that another branch already holds: its message, else "".
QString FrmBanks::BranchCodeTakenByAnother() {
  // The search covers the whole branch table, so a branch code must be unique across all banks.
  // Each row leaves out its own key: the branch with key 7 is tested with BankBranch_ID<>7.
  for (int r = 1; r < Flex.Rows(); ++r) {
    const QString extra = QStringLiteral("BankBranch_ID<>%1").arg(rows_.Id(r));
    if (core::IsRecordExist(QStringLiteral("tblBankBranch"), QStringLiteral("BankBranch_Code"),
                            Cell(Flex, r, "BankBranchCode"), extra) == QLatin1String("True"))
      return QStringLiteral("عفوا لقد سبق تسجيل كود هذا الفرع من قبل");
  }
  return {};
}

// The first failed test ends the check with its message and the control to return to. Empty boxes
// are refused before the database is asked anything.
bool FrmBanks::CheckFields() {
  const QString code = TxtBankCode.Text().trimmed();
  const QString name = TxtBankName.Text().trimmed();
  if (code.isEmpty()) return Refuse(QStringLiteral("عفوا يرجى إدخال كود البنك"), &TxtBankCode, kNoIcon);
  if (name.isEmpty()) return Refuse(QStringLiteral("عفوا يرجى إدخال أسم البنك"), &TxtBankName, kNoIcon);
  try {
    forms::Control* focus = nullptr;
    if (const QString taken = BankTakenByAnother(focus); !taken.isEmpty()) return Refuse(taken, focus, kNoIcon);
    if (rows_.Count() == 0) return Refuse(QStringLiteral("عفوا يرجى ادخال فرع واحد على الاقل"), nullptr, kNoIcon);
    if (!BranchRowsComplete())
      return Refuse(QStringLiteral("عفوا يرجى إستكمال باقى بيانات الفروع"), &Flex, kNoIcon);
    // Duplicates inside the grid need their own test, because rows not yet saved are unknown to
    // the database: two new branches with the same name are caught here. Branch names are compared
    // within this bank alone, while codes are also compared with the stored branches of other
    // banks.
    if (rows_.DuplicateIn(QStringLiteral("BankBranchCode")) > 0)
      return Refuse(QStringLiteral("عفوا لقد سبق تسجيل كود هذا الفرع من قبل"), &Flex, kNoIcon);
    if (rows_.DuplicateIn(QStringLiteral("BankBranchName")) > 0)
      return Refuse(QStringLiteral("عفوا لقد سبق تسجيل أسم هذا الفرع من قبل"), &Flex, kNoIcon);
    if (const QString taken = BranchCodeTakenByAnother(); !taken.isEmpty()) return Refuse(taken, &Flex, kNoIcon);
    return true;
  } catch (const std::exception&) {
    // A duplicate that cannot be ruled out is not saved.
    return Refuse(dataentry::text::SaveFailed, nullptr, kNoIcon);
  }
}

void FrmBanks::WriteFields() {
  // Tested again inside the save's transaction, which holds the write lock: a code or a name
  // another copy of the program stored since the checks is refused as the checks refuse it,
  // before anything is written, and told once the transaction has ended.
  forms::Control* focus = nullptr;
  if (const QString taken = BankTakenByAnother(focus); !taken.isEmpty()) throw dataentry::SaveRefused(taken, focus, kNoIcon);
  if (const QString taken = BranchCodeTakenByAnother(); !taken.isEmpty()) throw dataentry::SaveRefused(taken, &Flex, kNoIcon);
  // This sets the columns of the current record without calling Update, which is left to the base
  // screen; the branches follow in AfterWrite.
  ado::Recordset& rs = FormRecordset();
  rs("Bank_Code") = TextOrNull(TxtBankCode.Text());
  rs("Bank_Name") = TextOrNull(TxtBankName.Text());
  rs("Notes") = TextOrNull(txtNotes.Text());
  rs("User_ID") = vb::Variant(dataentry::Val(core::CurrentUserID));
}

// The branches by their marks, inside the save's transaction: a branch and its account are
// written together or not at all.
void FrmBanks::AfterWrite() {
  // Read from the record rather than the screen, since a new bank has its key only once its row
  // has been written.
  const long bankId = dataentry::Val(FormRecordset()("Bank_ID").toString());
  for (int r = 1; r < Flex.Rows(); ++r) {
    const QString mark = rows_.Mark(r);
    const long id = rows_.Id(r);
    // The link that finds a branch's account: for bank 12 and branch 34 it is
    // RltedTblID='tblBank/12' and RltedTblChildID='34'. It must be spelled exactly as WriteBranch
    // stores it, or the account would be missed. A new branch does not use it.
    const QString account = QStringLiteral(" where RltedTblID=%1 and RltedTblChildID=%2")
                                .arg(ado::sqlText(QStringLiteral("tblBank/%1").arg(bankId)),
                                     ado::sqlText(QString::number(id)));
    if (mark == MarkedRows::Removed) {
      core::Conn.Execute(QStringLiteral("delete from tblBankBranch where BankBranch_ID=%1").arg(id));
      core::Conn.Execute(QStringLiteral("delete from tblAccounts") + account);
    } else if (mark == MarkedRows::Added || mark == MarkedRows::Edited) {
      // An added branch gets its account inside WriteBranch. For an edited one the account is
      // renamed here; its code needs no update, as the grid does not let the user edit the code
      // column.
      WriteBranch(r, bankId);
      if (mark == MarkedRows::Edited)
        core::Conn.Execute(QStringLiteral("update tblAccounts set Acc_Name=%1").arg(ado::sqlText(Cell(Flex, r, "BankBranchName").trimmed())) +
                           account);
    }
  }
}

void FrmBanks::WriteBranch(int row, long bankId) {
  const bool isNew = rows_.Mark(row) == MarkedRows::Added;
  ado::Recordset b;
  // For a new branch the key 0 is asked for, to open the table's columns without loading an
  // existing branch before AddNew.
  b.Open(QStringLiteral("select * from tblBankBranch where BankBranch_ID=%1").arg(isNew ? 0 : rows_.Id(row)), core::Conn,
         ado::adOpenKeyset, ado::adLockPessimistic, ado::adCmdText);
  // An edited branch that has since been deleted elsewhere raises an error instead of being
  // silently recreated, and the error fails the whole save.
  if (isNew)
    b.AddNew();
  else if (b.Eof())
    throw ado::Error(ado::hr::RowNotFound, QStringLiteral("Row cannot be located for updating."));
  // The grid columns are given no length limit, so the texts are cut here to 50 characters, and
  // the address to 150. A cell left blank is stored as Null.
  b("BankBranch_Code") = Cut(Cell(Flex, row, "BankBranchCode"), 50);
  b("BankBranch_Name") = Cut(Cell(Flex, row, "BankBranchName"), 50);
  b("BankBranchPhone") = Cut(Cell(Flex, row, "BankBranchPhone"), 50);
  b("BankBranchAddress") = Cut(Cell(Flex, row, "BankBranchAddress"), 150);
  b("User_ID") = vb::Variant(dataentry::Val(core::CurrentUserID));
  b("Bank_ID") = vb::Variant(bankId);
  // The branch must be stored before its key is read below, because the new account needs that key
  // for its link.
  b.Update();
  // A branch that was already stored has its account from when it was added; a second one must not
  // be made.
  if (!isNew) return;
  const QString branchId = b("BankBranch_ID").toString();
  ado::Recordset a;
  a.Open(QStringLiteral("select * from tblAccounts where Acc_ID=0"), core::Conn, ado::adOpenKeyset, ado::adLockPessimistic,
         ado::adCmdText);
  a.AddNew();
  a("Acc_Code") = vb::Variant(Cell(Flex, row, "BankBranchCode").trimmed());
  a("Acc_Name") = vb::Variant(Cell(Flex, row, "BankBranchName").trimmed());
  // The parent is named by the bank's code, not by its key, unlike the link in the next column.
  a("Parent_ID") = vb::Variant(TxtBankCode.Text().trimmed());
  a("RltedTblID") = vb::Variant(QStringLiteral("tblBank/%1").arg(bankId));
  a("Sec_Level") = vb::Variant(2);
  // Kept as text, to match the quoted comparison in AfterWrite.
  a("RltedTblChildID") = branchId.isEmpty() ? vb::Variant(vb::Null) : vb::Variant(branchId);
  a("Acc_Level") = vb::Variant(5);
  a.Update();
}

// Matching the bank's part of the link alone takes the accounts of all its branches at once. The
// comparison is exact, so deleting bank 1 removes those under tblBank/1 and leaves those under
// tblBank/12.
void FrmBanks::DeleteOwnedRows(long key) {
  core::Conn.Execute(QStringLiteral("delete from tblAccounts where RltedTblID=%1")
                         .arg(ado::sqlText(QStringLiteral("tblBank/%1").arg(key))));
}

}  // namespace fenvaro::banks
