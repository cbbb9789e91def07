/*
 * Edits the sub-items of the catalogue, one tblItemsBranched row at a time, on top of
 * DataEntryScreen. Choosing a main item looks up its code and proposes a sub-item code under it;
 * showing a stored row goes through the same choice and then puts the stored code back. A save
 * needs CheckFields to pass before WriteFields, because the latter turns unreadable prices into
 * Null instead of refusing them. Both use CodeTaken, the second time under the write's lock.
 */
#include "frmDonationItems.h"

#include <ado/quote.h>

#include "Amounts.h"
#include "ItemCodes.h"
#include "LookupCombo.h"
#include "LoginState.h"
#include "ModDataBase.h"
#include "ModFormUtils.h"

namespace fenvaro::inkind {

namespace {
dataentry::ScreenSettings settingsDonationItems() {
  dataentry::ScreenSettings s;
  s.screenId = 19;
  s.source = QStringLiteral("Select * from tblItemsBranched ");
  s.keyColumn = QStringLiteral("Item_Branched_ID");
  s.undo = dataentry::UndoVariant::Clear;
  s.opening = dataentry::Opening::StateThenShowFirst;
  return s;
}

const QString kCodeTaken = QStringLiteral("عفوا لقد تم إدخال كود التبرع من قبل");
const QString kCodeNotNumeric = QStringLiteral("يرجى ادخال كود التبرع بقيمة عددية");

// A price as stored: Null for an empty box and for 0.
vb::Variant PriceOf(const vb::Currency& price) {
  // A default Currency is 0, so a typed 0 and an empty box are stored alike and cannot be told
  // apart afterwards.
  return price == vb::Currency() ? vb::Variant(vb::Null) : vb::Variant(price);
}
}  // namespace

// Each control takes its container as first argument, so FrameInfo has to be constructed before
// its boxes and Frame1 before the prices. Members are built in the order the class declares them,
// not the order written here.
frmDonationItems::frmDonationItems()
    : DataEntryScreen(QStringLiteral("frmDonationItems"), settingsDonationItems()),
      FrameInfo(*this, QStringLiteral("FrameInfo")),
      lblMainItems(FrameInfo, QStringLiteral("lblMainItems"), QStringLiteral("نوع الصنف الأساسى :")),
      DCombMainItems(FrameInfo, QStringLiteral("DCombMainItems")),
      lblDonationCode(FrameInfo, QStringLiteral("lblDonationCode"), QStringLiteral("كود الصنف الفرعى :")),
      txtDonationCode(FrameInfo, QStringLiteral("txtDonationCode")),
      lblDonationType(FrameInfo, QStringLiteral("lblDonationType"), QStringLiteral("أسم الصنف الفرعى :")),
      txtDonationType(FrameInfo, QStringLiteral("txtDonationType")),
      lblNotes(FrameInfo, QStringLiteral("lblNotes"), QStringLiteral("ملاحظات :")),
      txtNotes(FrameInfo, QStringLiteral("txtNotes"), true),
      Frame1(FrameInfo, QStringLiteral("Frame1"), QStringLiteral("قائمة التسعير")),
      lblItemNewPrice(Frame1, QStringLiteral("lblItemNewPrice"), QStringLiteral("جديد:")),
      txtItemNewPrice(Frame1, QStringLiteral("txtItemNewPrice")),
      lblItemNewUsedPrice(Frame1, QStringLiteral("lblItemNewUsedPrice"), QStringLiteral("مستعمل جديد")),
      txtItemNewUsedPrice(Frame1, QStringLiteral("txtItemNewUsedPrice")),
      lblItemBadPrice(Frame1, QStringLiteral("lblItemBadPrice"), QStringLiteral("مستهلك:")),
      txtItemBadPrice(Frame1, QStringLiteral("txtItemBadPrice")),
      lblItemOldUsedPrice(Frame1, QStringLiteral("lblItemOldUsedPrice"), QStringLiteral("مستعمل قديم")),
      txtItemOldUsedPrice(Frame1, QStringLiteral("txtItemOldUsedPrice")),
      txtMainItemID(*this, QStringLiteral("txtMainItemID")) {
  SetCaption(QStringLiteral("اصناف التبرعات العينية الفرعية"));
  // Despite its name this hidden box carries the main item's code, not its key; WriteFields stores
  // it as Item_Main_Code.
  txtMainItemID.SetVisible(false);
  txtDonationCode.SetLocked(true);
  txtNotes.SetMaxLength(150);
  for (forms::TextBox* price : {&txtItemNewPrice, &txtItemNewUsedPrice, &txtItemBadPrice, &txtItemOldUsedPrice})
    core::AmountBox(*price);
  CmdSearch.SetVisible(false);
  // Both events lead to the same handler, so one choice may run it twice; it works only from the
  // current choice and the stored rows, so the second run proposes the same code again.
  DCombMainItems.Change += [this] { DCombMainItems_Change(); };
  DCombMainItems.Click += [this] { DCombMainItems_Change(); };
  Frame1.Arrange(
      "lblItemNewPrice txtItemNewPrice lblItemNewUsedPrice txtItemNewUsedPrice\n"
      "lblItemBadPrice txtItemBadPrice lblItemOldUsedPrice txtItemOldUsedPrice");
  FrameInfo.Arrange(
      "lblMainItems DCombMainItems\n"
      "lblDonationCode txtDonationCode\n"
      "lblDonationType txtDonationType\n"
      "lblNotes txtNotes:3\n"
      "Frame1:2");
  ArrangeScreen(QStringLiteral("FrameInfo"));
  TabOrder({&DCombMainItems, &txtDonationCode, &txtDonationType, &txtNotes, &txtItemNewPrice, &txtItemNewUsedPrice,
            &txtItemBadPrice, &txtItemOldUsedPrice});
}

// The main items in the order the database gives them, read once for the window's life.
void frmDonationItems::Form_Load() {
  // Without a connection the base loading is skipped too, so no record is opened.
  if (!ConnOpen()) return;
  try {
    ado::Recordset rows;
    rows.Open(QStringLiteral("select Item_ID,Item_Name from tblItems"), core::Conn, ado::adOpenStatic, ado::adLockReadOnly,
              ado::adCmdText);
    core::SetRowSource(DCombMainItems, rows);
    DCombMainItems.SetBoundColumn(QStringLiteral("Item_ID"));
    DCombMainItems.SetListField(QStringLiteral("Item_Name"));
    mainItemsTypeAhead_.SetClient(DCombMainItems);
  } catch (const std::exception&) {
  }
  // Comes last because the base opens on the first record, and ShowFields then needs the main
  // items already in the list. A failed read of that list does not stop the opening.
  DataEntryScreen::Form_Load();
}

// Proposes a code for the chosen main item. With main code "9001" and no sub-items yet, half its
// length is 2 digits and the proposal is "900101"; once sub-items exist, core::GetNewCode gives
// the next one. No choice, or a key with no row, leaves the main code empty. A failed read is
// swallowed, and the code box keeps what it had.
void frmDonationItems::DCombMainItems_Change() {
  if (!ConnOpen()) return;
  try {
    const long main = dataentry::Val(DCombMainItems.BoundText());
    QString mainCode;
    if (main != 0) {
      ado::Recordset rs = core::Conn.Execute(QStringLiteral("select * from tblItems where Item_ID=") + QString::number(main));
      if (!rs.Eof()) mainCode = rs("Item_Code").toString();
    }
    txtMainItemID.SetText(mainCode);
    const QString sameMain = QStringLiteral("Item_Main_Code = ") + ado::sqlText(mainCode);
    // Looks for sub-items by the main item's code, not its key, as GetNewCode does with the same
    // condition.
    const bool first = core::Conn.Execute(QStringLiteral("select * from tblItemsBranched where ") + sameMain).Eof();
    txtDonationCode.SetText(first ? FirstSubItemCode(mainCode, 1)
                                  : core::GetNewCode(QStringLiteral("tblItemsBranched"), QStringLiteral("Item_Branched_Code"),
                                                     sameMain, kItemsAccount));
  } catch (const std::exception&) {
  }
}

void frmDonationItems::ShowFields() {
  ado::Recordset& rs = FormRecordset();
  TxtID.SetText(rs("Item_Branched_ID").toString());
  // Choosing the main item proposes a code; the stored one replaces it.
  DCombMainItems.SetBoundText(QString::number(dataentry::Val(rs("Item_Main_ID").toString())));
  txtDonationCode.SetText(rs("Item_Branched_Code").toString());
  txtDonationType.SetText(rs("Item_Branched_Name").toString());
  txtNotes.SetText(rs("Notes").toString());
  txtItemNewPrice.SetText(rs("ItemNewPrice").toString());
  txtItemNewUsedPrice.SetText(rs("ItemNewUsedPrice").toString());
  txtItemOldUsedPrice.SetText(rs("ItemOldUsedPrice").toString());
  txtItemBadPrice.SetText(rs("ItemBadPrice").toString());
}

// Leaves out the row being shown, so that saving an edited item does not collide with its own
// code. The code goes into the statement as a number: a typed "0012" is looked for as 12.
bool frmDonationItems::CodeTaken(long code) {
  ado::Recordset found = core::Conn.Execute(QStringLiteral("select * from tblItemsBranched where Item_Branched_Code=") +
                                            QString::number(code) + QStringLiteral(" AND NOT (Item_Branched_ID = ") +
                                            QString::number(ShownKey()) + QStringLiteral(")"));
  return !found.Eof();
}

// Shared by the check and the write, so that both refusals leave the code box empty.
void frmDonationItems::RefuseTakenCode() { txtDonationCode.SetText(QString()); }

// Stops at the first failure and names the box at fault. The tests that need only the boxes come
// first, the database is asked last, and true is returned only when that query has found the code
// free.
bool frmDonationItems::CheckFields() {
  const QString code = txtDonationCode.Text().trimmed();
  if (code.isEmpty()) return Refuse(QStringLiteral("يرجى ادخال كود التبرع"), &txtDonationCode);
  // A code that does not fit the whole numbers the codes are compared as cannot be tested
  // against the others: it is refused as a code that is no number.
  const std::optional<long> value = dataentry::IsNumber(code) ? CodeValue(code) : std::nullopt;
  if (!value) {
    txtDonationCode.SetText(QString());
    return Refuse(kCodeNotNumeric, &txtDonationCode);
  }
  const QString name = txtDonationType.Text().trimmed();
  if (name.isEmpty()) return Refuse(QStringLiteral("يرجى ادخال اسم التبرع"), &txtDonationType);
  // A name that is itself a number, such as "12", is refused and cleared.
  if (dataentry::IsNumber(name)) {
    txtDonationType.SetText(QString());
    return Refuse(QStringLiteral("يرجى ادخال اسم التبرع بقيمة حرفية"), &txtDonationType);
  }
  // An empty price passes, since blank reads as 0, while "1,50" is no amount and is refused at its
  // own box.
  for (forms::TextBox* price : {&txtItemNewPrice, &txtItemNewUsedPrice, &txtItemOldUsedPrice, &txtItemBadPrice})
    if (!core::ReadAmount(price->Text())) return Refuse(QStringLiteral("يرجى ادخال السعر بقيمة عددية"), price);
  if (!ConnOpen()) return false;
  try {
    if (!CodeTaken(*value)) return true;
  } catch (const std::exception&) {
    // A query that failed says nothing about the code, so the save stops here and does not take
    // the code as free.
    Say(dataentry::text::SaveFailed);
    return false;
  }
  RefuseTakenCode();
  return Refuse(kCodeTaken, &txtDonationCode);
}

void frmDonationItems::WriteFields() {
  // Tested again inside the write's transaction, which holds the write lock: another copy
  // of the program cannot store the same code in between.
  if (CodeTaken(CodeValue(txtDonationCode.Text()).value_or(0))) {
    // Done before the throw, which leaves the method at once; no field of the row has been
    // assigned by then.
    RefuseTakenCode();
    throw dataentry::SaveRefused(kCodeTaken, &txtDonationCode);
  }
  ado::Recordset& rs = FormRecordset();
  const long main = dataentry::Val(DCombMainItems.BoundText());
  // No main item chosen reads as 0, which is stored as Null so that the row does not refer to a
  // key 0.
  rs("Item_Main_ID") = main == 0 ? vb::Variant(vb::Null) : vb::Variant(static_cast<long long>(main));
  rs("Item_Main_Code") = TextOrNull(txtMainItemID.Text());
  rs("Item_Branched_Code") = vb::Variant(txtDonationCode.Text().trimmed());
  rs("Item_Branched_Name") = vb::Variant(txtDonationType.Text().trimmed());
  rs("Notes") = TextOrNull(txtNotes.Text());
  rs("User_ID") = vb::Variant(static_cast<long long>(dataentry::Val(core::CurrentUserID)));
  // The prices go through the same reading as in CheckFields: "1,500" is stored as 1500, and blank
  // or 0 as Null.
  rs("ItemNewPrice") = PriceOf(core::ReadAmount(txtItemNewPrice.Text()).value_or(vb::Currency()));
  rs("ItemNewUsedPrice") = PriceOf(core::ReadAmount(txtItemNewUsedPrice.Text()).value_or(vb::Currency()));
  rs("ItemOldUsedPrice") = PriceOf(core::ReadAmount(txtItemOldUsedPrice.Text()).value_or(vb::Currency()));
  rs("ItemBadPrice") = PriceOf(core::ReadAmount(txtItemBadPrice.Text()).value_or(vb::Currency()));
}

// Acts only on state "R", and there allows editing and deleting only while a stored row is shown;
// a key of 0 means there is none, as in an empty table. In other states the buttons are left
// alone.
void frmDonationItems::StateChanged(const QString& state) {
  if (state != QLatin1String("R")) return;
  CmdEdit.SetEnabled(ShownKey() != 0);
  CmdDelete.SetEnabled(ShownKey() != 0);
}

}  // namespace fenvaro::inkind
