/*
 * Holds text boxes to the length of the database column they are stored in, so that a box takes
 * its limit from the table and not from a number kept in the code. A fixed list pairs each window
 * and box with a table and column. A hook on form loading walks that list for the form it is
 * given, looks up the column's length and sets it as the box's ceiling. Lengths are read once per
 * table and shared by later windows through one cache, which stays filled until it is explicitly
 * cleared.
 */
#include "ColumnLengths.h"

#include <QHash>

#include "ModDataBase.h"
#include "db/columns.h"
#include "forms/Controls.h"

namespace fenvaro::core {

// The list is built on the first call and the same vector is handed out afterwards, so the
// reference stays good while the program runs normally. Each row reads window, box, table, column.
// A window may draw on several tables: frmMoneyGathering takes two boxes from tblTransDetailsMoney
// and one from tblTransHeaders.
const std::vector<StoredBox>& StoredBoxes() {
  // The window name must match the form's name letter for letter, including case, as both "frm"
  // and "Frm" occur here. A row that matches no form or no text box is skipped without any
  // message, so a misspelt name shows only as a box left without its limit.
  static const std::vector<StoredBox> boxes = {
      // Master data.
      {"frmDonations", "txtDonName", "tblDonations", "Don_Name"},
      {"frmDonations", "txtNotes", "tblDonations", "Notes"},
      {"FrmCurrancey", "txtCurName", "tblCurrencies", "Cur_Name"},
      {"FrmCurrancey", "txtNotes", "tblCurrencies", "Notes"},
      {"frmMasroofType", "txtMasroofType", "tblMsroofatType", "MsroofName"},
      {"frmMasroofType", "txtNotes", "tblMsroofatType", "Notes"},
      {"frmAddDept", "txtDeptCode", "tblDepartment", "Dep_Code"},
      {"frmAddDept", "txtDeptName", "tblDepartment", "Dep_Name"},
      {"frmAddDept", "txtDeptAddress", "tblDepartment", "Dep_Address"},
      {"frmAddDept", "txtDeptPhone", "tblDepartment", "Dep_Phone"},
      {"frmAddDept", "txtNotes", "tblDepartment", "Notes"},
      {"frmDeptEmployees", "txtEmpCode", "tblEmployees", "Emp_Code"},
      {"frmDeptEmployees", "txtEmpName", "tblEmployees", "Emp_Name"},
      {"frmDeptEmployees", "txtEmpAddress", "tblEmployees", "Emp_Address"},
      {"frmDeptEmployees", "txtEmpPhone", "tblEmployees", "Emp_Phone"},
      {"frmDeptEmployees", "txtNotes", "tblEmployees", "Notes"},
      {"FrmBanks", "TxtBankCode", "tblBank", "Bank_Code"},
      {"FrmBanks", "TxtBankName", "tblBank", "Bank_Name"},
      {"FrmBanks", "txtNotes", "tblBank", "Notes"},
      {"frmMainItems", "txtItemCode", "tblItems", "Item_Code"},
      {"frmMainItems", "txtDonationType", "tblItems", "Item_Name"},
      {"frmMainItems", "txtNotes", "tblItems", "Notes"},
      {"frmDonationItems", "txtDonationCode", "tblItemsBranched", "Item_Branched_Code"},
      {"frmDonationItems", "txtDonationType", "tblItemsBranched", "Item_Branched_Name"},
      {"frmDonationItems", "txtNotes", "tblItemsBranched", "Notes"},
      {"frmAccountsDir", "txtAccName", "tblAccounts", "Acc_Name"},
      {"frmAccountsDir", "txtChildCode", "tblAccounts", "Acc_Code"},
      {"frmMoneyLicense", "txtNotes", "tblMoneyLicense", "Notes"},
      {"frmDarDebits", "txtchecksNo", "tblDep_Debits", "Check_NO"},
      {"frmDarDebits", "txtNotes", "tblDep_Debits", "Notes"},
      // People.
      {"FrmPersonsSupplier", "TxtPersonCode", "tblSuppClientDonator", "Person_Code"},
      {"FrmPersonsSupplier", "TxtPersonName", "tblSuppClientDonator", "Person_Name"},
      {"FrmPersonsSupplier", "TxtAddress", "tblSuppClientDonator", "Address"},
      {"FrmPersonsSupplier", "TxtPhoneHome", "tblSuppClientDonator", "PhoneHome"},
      {"FrmPersonsSupplier", "TxtPhoneWork", "tblSuppClientDonator", "PhoneWork"},
      {"FrmPersonsSupplier", "TxtMobile", "tblSuppClientDonator", "Mobile"},
      {"FrmPersonsSupplier", "TxtNotes", "tblSuppClientDonator", "Notes"},
      {"FrmPersonsCustomer", "TxtPersonCode", "tblSuppClientDonator", "Person_Code"},
      {"FrmPersonsCustomer", "TxtPersonName", "tblSuppClientDonator", "Person_Name"},
      {"FrmPersonsCustomer", "TxtAddress", "tblSuppClientDonator", "Address"},
      {"FrmPersonsCustomer", "TxtPhoneHome", "tblSuppClientDonator", "PhoneHome"},
      {"FrmPersonsCustomer", "TxtPhoneWork", "tblSuppClientDonator", "PhoneWork"},
      {"FrmPersonsCustomer", "TxtMobile", "tblSuppClientDonator", "Mobile"},
      {"FrmPersonsCustomer", "TxtNotes", "tblSuppClientDonator", "Notes"},
      {"FrmPersonsBeneficiary", "TxtPersonCode", "tblSuppClientDonator", "Person_Code"},
      {"FrmPersonsBeneficiary", "TxtPersonName", "tblSuppClientDonator", "Person_Name"},
      {"FrmPersonsBeneficiary", "TxtAddress", "tblSuppClientDonator", "Address"},
      {"FrmPersonsBeneficiary", "TxtPhoneHome", "tblSuppClientDonator", "PhoneHome"},
      {"FrmPersonsBeneficiary", "TxtPhoneWork", "tblSuppClientDonator", "PhoneWork"},
      {"FrmPersonsBeneficiary", "TxtMobile", "tblSuppClientDonator", "Mobile"},
      {"FrmPersonsBeneficiary", "TxtNotes", "tblSuppClientDonator", "Notes"},
      {"FrmPersonsDonator", "TxtPersonCode", "tblSuppClientDonator", "Person_Code"},
      {"FrmPersonsDonator", "TxtPersonName", "tblSuppClientDonator", "Person_Name"},
      {"FrmPersonsDonator", "TxtAddress", "tblSuppClientDonator", "Address"},
      {"FrmPersonsDonator", "TxtPhoneHome", "tblSuppClientDonator", "PhoneHome"},
      {"FrmPersonsDonator", "TxtMobile", "tblSuppClientDonator", "Mobile"},
      {"FrmPersonsDonator", "txtEmail", "tblSuppClientDonator", "Email"},
      {"FrmPersonsDonator", "TxtNotes", "tblSuppClientDonator", "Notes"},
      {"FrmPersonsDonatorKfala", "TxtPersonCode", "tblSuppClientDonator", "Person_Code"},
      {"FrmPersonsDonatorKfala", "TxtPersonName", "tblSuppClientDonator", "Person_Name"},
      {"FrmPersonsDonatorKfala", "TxtAddress", "tblSuppClientDonator", "Address"},
      {"FrmPersonsDonatorKfala", "TxtPhoneHome", "tblSuppClientDonator", "PhoneHome"},
      {"FrmPersonsDonatorKfala", "TxtMobile", "tblSuppClientDonator", "Mobile"},
      {"FrmPersonsDonatorKfala", "txtEmail", "tblSuppClientDonator", "Email"},
      {"FrmPersonsDonatorKfala", "TxtNotes", "tblSuppClientDonator", "Notes"},
      {"frmKfalaHomeIncomePersonEdit", "txtAddress", "tblSuppClientDonator", "Address"},
      {"frmKfalaHomeIncomePersonEdit", "txtPhoneHome", "tblSuppClientDonator", "PhoneHome"},
      {"frmKfalaHomeIncomePersonEdit", "txtMobile", "tblSuppClientDonator", "Mobile"},
      {"frmKfalaHomeIncomePersonEdit", "txtEmail", "tblSuppClientDonator", "Email"},
      {"FrmEtslatRecording", "TxtPersonName", "tblCaller_Details", "Caller_Name"},
      {"FrmEtslatRecording", "TxtPhoneHome", "tblCaller_Details", "Caller_Phone"},
      {"FrmEtslatRecording", "TxtMobile", "tblCaller_Details", "Caller_Mobile"},
      {"FrmEtslatRecording", "txtAddress", "tblCaller_Details", "Address"},
      {"FrmEtslatRecording", "TxtNotes", "tblCaller_Details", "Notes"},
      // Documents: their numbers as typed, their notes, book numbers and names.
      {"frmKfalaHomeIncome", "txtMoneyDeliveryCode", "tblTransHeaders", "Trans_Code"},
      {"frmKfalaHomeIncome", "txtBookNo", "tblTransHeaders", "BookNo"},
      {"frmKfalaHomeIncome", "txtNotes", "tblTransHeaders", "Notes_Money"},
      // A sponsor's address closes the call centre's waiting calls under his name.
      {"frmKfalaHomeIncome", "txtAddress", "oldcalls", "comempname"},
      {"frmKfalaHomeIncomeOld", "txtMoneyDeliveryCode", "tblTransHeaders", "Trans_Code"},
      {"frmKfalaHomeIncomeOld", "txtNotes", "tblTransHeaders", "Notes_Money"},
      {"frmDeptIncome", "txtNotes", "tblTransHeaders", "Notes_Money"},
      {"frmMoneyGathering", "txtBankName", "tblTransDetailsMoney", "Bank_Name"},
      {"frmMoneyGathering", "txtBankBranch", "tblTransDetailsMoney", "Bank_Branch"},
      {"frmMoneyGathering", "txtNotes", "tblTransHeaders", "Notes_Money"},
      {"FrmOtherIncome", "TxtCode", "tblTransHeaders", "Trans_Code"},
      {"FrmOtherIncome", "TxtNotes", "tblTransHeaders", "Notes_Money"},
      {"FrmBankIncome", "txtNotes", "tblTransHeaders", "HeadNotes"},
      {"FrmMoneyTransfair", "txtCode", "tblTransHeaders", "Trans_Code"},
      {"FrmMoneyTransfair", "txtNotes", "tblTransHeaders", "Notes_Money"},
      {"FrmPermisionSafeSpendDep", "txtCode", "tblTransHeaders", "Trans_Code"},
      {"FrmPermisionSafeSpendDep", "TxtNotes", "tblTransHeaders", "HeadNotes"},
      {"FrmPermisionSafeSpendHome", "txtRecivier", "tblTransHeaders", "ReciverName"},
      {"FrmMoneyExchange", "txtCode", "tblTransHeaders", "Trans_Code"},
      {"FrmMoneyExchange", "txtNotes", "tblTransHeaders", "HeadNotes"},
      {"frmInCheqBook", "txtDocCode", "tblTransHeaders", "Trans_Code"},
      {"frmInCheqBook", "txtNotes", "tblTransHeaders", "HeadNotes"},
      {"frmOutCheqBook", "txtNotes", "tblTransHeaders", "HeadNotes"},
      {"frmEditBookNo", "txtBookNo", "tblTransHeaders", "BookNo"},
      {"frmStuffIncome", "txtDocCode", "tblTransHeaders", "Trans_Code"},
      {"frmStuffIncome", "txtNotes", "tblTransHeaders", "HeadNotes"},
      {"frmcheckItems", "txtDocCode", "tblTransHeaders", "Trans_Code"},
      {"frmcheckItems", "txtNotes", "tblTransHeaders", "HeadNotes"},
      {"frmAddToStore", "txtDocCode", "tblTransHeaders", "Trans_Code"},
      {"frmAddToStore", "txtNotes", "tblTransHeaders", "HeadNotes"},
      {"frmSpendPermission", "txtPermissionCode", "tblTransHeaders", "Trans_Code"},
      {"frmSpendPermission", "txtNotes", "tblTransHeaders", "HeadNotes"},
      {"FrmTwreedOrder", "txtCode", "tblTransHeaders", "Trans_Code"},
      {"FrmTwreedOrder", "txtNotes", "tblTransHeaders", "HeadNotes"},
      {"FrmTwreedOrder", "txtSurrnderCondition", "tblTransHeaders", "SurrnderCondition"},
      // Users.
      {"frmAddNewUser", "txtUserName", "tblUsers", "User_Name"},
  };
  return boxes;
}

namespace {

// The declared lengths of the tables read so far, by table.
QHash<QString, QHash<QString, int>>& Known() {
  // A static inside the function is created at first use, so it is ready even if called while
  // other globals are being set up. No lock guards it, so its users have to stay on one thread.
  static QHash<QString, QHash<QString, int>> known;
  return known;
}

// Gives the lengths of one table, from the cache or else from the database. The result is a
// reference into the cache: a later insert may move the entries and ForgetColumnLengths destroys
// them, so use it at once, as LimitStoredBoxes does, and don't keep it.
const QHash<QString, int>& LengthsOf(const QString& table) {
  // The key is lowercased here and at the insert below, and the two must agree. "tblBank" and
  // "TBLBANK" then share one entry; with only one side lowercased, a mixed-case table would be
  // read again on every lookup.
  auto found = Known().find(table.toLower());
  if (found != Known().end()) return *found;
  QHash<QString, int> lengths;
  try {
    // A throw here leaves the cache untouched, since the insert comes only after a successful
    // read.
    lengths = db::textColumnLengths(Conn, table);
  } catch (...) {
    // Read again at the next window: the connection may be back by then.
    static const QHash<QString, int> none;
    // The empty map is static because the function returns a reference; a local one would be gone
    // by the time the caller looked into it.
    return none;
  }
  // A table not there yet (a database still being made) is asked again next time.
  if (lengths.isEmpty()) {
    // Storing the empty result would make the lookup above succeed from then on, and the table's
    // boxes would stay unlimited until the cache was cleared. The price is a new read for each
    // further row: the five tblDepartment boxes of frmAddDept may ask five times.
    static const QHash<QString, int> none;
    return none;
  }
  // Returns the stored copy and not the local map, which ends with this call.
  return *Known().insert(table.toLower(), lengths);
}

}  // namespace

// Goes through the whole list for one form. For frmDonations two rows match: the first makes
// LengthsOf read tblDonations, the second finds it in the cache. If Don_Name were declared with 50
// characters, txtDonName would get a ceiling of 50.
void LimitStoredBoxes(forms::Form& form) {
  // Without an open connection nothing is limited, not even from lengths already cached.
  if (!ConnIsOpen()) return;
  for (const StoredBox& stored : StoredBoxes()) {
    if (form.Name() != QLatin1String(stored.window)) continue;
    // The cast gives null both for a control that isn't a text box and for a null pointer, so one
    // test covers the two cases.
    auto* box = dynamic_cast<forms::TextBox*>(form.ControlByName(QString::fromLatin1(stored.box)));
    if (!box) continue;
    // The column name goes through db::columnKey because the map is searched by that form of the
    // name. A column not in the map yields 0, the default of value() for an int.
    const int length = LengthsOf(QString::fromLatin1(stored.table)).value(db::columnKey(QString::fromLatin1(stored.column)));
    // Zero stands for "length not known", after a failed read or for a column not found. Setting
    // it as a ceiling could shut the box to typing, so the box is left as it was.
    if (length > 0) box->SetLengthCeiling(length);
  }
}

// Registers the hook once, however often this is called, because a static's initialiser runs a
// single time. Forms loaded before the first call are not revisited.
void LimitStoredBoxesOfEveryWindow() {
  static const bool added = [] {
    forms::Form::AddLoadHook([](forms::Form& form) { LimitStoredBoxes(form); });
    // The value itself means nothing; it only gives the static something to be initialised with.
    return true;
  }();
  (void)added;
}

// Needed when column lengths change or another database is opened, as cached tables are otherwise
// not read again. Boxes already limited keep their ceilings; the new lengths reach a form when
// LimitStoredBoxes next runs for it.
void ForgetColumnLengths() { Known().clear(); }

}  // namespace fenvaro::core
