/*
 * Five tabs of stock reports are driven by one table, pages_, whose entries hold a tab's controls,
 * its column names and the ClsReport method that shows it. The constructor fills the table and
 * runs the same setup over each entry, and a click on a tab's button builds the condition with
 * Filter() for that index and hands it to the report. A control that a tab lacks is a null pointer
 * in its entry, and the shared code tests for it. The index ties the table to the arrays of
 * buttons and frames, so their order must stay the same. Form_Load() may also fix the stock tab to
 * the user's own store through ownStore_.
 */
#include "frmRepStuffIncome.h"

#include <QTabWidget>

#include "LoginState.h"
#include "ModFormUtils.h"
#include "ModUserPermsion.h"

namespace fenvaro::reports {

namespace {

// This list keeps to donors through IsDonator=1, out of a table that also holds clients and
// suppliers.
const QString kDonors = QStringLiteral("select Person_ID,Person_Name from tblSuppClientDonator where IsDonator=1");
const QString kDepartments = QStringLiteral("select Dep_ID,Dep_Name from tblDepartment");
// The two employee lists are split by Emp_Position=4, so nobody appears in both. A null position
// fails both tests and leaves the employee out of either list.
const QString kReceivers = QStringLiteral("select Emp_ID,Emp_Name from tblEmployees where NOT (Emp_Position=4)");
const QString kManagers = QStringLiteral("select Emp_ID,Emp_Name from tblEmployees where Emp_Position=4");
// Main and branched items are read in full and apart from each other: choosing a main item does
// not shorten the list of branched ones.
const QString kMainItems = QStringLiteral("select Item_ID,Item_Name from tblItems");
const QString kSubItems = QStringLiteral("select Item_Branched_ID,Item_Branched_Name from tblItemsBranched");

// A null pointer means that the tab has no such control, and it counts as not filled. Filter() can
// therefore run through the same tests for all five tabs.
template <class C>
bool FilledRepStuffIncome(const C* control) {
  return control && !control->Text().isEmpty();
}

}  // namespace

// The controls are built by the list before the body runs, so the addresses stored in pages_
// belong to finished controls. The captions beside the boxes are not members: Label() makes them,
// and the layouts further down refer to them by name.
frmRepStuffIncome::frmRepStuffIncome()
    : ReportParamScreen(QStringLiteral("frmRepStuffIncome"), QStringLiteral("تقارير التبرعات العينية  - المخازن")),
      CTabStuffIncome(*this, QStringLiteral("CTabStuffIncome")),
      pageStuffIncome(CTabStuffIncome, QStringLiteral("تقارير استلام التبرعات")),
      pageAddToStore(CTabStuffIncome, QStringLiteral("تقارير إضافة التبرعات للمخازن")),
      pageSpend(CTabStuffIncome, QStringLiteral("تقارير صرف التبرعات من المخازن")),
      pageItems(CTabStuffIncome, QStringLiteral("تقارير الأصناف التى استلمت و لم تضاف للمخازن")),
      pageInStore(CTabStuffIncome, QStringLiteral("تقارير الأصناف فى المخازن")),
      FrameStuffIncome(pageStuffIncome, QStringLiteral("FrameStuffIncome"), QStringLiteral(" بيانات التقارير : ")),
      OptTotalStuffIncome(FrameStuffIncome, QStringLiteral("OptTotalStuffIncome"), QStringLiteral("بيانات استلام التبرعات العينية مجمعة")),
      OptSelectStuffIncome(FrameStuffIncome, QStringLiteral("OptSelectStuffIncome"), QStringLiteral("تخصيص البيانات")),
      FrameStuffIncomeInfo(FrameStuffIncome, QStringLiteral("FrameStuffIncomeInfo"), QStringLiteral(" بيانات استلام التبرعات العينية : ")),
      txtDocCode(FrameStuffIncomeInfo, QStringLiteral("txtDocCode")),
      txtDonatorCode(FrameStuffIncomeInfo, QStringLiteral("txtDonatorCode")),
      DCombDonatorName(FrameStuffIncomeInfo, QStringLiteral("DCombDonatorName")),
      txtHomeCode(FrameStuffIncomeInfo, QStringLiteral("txtHomeCode")),
      DCombHome(FrameStuffIncomeInfo, QStringLiteral("DCombHome")),
      DCombReciever(FrameStuffIncomeInfo, QStringLiteral("DCombReciever")),
      DCombManager(FrameStuffIncomeInfo, QStringLiteral("DCombManager")),
      DCombMainItem(FrameStuffIncomeInfo, QStringLiteral("DCombMainItem")),
      DCombBranchedItem(FrameStuffIncomeInfo, QStringLiteral("DCombBranchedItem")),
      Frame2(FrameStuffIncome, QStringLiteral("Frame2"), QStringLiteral(" إختيار مدة زمنية : ")),
      DTPickFrom(Frame2, QStringLiteral("DTPickFrom")),
      DTPickTo(Frame2, QStringLiteral("DTPickTo")),
      cmdShowStuffIncomeRep(FrameStuffIncome, QStringLiteral("cmdShowStuffIncomeRep"), QStringLiteral("عرض تقارير استلام التبرعات العينية")),
      FrameAddToStore(pageAddToStore, QStringLiteral("FrameAddToStore"), QStringLiteral(" بيانات التقارير : ")),
      OptTotalAddToStore(FrameAddToStore, QStringLiteral("OptTotalAddToStore"), QStringLiteral("بيانات إضافة التبرعات للمخازن مجمعة")),
      OptSelectAddToStore(FrameAddToStore, QStringLiteral("OptSelectAddToStore"), QStringLiteral("تخصيص البيانات")),
      FrameAddToStoreInfo(FrameAddToStore, QStringLiteral("FrameAddToStoreInfo"), QStringLiteral(" بيانات إضافة التبرعات العينية : ")),
      txtAddCode(FrameAddToStoreInfo, QStringLiteral("txtAddCode")),
      txtAddDonCode(FrameAddToStoreInfo, QStringLiteral("txtAddDonCode")),
      DCombAddDon(FrameAddToStoreInfo, QStringLiteral("DCombAddDon")),
      txtAddDepCode(FrameAddToStoreInfo, QStringLiteral("txtAddDepCode")),
      DCombAddDep(FrameAddToStoreInfo, QStringLiteral("DCombAddDep")),
      DCombAddReciever(FrameAddToStoreInfo, QStringLiteral("DCombAddReciever")),
      DCombAddManager(FrameAddToStoreInfo, QStringLiteral("DCombAddManager")),
      DCombAddMainItem(FrameAddToStoreInfo, QStringLiteral("DCombAddMainItem")),
      DCombAddBranchedItem(FrameAddToStoreInfo, QStringLiteral("DCombAddBranchedItem")),
      Frame4(FrameAddToStore, QStringLiteral("Frame4"), QStringLiteral(" إختيار مدة زمنية : ")),
      DTPickAddFrom(Frame4, QStringLiteral("DTPickAddFrom")),
      DTPickAddTo(Frame4, QStringLiteral("DTPickAddTo")),
      cmdAddToStoreRep(FrameAddToStore, QStringLiteral("cmdAddToStoreRep"), QStringLiteral("عرض تقارير إضافة التبرعات العينية")),
      FrameSpend(pageSpend, QStringLiteral("FrameSpend"), QStringLiteral(" بيانات التقارير : ")),
      OptTotalSpend(FrameSpend, QStringLiteral("OptTotalSpend"), QStringLiteral("بيانات صرف التبرعات من المخازن مجمعة")),
      OptSelectSpend(FrameSpend, QStringLiteral("OptSelectSpend"), QStringLiteral("تخصيص البيانات")),
      FrameSpendInfo(FrameSpend, QStringLiteral("FrameSpendInfo"), QStringLiteral(" بيانات صرف التبرعات العينية : ")),
      txtSpendCode(FrameSpendInfo, QStringLiteral("txtSpendCode")),
      txtSpendDonCode(FrameSpendInfo, QStringLiteral("txtSpendDonCode")),
      DCombSpendDonName(FrameSpendInfo, QStringLiteral("DCombSpendDonName")),
      txtSpendDepCode(FrameSpendInfo, QStringLiteral("txtSpendDepCode")),
      DCombSpendDep(FrameSpendInfo, QStringLiteral("DCombSpendDep")),
      DCombSpendReciever(FrameSpendInfo, QStringLiteral("DCombSpendReciever")),
      DCombSpendManager(FrameSpendInfo, QStringLiteral("DCombSpendManager")),
      DCombSpendMainItem(FrameSpendInfo, QStringLiteral("DCombSpendMainItem")),
      DCombSpendBranchedItem(FrameSpendInfo, QStringLiteral("DCombSpendBranchedItem")),
      Frame3(FrameSpend, QStringLiteral("Frame3"), QStringLiteral(" إختيار مدة زمنية : ")),
      DTPickSpendFrom(Frame3, QStringLiteral("DTPickSpendFrom")),
      DTPickSpendTo(Frame3, QStringLiteral("DTPickSpendTo")),
      cmdSpendStuffRep(FrameSpend, QStringLiteral("cmdSpendStuffRep"), QStringLiteral("عرض تقارير صرف التبرعات العينية")),
      FrameItems(pageItems, QStringLiteral("FrameItems"), QStringLiteral("بيانات التقارير : ")),
      FrameRecievedItems(FrameItems, QStringLiteral("FrameRecievedItems"), QStringLiteral("تقارير أصناف تم استلامها و لم تضاف للمخازن : ")),
      OptTotalRecieved(FrameRecievedItems, QStringLiteral("OptTotalRecieved"), QStringLiteral("التقارير مجمعة")),
      OptSelectRecieved(FrameRecievedItems, QStringLiteral("OptSelectRecieved"), QStringLiteral("تخصيص البيانات")),
      FrameRecievedItemsInfo(FrameRecievedItems, QStringLiteral("FrameRecievedItemsInfo"), QStringLiteral(" بيانات الأصناف : ")),
      txtRecievedDepCode(FrameRecievedItemsInfo, QStringLiteral("txtRecievedDepCode")),
      DCombRecivedDepName(FrameRecievedItemsInfo, QStringLiteral("DCombRecivedDepName")),
      DCombRecievedMainItem(FrameRecievedItemsInfo, QStringLiteral("DCombRecievedMainItem")),
      DCombRecievedBranchedItem(FrameRecievedItemsInfo, QStringLiteral("DCombRecievedBranchedItem")),
      Frame1(FrameRecievedItems, QStringLiteral("Frame1"), QStringLiteral(" إختيار مدة زمنية : ")),
      DTPickRecFrom(Frame1, QStringLiteral("DTPickRecFrom")),
      DTPickRecTo(Frame1, QStringLiteral("DTPickRecTo")),
      cmdShowRecItemRep(FrameRecievedItems, QStringLiteral("cmdShowRecItemRep"), QStringLiteral("عرض التقارير")),
      FrameInStore(pageInStore, QStringLiteral("FrameInStore"), QStringLiteral("بيانات التقارير : ")),
      FrameStoreItems(FrameInStore, QStringLiteral("FrameStoreItems"), QStringLiteral(" تقارير الأصناف الموجودة حاليا بالمخازن : ")),
      OptTotalStoreItems(FrameStoreItems, QStringLiteral("OptTotalStoreItems"), QStringLiteral("التقارير مجمعة")),
      OptSelectStoreItem(FrameStoreItems, QStringLiteral("OptSelectStoreItem"), QStringLiteral("تخصيص البيانات")),
      FrameStoreItemsInfo(FrameStoreItems, QStringLiteral("FrameStoreItemsInfo"), QStringLiteral(" بيانات الأصناف : ")),
      txtStoreDepCode(FrameStoreItemsInfo, QStringLiteral("txtStoreDepCode")),
      DCombStoreDepName(FrameStoreItemsInfo, QStringLiteral("DCombStoreDepName")),
      DCombStoreMainItems(FrameStoreItemsInfo, QStringLiteral("DCombStoreMainItems")),
      DCombStoreBranchedItems(FrameStoreItemsInfo, QStringLiteral("DCombStoreBranchedItems")),
      cmdStoreShowRep(FrameStoreItems, QStringLiteral("cmdStoreShowRep"), QStringLiteral("عرض التقارير")) {
  // The receipts pair the receiver list with the employee who received (Rec_Name) and the
  // manager list with the responsible manager (Emp_Name).
  pages_ = {
      {&OptSelectStuffIncome, &txtDocCode, &txtDonatorCode, &DCombDonatorName, &txtHomeCode, &DCombHome, &DCombReciever,
       &DCombManager, &DCombMainItem, &DCombBranchedItem, &DTPickFrom, &DTPickTo, "Rec_Name", " AND Rec_Name LIKE N'",
       "Emp_Name", &ClsReport::ShowRecievedItemsInfo},
      {&OptSelectAddToStore, &txtAddCode, &txtAddDonCode, &DCombAddDon, &txtAddDepCode, &DCombAddDep, &DCombAddReciever,
       &DCombAddManager, &DCombAddMainItem, &DCombAddBranchedItem, &DTPickAddFrom, &DTPickAddTo, "Emp_Name",
       " AND Emp_Name LIKE N'", "Manager_Name", &ClsReport::ShowAddedItemsInfo},
      {&OptSelectSpend, &txtSpendCode, &txtSpendDonCode, &DCombSpendDonName, &txtSpendDepCode, &DCombSpendDep,
       &DCombSpendReciever, &DCombSpendManager, &DCombSpendMainItem, &DCombSpendBranchedItem, &DTPickSpendFrom,
       &DTPickSpendTo, "Dep_Emp_Name", " AND Dep_Emp_Name  LIKE N'", "Dep_MEmp_Name", &ClsReport::ShowSpendPermissionInfo},
      {&OptSelectRecieved, nullptr, nullptr, nullptr, &txtRecievedDepCode, &DCombRecivedDepName, nullptr, nullptr,
       &DCombRecievedMainItem, &DCombRecievedBranchedItem, &DTPickRecFrom, &DTPickRecTo, "", "", "",
       &ClsReport::ShowItemsNotAddedInfo},
      {&OptSelectStoreItem, nullptr, nullptr, nullptr, &txtStoreDepCode, &DCombStoreDepName, nullptr, nullptr,
       &DCombStoreMainItems, &DCombStoreBranchedItems, nullptr, nullptr, "", "", "", &ClsReport::ShowItemsInStoreInfo},
  };
  // The table has to be complete before these calls. The calls also have to come before the
  // layouts, because they create the labels that the layouts name. Each one pairs an entry with
  // its all-data option and its filter frame, which the entry does not hold.
  SetUpPage(pages_[0], OptTotalStuffIncome, FrameStuffIncomeInfo);
  SetUpPage(pages_[1], OptTotalAddToStore, FrameAddToStoreInfo);
  SetUpPage(pages_[2], OptTotalSpend, FrameSpendInfo);
  SetUpPage(pages_[3], OptTotalRecieved, FrameRecievedItemsInfo);
  SetUpPage(pages_[4], OptTotalStoreItems, FrameStoreItemsInfo);
  // In the order of pages_: the button at index 2, cmdSpendStuffRep, gets Filter(2) and
  // ShowSpendPermissionInfo. A new tab needs its place here, in pages_ and in the frames below,
  // and the two loops have to count it.
  forms::CommandButton* buttons[] = {&cmdShowStuffIncomeRep, &cmdAddToStoreRep, &cmdSpendStuffRep, &cmdShowRecItemRep,
                                     &cmdStoreShowRep};
  // The index is captured by value, since the loop is long over when the button is clicked. The
  // filter is built at the click, so it reflects the controls as they stand then.
  for (int i = 0; i < 5; ++i)
    buttons[i]->Click += [this, i] { HandOver(Filter(i), QString(), QString(), [this, i](ClsReport& r) { (r.*pages_[i].show)(); }); };

  // This array follows the order of pages_ as well; swapping two frames would lay out one tab's
  // controls in another tab's frame.
  forms::Frame* filters[] = {&FrameStuffIncomeInfo, &FrameAddToStoreInfo, &FrameSpendInfo, &FrameRecievedItemsInfo,
                             &FrameStoreItemsInfo};
  for (int i = 0; i < 5; ++i) {
    const Page& p = pages_[i];
    // Each row: the label, then its control (the code boxes share a row with the box beside).
    auto row = [](const forms::Control* c, const char* span) {
      // The marker %1 stands twice and one arg() call replaces both. For txtDocCode with a blank
      // as span this gives "lbltxtDocCode txtDocCode ", which matches the name that Label() gave
      // to the caption.
      return QStringLiteral("lbl%1 %1").arg(c->Name()) + QString::fromLatin1(span);
    };
    // Either shape fills four columns: two labels with a box each, or one label with a box of
    // three. The span text also carries the line break that ends a row, or a blank when the next
    // pair shares it.
    QString layout;
    // The receipt code stands for the whole group: the first three tabs have it along with donor,
    // receiver and manager, and the last two have none of these. The test is needed because row()
    // reads the control's name and must not be given a null pointer. An entry with just part of
    // the group would need a branch of its own.
    if (p.code)
      layout = row(p.code, " ") + row(p.donorCode, "\n") + row(p.donorName, ":3\n") + row(p.homeCode, " ") +
               row(p.homeName, "\n") + row(p.receiver, " ") + row(p.manager, "\n");
    else
      layout = row(p.homeCode, ":3\n") + row(p.homeName, ":3\n");
    // Every tab has both item lists, so they are added without a test. The last row ends the
    // layout and takes no line break.
    layout += row(p.mainItem, ":3\n") + row(p.subItem, ":3");
    filters[i]->Arrange(layout.toStdString());
  }
  // Four pickers for five tabs: the stock tab shows what is in the stores and has no period, so
  // its from and to are null. The caption goes into the picker's own parent frame, where the
  // layout looks for it.
  for (forms::DTPicker* d : {&DTPickFrom, &DTPickAddFrom, &DTPickSpendFrom, &DTPickRecFrom}) {
    SetUpPeriodPicker(*d);
    Label(d->ParentContainer(), *d, "من الفترة :");
  }
  for (forms::DTPicker* d : {&DTPickTo, &DTPickAddTo, &DTPickSpendTo, &DTPickRecTo}) {
    SetUpPeriodPicker(*d);
    Label(d->ParentContainer(), *d, "الى :");
  }
  // These layouts name the captions made in the two loops above, such as lblDTPickFrom, and so
  // have to come after them.
  Frame2.Arrange("lblDTPickFrom DTPickFrom lblDTPickTo DTPickTo");
  Frame4.Arrange("lblDTPickAddFrom DTPickAddFrom lblDTPickAddTo DTPickAddTo");
  Frame3.Arrange("lblDTPickSpendFrom DTPickSpendFrom lblDTPickSpendTo DTPickSpendTo");
  Frame1.Arrange("lblDTPickRecFrom DTPickRecFrom lblDTPickRecTo DTPickRecTo");
  FrameStuffIncome.Arrange(R"(
    OptTotalStuffIncome OptSelectStuffIncome
    FrameStuffIncomeInfo:2
    Frame2:2
    > cmdShowStuffIncomeRep)");
  FrameAddToStore.Arrange(R"(
    OptTotalAddToStore OptSelectAddToStore
    FrameAddToStoreInfo:2
    Frame4:2
    > cmdAddToStoreRep)");
  FrameSpend.Arrange(R"(
    OptTotalSpend OptSelectSpend
    FrameSpendInfo:2
    Frame3:2
    > cmdSpendStuffRep)");
  FrameRecievedItems.Arrange(R"(
    OptTotalRecieved OptSelectRecieved
    FrameRecievedItemsInfo:2
    Frame1:2
    > cmdShowRecItemRep)");
  // This tab and the stock tab have one frame more than the others: the options and the button sit
  // in an inner frame, which the outer one holds alone.
  FrameItems.Arrange("FrameRecievedItems");
  FrameStoreItems.Arrange(R"(
    OptTotalStoreItems OptSelectStoreItem
    FrameStoreItemsInfo:2
    > cmdStoreShowRep)");
  FrameInStore.Arrange("FrameStoreItems");
  // Each tab page holds its outer frame and nothing else; a frame of a new tab has to be placed in
  // its page in the same way.
  pageStuffIncome.Arrange("FrameStuffIncome");
  pageAddToStore.Arrange("FrameAddToStore");
  pageSpend.Arrange("FrameSpend");
  pageItems.Arrange("FrameItems");
  pageInStore.Arrange("FrameInStore");
  // The five long captions are shown whole: the window is as wide as its tabs (it still fits
  // a 1366 wide screen), rather than hiding the last ones behind scroll arrows.
  CTabStuffIncome.tabs()->setUsesScrollButtons(false);
  Arrange("CTabStuffIncome");
}

// The name is lbl followed by the full name of the control, so DTPickTo gets lblDTPickTo. labels_
// owns the new label and keeps it as long as the screen; without that owner it would be destroyed
// at the end of this statement. The caption is read as UTF-8, which the Arabic literals passed
// here have to be.
void frmRepStuffIncome::Label(forms::Container& parent, const forms::Control& control, const char* caption) {
  labels_.push_back(std::make_unique<forms::Label>(parent, QStringLiteral("lbl") + control.Name(), QString::fromUtf8(caption)));
}

// Gives one tab its captions, its starting option and the link between its two options. It changes
// nothing in the entry itself, so it can be called once for each tab in the same way.
void frmRepStuffIncome::SetUpPage(const Page& p, forms::OptionButton& total, forms::Frame& filter) {
  // Pairs a control with its caption for the loop below. The pointer may be null, and then the row
  // is passed over.
  struct Row {
    forms::Control* control;
    const char* label;
  };
  const Row rows[] = {{p.code, "ايصال رقم :"},          {p.donorCode, "كود المتبرع :"},
                      {p.donorName, "اسم المتبرع :"},      {p.homeCode, "كود الدار / الإدارة :"},
                      {p.homeName, "اسم الدار / الإدارة :"}, {p.receiver, "المستلم :"},
                      {p.manager, "المدير المسئول :"},      {p.mainItem, "صنف التبرع الرئيسى : "},
                      {p.subItem, "صنف التبرع الفرعى : "}};
  // Collects the controls that this tab really has, so BindOptionPair() gets no null pointer. The
  // period pickers are not among them, and their dates go on limiting the report when all data is
  // chosen again.
  std::vector<forms::Control*> cleared;
  for (const Row& r : rows)
    if (r.control) {
      Label(filter, *r.control, r.label);
      cleared.push_back(r.control);
    }
  // The tab starts with all its data chosen, set before the pair is bound.
  total.SetValue(true);
  // The function keeps its own copy of the entry, not a reference to the parameter, which would be
  // gone when the function runs later. The copied pointers still lead to the controls of this
  // screen. The department and the two item lists are used without a test because all five entries
  // set them.
  BindOptionPair(total, *p.select, filter, cleared, [p] {
    // The lists hold every row: no list narrows another.
    if (p.donorName) FillList(*p.donorName, kDonors);
    FillList(*p.homeName, kDepartments);
    if (p.receiver) FillList(*p.receiver, kReceivers);
    if (p.manager) FillList(*p.manager, kManagers);
    FillList(*p.mainItem, kMainItems);
    FillList(*p.subItem, kSubItems);
  });
}

void frmRepStuffIncome::Form_Load() {
  // Without a connection the method stops at once: the frames are not set, the window is not
  // centred and the limit on the stock tab is not worked out.
  if (!ConnOpen()) return;
  DisableFramesUnderAllData();
  core::CenterForm(*this);
  // The stock in the stores is read as the store window reads it: a home's user without the
  // right to change department (asked of screen 26) reads his own home's store alone.
  ownStore_.clear();
  // Anything left from an earlier load has just been cleared, so the user now logged in decides.
  // From here on an empty ownStore_ means that the stock tab is not limited.
  const QString home = Number(core::CurrentDepID);
  // Department 0 ends the method first, and then the right is not asked for at all. A user who has
  // a department but also holds the right leaves here too, with every option still open.
  if (home == QLatin1String("0") || core::CheckPermission(9, 26, true)) return;
  ownStore_ = home;
  // The stock tab is the only one changed for this user. Its all-data option is turned off and
  // disabled, so he cannot return to the sum of all stores.
  OptTotalStoreItems.SetValue(false);
  OptTotalStoreItems.SetEnabled(false);
  // This comes before the key is set below. The method fills no list itself: the store list gets
  // its rows from the function that SetUpPage() bound to this pair of options.
  OptSelectStoreItem.SetValue(true);
  // Shows the store by its name and, with the next line, fixes it. The limit does not rest on this
  // text, as Filter() adds a test on the key itself.
  DCombStoreDepName.SetBoundText(ownStore_);
  DCombStoreDepName.SetEnabled(false);
  // Emptied as well as disabled, because a code left in the box would still be read by Filter()
  // and add a second condition on the store.
  txtStoreDepCode.SetText(QString());
  txtStoreDepCode.SetEnabled(false);
}

// Takes the index of a tab, 0 to 4, and joins the conditions of its filled controls in a fixed
// order. The first condition goes in without AND and later ones with it: on the receipts tab the
// receiver begins with Rec_Name LIKE when alone, and with AND Rec_Name LIKE after a donor's name.
// With all data chosen and no date set, only the limit to the user's own store can add anything.
QString frmRepStuffIncome::Filter(int page) const {
  const Page& p = pages_.at(page);
  FilterText f(FilterStyle::PlainWhere);
  if (p.select->Value()) {
    // The column names differ from tab to tab: the receiver is Rec_Name for receipts, Emp_Name for
    // additions and Dep_Emp_Name for spending. The last two tabs have empty names here, which stay
    // unused because their receiver and manager are null.
    const QString receiver = QString::fromUtf8(p.receiverColumn), manager = QString::fromUtf8(p.managerColumn);
    // The later form is empty because the code is tested before everything else and so cannot
    // follow another condition. If it is moved down, it needs a form with AND.
    if (FilledRepStuffIncome(p.code)) f.AddPrefix(QStringLiteral(" Trans_Code LIKE '"), QString(), p.code->Text());
    if (FilledRepStuffIncome(p.donorCode))
      f.AddPrefix(QStringLiteral(" Person_Code LIKE '"), QStringLiteral(" AND Person_Code LIKE '"), p.donorCode->Text());
    if (FilledRepStuffIncome(p.donorName))
      f.AddPrefix(QStringLiteral(" Person_Name LIKE N'"), QStringLiteral(" AND Person_Name LIKE N'"), p.donorName->Text());
    // Code and name of the department are separate conditions, and with both filled a row has to
    // meet both.
    if (FilledRepStuffIncome(p.homeCode))
      f.AddPrefix(QStringLiteral(" Dep_Code LIKE '"), QStringLiteral(" AND Dep_Code LIKE '"), p.homeCode->Text());
    if (FilledRepStuffIncome(p.homeName))
      f.AddPrefix(QStringLiteral(" Dep_Name LIKE N'"), QStringLiteral(" AND Dep_Name LIKE N'"), p.homeName->Text());
    // The receiver's later form is stored ready-made in the table, while the manager's is put
    // together from the column name. Changing a receiver column therefore means changing two texts
    // in the entry, but a manager column just one.
    if (FilledRepStuffIncome(p.receiver))
      f.AddPrefix(QLatin1Char(' ') + receiver + QStringLiteral(" LIKE N'"), QString::fromUtf8(p.receiverLaterForm),
                  p.receiver->Text());
    if (FilledRepStuffIncome(p.manager))
      f.AddPrefix(QLatin1Char(' ') + manager + QStringLiteral(" LIKE N'"), QStringLiteral(" AND ") + manager + QStringLiteral(" LIKE N'"),
                  p.manager->Text());
    if (FilledRepStuffIncome(p.mainItem))
      f.AddPrefix(QStringLiteral(" Item_Name LIKE N'"), QStringLiteral(" AND Item_Name LIKE N'"), p.mainItem->Text());
    if (FilledRepStuffIncome(p.subItem))
      f.AddPrefix(QStringLiteral(" Item_Branched_Name LIKE N'"), QStringLiteral(" AND Item_Branched_Name LIKE N'"),
                  p.subItem->Text());
  }
  // Testing from is enough because an entry has either both pickers or neither. The period stands
  // outside the option test, so it also limits the report on all data.
  if (p.from) f.AddPeriod(*p.from, *p.to);
  // Index 4 is the stock tab. The store is tested by its key whatever the option says, and this
  // comes on top of the name that Form_Load() put in the combo. For home 7 the piece is Dep_ID = 7
  // when it stands first, and AND Dep_ID = 7 after the name.
  if (page == 4 && !ownStore_.isEmpty()) f.Add(QStringLiteral(" Dep_ID = "), QStringLiteral(" AND Dep_ID = "), ownStore_);
  return f.Text();
}

}  // namespace fenvaro::reports
