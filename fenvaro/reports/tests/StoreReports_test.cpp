// The store reports through the layouts the program ships, on the demo's stores: the
// permits, the issues, the receipts still waiting for a store and what each store holds,
// the same figures the stock windows show.
#include "ClsReport.h"
#include "ReportsFixture.h"

namespace fenvaro::reports::testing {
namespace {

class StoreReportsTest : public ReportsFixture {
 protected:
  // The base set-up runs first and the layouts are added on top of it, one for each of the four
  // ClsReport methods called below. A row for a further report needs its layout named here too.
  void SetUp() override {
    ReportsFixture::SetUp();
    for (const char* name : {"AddItemsToStoreRep.rpt", "SpendPermissionRep.rpt", "ItemsNotAddedRep.rpt", "ItemsInStoreRep.rpt"})
      AddShippedLayout(QString::fromUtf8(name));
  }
};

TEST_F(StoreReportsTest, EachStoreReportShowsItsDocumentsAndTheStockOfTheWindows) {
  // Each row holds a report method, the SQL condition handed to it, the texts the report must show
  // and the texts it must not. The figures tie the rows together: the permits bring in 20 and 30,
  // the issues take out 5 and 10, and the store is left with 20 - 5 = 15 and 30 - 10 = 20. The
  // hidden texts show that the condition took effect, since the other home's name would appear
  // without it.
  const ShownCase cases[] = {
      {"the permits of دار الامل", &ClsReport::ShowAddedItemsInfo, QStringLiteral(" Dep_Name LIKE N'دار الامل%'"),
       {QStringLiteral("دار الامل"), QStringLiteral("محمد عبد الرحمن"), QStringLiteral("حمدى شوقى"), QStringLiteral("بطانية"),
        QStringLiteral("ملابس أطفال"), QStringLiteral("20"), QStringLiteral("30")},
       {QStringLiteral("دار الرحمة")}},
      {"the issues of دار الامل", &ClsReport::ShowSpendPermissionInfo, QStringLiteral(" Dep_Code LIKE '060102%'"),
       {QStringLiteral("اسرة السيدة فاطمة حسن"), QStringLiteral("دار الرحمة"), QStringLiteral("بطانية"), QStringLiteral("ملابس أطفال"),
        QStringLiteral("5"), QStringLiteral("10")},
       {}},
      {"the receipts still waiting", &ClsReport::ShowItemsNotAddedInfo, QString(),
       {QStringLiteral("7002"), QStringLiteral("دار الرحمة"), QStringLiteral("كرتونة رمضان")},
       {QStringLiteral("7001")}},
      {"what دار الامل holds", &ClsReport::ShowItemsInStoreInfo, QStringLiteral(" Dep_Name LIKE N'دار الامل%'"),
       {QStringLiteral("بطانية"), QStringLiteral("15"), QStringLiteral("ملابس أطفال"), QStringLiteral("20")},
       {QStringLiteral("دار الرحمة")}},
      {"what دار الرحمة holds", &ClsReport::ShowItemsInStoreInfo, QStringLiteral(" Dep_Name LIKE N'دار الرحمة%'"),
       {QStringLiteral("ملابس أطفال"), QStringLiteral("10")},
       {QStringLiteral("بطانية"), QStringLiteral("كرتونة رمضان")}},
  };
  for (const ShownCase& c : cases) {
    SCOPED_TRACE(c.what);
    ExpectShown(Shown(c.method, c.filter), c.shown, c.hidden);
  }
}

}  // namespace
}  // namespace fenvaro::reports::testing
