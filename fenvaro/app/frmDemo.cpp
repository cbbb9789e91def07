/*
 * Builds a right-to-left Arabic donation receipt window filled with fixed sample data. The
 * constructor lays the controls out by name and ties their events to handlers, then Form_Load
 * fills the lists, grid and tree. Key presses in the name and amount boxes pass through a filter,
 * and an edit in the grid's value column feeds a new total back into the amount box. New and a
 * confirmed delete both clear the controls through one shared helper.
 */
#include "frmDemo.h"

#include "ModFormUtils.h"
#include "forms/MsgBox.h"

namespace fenvaro::app {

using namespace forms;
using core::KeyFilter;

frmDemo::frmDemo() : Form("frmDemo") {
  // Each row fills four columns: txtName:3 takes three beside its one-column label, and the dot
  // leaves a cell empty. The words must match the name strings given to the controls in the
  // header.
  fraData.Arrange(R"(
    lblName   txtName:3
    lblDep    DCDepartment  lblDate   dtpDate
    lblKind   cboKind       lblAmount txtAmount
    .         OptCash       OptCheque chkReceipt
    lblNotes  txtNotes:3
  )");
  pageDetails.Arrange("FlexDetails");
  pageAccounts.Arrange("tvAccounts");
  Arrange(R"(
    fraData
    SSTab1
    > cmdFirst cmdPrevious cmdNext cmdLast cmdNew cmdSave cmdDelete cmdExit
  )");
  SetCaption(QStringLiteral("إيصال تبرع نقدي"));
  SetKeyPreview(true);
  SetEnterMovesFocus(true);
  SetEscCloses(true);
  Resize(900, 640);

  // Arrows are mirrored for right-to-left reading, so moving back points right and moving forward
  // points left.
  cmdFirst.SetArrow(">>");
  cmdPrevious.SetArrow(">");
  cmdNext.SetArrow("<");
  cmdLast.SetArrow("<<");
  // The lambdas hold a bare this, which works because the controls that keep them are members of
  // the same form.
  cmdNew.Click += [this] { cmdNew_Click(); };
  cmdSave.Click += [this] { cmdSave_Click(); };
  cmdDelete.Click += [this] { cmdDelete_Click(); };
  cmdExit.Click += [this] { cmdExit_Click(); };
  mnuExit.Click += [this] { cmdExit_Click(); };
  mnuNew.Click += [this] { cmdNew_Click(); };
  txtName.KeyPress += [this](int& k) { txtName_KeyPress(k); };
  txtAmount.KeyPress += [this](int& k) { txtAmount_KeyPress(k); };
  FlexDetails.AfterEdit += [this](int r, int c) { FlexDetails_AfterEdit(r, c); };
}

void frmDemo::Form_Load() {
  DCDepartment.SetRowSource(std::make_shared<TableRowSource>(
      QStringList{"Dep_ID", "Dep_Name"},
      std::vector<QStringList>{{"1", "الإدارة العامة"}, {"2", "دار البنين"}, {"3", "دار البنات"}}));
  DCDepartment.SetBoundColumn("Dep_ID");
  DCDepartment.SetListField("Dep_Name");
  // Selects by Dep_ID but shows Dep_Name, so "2" displays the second department.
  DCDepartment.SetBoundText("2");

  dtpDate.SetCustomFormat("yyyy/MM/dd");
  dtpDate.SetValue(QDate(2012, 1, 17));
  cboKind.AddItem("تبرع عام");
  cboKind.AddItem("كفالة يتيم");
  cboKind.AddItem("زكاة مال");
  cboKind.SetListIndex(0);
  txtName.SetText("محمد عبد الله");
  txtAmount.SetText("1500");
  txtNotes.SetText("تم استلام المبلغ بالدار");
  OptCash.SetValue(true);
  chkReceipt.SetValue(vbChecked);

  // Row 0 is kept for the headings, so the first AddItem below lands in row 1.
  FlexDetails.SetRows(1);
  FlexDetails.SetCols(5);
  const QStringList keys{"Serial", "Acc_Name", "Value", "Currency", "Done"};
  const QStringList heads{"م", "الحساب", "القيمة", "العملة", "مرحل"};
  // The bound must agree with SetCols and both lists. The keys let later code find a column by
  // name, as ColIndex("Value") does.
  for (int c = 0; c < 5; ++c) {
    FlexDetails.SetColKey(c, keys[c]);
    FlexDetails.SetTextMatrix(0, c, heads[c]);
  }
  // Cells hold the number after # and display the text after the semicolon, so a stored 2 in row 3
  // reads as dollars.
  FlexDetails.SetColComboList(3, "#1;جنيه مصري|#2;دولار أمريكي|");
  FlexDetails.SetColDataType(4, flexDTBoolean);
  FlexDetails.SetColWidth(0, 40);
  FlexDetails.SetColWidth(1, 260);
  FlexDetails.SetColWidth(2, 120);
  FlexDetails.SetColWidth(3, 140);
  FlexDetails.SetExtendLastCol(true);
  FlexDetails.AddItem("1\tصندوق الدار\t1000\t1\tTrue");
  FlexDetails.AddItem("2\tتبرعات عامة\t500\t1\tFalse");
  FlexDetails.AddItem("3\tكفالات الأيتام\t250\t2\tFalse");
  FlexDetails.SetCellBackColor(3, 0, 3, 4, RGB(255, 220, 220));
  FlexDetails.SetEditable(flexEDKbdMouse);
  core::SetGridWallPaper(FlexDetails);

  tvAccounts.AddNode("", "01", "الأصول");
  tvAccounts.AddNode("01", "0102", "الأصول المتداولة");
  tvAccounts.AddNode("0102", "010204", "عهد الإدارات والدور");
  tvAccounts.AddNode("", "41", "الإيرادات");
  tvAccounts.AddNode("41", "4101", "إيرادات نقدية");
  tvAccounts.Expand("01");
  tvAccounts.Expand("0102");
  tvAccounts.Expand("41");

  acDepartment.SetClient(DCDepartment);
}

void frmDemo::Form_QueryUnload(int&, int) {}

void frmDemo::cmdNew_Click() {
  core::ClearControls(*this);
  txtName.SetFocus();
}

void frmDemo::cmdSave_Click() {
  // Trimming makes a name of nothing but spaces count as missing; focus then returns to the box.
  if (txtName.Text().trimmed().isEmpty()) {
    MsgBox(QStringLiteral("يرجى إدخال الاسم"), vbInformation | vbMsgBoxRtlReading | vbMsgBoxRight);
    txtName.SetFocus();
    return;
  }
  MsgBox(QStringLiteral("لقد تمت عملية الحفظ بنجاح"), vbInformation | vbMsgBoxRtlReading | vbMsgBoxRight);
}

void frmDemo::cmdDelete_Click() {
  // No is the default button, so a stray Enter does not clear the form.
  if (MsgBox(QStringLiteral("سيتم حذف هذا السجل"), vbYesNo | vbDefaultButton2 | vbMsgBoxRtlReading | vbMsgBoxRight,
             QStringLiteral("تأكيد")) == vbYes)
    core::ClearControls(*this);
}

void frmDemo::cmdExit_Click() { Unload(); }

// The key is passed by reference, so whatever the filter returns replaces what was typed.
void frmDemo::txtName_KeyPress(int& KeyAscii) { KeyAscii = KeyFilter(core::kName, KeyAscii); }
void frmDemo::txtAmount_KeyPress(int& KeyAscii) { KeyAscii = KeyFilter(core::kAmount, KeyAscii); }

void frmDemo::FlexDetails_AfterEdit(int, int Col) {
  // Edits in other columns leave the amount as it stands.
  if (Col != FlexDetails.ColIndex("Value")) return;
  double total = 0;
  // Starts below the heading row. With 1000, 500 and 250 loaded, changing 250 to 300 puts 1800 in
  // txtAmount.
  for (int r = 1; r < FlexDetails.Rows(); ++r) total += FlexDetails.ValueMatrix(r, Col);
  txtAmount.SetText(QString::number(total));
}

}  // namespace fenvaro::app
