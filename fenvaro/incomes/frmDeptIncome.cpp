/*
 * Enters, edits, deletes and prints receipts for donations of money taken in by a department. The
 * constructor builds and wires the controls; Form_Load fills the lists and, where allowed, starts
 * a new receipt. Choosing a home refills the staff lists and proposes a receipt number, while
 * typing a donor's name narrows a list whose choice puts the donor's key in a hidden box. A save
 * passes through CheckFields, then WriteFields and AfterWrite, which work on the screen's
 * recordset over VWTransactions. TxtModFlag tells a new receipt ("N") from one merely shown ("R").
 * Printing hands the screen's values over in the global ReceiptPrint.
 */
#include "frmDeptIncome.h"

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
#include "forms/MsgBox.h"

namespace fenvaro::incomes {

// Carries the values from cmdPrint_Click to the print preview. It holds one receipt at a time,
// since the next print writes over it.
ReceiptPrintValues ReceiptPrint;

namespace {

// The department screen has no screen number of its own: it works under the rights of
// the home receipt screen.
constexpr int kReceiptScreen = 21;
const QString kDepartmentsDeptIncome = QStringLiteral("select Dep_ID,Dep_Name from tblDepartment where Dep_Type='1'");
// One text for a number already taken, whether CheckFields finds it, WriteFields finds it or the
// database refuses the row, so the user reads the same message in each case.
const QString kNumberUsedDeptIncome = QStringLiteral("عفوا لقد سبق تسجيل هذا الايصال من قبل");

// Above 0 the user is bound to that one department; otherwise the screen serves all departments.
long DepartmentOfUserDeptIncome() { return dataentry::Val(core::CurrentDepID); }

dataentry::ScreenSettings settingsDeptIncome() {
  dataentry::ScreenSettings s;
  s.screenId = kReceiptScreen;
  // A bound user browses only the receipts addressed to his own department: for department 5 the
  // condition reads Dest_ID=5. Ordering by the key keeps browsing in the order of the keys.
  s.source = DepartmentOfUserDeptIncome() > 0
                 ? QStringLiteral("select * from VWTransactions where Trans_Type=1 and Dest_ID=%1 order by Trans_Head_ID")
                       .arg(DepartmentOfUserDeptIncome())
                 : QStringLiteral("select * from VWTransactions where Trans_Type=1 order by Trans_Head_ID");
  s.keyColumn = QStringLiteral("Trans_Head_ID");
  s.opening = dataentry::Opening::Empty;
  s.afterSave = dataentry::AfterSave::NewOrUndo;
  return s;
}

// Whether another document addressed to the department holds the receipt number, of any
// kind and year; numbers compare as numbers.
bool ReceiptNumberUsed(long number, long department, long exceptKey) {
  // Each arg call fills the lowest marker left, so %1 takes the number condition although %2
  // stands before it in the text. For number 7, department 5 and key 90 the query counts the rows
  // with Dest_ID 5 whose Trans_Code is '7', '07' and so on, leaving out row 90 itself.
  ado::Recordset rs = core::Conn.Execute(
      QStringLiteral("select count(*) as n from tblTransHeaders where Dest_ID=%2 and %1 and Trans_Head_ID<>%3")
          .arg(SameNumber(QStringLiteral("Trans_Code"), number))
          .arg(department)
          .arg(exceptKey));
  return !rs.Eof() && rs("n").toString().toLongLong() > 0;
}

}  // namespace

// Each control is given its parent as it is built, so the frame has to be declared before its
// controls in the class: members are built in the order of declaration, not in the order of this
// list. The three buttons at the end belong to the form itself.
frmDeptIncome::frmDeptIncome()
    : DataEntryScreen(QStringLiteral("frmDeptIncome"), settingsDeptIncome()),
      FrameHomeIncome(*this, QStringLiteral("FrameHomeIncome")),
      lblMoneyDeliveryCode(FrameHomeIncome, QStringLiteral("lblMoneyDeliveryCode"), QStringLiteral("رقم الايصال:")),
      txtMoneyDeliveryCode(FrameHomeIncome, QStringLiteral("txtMoneyDeliveryCode")),
      lblDate(FrameHomeIncome, QStringLiteral("lblDate"), QStringLiteral("تحريرا فى :")),
      DTPick(FrameHomeIncome, QStringLiteral("DTPick")),
      lblHome(FrameHomeIncome, QStringLiteral("lblHome"), QStringLiteral("اسم الدار :")),
      DCombHome(FrameHomeIncome, QStringLiteral("DCombHome")),
      cmdAddDept(FrameHomeIncome, QStringLiteral("cmdAddDept"), QStringLiteral("...")),
      lblDonatorName(FrameHomeIncome, QStringLiteral("lblDonatorName"), QStringLiteral("اسم المتبرع :")),
      txtDonatorName(FrameHomeIncome, QStringLiteral("txtDonatorName")),
      DCombDonatorName(FrameHomeIncome, QStringLiteral("DCombDonatorName")),
      cmdDonatorName(FrameHomeIncome, QStringLiteral("cmdDonatorName"), QStringLiteral("...")),
      txtPersonID(FrameHomeIncome, QStringLiteral("txtPersonID")),
      lblMoneyAmount(FrameHomeIncome, QStringLiteral("lblMoneyAmount"), QStringLiteral("مبلغ :")),
      txtMoneyAmount(FrameHomeIncome, QStringLiteral("txtMoneyAmount")),
      lblOnly(FrameHomeIncome, QStringLiteral("lblOnly"), QStringLiteral("فقط :")),
      txtNumToAlpha(FrameHomeIncome, QStringLiteral("txtNumToAlpha")),
      lblNoMore(FrameHomeIncome, QStringLiteral("lblNoMore"), QStringLiteral("لاغير")),
      lblDonationAim(FrameHomeIncome, QStringLiteral("lblDonationAim"), QStringLiteral("هدف التبرع :")),
      DCombDonationAim(FrameHomeIncome, QStringLiteral("DCombDonationAim")),
      cmdAddDonAim(FrameHomeIncome, QStringLiteral("cmdAddDonAim"), QStringLiteral("...")),
      lblDonationType(FrameHomeIncome, QStringLiteral("lblDonationType"), QStringLiteral("نوع التبرع")),
      cmbDonationType(FrameHomeIncome, QStringLiteral("cmbDonationType")),
      lblDonCat(FrameHomeIncome, QStringLiteral("lblDonCat"), QStringLiteral("تصنيف التبرع")),
      cmbDonCat(FrameHomeIncome, QStringLiteral("cmbDonCat")),
      chkVisit(FrameHomeIncome, QStringLiteral("chkVisit"), QStringLiteral("زيارة")),
      lblReciever(FrameHomeIncome, QStringLiteral("lblReciever"), QStringLiteral("المستلم :")),
      DCombReciever(FrameHomeIncome, QStringLiteral("DCombReciever")),
      cmdEmp(FrameHomeIncome, QStringLiteral("cmdEmp"), QStringLiteral("...")),
      lblDeptManager(FrameHomeIncome, QStringLiteral("lblDeptManager"), QStringLiteral("المدير المسئول :")),
      DCombDeptManager(FrameHomeIncome, QStringLiteral("DCombDeptManager")),
      cmdManager(FrameHomeIncome, QStringLiteral("cmdManager"), QStringLiteral("...")),
      lblNotes(FrameHomeIncome, QStringLiteral("lblNotes"), QStringLiteral("ملاحظات :")),
      txtNotes(FrameHomeIncome, QStringLiteral("txtNotes")),
      CmdFind(*this, QStringLiteral("CmdFind"), QStringLiteral("بحث")),
      cmdPrint(*this, QStringLiteral("cmdPrint"), QStringLiteral("طباعة")),
      CmdUpdate(*this, QStringLiteral("CmdUpdate"), QStringLiteral("تحديث")) {
  SetCaption(QStringLiteral("ايرادات عن طريق الادارات"));
  RefusedByDatabaseAs(kNumberUsedDeptIncome, &txtMoneyDeliveryCode);
  CmdSearch.SetVisible(false);
  // This hidden box holds the key of the donor whose name is shown in txtDonatorName; the key is
  // what gets saved. The list of donors stays hidden too until the user types a name.
  txtPersonID.SetVisible(false);
  DCombDonatorName.SetVisible(false);
  txtNumToAlpha.SetLocked(true);
  // WriteFields stores the position in these two lists, not the text, and ShowFields selects by
  // that position. Reordering the entries or inserting one in the middle would change the meaning
  // of receipts already saved.
  for (const QString& t : ledger::DonTypeList()) cmbDonationType.AddItem(t);
  for (const QString& t : ledger::DoncatList()) cmbDonCat.AddItem(t);
  // A new receipt carries the date last shown; the first one today's.
  DTPick.SetCustomFormat(QStringLiteral("dd/MM/yyyy"));
  DTPick.SetValue(QDate::currentDate());
  DTPick.SetTag(QStringLiteral("not"));

  txtMoneyDeliveryCode.KeyPress += [](int& k) { k = core::KeyFilter(core::kCode, k); };
  DCombHome.Change += [this] { DCombHome_Change(); };
  txtDonatorName.KeyDown += [this](int&, int) { typedName_ = txtDonatorName.Text(); };
  txtDonatorName.KeyUp += [this](int&, int) { txtDonatorName_KeyUp(); };
  core::KeyFollowsName(txtDonatorName, txtPersonID);
  txtDonatorName.LostFocus += [this] { txtDonatorName_LostFocus(); };
  // Click and Change share one handler, so moving through the list with the keys takes over the
  // donor just as a click does.
  DCombDonatorName.Click += [this] { DCombDonatorName_Click(); };
  DCombDonatorName.Change += [this] { DCombDonatorName_Click(); };
  DCombDonatorName.LostFocus += [this] { DCombDonatorName.SetVisible(false); };
  ListUnderBox(txtDonatorName, DCombDonatorName);
  txtMoneyAmount.Change += [this] { txtMoneyAmount_Change(); };
  core::AmountBox(txtMoneyAmount);
  CmdUpdate.Click += [this] { CmdUpdate_Click(); };
  CmdFind.Click += [this] { CmdFind_Click(); };
  cmdPrint.Click += [this] { cmdPrint_Click(); };
  // The handlers run long after this loop, so each lambda keeps its own copy of the screen number.
  // Both staff buttons, for the receiver and for the manager, open screen 4.
  const std::pair<forms::CommandButton*, int> opens[] = {
      {&cmdAddDept, 3}, {&cmdDonatorName, 5}, {&cmdAddDonAim, 17}, {&cmdEmp, 4}, {&cmdManager, 4}};
  for (const auto& [button, screen] : opens)
    button->Click += [screen] { core::CheckPermission(3, screen, false); };
  // Undo empties the screen, the key and the state included.
  CmdUndo.Click += [this] { core::ClearControls(*this); };
  // A receipt deleted is followed by a new one.
  CmdDelete.Click += [this] {
    // DeleteRefused sets the key to 0 and DeleteRecord notes the deleted one, so 0 here means that
    // the click deleted nothing and the screen stays as it is.
    if (deletedKey_ == 0) return;
    const long key = deletedKey_;
    deletedKey_ = 0;
    // A noted key shows only that the delete was sent. The table is asked whether the header is
    // really gone before the screen moves on to a new receipt.
    if (LookUp(QStringLiteral("select Trans_Head_ID from tblTransHeaders where Trans_Head_ID=%1").arg(key), "Trans_Head_ID")
            .isEmpty())
      cmdNew_Click();
  };
  // The amount in words is read whole, for an amount of millions too.
  core::MakeRoomForAmountWords(txtNumToAlpha);

  // The layout refers to the controls by the names given to them above, so a control renamed there
  // has to be renamed here too.
  FrameHomeIncome.Arrange(R"(lblMoneyDeliveryCode txtMoneyDeliveryCode . lblDate DTPick .
                             lblHome DCombHome cmdAddDept lblDonatorName txtDonatorName cmdDonatorName
                             . . . . DCombDonatorName .
                             lblMoneyAmount txtMoneyAmount . . . .
                             lblOnly txtNumToAlpha:4 lblNoMore
                             lblDonationAim DCombDonationAim cmdAddDonAim chkVisit . .
                             lblDonationType cmbDonationType . lblDonCat cmbDonCat .
                             lblReciever DCombReciever cmdEmp lblDeptManager DCombDeptManager cmdManager
                             lblNotes txtNotes:5)");
  Arrange(R"(FrameHomeIncome
             >cmdNew CmdEdit cmdSave CmdUndo CmdDelete CmdFind cmdPrint cmdExit CmdUpdate
             >CmdFrist CmdPrevious CmdNext CmdLast)");
}

// Callers take 0 as no home chosen.
long frmDeptIncome::Department() const { return banks::KeyOf(DCombHome); }

// ---- lists ---------------------------------------------------------------------------------

void frmDeptIncome::FillDonatorNames() {
  // An empty name would turn the pattern below into one that matches every donor of the home, so
  // the list is left as it stands.
  if (txtDonatorName.Text().trimmed().isEmpty()) return;
  // Each row shows the donor's code and home beside the name: two donors of one name are told
  // apart before one of them is chosen.
  DCombDonatorName.SetDetailFields({QStringLiteral("Person_Code"), QStringLiteral("Dep_Name")});
  // The name stands inside quotes and wildcards already written in the query, hence sqlTextBody
  // rather than sqlText: typing "ali" searches for N'%ali%', a match anywhere in the name. Only
  // donors of the chosen home are offered.
  banks::FillList(DCombDonatorName,
                  QStringLiteral("Select p.Person_ID,p.Person_Name,p.Person_Code,d.Dep_Name from tblSuppClientDonator p "
                                 "left join tblDepartment d on d.Dep_ID=p.DepID where p.KfalaValue is null and "
                                 "p.IsDonator=1 and p.Person_Name like N'%1%' and  p.DepID=%2")
                      .arg(ado::sqlTextBody(txtDonatorName.Text()))
                      .arg(Department()),
                  "Person_ID", "Person_Name");
}

void frmDeptIncome::FillStaff() {
  // The home's employees are split by position: those with Emp_Position 4 go to the manager's list
  // below, the others to the receiver's list here.
  banks::FillList(DCombReciever,
                  QStringLiteral("select Emp_ID,Emp_Name from tblEmployees where Dep_ID=%1 AND Not(Emp_Position=4)").arg(Department()),
                  "Emp_ID", "Emp_Name");
  banks::FillList(DCombDeptManager,
                  QStringLiteral("select Emp_ID,Emp_Name from tblEmployees where Dep_ID=%1 AND Emp_Position=4").arg(Department()),
                  "Emp_ID", "Emp_Name");
}

void frmDeptIncome::Form_Load() {
  if (!ConnOpen()) return;
  DataEntryScreen::Form_Load();
  CmdUpdate_Click();
  // CmdUpdate_Click has filled the list of homes by now, so the user's own department can be
  // selected in it. Disabling the list then keeps a bound user from entering receipts for another
  // department.
  if (DepartmentOfUserDeptIncome() > 0) {
    DCombHome.SetBoundText(QString::number(DepartmentOfUserDeptIncome()));
    DCombHome.SetTag(QStringLiteral("not"));
    DCombHome.SetEnabled(false);
  }
  // This comes last, so that a new receipt starts with its lists filled and the user's department
  // in place.
  if (core::CheckPermission(4, kReceiptScreen, true)) cmdNew_Click();
}

void frmDeptIncome::CmdUpdate_Click() {
  if (!ConnOpen()) return;
  // The choices are read before the lists are refilled and are set again by key afterwards. The
  // home has to be restored first, because the queries for donors and staff ask for its key.
  const long department = Department(), donor = banks::KeyOf(DCombDonatorName), aim = banks::KeyOf(DCombDonationAim),
             receiver = banks::KeyOf(DCombReciever), manager = banks::KeyOf(DCombDeptManager);
  const QString code = txtMoneyDeliveryCode.Text();
  banks::FillList(DCombHome, kDepartmentsDeptIncome, "Dep_ID", "Dep_Name");
  if (department != 0) DCombHome.SetBoundText(QString::number(department));
  FillDonatorNames();
  if (donor != 0) DCombDonatorName.SetBoundText(QString::number(donor));
  banks::FillList(DCombDonationAim, QStringLiteral("select Don_ID,Don_Name from tblDonations"), "Don_ID", "Don_Name");
  if (aim != 0) DCombDonationAim.SetBoundText(QString::number(aim));
  FillStaff();
  if (receiver != 0) DCombReciever.SetBoundText(QString::number(receiver));
  if (manager != 0) DCombDeptManager.SetBoundText(QString::number(manager));
  // Put back last: on a new receipt, setting the home above can run DCombHome_Change, which would
  // replace a number already typed with a proposed one.
  txtMoneyDeliveryCode.SetText(code);
}

// ---- department, donor, amount --------------------------------------------------------------

void frmDeptIncome::DCombHome_Change() {
  // Without a home there is no staff to offer and no number to propose, so the two names are
  // blanked and no query is run.
  if (Department() <= 0) {
    DCombReciever.SetText(QString());
    DCombDeptManager.SetText(QString());
    return;
  }
  // Both keys are read before FillStaff replaces the lists, then asked for again, so that
  // refilling does not by itself drop the people already chosen.
  const long receiver = banks::KeyOf(DCombReciever), manager = banks::KeyOf(DCombDeptManager);
  FillStaff();
  if (receiver != 0) DCombReciever.SetBoundText(QString::number(receiver));
  if (manager != 0) DCombDeptManager.SetBoundText(QString::number(manager));
  // Only a new receipt takes a proposed number: an edited one keeps its own.
  if (TxtModFlag.Text() == QLatin1String("N")) SetNextReceiptNo();
}

void frmDeptIncome::SetNextReceiptNo() {
  if (Department() <= 0 || !ConnOpen()) return;
  try {
    // The inner query finds the department's newest document by its key. For a department without
    // documents max gives Null, which equals nothing, so the result is empty.
    ado::Recordset rs = core::Conn.Execute(
        QStringLiteral("select trans_Code from tblTransHeaders  where trans_head_ID =(select max(trans_head_ID) from "
                       "tblTransHeaders where dest_ID=%1)")
            .arg(Department()));
    // The first document gets 1. After that the number follows the code of the newest document,
    // not the highest code in use: a newest code of 41 proposes 42. Nothing is reserved by this;
    // CheckFields tests the number, and WriteFields tests it again.
    txtMoneyDeliveryCode.SetText(rs.Eof() ? QStringLiteral("1")
                                          : QString::number(dataentry::Val(rs("trans_Code").toString()) + 1));
  } catch (const std::exception&) {
  }
}

void frmDeptIncome::txtDonatorName_KeyUp() {
  // KeyDown noted the text before the key took effect. Arrows, Shift and other keys that leave the
  // name alone therefore cost no query, but they still bring up the list.
  if (txtDonatorName.Text() != typedName_) FillDonatorNames();
  DCombDonatorName.SetVisible(true);
}

void frmDeptIncome::DCombDonatorName_Click() {
  // Key 0 means that no row is chosen, as can happen while the list is refilled; the name being
  // typed is then left alone.
  if (banks::KeyOf(DCombDonatorName) == 0) return;
  txtDonatorName.SetText(DCombDonatorName.Text());
  txtPersonID.SetText(QString::number(banks::KeyOf(DCombDonatorName)));
}

QString frmDeptIncome::DonorByNameQuery() const {
  // Unlike the list's search this asks for the whole name, trimmed, within the chosen home. Both
  // leaving the name box and CheckFields use it to find the key of a name typed without choosing a
  // row.
  return QStringLiteral("Select Person_ID,Person_Name from tblSuppClientDonator where KfalaValue IS NULL AND IsDonator=1 and "
                        "Person_Name = %1 and DepID=%2")
      .arg(ado::sqlText(txtDonatorName.Text().trimmed()))
      .arg(Department());
}

void frmDeptIncome::txtDonatorName_LostFocus() {
  // Only a missing key is looked up. A key taken from the list stays, so of two donors with the
  // same name the chosen one is kept. A name that finds no donor is erased, so that it cannot pass
  // for a real one.
  if (dataentry::Val(txtPersonID.Text()) == 0) {
    const QString found = LookUp(DonorByNameQuery(), "Person_ID");
    if (found.isEmpty())
      txtDonatorName.SetText(QString());
    else
      txtPersonID.SetText(found);
  }
  // An empty name must not keep the key of the donor shown before.
  if (txtDonatorName.Text().isEmpty()) txtPersonID.SetText(QString());
  // The name box also loses the focus when the user goes into the list itself. Hiding it then
  // would take it away before a row is chosen; the list hides itself when it loses the focus in
  // turn.
  if (!DCombDonatorName.HasFocus()) DCombDonatorName.SetVisible(false);
}

void frmDeptIncome::txtMoneyAmount_Change() {
  // Cleared first, so that an empty or unreadable amount does not stand beside the words of the
  // previous one.
  txtNumToAlpha.SetText(QString());
  if (txtMoneyAmount.Text().isEmpty()) return;
  const QString words = AmountWords(txtMoneyAmount.Text());
  if (!words.isEmpty()) txtNumToAlpha.SetText(words + QStringLiteral(" "));
}

// ---- states, showing -----------------------------------------------------------------------

void frmDeptIncome::NewRecordDefaults() {
  // Fills the home only when none is selected, so a home already in place is not replaced. The
  // kept key comes from the receipt last shown or last checked.
  if (keptDepartment_ != 0 && Department() == 0) DCombHome.SetBoundText(QString::number(keptDepartment_));
}

void frmDeptIncome::ShowFields() {
  ado::Recordset& rs = FormRecordset();
  TxtID.SetText(rs("Trans_Head_ID").toString());
  // The home goes before the number and the staff. Its change refills the staff lists and, in the
  // new state, proposes a number; the stored values set after it then replace both.
  DCombHome.SetBoundText(rs("Dest_ID").toString());
  txtMoneyDeliveryCode.SetText(rs("Trans_Code").toString());
  txtPersonID.SetText(rs("Person_ID").toString());
  txtMoneyAmount.SetText(rs("Donation_Money").toString());
  DCombDonationAim.SetBoundText(rs("Donation_Aim_ID_Money").toString());
  // Without a valid stored date the picker keeps the date it already has.
  if (const QDate d = banks::DateOf(rs("Trans_Date").Value()); d.isValid()) DTPick.SetValue(d);
  DCombReciever.SetBoundText(rs("Dest_Employee_ID").toString());
  DCombDeptManager.SetBoundText(rs("Dest_Manager_ID").toString());
  txtNotes.SetText(rs("Notes_Money").toString());
  const QString type = rs("DonType").toString(), category = rs("Doncat").toString();
  // An empty column selects nothing (-1), whereas a stored 0 selects the first entry. Converting
  // the empty text straight to a number would blur the two.
  cmbDonationType.SetListIndex(type.isEmpty() ? -1 : static_cast<int>(dataentry::Val(type)));
  cmbDonCat.SetListIndex(category.isEmpty() ? -1 : static_cast<int>(dataentry::Val(category)));
  // A receipt saved on this screen has its donor's name only once read again.
  QString name = rs("Person_Name").toString();
  if (name.isEmpty() && !rs("Person_ID").isNull())
    name = LookUp(QStringLiteral("select Person_Name from tblSuppClientDonator where Person_ID=%1")
                      .arg(dataentry::Val(rs("Person_ID").toString())),
                  "Person_Name");
  txtDonatorName.SetText(name);
  chkVisit.SetValue(dataentry::Val(rs("IsVisit").toString()) != 0 ? 1 : 0);
  // Remembered so that the next new receipt starts with the home of this one.
  keptDepartment_ = Department();
  TxtModFlag.SetText(QStringLiteral("R"));
}

// ---- saving --------------------------------------------------------------------------------

bool frmDeptIncome::CheckFields() {
  // Noted before the first refusal, so that the home is also remembered from a receipt being
  // entered, not only from one read back.
  keptDepartment_ = Department();
  if (Department() == 0) return Refuse(QStringLiteral("يرجى اختيار اسم الدار"), &DCombHome);
  const QString code = txtMoneyDeliveryCode.Text().trimmed();
  if (code.isEmpty()) return Refuse(QStringLiteral("يرجى ادخال رقم ايصال استلام النقدية"), &txtMoneyDeliveryCode);
  const auto number = WholeNumber(code);
  if (!number) return Refuse(QStringLiteral("يرجى ادخال رقم ايصال استلام النقدية بقيمة عددية"), &txtMoneyDeliveryCode);
  // Tested by key, not by text: a name that belongs to no donor of this home gives 0 and is
  // refused.
  if (core::KeyOfName(txtDonatorName, txtPersonID, DonorByNameQuery()) == 0)
    return Refuse(QStringLiteral("يرجى اختيار اسم المتبرع"), &txtDonatorName);
  if (txtMoneyAmount.Text().trimmed().isEmpty()) return Refuse(QStringLiteral("يرجى ادخال قيمة مبلغ التبرع"), &txtMoneyAmount);
  if (!core::ReadFilledAmount(txtMoneyAmount.Text()))
    return Refuse(QStringLiteral("يرجى ادخال قيمة مبلغ التبرع بقيمة عددية"), &txtMoneyAmount);
  if (banks::KeyOf(DCombDonationAim) == 0) return Refuse(QStringLiteral("يرجى اختيار هدف التبرع"), &DCombDonationAim);
  if (banks::KeyOf(DCombReciever) == 0) return Refuse(QStringLiteral("يرجى اختيار الموظف مستلم التبرع"), &DCombReciever);
  if (cmbDonationType.ListIndex() < 0) return Refuse(QStringLiteral("يرجى تحديد نوع التبرع"), &cmbDonationType);
  if (cmbDonCat.ListIndex() < 0) return Refuse(QStringLiteral("يرجى تحديد تصنيف التبرع"), &cmbDonCat);
  // The database is asked only once all the fields have passed, so simple omissions are reported
  // without a query.
  if (!ConnOpen()) return false;
  try {
    // The receipt's own key is left out of the count; otherwise saving an edited receipt under its
    // unchanged number would be refused as a duplicate of itself. If the query fails, the number
    // is unproven and the save stops.
    if (ReceiptNumberUsed(*number, Department(), ShownKey())) return Refuse(kNumberUsedDeptIncome, &txtMoneyDeliveryCode);
  } catch (const std::exception&) {
    Say(dataentry::text::SaveFailed);
    return false;
  }
  return true;
}

// Written through the view, in the transaction of the save, which holds the write lock
// from the number's test to the commit: the header, its money line and its receiving-side
// row, linked to the header's own key.
void frmDeptIncome::WriteFields() {
  // CheckFields has already refused a text that is no number, so the 0 is only a fallback.
  const long number = WholeNumber(txtMoneyDeliveryCode.Text()).value_or(0);
  const bool isNew = TxtModFlag.Text() == QLatin1String("N");
  // A number another copy of the program stored since the check is refused as the check
  // refuses it, and nothing is written.
  if (ReceiptNumberUsed(number, Department(), isNew ? 0 : ShownKey()))
    throw dataentry::SaveRefused(kNumberUsedDeptIncome, &txtMoneyDeliveryCode);
  ado::Recordset& rs = FormRecordset();
  // These three are set once, when the receipt is created; an edit leaves them as stored. The type
  // has to agree with the Trans_Type=1 in settingsDeptIncome, or a saved receipt would be missing
  // from the rows this screen browses.
  if (isNew) {
    rs("Trans_Type") = vb::Variant(static_cast<int>(ledger::DepartmentIncome));
    rs("DailyCode") = vb::Variant(vb::Null);
    rs("MoneyType") = vb::Variant(static_cast<int>(ledger::Revenues));
  }
  // The number is stored in its plain form, whatever was typed: "007" is saved as "7" and "7.6" as
  // "8".
  rs("Trans_Code") = vb::Variant(QString::number(number));
  rs("Person_ID") = KeyOrNull(dataentry::Val(txtPersonID.Text()));
  rs("Trans_Date") = vb::Variant(DTPick.Value());
  rs("User_ID") = vb::Variant(static_cast<long long>(dataentry::Val(core::CurrentUserID)));
  rs("DonType") = vb::Variant(cmbDonationType.ListIndex());
  rs("Doncat") = vb::Variant(cmbDonCat.ListIndex());
  rs("Dest_ID") = vb::Variant(static_cast<long long>(Department()));
  rs("IsVisit") = vb::Variant(chkVisit.Value() ? 1 : 0);
  rs("Dest_Employee_ID") = KeyOrNull(banks::KeyOf(DCombReciever));
  // The manager is optional: CheckFields does not ask for one, and no choice is stored as Null
  // rather than as key 0.
  rs("Dest_Manager_ID") = KeyOrNull(banks::KeyOf(DCombDeptManager));
  // The value is dereferenced without a test, which relies on CheckFields having refused an amount
  // that cannot be read.
  rs("Donation_Money") = vb::Variant(*core::ReadAmount(txtMoneyAmount.Text()));
  rs("Donation_Aim_ID_Money") = KeyOrNull(banks::KeyOf(DCombDonationAim));
  rs("Currency_Type_ID") = vb::Variant(static_cast<long long>(ledger::CashDonationCurrency));
  rs("Notes_Money") = vb::Variant(txtNotes.Text().trimmed());
}

void frmDeptIncome::AfterWrite() {
  ado::Recordset& rs = FormRecordset();
  // The key is read back from the written header, because a new receipt has none while WriteFields
  // fills the columns. Both link columns take it, and the second Update sends them.
  const long long key = rs("Trans_Head_ID").toString().toLongLong();
  rs("Trans_Header_ID_Money") = vb::Variant(key);
  rs("Trans_Header_ID_Dest") = vb::Variant(key);
  rs.Update();
  // The notes belong to the money line; the header follows it.
  core::Conn.Execute(QStringLiteral("update tblTransDetailsMoney set Notes=%1 where Trans_Header_ID=%2")
                         .arg(ado::sqlText(txtNotes.Text().trimmed()))
                         .arg(key));
}

// ---- delete, search, print -----------------------------------------------------------------

bool frmDeptIncome::DeleteRefused() {
  // Nothing is refused here. The method serves to forget the key of an earlier deletion, so that
  // the handler on CmdDelete cannot act on it again.
  deletedKey_ = 0;
  return false;
}

void frmDeptIncome::DeleteRecord(long key) {
  core::Conn.Execute(QStringLiteral("Delete from tblTransHeaders where Trans_Head_ID=%1").arg(key));
  // Noted only after the statement has run, so a delete that throws leaves the key at 0 and no new
  // receipt is started.
  deletedKey_ = key;
}

void frmDeptIncome::CmdFind_Click() { core::ShowWindow(QStringLiteral("frmDeptIncomeSearch")); }

void frmDeptIncome::cmdPrint_Click() {
  // Tested before anything is copied, so a refused print leaves the values in ReceiptPrint as they
  // were.
  if (!core::CheckPermission(7, kReceiptScreen, false)) return;
  const QString code = txtMoneyDeliveryCode.Text().trimmed();
  const QString amount = txtMoneyAmount.Text().trimmed();
  ReceiptPrint.ReceiptPrintDeptName = DCombHome.Text().trimmed();
  // What is on the screen may not have passed CheckFields, so each case gets a number: an empty
  // box gives 0, "0015" gives 15, and a text that WholeNumber rejects falls back to Val.
  ReceiptPrint.ReceiptPrintDocCode = code.isEmpty() ? 0 : WholeNumber(code).value_or(dataentry::Val(code));
  // The donor shown on the screen, also for a receipt reached by browsing.
  ReceiptPrint.ReceiptPrintDonatorName = txtDonatorName.Text().trimmed();
  const auto value = core::ReadAmount(amount);
  // An empty or unreadable amount prints as "0"; the pointer is followed only when there is a
  // value.
  ReceiptPrint.ReceiptPrintAmount = amount.isEmpty() || !value ? QStringLiteral("0") : value->toString();
  ReceiptPrint.ReceiptPrintDonationAim = DCombDonationAim.Text().trimmed();
  ReceiptPrint.ReceiptPrintDate = DTPick.Value();
  ReceiptPrint.ReceiptPrintReceiver = DCombReciever.Text().trimmed();
  ReceiptPrint.ReceiptPrintDeptManager = DCombDeptManager.Text().trimmed();
  // The preview reads the values when it opens: one still open from an earlier receipt is
  // closed first.
  if (forms::Form* open = core::WindowInstanceOf(QStringLiteral("frmPrintDeptIncome")); open && open->IsLoaded())
    open->Unload();
  core::ShowWindow(QStringLiteral("frmPrintDeptIncome"));
}

}  // namespace fenvaro::incomes
