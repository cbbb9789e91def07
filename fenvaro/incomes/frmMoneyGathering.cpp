/*
 * Enters and browses donations received under a money gathering licence, one receipt at a time, on
 * top of the shared data entry screen. Choosing a value drives others: the licence brings its
 * dates, the receiver brings the department and its managers, the donor and the donor code follow
 * each other, and amount and currency make the amount in words. On a save CheckFields tests the
 * boxes, WriteFields tests the number again and fills the record, and AfterWrite links the detail
 * rows to the new header key. A receipt number may occur once per licence.
 */
#include "frmMoneyGathering.h"

#include <QWidget>
#include <ado/quote.h>
#include <ado/recordset.h>

#include "Amounts.h"
#include "BankDocuments.h"
#include "BankLists.h"
#include "DocumentCodes.h"
#include "IncomeCommon.h"
#include "LoginState.h"
#include "ModDataBase.h"
#include "ModFormUtils.h"
#include "ModUserPermsion.h"

namespace fenvaro::incomes {

namespace {

// The base screen works from these settings: the query it opens, the column that identifies a
// record, and what it does on opening and after a save. The query must hold each column that
// ShowFields reads and WriteFields or AfterWrite sets.
dataentry::ScreenSettings settingsMoneyGathering() {
  dataentry::ScreenSettings s;
  s.screenId = 23;
  s.source = frmMoneyGathering::Source();
  s.keyColumn = QStringLiteral("Trans_Head_ID");
  s.opening = dataentry::Opening::StateThenShowFirst;
  s.afterSave = dataentry::AfterSave::Browse;
  return s;
}

// One text for the three places where a taken number comes to light: CheckReceiptNo, WriteFields,
// and the database's own refusal registered in the constructor.
const QString kNumberTaken = QStringLiteral("عفوا لقد سبق تسجيل رقم الإيصال لنفس رقم الترخيص");

}  // namespace

// The receipts with the columns the screen shows and writes, and the keys through which a
// change reaches each table.
QString frmMoneyGathering::Source() {
  return QStringLiteral(
      "select Trans_Head_ID, Trans_Details_ID_Money, Trans_Header_ID_Money, Details_Dest_ID, Trans_Header_ID_Dest, "
      "MoneyGat_License_ID, Trans_Code, DailyCode, MoneyType, GiverAcc_ID, ReciverAcc_ID, Payment_Type_ID, Person_ID, "
      "Donation_Money, Currency_Type_ID, Cheq_No, Bank_Name, Bank_Branch, Earn_Date, Donation_Aim_ID_Money, Trans_Date, "
      "Dest_ID, Dest_Employee_ID, Dest_Manager_ID, Trans_Type, Notes_Money, User_ID from VWTransactions where Trans_Type=4");
}

// The number compares as a whole number ("0012" is 12) through the engine's own reading of it,
// which its number index holds: compared with the number as typed the server converted every
// document's number (370 ms at 1,000,000 documents, twice a save).
bool ReceiptNumberTaken(long number, long license, long exceptKey) {
  // A number is taken only within its licence: 12 under licence 3 does not stop 12 under licence
  // 4. The receipt's own key is excluded, otherwise saving a changed receipt would find itself.
  // The arguments fill %1 to %4 by number, not by position, so the column expression comes last in
  // the chain although it stands first in the condition.
  ado::Recordset rs = core::Conn.Execute(
      QStringLiteral("select count(*) as n from VWTransactions where %4=%1 And MoneyGat_License_ID=%2 AND NOT "
                     "(Trans_Head_ID = %3)")
          .arg(number)
          .arg(license)
          .arg(exceptKey)
          .arg(core::WholeNumberSql(QStringLiteral("Trans_Code"))));
  return !rs.Eof() && rs("n").toString().toLongLong() > 0;
}

// A control's parent frame has to exist before the control does. Members are built in the order
// the class declares them, whatever the order of this list, so each frame must be declared ahead
// of the controls placed in it.
frmMoneyGathering::frmMoneyGathering()
    : DataEntryScreen(QStringLiteral("frmMoneyGathering"), settingsMoneyGathering()),
      FrameMoneyGathering(*this, QStringLiteral("FrameMoneyGathering")),
      lblLicenseCode(FrameMoneyGathering, QStringLiteral("lblLicenseCode"), QStringLiteral("ترخيص جمع مال رقم :")),
      DCombLicenseCode(FrameMoneyGathering, QStringLiteral("DCombLicenseCode")),
      cmdAddLicense(FrameMoneyGathering, QStringLiteral("cmdAddLicense"), QStringLiteral("...")),
      FrameDate(FrameMoneyGathering, QStringLiteral("FrameDate")),
      lblFrom(FrameDate, QStringLiteral("lblFrom"), QStringLiteral("من :")),
      DTPickFrom(FrameDate, QStringLiteral("DTPickFrom")),
      lblTo(FrameDate, QStringLiteral("lblTo"), QStringLiteral("الى :")),
      DTPickTo(FrameDate, QStringLiteral("DTPickTo")),
      lblDocumentCode(FrameMoneyGathering, QStringLiteral("lblDocumentCode"), QStringLiteral("ايصال رقم :")),
      txtDocumentCode(FrameMoneyGathering, QStringLiteral("txtDocumentCode")),
      FramePayType(FrameMoneyGathering, QStringLiteral("FramePayType"), QStringLiteral("نوع الإيصال :")),
      OptCash(FramePayType, QStringLiteral("OptCash"), QStringLiteral("نقدى")),
      OptCheq(FramePayType, QStringLiteral("OptCheq"), QStringLiteral("شيكات")),
      lblDonatorCode(FrameMoneyGathering, QStringLiteral("lblDonatorCode"), QStringLiteral("كود المتبرع :")),
      txtDonatorCode(FrameMoneyGathering, QStringLiteral("txtDonatorCode")),
      lblDonatorName(FrameMoneyGathering, QStringLiteral("lblDonatorName"), QStringLiteral("اسم المتبرع :")),
      DCombDonatorName(FrameMoneyGathering, QStringLiteral("DCombDonatorName")),
      cmdDonatorName(FrameMoneyGathering, QStringLiteral("cmdDonatorName"), QStringLiteral("...")),
      lblMoneyAmount(FrameMoneyGathering, QStringLiteral("lblMoneyAmount"), QStringLiteral("مبلغ :")),
      txtMoneyAmount(FrameMoneyGathering, QStringLiteral("txtMoneyAmount")),
      lblCurrency(FrameMoneyGathering, QStringLiteral("lblCurrency"), QStringLiteral("نوع العملة :")),
      DCombCurrency(FrameMoneyGathering, QStringLiteral("DCombCurrency")),
      cmdCurrency(FrameMoneyGathering, QStringLiteral("cmdCurrency"), QStringLiteral("... ")),
      lblOnly(FrameMoneyGathering, QStringLiteral("lblOnly"), QStringLiteral("فقط :")),
      txtNumToAlpha(FrameMoneyGathering, QStringLiteral("txtNumToAlpha")),
      lblNoMore(FrameMoneyGathering, QStringLiteral("lblNoMore"), QStringLiteral("لاغير")),
      FrameCheqInfo(FrameMoneyGathering, QStringLiteral("FrameCheqInfo"), QStringLiteral(" معلومات الشيك :")),
      lblCheqNumber(FrameCheqInfo, QStringLiteral("lblCheqNumber"), QStringLiteral("شيك رقم :")),
      txtCheqNumber(FrameCheqInfo, QStringLiteral("txtCheqNumber")),
      lblBankName(FrameCheqInfo, QStringLiteral("lblBankName"), QStringLiteral("اسم البنك :")),
      txtBankName(FrameCheqInfo, QStringLiteral("txtBankName")),
      lblBankBranch(FrameCheqInfo, QStringLiteral("lblBankBranch"), QStringLiteral("فرع البنك :")),
      txtBankBranch(FrameCheqInfo, QStringLiteral("txtBankBranch")),
      lblEarnDate(FrameCheqInfo, QStringLiteral("lblEarnDate"), QStringLiteral("تاريخ الإستحقاق :")),
      DTPickEarnDate(FrameCheqInfo, QStringLiteral("DTPickEarnDate")),
      lblDonationAim(FrameMoneyGathering, QStringLiteral("lblDonationAim"), QStringLiteral("هدف التبرع :")),
      DCombDonationAim(FrameMoneyGathering, QStringLiteral("DCombDonationAim")),
      cmdAddDon(FrameMoneyGathering, QStringLiteral("cmdAddDon"), QStringLiteral("...")),
      lblDate(FrameMoneyGathering, QStringLiteral("lblDate"), QStringLiteral("تحريرا فى :")),
      DTPickDate(FrameMoneyGathering, QStringLiteral("DTPickDate")),
      lblReciever(FrameMoneyGathering, QStringLiteral("lblReciever"), QStringLiteral("المستلم :")),
      DCombReciever(FrameMoneyGathering, QStringLiteral("DCombReciever")),
      cmdAddEmployee(FrameMoneyGathering, QStringLiteral("cmdAddEmployee"), QStringLiteral("...")),
      txtDestID(FrameMoneyGathering, QStringLiteral("txtDestID")),
      lblDeptManager(FrameMoneyGathering, QStringLiteral("lblDeptManager"), QStringLiteral("المدير المسئول :")),
      DCombDeptManager(FrameMoneyGathering, QStringLiteral("DCombDeptManager")),
      cmdManager(FrameMoneyGathering, QStringLiteral("cmdManager"), QStringLiteral("...")),
      lblNotes(FrameMoneyGathering, QStringLiteral("lblNotes"), QStringLiteral("ملاحظات :")),
      txtNotes(FrameMoneyGathering, QStringLiteral("txtNotes")),
      CmdUpdate(*this, QStringLiteral("CmdUpdate"), QStringLiteral("تحديث")) {
  SetCaption(QStringLiteral("ايرادات عن طريق ترخيص جمع المال"));
  RefusedByDatabaseAs(kNumberTaken, &txtDocumentCode);
  CmdSearch.SetVisible(false);
  // This box is a carrier, not an entry field: DCombReciever_Change puts the receiver's department
  // in it and WriteFields stores it as Dest_ID.
  txtDestID.SetVisible(false);
  // The words are derived from amount and currency and rewritten at each change of either, so
  // typing here would be lost.
  txtNumToAlpha.SetLocked(true);
  for (forms::DTPicker* d : {&DTPickFrom, &DTPickTo, &DTPickEarnDate, &DTPickDate}) d->SetValue(QDate::currentDate());
  // The two dates belong to the licence. They are shown for information and WriteFields does not
  // store them, so the user cannot change them here.
  FrameDate.SetEnabled(false);

  CmdUpdate.Click += [this] { CmdUpdate_Click(); };
  OptCash.Click += [this] { OptCash_Click(); };
  OptCheq.Click += [this] { OptCheq_Click(); };
  DCombReciever.Change += [this] { DCombReciever_Change(); };
  DCombLicenseCode.Change += [this] { DCombLicenseCode_Change(); };
  DCombDonatorName.Change += [this] { DCombDonatorName_Change(); };
  // The amount in words ends with the currency's name, so a new currency runs the same handler as
  // a new amount.
  DCombCurrency.Change += [this] { txtMoneyAmount_Change(); };
  txtMoneyAmount.Change += [this] { txtMoneyAmount_Change(); };
  core::AmountBox(txtMoneyAmount);
  txtDonatorCode.KeyPress += [](int& k) { k = core::KeyFilter(core::kCode, k); };
  // The code is looked up on key up because by then the box already contains the key just typed.
  txtDonatorCode.KeyUp += [this](int&, int) { txtDonatorCode_KeyUp(); };
  // Each "..." button is paired with the number of the screen it opens. Receiver and manager share
  // screen 4, as both lists come from the employees table.
  const std::pair<forms::CommandButton*, int> opens[] = {
      {&cmdAddLicense, 16}, {&cmdDonatorName, 5}, {&cmdAddDon, 17}, {&cmdAddEmployee, 4}, {&cmdManager, 4}};
  // The number is captured by value: the click comes long after the constructor, when the local
  // array no longer exists.
  for (const auto& [button, screen] : opens)
    button->Click += [screen] { core::CheckPermission(3, screen, false); };
  // Undo returns to browsing with an empty screen, on cash.
  CmdUndo.Click += [this] {
    TxtID.SetText(QStringLiteral("a"));
    core::ClearControls(*this);
    // Cash is set after the clearing, so that the payment choice and the cheque frame end in a
    // matching state.
    SetCash();
  };

  FrameDate.Arrange("lblFrom DTPickFrom lblTo DTPickTo");
  FramePayType.Arrange("OptCash OptCheq");
  FrameCheqInfo.Arrange(
      "lblCheqNumber txtCheqNumber lblBankName txtBankName lblBankBranch txtBankBranch lblEarnDate DTPickEarnDate");
  FrameMoneyGathering.Arrange(R"(lblLicenseCode DCombLicenseCode cmdAddLicense lblDocumentCode txtDocumentCode .
                                 FrameDate:3 FramePayType:3
                                 lblDonatorCode txtDonatorCode . lblDonatorName DCombDonatorName cmdDonatorName
                                 lblMoneyAmount txtMoneyAmount . lblCurrency DCombCurrency cmdCurrency
                                 lblOnly txtNumToAlpha:4 lblNoMore
                                 FrameCheqInfo:6
                                 lblDonationAim DCombDonationAim cmdAddDon lblDate DTPickDate .
                                 lblReciever DCombReciever cmdAddEmployee lblDeptManager DCombDeptManager cmdManager
                                 lblNotes txtNotes:5)");
  // The whole receipt in sight on a 1366 by 768 screen.
  Body()->setMinimumWidth(1040);
  Arrange(R"(FrameMoneyGathering
             >cmdNew CmdEdit cmdSave CmdUndo CmdDelete cmdExit CmdUpdate
             >CmdFrist CmdPrevious CmdNext CmdLast)");
}

// ---- lists ---------------------------------------------------------------------------------

void frmMoneyGathering::FillDeptManagers(long department) {
  // Position 4 marks a manager here, and the receiver list takes the employees for whom
  // Not(Emp_Position=4) holds. An employee with a null position appears in neither list, since SQL
  // treats both comparisons as unknown.
  banks::FillList(DCombDeptManager,
                  QStringLiteral("select * from tblEmployees where Dep_ID=%1 AND Emp_Position=4").arg(department), "Emp_ID",
                  "Emp_Name");
}

void frmMoneyGathering::Form_Load() {
  Resize(1060, 655);
  // Without a connection the lists stay unfilled and the base screen is not loaded either.
  if (!ConnOpen()) return;
  banks::FillList(DCombLicenseCode, QStringLiteral("select * from VWLic_Code"), "Lic_ID", "Lic_Code");
  banks::FillList(DCombDonationAim, QStringLiteral("select * from tblDonations"), "Don_ID", "Don_Name");
  banks::FillList(DCombCurrency, QStringLiteral("select * from tblCurrencies"), "Cur_ID", "Cur_Name");
  banks::FillList(DCombDonatorName, QStringLiteral("Select Person_ID, Person_Name from tblSuppClientDonator where IsDonator=1"), "Person_ID",
                  "Person_Name");
  // The manager list is not loaded with the others; it depends on the receiver and is filled by
  // DCombReciever_Change.
  banks::FillList(DCombReciever, QStringLiteral("select * from tblEmployees where Not(Emp_Position=4)"), "Emp_ID",
                  "Emp_Name");
  SetCash();
  // The base load comes after the lists because showing a record selects combo rows by key, and a
  // key can be found only in a list already filled.
  DataEntryScreen::Form_Load();
  for (forms::DataCombo* c : {&DCombDonatorName, &DCombCurrency, &DCombDonationAim, &DCombReciever})
    AttachTypeAhead(typeAheads_, *c);
  // This is the last step, so a user with this permission starts on a new receipt instead of the
  // record shown by the base load.
  if (core::CheckPermission(4, Settings().screenId, false)) cmdNew_Click();
}

// The lists are read again, each choice kept, so that what was added on the screens the
// "..." buttons open can be chosen at once. The currencies stay as loaded.
void frmMoneyGathering::CmdUpdate_Click() {
  if (!ConnOpen()) return;
  struct Kept {
    forms::DataCombo* combo;
    QString sql;
    const char* key;
    const char* shown;
  };
  // These queries must stay the same as those in Form_Load, or the refresh would change which rows
  // a list offers.
  const Kept lists[] = {
      {&DCombLicenseCode, QStringLiteral("select * from VWLic_Code"), "Lic_ID", "Lic_Code"},
      {&DCombDonatorName, QStringLiteral("Select Person_ID, Person_Name from tblSuppClientDonator where IsDonator=1"), "Person_ID", "Person_Name"},
      {&DCombDonationAim, QStringLiteral("select * from tblDonations"), "Don_ID", "Don_Name"},
      {&DCombReciever, QStringLiteral("select * from tblEmployees where Not(Emp_Position=4)"), "Emp_ID", "Emp_Name"},
  };
  // Manager and amount are read before the loop. Rebinding the receiver runs DCombReciever_Change,
  // which blanks the manager, so reading it later would lose the choice.
  const QString manager = QString::number(banks::KeyOf(DCombDeptManager));
  const QString amount = txtMoneyAmount.Text();
  for (const Kept& k : lists) {
    // The key is taken before the refill and bound again after it. Key 0 means nothing was chosen,
    // and then the combo is left unselected.
    const long key = banks::KeyOf(*k.combo);
    banks::FillList(*k.combo, k.sql, k.key, k.shown);
    if (key != 0) k.combo->SetBoundText(QString::number(key));
  }
  // The managers are read again for the receiver's department, so a manager added meanwhile
  // appears. The manager kept above can be bound only after this, and "0" stands for none chosen.
  FillDeptManagers(dataentry::Val(LookUp(
      QStringLiteral("select * from tblEmployees where Emp_ID=%1").arg(banks::KeyOf(DCombReciever)), "Dep_ID")));
  if (manager != QLatin1String("0")) DCombDeptManager.SetBoundText(manager);
  txtMoneyAmount.SetText(amount);
}

// ---- the controls that follow others -------------------------------------------------------

void frmMoneyGathering::SetCash() {
  OptCash.SetValue(true);
  OptCash_Click();
}

// Switching to cash empties the three cheque texts. The due date stays in its picker, but
// WriteFields stores null for it on a cash receipt.
void frmMoneyGathering::OptCash_Click() {
  if (FrameCheqInfo.Enabled()) FrameCheqInfo.SetEnabled(false);
  txtCheqNumber.SetText(QString());
  txtBankName.SetText(QString());
  txtBankBranch.SetText(QString());
}

void frmMoneyGathering::OptCheq_Click() {
  if (!FrameCheqInfo.Enabled()) FrameCheqInfo.SetEnabled(true);
}

// The manager must belong to the receiver's department, so a new receiver drops the old manager
// and loads a new list. For a receiver in department 3, the list holds the employees with Dep_ID 3
// and position 4, and txtDestID becomes "3". With no receiver the list is emptied.
void frmMoneyGathering::DCombReciever_Change() {
  DCombDeptManager.SetText(QString());
  const long receiver = banks::KeyOf(DCombReciever);
  const long department =
      dataentry::Val(LookUp(QStringLiteral("select * from tblEmployees where Emp_ID=%1").arg(receiver), "Dep_ID"));
  if (receiver != 0) FillDeptManagers(department);
  else DCombDeptManager.Clear();
  txtDestID.SetText(QString::number(department));
  // The type-ahead is attached again here because the manager list has just been replaced; the
  // other combos get theirs in Form_Load.
  AttachTypeAhead(typeAheads_, DCombDeptManager);
}

void frmMoneyGathering::DCombLicenseCode_Change() {
  const long license = banks::KeyOf(DCombLicenseCode);
  // No licence chosen means there are no dates to fetch, and the pickers keep what they show.
  if (!ConnOpen() || license == 0) return;
  try {
    ado::Recordset rs = core::Conn.Execute(QStringLiteral("select * from tblMoneyLicense where Lic_ID=%1").arg(license));
    if (rs.Eof()) return;
    // Only a valid date is copied, so a null in the licence never reaches the picker.
    if (const QDate d = banks::DateOf(rs("Lic_Date_From").Value()); d.isValid()) DTPickFrom.SetValue(d);
    if (const QDate d = banks::DateOf(rs("Lic_Date_To").Value()); d.isValid()) DTPickTo.SetValue(d);
  } catch (const std::exception&) {
  }
}

void frmMoneyGathering::DCombDonatorName_Change() {
  // While a code is being typed, the donor combo changes as a result of it. Writing the full code
  // back at that moment would overwrite the digits in the box, so the flag set by
  // txtDonatorCode_KeyUp stops it.
  if (typingCode_) return;
  txtDonatorCode.SetText(LookUp(
      QStringLiteral("Select Person_Code from tblSuppClientDonator where Person_ID=%1").arg(banks::KeyOf(DCombDonatorName)),
      "Person_Code"));
}

// The code chooses its donor digit by digit; the box keeps what is typed.
void frmMoneyGathering::txtDonatorCode_KeyUp() {
  // The flag must be up for the whole of SetBoundText, which raises the combo's change within the
  // call. Typing 1 and then 2 looks up "1" and then "12". The IsDonator condition matches the one
  // that fills the combo, so a code of someone who is no donor selects nobody.
  typingCode_ = true;
  DCombDonatorName.SetBoundText(banks::KeyOfCode(QStringLiteral("tblSuppClientDonator"), "Person_Code", "Person_ID",
                                                 txtDonatorCode.Text().trimmed(), QStringLiteral("IsDonator=1")));
  typingCode_ = false;
}

void frmMoneyGathering::txtMoneyAmount_Change() {
  // The words are cleared first, so an empty or unreadable amount does not keep the words of the
  // previous one.
  txtNumToAlpha.SetText(QString());
  if (txtMoneyAmount.Text().isEmpty()) return;
  const QString words = AmountWords(txtMoneyAmount.Text());
  if (words.isEmpty()) return;
  txtNumToAlpha.SetText(words + QStringLiteral(" ") + DCombCurrency.Text().trimmed());
}

// ---- states --------------------------------------------------------------------------------

void frmMoneyGathering::NewRecordDefaults() { SetCash(); }

void frmMoneyGathering::StateChanged(const QString& state) {
  // In state "E" a cash receipt has its cheque frame shut again; a cheque receipt is left as it
  // is.
  if (state == QLatin1String("E") && OptCash.Value()) FrameCheqInfo.SetEnabled(false);
}

// The order matters, because several assignments set off change handlers that write to other
// controls. The payment type comes before the cheque data, and the receiver before the manager.
// Binding the licence also brings its dates, and binding the donor brings the code.
void frmMoneyGathering::ShowFields() {
  ado::Recordset& rs = FormRecordset();
  txtCheqNumber.SetText(QString());
  TxtID.SetText(rs("Trans_Head_ID").toString());
  DCombLicenseCode.SetBoundText(rs("MoneyGat_License_ID").toString());
  txtDocumentCode.SetText(rs("Trans_Code").toString());
  const long payment = dataentry::Val(rs("Payment_Type_ID").toString());
  if (payment == ledger::Cash) {
    // The handler empties the cheque texts, so texts left from a cheque receipt shown before do
    // not stay beside a cash one.
    OptCash.SetValue(true);
    OptCash_Click();
  } else if (payment == ledger::Cheques) {
    OptCheq.SetValue(true);
    OptCheq_Click();
  }
  DCombDonatorName.SetBoundText(rs("Person_ID").toString());
  txtMoneyAmount.SetText(rs("Donation_Money").toString());
  DCombCurrency.SetBoundText(rs("Currency_Type_ID").toString());
  // The cheque data is read only for a cheque receipt, after the option has opened the frame.
  if (payment == ledger::Cheques) {
    txtCheqNumber.SetText(rs("Cheq_No").toString());
    txtBankName.SetText(rs("Bank_Name").toString());
    txtBankBranch.SetText(rs("Bank_Branch").toString());
    if (const QDate d = banks::DateOf(rs("Earn_Date").Value()); d.isValid()) DTPickEarnDate.SetValue(d);
  }
  DCombDonationAim.SetBoundText(rs("Donation_Aim_ID_Money").toString());
  if (const QDate d = banks::DateOf(rs("Trans_Date").Value()); d.isValid()) DTPickDate.SetValue(d);
  // Binding the receiver loads the department's managers and blanks the manager box, so the
  // manager's key has to be bound after it.
  DCombReciever.SetBoundText(rs("Dest_Employee_ID").toString());
  DCombDeptManager.SetBoundText(rs("Dest_Manager_ID").toString());
  txtNotes.SetText(rs("Notes_Money").toString());
}

// ---- saving --------------------------------------------------------------------------------

bool frmMoneyGathering::CheckFields() {
  if (banks::KeyOf(DCombLicenseCode) == 0)
    return Refuse(QStringLiteral("يرجى اختيار رقم ترخيص جمع المال"), &DCombLicenseCode);
  if (txtDocumentCode.Text().trimmed().isEmpty())
    return Refuse(QStringLiteral("يرجى ادخال رقم ايصال التبرع"), &txtDocumentCode);
  // The parsed value is kept for the test at the end, so number and licence are compared in the
  // form in which WriteFields will store them.
  const auto number = WholeNumber(txtDocumentCode.Text());
  if (!number) {
    txtDocumentCode.SetText(QString());
    return Refuse(QStringLiteral("يرجى ادخال رقم ايصال التبرع بقيمة عددية"), &txtDocumentCode);
  }
  if (banks::KeyOf(DCombDonatorName) == 0) return Refuse(QStringLiteral("يرجى اختيار اسم المتبرع"), &DCombDonatorName);
  if (txtMoneyAmount.Text().trimmed().isEmpty())
    return Refuse(QStringLiteral("يرجى ادخال قيمة مبلغ التبرع"), &txtMoneyAmount);
  if (!core::ReadFilledAmount(txtMoneyAmount.Text())) {
    txtMoneyAmount.SetText(QString());
    return Refuse(QStringLiteral("يرجى ادخال قيمة مبلغ التبرع بقيمة عددية"), &txtMoneyAmount);
  }
  // The cheque boxes are tested only when cheque is chosen; on cash they are empty and the receipt
  // would never pass.
  if (OptCheq.Value()) {
    if (txtCheqNumber.Text().trimmed().isEmpty())
      return Refuse(QStringLiteral("يرجى ادخال رقم شيك التبرع"), &txtCheqNumber);
    if (!WholeNumber(txtCheqNumber.Text())) {
      txtCheqNumber.SetText(QString());
      return Refuse(QStringLiteral("يرجى ادخال رقم شيك التبرع بقيمة عددية"), &txtCheqNumber);
    }
    if (txtBankName.Text().trimmed().isEmpty()) return Refuse(QStringLiteral("يرجى ادخال اسم البنك"), &txtBankName);
    // A name that reads as a number, such as "123", is refused; the same rule holds for the branch
    // below.
    if (dataentry::IsNumber(txtBankName.Text())) {
      txtBankName.SetText(QString());
      return Refuse(QStringLiteral("يرجى ادخال اسم البنك بقيمة حرفية"), &txtBankName);
    }
    if (txtBankBranch.Text().trimmed().isEmpty())
      return Refuse(QStringLiteral("يرجى ادخال اسم فرع البنك"), &txtBankBranch);
    if (dataentry::IsNumber(txtBankBranch.Text())) {
      txtBankBranch.SetText(QString());
      return Refuse(QStringLiteral("يرجى ادخال اسم فرع البنك بقيمة حرفية"), &txtBankBranch);
    }
  }
  if (banks::KeyOf(DCombDonationAim) == 0) return Refuse(QStringLiteral("يرجى اختيار هدف التبرع"), &DCombDonationAim);
  if (banks::KeyOf(DCombReciever) == 0) return Refuse(QStringLiteral("يرجى اختيار اسم مستلم التبرع"), &DCombReciever);
  // The test that asks the database comes last, when everything that can be checked on screen has
  // passed. ShownKey leaves the shown receipt out of the search.
  return CheckReceiptNo(*number, banks::KeyOf(DCombLicenseCode), ShownKey());
}

// True means the number is free. A missing connection, a taken number and a failed query all give
// false, so the save does not go on when the answer is unknown.
bool frmMoneyGathering::CheckReceiptNo(long number, long license, long key) {
  if (!ConnOpen()) return false;
  try {
    if (!ReceiptNumberTaken(number, license, key)) return true;
    txtDocumentCode.SetText(QString());
    return Refuse(kNumberTaken, &txtDocumentCode);
  } catch (const std::exception&) {
    Say(dataentry::text::SaveFailed);
    return false;
  }
}

// Copies the screen into the open record. This method returns nothing, so a number found taken at
// this point ends the save by an exception that carries the message and the control.
void frmMoneyGathering::WriteFields() {
  // CheckFields has already refused anything but a whole number, so the fallback 0 is only there
  // to give the conversion a value.
  const long number = WholeNumber(txtDocumentCode.Text()).value_or(0);
  const long license = banks::KeyOf(DCombLicenseCode);
  // Tested again inside the write's transaction, which holds the write lock: a number another
  // copy of the program stored since the check is refused as the check refuses it.
  if (ReceiptNumberTaken(number, license, ShownKey())) {
    txtDocumentCode.SetText(QString());
    throw dataentry::SaveRefused(kNumberTaken, &txtDocumentCode);
  }
  const bool cheque = OptCheq.Value();
  ado::Recordset& rs = FormRecordset();
  rs("MoneyGat_License_ID") = KeyOrNull(license);
  // The number is stored as text made from the parsed value, so "0012" is written as "12" and
  // equal numbers have one spelling.
  rs("Trans_Code") = vb::Variant(QString::number(number));
  rs("DailyCode") = vb::Variant(vb::Null);
  rs("MoneyType") = vb::Variant(static_cast<int>(ledger::Revenues));
  rs("GiverAcc_ID") = vb::Variant(vb::Null);
  rs("ReciverAcc_ID") = vb::Variant(vb::Null);
  rs("Payment_Type_ID") = vb::Variant(cheque ? static_cast<int>(ledger::Cheques) : static_cast<int>(ledger::Cash));
  rs("Person_ID") = KeyOrNull(banks::KeyOf(DCombDonatorName));
  const auto amount = core::ReadAmount(txtMoneyAmount.Text());
  rs("Donation_Money") = amount ? vb::Variant(*amount) : vb::Variant(vb::Null);
  rs("Currency_Type_ID") = KeyOrNull(banks::KeyOf(DCombCurrency));
  // A cash receipt keeps no cheque: a cheque receipt changed to cash loses its cheque data.
  if (cheque) {
    // The cheque number is rewritten from its parsed value in the same way: "000123" is stored as
    // "123".
    rs("Cheq_No") = vb::Variant(QString::number(WholeNumber(txtCheqNumber.Text()).value_or(0)));
    rs("Bank_Name") = TextOrNull(txtBankName.Text());
    rs("Bank_Branch") = TextOrNull(txtBankBranch.Text());
    rs("Earn_Date") = vb::Variant(DTPickEarnDate.Value());
  } else {
    for (const char* c : {"Cheq_No", "Bank_Name", "Bank_Branch", "Earn_Date"}) rs(QString::fromLatin1(c)) = vb::Variant(vb::Null);
  }
  rs("Donation_Aim_ID_Money") = KeyOrNull(banks::KeyOf(DCombDonationAim));
  rs("Trans_Date") = vb::Variant(DTPickDate.Value());
  // The department comes from the hidden box, which holds what the last change of receiver put
  // there.
  rs("Dest_ID") = KeyOrNull(dataentry::Val(txtDestID.Text()));
  rs("Dest_Employee_ID") = KeyOrNull(banks::KeyOf(DCombReciever));
  rs("Dest_Manager_ID") = KeyOrNull(banks::KeyOf(DCombDeptManager));
  rs("Trans_Type") = vb::Variant(static_cast<int>(ledger::MoneyGatheringIncome));
  rs("Notes_Money") = TextOrNull(txtNotes.Text());
  // The user signed in at the time of the save is recorded.
  rs("User_ID") = vb::Variant(static_cast<long long>(dataentry::Val(core::CurrentUserID)));
}

// The money line and the receiving-side row are linked to the header's key.
void frmMoneyGathering::AfterWrite() {
  // The header key is read back from the record after the write, since a new receipt has none
  // before it. That is why the links need a second Update and cannot be set in WriteFields.
  ado::Recordset& rs = FormRecordset();
  const long long key = rs("Trans_Head_ID").toString().toLongLong();
  rs("Trans_Header_ID_Money") = vb::Variant(key);
  rs("Trans_Header_ID_Dest") = vb::Variant(key);
  rs.Update();
}

// The key is a Trans_Head_ID, the key column named in the settings, so the condition meets the
// header of that one receipt.
void frmMoneyGathering::DeleteRecord(long key) {
  core::Conn.Execute(QStringLiteral("Delete from tblTransHeaders where Trans_Head_ID=%1").arg(key));
}

}  // namespace fenvaro::incomes
