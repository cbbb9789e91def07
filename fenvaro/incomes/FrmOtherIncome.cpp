/*
 * Enters, shows and saves incomes of Trans_Type 3, each with one amount, a client, a department
 * and that department's receiver and manager. Records are read from VWTransactions and written
 * through the same recordset: WriteFields sets the values and AfterWrite copies the stored key
 * into two further columns. Choosing a department or client fills its code box, and typing a code
 * chooses the entry, with typingCode_ keeping the two from answering each other. For a user tied
 * to a department, the records are limited to it and its boxes are fixed. The decision number is
 * tested in CheckFields and again during the write.
 */
#include "FrmOtherIncome.h"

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

const QString kDepartments = QStringLiteral("select Dep_ID,Dep_Name from tblDepartment where Dep_Type=1");
const QString kClients = QStringLiteral("select Person_ID,Person_Name from tblSuppClientDonator where IsClient=1");
const QString kNumberTakenOtherIncome = QStringLiteral("عفوا لقد سبق تسجيل هذا الكود من قبل");

// A result above 0 is the user's own department; anything else is treated as a user who may see
// and choose all of them.
long DepartmentOfUser() { return dataentry::Val(core::CurrentDepID); }

// Evaluated while the form is being constructed, so the filter on Dest_ID belongs to the user
// logged in at that moment.
dataentry::ScreenSettings settingsOtherIncome() {
  dataentry::ScreenSettings s;
  s.screenId = 24;
  // A department user sees the incomes received by his department, the department each
  // document is saved under.
  s.source = DepartmentOfUser() > 0
                 ? QStringLiteral("select * from VWTransactions where Trans_Type=3 and Dest_ID=%1").arg(DepartmentOfUser())
                 : QStringLiteral("select * from VWTransactions where Trans_Type=3");
  s.keyColumn = QStringLiteral("Trans_Head_ID");
  s.undo = dataentry::UndoVariant::B;
  s.opening = dataentry::Opening::Empty;
  s.afterSave = dataentry::AfterSave::Undo;
  return s;
}

// Whether another other-income document holds the decision number; numbers compare as
// numbers (007 is 7).
bool DecisionNumberTaken(const QString& code, long exceptKey) {
  const auto number = WholeNumber(code);
  // A code that is empty or no whole number is not compared with the others and counts as free
  // here.
  if (!number) return false;
  // The count runs over the table without the department filter of the screen's source. A
  // department user is therefore refused a number used by another department, even though that
  // document is not among his records.
  ado::Recordset rs = core::Conn.Execute(
      QStringLiteral("select count(*) as n from tblTransHeaders where Trans_Type=3 and %1 and Trans_Head_ID<>%2")
          .arg(SameNumber(QStringLiteral("Trans_Code"), *number))
          .arg(exceptKey));
  return !rs.Eof() && rs("n").toString().toLongLong() > 0;
}

// Both tests are needed: a name typed without choosing it has text but no key, and an emptied box
// has no text. In either case Null is stored instead of 0, which would name no row.
vb::Variant ChosenOrNull(const forms::DataCombo& combo) {
  if (combo.Text().trimmed().isEmpty() || banks::KeyOf(combo) == 0) return vb::Variant(vb::Null);
  return vb::Variant(static_cast<long long>(banks::KeyOf(combo)));
}

}  // namespace

FrmOtherIncome::FrmOtherIncome()
    : DataEntryScreen(QStringLiteral("FrmOtherIncome"), settingsOtherIncome()),
      FramCtrls(*this, QStringLiteral("FramCtrls")),
      lblCode(FramCtrls, QStringLiteral("lblCode"), QStringLiteral("رقم القرار:")),
      TxtCode(FramCtrls, QStringLiteral("TxtCode")),
      lblDate(FramCtrls, QStringLiteral("lblDate"), QStringLiteral("تحريرا فى :")),
      DTPick(FramCtrls, QStringLiteral("DTPick")),
      lblDonatorCode(FramCtrls, QStringLiteral("lblDonatorCode"), QStringLiteral("كود العميل :")),
      txtDonatorCode(FramCtrls, QStringLiteral("txtDonatorCode")),
      lblDonatorName(FramCtrls, QStringLiteral("lblDonatorName"), QStringLiteral("أسم العميل:")),
      DCombDonatorName(FramCtrls, QStringLiteral("DCombDonatorName")),
      cmdDonatorName(FramCtrls, QStringLiteral("cmdDonatorName"), QStringLiteral("...")),
      lblDepCode(FramCtrls, QStringLiteral("lblDepCode"), QStringLiteral("كود الادارة:")),
      TxtDepCode(FramCtrls, QStringLiteral("TxtDepCode")),
      lblDepName(FramCtrls, QStringLiteral("lblDepName"), QStringLiteral("أسم الادارة:")),
      DCDepName(FramCtrls, QStringLiteral("DCDepName")),
      cmdDepts(FramCtrls, QStringLiteral("cmdDepts"), QStringLiteral("...")),
      lblDepEmp(FramCtrls, QStringLiteral("lblDepEmp"), QStringLiteral("أسم المستلم :")),
      DCDepEmp(FramCtrls, QStringLiteral("DCDepEmp")),
      CmdAddEmp(FramCtrls, QStringLiteral("CmdAddEmp"), QStringLiteral("...")),
      lblDepMang(FramCtrls, QStringLiteral("lblDepMang"), QStringLiteral("أسم المدير:")),
      DCDepMang(FramCtrls, QStringLiteral("DCDepMang")),
      CmdAddMang(FramCtrls, QStringLiteral("CmdAddMang"), QStringLiteral("...")),
      lblMoneyAmount(FramCtrls, QStringLiteral("lblMoneyAmount"), QStringLiteral("قيمة الايراد")),
      txtMoneyAmount(FramCtrls, QStringLiteral("txtMoneyAmount")),
      lblOnly(FramCtrls, QStringLiteral("lblOnly"), QStringLiteral("فقط :")),
      txtNumToAlpha(FramCtrls, QStringLiteral("txtNumToAlpha")),
      lblNoMore(FramCtrls, QStringLiteral("lblNoMore"), QStringLiteral("لاغير")),
      lblNotes(FramCtrls, QStringLiteral("lblNotes"), QStringLiteral("ملاحظات:")),
      TxtNotes(FramCtrls, QStringLiteral("TxtNotes")),
      CmdUpdate(*this, QStringLiteral("CmdUpdate"), QStringLiteral("تحديث")) {
  SetCaption(QStringLiteral("إيرادات أخرى ..."));
  // Hands the base class the same message and box that CheckFields and WriteFields use for a
  // number already taken.
  RefusedByDatabaseAs(kNumberTakenOtherIncome, &TxtCode, 0);
  CmdSearch.SetVisible(false);
  // The words are derived from the amount by txtMoneyAmount_Change, so they are locked against
  // typing and cannot come to differ from it.
  txtNumToAlpha.SetLocked(true);
  for (forms::TextBox* t : {&TxtCode, &txtDonatorCode, &TxtDepCode})
    t->KeyPress += [](int& k) { k = core::KeyFilter(core::kCode, k); };
  core::AmountBox(txtMoneyAmount);
  CmdUpdate.Click += [this] { CmdUpdate_Click(); };
  DCDepName.Change += [this] { DCDepName_Change(); };
  DCombDonatorName.Change += [this] { DCombDonatorName_Change(); };
  TxtDepCode.KeyUp += [this](int&, int) { TxtDepCode_KeyUp(); };
  txtDonatorCode.KeyUp += [this](int&, int) { txtDonatorCode_KeyUp(); };
  txtMoneyAmount.Change += [this] { txtMoneyAmount_Change(); };
  // The receiver and manager buttons lead to the same screen, since both lists are read from
  // tblEmployees.
  const std::pair<forms::CommandButton*, int> opens[] = {{&cmdDepts, 3}, {&cmdDonatorName, 8}, {&CmdAddEmp, 4}, {&CmdAddMang, 4}};
  for (const auto& [button, screen] : opens)
    button->Click += [screen] { core::CheckPermission(3, screen, false); };
  // The amount in words is read whole, for an amount of millions too.
  core::MakeRoomForAmountWords(txtNumToAlpha);

  FramCtrls.Arrange(R"(lblCode TxtCode . lblDate DTPick .
                       lblDonatorCode txtDonatorCode . lblDonatorName DCombDonatorName cmdDonatorName
                       lblDepCode TxtDepCode . lblDepName DCDepName cmdDepts
                       lblDepEmp DCDepEmp CmdAddEmp lblDepMang DCDepMang CmdAddMang
                       lblMoneyAmount txtMoneyAmount .
                       lblOnly txtNumToAlpha:4 lblNoMore
                       lblNotes TxtNotes:5)");
  Arrange(R"(FramCtrls
             >cmdNew CmdEdit cmdSave CmdUndo CmdDelete cmdExit CmdUpdate
             >CmdFrist CmdPrevious CmdNext CmdLast)");
}

void FrmOtherIncome::Form_Load() {
  if (!ConnOpen()) return;
  // The department and client lists are read by the refresh below.
  DTPick.SetValue(QDate::currentDate());
  DataEntryScreen::Form_Load();
  AttachTypeAhead(typeAheads_, DCDepName);
  AttachTypeAhead(typeAheads_, DCombDonatorName);
  CmdUpdate_Click();
  // Done after the refresh, because the list must hold the department before its key can be
  // chosen. With the boxes disabled the department stays fixed, and ShowFields checks Enabled() to
  // leave it so.
  if (DepartmentOfUser() > 0) {
    DCDepName.SetBoundText(QString::number(DepartmentOfUser()));
    DCDepName.SetEnabled(false);
    TxtDepCode.SetEnabled(false);
    DCDepName.SetTag(QStringLiteral("not"));
    TxtDepCode.SetTag(QStringLiteral("not"));
  }
  if (core::CheckPermission(4, Settings().screenId, false)) cmdNew_Click();
}

void FrmOtherIncome::CmdUpdate_Click() {
  if (!ConnOpen()) return;
  // All four keys are read before the lists are refilled, since refilling can lose the choices.
  // The department is put back before the manager and receiver, whose lists depend on it. A key of
  // 0 means nothing was chosen and is not set again.
  const long department = banks::KeyOf(DCDepName), client = banks::KeyOf(DCombDonatorName),
             manager = banks::KeyOf(DCDepMang), receiver = banks::KeyOf(DCDepEmp);
  banks::FillList(DCDepName, kDepartments, "Dep_ID", "Dep_Name");
  banks::FillList(DCombDonatorName, kClients, "Person_ID", "Person_Name");
  // Called directly so that the employee lists and the code box are refreshed even when no
  // department is put back below.
  DCDepName_Change();
  if (department != 0) DCDepName.SetBoundText(QString::number(department));
  if (client != 0) DCombDonatorName.SetBoundText(QString::number(client));
  if (manager != 0) DCDepMang.SetBoundText(QString::number(manager));
  if (receiver != 0) DCDepEmp.SetBoundText(QString::number(receiver));
}

void FrmOtherIncome::DCDepName_Change() {
  const long department = banks::KeyOf(DCDepName);
  // Receivers and managers come from the same table and differ only in Emp_Position: 1 here and 4
  // in the next list. Both are limited to the chosen department, so a change of department
  // replaces both lists.
  banks::FillList(DCDepEmp,
                  QStringLiteral("select Emp_ID,Emp_Name from tblEmployees where Emp_Position=1 and Dep_ID=%1").arg(department),
                  "Emp_ID", "Emp_Name");
  banks::FillList(DCDepMang,
                  QStringLiteral("select Emp_ID,Emp_Name from tblEmployees where Emp_Position=4 and Dep_ID=%1").arg(department),
                  "Emp_ID", "Emp_Name");
  // While a code is being typed its box is left as it is; the lists above are refilled all the
  // same.
  if (!typingCode_) {
    if (department != 0) {
      const QString code = LookUp(QStringLiteral("Select Dep_Code from tblDepartment where Dep_ID=%1").arg(department), "Dep_Code");
      // A department that has no code shows 0, which keeps it apart from the empty box that means
      // no department is chosen.
      TxtDepCode.SetText(code.isEmpty() ? QStringLiteral("0") : code);
    } else {
      TxtDepCode.SetText(QString());
    }
  }
  AttachTypeAhead(typeAheads_, DCDepEmp);
  AttachTypeAhead(typeAheads_, DCDepMang);
}

void FrmOtherIncome::DCombDonatorName_Change() {
  // Set while txtDonatorCode_KeyUp chooses the client; writing the code back then would disturb
  // the typing.
  if (typingCode_) return;
  txtDonatorCode.SetText(LookUp(
      QStringLiteral("Select Person_Code from tblSuppClientDonator where Person_ID=%1").arg(banks::KeyOf(DCombDonatorName)),
      "Person_Code"));
}

// A typed code chooses the department or client it names (a home's code chooses none);
// the box keeps what is typed.
void FrmOtherIncome::TxtDepCode_KeyUp() {
  typingCode_ = true;
  // The search is not limited to Dep_Type=1 as the list is, so a code of another type gives a key
  // the list does not hold.
  const QString key = banks::KeyOfCode(QStringLiteral("tblDepartment"), "Dep_Code", "Dep_ID", TxtDepCode.Text());
  DCDepName.SetBoundText(key);
  typingCode_ = false;
}

void FrmOtherIncome::txtDonatorCode_KeyUp() {
  // The flag covers the search and the setting of the key, so DCombDonatorName_Change stays out of
  // the box. The search keeps to IsClient=1, the same persons the list offers.
  typingCode_ = true;
  DCombDonatorName.SetBoundText(banks::KeyOfCode(QStringLiteral("tblSuppClientDonator"), "Person_Code", "Person_ID",
                                                 txtDonatorCode.Text(), QStringLiteral("IsClient=1")));
  typingCode_ = false;
}

void FrmOtherIncome::txtMoneyAmount_Change() {
  // Emptied first, so that an amount which cannot be read leaves no words from the former one. The
  // currency is added only when there are words to put before it.
  txtNumToAlpha.SetText(QString());
  if (txtMoneyAmount.Text().isEmpty()) return;
  const QString words = AmountWords(txtMoneyAmount.Text());
  if (!words.isEmpty()) txtNumToAlpha.SetText(words + QStringLiteral(" جنيه مصرى "));
}

void FrmOtherIncome::NewRecordCode() {
  // The new code is asked for within Trans_Type=3, the same range in which DecisionNumberTaken
  // looks for duplicates.
  TxtCode.SetText(core::GetNewCode(QStringLiteral("tblTransHeaders"), QStringLiteral("Trans_Code"), QStringLiteral("Trans_Type=3"), 0));
}

void FrmOtherIncome::ShowFields() {
  ado::Recordset& rs = FormRecordset();
  TxtID.SetText(rs("Trans_Head_ID").toString());
  TxtCode.SetText(rs("Trans_Code").toString());
  if (const QDate d = banks::DateOf(rs("Trans_Date").Value()); d.isValid()) DTPick.SetValue(d);
  DCombDonatorName.SetBoundText(rs("Person_ID").toString());
  // A disabled combo already stands on the user's own department, and the source's filter makes
  // that the Dest_ID of every record shown.
  if (DCDepName.Enabled()) DCDepName.SetBoundText(rs("Dest_ID").toString());
  TxtNotes.SetText(rs("Notes_Money").toString());
  // Setting the amount also brings its words, through txtMoneyAmount_Change; they are not stored
  // on their own.
  txtMoneyAmount.SetText(rs("Donation_Money").toString());
  // The receiver and manager are set only after the department, whose change handler loads the
  // lists they are chosen from.
  DCDepEmp.SetBoundText(rs("Dest_Employee_ID").toString());
  DCDepMang.SetBoundText(rs("Dest_Manager_ID").toString());
}

bool FrmOtherIncome::CheckFields() {
  // The boxes are tested before a connection is needed, so missing input is reported even when the
  // database cannot be reached.
  if (DCDepName.Text().trimmed().isEmpty()) return Refuse(QStringLiteral("عفوا يرجى إدخال أسم ألادارة"), &DCDepName, 0);
  if (DCombDonatorName.Text().trimmed().isEmpty())
    return Refuse(QStringLiteral("عفوا يرجى إدخال أسم العميل"), &DCombDonatorName, 0);
  // An amount must read as one: "1.2.3" is refused as an empty amount is.
  if (!core::ReadFilledAmount(txtMoneyAmount.Text()))
    return Refuse(QStringLiteral("عفوا يرجى إدخال قيمة الايراد"), &txtMoneyAmount, 0);
  if (!ConnOpen()) return false;
  try {
    if (DecisionNumberTaken(TxtCode.Text(), ShownKey())) return Refuse(kNumberTakenOtherIncome, &TxtCode, 0);
  } catch (const std::exception&) {
    // If the number test itself cannot run, the save stops with the general failure message,
    // because the number has not been shown to be free.
    Say(dataentry::text::SaveFailed);
    return false;
  }
  return true;
}

void FrmOtherIncome::WriteFields() {
  // Tested again inside the write's transaction, which holds the write lock: a number another
  // copy of the program stored since the check is refused as the check refuses it.
  if (DecisionNumberTaken(TxtCode.Text(), ShownKey())) throw dataentry::SaveRefused(kNumberTakenOtherIncome, &TxtCode, 0);
  ado::Recordset& rs = FormRecordset();
  rs("Trans_Code") = TextOrNull(TxtCode.Text());
  rs("Trans_Date") = vb::Variant(DTPick.Value());
  rs("User_ID") = vb::Variant(static_cast<long long>(dataentry::Val(core::CurrentUserID)));
  // This must be stored as the 3 the screen's source filters on, or the document would not be
  // found here after saving.
  rs("Trans_Type") = vb::Variant(static_cast<int>(ledger::OtherIncome));
  rs("DailyCode") = vb::Variant(vb::Null);
  rs("MoneyType") = vb::Variant(static_cast<int>(ledger::Revenues));
  rs("GiverAcc_ID") = vb::Variant(vb::Null);
  rs("ReciverAcc_ID") = vb::Variant(vb::Null);
  rs("Dest_ID") = ChosenOrNull(DCDepName);
  rs("Person_ID") = ChosenOrNull(DCombDonatorName);
  rs("Notes_Money") = TextOrNull(TxtNotes.Text());
  const auto amount = core::ReadAmount(txtMoneyAmount.Text());
  // CheckFields has already refused an amount that does not read as one, so Null is only the
  // fallback for a value that cannot be stored.
  rs("Donation_Money") = amount ? vb::Variant(*amount) : vb::Variant(vb::Null);
  rs("Dest_Employee_ID") = ChosenOrNull(DCDepEmp);
  rs("Dest_Manager_ID") = ChosenOrNull(DCDepMang);
}

void FrmOtherIncome::AfterWrite() {
  ado::Recordset& rs = FormRecordset();
  // The key can be read only after the record has been stored, so it is copied into the two
  // linking columns in this later step. Each column has its own Update, which sends the two
  // changes separately.
  const long long key = rs("Trans_Head_ID").toString().toLongLong();
  rs("Trans_Header_ID_Money") = vb::Variant(key);
  rs.Update();
  rs("Trans_Header_ID_Dest") = vb::Variant(key);
  rs.Update();
}

void FrmOtherIncome::DeleteRecord(long key) {
  // The delete goes to the header table by key, not through the view the screen reads from.
  core::Conn.Execute(QStringLiteral("Delete from tblTransHeaders where Trans_Head_ID=%1").arg(key));
}

}  // namespace fenvaro::incomes
