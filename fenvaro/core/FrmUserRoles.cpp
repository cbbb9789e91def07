/*
 * Edits the rights of one user at a time in a grid with a row per screen and a check per right.
 * Loading fills the department combo and the screen rows; choosing a department refills the user
 * combo, and choosing a user clears the checks and then reads that user's stored ones into them.
 * Between loading and saving, the grid's cells are the only place the rights are held, so the
 * handlers work by changing cells. Saving replaces the user's stored rows with the grid's in one
 * transaction.
 */
#include "FrmUserRoles.h"

#include <QFontMetrics>
#include <QWidget>
#include <algorithm>

#include <array>
#include <map>

#include "LookupCombo.h"
#include "ModFormUtils.h"
#include "ModDataBase.h"
#include "ado/recordset.h"
#include "forms/Application.h"
#include "forms/FlexGrid.h"
#include "forms/MsgBox.h"
#include "vb/functions.h"

namespace fenvaro::core {

namespace {

constexpr int kRtlUserRoles = forms::vbMsgBoxRtlReading | forms::vbMsgBoxRight;

// The seven right columns, in the order of the rights kinds 3 to 9: grid key, stored column.
struct RightColumn {
  const char* key;
  const char* column;
};
// Retrive reads and shows the rights by position in this array, so its own arrays must stay seven
// long. Each key must also be a column key of the grid set up in the constructor. Only the first
// pair differs: the grid says LogIN, the table Log_IN.
constexpr std::array<RightColumn, 7> kRights{{{"LogIN", "Log_IN"},
                                              {"NewRec", "NewRec"},
                                              {"EditRec", "EditRec"},
                                              {"DeleteRec", "DeleteRec"},
                                              {"PrintRec", "PrintRec"},
                                              {"FindRec", "FindRec"},
                                              {"Auth_Dep", "Auth_Dep"}}};

// A check is held as cell text. The save compares with this exact word, so a cell with other text,
// an empty one included, is stored as a right not given.
const QString kTrue = QStringLiteral("True");
const QString kFalse = QStringLiteral("False");

QString CellText(bool value) { return value ? kTrue : kFalse; }

}  // namespace

FrmUserRoles::FrmUserRoles() : forms::Form(QStringLiteral("FrmUserRoles"), forms::FormStyle::TopLevel) {
  SetCaption(QStringLiteral("صلاحيات المستخدمين..."));
  SetKeyPreview(true);
  SetEnterMovesFocus(true);
  SetEscCloses(true);
  Label1.SetCaption(QStringLiteral("الادارة"));
  Label2.SetCaption(QStringLiteral("المستخدم"));
  OpAllPrem.SetCaption(QStringLiteral("كل الصلاحيات"));
  OpClrPrem.SetCaption(QStringLiteral("إلغاء كل الصلاحيات"));
  OpCust.SetCaption(QStringLiteral("مخصص"));
  // Each of these options acts on every right of the grid as it is chosen: the arrows only
  // take the keyboard across them (Space chooses), so that passing "إلغاء كل الصلاحيات" on the
  // way to another clears nobody's rights.
  for (forms::OptionButton* option : {&OpAllPrem, &OpClrPrem, &OpCust}) option->SetChosenByArrows(false);
  btnSave.SetCaption(QStringLiteral("حفظ"));
  BtnExit.SetCaption(QStringLiteral("خروج"));

  struct Column {
    const char* key;
    const char* caption;
    bool check;
  };
  // AllRoles is a check like the others but has no entry in kRights: it is worked out on loading
  // and never stored.
  const std::array<Column, 10> columns{{{"ScreenName", "اسم الشاشة", false},
                                        {"LogIN", "دخول ", true},
                                        {"NewRec", "إضافة ", true},
                                        {"EditRec", "تعديل ", true},
                                        {"DeleteRec", "حذف ", true},
                                        {"PrintRec", "طباعة", true},
                                        {"FindRec", "بحث", true},
                                        {"Auth_Dep", "كل الدور", true},
                                        {"AllRoles", "الكل ", true},
                                        {"ScreenID", "ScreenID", false}}};
  Grid.SetCols(static_cast<int>(columns.size()));
  Grid.SetFixedRows(1);
  Grid.SetRows(1);
  // The rest of the code finds columns by these keys, not by number, so the order above can change
  // without touching the handlers.
  for (int c = 0; c < static_cast<int>(columns.size()); ++c) {
    Grid.SetColKey(c, QString::fromLatin1(columns[c].key));
    Grid.SetTextMatrix(0, c, QString::fromUtf8(columns[c].caption));
    if (columns[c].check) Grid.SetColDataType(c, forms::flexDTBoolean);
  }
  // Hidden but filled: this cell is what ties a row to its screen when rights are loaded and
  // saved.
  Grid.SetColHidden(Grid.ColIndex(QStringLiteral("ScreenID")), true);
  Grid.SetColAlignment(Grid.ColIndex(QStringLiteral("ScreenName")), forms::flexAlignRightCenter);

  Arrange(R"(Label1 DCDepartment Label2 DCUsers
             OpAllPrem OpClrPrem OpCust .
             Grid:4
             ~
             > btnSave BtnExit)");

  // Both events of a combo lead to one handler. Each handler starts from scratch, so running twice
  // for one choice ends in the same state. OpCust has no handler: choosing it leaves the checks
  // alone.
  DCDepartment.Change += [this] { DCDepartment_Change(); };
  DCDepartment.Click += [this] { DCDepartment_Change(); };
  DCUsers.Click += [this] { DCUsers_Change(); };
  DCUsers.Change += [this] { DCUsers_Change(); };
  OpAllPrem.Click += [this] { OpAllPrem_Click(); };
  OpClrPrem.Click += [this] { OpClrPrem_Click(); };
  Grid.RowColChange += [this] { Grid_RowColChange(); };
  Grid.AfterEdit += [this](int row, int col) { Grid_AfterEdit(row, col); };
  btnSave.Click += [this] { btnSave_Click(); };
  BtnExit.Click += [this] { BtnExit_Click(); };
}

void FrmUserRoles::Form_Load() {
  try {
    FillDataCombo(DCDepartment, QStringLiteral("select Dep_Id,Dep_Name  from tblDepartment"), false, Conn);
    departmentTypeAhead_.SetClient(DCDepartment);
    Grid.SetEditable(forms::flexEDKbdMouse);
    SetGridWallPaper(Grid);
    FiLLGrid();
  } catch (...) {
  }
}

void FrmUserRoles::Form_Unload(int& /*Cancel*/) { usersTypeAhead_.reset(); }

void FrmUserRoles::FiLLGrid() {
  try {
    ado::Recordset rs;
    rs.Open(QStringLiteral("select ScreenID,  Screen_VBName from tblAppScreen where Screen_VBName is not null order by ScreenID"),
            Conn, ado::adOpenKeyset, ado::adLockPessimistic);
    if (rs.Eof()) return;
    // One row more than there are screens, for the header: 40 screens give 41 rows, filled from 1
    // to 40. Without any screen the method has already returned and only the header stands.
    Grid.SetRows(1 + rs.RecordCount());
    const int idCol = Grid.ColIndex(QStringLiteral("ScreenID"));
    const int nameCol = Grid.ColIndex(QStringLiteral("ScreenName"));
    // Each screen's whole name shows: the column is as wide as the longest one.
    const QFontMetrics metrics(Grid.widget()->font());
    // Starting from the present width means the column can grow here but not shrink.
    int widest = Grid.ColWidth(nameCol);
    for (int row = 1; !rs.Eof(); rs.MoveNext(), ++row) {
      const QString name = rs.Fields("Screen_VBName").Value().toString();
      Grid.SetTextMatrix(row, idCol, rs.Fields("ScreenID").Value().toString());
      Grid.SetTextMatrix(row, nameCol, name);
      widest = std::max(widest, metrics.horizontalAdvance(name) + 24);
    }
    Grid.SetColWidth(nameCol, widest);
  } catch (...) {
  }
}

void FrmUserRoles::DCDepartment_Change() {
  try {
    // The bound text goes through Val to a whole number, so an empty choice asks for department 0
    // and no typed text reaches the SQL.
    FillDataCombo(DCUsers, QStringLiteral(" select User_ID,User_Name from tblUsers where dep_id=") +
                               QString::number(static_cast<long long>(vb::Val(DCDepartment.BoundText()))),
                  false, Conn);
    usersTypeAhead_ = std::make_unique<AutoComplete>();
    usersTypeAhead_->SetClient(DCUsers);
  } catch (...) {
  }
  // Outside the try, so the checks of the previous department's user are cleared even when filling
  // the user list failed.
  OpClrPrem_Click();
}

// Every change of the chosen user, by a click or by typing, shows that user's stored
// rights, so a save never writes one user's grid onto another.
void FrmUserRoles::DCUsers_Change() {
  // Clearing comes first, so that no earlier user's checks stay when the choice names nobody (Val
  // gives 0).
  OpClrPrem_Click();
  const double user = vb::Val(DCUsers.BoundText());
  if (user > 0) Retrive(static_cast<std::int16_t>(user));
}

void FrmUserRoles::Retrive(std::int16_t userId) {
  forms::Hourglass hourglass;
  try {
    ado::Recordset rs;
    rs.Open(QStringLiteral("select * from tblJunkUsersScreens where User_ID=") + QString::number(userId), Conn,
            ado::adOpenKeyset, ado::adLockPessimistic);
    // The stored rows are all read before a cell is touched, and looked up by ScreenID, so their
    // order does not matter. A null right counts as not given, and of two rows for one screen the
    // later one counts.
    std::map<long long, std::array<bool, 7>> stored;
    for (; !rs.Eof(); rs.MoveNext()) {
      std::array<bool, 7> rights{};
      for (std::size_t i = 0; i < kRights.size(); ++i) {
        const vb::Variant v = rs.Fields(kRights[i].column).Value();
        rights[i] = !v.isNull() && v.toBool();
      }
      stored[rs.Fields("ScreenID").Value().toLongLong()] = rights;
    }
    const int idCol = Grid.ColIndex(QStringLiteral("ScreenID"));
    const int allCol = Grid.ColIndex(QStringLiteral("AllRoles"));
    for (int row = Grid.FixedRows(); row < Grid.Rows(); ++row) {
      // A screen with no stored row shows every right unchecked.
      auto it = stored.find(static_cast<long long>(vb::Val(Grid.TextMatrix(row, idCol))));
      // True only if all seven rights are: six given and PrintRec missing leaves AllRoles
      // unchecked.
      bool all = true;
      for (std::size_t i = 0; i < kRights.size(); ++i) {
        const bool value = it != stored.end() && it->second[i];
        Grid.SetTextMatrix(row, Grid.ColIndex(QString::fromLatin1(kRights[i].key)), CellText(value));
        all = all && value;
      }
      Grid.SetTextMatrix(row, allCol, CellText(all));
    }
  } catch (...) {
  }
}

// Changes the grid alone; the database keeps the old rights until the save. Starting at FixedRows
// spares the header.
void FrmUserRoles::SetAllRights(bool value) {
  const int allCol = Grid.ColIndex(QStringLiteral("AllRoles"));
  for (int row = Grid.FixedRows(); row < Grid.Rows(); ++row) {
    Grid.SetTextMatrix(row, allCol, CellText(value));
    for (const RightColumn& r : kRights)
      Grid.SetTextMatrix(row, Grid.ColIndex(QString::fromLatin1(r.key)), CellText(value));
  }
}

void FrmUserRoles::OpAllPrem_Click() { SetAllRights(true); }

void FrmUserRoles::OpClrPrem_Click() {
  // Moves the choice to OpCust, so the clearing option does not stay chosen and can be used again.
  // The department and user handlers call this too, leaving OpCust chosen after each change.
  OpCust.SetValue(true);
  SetAllRights(false);
}

void FrmUserRoles::Grid_RowColChange() {
  // Editing is switched for the whole grid as the current cell moves, which keeps the screen names
  // read-only and the checks editable.
  Grid.SetEditable(Grid.Col() == Grid.ColIndex(QStringLiteral("ScreenName")) ? forms::flexEDNone
                                                                               : forms::flexEDKbdMouse);
}

void FrmUserRoles::Grid_AfterEdit(int Row, int Col) {
  // Only AllRoles spreads to the rest of its row: checking it gives the seven rights, unchecking
  // it takes them away.
  if (Col != Grid.ColIndex(QStringLiteral("AllRoles"))) return;
  const QString value = Grid.TextMatrix(Row, Col);
  for (const RightColumn& r : kRights) Grid.SetTextMatrix(Row, Grid.ColIndex(QString::fromLatin1(r.key)), value);
}

void FrmUserRoles::btnSave_Click() {
  if (DCUsers.Text().isEmpty() || vb::Val(DCUsers.BoundText()) <= 0) {
    forms::MsgBox(QStringLiteral("عفوا يرجى تحديد اسم المستخدم"), forms::vbOKOnly | kRtlUserRoles);
    return;
  }
  SavePrmsions(static_cast<std::int16_t>(vb::Val(DCUsers.BoundText())));
}

void FrmUserRoles::SavePrmsions(std::int16_t userId) {
  try {
    // The delete and the inserts stand or fall together: a failure on any row brings back the
    // rights stored before.
    Conn.BeginTrans();
    Conn.Execute(QStringLiteral("delete from  tblJunkUsersScreens where User_ID=") + QString::number(userId));
    ado::Recordset rs;
    // The delete above has left this user no rows, so the recordset opens empty and serves only to
    // add new ones.
    rs.Open(QStringLiteral("select top(1)* from tblJunkUsersScreens where User_ID=") + QString::number(userId), Conn,
            ado::adOpenKeyset, ado::adLockPessimistic);
    const int idCol = Grid.ColIndex(QStringLiteral("ScreenID"));
    for (int row = Grid.FixedRows(); row < Grid.Rows(); ++row) {
      // Every listed screen gets a row, even one with no right checked.
      rs.AddNew();
      rs.Fields("User_ID").setValue(static_cast<int>(userId));
      rs.Fields("ScreenID").setValue(static_cast<long long>(vb::Val(Grid.TextMatrix(row, idCol))));
      for (const RightColumn& r : kRights)
        rs.Fields(r.column).setValue(Grid.TextMatrix(row, Grid.ColIndex(QString::fromLatin1(r.key))) == kTrue);
      rs.Update();
    }
    rs.Close();
    Conn.CommitTrans();
  } catch (...) {
    // Rolled back before the message, so the transaction is not left open while the box waits for
    // an answer.
    RollBackQuietly();
    forms::MsgBox(QStringLiteral("عفوا لقد فشلت عملية الحفظ"), forms::vbOKOnly | kRtlUserRoles);
    return;
  }
  // Reached only after the commit, since the failure path returns.
  forms::MsgBox(QStringLiteral("لقد تمت عملية الحفظ بنجاح"), forms::vbOKOnly | kRtlUserRoles);
}

void FrmUserRoles::BtnExit_Click() { Unload(); }

}  // namespace fenvaro::core
