// The transfer between safes: its checks in order, the rows it writes through the view and
// links to the header, its numbers, the custody it is tested against, what each level of
// user gives and browses, a failed write, and copies of the program transferring from one
// custody at once.
#include "CustodyFixture.h"
#include "FrmMoneyTransfair.h"
#include "LoginState.h"
#include "ModDataBase.h"
#include "forms/Form.h"

using namespace fenvaro::custody;
using fenvaro::custody::testing::CustodyRefusal;
using fenvaro::custody::testing::Staff;

namespace {

const QString kSavedMoneyTransfer = QStringLiteral("لقد تمت عملية الحفظ بنجاح");
// Only the first line of the refusal. The full message adds a second line with the custody's name
// and balance, so tests compare against CustodyRefusal or a text that includes both lines.
const QString kNoBalanceMoneyTransfer = QStringLiteral("عفوا رصيد الخزينة لا يسمح بترحيل كل هذ المبلغ");

class MoneyTransfer : public fenvaro::custody::testing::CustodyTest {
 protected:
  // Leaves the window in new mode with a complete transfer that has not been saved, so a test can
  // spoil or replace one field before calling save. The amount is passed as typed text, which
  // sends separators and decimals through the window's own reading of numbers.
  FrmMoneyTransfair& fill(long from, long to, const char* amount) {
    auto& f = open<FrmMoneyTransfair>();
    f.cmdNew_Click();
    f.DCDepFrom.SetBoundText(QString::number(from));
    f.DCDepFromEmp.SetBoundText(QString::number(Staff(from, 5)));
    f.DCDepTo.SetBoundText(QString::number(to));
    f.DCDepToEmp.SetBoundText(QString::number(Staff(to, 5)));
    f.TxtValue.SetText(QString::fromUtf8(amount));
    return f;
  }
  // A stored transfer, as another copy of the program wrote it.
  void stored(const QString& code, long from, long fromEmp, long to, const QString& amount) {
    // Writes straight to the tables, so none of the window's checks apply. That lets a test store
    // a transfer under a number, giver or employee of its choice.
    exec(QStringLiteral("insert into tblTransHeaders (Trans_Code, Trans_Date, Trans_Type, Dep_ID, Dest_ID) "
                        "values ('%1', '2026-02-01', 14, %2, %3)")
             .arg(code)
             .arg(from)
             .arg(to));
    // This is a subquery, evaluated again in each of the three inserts below. They link to the
    // right transfer only while no other header is added in between.
    const QString key = QStringLiteral("(select max(Trans_Head_ID) from tblTransHeaders)");
    // The amount is placed in the statement as it stands, so it must be a plain number without
    // separators.
    exec(QStringLiteral("insert into tblTransDetailsMoney (Trans_Header_ID, Donation_Money) values (%1, %2)").arg(key, amount));
    exec(QStringLiteral("insert into tblDetailsDep (Trans_Header_ID, Dep_Employee_ID) values (%1, %2)").arg(key).arg(fromEmp));
    exec(QStringLiteral("insert into tblDetailsDest (Trans_Header_ID, Dest_Employee_ID) values (%1, %2)")
             .arg(key)
             .arg(Staff(to, 5)));
  }
};

TEST_F(MoneyTransfer, ChecksRunInOrderWithTheirMessages) {
  advance(1, QStringLiteral("300"));
  // Number 40 is already used by a transfer, while 41 belongs to a document of another type. The
  // first must be refused as a duplicate and the second accepted at the end of the test.
  exec(QStringLiteral("insert into tblTransHeaders (Trans_Code, Trans_Type) values ('40', 14), ('41', 9)"));
  using Break = std::function<void(FrmMoneyTransfair&)>;
  struct Case {
    const char* message;
    Break breakIt;
  };
  // The order of this table is the order the checks must run in, so a new check belongs at its
  // matching place. Each entry spoils the form for one check and names the message that check
  // gives.
  const Case cases[] = {
      {"عفوا يرجى إدخال رقم الترحيل", [](auto& f) { f.txtCode.SetText(QStringLiteral(" ")); }},
      {"عفوا لقد سبق تسجيل هذا الكود من قبل", [](auto& f) { f.txtCode.SetText(QStringLiteral("40")); }},
      {"عفوا يرجى إدخال أسم الجهة المرحل منها", [](auto& f) { f.DCDepFrom.SetText(QString()); }},
      {"عفوا يرجى إدخال المسلم", [](auto& f) { f.DCDepFromEmp.SetText(QString()); }},
      {"عفوا يرجى إدخال أسم الجهة المرحل اليها", [](auto& f) { f.DCDepTo.SetText(QString()); }},
      {"عفوا يرجى إدخال أسم المستلم", [](auto& f) { f.DCDepToEmp.SetText(QString()); }},
      {"عفوا يرجى إدخال قيمة الترحيل", [](auto& f) { f.TxtValue.SetText(QStringLiteral("1,50")); }},
      {"عفوا لا يجوز ان تكون الجهة المرحل \r\nمنها هى ذاتها الجهة المرحل اليها", [](auto& f) {
         // The receiving employee moves along with the department, so the only thing wrong is that
         // giver and receiver are the same.
         f.DCDepTo.SetBoundText(QStringLiteral("1"));
         f.DCDepToEmp.SetBoundText(QString::number(Staff(1, 5)));
       }},
      {"عفوا رصيد الخزينة لا يسمح بترحيل كل هذ المبلغ\r\nرصيد عهدة الإدارة المالية : 300.00",
       [](auto& f) { f.TxtValue.SetText(QStringLiteral("300.0001")); }},
  };
  const int n = static_cast<int>(std::size(cases));
  for (int first = 0; first < n; ++first) {
    auto& f = fill(1, 2, "100");
    // Breaks the chosen check and all later ones together, so the right message appears only if
    // the checks run in table order. Some later breaks repair earlier ones: number 40 fills the
    // blank code, and choosing department 1 fills the emptied receiver. The chosen break is
    // therefore applied a second time after the loop.
    for (int k = first; k < n; ++k) cases[k].breakIt(f);
    // Breaking a later check must not mend an earlier one.
    cases[first].breakIt(f);
    EXPECT_EQ(save(f), QString::fromUtf8(cases[first].message)) << first + 1;
    // A single message shows that saving stops at the first failed check.
    EXPECT_EQ(answers->Messages().size(), 1u) << first + 1;
    EXPECT_EQ(f.TxtModFlag.Text(), QStringLiteral("N")) << first + 1;
    // Drops the spoiled entry, so the next round fills a new one.
    f.CmdUndo_Click();
  }
  // The one transfer counted is number 40 from the setup, so none of the spoiled forms was
  // written.
  EXPECT_EQ(count(QStringLiteral("tblTransHeaders where Trans_Type=14")), 1);
  // The number of a document of another kind is free; the whole custody may go.
  auto& f = fill(1, 2, "300");
  f.txtCode.SetText(QStringLiteral("41"));
  // The full 300 of a custody of 300 may go, while 300.0001 was refused above: the limit itself is
  // allowed.
  EXPECT_EQ(save(f), kSavedMoneyTransfer);
  EXPECT_EQ(currentValue(1), QStringLiteral("0"));
  EXPECT_EQ(currentValue(2), QStringLiteral("300"));
}

TEST_F(MoneyTransfer, ATransferIsOneRowOfTheViewLinkedToItsHeader) {
  advance(1, QStringLiteral("1000"));
  auto& f = fill(1, 2, "1,200.75");
  EXPECT_EQ(f.txtCode.Text(), QStringLiteral("1")) << "the first transfer ever";
  // The thousands separator is accepted on entry, and the stored amount checked below is the plain
  // 1000. The earlier 1,200.75 is never saved.
  f.TxtValue.SetText(QStringLiteral("1,000"));
  f.DTPick.SetValue(QDate(2026, 4, 2));
  f.txtNotes.SetText(QStringLiteral(" عهدة شهر ابريل "));
  ASSERT_EQ(save(f), kSavedMoneyTransfer);
  const QString key = text(QStringLiteral("select Trans_Head_ID from tblTransHeaders where Trans_Type=14"));
  EXPECT_EQ(f.TxtID.Text(), key);
  EXPECT_EQ(f.TxtModFlag.Text(), QStringLiteral("R"));
  EXPECT_TRUE(f.CmdEdit.Enabled());
  auto h = conn().Execute(QStringLiteral("select * from tblTransHeaders where Trans_Head_ID=") + key);
  EXPECT_EQ(h("Trans_Code").toString(), QStringLiteral("1"));
  EXPECT_EQ(h("Dep_ID").toString(), QStringLiteral("1"));
  EXPECT_EQ(h("Dest_ID").toString(), QStringLiteral("2"));
  EXPECT_EQ(h("Notes_Money").toString(), QStringLiteral("عهدة شهر ابريل"));
  EXPECT_EQ(h("Trans_Date").Value().toDateTime().date(), QDate(2026, 4, 2));
  EXPECT_EQ(text(QStringLiteral("select Donation_Money from tblTransDetailsMoney where Trans_Header_ID=") + key),
            QStringLiteral("1000"));
  EXPECT_EQ(text(QStringLiteral("select Dep_Employee_ID from tblDetailsDep where Trans_Header_ID=") + key).toLong(),
            Staff(1, 5));
  EXPECT_EQ(text(QStringLiteral("select Dest_Employee_ID from tblDetailsDest where Trans_Header_ID=") + key).toLong(),
            Staff(2, 5));
  // The money row is written through the view and then linked to its header; a row without a
  // header would mean the link was missed.
  EXPECT_EQ(count(QStringLiteral("tblTransDetailsMoney where Trans_Header_ID is null")), 0);
  EXPECT_EQ(currentValue(1), QStringLiteral("0"));

  // Saved again unchanged: the custody it already counts gives it back.
  f.CmdEdit_Click();
  // The custody shows 0 at this point, because this same transfer took its 1000. Saving works only
  // if the check adds the transfer's stored amount back: 0 + 1000 covers 1000.
  EXPECT_EQ(save(f), kSavedMoneyTransfer);
  f.CmdEdit_Click();
  f.TxtValue.SetText(QStringLiteral("1000.0001"));
  // With its own amount added back the limit is 1000, so 1000.0001 is refused. The message still
  // reports the custody as it stands, 0.00, without that addition.
  EXPECT_EQ(save(f), CustodyRefusal(kNoBalanceMoneyTransfer, "الإدارة المالية", "0.00"));
  f.CmdUndo_Click();
  // Numbers go on from the largest of every department's transfers; "New" keeps the date.
  stored(QStringLiteral("7"), 2, Staff(2, 5), 1, QStringLiteral("10"));
  f.cmdNew_Click();
  // Department 1's own last number is 1, but department 2 has used 7, so the next one offered is
  // 8.
  EXPECT_EQ(f.txtCode.Text(), QStringLiteral("8"));
  EXPECT_EQ(f.DTPick.Value(), QDate(2026, 4, 2));
  f.CmdUndo_Click();
  // "تحديث" keeps both employees chosen.
  f.CmdFrist_Click();
  f.CmdUpdate_Click();
  EXPECT_EQ(f.DCDepFromEmp.BoundText().toLong(), Staff(1, 5));
  EXPECT_EQ(f.DCDepToEmp.BoundText().toLong(), Staff(2, 5));
  // A giving department whose custody account is taken away still holds what it was given,
  // as the money rule counts it, and no more.
  exec(QStringLiteral("update tblAccounts set RltedTblID='none' where RltedTblID='tblDepartment/2' and Parent_ID='010204'"));
  // Department 2 received 1000 and gave 10 back, which leaves 990. The amount tried first is over
  // that by one ten-thousandth.
  auto& g = fill(2, 1, "990.0001");
  EXPECT_EQ(save(g), CustodyRefusal(kNoBalanceMoneyTransfer, "إدارة المشتريات", "990.00"));
  // The refused form keeps its entries, so correcting the amount is enough to save it.
  g.TxtValue.SetText(QStringLiteral("990"));
  EXPECT_EQ(save(g), kSavedMoneyTransfer);
}

TEST_F(MoneyTransfer, EachLevelGivesAndBrowsesWhatItMay) {
  // The amounts are 0, so no custody needs an advance first. The three transfers differ in giver:
  // the user's own employee, a colleague in the same department, and another department.
  stored(QStringLiteral("1"), 1, Staff(1, 5), 2, QStringLiteral("0"));
  stored(QStringLiteral("2"), 1, Staff(1, 1), 2, QStringLiteral("0"));
  stored(QStringLiteral("3"), 2, Staff(2, 5), 1, QStringLiteral("0"));
  struct Case { const char* level; bool depFixed; bool empFixed; QStringList browsed; };
  const Case cases[] = {{"1", false, false, {"1", "2", "3"}}, {"2", true, false, {"1", "2"}}, {"3", true, true, {"1"}}};
  for (const Case& c : cases) {
    // These four values are shared by the whole program and must be set before the window opens,
    // since its locked fields are checked straight after opening.
    fenvaro::core::CurrentUserID = QStringLiteral("2");
    fenvaro::core::CurrentSecLevel = QString::fromLatin1(c.level);
    fenvaro::core::CurrentDepID = QStringLiteral("1");
    fenvaro::core::CurrentEmpID = QString::number(Staff(1, 5));
    auto& f = open<FrmMoneyTransfair>();
    EXPECT_EQ(!f.DCDepFrom.Enabled(), c.depFixed) << c.level;
    EXPECT_EQ(!f.DCDepFromEmp.Enabled(), c.empFixed) << c.level;
    // The arrows walk the transfers the level may see, from the first to the last.
    QStringList browsed;
    f.CmdFrist_Click();
    // At the last transfer, moving next leaves the same key on screen, and that ends the walk. At
    // level 2 it collects 1 and 2, then stays on 2 and stops. An empty screen gives an empty list,
    // which fails the comparison below.
    for (QString shown; f.TxtID.Text() != shown; f.CmdNext_Click()) {
      shown = f.TxtID.Text();
      browsed << f.txtCode.Text();
    }
    EXPECT_EQ(browsed, c.browsed) << c.level;
    f.cmdNew_Click();
    EXPECT_EQ(f.TxtModFlag.Text(), QStringLiteral("N")) << "the window asks no right of its own";
    if (c.depFixed) {
      EXPECT_EQ(f.DCDepFrom.BoundText(), QStringLiteral("1")) << c.level;
    }
    if (c.empFixed) {
      EXPECT_EQ(f.DCDepFromEmp.BoundText().toLong(), Staff(1, 5)) << c.level;
    }
    f.CmdUndo_Click();
    // The window must be opened anew for the next level to take effect on its fields.
    f.Unload();
  }
}

TEST_F(MoneyTransfer, AFailedWriteSaysSoAndTheWindowGoesOnWorking) {
  advance(1, QStringLiteral("100"));
  stored(QStringLiteral("1"), 1, Staff(1, 5), 2, QStringLiteral("20"));
  // Makes the receiver's row fail, so the save breaks with other parts of the transfer possibly
  // already written. The count of one transfer below shows that no header stays behind.
  addRefusal(QStringLiteral("refuse_receiver"), QStringLiteral("tblDetailsDest"), QStringLiteral("insert"), QStringLiteral("no"));
  auto& f = fill(1, 2, "50");
  EXPECT_EQ(save(f), QStringLiteral("لقد فشلت عملية الحفظ"));
  EXPECT_EQ(f.TxtModFlag.Text(), QStringLiteral("N"));
  // After the failure the entry is still in new mode with its amount in place, so the same form
  // can be saved again once the cause is gone.
  EXPECT_EQ(f.TxtValue.Text(), QStringLiteral("50.00"));
  EXPECT_EQ(count(QStringLiteral("tblTransHeaders where Trans_Type=14")), 1);
  dropRefusal(QStringLiteral("refuse_receiver"), QStringLiteral("tblDetailsDest"));
  EXPECT_EQ(save(f), kSavedMoneyTransfer);
  f.CmdFrist_Click();
  EXPECT_FALSE(f.txtCode.Text().isEmpty()) << "moving still works";
  EXPECT_GT(f.TxtID.Text().toLong(), 0);
  // A transfer whose receiver has spent it cannot be taken back; one that can is deleted,
  // and with the last one gone the screen is empty.
  exec(QStringLiteral("insert into tblTransHeaders (Trans_Code, Trans_Type, Dep_ID) values ('1', 9, 2)"));
  // Department 2 holds 20 + 50 = 70 and spends all of it, so taking back either transfer would
  // leave its custody below nothing.
  exec(QStringLiteral("insert into tblTransDetailsMoney (Trans_Header_ID, Donation_Money, Acc_Type) "
                      "values ((select max(Trans_Head_ID) from tblTransHeaders), 70, 1)"));
  f.CmdLast_Click();
  // The reply is queued before the deletion, which asks for confirmation while it runs.
  answers->Answer(forms::vbYes);
  f.CmdDelete_Click();
  EXPECT_EQ(lastText(), QStringLiteral("عفوا لا يجوز حذف هذا السجل لارتباطه بقيم أخرى"));
  exec(QStringLiteral("delete from tblTransHeaders where Trans_Type=9"));
  // With the spending removed, both transfers can be deleted. Each round goes to the last one
  // again and clears the earlier messages, so the text checked belongs to this deletion.
  for (int i = 0; i < 2; ++i) {
    f.CmdLast_Click();
    answers->Clear();
    answers->Answer(forms::vbYes);
    f.CmdDelete_Click();
    EXPECT_EQ(lastText(), QStringLiteral("لقد تم حذف هذا السجل"));
  }
  EXPECT_TRUE(f.txtCode.Text().isEmpty());
  // Both amounts have come back to the giver: 30 + 50 + 20 = 100.
  EXPECT_EQ(currentValue(1), QStringLiteral("100"));
}

// A transfer its receiver has spent from keeps what the spending relies on: neither lowered
// below it nor deleted; the giver's custody and the receiver's stay as they were.
TEST_F(MoneyTransfer, ATransferItsReceiverSpentIsNotLoweredBelowTheSpending) {
  advance(1, QStringLiteral("300"));
  auto& f = fill(1, 2, "300");
  ASSERT_EQ(save(f), kSavedMoneyTransfer);
  exec(QStringLiteral("insert into tblTransHeaders (Trans_Code, Trans_Date, Trans_Type, Dep_ID) values ('1', '2026-03-01', 9, 2)"));
  exec(QStringLiteral("insert into tblTransDetailsMoney (Trans_Header_ID, Donation_Money, Acc_Type) "
                      "values ((select max(Trans_Head_ID) from tblTransHeaders), 250, 1)"));
  struct Case {
    const char* amount;
    long receiver;
    QString message;
  };
  // The receiver's custody holds what is left of the transfer: 300 less the 250 spent.
  const QString receiverShort = QStringLiteral("عفوا رصيد الخزينة لا يسمح بترحيل كل هذ المبلغ\r\nرصيد عهدة %1 : 50.00")
                                    .arg(text(QStringLiteral("select Dep_Name from tblDepartment where Dep_ID=2")));
  // The first two amounts fall short of the 250 already spent, the second by only 0.0001, and the
  // message names the receiver's custody. The third exceeds what the giver can cover, 0 plus the
  // 300 being edited, so the message names the giver's.
  const Case cases[] = {
      {"100", 2, receiverShort},
      {"249.9999", 2, receiverShort},
      {"300.0001", 2, CustodyRefusal(kNoBalanceMoneyTransfer, "الإدارة المالية", "0.00")},
  };
  for (const Case& c : cases) {
    f.CmdLast_Click();
    f.CmdEdit_Click();
    f.TxtValue.SetText(QString::fromUtf8(c.amount));
    f.DCDepTo.SetBoundText(QString::number(c.receiver));
    f.DCDepToEmp.SetBoundText(QString::number(Staff(c.receiver, 5)));
    EXPECT_EQ(save(f), c.message) << c.amount;
    EXPECT_EQ(answers->Messages().size(), 1u);
    f.CmdUndo_Click();
    // Checked after each refusal, so a change that was partly kept would show up in the round that
    // caused it.
    EXPECT_EQ(currentValue(1), QStringLiteral("0"));
    EXPECT_EQ(currentValue(2), QStringLiteral("50"));
  }
  EXPECT_EQ(text(QStringLiteral("select Dest_ID from tblTransHeaders where Trans_Type=14")), QStringLiteral("2"));
  f.CmdLast_Click();
  answers->Clear();
  answers->Answer(forms::vbYes);
  f.CmdDelete_Click();
  EXPECT_EQ(lastText(), QStringLiteral("عفوا لا يجوز حذف هذا السجل لارتباطه بقيم أخرى"));
  EXPECT_EQ(currentValue(2), QStringLiteral("50"));
  // Lowered to what was spent, it is saved.
  f.CmdLast_Click();
  f.CmdEdit_Click();
  // Exactly what was spent is the lowest amount allowed: the giver gets 50 back and the receiver
  // is left with 0.
  f.TxtValue.SetText(QStringLiteral("250"));
  EXPECT_EQ(save(f), kSavedMoneyTransfer);
  EXPECT_EQ(currentValue(1), QStringLiteral("50"));
  EXPECT_EQ(currentValue(2), QStringLiteral("0"));
}

// Eight copies each transfer 200 out of a custody of 1000 at the same moment.
TEST_F(MoneyTransfer, CopiesTransferringFromOneCustodyAtOnceNeverOverdrawIt) {
  advance(1, QStringLiteral("1000"));
  const auto [saved, refused] = savedAndRefusedAtOnce<FrmMoneyTransfair>(
      [&](int copy) -> FrmMoneyTransfair& {
        auto& f = fill(1, 2, "200");
        // Each copy needs a number of its own. With a shared one, a copy could be refused as a
        // duplicate, and the test would no longer be about the balance.
        f.txtCode.SetText(QString::number(100 + copy));
        return f;
      },
      kNoBalanceMoneyTransfer);
  // 1000 / 200 = 5 transfers fit and the other three must be refused for lack of balance. A sixth
  // success would mean that two copies had relied on the same money.
  EXPECT_EQ(saved, 5);
  EXPECT_EQ(refused, 3);
  EXPECT_EQ(currentValue(1), QStringLiteral("0"));
  EXPECT_EQ(currentValue(2), QStringLiteral("1000"));
}

}  // namespace
