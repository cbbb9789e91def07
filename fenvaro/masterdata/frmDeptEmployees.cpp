/*
 * Keeps the employees of the departments in tblEmployees, limited to one home when the user
 * belongs to one. The base screen calls the overrides to load, show, check, write and delete,
 * while this class fills the position list and the two department lists. Those two lists share the
 * key Dep_ID and follow each other, so either one names the employee's department. FillLists must
 * run before a record is shown, since ShowFields selects list rows by key. Saves test the code and
 * name twice, and a delete first looks for documents that name the employee.
 */
#include "frmDeptEmployees.h"

#include <ado/quote.h>

#include "AutoComplete.h"
#include "LookupCombo.h"
#include "LoginState.h"
#include "ModDataBase.h"
#include "ModFormUtils.h"
#include "ModUserPermsion.h"
#include "forms/MsgBox.h"
#include "frmDeptEmpSearch.h"

namespace fenvaro::masterdata {

namespace {
dataentry::ScreenSettings settingsDeptEmployees() {
  dataentry::ScreenSettings s;
  s.screenId = 4;
  // Read while the screen is being built, so the row source is fixed by the user logged in at that
  // moment.
  const long home = dataentry::Val(core::CurrentDepID);
  // The limit sits in the source itself, so moving between records never leaves the user's home. A
  // department number of 0 or less means no home and opens all employees.
  s.source = home > 0 ? QStringLiteral("select * from tblEmployees where  dep_ID=") + QString::number(home)
                      : QStringLiteral("select * from tblEmployees");
  s.keyColumn = QStringLiteral("Emp_ID");
  s.opening = dataentry::Opening::StateThenShowFirst;
  s.failure = dataentry::SaveFailure::ErrorBox;
  s.searchFollowsState = true;
  return s;
}
// The account whose code heads the employee codes.
constexpr long kEmployeesAccount = 89;
const QString kEmpCodeTaken = QStringLiteral("عفوا لقد سبق تسجيل كود هذا الموظف");
const QString kEmpNameTaken = QStringLiteral("عفوا لقد سبق تسجيل اسم هذا الموظف بهذه الادارة");

// A list key read as the screens keep it: a whole number, 0 for an empty key.
short KeyNumber(const QString& key) { return static_cast<short>(dataentry::Val(key)); }

// Needs both a key and a row that bears it. After a refresh without a choice the bound text is
// "0", which is not empty, and only the row test turns it down.
bool Chosen(const forms::DataCombo& list) { return !list.BoundText().isEmpty() && list.ListIndex() >= 0; }
}  // namespace

frmDeptEmployees::frmDeptEmployees()
    : DataEntryScreen(QStringLiteral("frmDeptEmployees"), settingsDeptEmployees()),
      FrameEmpInfo(*this, QStringLiteral("FrameEmpInfo")),
      lblEmpCode(FrameEmpInfo, QStringLiteral("lblEmpCode"), QStringLiteral("كود الموظف :")),
      txtEmpCode(FrameEmpInfo, QStringLiteral("txtEmpCode")),
      lblEmpName(FrameEmpInfo, QStringLiteral("lblEmpName"), QStringLiteral("اسم الموظف :")),
      txtEmpName(FrameEmpInfo, QStringLiteral("txtEmpName")),
      lblEmpPosition(FrameEmpInfo, QStringLiteral("lblEmpPosition"), QStringLiteral("المسمى الوظيفى :")),
      DCombEmpPosition(FrameEmpInfo, QStringLiteral("DCombEmpPosition")),
      lblEmpAddress(FrameEmpInfo, QStringLiteral("lblEmpAddress"), QStringLiteral("عنوان :")),
      txtEmpAddress(FrameEmpInfo, QStringLiteral("txtEmpAddress")),
      lblEmpPhone(FrameEmpInfo, QStringLiteral("lblEmpPhone"), QStringLiteral("تليفون :")),
      txtEmpPhone(FrameEmpInfo, QStringLiteral("txtEmpPhone")),
      lblNotes(FrameEmpInfo, QStringLiteral("lblNotes"), QStringLiteral("ملاحظات :")),
      txtNotes(FrameEmpInfo, QStringLiteral("txtNotes"), true),
      FrameDeptInfo(FrameEmpInfo, QStringLiteral("FrameDeptInfo"), QStringLiteral("الادارة التابع لها :")),
      lblDeptCode(FrameDeptInfo, QStringLiteral("lblDeptCode"), QStringLiteral("كود الادارة :")),
      DCombDeptCode(FrameDeptInfo, QStringLiteral("DCombDeptCode")),
      lblDeptName(FrameDeptInfo, QStringLiteral("lblDeptName"), QStringLiteral("اسم الادارة :")),
      DCombDeptName(FrameDeptInfo, QStringLiteral("DCombDeptName")),
      cmdDeptName(FrameDeptInfo, QStringLiteral("cmdDeptName"), QStringLiteral("...")),
      CmdUpdate(*this, QStringLiteral("CmdUpdate"), QStringLiteral("تحديث")) {
  SetCaption(QStringLiteral("موظفين الادارات"));
  core::FilterInput(txtEmpCode, core::kCode);
  core::FilterInput(txtEmpName, core::kName);
  core::FilterInput(txtEmpPhone, core::kCode);
  DCombDeptCode.Click += [this] { DeptCodeChosen(); };
  DCombDeptCode.Change += [this] { DeptCodeChosen(); };
  DCombDeptName.Click += [this] { DeptNameChosen(); };
  DCombDeptName.Change += [this] { DeptNameChosen(); };
  cmdDeptName.Click += [this] { cmdDeptName_Click(); };
  CmdUpdate.Click += [this] { CmdUpdate_Click(); };

  FrameDeptInfo.Arrange(
      "lblDeptCode DCombDeptCode\n"
      "lblDeptName DCombDeptName cmdDeptName");
  FrameEmpInfo.Arrange(
      "lblEmpCode txtEmpCode\n"
      "lblEmpName txtEmpName\n"
      "lblEmpPosition DCombEmpPosition\n"
      "lblEmpAddress txtEmpAddress\n"
      "lblEmpPhone txtEmpPhone\n"
      "FrameDeptInfo:2\n"
      "lblNotes txtNotes");
  ArrangeScreen(QStringLiteral("FrameEmpInfo\n>CmdUpdate"));
}

// The lists are filled first because the base load may show a record, whose position and
// department can only be selected from rows already there. With the connection closed nothing is
// loaded, the base part included.
void frmDeptEmployees::Form_Load() {
  if (!ConnOpen()) return;
  FillLists();
  // Type-ahead on the position and department-name lists, over the rows they have now.
  try {
    positionTypeAhead_.SetClient(DCombEmpPosition);
    deptNameTypeAhead_.SetClient(DCombDeptName);
  } catch (const std::exception&) {
  }
  DataEntryScreen::Form_Load();
  // Refills the lists after the base load and puts the keys chosen by then back.
  CmdUpdate_Click();
  const long home = dataentry::Val(core::CurrentDepID);
  // A user of one home enters employees for that home only. Its key is set last, after the refresh
  // has restored the earlier choices, and then both lists are disabled so that it cannot be
  // changed.
  if (home > 0) {
    DCombDeptName.SetBoundText(QString::number(home));
    DCombDeptCode.SetEnabled(false);
    DCombDeptName.SetEnabled(false);
    DCombDeptCode.SetTag(QStringLiteral("not"));
    DCombDeptName.SetTag(QStringLiteral("not"));
  }
}

void frmDeptEmployees::FillLists() {
  // Opens a fresh recordset for each list, so a refill reads the tables as they are now.
  auto rows = [](const QString& sql) {
    ado::Recordset rs;
    rs.Open(sql, core::Conn, ado::adOpenKeyset, ado::adLockPessimistic, ado::adCmdText);
    return rs;
  };
  // One failure ends the filling without a message: lists done before it have their new rows, and
  // the later ones keep what they had.
  try {
    ado::Recordset positions = rows(QStringLiteral("Select * from tblEmpPosition"));
    core::SetRowSource(DCombEmpPosition, positions);
    DCombEmpPosition.SetBoundColumn(QStringLiteral("Pos_ID"));
    DCombEmpPosition.SetListField(QStringLiteral("Pos_Name"));
    // Preselects the first position. An empty table has no first row to move to or read a key
    // from, so the step is skipped.
    if (!positions.Eof()) {
      positions.MoveFirst();
      DCombEmpPosition.SetBoundText(positions("Pos_ID").toString());
    }
    core::SetRowSource(DCombDeptCode, rows(QStringLiteral("Select * from tblDepartment")));
    // This list and the next are bound to the same key and differ only in the text they show. That
    // lets DeptCodeChosen and DeptNameChosen copy the bound text across without a query.
    DCombDeptCode.SetBoundColumn(QStringLiteral("Dep_ID"));
    DCombDeptCode.SetListField(QStringLiteral("Dep_Code"));
    core::SetRowSource(DCombDeptName, rows(QStringLiteral("select * from tblDepartment")));
    DCombDeptName.SetBoundColumn(QStringLiteral("Dep_ID"));
    DCombDeptName.SetListField(QStringLiteral("Dep_Name"));
  } catch (const std::exception&) {
  }
}

// The two department lists always show one department, chosen by its code or its name.
void frmDeptEmployees::DeptCodeChosen() {
  // Setting one list can raise the Change event of the other, which would set the first again.
  // When the user picks key 5 by code, the name list is set to 5 and its event returns here at the
  // flag, so the echo ends after one step.
  if (coupling_) return;
  coupling_ = true;
  DCombDeptName.SetBoundText(DCombDeptCode.BoundText());
  coupling_ = false;
}

void frmDeptEmployees::DeptNameChosen() {
  if (coupling_) return;
  coupling_ = true;
  // The same step in the other direction, under the same flag; one flag serves both because only
  // one list may lead at a time.
  DCombDeptCode.SetBoundText(DCombDeptName.BoundText());
  coupling_ = false;
}

// Picks up positions and departments added since the screen opened, keeping the choices.
void frmDeptEmployees::CmdUpdate_Click() {
  if (!ConnOpen()) return;
  try {
    // The keys are taken before the refill, because FillLists selects the first position and would
    // otherwise change the employee on the screen. An empty choice is kept as 0.
    const short position = KeyNumber(DCombEmpPosition.BoundText());
    const short deptName = KeyNumber(DCombDeptName.BoundText());
    const short deptCode = KeyNumber(DCombDeptCode.BoundText());
    FillLists();
    // Restores by key and not by row, since added rows may shift the positions. A key of 0, or one
    // whose row has since been deleted, leaves no row chosen, and CheckFields then asks for one.
    // FillLists handles its own errors, so this also runs after a refill that failed.
    DCombEmpPosition.SetBoundText(QString::number(position));
    DCombDeptName.SetBoundText(QString::number(deptName));
    DCombDeptCode.SetBoundText(QString::number(deptCode));
  } catch (const std::exception&) {
  }
}

// With no rows nothing changes on the screen.
void frmDeptEmployees::Show_Record() {
  // Reading fields needs a current row, so both tests must hold before ShowFields touches the
  // recordset.
  if (!ConnOpen() || !HasRows()) return;
  ShowFields();
}

void frmDeptEmployees::ShowFields() {
  ado::Recordset& rs = FormRecordset();
  TxtID.SetText(rs("Emp_ID").toString());
  txtEmpCode.SetText(rs("Emp_Code").toString());
  txtEmpName.SetText(rs("Emp_Name").toString());
  txtEmpAddress.SetText(rs("Emp_Address").toString());
  txtEmpPhone.SetText(rs("Emp_Phone").toString());
  txtNotes.SetText(rs("Notes").toString());
  DCombEmpPosition.SetBoundText(rs("Emp_Position").toString());
  DCombDeptCode.SetBoundText(rs("Dep_ID").toString());
  // Called directly so that the name list follows the code list even if setting the code raised no
  // event; a second run only sets the same key again.
  DeptCodeChosen();
}

void frmDeptEmployees::NewRecordCode() {
  // Like any proposed code it is not reserved, so two copies may show the same one until the first
  // of them saves.
  txtEmpCode.SetText(core::GetNewCode(QStringLiteral("tblEmployees"), QStringLiteral("Emp_Code"), QString(),
                                                     kEmployeesAccount));
}

// Stops at the first refusal. The lists are tested before the database because EmpNameHolders
// needs the chosen department, and the code must be a number before EmpCodeHolders converts it.
bool frmDeptEmployees::CheckFields() {
  const QString code = txtEmpCode.Text().trimmed();
  const QString name = txtEmpName.Text().trimmed();
  if (code.isEmpty()) return Refuse(QStringLiteral("يرجى ادخال كود الموظف"), &txtEmpCode);
  if (!dataentry::IsNumber(code)) return Refuse(QStringLiteral("يرجى ادخال كود الموظف بقيمة عددية"), &txtEmpCode);
  if (name.isEmpty()) return Refuse(QStringLiteral("يرجى ادخال اسم الموظف"), &txtEmpName);
  if (dataentry::IsNumber(name)) return Refuse(QStringLiteral("يرجى ادخال اسم الموظف بقيمة حرفية"), &txtEmpName);
  // A key that names no row of the list (the "0" a refresh leaves) is no choice.
  if (!Chosen(DCombEmpPosition)) return Refuse(QStringLiteral("عفوا يرجى تحديد المسمى الوظيفى"), &DCombEmpPosition);
  // The two department lists normally agree, but each is tested, so a code without a matching name
  // is caught too.
  if (!Chosen(DCombDeptCode)) return Refuse(QStringLiteral("عفوا يرجى تحديد كود الادارة"), &DCombDeptCode);
  if (!Chosen(DCombDeptName)) return Refuse(QStringLiteral("عفوا يرجى تحديد أسم الادارة"), &DCombDeptName);
  if (!IsEmpCodeFree()) return false;
  if (!IsEmpNameFree()) return false;
  return true;
}

// The code is compared as a number.
QString frmDeptEmployees::EmpCodeHolders() const {
  // "0012" is sent as 12 and so meets a stored 12. The code must be free across all departments,
  // unlike the name, and the shown employee is left out so that an edit does not collide with
  // itself.
  return QStringLiteral("Select * from tblEmployees where Emp_Code=") + ado::sqlValue(txtEmpCode.Text().trimmed().toDouble()) +
         QStringLiteral(" AND NOT(Emp_ID  = ") + QString::number(ShownKey()) + QStringLiteral(")");
}

// One name stands once in each department.
QString frmDeptEmployees::EmpNameHolders() const {
  // The same name may stand in departments 5 and 7, but not twice in 5. The department comes from
  // the code list, the one WriteFields stores, so the test and the stored row speak of the same
  // department.
  return QStringLiteral("Select * from tblEmployees where Emp_Name=") + ado::sqlText(txtEmpName.Text().trimmed()) +
         QStringLiteral(" AND NOT(Emp_ID  = ") + QString::number(ShownKey()) + QStringLiteral(") AND (Dep_ID = ") +
         QString::number(dataentry::Val(DCombDeptCode.BoundText())) + QStringLiteral(")");
}

bool frmDeptEmployees::IsEmpCodeFree() { return IsFree(EmpCodeHolders(), kEmpCodeTaken); }

bool frmDeptEmployees::IsEmpNameFree() { return IsFree(EmpNameHolders(), kEmpNameTaken); }

// The code and the name are tested again inside the save's transaction: of several copies
// saving one code at once, one stores it and the others are told it is taken.
void frmDeptEmployees::WriteFields() {
  // These tests come ahead of the field assignments and use the queries of CheckFields, so a
  // change to the rule for duplicates is made in one place.
  RefuseIfFound(EmpCodeHolders(), kEmpCodeTaken, forms::vbInformation, &txtEmpCode);
  RefuseIfFound(EmpNameHolders(), kEmpNameTaken, forms::vbInformation, &txtEmpName);
  ado::Recordset& rs = FormRecordset();
  rs("Emp_Code") = TextOrNull(txtEmpCode.Text());
  rs("Emp_Name") = TextOrNull(txtEmpName.Text());
  const long position = dataentry::Val(DCombEmpPosition.BoundText());
  // A value of 0 means no choice and is stored as null, so that no employee points to a position
  // numbered 0.
  rs("Emp_Position") = position == 0 ? vb::Variant(vb::Null) : vb::Variant(static_cast<long long>(position));
  rs("Emp_Address") = TextOrNull(txtEmpAddress.Text());
  rs("Emp_Phone") = TextOrNull(txtEmpPhone.Text());
  const long dept = dataentry::Val(DCombDeptCode.BoundText());
  // Null for no department, by the same rule; the name list is not read, as it only mirrors this
  // key.
  rs("Dep_ID") = dept == 0 ? vb::Variant(vb::Null) : vb::Variant(static_cast<long long>(dept));
  rs("Notes") = TextOrNull(txtNotes.Text());
  // Written at each save, so the row bears the user who saved it last, not the one who created it.
  rs("User_ID") = vb::Variant(static_cast<long long>(dataentry::Val(core::CurrentUserID)));
}

// The base screen asks here before a delete; false keeps the employee.
bool frmDeptEmployees::DeleteAllowed(long key) { return CanDeleteEmployee(key); }

// An employee named on a document's staff rows stays.
bool frmDeptEmployees::CanDeleteEmployee(long key) {
  // One query for each column that can name an employee, five in tblDetailsDest and four in
  // tblDetailsDep. Each text ends at the equals sign so that the key can be appended: key 14 gives
  // "... where Dest_Employee_ID=14". A new column of this kind needs its own line here, or
  // employees named in it can be deleted.
  static const char* const queries[] = {
      "select * from tblDetailsDest where Dest_Employee_ID=", "select * from tblDetailsDest where Dest_Manager_ID=",
      "select * from tblDetailsDest where Dest_Revisor_ID=",  "select * from tblDetailsDest where Dest_StoreKeeper_ID=",
      "select * from tblDetailsDest where Dest_Sec_Emp_ID=",  "select * from tblDetailsDep where Dep_Employee_ID=",
      "select * from tblDetailsDep where Dep_Manager_ID=",    "select * from tblDetailsDep where Revisor_ID=",
      "select * from tblDetailsDep where StoreKeeper_ID=",
  };
  // Without a connection the links cannot be looked up, so the answer is no.
  if (!ConnOpen()) return false;
  try {
    for (const char* q : queries) {
      ado::Recordset found;
      found.Open(QString::fromUtf8(q) + QString::number(key), core::Conn, ado::adOpenKeyset,
                 ado::adLockPessimistic, ado::adCmdText);
      // One row is enough to refuse, so the search ends at the first match and the user sees a
      // single message.
      if (!found.Eof()) {
        Say(dataentry::text::Linked, forms::vbInformation);
        return false;
      }
    }
    // Reached only after all the queries ran and found nothing.
    return true;
  } catch (const std::exception&) {
    // A query that fails counts as a link that may exist: the delete is refused, though without a
    // message.
    return false;
  }
}

// The choice does not come back as a result: the dialog itself calls FindRec on the employees
// screen before it closes.
void frmDeptEmployees::OpenSearch() { forms::Form::Instance<frmDeptEmpSearch>().ShowModal(); }

// Opens the departments screen, whose number is 3 in its own settings, through the rights check of
// kind 3. A department added there appears in these lists after CmdUpdate_Click.
void frmDeptEmployees::cmdDeptName_Click() { core::CheckPermission(3, 3, false); }

}  // namespace fenvaro::masterdata
