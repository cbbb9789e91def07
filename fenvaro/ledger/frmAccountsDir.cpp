/*
 * Keeps a database table of accounts, a tree and a few edit boxes in step. A click on a node fills
 * the hidden boxes with the account's old code, id and level; these and the mode box, which holds
 * R, N or E, decide which buttons work and what a save writes. A save passes the input checks, the
 * code rules and a duplicate test, writes inside one transaction and rebuilds the tree. An
 * account's full code is its parent's code followed by its own suffix, so a changed code has to be
 * carried down to the accounts below it.
 */
#include "frmAccountsDir.h"

#include <QGridLayout>
#include <QWidget>

#include "AccountCodes.h"
#include "ModFormUtils.h"
#include "LoginState.h"
#include "ModDataBase.h"
#include "ModUserPermsion.h"
#include "ado/quote.h"
#include "ado/recordset.h"
#include "forms/MsgBox.h"
#include "vb/err.h"
#include "vb/functions.h"

namespace fenvaro::ledger {

using core::Conn;
using core::ConnIsOpen;
using core::RollBackQuietly;
using core::PermissionKind;

namespace {

constexpr int kRtl = forms::vbMsgBoxRtlReading | forms::vbMsgBoxRight;

// Account keys start with "A", so no account code can clash with this key. The mode "R" in
// TxtModFlag is a separate use of the letter.
const QString kRootKey = QStringLiteral("R");
const QString kRootText = QStringLiteral("الحسابات");
// The order matters to LoadAccountsTree: a code that extends its parent's code sorts after it
// ("12" before "1203"), so the parent node is there when the child is added. Accounts of level 10
// and up stay out of the tree but still count in the checks that ask the table.
const QString kTreeQuery = QStringLiteral("Select * from tblAccounts where Sec_Level<10 order by acc_code ");

const QString kMissingData = QStringLiteral("توجد بيانات ناقصة");
const QString kChooseParent = QStringLiteral("اختر بيان للاضافة اليه");
const QString kNothingToEdit = QStringLiteral("لا توجد بيانات للتعديل");
const QString kChooseToEdit = QStringLiteral("اختر بيان للتعديله");
const QString kCodeTaken = QStringLiteral("كود الحساب مسجل من قبل") + forms::vbCrLf + QStringLiteral("اختر كود اخر");
const QString kMainAccount = QStringLiteral("عفوا لا يجوز حذف هذا الحساب لانة من الحسابات الرئيسية");
const QString kRecordAccount = QStringLiteral("عفوا لا يجوز حذف هذا الحساب الا من الشاشة الرئيسية");
const QString kDeleteQuestion = QStringLiteral("سيتم حذف هذا السجل");
const QString kLinked = QStringLiteral("عفوا لا يجوز حذف هذا السجل لارتباطه بقيم أخرى");
const QString kSaved = QStringLiteral("لقد تمت عملية الحفظ بنجاح");
const QString kEmptySearch = QStringLiteral("خانة كلمة البحث فارغة");
const QString kSearchCaption = QStringLiteral("نتيجة البحث");
const QString kCodeDigitsOnly =
    QStringLiteral("خانة البحث بالكود يجب أن تحوى أرقام فقط") + forms::vbCrLf + QStringLiteral("أعد المحاولة");
const QString kNameLettersOnly =
    QStringLiteral("خانة البحث بالأسم يجب أن تحوى حروف فقط") + forms::vbCrLf + QStringLiteral("أعد المحاولة");
const QString kNotFound = QStringLiteral("لم يتم العثور على هذا الحساب");
const QString kNoParentMark = QStringLiteral("  (الحساب الرئيسى غير موجود)");
const QString kCodeDigits = QStringLiteral("كود الحساب يجب أن يكون رقمين");
const QString kNoSuchParent = QStringLiteral("كود الحساب الرئيسى غير موجود");
const QString kParentBelow = QStringLiteral("لا يجوز أن يكون الحساب الرئيسى من الحسابات التابعة لهذا الحساب");

// Accepts the ASCII digits alone, so Arabic-Indic digits fail. An empty text passes, which is why
// AccountCodeAllowed tests the length or emptiness separately.
bool Digits(const QString& s) {
  for (QChar c : s)
    if (c < u'0' || c > u'9') return false;
  return true;
}

// An empty box reads as 0, which ApplyDeleteRule takes to mean that no account is on screen.
long long NumberIn(const forms::TextBox& box) { return static_cast<long long>(vb::Val(box.Text())); }

}  // namespace

frmAccountsDir::frmAccountsDir() : forms::Form(QStringLiteral("frmAccountsDir")) {
  SetCaption(QStringLiteral("دليل الحسابات"));
  lblParentCode.SetCaption(QStringLiteral("كود الحساب الرئيسى :"));
  lblChildCode.SetCaption(QStringLiteral("كود الحساب :"));
  lblAccName.SetCaption(QStringLiteral("اسم الحساب :"));
  txtOldCode.SetText(QStringLiteral("Text1"));
  fraSearch.SetCaption(QStringLiteral("البحث عن حساب : "));
  optByAccCode.SetCaption(QStringLiteral("البحث بكود الحساب"));
  optByAccName.SetCaption(QStringLiteral("البحث باسم الحساب"));
  cmdSearch.SetCaption(QStringLiteral("بحث"));
  CmdNew.SetCaption(QStringLiteral("جديد"));
  cmdEdit.SetCaption(QStringLiteral("تعديل"));
  cmdAdd.SetCaption(QStringLiteral("حفظ"));
  CmdUndo.SetCaption(QStringLiteral("تراجع"));
  cmdDelete.SetCaption(QStringLiteral("حذف"));
  cmdCancel.SetCaption(QStringLiteral("خروج"));
  // These boxes are the form's state, not input: the Change events of TxtID and TxtModFlag drive
  // the buttons whenever code writes to them.
  for (forms::TextBox* hidden : {&txtOldCode, &TxtID, &TxtSedLvl, &TxtModFlag}) hidden->SetVisible(false);
  optByAccCode.SetValue(true);
  // New empties the account's boxes, not the search the user set.
  for (forms::Control* kept : {static_cast<forms::Control*>(&optByAccCode), static_cast<forms::Control*>(&optByAccName),
                               static_cast<forms::Control*>(&txtSearchStr)})
    kept->SetTag(QStringLiteral("not"));

  fraSearch.Arrange(R"(optByAccCode optByAccName
                       txtSearchStr cmdSearch)");
  Arrange(R"(lblParentCode txtParentCode lblChildCode txtChildCode
             lblAccName txtAccName:3
             tvAccounts:4
             fraSearch:4
             > CmdNew cmdEdit cmdAdd CmdUndo cmdDelete cmdCancel)");
  // The tree takes the height the window has to spare.
  if (auto* grid = qobject_cast<QGridLayout*>(Body()->layout())) grid->setRowStretch(2, 1);

  tvAccounts.NodeClick += [this](const QString& key) { tvAccounts_NodeClick(key); };
  // A node the search selected is clicked without moving the selection: it becomes the
  // account on screen then.
  tvAccounts.Click += [this] {
    // The comparison lets a click on the account already on screen pass without reading it from
    // the database again.
    const QString key = tvAccounts.SelectedKey();
    if (!key.isEmpty() && key != SelectedNodeKey()) tvAccounts_NodeClick(key);
  };
  CmdNew.Click += [this] { CmdNew_Click(); };
  cmdEdit.Click += [this] { cmdEdit_Click(); };
  cmdAdd.Click += [this] { cmdAdd_Click(); };
  CmdUndo.Click += [this] { CmdUndo_Click(); };
  cmdDelete.Click += [this] { cmdDelete_Click(); };
  cmdCancel.Click += [this] { cmdCancel_Click(); };
  cmdSearch.Click += [this] { cmdSearch_Click(); };
  TxtModFlag.Change += [this] { TxtModFlag_Change(); };
  TxtID.Change += [this] { TxtID_Change(); };
}

// The tree is filled before the root is expanded, since the root node must exist by then. Writing
// the mode last sets the buttons through TxtModFlag_Change. An exception ends the loading quietly
// at the step that threw it.
void frmAccountsDir::Form_Load() {
  try {
    core::CenterForm(*this);
    helper_.Attach(tvAccounts);
    LoadAccountsTree();
    tvAccounts.Expand(kRootKey);
    TxtModFlag.SetText(QStringLiteral("R"));
  } catch (...) {
  }
}

// Adds to the tree without emptying it, so a reload goes through RebuildTree. The root is added
// after the query opens: when the query fails the tree stays empty, and when a later row fails the
// nodes added so far remain.
void frmAccountsDir::LoadAccountsTree() {
  nodeKeys_.clear();
  try {
    ado::Recordset rs;
    rs.Open(kTreeQuery, Conn, ado::adOpenKeyset, ado::adLockReadOnly);
    tvAccounts.AddNode({}, kRootKey, kRootText);
    nodeKeys_.push_back(kRootKey);
    for (; !rs.Eof(); rs.MoveNext()) {
      const QString code = vb::Trim(rs("Acc_Code").Value());
      const QString parent = vb::Trim(rs("Parent_ID").Value());
      // Code "1201" gets the key "A1201"; the other methods get the code back with mid(1).
      const QString key = QStringLiteral("A") + code;
      if (tvAccounts.Exists(key)) continue;  // a code twice: the first one stands
      const QString text = code + QStringLiteral(" / ") + rs("Acc_Name").Value().toString();
      const QString parentKey = QStringLiteral("A") + parent;
      // An account whose parent is no account of the tree (a bank's branch hangs under its
      // bank's code) is shown under the root, marked, so that it can be edited or deleted
      // and the accounts after it still show.
      if (parent.isEmpty())
        tvAccounts.AddNode(kRootKey, key, text);
      else if (tvAccounts.Exists(parentKey))
        tvAccounts.AddNode(parentKey, key, text);
      else
        tvAccounts.AddNode(kRootKey, key, text + kNoParentMark);
      // Pushed once for each node added, and not for a skipped duplicate, so that position i in
      // the list stays the tree's node i + 1. SelectedNodeKey depends on this.
      nodeKeys_.push_back(key);
    }
  } catch (...) {
  }
}

// Turns the 1-based node index into its key: index 1 is the root at position 0. An index of 0 or
// past the end gives an empty key, which callers treat as no node clicked.
QString frmAccountsDir::SelectedNodeKey() const {
  if (SelectedNodeIndex < 1 || SelectedNodeIndex > static_cast<int>(nodeKeys_.size())) return {};
  return nodeKeys_[static_cast<size_t>(SelectedNodeIndex - 1)];
}

// The clicked account's code goes into the parent box because a new account is added under it;
// LoadAccountForEdit later replaces it with the account's own parent. The old code and id are
// emptied first, so a click on the root leaves no account behind in them.
void frmAccountsDir::tvAccounts_NodeClick(const QString& key) {
  try {
    txtOldCode.SetText({});
    TxtID.SetText({});
    SelectedNodeIndex = tvAccounts.NodeIndex(key);
    if (key != kRootKey) {
      const QString code = key.mid(1);
      txtParentCode.SetText(code);
      txtOldCode.SetText(code);
      ShowSelectedAccount(code);
    } else {
      txtParentCode.SetText({});
    }
    // Run again at the end because a click on the root, or on an account with the same id, need
    // not change TxtID and so need not fire its event.
    ApplyDeleteRule();
  } catch (...) {
  }
}

// Both boxes are emptied before the row is looked at, so a code no longer in the table leaves no
// id, and Delete stays off.
void frmAccountsDir::ShowSelectedAccount(const QString& code) {
  ado::Recordset rs;
  rs.Open(QStringLiteral("select * from tblAccounts where Acc_Code=") + ado::sqlText(code.trimmed()), Conn,
          ado::adOpenKeyset, ado::adLockReadOnly);
  TxtID.SetText({});
  TxtSedLvl.SetText({});
  if (!rs.Eof()) {
    TxtID.SetText(rs("Acc_ID").Value().toString());
    TxtSedLvl.SetText(rs("Sec_Level").Value().toString());
  }
}

// Delete is offered for an account with an id, without children in the tree, and outside the modes
// N and E. The clicked node decides; the tree's own selection stands in when nothing was clicked.
// Children hidden from the tree are not seen here, so cmdDelete_Click counts them in the table.
void frmAccountsDir::ApplyDeleteRule() {
  bool canDelete = NumberIn(TxtID) != 0;
  const QString key = tvAccounts.SelectedKey();
  const QString clicked = SelectedNodeKey();
  if (!clicked.isEmpty() && tvAccounts.Exists(clicked) && tvAccounts.Children(clicked) > 0) canDelete = false;
  if (clicked.isEmpty() && !key.isEmpty() && tvAccounts.Exists(key) && tvAccounts.Children(key) > 0)
    canDelete = false;
  const QString mode = TxtModFlag.Text();
  if (mode == QLatin1String("N") || mode == QLatin1String("E")) canDelete = false;
  cmdDelete.SetEnabled(canDelete);
}

void frmAccountsDir::TxtID_Change() { ApplyDeleteRule(); }

// R is browsing, N adding and E editing. N leaves the tree usable so that a click can choose the
// parent; E locks it so that the old code and id in the hidden boxes keep pointing at the account
// being edited. R leaves Delete alone, since that depends on the account and is settled by
// ApplyDeleteRule.
void frmAccountsDir::TxtModFlag_Change() {
  const QString mode = TxtModFlag.Text();
  if (mode == QLatin1String("R")) {
    tvAccounts.SetEnabled(true);
    CmdNew.SetEnabled(true);
    cmdEdit.SetEnabled(true);
    cmdAdd.SetEnabled(false);
    CmdUndo.SetEnabled(false);
  } else if (mode == QLatin1String("N")) {
    tvAccounts.SetEnabled(true);
    CmdNew.SetEnabled(false);
    cmdEdit.SetEnabled(false);
    cmdAdd.SetEnabled(true);
    CmdUndo.SetEnabled(true);
    cmdDelete.SetEnabled(false);
  } else if (mode == QLatin1String("E")) {
    tvAccounts.SetEnabled(false);
    CmdNew.SetEnabled(false);
    cmdEdit.SetEnabled(false);
    cmdAdd.SetEnabled(true);
    CmdUndo.SetEnabled(true);
    cmdDelete.SetEnabled(false);
  }
}

void frmAccountsDir::CmdNew_Click() {
  if (!core::CheckPermission(PermissionKind::NewRec, kScreen, false)) return;
  core::ClearControls(*this);
  // Written after the clearing, because the mode box does not carry the tag that keeps a control's
  // content.
  TxtModFlag.SetText(QStringLiteral("N"));
  // Comes last, so that emptying the boxes and switching the mode do not themselves count as
  // unsaved work.
  unsaved_.MarkUnchanged();
}

void frmAccountsDir::cmdEdit_Click() {
  if (!core::CheckPermission(PermissionKind::EditRec, kScreen, false)) return;
  try {
    LoadAccountForEdit();
  } catch (...) {
  }
  TxtModFlag.SetText(QStringLiteral("E"));
  unsaved_.MarkUnchanged();
}

// Splits the clicked account's code back into the two boxes the user edits: for "1203" under "12",
// the parent box changes from "1203" to "12" and the child box gets "03". The parent comes from
// the row and not from the tree, where an account without a known parent hangs under the root.
void frmAccountsDir::LoadAccountForEdit() {
  if (tvAccounts.Count() == 0) {
    forms::MsgBox(kNothingToEdit, forms::vbCritical | kRtl);
    return;
  }
  if (SelectedNodeIndex == 0) {
    forms::MsgBox(kChooseToEdit, forms::vbCritical | kRtl);
    return;
  }
  ado::Recordset rs;
  rs.Open(QStringLiteral("Select * from tblAccounts where Acc_Code =") + ado::sqlText(SelectedNodeKey().mid(1)), Conn,
          ado::adOpenKeyset, ado::adLockReadOnly);
  if (rs.Eof()) return;
  const QString parent = vb::Trim(rs("Parent_ID").Value());
  const QString code = vb::Trim(rs("Acc_Code").Value());
  txtParentCode.SetText(parent);
  txtChildCode.SetText(ChildSuffix(code, parent));
  txtAccName.SetText(rs("Acc_Name").Value().toString());
}

// The parent may be empty, so it is not tested here; AccountCodeAllowed deals with it.
bool frmAccountsDir::ValidateAccountInput() {
  if (vb::Trim(txtAccName.Text()).isEmpty() || vb::Trim(txtChildCode.Text()).isEmpty()) {
    forms::MsgBox(kMissingData, forms::vbCritical | kRtl);
    return false;
  }
  return true;
}

bool frmAccountsDir::AccountCodeAllowed() {
  const QString parent = vb::Trim(txtParentCode.Text());
  const QString suffix = vb::Trim(txtChildCode.Text());
  // Codes follow the plan: two digits under a parent that is an account of the chart. An
  // account kept under its own code passes whatever its suffix: past the 99th child of a
  // parent the program gives wider ones.
  const bool codeKept = TxtModFlag.Text() == QLatin1String("E") && parent + suffix == vb::Trim(txtOldCode.Text());
  if (!codeKept && (suffix.size() != 2 || !Digits(suffix))) {
    forms::MsgBox(kCodeDigits, forms::vbExclamation | kRtl);
    txtChildCode.SetFocus();
    return false;
  }
  // Without a parent the account stands at the top of the chart and its code is the suffix alone,
  // such as "12".
  if (parent.isEmpty()) return true;
  const QString oldCode = vb::Trim(txtOldCode.Text());
  // Stops an account from being hung under itself or its own descendants, which would make a loop
  // of parents. While "12" is edited, the parents "12" and "1203" are both refused, as both start
  // with the old code.
  if (TxtModFlag.Text() == QLatin1String("E") && !oldCode.isEmpty() && parent.startsWith(oldCode)) {
    forms::MsgBox(kParentBelow, forms::vbExclamation | kRtl);
    txtParentCode.SetFocus();
    return false;
  }
  // The parent must be made of digits and be in the table. A failed query shows the error and
  // refuses the code, so that a parent nobody could look up does not get through.
  bool found = false;
  try {
    ado::Recordset rs;
    rs.Open(QStringLiteral("select count(*) from tblAccounts where Acc_Code=") + ado::sqlText(parent), Conn);
    found = Digits(parent) && !rs.Eof() && rs.Fields(0).Value().toLongLong() > 0;
  } catch (...) {
    core::ShowErrorMessage();
    return false;
  }
  if (!found) {
    forms::MsgBox(kNoSuchParent, forms::vbExclamation | kRtl);
    txtParentCode.SetFocus();
    return false;
  }
  return true;
}

// Leaves out the row whose id is in TxtID, so an edited account that keeps its code is not
// reported as its own duplicate. With a closed connection it answers false, but SaveAccount then
// stops on the same test. Database errors pass to the caller: both callers turn them into a
// message and no save.
bool frmAccountsDir::AccountCodeExists() {
  if (!ConnIsOpen()) return false;
  ado::Recordset rs;
  rs.Open(QStringLiteral("Select count(*) from tblAccounts where Acc_Code=") +
              ado::sqlText(vb::Trim(txtParentCode.Text()) + vb::Trim(txtChildCode.Text())) +
              QStringLiteral(" AND Acc_ID <> ") + QString::number(NumberIn(TxtID)),
          Conn);
  return !rs.Eof() && rs.Fields(0).Value().toLongLong() > 0;
}

// The checks run from the boxes to the database, and the first one that fails ends the save with
// the mode unchanged, so the user can correct the entry and press the button again.
void frmAccountsDir::cmdAdd_Click() {
  if (!ValidateAccountInput()) return;
  // The root counts as a choice, since it has index 1; 0 means that no node has been clicked since
  // the last save.
  if (SelectedNodeIndex == 0) {
    forms::MsgBox(kChooseParent, forms::vbCritical | kRtl);
    return;
  }
  if (!AccountCodeAllowed()) return;
  bool exists = false;
  try {
    exists = AccountCodeExists();
  } catch (...) {
    // A code that cannot be checked is not saved: the save would fail on it anyway.
    core::ShowErrorMessage();
    return;
  }
  if (exists) {
    forms::MsgBox(kCodeTaken, forms::vbExclamation | kRtl);
    txtChildCode.SetText({});
    txtChildCode.SetFocus();
    return;
  }
  if (!SaveAccount()) return;
  txtChildCode.SetText({});
  txtParentCode.SetText({});
  txtAccName.SetText({});
  // SaveAccount has rebuilt the tree by now, so the old index could name a different account.
  SelectedNodeIndex = 0;
  // Reused to go back to mode R and settle the Delete button; there is nothing left to undo.
  CmdUndo_Click();
}

// Returns true once the row is committed and the tree rebuilt. False covers a closed connection, a
// code found taken inside the transaction and a database error; the last two tell the user
// themselves.
bool frmAccountsDir::SaveAccount() {
  if (!ConnIsOpen()) return false;
  const QString parent = vb::Trim(txtParentCode.Text());
  const QString code = parent + vb::Trim(txtChildCode.Text());
  const QString oldCode = vb::Trim(txtOldCode.Text());
  const bool adding = TxtModFlag.Text() == QLatin1String("N");
  bool saved = false;
  try {
    // The code is tested again inside the write's transaction, which holds the write lock
    // from the test to the commit: two copies adding one code cannot both store it.
    saved = core::SaveNumbered([this] { return AccountCodeExists(); }, [&] {
      ado::Recordset rs;
      // A new row needs an open recordset with the table's columns, which this query supplies, and
      // AddNew then starts the row. An edit looks its row up by id, because the code may be the
      // very thing that changes.
      if (adding) {
        rs.Open(QStringLiteral("Select * from tblAccounts where Acc_ID=0"), Conn, ado::adOpenKeyset,
                ado::adLockPessimistic);
        rs.AddNew();
      } else {
        rs.Open(QStringLiteral("Select * from tblAccounts where Acc_ID=") + QString::number(NumberIn(TxtID)), Conn,
                ado::adOpenKeyset, ado::adLockPessimistic);
        // The account can have been deleted elsewhere since it was loaded. Throwing leaves the
        // transaction through the handler below, which rolls back and shows this text.
        if (rs.Eof()) throw ado::Error(ado::hr::RowNotFound, QStringLiteral("لم يعد هذا الحساب موجودا"));
        if (oldCode != code) {
          // Only the accounts below this one follow the new code: walking the parent codes
          // keeps an account such as "12" out of the change of "1".
          std::vector<AccountRow> chart;
          // Reads the whole table without the tree's level filter, so accounts hidden from the
          // tree are recoded too. When "12" becomes "14", its child "1203" becomes "1403" with the
          // parent "14". These updates share the transaction with the account's own row, so a
          // failure undoes them together.
          ado::Recordset all;
          all.Open(QStringLiteral("select Acc_ID, Acc_Code, Parent_ID from tblAccounts"), Conn);
          for (; !all.Eof(); all.MoveNext())
            chart.push_back({all("Acc_ID").Value().toLongLong(), vb::Trim(all("Acc_Code").Value()),
                             vb::Trim(all("Parent_ID").Value())});
          for (const CodeChange& c : SubtreeRecode(chart, oldCode, code))
            Conn.Execute(QStringLiteral("update tblAccounts set Acc_Code=") + ado::sqlText(c.code) +
                         QStringLiteral(", Parent_ID=") + ado::sqlText(c.parent) +
                         QStringLiteral(" where Acc_ID=") + QString::number(c.id));
        }
      }
      rs("Acc_Code") = vb::Variant(code);
      // No parent is stored as Null, and LoadAccountsTree puts a row without a parent directly
      // under the root, without the mark for a missing parent.
      rs("Parent_ID") = parent.isEmpty() ? vb::Variant(vb::Null) : vb::Variant(parent);
      rs("Acc_Name") = vb::Variant(txtAccName.Text());
      // Level 3 is the one that passes the level checks of cmdDelete_Click.
      rs("Sec_Level") = vb::Variant(3);
      rs("User_ID") = vb::Variant(core::CurrentUserID.toLongLong());
      rs.Update();
    });
  } catch (const ado::Error& e) {
    // Rolled back before the message opens, so the transaction holds no locks while the box waits
    // for the user.
    RollBackQuietly();
    vb::Err().set(e.number(), e.description(), e.source());
    core::ShowErrorMessage();
    return false;
  } catch (const std::exception& e) {
    RollBackQuietly();
    vb::Err().set(ado::hr::Fail, QString::fromUtf8(e.what()));
    core::ShowErrorMessage();
    return false;
  }
  if (!saved) {
    // Told once the transaction has ended, as a single copy is told before it.
    forms::MsgBox(kCodeTaken, forms::vbExclamation | kRtl);
    // The suffix alone is emptied; the parent and the name stay for another try.
    txtChildCode.SetText({});
    txtChildCode.SetFocus();
    return false;
  }
  forms::MsgBox(kSaved, kRtl);
  RebuildTree();
  return true;
}

// Without the Clear, LoadAccountsTree would find the old keys still there, skip them as duplicates
// and keep their old texts, and nodeKeys_ would lose its match with the node numbers.
void frmAccountsDir::RebuildTree() {
  tvAccounts.Clear();
  LoadAccountsTree();
}

void frmAccountsDir::CmdUndo_Click() {
  TxtModFlag.SetText(QStringLiteral("R"));
  // Called directly because TxtModFlag_Change does not set the Delete button for mode R, which was
  // switched off in N and E.
  ApplyDeleteRule();
}

// Level 1 and level 2 accounts are each refused with their own message before the question is
// asked. The children are counted after the user agrees, so the count is taken close to the delete
// itself.
void frmAccountsDir::cmdDelete_Click() {
  if (!core::CheckPermission(PermissionKind::DeleteRec, kScreen, false)) return;
  const QString level = vb::Trim(TxtSedLvl.Text());
  if (level == QLatin1String("1")) {
    forms::MsgBox(kMainAccount, kRtl);
    return;
  }
  if (level == QLatin1String("2")) {
    forms::MsgBox(kRecordAccount, kRtl);
    return;
  }
  // Also ends here quietly when the level box is empty, as it is when no account is on screen.
  if (level != QLatin1String("3")) return;
  // No is the default button, so pressing Enter by habit does not delete.
  if (forms::MsgBox(kDeleteQuestion, forms::vbYesNo | forms::vbDefaultButton2 | kRtl) != forms::vbYes) return;
  const long long id = NumberIn(TxtID);
  try {
    // Accounts hidden from the tree still hang under this one by their parent code: they
    // would be left without a parent.
    ado::Recordset below;
    below.Open(QStringLiteral("select count(*) from tblAccounts where Parent_ID=") + ado::sqlText(vb::Trim(txtOldCode.Text())),
               Conn);
    // The test for an empty old code keeps top-level rows stored with an empty parent from being
    // counted as children.
    if (!vb::Trim(txtOldCode.Text()).isEmpty() && !below.Eof() && below.Fields(0).Value().toLongLong() > 0) {
      forms::MsgBox(kLinked, forms::vbInformation | kRtl);
      return;
    }
    ado::Recordset rs;
    rs.Open(QStringLiteral("select * from tblAccounts where Acc_ID=") + QString::number(id), Conn, ado::adOpenKeyset,
            ado::adLockPessimistic);
    if (rs.Eof()) return;
    try {
      rs.Delete();
    } catch (const ado::Error& e) {
      // The database itself refuses the delete when other records refer to the account, and the
      // user is told so. The pending delete is then cancelled on the recordset. After any error
      // here the boxes and the tree stay as they were.
      if (ado::isIntegrityViolation(e.number())) {
        forms::MsgBox(kLinked, forms::vbInformation | kRtl);
        Conn.Errors().Clear();
        try {
          rs.CancelUpdate();
        } catch (...) {
        }
      }
      return;
    }
  } catch (...) {
    return;
  }
  // Emptying the id also switches Delete off through TxtID_Change, and the hidden boxes no longer
  // name the deleted row.
  TxtID.SetText({});
  TxtSedLvl.SetText({});
  txtOldCode.SetText({});
  RebuildTree();
}

// Closing goes through unsaved_, which was given cmdAdd_Click as its way to save an account still
// being typed.
void frmAccountsDir::cmdCancel_Click() { unsaved_.Close(); }

void frmAccountsDir::cmdSearch_Click() {
  if (txtSearchStr.Text().isEmpty()) {
    forms::MsgBox(kEmptySearch, forms::vbCritical | kRtl);
    txtSearchStr.SetFocus();
    return;
  }
  SearchAccountsTree();
}

// The chosen option decides which input is accepted, not where the text is looked for: both search
// the node's whole text, "code / name", without regard to case. A code search for "20" therefore
// also finds "1205 / ..." and a name containing 20. The first hit in loading order is selected,
// and the same search finds it again.
void frmAccountsDir::SearchAccountsTree() {
  const QString text = vb::Trim(txtSearchStr.Text());
  if (optByAccCode.Value()) {
    if (!vb::IsNumeric(text)) {
      forms::MsgBox(kCodeDigitsOnly, forms::vbInformation | kRtl, kSearchCaption);
      txtSearchStr.SetText({});
      txtSearchStr.SetFocus();
      return;
    }
  } else if (optByAccName.Value()) {
    if (vb::IsNumeric(text)) {
      forms::MsgBox(kNameLettersOnly, forms::vbInformation | kRtl, kSearchCaption);
      txtSearchStr.SetText({});
      txtSearchStr.SetFocus();
      return;
    }
  } else {
    return;
  }
  // Starts at 1 to pass over the root, which is no account.
  for (size_t i = 1; i < nodeKeys_.size(); ++i) {
    const QString& key = nodeKeys_[i];
    if (!tvAccounts.Exists(key)) continue;
    if (tvAccounts.NodeText(key).contains(text, Qt::CaseInsensitive)) {
      // Selecting does not load the account into the boxes; that takes a click on the node,
      // handled by the tree's Click event.
      tvAccounts.Select(key);
      tvAccounts.SetFocus();
      return;
    }
  }
  forms::MsgBox(kNotFound, forms::vbInformation | kRtl, kSearchCaption);
}

}  // namespace fenvaro::ledger
