// The accounts tree as its user meets it: adding, changing a code with the accounts
// below following it, the delete refusals, the duplicate code and the search.
#include "CopiesAtOnce.h"
#include "LedgerFixture.h"
#include "ado/quote.h"
#include "frmAccountsDir.h"

namespace fenvaro::ledger::testing {
namespace {

// Works the accounts screen through its buttons, boxes and tree clicks, then checks the message
// shown, the rows of tblAccounts and the nodes of the tree. SetUp stores two top-level branches
// before it opens the form, so the first tree already holds them; accounts a test adds directly to
// the table need RebuildTree before their nodes can be clicked. A node's key is "A" followed by
// the account's code, and "R" is the root. A new account goes through CmdNew, a click on its
// parent, the boxes and cmdAdd, while an edit clicks the account first and then cmdEdit.
class AccountsTree : public LedgerFixture {
 protected:
  void SetUp() override {
    // Has to come first, as the accounts below are written to the database it prepares.
    LedgerFixture::SetUp();
    // "3" and "34" sit side by side at the top: the codes under "34" begin with "3" too.
    AddAccount("3", "", "حسابات نظامية");
    AddAccount("301", "3", "حساب نظامى أول");
    AddAccount("30101", "301", "فرع أول");
    AddAccount("30111", "301", "فرع ثان");
    AddAccount("34", "", "حسابات مؤقتة");
    AddAccount("3401", "34", "حساب مؤقت");
    AddAccount("340101", "3401", "فرع مؤقت");
    tree_ = &forms::Form::Open<frmAccountsDir>();
  }
  // Looks the account up by name because the code is what these tests change; the name must
  // therefore belong to one account only.
  QString CodeOf(const QString& name) {
    return text(QStringLiteral("select Acc_Code from tblAccounts where Acc_Name=") + ado::sqlText(name));
  }
  // An account at the top of the tree reads as an empty text.
  QString ParentOf(const QString& name) {
    return text(QStringLiteral("select Parent_ID from tblAccounts where Acc_Name=") + ado::sqlText(name));
  }
  frmAccountsDir* tree_ = nullptr;
};

// The new code replaces the old one at the front of each code below it: 30101 under "3" becomes 39
// + 0101 = 390101. Which accounts lie below is a matter of their parents, not of their first
// digits, or 3401 would turn into 39401.
TEST_F(AccountsTree, ChangingACodeCarriesItToTheAccountsBelowAndToNoneBeside) {
  tree_->tvAccounts.NodeClick(QStringLiteral("A3"));
  tree_->cmdEdit_Click();
  // A top-level account has no parent part, so its whole code stands in the suffix box.
  EXPECT_EQ(tree_->txtParentCode.Text(), QString());
  EXPECT_EQ(tree_->txtChildCode.Text(), QStringLiteral("3"));
  tree_->txtChildCode.SetText(QStringLiteral("39"));
  tree_->cmdAdd_Click();
  EXPECT_EQ(answers->Last().text, QStringLiteral("لقد تمت عملية الحفظ بنجاح"));

  // The name identifies the row; the code and the parent are those expected after the change. The
  // last three rows must come out as SetUp stored them.
  const struct {
    const char* name;
    const char* code;
    const char* parent;
  } expected[] = {
      {"حسابات نظامية", "39", ""},     {"حساب نظامى أول", "3901", "39"}, {"فرع أول", "390101", "3901"},
      {"فرع ثان", "390111", "3901"},   {"حسابات مؤقتة", "34", ""},       {"حساب مؤقت", "3401", "34"},
      {"فرع مؤقت", "340101", "3401"},
  };
  for (const auto& e : expected) {
    EXPECT_EQ(CodeOf(QString::fromUtf8(e.name)), QString::fromLatin1(e.code)) << e.name;
    EXPECT_EQ(ParentOf(QString::fromUtf8(e.name)), QString::fromLatin1(e.parent)) << e.name;
  }
  // The tree is rebuilt with the new codes, the screen back in browsing.
  EXPECT_TRUE(tree_->tvAccounts.Exists(QStringLiteral("A390111")));
  EXPECT_FALSE(tree_->tvAccounts.Exists(QStringLiteral("A301")));
  EXPECT_EQ(tree_->TxtModFlag.Text(), QStringLiteral("R"));
  // Index 0 means that no account is chosen, the state in which saving a new account is refused.
  EXPECT_EQ(tree_->SelectedNodeIndex, 0);
}

TEST_F(AccountsTree, AnAccountAddedUnderTheRootHasNoParentAndItsSuffixAsCode) {
  tree_->CmdNew_Click();
  tree_->tvAccounts.NodeClick(QStringLiteral("R"));
  tree_->txtChildCode.SetText(QStringLiteral("77"));
  tree_->txtAccName.SetText(QStringLiteral("حساب جديد"));
  tree_->cmdAdd_Click();
  EXPECT_EQ(CodeOf(QStringLiteral("حساب جديد")), QStringLiteral("77"));
  // A top-level account stores null as its parent, not an empty text, and an account added on this
  // screen gets level 3.
  EXPECT_EQ(text("select count(*) from tblAccounts where Acc_Code='77' and Parent_ID is null and Sec_Level=3 "
                   "and User_ID=1"),
            QStringLiteral("1"));

  // Under an account: its code followed by the suffix.
  tree_->CmdNew_Click();
  tree_->tvAccounts.NodeClick(QStringLiteral("A301"));
  tree_->txtChildCode.SetText(QStringLiteral("05"));
  tree_->txtAccName.SetText(QStringLiteral("فرع ثالث"));
  tree_->cmdAdd_Click();
  // Parent 301 and suffix 05 joined give 30105.
  EXPECT_EQ(CodeOf(QStringLiteral("فرع ثالث")), QStringLiteral("30105"));
  EXPECT_EQ(ParentOf(QStringLiteral("فرع ثالث")), QStringLiteral("301"));
}

TEST_F(AccountsTree, SavingRefusesMissingDataNoChoiceAndATakenCode) {
  tree_->CmdNew_Click();
  tree_->txtChildCode.SetText(QStringLiteral("05"));
  // The name is still empty, which is the missing data.
  tree_->cmdAdd_Click();
  EXPECT_EQ(answers->Last().text, QStringLiteral("توجد بيانات ناقصة"));
  EXPECT_EQ(answers->Last().icon, forms::vbCritical);

  tree_->txtAccName.SetText(QStringLiteral("اسم"));
  // Puts the form in the state of no chosen node. The name is filled by now, because the check for
  // missing data comes before this one.
  tree_->SelectedNodeIndex = 0;
  tree_->cmdAdd_Click();
  EXPECT_EQ(answers->Last().text, QStringLiteral("اختر بيان للاضافة اليه"));

  tree_->tvAccounts.NodeClick(QStringLiteral("A301"));
  // 301 + 01 is 30101, a code SetUp has already stored.
  tree_->txtChildCode.SetText(QStringLiteral("01"));
  tree_->txtAccName.SetText(QStringLiteral("اسم"));
  tree_->cmdAdd_Click();
  EXPECT_EQ(answers->Last().text, QStringLiteral("كود الحساب مسجل من قبل\r\nاختر كود اخر"));
  EXPECT_EQ(answers->Last().icon, forms::vbExclamation);
  // The refused suffix is cleared, ready for another one.
  EXPECT_EQ(tree_->txtChildCode.Text(), QString());
  EXPECT_EQ(Count("select count(*) from tblAccounts where Acc_Name='اسم'"), 0);
}

// Eight copies adding one code under one account at the same moment: one account is stored,
// every other copy is told the code is taken, as a single copy is, and stores nothing.
TEST_F(AccountsTree, EightCopiesAddingOneCodeStoreOneAccount) {
  constexpr int kCopies = 8;
  // The first function brings a copy up to the point of saving, the second saves and turns the
  // message into a status: 1 stored, 2 code taken, 3 anything else. The statuses come back sorted,
  // so it does not matter which copy wins.
  const std::vector<int> statuses = fenvaro::testing::SortedSavesAtOnce(
      kCopies, dir.filePath(QStringLiteral("ledger.db")),
      [&](int copy) {
        tree_->CmdNew_Click();
        tree_->tvAccounts.NodeClick(QStringLiteral("A301"));
        tree_->txtChildCode.SetText(QStringLiteral("21"));
        // Each copy has its own account name, so the copies can clash over the code alone.
        tree_->txtAccName.SetText(QStringLiteral("حساب النسخة %1").arg(copy));
      },
      [&](int) {
        // Without this, lastText could still read a message from before the save.
        answers->Clear();
        tree_->cmdAdd_Click();
        if (lastText() == QStringLiteral("لقد تمت عملية الحفظ بنجاح")) return 1;
        if (lastText() == QStringLiteral("كود الحساب مسجل من قبل\r\nاختر كود اخر")) return 2;
        return 3;
      });
  EXPECT_EQ(statuses, fenvaro::testing::OneStoredOthersRefused(kCopies));
  // Counted in the table as well, since the messages alone would not reveal a second row with
  // 30121.
  EXPECT_EQ(Count("select count(*) from tblAccounts where Acc_Code='30121'"), 1);
}

// The last argument of AddAccount is the account's level. Levels 1 and 2 are refused for the level
// itself, each with its own message; level 3 is not, so account 37 is refused because of the
// journal line that names it.
TEST_F(AccountsTree, DeleteIsRefusedForMainRecordParentAndLinkedAccounts) {
  AddAccount("35", "", "حساب رئيسى", 1);
  AddAccount("36", "", "حساب دار", 2);
  const long long linked = AddAccount("37", "", "حساب عليه قيود", 3);
  exec(QStringLiteral("insert into tblTransHeaders (Trans_Code, Trans_Type, Trans_Date, MoneyType, User_ID) values ('1', 13, '2026-01-05', 1, 1)"));
  // The line finds its header as the largest Trans_Head_ID, so it must follow the header's insert
  // directly.
  exec(QStringLiteral("insert into tblTransDetailsMoney (Trans_Header_ID, Acc_ID, Acc_Type, Donation_Money) "
                      "values ((select max(Trans_Head_ID) from tblTransHeaders), ") +
       QString::number(linked) + QStringLiteral(", 1, 5)"));
  // The form was opened in SetUp, before these three accounts existed.
  tree_->RebuildTree();

  const struct {
    const char* node;
    const char* message;
  } refusals[] = {
      {"A35", "عفوا لا يجوز حذف هذا الحساب لانة من الحسابات الرئيسية"},
      {"A36", "عفوا لا يجوز حذف هذا الحساب الا من الشاشة الرئيسية"},
      {"A37", "عفوا لا يجوز حذف هذا السجل لارتباطه بقيم أخرى"},
  };
  for (const auto& r : refusals) {
    // Yes stands ready for any question, so a refusal cannot come from the answer.
    answers->Answer(forms::vbYes);
    tree_->tvAccounts.NodeClick(QString::fromLatin1(r.node));
    tree_->cmdDelete_Click();
    EXPECT_EQ(answers->Last().text, QString::fromUtf8(r.message)) << r.node;
    EXPECT_TRUE(tree_->tvAccounts.Exists(QString::fromLatin1(r.node))) << r.node;
  }
  EXPECT_EQ(Count("select count(*) from tblAccounts where Acc_Code in ('35','36','37')"), 3);

  // An account with accounts below it cannot be deleted from the tree.
  tree_->tvAccounts.NodeClick(QStringLiteral("A301"));
  // The button is already disabled here, so the user never gets as far as a refusal message.
  EXPECT_FALSE(tree_->cmdDelete.Enabled());
  // A leaf: the question, No keeps it, Yes deletes it.
  tree_->tvAccounts.NodeClick(QStringLiteral("A30111"));
  EXPECT_TRUE(tree_->cmdDelete.Enabled());
  answers->Answer(forms::vbNo);
  tree_->cmdDelete_Click();
  // The question is still the last message, so answering No ends the delete without another one.
  EXPECT_EQ(answers->Last().text, QStringLiteral("سيتم حذف هذا السجل"));
  EXPECT_EQ(Count("select count(*) from tblAccounts where Acc_Code='30111'"), 1);
  // The node stays chosen after No, so the second attempt needs no new click.
  answers->Answer(forms::vbYes);
  tree_->cmdDelete_Click();
  EXPECT_EQ(Count("select count(*) from tblAccounts where Acc_Code='30111'"), 0);
  EXPECT_FALSE(tree_->tvAccounts.Exists(QStringLiteral("A30111")));
}

// Saving an edit writes level 3 over level 1, and level 1 is what makes the delete refuse a main
// account.
TEST_F(AccountsTree, EditingAMainAccountMakesItDeletable) {
  AddAccount("35", "", "حساب رئيسى", 1);
  tree_->RebuildTree();
  tree_->tvAccounts.NodeClick(QStringLiteral("A35"));
  tree_->cmdEdit_Click();
  tree_->txtAccName.SetText(QStringLiteral("حساب رئيسى معدل"));
  tree_->cmdAdd_Click();
  EXPECT_EQ(text("select Sec_Level from tblAccounts where Acc_Code='35'"), QStringLiteral("3"));
}

// An account with a wide code (a parent's hundredth child) is renamed under its code; a
// wide suffix typed for a new account is still refused.
TEST_F(AccountsTree, AnAccountWithAWideCodeIsRenamedUnderItsCode) {
  AddAccount("34000100", "34", "حساب المائة", 2);
  tree_->RebuildTree();
  tree_->tvAccounts.NodeClick(QStringLiteral("A34000100"));
  tree_->cmdEdit_Click();
  // The suffix is all that follows the parent's code: 34000100 without 34 leaves 000100. Its six
  // digits pass the save below because the code is not being changed.
  EXPECT_EQ(tree_->txtChildCode.Text(), QStringLiteral("000100"));
  tree_->txtAccName.SetText(QStringLiteral("حساب المائة معدل"));
  tree_->cmdAdd_Click();
  EXPECT_EQ(CodeOf(QStringLiteral("حساب المائة معدل")), QStringLiteral("34000100"));
  tree_->CmdNew_Click();
  tree_->tvAccounts.NodeClick(QStringLiteral("A34"));
  // The same width in a new account runs into the rule of two digits.
  tree_->txtChildCode.SetText(QStringLiteral("000101"));
  tree_->txtAccName.SetText(QStringLiteral("حساب مرفوض"));
  tree_->cmdAdd_Click();
  EXPECT_EQ(answers->Last().text, QStringLiteral("كود الحساب يجب أن يكون رقمين"));
}

TEST_F(AccountsTree, SearchFindsTheFirstNodeHoldingTheText) {
  tree_->optByAccCode.SetValue(true);
  // The text sits inside 30111 and not at its start, so a match anywhere in the code counts.
  tree_->txtSearchStr.SetText(QStringLiteral("0111"));
  tree_->cmdSearch_Click();
  EXPECT_TRUE(answers->Empty());
  EXPECT_EQ(tree_->tvAccounts.SelectedKey(), QStringLiteral("A30111"));

  // In order: no text, letters in a search by code, digits in a search by name, and a proper name
  // that no account has.
  const struct {
    bool byCode;
    const char* text;
    const char* message;
  } refusals[] = {
      {true, "", "خانة كلمة البحث فارغة"},
      {true, "فرع", "خانة البحث بالكود يجب أن تحوى أرقام فقط\r\nأعد المحاولة"},
      {false, "12", "خانة البحث بالأسم يجب أن تحوى حروف فقط\r\nأعد المحاولة"},
      {false, "لا يوجد حساب بهذا الاسم", "لم يتم العثور على هذا الحساب"},
  };
  for (const auto& r : refusals) {
    (r.byCode ? tree_->optByAccCode : tree_->optByAccName).SetValue(true);
    tree_->txtSearchStr.SetText(QString::fromUtf8(r.text));
    tree_->cmdSearch_Click();
    ASSERT_FALSE(answers->Empty());
    EXPECT_EQ(answers->Last().text, QString::fromUtf8(r.message)) << r.text;
  }
  tree_->optByAccName.SetValue(true);
  tree_->txtSearchStr.SetText(QStringLiteral("مؤقت"));
  tree_->cmdSearch_Click();
  // Three names of this branch hold the text; 34 comes first in the tree, and its longer word
  // still counts as a match.
  EXPECT_EQ(tree_->tvAccounts.SelectedKey(), QStringLiteral("A34"));
}

TEST_F(AccountsTree, AnAccountWithoutItsParentShowsUnderTheRootAndTheTreeGoesOn) {
  // A parent code that names no account, and a bank branch under its bank's code.
  AddAccount("5501", "55", "حساب بلا رئيسى");
  AddAccount("13010101", "130101", "فرع بنك");
  // Its code comes after 5501, so it would be lost if building the tree stopped at an account
  // without a parent.
  AddAccount("56", "", "حساب بعدهما");
  tree_->RebuildTree();
  for (const char* key : {"A5501", "A13010101", "A56", "A340101"})
    EXPECT_TRUE(tree_->tvAccounts.Exists(QString::fromLatin1(key))) << key;
  EXPECT_TRUE(tree_->tvAccounts.NodeText(QStringLiteral("A5501")).endsWith(QStringLiteral("(الحساب الرئيسى غير موجود)")));
  // Account 56 names no parent at all, which is normal for the top level and gets no mark.
  EXPECT_FALSE(tree_->tvAccounts.NodeText(QStringLiteral("A56")).contains(QStringLiteral("غير موجود")));

  // Saved only under a parent that exists; then it hangs there, unmarked.
  tree_->tvAccounts.NodeClick(QStringLiteral("A5501"));
  tree_->cmdEdit_Click();
  // The box shows the stored parent code although no account has it, so saving unchanged is
  // refused.
  EXPECT_EQ(tree_->txtParentCode.Text(), QStringLiteral("55"));
  tree_->cmdAdd_Click();
  EXPECT_EQ(answers->Last().text, QStringLiteral("كود الحساب الرئيسى غير موجود"));
  EXPECT_EQ(CodeOf(QStringLiteral("حساب بلا رئيسى")), QStringLiteral("5501"));
  // The refused save left the form in editing, so the boxes can be corrected without another
  // cmdEdit. The new code is 34 + 02 = 3402.
  tree_->txtParentCode.SetText(QStringLiteral("34"));
  tree_->txtChildCode.SetText(QStringLiteral("02"));
  tree_->cmdAdd_Click();
  EXPECT_EQ(answers->Last().text, QStringLiteral("لقد تمت عملية الحفظ بنجاح"));
  EXPECT_EQ(CodeOf(QStringLiteral("حساب بلا رئيسى")), QStringLiteral("3402"));
  EXPECT_FALSE(tree_->tvAccounts.NodeText(QStringLiteral("A3402")).contains(QStringLiteral("غير موجود")));

  // The other one can be deleted.
  tree_->tvAccounts.NodeClick(QStringLiteral("A13010101"));
  answers->Answer(forms::vbYes);
  tree_->cmdDelete_Click();
  EXPECT_EQ(Count("select count(*) from tblAccounts where Acc_Code='13010101'"), 0);
  EXPECT_TRUE(tree_->tvAccounts.Exists(QStringLiteral("A56")));
}

TEST_F(AccountsTree, ACodeOutsideThePlanIsRefused) {
  // The first three suffixes are too short, too long and not all digits. The last two have a good
  // suffix under a parent code that no account has.
  const struct {
    const char* node;  // the parent clicked
    const char* parent;
    const char* suffix;
    const char* message;
  } cases[] = {
      {"A34", "34", "5", "كود الحساب يجب أن يكون رقمين"},
      {"A34", "34", "123", "كود الحساب يجب أن يكون رقمين"},
      {"A34", "34", "0a", "كود الحساب يجب أن يكون رقمين"},
      {"A34", "99", "01", "كود الحساب الرئيسى غير موجود"},
      {"A34", "3x", "01", "كود الحساب الرئيسى غير موجود"},
  };
  for (const auto& c : cases) {
    tree_->CmdNew_Click();
    tree_->tvAccounts.NodeClick(QString::fromLatin1(c.node));
    // Typed after the click, because the click chooses a parent itself and would replace this one.
    tree_->txtParentCode.SetText(QString::fromLatin1(c.parent));
    tree_->txtChildCode.SetText(QString::fromLatin1(c.suffix));
    tree_->txtAccName.SetText(QStringLiteral("حساب مرفوض"));
    tree_->cmdAdd_Click();
    EXPECT_EQ(answers->Last().text, QString::fromUtf8(c.message)) << c.parent << "/" << c.suffix;
    // Leaves the refused entry, so the next case starts from a fresh one.
    tree_->CmdUndo_Click();
  }
  EXPECT_EQ(Count("select count(*) from tblAccounts where Acc_Name='حساب مرفوض'"), 0);
  // An account cannot be put under one of its own.
  tree_->tvAccounts.NodeClick(QStringLiteral("A34"));
  tree_->cmdEdit_Click();
  // 3401 lies below 34, so accepting it would close a loop and cut the whole branch off from the
  // root.
  tree_->txtParentCode.SetText(QStringLiteral("3401"));
  tree_->cmdAdd_Click();
  EXPECT_EQ(answers->Last().text, QStringLiteral("لا يجوز أن يكون الحساب الرئيسى من الحسابات التابعة لهذا الحساب"));
  EXPECT_EQ(CodeOf(QStringLiteral("حسابات مؤقتة")), QStringLiteral("34"));
}

TEST_F(AccountsTree, AnAccountTheSearchFoundIsEditedAndNewKeepsTheSearch) {
  tree_->optByAccName.SetValue(true);
  tree_->txtSearchStr.SetText(QStringLiteral("فرع ثان"));
  tree_->cmdSearch_Click();
  ASSERT_EQ(tree_->tvAccounts.SelectedKey(), QStringLiteral("A30111"));
  tree_->tvAccounts.Click();  // the user clicks the node the search selected
  tree_->cmdEdit_Click();
  EXPECT_EQ(tree_->txtParentCode.Text(), QStringLiteral("301"));
  // 30111 is split at its parent's code into 301 and 11.
  EXPECT_EQ(tree_->txtChildCode.Text(), QStringLiteral("11"));
  tree_->txtAccName.SetText(QStringLiteral("فرع ثان معدل"));
  tree_->cmdAdd_Click();
  EXPECT_EQ(CodeOf(QStringLiteral("فرع ثان معدل")), QStringLiteral("30111"));

  tree_->CmdNew_Click();
  // The kind of search and its text both survive CmdNew, so the user can search on for the next
  // account.
  EXPECT_TRUE(tree_->optByAccName.Value());
  EXPECT_EQ(tree_->txtSearchStr.Text(), QStringLiteral("فرع ثان"));
}

}  // namespace
}  // namespace fenvaro::ledger::testing
