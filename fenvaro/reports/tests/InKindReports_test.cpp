// The in-kind reports through the layouts the program ships: the receipts of in-kind
// donations grouped by receipt with each line's price and value, and the supply orders with
// the values their lines stored.
#include "ClsReport.h"
#include "ReportsFixture.h"

namespace fenvaro::reports::testing {
namespace {

class InKindReportsTest : public ReportsFixture {
 protected:
  void SetUp() override {
    ReportsFixture::SetUp();
    for (const char* name : {"StuffIncomeRep.rpt", "TwreedOrderRep.rpt"}) AddShippedLayout(QString::fromUtf8(name));
  }
};

TEST_F(InKindReportsTest, ReceiptsOfAHomeShowTheirLinesWithPriceAndValue) {
  // The demo's receipts: blankets and children's clothes at دار الامل, a fridge at دار الرحمة.
  const QStringList texts = Shown(&ClsReport::ShowRecievedItemsInfo, QStringLiteral(" Dep_Name LIKE N'دار الامل%'"));
  ExpectShown(texts,
              {QStringLiteral("دار الامل"), QStringLiteral("محمد عبد الرحمن"), QStringLiteral("سعاد ابراهيم"),
               QStringLiteral("خالد حسن"), QStringLiteral("بطانية"), QStringLiteral("ملابس أطفال"),
               QStringLiteral("مستعمل جديد"), QStringLiteral("150.00"), QStringLiteral("750.00"),
               QStringLiteral("500.00"), QStringLiteral("1,250.00")},
              {QStringLiteral("ثلاجة"), QStringLiteral("ابراهيم فتحى"), QStringLiteral("3,500.00")});
  // A filter on the receiver names the home's receiving employee.
  const QStringList received = Shown(&ClsReport::ShowRecievedItemsInfo, QStringLiteral(" Rec_Name LIKE N'محمد عادل%'"));
  ExpectShown(received, {QStringLiteral("ثلاجة"), QStringLiteral("3,500.00")}, {QStringLiteral("بطانية")});
}

TEST_F(InKindReportsTest, SupplyOrdersShowTheValuesTheirLinesStored) {
  // A value its quantity does not divide: the line keeps 100, the unit price is shown rounded.
  Exec(QStringLiteral("insert into tblTransHeaders (Trans_Head_ID, Trans_Code, Person_ID, Trans_Type, Trans_Date, Dest_ID) "
                      "values (9601, '2', 20, 12, '2026-03-20', 1)"));
  Exec(QStringLiteral("insert into tblTransDetailsItems (Trans_Header_ID, Item_ID, Item_Quantity, Item_Status_ID, Item_Value) "
                      "select 9601, Item_Branched_ID, 3, 0, 100 from tblItemsBranched where Item_Branched_Code='070102001'"));
  const QStringList texts = Shown(&ClsReport::ShowTwreedOrderInfo, QStringLiteral(" Person_Name LIKE N'مؤسسة الامانة%'"));
  ExpectShown(texts,
              {QStringLiteral("مؤسسة الامانة للملابس"), QStringLiteral("الادارة الرئيسية"), QStringLiteral("ملابس أطفال"),
               QStringLiteral("بطانية"), QStringLiteral("50.00"), QStringLiteral("140.00"), QStringLiteral("2,400.00"),
               QStringLiteral("التسليم بمخازن الإدارة الرئيسية")},
              {QStringLiteral("كرتونة رمضان"), QStringLiteral("شركة النور للاغذية")});
  const QStringList other = Shown(&ClsReport::ShowTwreedOrderInfo, QStringLiteral(" Item_Branched_Name LIKE N'كرتونة%'"));
  ExpectShown(other, {QStringLiteral("شركة النور للاغذية"), QStringLiteral("100.00"), QStringLiteral("33.33")},
              {QStringLiteral("بطانية")});
}

}  // namespace
}  // namespace fenvaro::reports::testing
