/*
 * Sets up four small screens, each editing one list of names through NameListScreen. A constant
 * for each screen carries its table, columns and texts, and the base does the loading, checking
 * and writing from it. The ways of knowing add a kind to the name, through the base's hooks for
 * showing, writing and checking more than the name.
 */
#include "LookupLists.h"

namespace fenvaro::persons {

namespace {
// The values are positional: screen number, window, table, key column, name column, name box,
// caption, label, then the messages for an empty and a taken name. Two texts swapped would still
// compile.
const NameList kNatures{10, "FrmAddDonatNatur", "tblDonatNature", "DonNatur_ID", "DonNaturName", "TxtDonNaturName",
                        "تسجيل أنواع التبرعات...", "أسم نوع التبرع", "عفوا يرجى إدخال أسم نوع التبرع",
                        "عفوا لقد سبق تسجيل هذا النوع من قبل", true};
const NameList kStatuses{11, "FrmAddDonStatus", "tblDonatStatus", "DonStatus_ID", "DonStatusName", "TxtDonStatusName",
                         "تسجيل حالات التبرع...", "أنواع حالات التبرع", "عفوا يرجى إدخال نوع حالة التبرع",
                         "عفوا لقد سبق تسجيل هذا النوع من قبل", true};
const NameList kJobs{12, "FrmAddJobs", "tblDonPostion", "Pos_ID", "Pos_Name", "TxtJobName", "إضافة مهنة", "المهنة",
                     "عفوا يرجى إدخال مسمى المهنة", "عفوا لقد سبق تسجيل هذا المهنة من قبل"};
const NameList kWays{13, "FrmAddKnowledgeWay", "tblKnowledgeWay", "Knowledge_ID", "KnowledgeName", "TxKnowName",
                     "تسجيل طرق التعارف...", "أسم طريقة التعارف", "عفوا يرجى إدخال أسم وسيلة التعارف",
                     "عفوا لقد سبق تسجيل هذة الوسيلة من قبل"};
}  // namespace

FrmAddDonatNatur::FrmAddDonatNatur() : NameListScreen(kNatures) {
  // Each screen arranges its own frame, since a screen with more controls must add its rows to
  // NameRow first, as the ways of knowing do.
  FramCtrls.Arrange(NameRow().toStdString());
  ArrangeScreen(QStringLiteral("FramCtrls"));
}

FrmAddDonStatus::FrmAddDonStatus() : NameListScreen(kStatuses) {
  FramCtrls.Arrange(NameRow().toStdString());
  ArrangeScreen(QStringLiteral("FramCtrls"));
}

FrmAddJobs::FrmAddJobs() : NameListScreen(kJobs) {
  FramCtrls.Arrange(NameRow().toStdString());
  ArrangeScreen(QStringLiteral("FramCtrls"));
}

// ---- ways of knowing -----------------------------------------------------------------------

FrmAddKnowledgeWay::FrmAddKnowledgeWay()
    : NameListScreen(kWays),
      lblKind(FramCtrls, QStringLiteral("lblKind"), QStringLiteral("نوع الوسيلة")),
      CmbKnownWay(FramCtrls, QStringLiteral("CmbKnownWay")) {
  // The position in this list is what KnowledgeType stores, 0 to 2. Reordering the kinds would
  // change the meaning of saved rows; a new kind belongs at the end.
  for (const char* kind : {"مرئي", "مسموع", "مقرؤ"}) CmbKnownWay.AddItem(QString::fromUtf8(kind));
  // A run of new ways of one kind needs the kind chosen once.
  CmbKnownWay.SetTag(QStringLiteral("not"));
  FramCtrls.Arrange((NameRow() + QStringLiteral("\nlblKind CmbKnownWay")).toStdString());
  ArrangeScreen(QStringLiteral("FramCtrls"));
}

void FrmAddKnowledgeWay::Form_Load() {
  CmbKnownWay.SetListIndex(0);
  NameListScreen::Form_Load();
}

// A Null kind shows the first; a kind the list does not have leaves the list as it was.
void FrmAddKnowledgeWay::ShowMore(ado::Recordset& rs) {
  // The leading 0 gives an empty text a number: a Null kind becomes "0", and kind 2 becomes "02",
  // read as 2.
  const long kind = dataentry::Val(QStringLiteral("0") + rs("KnowledgeType").toString());
  if (kind >= 0 && kind < CmbKnownWay.ListCount()) CmbKnownWay.SetListIndex(static_cast<int>(kind));
}

void FrmAddKnowledgeWay::WriteMore(ado::Recordset& rs) {
  const int kind = CmbKnownWay.ListIndex();
  // No choice is a negative index and is written as Null; CheckAfter refuses that state.
  rs("KnowledgeType") = kind < 0 ? vb::Variant(vb::Null) : vb::Variant(kind);
}

bool FrmAddKnowledgeWay::CheckAfter() {
  if (CmbKnownWay.ListIndex() < 0) return RefuseHere(QStringLiteral("عفوا يرجى تحديد نوع وسيلة التعارف"), &CmbKnownWay);
  return true;
}

}  // namespace fenvaro::persons
