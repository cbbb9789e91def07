// The accounts tree as its user meets it: adding, changing a code with the accounts
// below following it, the delete refusals, the duplicate code and the search.
#include "LedgerFixture.h"
#include "ado/quote.h"
#include "frmAccountsDir.h"

namespace fenvaro::ledger::testing {
namespace {

class AccountsTree : public LedgerFixture {
 protected:
  void SetUp() override {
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
  QString CodeOf(const QString& name) {
    return Scalar(QStringLiteral("select Acc_Code from tblAccounts where Acc_Name=") + ado::sqlText(name));
  }
  QString ParentOf(const QString& name) {
    return Scalar(QStringLiteral("select Parent_ID from tblAccounts where Acc_Name=") + ado::sqlText(name));
  }
  frmAccountsDir* tree_ = nullptr;
};

TEST_F(AccountsTree, ChangingACodeCarriesItToTheAccountsBelowAndToNoneBeside) {
  tree_->tvAccounts.NodeClick(QStringLiteral("A3"));
  tree_->cmdEdit_Click();
  EXPECT_EQ(tree_->txtParentCode.Text(), QString());
  EXPECT_EQ(tree_->txtChildCode.Text(), QStringLiteral("3"));
  tree_->txtChildCode.SetText(QStringLiteral("9"));
  tree_->cmdAdd_Click();
  EXPECT_EQ(answer_->Last().text, QStringLiteral("لقد تمت عملية الحفظ بنجاح"));

  const struct {
    const char* name;
    const char* code;
    const char* parent;
  } expected[] = {
      {"حسابات نظامية", "9", ""},     {"حساب نظامى أول", "901", "9"}, {"فرع أول", "90101", "901"},
      {"فرع ثان", "90111", "901"},    {"حسابات مؤقتة", "34", ""},     {"حساب مؤقت", "3401", "34"},
      {"فرع مؤقت", "340101", "3401"},
  };
  for (const auto& e : expected) {
    EXPECT_EQ(CodeOf(QString::fromUtf8(e.name)), QString::fromLatin1(e.code)) << e.name;
    EXPECT_EQ(ParentOf(QString::fromUtf8(e.name)), QString::fromLatin1(e.parent)) << e.name;
  }
  // The tree is rebuilt with the new codes, the screen back in browsing.
  EXPECT_TRUE(tree_->tvAccounts.Exists(QStringLiteral("A90111")));
  EXPECT_FALSE(tree_->tvAccounts.Exists(QStringLiteral("A301")));
  EXPECT_EQ(tree_->TxtModFlag.Text(), QStringLiteral("R"));
  EXPECT_EQ(tree_->SelectedNodeIndex, 0);
}

TEST_F(AccountsTree, AnAccountAddedUnderTheRootHasNoParentAndItsSuffixAsCode) {
  tree_->CmdNew_Click();
  tree_->tvAccounts.NodeClick(QStringLiteral("R"));
  tree_->txtChildCode.SetText(QStringLiteral("77"));
  tree_->txtAccName.SetText(QStringLiteral("حساب جديد"));
  tree_->cmdAdd_Click();
  EXPECT_EQ(CodeOf(QStringLiteral("حساب جديد")), QStringLiteral("77"));
  EXPECT_EQ(Scalar("select count(*) from tblAccounts where Acc_Code='77' and Parent_ID is null and Sec_Level=3 "
                   "and User_ID=1"),
            QStringLiteral("1"));

  // Under an account: its code followed by the suffix.
  tree_->CmdNew_Click();
  tree_->tvAccounts.NodeClick(QStringLiteral("A301"));
  tree_->txtChildCode.SetText(QStringLiteral("05"));
  tree_->txtAccName.SetText(QStringLiteral("فرع ثالث"));
  tree_->cmdAdd_Click();
  EXPECT_EQ(CodeOf(QStringLiteral("فرع ثالث")), QStringLiteral("30105"));
  EXPECT_EQ(ParentOf(QStringLiteral("فرع ثالث")), QStringLiteral("301"));
}

TEST_F(AccountsTree, SavingRefusesMissingDataNoChoiceAndATakenCode) {
  tree_->CmdNew_Click();
  tree_->txtChildCode.SetText(QStringLiteral("05"));
  tree_->cmdAdd_Click();
  EXPECT_EQ(answer_->Last().text, QStringLiteral("توجد بيانات ناقصة"));
  EXPECT_EQ(answer_->Last().icon, forms::vbCritical);

  tree_->txtAccName.SetText(QStringLiteral("اسم"));
  tree_->SelectedNodeIndex = 0;
  tree_->cmdAdd_Click();
  EXPECT_EQ(answer_->Last().text, QStringLiteral("اختر بيان للاضافة اليه"));

  tree_->tvAccounts.NodeClick(QStringLiteral("A301"));
  tree_->txtChildCode.SetText(QStringLiteral("01"));
  tree_->txtAccName.SetText(QStringLiteral("اسم"));
  tree_->cmdAdd_Click();
  EXPECT_EQ(answer_->Last().text, QStringLiteral("كود الحساب مسجل من قبل\r\nاختر كود اخر"));
  EXPECT_EQ(answer_->Last().icon, forms::vbExclamation);
  EXPECT_EQ(tree_->txtChildCode.Text(), QString());
  EXPECT_EQ(Count("select count(*) from tblAccounts where Acc_Name='اسم'"), 0);
}

TEST_F(AccountsTree, DeleteIsRefusedForMainRecordParentAndLinkedAccounts) {
  AddAccount("35", "", "حساب رئيسى", 1);
  AddAccount("36", "", "حساب دار", 2);
  const long long linked = AddAccount("37", "", "حساب عليه قيود", 3);
  Exec(QStringLiteral("insert into tblTransHeaders (Trans_Code, Trans_Type, MoneyType, User_ID) values ('1', 13, 1, 1)"));
  Exec(QStringLiteral("insert into tblTransDetailsMoney (Trans_Header_ID, Acc_ID, Acc_Type, Donation_Money) "
                      "values ((select max(Trans_Head_ID) from tblTransHeaders), ") +
       QString::number(linked) + QStringLiteral(", 1, 5)"));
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
    answer_->Answer(forms::vbYes);
    tree_->tvAccounts.NodeClick(QString::fromLatin1(r.node));
    tree_->cmdDelete_Click();
    EXPECT_EQ(answer_->Last().text, QString::fromUtf8(r.message)) << r.node;
    EXPECT_TRUE(tree_->tvAccounts.Exists(QString::fromLatin1(r.node))) << r.node;
  }
  EXPECT_EQ(Count("select count(*) from tblAccounts where Acc_Code in ('35','36','37')"), 3);

  // An account with accounts below it cannot be deleted from the tree.
  tree_->tvAccounts.NodeClick(QStringLiteral("A301"));
  EXPECT_FALSE(tree_->cmdDelete.Enabled());
  // A leaf: the question, No keeps it, Yes deletes it.
  tree_->tvAccounts.NodeClick(QStringLiteral("A30111"));
  EXPECT_TRUE(tree_->cmdDelete.Enabled());
  answer_->Answer(forms::vbNo);
  tree_->cmdDelete_Click();
  EXPECT_EQ(answer_->Last().text, QStringLiteral("سيتم حذف هذا السجل"));
  EXPECT_EQ(Count("select count(*) from tblAccounts where Acc_Code='30111'"), 1);
  answer_->Answer(forms::vbYes);
  tree_->cmdDelete_Click();
  EXPECT_EQ(Count("select count(*) from tblAccounts where Acc_Code='30111'"), 0);
  EXPECT_FALSE(tree_->tvAccounts.Exists(QStringLiteral("A30111")));
}

TEST_F(AccountsTree, EditingAMainAccountMakesItDeletable) {
  AddAccount("35", "", "حساب رئيسى", 1);
  tree_->RebuildTree();
  tree_->tvAccounts.NodeClick(QStringLiteral("A35"));
  tree_->cmdEdit_Click();
  tree_->txtAccName.SetText(QStringLiteral("حساب رئيسى معدل"));
  tree_->cmdAdd_Click();
  EXPECT_EQ(Scalar("select Sec_Level from tblAccounts where Acc_Code='35'"), QStringLiteral("3"));
}

TEST_F(AccountsTree, SearchFindsTheFirstNodeHoldingTheText) {
  tree_->optByAccCode.SetValue(true);
  tree_->txtSearchStr.SetText(QStringLiteral("0111"));
  tree_->cmdSearch_Click();
  EXPECT_TRUE(answer_->Empty());
  EXPECT_EQ(tree_->tvAccounts.SelectedKey(), QStringLiteral("A30111"));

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
    ASSERT_FALSE(answer_->Empty());
    EXPECT_EQ(answer_->Last().text, QString::fromUtf8(r.message)) << r.text;
  }
  tree_->optByAccName.SetValue(true);
  tree_->txtSearchStr.SetText(QStringLiteral("مؤقت"));
  tree_->cmdSearch_Click();
  EXPECT_EQ(tree_->tvAccounts.SelectedKey(), QStringLiteral("A34"));
}

}  // namespace
}  // namespace fenvaro::ledger::testing
