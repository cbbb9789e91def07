/*
 * Keeps the account numbers of one bank branch in a grid whose changes stay marks on the rows
 * until they are saved. Typing a branch code or picking a branch both lead to ShowBranch, which
 * moves the form's recordset to that branch and lets ShowFields reload the grid. The buttons then
 * add or remove rows through rows_, and CheckFields tests the grid before Fill_Records writes the
 * marked rows in one transaction. TxtID ties the parts together: it holds the branch on show, and
 * an empty one stops a save.
 */
#include "FrmBanksAccountNo.h"

#include <ado/quote.h>
#include <ado/recordset.h>

#include "LoginState.h"
#include "LookupCombo.h"
#include "ModDataBase.h"
#include "ModFormUtils.h"
#include "forms/MsgBox.h"

namespace fenvaro::banks {

namespace {

constexpr int kNoIconBanksAccountNo = 0;

// The recordset runs over branches, not account numbers, so browsing steps from branch to branch
// and the numbers are fetched separately in ShowFields.
dataentry::ScreenSettings settingsBanksAccountNo() {
  dataentry::ScreenSettings s;
  s.screenId = 2;
  s.source = QStringLiteral("select * from tblBankBranch");
  s.keyColumn = QStringLiteral("BankBranch_ID");
  s.undo = dataentry::UndoVariant::B;
  s.opening = dataentry::Opening::Empty;
  s.afterSave = dataentry::AfterSave::New;
  return s;
}

// Gives the column from the first row found. A closed connection, an empty result and a failed
// query all come back as an empty string, so a caller cannot tell them apart.
QString LookUpBanksAccountNo(const QString& sql, const char* column) {
  if (core::Conn.State() != ado::adStateOpen) return {};
  try {
    ado::Recordset rs = core::Conn.Execute(sql);
    return rs.Eof() ? QString() : rs(QString::fromLatin1(column)).toString();
  } catch (const std::exception&) {
    return {};
  }
}

}  // namespace

FrmBanksAccountNo::FrmBanksAccountNo()
    : DataEntryScreen(QStringLiteral("FrmBanksAccountNo"), settingsBanksAccountNo()),
      FramCtrls(*this, QStringLiteral("FramCtrls")),
      lblBankCode(FramCtrls, QStringLiteral("lblBankCode"), QStringLiteral("كود البنك")),
      txtBankCode(FramCtrls, QStringLiteral("txtBankCode")),
      lblBankName(FramCtrls, QStringLiteral("lblBankName"), QStringLiteral("اسم البنك")),
      DCBankName(FramCtrls, QStringLiteral("DCBankName")),
      CmdAddBranch(FramCtrls, QStringLiteral("CmdAddBranch"), QStringLiteral("+")),
      CmdDelBranch(FramCtrls, QStringLiteral("CmdDelBranch"), QStringLiteral("x")),
      Flex(*this, QStringLiteral("Flex")),
      rows_(Flex, QStringLiteral("Acc_Code"), QStringLiteral("BankBranchAccNoID")) {
  SetCaption(QStringLiteral("أرقام حساب البنوك"));
  CmdSearch.SetVisible(false);
  CmdAddBranch.SetToolTipText(QStringLiteral("إضافة فرع "));
  CmdDelBranch.SetToolTipText(QStringLiteral("حذف فرع"));
  SetUpGrid(Flex,
            {{"Ser", "م", 570},
             {"Acc_Code", "رقم الدليل المحاسبي", 1695},
             {"BankBranchAccNo", " رقم الحساب", 1875},
             {"Notes", "ملاحظات", 3105, true},
             {"ModFlag", "ModFlag", 960, true},
             {"BankBranchAccNoID", "BankBranchAccNoID", 1335, true}},
            350);
  // DeleteRecord finds the ledger accounts by this code, so it is shown but cannot be typed over.
  Flex.SetColEditable(Flex.ColIndex(QStringLiteral("Acc_Code")), false);
  Flex.SetExtendLastCol(true);
  core::SetGridWallPaper(Flex);

  txtBankCode.KeyPress += [](int& k) { k = core::KeyFilter(core::kCode, k); };
  txtBankCode.KeyUp += [this](int&, int) { txtBankCode_KeyUp(); };
  DCBankName.Click += [this] { DCBankName_Click(); };
  CmdAddBranch.Click += [this] { CmdAddBranch_Click(); };
  CmdDelBranch.Click += [this] { CmdDelBranch_Click(); };
  // The filter covers the account number column alone; typing in the other columns passes
  // unchanged.
  Flex.KeyPressEdit += [this](int, int col, int& key) {
    if (Flex.ColKey(col) == QLatin1String("BankBranchAccNo")) key = core::KeyFilter(core::kCode, key);
  };
  // A loaded row changed while a branch is entered or edited is saved with the others.
  Flex.AfterEdit += [this](int row, int col) {
    if (Editing()) rows_.CellEdited(row, col);
  };

  FramCtrls.Arrange(
      "lblBankCode txtBankCode lblBankName DCBankName\n"
      "CmdAddBranch CmdDelBranch");
  ArrangeScreen(QStringLiteral("FramCtrls\nFlex\n~"));
}

// The mode is the text of TxtModFlag: "N" or "E" means a branch is being entered or edited, and
// other text, such as the "R" tested in StateChanged, counts as browsing.
bool FrmBanksAccountNo::Editing() const {
  const QString s = TxtModFlag.Text();
  return s == QLatin1String("N") || s == QLatin1String("E");
}

void FrmBanksAccountNo::Form_Load() {
  Resize(620, 480);
  DataEntryScreen::Form_Load();
  // Branches of several banks share names ("الفرع الرئيسى"): each row shows its bank.
  core::FillDataCombo(DCBankName, QStringLiteral("select BankBranch_ID,BankBranchName,Bank_Name from VWBankBranchDetails "),
                      false);
  // Type-ahead is an extra: if it cannot attach to the combo, the error is dropped and the screen
  // opens with the plain list.
  typeAhead_ = std::make_unique<core::AutoComplete>();
  try {
    typeAhead_->SetClient(DCBankName);
  } catch (const std::exception&) {
  }
}

void FrmBanksAccountNo::StateChanged(const QString& state) {
  Flex.SetEditable(state == QLatin1String("R") ? forms::flexEDNone : forms::flexEDKbdMouse);
}

void FrmBanksAccountNo::ShowFields() {
  ado::Recordset& rs = FormRecordset();
  TxtID.SetText(rs("BankBranch_ID").toString());
  txtBankCode.SetText(rs("BankBranch_Code").toString());
  DCBankName.SetBoundText(rs("BankBranch_ID").toString());
  // One row is the heading row, so this drops the rows of the branch shown before, together with
  // changes not yet saved.
  Flex.SetRows(1);
  // ShownKey is read here after TxtID was filled above, so the query follows the recordset's
  // current branch.
  ado::Recordset numbers = core::Conn.Execute(
      QStringLiteral("select * from  VWBanckAccountNoDetails where BankBranch_ID =%1").arg(ShownKey()));
  for (; !numbers.Eof(); numbers.MoveNext())
    rows_.AddLoaded({{"Acc_Code", numbers("Acc_Code").toString()},
                     {"BankBranchAccNo", numbers("BankBranchAccNo").toString()},
                     {"BankBranchAccNoID", numbers("BankBranchAccNoID").toString()},
                     {"Notes", numbers("Notes").toString()}});
  core::NumberGridRows(Flex, QStringLiteral("Ser"));
  // With no numbers stored under the branch there is nothing to edit or delete. This method
  // switches the two buttons off but does not switch them on again.
  if (rows_.Count() == 0) {
    CmdEdit.SetEnabled(false);
    CmdDelete.SetEnabled(false);
  }
}

// Shows the branch as browsing does; a branch added since the screen opened is read in.
void FrmBanksAccountNo::ShowBranch(long branchId) {
  ado::Recordset& rs = FormRecordset();
  const QString find = QStringLiteral("BankBranch_ID=%1").arg(branchId);
  // Find searches forward from the current row, so without going back to the first row a branch
  // lying earlier would be missed.
  rs.MoveFirst();
  rs.Find(find);
  if (rs.Eof()) {
    // Requery runs the source again and returns to the first row, so the second Find covers the
    // whole set without another MoveFirst.
    rs.Requery();
    rs.Find(find);
  }
  if (!rs.Eof()) {
    ShowFields();
  } else {
    // No such branch: nothing is shown, so a save cannot write under a branch not seen.
    Flex.SetRows(1);
    TxtID.SetText(QString());
  }
}

void FrmBanksAccountNo::DCBankName_Click() {
  // While browsing, a pick does not move the recordset; the grid stays with the branch on show.
  if (!Editing()) return;
  const long id = dataentry::Val(DCBankName.BoundText());
  try {
    txtBankCode.SetText(LookUpBanksAccountNo(QStringLiteral("select * from VWBankBranchDetails where BankBranch_ID=%1").arg(id),
                               "BankBranch_Code"));
    ShowBranch(id);
  } catch (const std::exception&) {
  }
}

// A typed code chooses its branch as a pick from the list does: the grid then always holds
// the rows of the branch the save writes under.
void FrmBanksAccountNo::txtBankCode_KeyUp() {
  // The leading "0" makes a failed lookup a number: an empty result becomes "0" and so 0, while a
  // key of 17 becomes "017" and is still 17.
  const long id = dataentry::Val(QStringLiteral("0") +
                                 LookUpBanksAccountNo(QStringLiteral("select * from VWBankBranchDetails where BankBranch_Code=%1")
                                            .arg(ado::sqlText(txtBankCode.Text().trimmed())),
                                        "BankBranch_ID"));
  DCBankName.SetBoundText(QString::number(id));
  // The combo has followed the code even while browsing, but the grid is reloaded only for a code
  // that was found, and only while entering or editing.
  if (id == 0 || !Editing()) return;
  try {
    // ShowFields puts the stored code in the box, so the typed text is kept and put back. The
    // lookup trims it: "12 " finds branch 12, and the box still reads "12 " afterwards.
    const QString typed = txtBankCode.Text();
    ShowBranch(id);
    txtBankCode.SetText(typed);
  } catch (const std::exception&) {
  }
}

// Adds a row for an account number, not a branch. The branch must be chosen first, because the new
// row is made from the branch code.
void FrmBanksAccountNo::CmdAddBranch_Click() {
  if (dataentry::Val(DCBankName.BoundText()) == 0) {
    Say(QStringLiteral("عفوا يجب تحديد أسم الفرع"));
    return;
  }
  rows_.AddNew(txtBankCode.Text());
  core::NumberGridRows(Flex, QStringLiteral("Ser"));
}

// No record is deleted here: Fill_Records deletes those whose rows carry the Removed mark, so
// leaving without a save keeps them stored.
void FrmBanksAccountNo::CmdDelBranch_Click() {
  rows_.RemoveCurrent();
  core::NumberGridRows(Flex, QStringLiteral("Ser"));
}

bool FrmBanksAccountNo::CheckFields() {
  if (txtBankCode.Text().isEmpty()) return Refuse(QStringLiteral("عفوا يرجى إدخال كود البنك"), &txtBankCode, kNoIconBanksAccountNo);
  // The key is tested as well as the name, because ShowBranch empties TxtID when it cannot find
  // the branch.
  if (DCBankName.Text().isEmpty() || ShownKey() == 0)
    return Refuse(QStringLiteral("عفوا يرجى إدخال أسم البنك"), &DCBankName, kNoIconBanksAccountNo);
  for (int r = 1; r < Flex.Rows(); ++r)
    if (Flex.TextMatrix(r, QStringLiteral("BankBranchAccNo")).isEmpty())
      return Refuse(QStringLiteral("عفوا يرجى إستكمال باقى بيانات أرقام الحساب"), &Flex, kNoIconBanksAccountNo);
  if (rows_.DuplicateIn(QStringLiteral("BankBranchAccNo")) > 0)
    return Refuse(QStringLiteral("عفوا لقد سبق تسجيل هذا الرقم من قبل"), &Flex, kNoIconBanksAccountNo);
  return true;
}

// Writes the marked rows under the branch shown, all in one transaction. The grid's own
// check sees only the rows it read: inside the transaction, which holds the write lock, each
// number written is tested again against the branch as stored, so that a number another copy
// of the program stored meanwhile is refused (the database refuses it as well).
bool FrmBanksAccountNo::Fill_Records(bool /*isNew*/) {
  if (!ConnOpen()) {
    Say(dataentry::text::SaveFailed);
    return false;
  }
  const QString kTaken = QStringLiteral("عفوا لقد سبق تسجيل هذا الرقم من قبل");
  // Collects the numbers as they were stored, so that eachOnce tests what this save wrote and not
  // the untouched rows.
  QStringList written;
  auto write = [&] {
    ado::Recordset t;
    for (int r = 1; r < Flex.Rows(); ++r) {
      const QString mark = rows_.Mark(r);
      const bool isNew = mark == MarkedRows::Added;
      // Rows without one of the three marks are unchanged and are left alone in the table.
      if (!isNew && mark != MarkedRows::Edited && mark != MarkedRows::Removed) continue;
      // An added row has no stored key yet, so it opens with 0 and the recordset serves just to
      // append.
      t.Open(QStringLiteral("Select * from tblBankAccountNo where BankBranchAccNoID=%1").arg(isNew ? 0 : rows_.Id(r)),
             core::Conn, ado::adOpenKeyset, ado::adLockPessimistic, ado::adCmdText);
      // An edited or removed row must still have its record. If it is gone, the error ends the
      // save instead of the row being passed over.
      if (isNew)
        t.AddNew();
      else if (t.Eof())
        throw ado::Error(ado::hr::RowNotFound, QStringLiteral("Row cannot be located for updating."));
      if (mark == MarkedRows::Removed) {
        t.Delete();
      } else {
        // The number is cut to 50 characters before it is stored and remembered. Two numbers of 60
        // characters that differ only in the 55th therefore become equal, and eachOnce compares
        // them in that cut form.
        const vb::Variant number = TextOrNull(Flex.TextMatrix(r, QStringLiteral("BankBranchAccNo")).left(50));
        t("Acc_Code") = TextOrNull(Flex.TextMatrix(r, QStringLiteral("Acc_Code")));
        t("BankBranch_ID") = vb::Variant(ShownKey());
        t("Notes") = TextOrNull(Flex.TextMatrix(r, QStringLiteral("Notes")));
        t("BankBranchAccNo") = number;
        t("User_ID") = vb::Variant(dataentry::Val(core::CurrentUserID));
        t.Update();
        if (!number.isNull()) written << number.toString();
      }
      t.Close();
    }
  };
  auto eachOnce = [&]() -> QString {
    for (const QString& number : written) {
      ado::Recordset rs = core::Conn.Execute(
          QStringLiteral("select count(*) from tblBankAccountNo where BankBranch_ID=%1 and BankBranchAccNo=%2")
              .arg(ShownKey())
              .arg(ado::sqlText(number)));
      // The row just written counts itself, so 1 is the normal result and 2 means that another row
      // of the branch holds the same number.
      if (!rs.Eof() && rs.Fields(0).Value().toLongLong() > 1) return kTaken;
    }
    return {};
  };
  core::GuardedSave result;
  try {
    result = core::SaveGuarded({}, write, eachOnce);
  } catch (const ado::Error& e) {
    // The database's own refusal carries this same wording in its description. It is turned into
    // an ordinary refusal, so the user sees the same message whichever test caught the number.
    if (e.description().contains(kTaken)) {
      result.refusal = kTaken;
    } else {
      if (ado::isIntegrityViolation(e.number()))
        Say(QStringLiteral("عفوا هذا السجل مرتبط بقيم أخرى"), forms::vbInformation);
      else
        Say(dataentry::text::SaveFailed);
      return false;
    }
  } catch (const std::exception&) {
    Say(dataentry::text::SaveFailed);
    return false;
  }
  if (!result) return Refuse(result.refusal, &Flex, kNoIconBanksAccountNo);
  Say(dataentry::text::Saved);
  return true;
}

// The branch's account numbers, and the ledger accounts that carry their codes, go
// together; the branch itself stays.
void FrmBanksAccountNo::DeleteRecord(long key) {
  // The accounts go first because their codes are read from tblBankAccountNo; with the two deletes
  // swapped, the subquery would find no codes and the accounts would stay behind.
  core::Conn.Execute(QStringLiteral("delete from tblAccounts where Acc_Code in (select Acc_Code from tblBankAccountNo "
                                    "where BankBranch_ID=%1 and Acc_Code is not null)")
                         .arg(key));
  core::Conn.Execute(QStringLiteral("delete from tblBankAccountNo where BankBranch_ID=%1").arg(key));
}

}  // namespace fenvaro::banks
