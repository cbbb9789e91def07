// The employees screen and its search: the checks in order, the duplicate rules, the
// guard on employees named by documents, the home user's fixed home, and the search's
// hand-back.
#include <ado/ado.h>

#include <QClipboard>
#include <QDir>
#include <QGuiApplication>
#include <QImage>
#include <QLineEdit>

#include "CopiesAtOnce.h"
#include "LoginState.h"
#include "ModDataBase.h"
#include "MasterDataFixture.h"
#include "frmDeptEmpSearch.h"
#include "frmDeptEmployees.h"

namespace {

using namespace fenvaro::masterdata;
namespace text = fenvaro::dataentry::text;

// Each test starts with two departments of type 2 and no employees, so a rule that works per
// department can be tried from both sides.
class Employees : public MasterDataTest {
 protected:
  void SetUp() override {
    // The base opens the database, runs the scripts and logs in; the departments can only be
    // inserted after that.
    MasterDataTest::SetUp();
    home = addDepartment(QStringLiteral("060102"), QStringLiteral("دار الأمل"), 2);
    other = addDepartment(QStringLiteral("060103"), QStringLiteral("دار الرحمة"), 2);
  }
  frmDeptEmployees& open() {
    auto& f = forms::Form::Instance<frmDeptEmployees>();
    f.Show();
    return f;
  }
  // A position or dep of 0 becomes empty bound text, which the screen takes as no choice, so a
  // test can leave either list unset.
  void fill(frmDeptEmployees& f, const QString& code, const QString& name, int position, long dep) {
    f.txtEmpCode.SetText(code);
    f.txtEmpName.SetText(name);
    f.DCombEmpPosition.SetBoundText(position ? QString::number(position) : QString());
    f.DCombDeptCode.SetBoundText(dep ? QString::number(dep) : QString());
  }
  // With no box shown there is no last message to read; the empty text then fails the comparison
  // in the test.
  QString lastText() const { return answers->Empty() ? QString() : answers->Last().text; }
  long home = 0, other = 0;
};

// No employee is stored yet, so the first code is the account code 0602 followed by 01. Once that
// one is saved, New offers 060202.
TEST_F(Employees, NewCodesFollowTheEmployeesAccount) {
  auto& f = open();
  f.cmdNew.Press();
  EXPECT_EQ(f.txtEmpCode.Text(), QStringLiteral("060201")) << "account 89 is 0602";
  fill(f, f.txtEmpCode.Text(), QStringLiteral("منى"), 1, home);
  f.cmdSave.Press();
  f.cmdNew.Press();
  EXPECT_EQ(f.txtEmpCode.Text(), QStringLiteral("060202"));
}

// Each of the first six rows gets one step further and leaves the later fields wrong, so the
// message shows which check comes first. The last two rows are complete and meet the duplicate
// rules: 60201 is refused against the stored 060201 despite the missing zero, and the name padded
// with spaces is refused like the bare one.
TEST_F(Employees, ChecksInOrderWithTheirMessages) {
  addEmployee(QStringLiteral("060201"), QStringLiteral("سعاد"), home);
  struct Case {
    const char* code;
    const char* name;
    int position;
    bool dept;
    const char* message;
  } const cases[] = {
      {" ", "", 0, false, "يرجى ادخال كود الموظف"},
      {"06a", "", 0, false, "يرجى ادخال كود الموظف بقيمة عددية"},
      {"060202", " ", 0, false, "يرجى ادخال اسم الموظف"},
      {"060202", "4567", 0, false, "يرجى ادخال اسم الموظف بقيمة حرفية"},
      {"060202", "منى", 0, false, "عفوا يرجى تحديد المسمى الوظيفى"},
      {"060202", "منى", 4, false, "عفوا يرجى تحديد كود الادارة"},
      {"60201", "منى", 4, true, "عفوا لقد سبق تسجيل كود هذا الموظف"},
      {"060202", " سعاد ", 4, true, "عفوا لقد سبق تسجيل اسم هذا الموظف بهذه الادارة"},
  };
  auto& f = open();
  for (const Case& c : cases) {
    f.cmdNew.Press();
    fill(f, QString::fromUtf8(c.code), QString::fromUtf8(c.name), c.position, c.dept ? home : 0);
    // Cleared after the fields are filled, so the one message counted below was raised by the
    // save.
    answers->Clear();
    f.cmdSave.Press();
    ASSERT_EQ(answers->Messages().size(), 1u) << c.message;
    EXPECT_EQ(lastText(), QString::fromUtf8(c.message));
    EXPECT_EQ(answers->Last().icon, forms::vbInformation);
    // Undo leaves the refused new record, so New in the next row starts from browsing.
    f.CmdUndo.Press();
  }
  EXPECT_EQ(count(QStringLiteral("tblEmployees")), 1);
}

// Eight copies adding an employee at the same moment under one code: one stores it, and every
// other copy is told the code is taken, as a single copy is.
TEST_F(Employees, EightCopiesSavingOneCodeStoreOneEmployee) {
  constexpr int kCopies = 8;
  frmDeptEmployees* f = nullptr;
  // The first function fills a screen in each copy, the second presses Save and grades the
  // outcome; f carries the screen from one to the other. The grades come back sorted, so it does
  // not matter which copy wins.
  const std::vector<int> statuses = fenvaro::testing::SortedSavesAtOnce(
      kCopies, dir.filePath(QStringLiteral("test.db")),
      [&](int copy) {
        f = &open();
        f->cmdNew.Press();
        // Copy 0 takes the letter U+0623 and copy 7 takes U+062A, so the eight names differ and
        // the rule of one name per department cannot be what refuses a copy.
        fill(*f, QStringLiteral("060250"), QStringLiteral("موظف %1").arg(QChar(u'\u0623' + copy)), 4, home);
      },
      [&](int) {
        answers->Clear();
        f->cmdSave.Press();
        if (lastText() == text::Saved) return 1;
        // The refused copy must also still be in state N, with its new record open; the right
        // message in another state grades as 3.
        if (lastText() == QStringLiteral("عفوا لقد سبق تسجيل كود هذا الموظف") && f->TxtModFlag.Text() == QStringLiteral("N"))
          return 2;
        return 3;
      });
  EXPECT_EQ(statuses, fenvaro::testing::OneStoredOthersRefused(kCopies));
  EXPECT_EQ(count(QStringLiteral("tblEmployees where Emp_Code='060250'")), 1);
}

// One name is accepted in two departments, and saving an untouched record must not find that
// record as its own duplicate.
TEST_F(Employees, OneNameOncePerDepartmentAndAnUnchangedEditPasses) {
  addEmployee(QStringLiteral("060201"), QStringLiteral("سعاد"), home);
  auto& f = open();
  f.cmdNew.Press();
  fill(f, QStringLiteral("060202"), QStringLiteral("سعاد"), 1, other);
  EXPECT_EQ(f.DCombDeptName.BoundText(), QString::number(other)) << "the name list follows the code list";
  f.cmdSave.Press();
  EXPECT_EQ(lastText(), text::Saved);
  EXPECT_EQ(count(QStringLiteral("tblEmployees where Emp_Name=N'سعاد'")), 2);
  auto rs = conn().Execute(QStringLiteral("select * from tblEmployees where Emp_Code='060202'"));
  EXPECT_EQ(rs("Dep_ID").toString().toLong(), other);
  EXPECT_EQ(rs("Emp_Position").toString(), QStringLiteral("1"));
  // The address was not filled in, and the row must hold null for it rather than empty text.
  EXPECT_TRUE(rs("Emp_Address").isNull());

  f.CmdFrist.Press();
  EXPECT_EQ(f.txtEmpCode.Text(), QStringLiteral("060201"));
  EXPECT_EQ(f.DCombDeptName.Text(), QStringLiteral("دار الأمل"));
  f.CmdEdit.Press();
  // Without this, the Saved text of the first save would satisfy the check below even if the
  // second save said nothing.
  answers->Clear();
  f.cmdSave.Press();
  EXPECT_EQ(lastText(), text::Saved);
}

TEST_F(Employees, AnEmployeeNamedOnADocumentsStaffIsNotDeleted) {
  const long e = addEmployee(QStringLiteral("060201"), QStringLiteral("سعاد"), home);
  addEmployee(QStringLiteral("060202"), QStringLiteral("خالد"), home);
  exec(QStringLiteral("insert into tblTransHeaders (Trans_Head_ID, Trans_Code, Trans_Type) values (1, '1', 9)"));
  exec(QStringLiteral("insert into tblDetailsDep (Trans_Header_ID, Revisor_ID) values (1, %1)").arg(e));
  auto& f = open();
  // Delete acts on the record shown, so the test stops here unless that is the employee the
  // document names.
  ASSERT_EQ(f.TxtID.Text().toLong(), e);
  answers->Answer(forms::vbYes);
  f.CmdDelete.Press();
  // Two boxes: the question answered with yes, then the refusal.
  EXPECT_EQ(answers->Messages().size(), 2u);
  EXPECT_EQ(lastText(), text::Linked);
  EXPECT_EQ(count(QStringLiteral("tblEmployees")), 2);

  // The last employee is named by no document, so the same button and answer now delete him and
  // the screen falls back to the one left.
  f.CmdLast.Press();
  answers->Answer(forms::vbYes);
  f.CmdDelete.Press();
  EXPECT_EQ(lastText(), text::Deleted);
  EXPECT_EQ(count(QStringLiteral("tblEmployees")), 1);
  EXPECT_EQ(f.txtEmpName.Text(), QStringLiteral("سعاد"));
}

TEST_F(Employees, AHomeUserKeepsHisHomesStaffOnly) {
  addEmployee(QStringLiteral("060201"), QStringLiteral("سعاد"), home);
  addEmployee(QStringLiteral("060202"), QStringLiteral("خالد"), other);
  // Set before the screen opens, because the opening decides which employees it holds and whether
  // the department lists are locked.
  fenvaro::core::CurrentDepID = QString::number(other);
  auto& f = open();
  EXPECT_EQ(f.txtEmpName.Text(), QStringLiteral("خالد"));
  // The employee of the other home is not in the recordset, so Next has nowhere to go and the same
  // record stays.
  f.CmdNext.Press();
  EXPECT_EQ(f.txtEmpName.Text(), QStringLiteral("خالد"));
  EXPECT_FALSE(f.DCombDeptCode.Enabled());
  EXPECT_FALSE(f.DCombDeptName.Enabled());
  f.cmdNew.Press();
  EXPECT_EQ(f.DCombDeptName.BoundText(), QString::number(other));
  EXPECT_EQ(f.DCombDeptName.Text(), QStringLiteral("دار الرحمة"));
  f.CmdUndo.Press();
  EXPECT_EQ(f.DCombDeptName.Text(), QStringLiteral("دار الرحمة"));
}

TEST_F(Employees, AListLeftOnNoChoiceByTheRefreshIsNoChoice) {
  auto& f = open();  // an empty table: the department lists hold no choice
  EXPECT_FALSE(f.CmdEdit.Enabled());
  // Edit is disabled with no record to show; it is enabled by hand to reach the entry state
  // without pressing New.
  f.CmdEdit.SetEnabled(true);
  f.CmdEdit.Press();
  f.CmdUpdate.Press();
  EXPECT_EQ(f.DCombDeptCode.BoundText(), QString());  // no row holds the key 0: no choice
  f.txtEmpCode.SetText(QStringLiteral("060201"));
  f.txtEmpName.SetText(QStringLiteral("منى"));
  f.cmdSave.Press();
  EXPECT_EQ(lastText(), QStringLiteral("عفوا يرجى تحديد كود الادارة"));
  EXPECT_EQ(count(QStringLiteral("tblEmployees")), 0);
}

TEST_F(Employees, RefreshPicksUpAPositionAddedSinceOpeningAndKeepsTheChoices) {
  addEmployee(QStringLiteral("060201"), QStringLiteral("سعاد"), home, 4);
  auto& f = open();
  exec(QStringLiteral("insert into tblEmpPosition (Pos_ID, Pos_Name) values (12, N'سائق')"));
  // Counted after the row is inserted but before the refresh, so the extra entry can only come
  // from CmdUpdate.
  const int before = f.DCombEmpPosition.ListCount();
  f.CmdUpdate.Press();
  EXPECT_EQ(f.DCombEmpPosition.ListCount(), before + 1);
  EXPECT_EQ(f.DCombEmpPosition.BoundText(), QStringLiteral("4"));
  EXPECT_EQ(f.DCombDeptName.BoundText(), QString::number(home));
}

TEST_F(Employees, TheSearchGridHasTheGridsWallpaper) {
  // The folder is a program-wide setting, so it is put back at the end for whatever runs next.
  const QString before = fenvaro::core::AppFolder;
  fenvaro::core::AppFolder = dir.path() + QStringLiteral("/");
  QDir(dir.path()).mkpath(QStringLiteral("Graphic"));
  QImage picture(8, 8, QImage::Format_RGB32);
  picture.fill(Qt::gray);
  ASSERT_TRUE(picture.save(dir.filePath(QStringLiteral("Graphic/Grid_WallPaper.jpg")), "JPG"));
  auto& s = forms::Form::Instance<frmDeptEmpSearch>();
  s.Load();
  EXPECT_TRUE(s.Flex.HasWallPaper());
  fenvaro::core::AppFolder = before;
}

TEST_F(Employees, ANamePastedIntoTheNameBoxPassesTheNameFilter) {
  auto& f = open();
  f.cmdNew.Press();
  auto* line = qobject_cast<QLineEdit*>(f.txtEmpName.widget());
  ASSERT_NE(line, nullptr);
  // The paste goes through the line edit itself, as a user's would. The hamza forms of alef become
  // plain alef and the digits 12 are dropped, while the space before them stays.
  QGuiApplication::clipboard()->setText(QStringLiteral("أحمد إبراهيم 12"));
  line->paste();
  EXPECT_EQ(f.txtEmpName.Text(), QStringLiteral("احمد ابراهيم "));
}

TEST_F(Employees, SearchFindsByFragmentOrExactlyAndHandsThePickBack) {
  addEmployee(QStringLiteral("060201"), QStringLiteral("سعاد إبراهيم"), home);
  const long khaled = addEmployee(QStringLiteral("060212"), QStringLiteral("خالد حسن"), home);
  addEmployee(QStringLiteral("060213"), QStringLiteral("خالد عمر"), other);
  auto& screen = open();
  auto& s = forms::Form::Instance<frmDeptEmpSearch>();
  s.Load();
  struct Case {
    const char* code;
    const char* name;
    bool exact;
    int rows;
  } const cases[] = {
      {"", "", false, 3}, {"21", "", false, 2},        {"", "خالد", false, 2}, {"", "خالد", true, 0},
      {"", "خالد حسن", true, 1}, {"0602", "عمر", false, 1}, {"", "O'Brien", false, 0},
  };
  // An empty box sets no condition, so the first row finds all three. The fragment 21 is in 060212
  // and 060213 but not in 060201. The exact search for the first name alone finds none, as the
  // stored names are longer, and the quote in O'Brien must not break the query.
  for (const Case& c : cases) {
    s.TxtPersonCode.SetText(QString::fromUtf8(c.code));
    s.TxtPersonName.SetText(QString::fromUtf8(c.name));
    s.ChkFind.SetValue(c.exact ? forms::vbChecked : forms::vbUnchecked);
    s.CmdFind.Press();
    // One row of the grid is the heading, so it is taken off the count.
    EXPECT_EQ(s.Flex.Rows() - 1, c.rows) << c.code << " / " << c.name;
  }
  s.TxtPersonName.SetText(QStringLiteral("خالد حسن"));
  s.ChkFind.SetValue(forms::vbChecked);
  s.CmdFind.Press();
  ASSERT_EQ(s.Flex.Rows(), 2);
  EXPECT_EQ(s.Flex.TextMatrix(1, QStringLiteral("Ser")), QStringLiteral("1"));
  s.Flex.SetRow(1);
  // Show moves the employees screen, already open, to the picked record and closes the search, so
  // s must not be used after this.
  s.CmdShow.Press();
  EXPECT_EQ(screen.TxtID.Text().toLong(), khaled);
  EXPECT_EQ(screen.txtEmpName.Text(), QStringLiteral("خالد حسن"));
  EXPECT_EQ(forms::Form::Find<frmDeptEmpSearch>(), nullptr);
}

}  // namespace
