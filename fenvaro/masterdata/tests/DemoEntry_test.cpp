// A new user's first steps in the demo database: departments and employees added one after
// the other, each with the code the screen proposes, and names typed again as stored.
#include <ado/ado.h>
#include <db/database.h>

#include "DemoDatabase.h"
#include "LoginState.h"
#include "MasterDataFixture.h"
#include "ModDataBase.h"
#include "ModFormUtils.h"
#include "frmAddDept.h"
#include "frmDeptEmployees.h"

namespace {

using namespace fenvaro::masterdata;
namespace text = fenvaro::dataentry::text;

class DemoEntry : public MasterDataTest {
 protected:
  // The base fixture is set up first and the connection then moves to demo.db, so that the screens
  // opened by the tests read the demo rows.
  void SetUp() override {
    MasterDataTest::SetUp();
    startFromPreparedDemoDatabase(QStringLiteral("demo.db"));
    openDatabase(QStringLiteral("demo.db"));
    db::prepare(conn());
    fenvaro::core::SeedDemoDatabase(fixture());
  }
};

TEST_F(DemoEntry, TwoNewDepartmentsInARowTakeTheProposedCodes) {
  auto& f = open<frmAddDept>();
  for (const char* name : {"ادارة الفروع", "ادارة المشروعات"}) {
    f.cmdNew.Press();
    // The proposed code is read before the save and left untouched, so the stored row can be
    // compared with what the screen offered.
    const QString code = f.txtDeptCode.Text();
    f.txtDeptName.SetText(QString::fromUtf8(name));
    // Earlier messages are dropped, so the text checked after the press can only come from this
    // save.
    answers->Clear();
    f.cmdSave.Press();
    EXPECT_EQ(lastText(), text::Saved) << name;
    EXPECT_EQ(count(QStringLiteral("tblDepartment where Dep_Code='%1'").arg(code)), 1) << code.toStdString();
  }
  // Pins the actual numbers: the second proposal must have moved on from the first, from 060105 to
  // 060106.
  EXPECT_EQ(count(QStringLiteral("tblDepartment where Dep_Code in ('060105', '060106')")), 2);
}

TEST_F(DemoEntry, TwoNewEmployeesInARowTakeTheProposedCodes) {
  auto& f = open<frmDeptEmployees>();
  for (const char* name : {"سامي نبيل", "ليلى كمال"}) {
    f.cmdNew.Press();
    const QString code = f.txtEmpCode.Text();
    f.txtEmpName.SetText(QString::fromUtf8(name));
    // Position and department are chosen by their keys, as a pick from the lists would do; the
    // code box is not touched.
    f.DCombEmpPosition.SetBoundText(QStringLiteral("1"));
    f.DCombDeptCode.SetBoundText(QStringLiteral("2"));
    answers->Clear();
    f.cmdSave.Press();
    EXPECT_EQ(lastText(), text::Saved) << name;
    EXPECT_EQ(count(QStringLiteral("tblEmployees where Emp_Code='%1'").arg(code)), 1) << code.toStdString();
  }
  EXPECT_EQ(count(QStringLiteral("tblEmployees where Emp_Code in ('060233', '060234')")), 2);
}

// KeyFilter gives 0 for a key it refuses. A stored name holding such a character could not be
// typed again in a name box, so each character of each name is tried.
TEST_F(DemoEntry, EveryDemoNameCanBeTypedIntoANameBox) {
  for (const char* query : {"select Dep_Name from tblDepartment", "select Emp_Name from tblEmployees",
                            "select User_Name from tblUsers"}) {
    for (auto rs = conn().Execute(QString::fromLatin1(query)); !rs.Eof(); rs.MoveNext()) {
      const QString name = rs.Fields(0).toString();
      for (QChar c : name)
        EXPECT_NE(fenvaro::core::KeyFilter(fenvaro::core::kName, c.unicode()), 0) << name.toStdString();
    }
  }
}

}  // namespace
