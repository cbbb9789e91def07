/*
 * Builds a where text from optional supply order criteria and a period, then hands it over for the
 * supply order report. The constructor wires the two option buttons, the lists and the show
 * button. The lists are filled by the function given to BindOptionPair, except the sub-items,
 * which hang on the main item. Pressing the button runs Filter over the controls as they stand at
 * that moment, and HandOver takes the result together with the report call to make.
 */
#include "frmRepTwreed.h"

#include "ModFormUtils.h"

namespace fenvaro::reports {

namespace {
// The table also holds persons who are not suppliers, so the IsSupp condition keeps those out of
// the list.
const QString kSuppliers = QStringLiteral("select Person_ID,Person_Name from tblSuppClientDonator where IsSupp=1");
const QString kDepartmentsRepTwreed = QStringLiteral("select Dep_ID,Dep_Name from tblDepartment");
const QString kMainItemsRepTwreed = QStringLiteral("select Item_ID,Item_Name from tblItems");
const QString kSubItemsRepTwreed = QStringLiteral("select Item_Branched_ID,Item_Branched_Name from tblItemsBranched");
}  // namespace

// Members are built in the order the header declares them, whatever the order here, so each frame
// must stay declared before the controls that take it as parent.
frmRepTwreed::frmRepTwreed()
    : ReportParamScreen(QStringLiteral("frmRepTwreed"), QStringLiteral("تقارير أوامر التوريد")),
      FrameImport(*this, QStringLiteral("FrameImport"), QStringLiteral(" بيانات التقارير : ")),
      OptTotalImports(FrameImport, QStringLiteral("OptTotalImports"), QStringLiteral("تقارير أوامر التوريد مجمعة")),
      OptSelectImports(FrameImport, QStringLiteral("OptSelectImports"), QStringLiteral("تخصيص البيانات")),
      FrameImportsInfo(FrameImport, QStringLiteral("FrameImportsInfo"), QStringLiteral(" بيانات أوامر التوريد : ")),
      lblCode(FrameImportsInfo, QStringLiteral("lblCode"), QStringLiteral("أمر توريد رقم : ")),
      txtCode(FrameImportsInfo, QStringLiteral("txtCode")),
      lblSuppCode(FrameImportsInfo, QStringLiteral("lblSuppCode"), QStringLiteral("كود المورد :")),
      txtSuppCode(FrameImportsInfo, QStringLiteral("txtSuppCode")),
      lblSupplier(FrameImportsInfo, QStringLiteral("lblSupplier"), QStringLiteral("أسم المورد :")),
      DCSupplier(FrameImportsInfo, QStringLiteral("DCSupplier")),
      lblDestDep(FrameImportsInfo, QStringLiteral("lblDestDep"), QStringLiteral("الدار/الإدارة :")),
      DCDestDep(FrameImportsInfo, QStringLiteral("DCDestDep")),
      lblStoreMainItems(FrameImportsInfo, QStringLiteral("lblStoreMainItems"), QStringLiteral("صنف التوريد الرئيسى : ")),
      DCombStoreMainItems(FrameImportsInfo, QStringLiteral("DCombStoreMainItems")),
      lblStoreBranchedItems(FrameImportsInfo, QStringLiteral("lblStoreBranchedItems"),
                            QStringLiteral("صنف التوريد الفرعى : ")),
      DCombStoreBranchedItems(FrameImportsInfo, QStringLiteral("DCombStoreBranchedItems")),
      Frame2(FrameImport, QStringLiteral("Frame2"), QStringLiteral(" إختيار مدة زمنية : ")),
      lblFrom(Frame2, QStringLiteral("lblFrom"), QStringLiteral("من الفترة :")),
      DTPickFrom(Frame2, QStringLiteral("DTPickFrom")),
      lblTo(Frame2, QStringLiteral("lblTo"), QStringLiteral("الى :")),
      DTPickTo(Frame2, QStringLiteral("DTPickTo")),
      cmdShowImportsRep(FrameImport, QStringLiteral("cmdShowImportsRep"), QStringLiteral("عرض تقارير أوامر التوريد")) {
  // The screen starts on all orders, so Filter skips the criteria until the other option is
  // chosen.
  OptTotalImports.SetValue(true);
  SetUpPeriodPicker(DTPickFrom);
  SetUpPeriodPicker(DTPickTo);
  // The sub-item list is cleared with the other fields but not filled in this function; its
  // filling is bound to the main item below.
  BindOptionPair(OptTotalImports, OptSelectImports, FrameImportsInfo,
                 {&txtCode, &txtSuppCode, &DCSupplier, &DCDestDep, &DCombStoreMainItems, &DCombStoreBranchedItems},
                 [this] {
                   FillList(DCSupplier, kSuppliers);
                   FillList(DCDestDep, kDepartmentsRepTwreed);
                   FillList(DCombStoreMainItems, kMainItemsRepTwreed);
                 });
  // The sub-item list holds every sub-item; choosing a main item refills it, which drops
  // the sub-item chosen before.
  DCombStoreMainItems.Click += [this] { DCombStoreMainItems_Click(); };
  BindCascade(DCombStoreMainItems, DCombStoreBranchedItems, kSubItemsRepTwreed, false);
  cmdShowImportsRep.Click += [this] { cmdShowImportsRep_Click(); };

  // The words are the control names given in the initializer list, so a rename there must be
  // repeated here. A suffix such as :3 is a column span: a label plus a span of three fills the
  // four columns of the first row.
  FrameImportsInfo.Arrange(R"(
    lblCode txtCode lblSuppCode txtSuppCode
    lblSupplier DCSupplier:3
    lblDestDep DCDestDep:3
    lblStoreMainItems DCombStoreMainItems:3
    lblStoreBranchedItems DCombStoreBranchedItems:3)");
  Frame2.Arrange("lblFrom DTPickFrom lblTo DTPickTo");
  FrameImport.Arrange(R"(
    OptTotalImports OptSelectImports
    FrameImportsInfo:2
    Frame2:2
    > cmdShowImportsRep)");
  Arrange("FrameImport");
}

void frmRepTwreed::Form_Load() {
  DisableFramesUnderAllData();
  core::CenterForm(*this);
}

void frmRepTwreed::DCombStoreMainItems_Click() { FillList(DCombStoreBranchedItems, kSubItemsRepTwreed); }

// Each filled criterion adds one clause, and empty ones add nothing. The second text passed to
// AddPrefix is the form for a clause that follows another: a supplier code alone starts with "
// Person_Code LIKE '", but after an order number with " AND Person_Code LIKE '".
QString frmRepTwreed::Filter() const {
  FilterText f(FilterStyle::PlainWhere);
  if (OptSelectImports.Value()) {
    // The later form is empty because this clause can only come first; moved below another
    // criterion it would need an AND form.
    if (!txtCode.Text().isEmpty()) f.AddPrefix(QStringLiteral(" Trans_Code LIKE '"), QString(), txtCode.Text());
    if (!txtSuppCode.Text().isEmpty())
      f.AddPrefix(QStringLiteral(" Person_Code LIKE '"), QStringLiteral(" AND Person_Code LIKE '"), txtSuppCode.Text());
    // The lists are compared by their shown names, not by their IDs. The N before the quote marks
    // a Unicode literal, without which Arabic letters could be lost in SQL Server.
    if (!DCSupplier.Text().isEmpty())
      f.AddPrefix(QStringLiteral(" Person_Name LIKE N'"), QStringLiteral(" AND Person_Name LIKE N'"), DCSupplier.Text());
    if (!DCDestDep.Text().isEmpty())
      f.AddPrefix(QStringLiteral(" Dep_Name LIKE N'"), QStringLiteral(" AND Dep_Name LIKE N'"), DCDestDep.Text());
    if (!DCombStoreMainItems.Text().isEmpty())
      f.AddPrefix(QStringLiteral(" Item_Name LIKE N'"), QStringLiteral(" AND Item_Name LIKE N'"),
                  DCombStoreMainItems.Text());
    if (!DCombStoreBranchedItems.Text().isEmpty())
      f.AddPrefix(QStringLiteral(" Item_Branched_Name LIKE N'"), QStringLiteral(" AND Item_Branched_Name  LIKE N'"),
                  DCombStoreBranchedItems.Text());
  }
  // The period stands outside the test above, so it is applied to the report on all orders too.
  f.AddPeriod(DTPickFrom, DTPickTo);
  return f.Text();
}

void frmRepTwreed::cmdShowImportsRep_Click() {
  HandOver(Filter(), QString(), QString(), [](ClsReport& r) { r.ShowTwreedOrderInfo(); });
}

}  // namespace fenvaro::reports
