// Saving a journal entry: the checks in their order with their messages, the unbalanced
// question, the number's uniqueness, the stored header and lines, an edit, the mark of
// the prefilled spending document, and a lost connection.
#include <QCoreApplication>

#include "FrmDaily.h"
#include "FundedCommittees.h"
#include "LedgerFixture.h"
#include "ModDataBase.h"
#include "Program.h"
#include "forms/Keyboard.h"

namespace fenvaro::ledger::testing {
namespace {

const QDate kMay(2026, 5, 14);

class JournalSave : public LedgerFixture {
 protected:
  void SetUp() override {
    LedgerFixture::SetUp();
    daily_ = &forms::Form::Open<FrmDaily>();
    daily_->DTDate.SetValue(kMay);
    daily_->DTDate.LostFocus();
  }
  void TearDown() override {
    FrmDaily::WriteFaultForTests = nullptr;
    LedgerFixture::TearDown();
  }
  void Type(int row, const char* key, const QString& text) { daily_->Flex.CommitEditorText(row, daily_->Col(key), text); }
  // Lines given as account code, debit, credit; rows are added as needed.
  void Lines(const std::vector<std::array<QString, 3>>& lines) {
    int row = 1;
    for (const auto& l : lines) {
      if (row >= daily_->Flex.Rows()) daily_->CmdAddRow_Click();
      if (!l[0].isEmpty()) Type(row, "Acc_Num", l[0]);
      if (!l[1].isEmpty()) Type(row, "Mdeen", l[1]);
      if (!l[2].isEmpty()) Type(row, "Daen", l[2]);
      ++row;
    }
  }
  long long Entries() { return Count("select count(*) from tblTransHeaders where Trans_Type in (13,16)"); }
  long long LastEntry() { return Count("select max(Trans_Head_ID) from tblTransHeaders where Trans_Type in (13,16)"); }
  // Department 9 of the given type and its custody account, which the database opens for it.
  QString CustodyOfNewDepartment(const QString& name, int type) {
    exec(QStringLiteral("insert into tblDepartment (Dep_ID, Dep_Code, Dep_Name, Dep_Type) values (9, '9', N'%1', %2)")
             .arg(name)
             .arg(type));
    return text("select Acc_Code from tblAccounts where Parent_ID='010204' and RltedTblID='tblDepartment/9'");
  }
  // A new entry of the given date, lines and money type saved through the screen: the save's
  // last message.
  QString SaveNewEntry(const QDate& date, const std::vector<std::array<QString, 3>>& lines, int moneyType) {
    daily_->CmdNew_Click();
    daily_->DTDate.SetValue(date);
    daily_->DTDate.LostFocus();
    Lines(lines);
    daily_->CmbMoneyType.SetListIndex(moneyType);
    answers->Clear();
    daily_->CmdSave_Click();
    return answers->Last().text;
  }
  // A stored entry moved to another date through the screen: the save's only message.
  QString MoveEntry(long long key, const QDate& date) {
    daily_->FindRec(static_cast<int>(key));
    daily_->CmdEdit_Click();
    daily_->DTDate.SetValue(date);
    daily_->DTDate.LostFocus();
    answers->Clear();
    daily_->CmdSave_Click();
    EXPECT_EQ(answers->Messages().size(), 1u);
    return answers->Last().text;
  }
  const QString saved_ = QStringLiteral("لقد تمت عملية الحفظ بنجاح");
  const QString closedYear_ =
      QStringLiteral("عفوا لا يجوز تسجيل او تعديل او حذف قيد على حساب العهدة فى سنة مالية أقفلها قيد افتتاحى");
  FrmDaily* daily_ = nullptr;
};

TEST_F(JournalSave, TheChecksStopTheSaveInOrderWithTheirMessages) {
  struct Case {
    const char* name;
    const char* number;
    std::vector<std::array<QString, 3>> lines;
    int moneyType;
    const char* message;
  };
  const QString c = cashCode_, e = expenseCode_;
  const Case cases[] = {
      {"no number", "", {{e, "", ""}}, -1, "عفوا يرجئ إدخال رقم القيد "},
      {"an account without amount", "1", {{e, "10", ""}, {c, "", ""}}, -1, "عفوا يرجئ إستكمال باقى البيانات"},
      {"no line with an account", "1", {}, 1, "عفوا يرجئ إستكمال باقى البيانات"},
      {"amounts of nothing", "1", {{e, "0", ""}, {c, "", "0"}}, -1, "عفوا لا يجوز تسجيل قيد بدون قيمة"},
      {"no money type", "1", {{e, "10", ""}, {c, "", "10"}}, -1, "عفوا يرجى تحديد نوع المصروف"},
  };
  for (const Case& k : cases) {
    daily_->CmdNew_Click();
    daily_->TxtDlyNo1.SetText(QString::fromLatin1(k.number));
    for (size_t i = 0; i < k.lines.size(); ++i) {
      if (static_cast<int>(i) + 1 >= daily_->Flex.Rows()) daily_->CmdAddRow_Click();
      const auto& l = k.lines[i];
      Type(static_cast<int>(i) + 1, "Acc_Num", l[0]);
      if (!l[1].isEmpty()) Type(static_cast<int>(i) + 1, "Mdeen", l[1]);
      if (!l[2].isEmpty()) Type(static_cast<int>(i) + 1, "Daen", l[2]);
    }
    daily_->CmbMoneyType.SetListIndex(k.moneyType);
    answers->Clear();
    daily_->CmdSave_Click();
    ASSERT_EQ(answers->Messages().size(), 1u) << k.name;
    EXPECT_EQ(answers->Last().text, QString::fromUtf8(k.message)) << k.name;
    EXPECT_EQ(answers->Last().icon, 0) << k.name;
    EXPECT_EQ(answers->Last().caption, core::kProgramTitle) << k.name;
    EXPECT_TRUE(answers->Last().rightToLeft()) << k.name;
  }
  EXPECT_EQ(Entries(), 0);
}

TEST_F(JournalSave, LinesThatCouldNotBeStoredAsCountedAreRefused) {
  // Both amounts on one line; an amount with no account.
  Lines({{expenseCode_, "10", "10"}});
  daily_->CmbMoneyType.SetListIndex(1);
  daily_->CmdSave_Click();
  EXPECT_EQ(answers->Last().text, QStringLiteral("عفوا لا يجوز أن يحمل السطر رقم 1 مبلغا مدينا ومبلغا دائنا معا"));
  daily_->CmdNew_Click();
  Lines({{expenseCode_, "10", ""}, {"", "", "10"}});
  daily_->CmbMoneyType.SetListIndex(1);
  daily_->CmdSave_Click();
  EXPECT_EQ(answers->Last().text, QStringLiteral("عفوا السطر رقم 2 به مبلغ بدون حساب"));
  EXPECT_EQ(Entries(), 0);
}

TEST_F(JournalSave, ABalancedEntryIsStoredWithItsLinesAndTheNextOneStarts) {
  Lines({{expenseCode_, "150.25", ""}, {cashCode_, "", "100"}, {cashCode_, "", "50.25"}});
  daily_->Flex.SetTextMatrix(1, daily_->Col("Note"), QStringLiteral("  شراء أدوات  "));
  daily_->CmbMoneyType.SetListIndex(1);
  daily_->CmdSave_Click();
  EXPECT_EQ(answers->Last().text, QStringLiteral("لقد تمت عملية الحفظ بنجاح"));
  ASSERT_EQ(Entries(), 1);
  const QString id = text("select max(Trans_Head_ID) from tblTransHeaders");
  EXPECT_EQ(text("select Trans_Code || '|' || DailyCode || '|' || Trans_Type || '|' || MoneyType || '|' || User_ID "
                   "from tblTransHeaders where Trans_Head_ID=" + id),
            QStringLiteral("1|1|13|1|1"));
  EXPECT_EQ(text("select count(*) from tblTransDetailsMoney where Trans_Header_ID=" + id), QStringLiteral("3"));
  EXPECT_EQ(text("select sum(Donation_Money) from tblTransDetailsMoney where Acc_Type=0 and Trans_Header_ID=" + id),
            QStringLiteral("150.25"));
  EXPECT_EQ(text("select ReciverAcc_ID || '|' || isnull(GiverAcc_ID,'-') || '|' || Notes || '|' || Currency_Type_ID "
                   "from tblTransDetailsMoney where Acc_Type=1 and Trans_Header_ID=" + id),
            expenseCode_ + QStringLiteral("|-|شراء أدوات|1"));
  // The next entry of the month, numbered after this one.
  EXPECT_EQ(daily_->TxtModFlag.Text(), QStringLiteral("N"));
  EXPECT_EQ(daily_->TxtDlyNo1.Text(), QStringLiteral("2"));
  EXPECT_EQ(daily_->Flex.Rows(), 2);
}

TEST_F(JournalSave, AnUnbalancedEntryIsStoredOnlyAfterYes) {
  Lines({{expenseCode_, "100", ""}, {cashCode_, "", "60"}});
  daily_->CmbMoneyType.SetListIndex(1);
  // Enter on the question (its default button) is No: a reflex never stores it.
  daily_->CmdSave_Click();
  EXPECT_EQ(answers->Last().answer, forms::vbNo);
  EXPECT_EQ(Entries(), 0);
  answers->Clear();
  answers->Answer(forms::vbNo);
  daily_->CmdSave_Click();
  EXPECT_EQ(answers->Messages().size(), 1u);
  EXPECT_EQ(answers->Last().text, QStringLiteral("عفوا هذا القيد غير متوازن هل ترغب فى الاستمرار"));
  EXPECT_EQ(answers->Last().buttons, forms::vbYesNo);
  EXPECT_EQ(Entries(), 0);
  EXPECT_EQ(daily_->Flex.TextMatrix(2, daily_->Col("Daen")), QStringLiteral("60"));

  answers->Answer(forms::vbYes);
  daily_->CmdSave_Click();
  EXPECT_EQ(answers->Last().text, QStringLiteral("لقد تمت عملية الحفظ بنجاح"));
  EXPECT_EQ(Entries(), 1);
}

TEST_F(JournalSave, AmountsAreStoredAsTheChecksReadThem) {
  const QString c = cashCode_, e = expenseCode_;
  struct Case {
    const char* name;
    std::vector<std::array<QString, 3>> lines;
    const char* refusal;  // nullptr: saved
    const char* stored;   // Acc_Type:amount of each stored line, in order
  } const cases[] = {
      {"blanks in the debit cell of a credit line", {{e, "10", ""}, {c, "   ", "10"}}, nullptr, "1:10,0:10"},
      {"amounts pasted with thousands", {{e, "1,500", ""}, {c, "", "1,500"}}, nullptr, "1:1500,0:1500"},
      {"a misplaced thousands separator", {{e, "150", ""}, {c, "", "1,50"}}, "عفوا المبلغ فى السطر رقم 2 غير صحيح", ""},
  };
  for (const Case& k : cases) {
    daily_->CmdNew_Click();
    Lines(k.lines);
    daily_->CmbMoneyType.SetListIndex(1);
    const long long before = Entries();
    daily_->CmdSave_Click();
    if (k.refusal) {
      EXPECT_EQ(answers->Last().text, QString::fromUtf8(k.refusal)) << k.name;
      EXPECT_EQ(Entries(), before) << k.name;
      continue;
    }
    ASSERT_EQ(answers->Last().text, QStringLiteral("لقد تمت عملية الحفظ بنجاح")) << k.name;
    QStringList stored;
    auto rs = core::Conn.Execute(QStringLiteral(
        "select Acc_Type, Donation_Money from tblTransDetailsMoney where Trans_Header_ID="
        "(select max(Trans_Head_ID) from tblTransHeaders) order by Trans_Details_ID"));
    for (; !rs.Eof(); rs.MoveNext()) stored << rs.Fields(0).toString() + u':' + rs.Fields(1).toString();
    EXPECT_EQ(stored.join(u','), QString::fromLatin1(k.stored)) << k.name;
  }
}

TEST_F(JournalSave, ANumberIsUniqueWithinItsMonthYearAndMoneyType) {
  StoreEntry(QStringLiteral("4"), kMay, 1);
  struct Case {
    QDate date;
    int moneyType;
    bool refused;
  } cases[] = {
      {kMay, 1, true},
      {QDate(2026, 6, 1), 1, false},
      {QDate(2025, 5, 1), 1, false},
      {kMay, 0, false},
  };
  for (const Case& c : cases) {
    daily_->CmdNew_Click();
    daily_->DTDate.SetValue(c.date);
    daily_->TxtDlyNo1.SetText(QStringLiteral("4"));
    Lines({{expenseCode_, "10", ""}, {cashCode_, "", "10"}});
    daily_->CmbMoneyType.SetListIndex(c.moneyType);
    const long long before = Entries();
    daily_->CmdSave_Click();
    if (c.refused) {
      EXPECT_EQ(answers->Last().text, QStringLiteral("عفوا لقد سبق تسجيل هذا القيد من قبل"));
      EXPECT_EQ(Entries(), before);
    } else {
      EXPECT_EQ(answers->Last().text, QStringLiteral("لقد تمت عملية الحفظ بنجاح")) << c.date.toString().toStdString();
      EXPECT_EQ(Entries(), before + 1);
    }
  }
}

// The database keeps the number once in its month too: its refusal (of a row the save's own
// test could not see) is told as the test tells it, and nothing of the entry stays.
TEST_F(JournalSave, ANumberTheDatabaseRefusesIsToldAsTheChecksOwnMessage) {
  const QString taken = QStringLiteral("عفوا لقد سبق تسجيل هذا القيد من قبل");
  addRefusal(QStringLiteral("number_rule"), QStringLiteral("tblTransHeaders"), QStringLiteral("insert"), taken);
  daily_->CmdNew_Click();
  daily_->DTDate.SetValue(kMay);
  daily_->TxtDlyNo1.SetText(QStringLiteral("9"));
  Lines({{expenseCode_, "10", ""}, {cashCode_, "", "10"}});
  daily_->CmbMoneyType.SetListIndex(1);
  answers->Clear();
  daily_->CmdSave_Click();
  ASSERT_FALSE(answers->Empty());
  EXPECT_EQ(answers->Last().text, taken);
  EXPECT_EQ(answers->Messages().size(), 1u) << "the refusal alone";
  EXPECT_EQ(Entries(), 0);
  EXPECT_EQ(Count("select count(*) from tblTransDetailsMoney"), 0);
  dropRefusal(QStringLiteral("number_rule"), QStringLiteral("tblTransHeaders"));
}

TEST_F(JournalSave, AnEditKeepsItsKeyAndRewritesItsLines) {
  const long long id = StoreEntry(QStringLiteral("3"), kMay, 1, QStringLiteral("40"));
  const long long oldLines = Count("select max(Trans_Details_ID) from tblTransDetailsMoney");
  daily_->FindRec(static_cast<int>(id));
  daily_->CmdEdit_Click();
  EXPECT_EQ(daily_->TxtModFlag.Text(), QStringLiteral("E"));
  Type(1, "Mdeen", QStringLiteral("45"));
  daily_->CmdAddRow_Click();
  Type(3, "Acc_Num", cashCode_);
  Type(3, "Daen", QStringLiteral("5"));
  daily_->CmbMoneyType.SetListIndex(2);
  daily_->CmdSave_Click();
  EXPECT_EQ(answers->Last().text, QStringLiteral("لقد تمت عملية الحفظ بنجاح"));
  EXPECT_EQ(Entries(), 1);
  EXPECT_EQ(daily_->TxtID.Text(), QString::number(id));
  EXPECT_EQ(daily_->TxtModFlag.Text(), QStringLiteral("E"));
  const QString key = QString::number(id);
  EXPECT_EQ(text("select Trans_Type || '|' || MoneyType from tblTransHeaders where Trans_Head_ID=" + key),
            QStringLiteral("16|2"));
  EXPECT_EQ(Count("select count(*) from tblTransDetailsMoney where Trans_Header_ID=" + key), 3);
  EXPECT_EQ(Count("select count(*) from tblTransDetailsMoney where Trans_Details_ID<=" + QString::number(oldLines)), 0);
  EXPECT_EQ(text("select sum(Donation_Money) from tblTransDetailsMoney where Acc_Type=1 and Trans_Header_ID=" + key),
            QStringLiteral("45"));
}

// An advance a custody has spent from stays: the entry is not lowered below the spending nor
// deleted, while saving it again as it stands passes (its lines are written anew).
TEST_F(JournalSave, AnAdvanceItsCustodyHasSpentIsNeitherLoweredNorDeleted) {
  const QString custody = CustodyOfNewDepartment(QStringLiteral("إدارة العهدة"), 1);
  ASSERT_FALSE(custody.isEmpty());
  daily_->CmdNew_Click();
  Lines({{custody, QStringLiteral("1000"), QString()}, {cashCode_, QString(), QStringLiteral("1000")}});
  daily_->CmbMoneyType.SetListIndex(2);
  daily_->CmdSave_Click();
  ASSERT_EQ(answers->Last().text, QStringLiteral("لقد تمت عملية الحفظ بنجاح"));
  const long long id = Count("select max(Trans_Head_ID) from tblTransHeaders where Trans_Type in (13,16)");
  exec(QStringLiteral("insert into tblTransHeaders (Trans_Code, Trans_Date, Trans_Type, Dep_ID) values ('1', '2026-05-20', 9, 9)"));
  exec(QStringLiteral("insert into tblTransDetailsMoney (Trans_Header_ID, Donation_Money, Acc_Type) "
                      "values ((select max(Trans_Head_ID) from tblTransHeaders), 800, 1)"));
  const QString stored = "select sum(Donation_Money) from tblTransDetailsMoney where Trans_Header_ID=" + QString::number(id);
  struct Case {
    const char* amount;
    QString message;
  };
  // The custody holds what is left of the advance: 1,000 less the 800 spent.
  const QString custodyShort = QStringLiteral("عفوا رصيد العهدة لايسمح بصرف هذا المبلغ\r\nرصيد عهدة إدارة العهدة : 200.00");
  const Case cases[] = {
      {"100", custodyShort},
      {"799.9999", custodyShort},
      {"1000", QStringLiteral("لقد تمت عملية الحفظ بنجاح")},
      {"800", QStringLiteral("لقد تمت عملية الحفظ بنجاح")},
  };
  for (const Case& c : cases) {
    daily_->FindRec(static_cast<int>(id));
    daily_->CmdEdit_Click();
    Type(1, "Mdeen", QString::fromUtf8(c.amount));
    Type(2, "Daen", QString::fromUtf8(c.amount));
    answers->Clear();
    daily_->CmdSave_Click();
    EXPECT_EQ(answers->Last().text, c.message) << c.amount;
    EXPECT_EQ(answers->Messages().size(), 1u);
  }
  EXPECT_EQ(text(stored), QStringLiteral("1600"));
  daily_->FindRec(static_cast<int>(id));
  answers->Clear();
  answers->Answer(forms::vbYes);
  daily_->CmdDelete_Click();
  EXPECT_EQ(answers->Last().text, QStringLiteral("عفوا لا يجوز حذف هذا السجل لارتباطه بقيم أخرى"));
  EXPECT_EQ(Entries(), 1);
  EXPECT_EQ(Count("select count(*) from tblMoneyBalances where Below is not null"), 0);
}

// A new entry whose credit would take a custody below nothing is refused in the custody's
// words, naming the custody and what it holds; nothing of it is stored.
TEST_F(JournalSave, AnEntryThatWouldOverdrawACustodyNamesTheCustodyAndWhatItHolds) {
  const QString custody = CustodyOfNewDepartment(QStringLiteral("دار النور"), 2);
  ASSERT_FALSE(custody.isEmpty());
  daily_->CmdNew_Click();
  Lines({{custody, QStringLiteral("3000"), QString()}, {cashCode_, QString(), QStringLiteral("3000")}});
  daily_->CmbMoneyType.SetListIndex(2);
  daily_->CmdSave_Click();
  ASSERT_EQ(answers->Last().text, QStringLiteral("لقد تمت عملية الحفظ بنجاح"));
  const long long before = Entries();

  daily_->CmdNew_Click();
  Lines({{expenseCode_, QStringLiteral("3000"), QString()},
         {expenseCode_, QStringLiteral("1500"), QString()},
         {custody, QString(), QStringLiteral("4500")}});
  daily_->CmbMoneyType.SetListIndex(2);
  answers->Clear();
  daily_->CmdSave_Click();
  ASSERT_EQ(answers->Messages().size(), 1u);
  EXPECT_EQ(answers->Last().text,
            QStringLiteral("عفوا رصيد العهدة لايسمح بصرف هذا المبلغ\r\nرصيد عهدة دار النور : 3,000.00"));
  EXPECT_EQ(Entries(), before);
  EXPECT_EQ(daily_->TxtModFlag.Text(), QStringLiteral("N")) << "the entry stays as typed";
  EXPECT_EQ(Count("select count(*) from tblMoneyBalances where Below is not null"), 0);
}

// Once a custody's account is opened for the year from 1 July, a line of the account dated in
// the year before is neither written nor moved there, in the rule's words, before anything is
// written; within the open year, and for the other accounts before it, the entry saves.
TEST_F(JournalSave, ACustodysLineIsNotWrittenIntoTheYearItsOpeningClosed) {
  const QString custody = CustodyOfNewDepartment(QStringLiteral("إدارة العهدة"), 1);
  ASSERT_FALSE(custody.isEmpty());
  auto newEntry = [&](const QDate& date, const QString& debit, const QString& credit, int moneyType) {
    return SaveNewEntry(date,
                        {{debit, QStringLiteral("1000"), QString()},
                         {credit, QString(), QStringLiteral("400")},
                         {credit, QString(), QStringLiteral("600")}},
                        moneyType);
  };
  ASSERT_EQ(newEntry(QDate(2026, 7, 1), custody, cashCode_, 2), saved_);  // the opening
  ASSERT_EQ(newEntry(QDate(2026, 7, 2), cashCode_, custody, 1), saved_);  // the custody gives it back
  const long long giveBack = LastEntry();
  const long long before = Entries();

  EXPECT_EQ(newEntry(QDate(2026, 6, 30), cashCode_, custody, 1), closedYear_);
  EXPECT_EQ(answers->Messages().size(), 1u);
  EXPECT_EQ(Entries(), before);

  EXPECT_EQ(MoveEntry(giveBack, QDate(2025, 6, 30)), closedYear_);
  EXPECT_EQ(Count("select count(*) from tblTransHeaders where Trans_Date >= '2026-07-02' and Trans_Head_ID=" +
                  QString::number(giveBack)),
            1);

  EXPECT_EQ(newEntry(QDate(2026, 6, 30), expenseCode_, cashCode_, 1), saved_);
  EXPECT_EQ(newEntry(QDate(2026, 7, 3), custody, cashCode_, 1), saved_);
}

// An entry of a custody's account in the year its opening closed is not deleted, and the screen
// says why in the rule's words (not that it is linked to another document); an entry of the
// open year is deleted. A custody's opening is not moved into a later fiscal year, by the
// screen or by a statement of the user's own, while within its year it moves and a journal
// entry moves into the next year.
TEST_F(JournalSave, AClosedYearsEntryStaysAndTheOpeningKeepsItsYear) {
  const QString custody = CustodyOfNewDepartment(QStringLiteral("إدارة العهدة"), 1);
  ASSERT_FALSE(custody.isEmpty());
  const QString movedLater = QStringLiteral("عفوا لا يجوز نقل القيد الافتتاحى لحساب العهدة الى سنة مالية تالية لسنته");
  auto newEntry = [&](const QDate& date, const QString& debit, const QString& credit, int moneyType) {
    EXPECT_EQ(SaveNewEntry(date, {{debit, QStringLiteral("1000"), QString()}, {credit, QString(), QStringLiteral("1000")}}, moneyType),
              saved_);
    return LastEntry();
  };
  auto deleteEntry = [&](long long key) {
    daily_->FindRec(static_cast<int>(key));
    answers->Clear();
    answers->Answer(forms::vbYes);
    daily_->CmdDelete_Click();
    return answers->Last().text;
  };
  auto dateOf = [&](long long key) {
    return text("select Trans_Date from tblTransHeaders where Trans_Head_ID=" + QString::number(key));
  };
  const long long advance = newEntry(QDate(2026, 6, 20), custody, cashCode_, 1);
  const long long spent = newEntry(QDate(2026, 6, 25), expenseCode_, custody, 1);
  const long long opening = newEntry(QDate(2026, 7, 1), custody, cashCode_, 2);
  const long long later = newEntry(QDate(2026, 8, 1), custody, cashCode_, 1);
  ASSERT_EQ(Count("select count(*) from tblTransHeaders where Trans_Type=16 and Trans_Head_ID=" + QString::number(opening)), 1);

  for (long long key : {advance, spent}) {
    EXPECT_EQ(deleteEntry(key), closedYear_);
    EXPECT_EQ(answers->Messages().size(), 2u) << "the question and the refusal";
    EXPECT_EQ(Count("select count(*) from tblTransHeaders where Trans_Head_ID=" + QString::number(key)), 1);
  }

  EXPECT_EQ(MoveEntry(opening, QDate(2027, 7, 1)), movedLater);
  EXPECT_EQ(MoveEntry(opening, QDate(2028, 1, 5)), movedLater);
  EXPECT_EQ(dateOf(opening), QStringLiteral("01/07/2026"));
  // Past the screen: the user's own statement meets the database's rule.
  for (const char* date : {"2027-07-01", "2027-06-30 10:00:00"}) {
    QString refusal;
    try {
      conn().Execute(QStringLiteral("update tblTransHeaders set Trans_Date='%1' where Trans_Head_ID=%2")
                         .arg(QString::fromLatin1(date))
                         .arg(opening));
    } catch (const ado::Error& e) {
      refusal = e.description();
    }
    EXPECT_EQ(refusal.contains(movedLater), QString::fromLatin1(date).startsWith(QLatin1String("2027-07"))) << date << ": "
                                                                                                          << refusal.toStdString();
    conn().Execute(QStringLiteral("update tblTransHeaders set Trans_Date='2026-07-01' where Trans_Head_ID=%1").arg(opening));
  }
  EXPECT_EQ(dateOf(opening), QStringLiteral("01/07/2026"));
  // Within its year an opening moves; a journal entry moves into the next year.
  EXPECT_EQ(MoveEntry(opening, QDate(2026, 7, 5)), saved_);
  EXPECT_EQ(dateOf(opening), QStringLiteral("05/07/2026"));
  EXPECT_EQ(MoveEntry(later, QDate(2027, 7, 2)), saved_);
  EXPECT_EQ(dateOf(later), QStringLiteral("02/07/2027"));
  // The next year's carry-over is an opening of its own.
  newEntry(QDate(2027, 7, 1), custody, cashCode_, 2);

  EXPECT_EQ(deleteEntry(later), QStringLiteral("لقد تم حذف هذا السجل"));
  EXPECT_EQ(Count("select count(*) from tblTransHeaders where Trans_Head_ID=" + QString::number(later)), 0);
}

// The next year's carry-over turned into an ordinary entry at the keyboard (its money type,
// which ticks and unticks "رصيد افتتاحى") would count twice, beside the opening before it: the
// save is refused in the closed year's words, the entry stays an opening and the custody holds
// what it held.
TEST_F(JournalSave, AnOpeningIsNotSavedAsAnOrdinaryEntry) {
  const QString custody = CustodyOfNewDepartment(QStringLiteral("إدارة العهدة"), 1);
  ASSERT_FALSE(custody.isEmpty());
  auto opening = [&](const QDate& date) {
    EXPECT_EQ(SaveNewEntry(date, {{custody, QStringLiteral("1000"), QString()}, {cashCode_, QString(), QStringLiteral("1000")}},
                           kOpeningBalanceMoneyType),
              saved_);
    return LastEntry();
  };
  opening(QDate(2025, 7, 1));
  const long long carried = opening(QDate(2026, 7, 1));
  const char* held = "select CurrentValue from VWDepTotalMoney where Dest_ID=9";
  ASSERT_EQ(text(held), QStringLiteral("1000"));

  daily_->FindRec(static_cast<int>(carried));
  daily_->CmdEdit_Click();
  ASSERT_EQ(daily_->ChkOpenningRasid.Value(), forms::vbChecked);
  forms::keyboard::Press(daily_->CmbMoneyType, Qt::Key_Up);
  ASSERT_EQ(daily_->ChkOpenningRasid.Value(), forms::vbUnchecked);
  answers->Clear();
  forms::keyboard::Press(daily_->CmdSave, Qt::Key_Space);
  EXPECT_EQ(answers->Last().text, closedYear_);
  EXPECT_EQ(answers->Messages().size(), 1u);
  EXPECT_EQ(Count("select Trans_Type from tblTransHeaders where Trans_Head_ID=" + QString::number(carried)), 16);
  EXPECT_EQ(text(held), QStringLiteral("1000"));
}

TEST_F(JournalSave, OnlyThePrefilledSpendingDocumentIsMarked) {
  // The spending is a home's, whose committee has money for the year.
  exec(QStringLiteral("insert into tblDepartment (Dep_ID, Dep_Code, Dep_Name, Dep_Type) values (9, '9', N'دار النور', 2)"));
  fenvaro::testing::FundEveryCommittee(conn(), 2026);
  const long long spending = StorePermission(QStringLiteral("900"), QDate(2026, 4, 1), 9);
  const long long unrelated = StorePermission(QStringLiteral("901"), QDate(2026, 4, 1), 9);
  daily_->CmdNew_Click();
  daily_->Flex.SetRows(2);
  daily_->Flex.SetTextMatrix(1, daily_->Col("Acc_Name"), QString::number(expense_));
  daily_->Flex.SetTextMatrix(1, daily_->Col("Mdeen"), QStringLiteral("75"));
  daily_->MsrofID = static_cast<int>(spending);
  // Saved before any amount was edited: the check counts the lines, not the empty totals.
  daily_->CmbMoneyType.SetListIndex(1);
  answers->Answer(forms::vbNo);
  daily_->CmdSave_Click();
  EXPECT_EQ(answers->Last().text, QStringLiteral("عفوا هذا القيد غير متوازن هل ترغب فى الاستمرار"));
  EXPECT_EQ(daily_->TxtMdeenTotal.Text(), QStringLiteral("75.00"));
  daily_->CmdAddRow_Click();
  Type(2, "Acc_Num", cashCode_);
  Type(2, "Daen", QStringLiteral("75"));
  daily_->CmbMoneyType.SetListIndex(1);
  daily_->CmdSave_Click();
  EXPECT_EQ(answers->Last().text, QStringLiteral("لقد تمت عملية الحفظ بنجاح"));
  EXPECT_EQ(daily_->MsrofID, 0);
  EXPECT_EQ(text("select isnull(IsSk,0) from tblTransHeaders where Trans_Head_ID=" + QString::number(spending)),
            QStringLiteral("1"));
  EXPECT_EQ(text("select isnull(IsSk,0) from tblTransHeaders where Trans_Head_ID=" + QString::number(unrelated)),
            QStringLiteral("0"));
  // The prefilled line carries its account's code.
  EXPECT_EQ(text("select ReciverAcc_ID from tblTransDetailsMoney where Acc_Type=1 and Trans_Header_ID=(select "
                   "max(Trans_Head_ID) from tblTransHeaders)"),
            expenseCode_);
  // The entry names the permission it journalised: the mark stays while the entry does, and
  // goes with it.
  const QString entry = text(QStringLiteral("select max(Trans_Head_ID) from tblTransHeaders where Trans_Type in (13,16)"));
  EXPECT_EQ(text("select Trans_Head_ID_Child from tblTransHeaders where Trans_Head_ID=" + entry), QString::number(spending));
  EXPECT_ANY_THROW(exec("update tblTransHeaders set IsSk=0 where Trans_Head_ID=" + QString::number(spending)));
  exec("delete from tblTransHeaders where Trans_Head_ID=" + entry);
  EXPECT_EQ(text("select isnull(IsSk,0) from tblTransHeaders where Trans_Head_ID=" + QString::number(spending)),
            QStringLiteral("0"));
}

TEST_F(JournalSave, ALostConnectionIsOpenedAgainAndTheSaveRunOnce) {
  Lines({{expenseCode_, "10", ""}, {cashCode_, "", "10"}});
  daily_->CmbMoneyType.SetListIndex(1);
  int writes = 0;
  FrmDaily::WriteFaultForTests = [&writes] {
    if (++writes == 1) core::Conn.simulateLostConnection();
  };
  daily_->CmdSave_Click();
  EXPECT_EQ(writes, 2);
  EXPECT_EQ(answers->Last().text, QStringLiteral("لقد تمت عملية الحفظ بنجاح"));
  EXPECT_EQ(Entries(), 1);
  EXPECT_EQ(Count("select count(*) from tblTransDetailsMoney"), 2);
}

TEST_F(JournalSave, AConnectionLostAgainAfterTheRetryIsReportedAndNothingIsLost) {
  Lines({{expenseCode_, "10", ""}, {cashCode_, "", "10"}});
  daily_->CmbMoneyType.SetListIndex(1);
  const QString number = daily_->TxtDlyNo1.Text();
  int writes = 0;
  FrmDaily::WriteFaultForTests = [&writes] {
    ++writes;
    core::Conn.simulateLostConnection();
  };
  daily_->CmdSave_Click();
  EXPECT_EQ(writes, 2);  // the first try and one more, no more
  EXPECT_EQ(answers->Last().text, QStringLiteral("لقد فشلت عملية الحفظ"));
  FrmDaily::WriteFaultForTests = nullptr;
  EXPECT_EQ(Entries(), 0);
  // What the user typed is still there, in the new entry, ready to be saved again.
  EXPECT_EQ(daily_->TxtModFlag.Text(), QStringLiteral("N"));
  EXPECT_EQ(daily_->TxtID.Text(), QString());
  EXPECT_EQ(daily_->TxtDlyNo1.Text(), number);
  EXPECT_EQ(daily_->Flex.TextMatrix(2, daily_->Col("Daen")), QStringLiteral("10"));
  daily_->CmdSave_Click();
  EXPECT_EQ(answers->Last().text, QStringLiteral("لقد تمت عملية الحفظ بنجاح"));
  EXPECT_EQ(Entries(), 1);
}

// An entry of 50 lines that fails at one of them, refused by a rule of the database or cut off
// by the server: nothing of it is stored, the running sums stay as they were, the save's own
// message shows once the transaction has ended, and the entry typed is still there to be saved.
TEST_F(JournalSave, AFiftyLineEntryFailingAtAnyLineLeavesNothingWritten) {
  StoreEntry(QStringLiteral("1"), kMay);  // sums the failed saves must leave as they are
  const QString sums = QStringLiteral(
      "select count(*) || '|' || sum(Lines) || '|' || sum(Counted) || '|' || sum(DebitUnits) || '|' || "
      "sum(CreditUnits) || '|' || sum(AmountUnits) from tblMoneySums");
  const QString sumsBefore = text(sums);
  const long long linesBefore = Count(QStringLiteral("select count(*) from tblTransDetailsMoney"));
  struct Case {
    int line;
    bool cut;  // the server ends the connection at that line (else a rule refuses it)
    QString message;
  };
  const Case cases[] = {
      {1, false, QStringLiteral("عفوا لا يجوز حذف هذا السجل لارتباطه بقيم أخرى")},
      {25, false, QStringLiteral("عفوا لا يجوز حذف هذا السجل لارتباطه بقيم أخرى")},
      {50, false, QStringLiteral("عفوا لا يجوز حذف هذا السجل لارتباطه بقيم أخرى")},
      {25, true, QStringLiteral("لقد فشلت عملية الحفظ")},  // cut again on the one retry
  };
  const int accCol = daily_->Col("Acc_Name"), noteCol = daily_->Col("Note");
  for (const Case& c : cases) {
    SCOPED_TRACE(::testing::Message() << "line " << c.line << (c.cut ? ", connection cut" : ", refused"));
    if (c.cut && !fenvaro::testing::OnServer()) continue;  // the embedded engine has no connection to lose
    if (c.cut)
      fixture().ExecuteScript(QStringLiteral(
          "create function cut_line() returns trigger language plpgsql as $body$ begin "
          "if new.Notes = 'stop' then perform pg_terminate_backend(pg_backend_pid()); end if; return new; end $body$;\n"
          "create trigger cut_line before insert on tblTransDetailsMoney for each row execute function cut_line();"));
    else
      addRefusal(QStringLiteral("refuse_line"), QStringLiteral("tblTransDetailsMoney"), QStringLiteral("insert"),
                 QStringLiteral("سطر مرفوض"), QStringLiteral("new.Notes = 'stop'"));
    daily_->CmdNew_Click();
    const QString number = daily_->TxtDlyNo1.Text();
    daily_->Flex.SetRows(51);
    for (int r = 1; r <= 50; ++r) {
      daily_->Flex.SetTextMatrix(r, accCol, QString::number(r <= 25 ? expense_ : cash_));
      daily_->Flex.SetTextMatrix(r, daily_->Col(r <= 25 ? "Mdeen" : "Daen"), QStringLiteral("12.34"));
      daily_->Flex.SetTextMatrix(r, noteCol, r == c.line ? QStringLiteral("stop") : QString());
    }
    daily_->ComputeValue();
    daily_->CmbMoneyType.SetListIndex(1);
    answers->Clear();
    daily_->CmdSave_Click();
    EXPECT_EQ(answers->Last().text, c.message);
    EXPECT_FALSE(core::Conn.InTransaction());
    EXPECT_EQ(Entries(), 1);
    EXPECT_EQ(Count(QStringLiteral("select count(*) from tblTransDetailsMoney")), linesBefore);
    EXPECT_EQ(text(sums), sumsBefore);
    EXPECT_EQ(daily_->TxtModFlag.Text(), QStringLiteral("N"));
    EXPECT_EQ(daily_->TxtDlyNo1.Text(), number);
    EXPECT_EQ(daily_->Flex.TextMatrix(50, daily_->Col("Daen")), QStringLiteral("12.34"));
    if (c.cut)
      fixture().ExecuteScript(QStringLiteral("drop trigger cut_line on tblTransDetailsMoney;\ndrop function cut_line();"));
    else
      dropRefusal(QStringLiteral("refuse_line"), QStringLiteral("tblTransDetailsMoney"));
  }
  // The same entry goes through once nothing stops it, every line with its sums.
  daily_->CmdSave_Click();
  EXPECT_EQ(answers->Last().text, QStringLiteral("لقد تمت عملية الحفظ بنجاح"));
  EXPECT_EQ(Entries(), 2);
  EXPECT_EQ(Count(QStringLiteral("select count(*) from tblTransDetailsMoney")), linesBefore + 50);
  EXPECT_NE(text(sums), sumsBefore);
}

TEST_F(JournalSave, ClosingAnEntryWithChangesAsksOnceAndAnUntouchedOneClosesAtOnce) {
  const QString question = QStringLiteral("هل تريد حفظ التغييرات؟");
  const auto open = [this] {
    QCoreApplication::processEvents();  // a window closed before is gone
    daily_ = &forms::Form::Open<FrmDaily>();
    daily_->DTDate.SetValue(kMay);
    daily_->DTDate.LostFocus();
    daily_->CmdNew_Click();  // a new entry of May, as it stands untouched
  };
  const auto closed = [] { return forms::Form::Find<FrmDaily>() == nullptr; };

  // A new entry nobody typed in closes on Esc without a word.
  daily_->CmdNew_Click();
  answers->Clear();
  forms::keyboard::Press(daily_->TxtDlyNo1, Qt::Key_Escape);
  EXPECT_TRUE(closed());
  EXPECT_TRUE(answers->Empty());

  struct Case {
    const char* how;
    forms::MsgBoxResult answer;
    bool closed;
    long long stored;
  } const cases[] = {{"cancel keeps the window and its lines", forms::vbCancel, false, 0},
                     {"no drops the entry", forms::vbNo, true, 0},
                     {"yes stores it first", forms::vbYes, true, 1}};
  for (const Case& c : cases) {
    open();
    Lines({{expenseCode_, "30", ""}, {cashCode_, "", "30"}});
    daily_->CmbMoneyType.SetListIndex(1);
    answers->Clear();
    answers->Answer(c.answer);
    forms::keyboard::Press(daily_->TxtDlyNo1, Qt::Key_Escape);
    ASSERT_FALSE(answers->Empty()) << c.how;
    EXPECT_EQ(answers->Messages().front().text, question) << c.how;
    EXPECT_EQ(answers->Messages().front().buttons, forms::vbYesNoCancel) << c.how;
    EXPECT_EQ(closed(), c.closed) << c.how;
    EXPECT_EQ(Entries(), c.stored) << c.how;
    if (!c.closed) {
      EXPECT_EQ(daily_->Flex.TextMatrix(1, daily_->Col("Mdeen")), QStringLiteral("30"));
      // The window's close box asks the same, once.
      answers->Clear();
      answers->Answer(forms::vbNo);
      daily_->Window()->close();
      EXPECT_EQ(answers->Messages().size(), 1u);
      EXPECT_TRUE(closed());
    }
  }

  // An edit just saved has nothing left to ask about; a stored entry browsed neither.
  open();
  daily_->CmdLast_Click();
  daily_->CmdEdit_Click();
  Type(1, "Note", QStringLiteral("تصحيح"));
  answers->Clear();
  daily_->CmdSave_Click();
  ASSERT_EQ(answers->Last().text, QStringLiteral("لقد تمت عملية الحفظ بنجاح"));
  answers->Clear();
  daily_->CmdExit_Click();
  EXPECT_TRUE(closed());
  EXPECT_TRUE(answers->Empty());
}

}  // namespace
}  // namespace fenvaro::ledger::testing
