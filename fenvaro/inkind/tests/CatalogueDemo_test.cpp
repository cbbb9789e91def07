// The demo database holds the catalogue with its prices, the staff the custody and store
// screens list in every department, an advance in the administration's custody, the homes'
// expense accounts and a cheque to each home; the menu opens the catalogue onto it.
#include <db/database.h>

#include "DemoDatabase.h"
#include "InKindWindows.h"
#include "LoginState.h"
#include "ModDataBase.h"
#include "ModUserPermsion.h"
#include "TestDatabase.h"
#include "forms/Form.h"
#include "frmDonationItems.h"
#include "frmMainItems.h"

namespace {

using namespace fenvaro::inkind;

class CatalogueDemo : public fenvaro::testing::DatabaseTest {
 protected:
  void SetUp() override {
    DatabaseTest::SetUp();
    startFromPreparedDemoDatabase(QStringLiteral("demo.db"));
    openDatabase(QStringLiteral("demo.db"));
    db::prepare(conn());
    fenvaro::core::SeedDemoDatabase(fixture());
    fenvaro::core::CurrentUserID = QStringLiteral("1");
    fenvaro::core::CurrentDepID = QStringLiteral("0");
    RegisterInKindWindows();
  }
};

TEST_F(CatalogueDemo, TheDemoHoldsWhatTheCustodyAndStoreScreensList) {
  const long departments = count(QStringLiteral("tblDepartment"));
  for (int position : {2, 5, 6, 8, 9, 11})
    EXPECT_EQ(count(QStringLiteral("(select distinct Dep_ID from tblEmployees where Emp_Position=%1) d").arg(position)), departments)
        << "position " << position;
  // The advance, less the administration's two permissions (1,070.50 and 1,200) and its
  // transfer of 3,000 to a home.
  EXPECT_EQ(text(QStringLiteral("select CurrentValue from VWDepTotalMoney where Dest_ID=1")), QStringLiteral("14729.5"));
  EXPECT_EQ(text(QStringLiteral("select CurrentValue from VWDepTotalMoney where Dest_ID=2")), QStringLiteral("3000"));
  EXPECT_EQ(text(QStringLiteral("select count(*) from VWLoanPermanent where Donation_Money=20000")), QStringLiteral("1"));
  // Each home's cheque of 10,000, less the demo's permissions of two homes.
  EXPECT_EQ(count(QStringLiteral("vwGetLgnaDataYearSum where yearDate='2026' and place_id=0 and curr_Money=10000")),
            count(QStringLiteral("tblDepartment where Dep_Type=2")) - 2);
  EXPECT_EQ(text(QStringLiteral("select curr_Money from vwGetLgnaDataYearSum where yearDate='2026' and place_id=0 and Dep_ID=2")),
            QStringLiteral("7329.5"));
  EXPECT_EQ(text(QStringLiteral("select curr_Money from vwGetLgnaDataYearSum where yearDate='2026' and place_id=0 and Dep_ID=3")),
            QStringLiteral("9020"));
  EXPECT_EQ(count(QStringLiteral("VWLastAccountName v join tblDepartment d on v.par_acc_code = d.AccMsrof_ID where d.Dep_Type=2")),
            2 * count(QStringLiteral("tblDepartment where Dep_Type=2")));
  EXPECT_EQ(count(QStringLiteral("tblSuppClientDonator where IsSupp=1")) > 0 && count(QStringLiteral("tblSuppClientDonator where IsBeneficary=1")) > 0,
            true);

  // The supply order's lines stand under keys in the order written, on either engine, so
  // that both print them alike.
  const QString orderLines = QStringLiteral("from tblTransDetailsItems l join tblTransHeaders h on h.Trans_Head_ID = l.Trans_Header_ID "
                                            "join tblItemsBranched b on b.Item_Branched_ID = l.Item_ID where h.Trans_Type = 12");
  for (const auto& [which, code] : {std::pair{"min", "070101002"}, {"max", "070101001"}})
    EXPECT_EQ(text(QStringLiteral("select b.Item_Branched_Code %1 and l.Trans_Details_ID = (select %2(l.Trans_Details_ID) %1)")
                       .arg(orderLines, QLatin1String(which))),
              QLatin1String(code))
        << which;
  ASSERT_TRUE(fenvaro::core::CheckPermission(3, 19, false));
  auto* sub = forms::Form::Find<frmDonationItems>();
  ASSERT_NE(sub, nullptr);
  EXPECT_EQ(sub->DCombMainItems.Text(), QStringLiteral("ملابس"));
  EXPECT_EQ(sub->txtDonationCode.Text(), QStringLiteral("070101001"));
  EXPECT_EQ(sub->txtItemNewPrice.Text(), QStringLiteral("150.00"));
  ASSERT_TRUE(fenvaro::core::CheckPermission(3, 18, false));
  auto* main = forms::Form::Find<frmMainItems>();
  ASSERT_NE(main, nullptr);
  main->cmdNew_Click();
  EXPECT_EQ(main->txtItemCode.Text(), QStringLiteral("070104")) << "New proposes a free code";
  EXPECT_TRUE(answers->Empty());
}

}  // namespace
