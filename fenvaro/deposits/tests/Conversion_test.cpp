// The conversion of dollars at a bank account into pounds: its checks, its two lines, the
// exact local amount, the balance test with an edit giving back its own amount, the number
// proposed, and eight copies converting from one balance at once.
#include <algorithm>

#include "CopiesAtOnce.h"
#include "DepositsFixture.h"
#include "Amounts.h"
#include "FrmMoneyExchange.h"
#include "forms/Form.h"
#include "forms/Keyboard.h"
#include "forms/MsgBox.h"

using fenvaro::deposits::FrmMoneyExchange;

namespace {

const QString kSaved = QStringLiteral("لقد تمت عملية الحفظ بنجاح");
const QString kAmountNoNumber = QStringLiteral("عفوا قيمة التحويل المكتوبة ليست رقما: اكتبها بالأرقام وحدها");
const QString kShort = QStringLiteral("عفوا الرصيد الحالى لا يسمح بتحويل كل هذ المبلغ");
// The balance's refusal: the screen's words, then the account and what it holds in the
// currency converted.
QString Short(const char* account, const char* holds) {
  return kShort + QStringLiteral("\r\nرصيد حساب البنك %1 : %2 دولار أمريكى").arg(QString::fromLatin1(account), QString::fromLatin1(holds));
}

class Conversion : public DepositsTest {
 protected:
  FrmMoneyExchange& newConversion(const QString& amount, const QString& rate, long account = 1) {
    auto& f = open<FrmMoneyExchange>();
    f.cmdNew_Click();
    f.DCBankName.SetBoundText(QString::number(account));
    f.DCombBankBranch.SetBoundText(QString::number(account));
    f.DCBankAccount.SetBoundText(QString::number(account));
    f.DCombCurrency.SetBoundText(QStringLiteral("2"));
    f.TxtValue.SetText(amount);
    f.TxtExchang.SetText(rate);
    return f;
  }
};

TEST_F(Conversion, LocalAmountIsExactToFourDecimals) {
  struct Case { const char* amount; const char* rate; const char* local; };
  // Shown with its thousands grouped and at least two decimals.
  const Case cases[] = {{"2500.55", "18.35", "45,885.0925"}, {"100", "7.5", "750.00"}, {"0.0001", "0.5", "0.0001"},
                        {"1,000", "30.8", "30,800.00"}};
  for (const Case& c : cases) {
    auto& f = newConversion(QString::fromLatin1(c.amount), QString::fromLatin1(c.rate));
    EXPECT_EQ(f.TxtExchangeValue.Text(), QString::fromLatin1(c.local)) << c.amount << " x " << c.rate;
  }
}

TEST_F(Conversion, SavesAForeignLineOutAndALocalLineIn) {
  addMoney(1, QStringLiteral("3000"), 2);
  auto& f = newConversion(QStringLiteral("2500.55"), QStringLiteral("18.35"));
  EXPECT_EQ(f.txtCode.Text(), QStringLiteral("1"));
  EXPECT_EQ(f.txtRasied.Text(), QStringLiteral("3,000.00")) << "the balance with its thousands grouped";
  EXPECT_FALSE(f.TxtMoneyMean.Text().isEmpty());
  EXPECT_TRUE(f.TxtMoneyMean.Text().endsWith(QStringLiteral(" جنيه مصرى")));
  f.cmdSave_Click();
  ASSERT_EQ(lastText(), kSaved);
  EXPECT_EQ(f.TxtModFlag.Text(), QStringLiteral("R"));
  const QString head = f.TxtID.Text();
  EXPECT_EQ(text(QStringLiteral("select Trans_Type from tblTransHeaders where Trans_Head_ID=") + head), QStringLiteral("15"));
  EXPECT_EQ(rows(QStringLiteral("select Donation_Money, Currency_Type_ID, ExchangeValue, Bank_Account_ID "
                                "from tblTransDetailsMoney where ExchangeType=2 and Trans_Header_ID=") + head),
            QStringLiteral("2500.55/2/18.35/1"));
  EXPECT_EQ(rows(QStringLiteral("select Donation_Money, Currency_Type_ID, ExchangeValue "
                                "from tblTransDetailsMoney where ExchangeType=1 and Trans_Header_ID=") + head),
            QStringLiteral("45885.0925/1/null"));
  EXPECT_EQ(balance(1, 2), QStringLiteral("499.45"));
  EXPECT_EQ(balance(1, 1), QStringLiteral("45885.0925"));
  EXPECT_EQ(f.txtRasied.Text(), QStringLiteral("499.45")) << "the balance after the save";
  // Shown again, the conversion is what was stored.
  f.cmdNew_Click();
  EXPECT_EQ(f.txtCode.Text(), QStringLiteral("2"));
  f.CmdUndo_Click();
  f.CmdFrist_Click();
  EXPECT_EQ(f.TxtValue.Text(), QStringLiteral("2,500.55"));
  EXPECT_EQ(f.TxtExchangeValue.Text(), QStringLiteral("45,885.0925"));
}

// The rate keeps the six places typed: the local amount is the exact product rounded once,
// the stored rate is the rate typed, and both come back as typed.
TEST_F(Conversion, ARateKeepsItsSixPlacesAndTheLocalAmountIsTheExactProduct) {
  addMoney(1, QStringLiteral("2000000"), 2);
  struct Case { const char* amount; const char* rate; const char* local; long long rateMillionths; };
  const Case cases[] = {{"1,000,000", "0.123456", "123456", 123456}, {"123.4567", "47.123456", "5817.7064", 47123456}};
  for (const Case& c : cases) {
    auto& f = newConversion(QString::fromLatin1(c.amount), QString::fromLatin1(c.rate));
    // Shown grouped; stored exact.
    EXPECT_EQ(f.TxtExchangeValue.Text(), fenvaro::core::GroupedAmount(*vb::Currency::parse(QString::fromLatin1(c.local)), 2)) << c.rate;
    f.cmdSave_Click();
    ASSERT_EQ(lastText(), kSaved) << c.rate;
    const QString head = f.TxtID.Text();
    EXPECT_EQ(rows(QStringLiteral("select Donation_Money from tblTransDetailsMoney where ExchangeType=1 and Trans_Header_ID=") + head),
              QString::fromLatin1(c.local));
    EXPECT_EQ(text(QStringLiteral("select CAST(ROUND(ExchangeValue * 1000000, 0) AS INTEGER) from tblTransDetailsMoney "
                                  "where ExchangeType=2 and Trans_Header_ID=") + head),
              QString::number(c.rateMillionths));
    f.FindRec(head.toLong());
    EXPECT_EQ(f.TxtExchang.Text(), QString::fromLatin1(c.rate)) << "shown again as typed";
    EXPECT_EQ(f.TxtExchangeValue.Text(), fenvaro::core::GroupedAmount(*vb::Currency::parse(QString::fromLatin1(c.local)), 2));
  }
}

// The checks in their order, with the balance of 1000 dollars: each case is one save.
TEST_F(Conversion, ChecksRefuseInTheirOrder) {
  addMoney(1, QStringLiteral("1000"), 2);
  struct Case { const char* what; std::function<void(FrmMoneyExchange&)> change; QString message; };
  const Case cases[] = {
      {"no number", [](FrmMoneyExchange& f) { f.txtCode.SetText(QString()); }, QStringLiteral("عفوا يرجى إدخال رقم التحويل")},
      {"no bank", [](FrmMoneyExchange& f) { f.DCBankName.SetBoundText(QString()); }, QStringLiteral("عفوا يرجى إدخال أسم البنك")},
      {"no currency", [](FrmMoneyExchange& f) { f.DCombCurrency.SetBoundText(QString()); }, QStringLiteral("عفوا يرجى إدخال أسم العملة")},
      {"no amount", [](FrmMoneyExchange& f) { f.TxtValue.SetText(QString()); }, QStringLiteral("عفوا يرجى إدخال قيمة التحويل")},
      {"amount no number", [](FrmMoneyExchange& f) { f.TxtValue.SetText(QStringLiteral("1.2.3")); }, kAmountNoNumber},
      {"amount with a letter", [](FrmMoneyExchange& f) { f.TxtValue.SetText(QStringLiteral("300س1")); }, kAmountNoNumber},
      {"no rate", [](FrmMoneyExchange& f) { f.TxtExchang.SetText(QString()); }, QStringLiteral("عفوا يرجى إدخال سعر الصرف")},
      {"zero rate", [](FrmMoneyExchange& f) { f.TxtExchang.SetText(QStringLiteral("0")); }, QStringLiteral("عفوا يرجى إدخال سعر الصرف")},
      {"an amount below nothing", [](FrmMoneyExchange& f) { f.TxtValue.SetText(QStringLiteral("-1000")); }, QStringLiteral("عفوا يرجى إدخال قيمة التحويل")},
      {"an amount of nothing", [](FrmMoneyExchange& f) { f.TxtValue.SetText(QStringLiteral("0")); }, QStringLiteral("عفوا يرجى إدخال قيمة التحويل")},
      {"a rate below nothing", [](FrmMoneyExchange& f) { f.TxtExchang.SetText(QStringLiteral("-30")); }, QStringLiteral("عفوا يرجى إدخال سعر الصرف")},
      {"a rate of seven places", [](FrmMoneyExchange& f) { f.TxtExchang.SetText(QStringLiteral("30.1234567")); }, QStringLiteral("عفوا يرجى إدخال سعر الصرف")},
      {"above the balance", [](FrmMoneyExchange& f) { f.TxtValue.SetText(QStringLiteral("1000.01")); },
       Short("100-200", "1,000.00")},
  };
  for (const Case& c : cases) {
    auto& f = newConversion(QStringLiteral("100"), QStringLiteral("30"));
    c.change(f);
    answers->Clear();
    f.cmdSave_Click();
    EXPECT_EQ(lastText(), c.message) << c.what;
    EXPECT_EQ(answers->Last().icon, 0) << c.what << ": no icon";
    EXPECT_EQ(f.TxtModFlag.Text(), QStringLiteral("N")) << c.what;
    f.CmdUndo_Click();
  }
  EXPECT_EQ(count(QStringLiteral("tblTransHeaders where Trans_Type=15")), 0);
  // The whole balance may go; another account has nothing in dollars.
  auto& f = newConversion(QStringLiteral("1000"), QStringLiteral("30"));
  f.cmdSave_Click();
  EXPECT_EQ(lastText(), kSaved);
  auto& g = newConversion(QStringLiteral("1"), QStringLiteral("30"), 2);
  g.cmdSave_Click();
  EXPECT_EQ(lastText(), Short("300-400", "0.00"));
}

// An edit gives back its own stored amount while it keeps its account and currency.
TEST_F(Conversion, AnEditGivesBackItsOwnAmount) {
  addMoney(1, QStringLiteral("1000"), 2);
  auto& f = newConversion(QStringLiteral("800"), QStringLiteral("30"));
  f.cmdSave_Click();
  ASSERT_EQ(lastText(), kSaved);
  f.CmdEdit_Click();
  f.cmdSave_Click();
  EXPECT_EQ(lastText(), kSaved) << "saved again unchanged";
  f.CmdEdit_Click();
  f.TxtValue.SetText(QStringLiteral("1000"));
  f.cmdSave_Click();
  EXPECT_EQ(lastText(), kSaved);
  f.CmdEdit_Click();
  f.TxtValue.SetText(QStringLiteral("1000.5"));
  f.cmdSave_Click();
  EXPECT_EQ(lastText(), Short("100-200", "0.00"));
  EXPECT_EQ(balance(1, 2), QStringLiteral("0"));
  EXPECT_EQ(count(QStringLiteral("tblTransDetailsMoney m join tblTransHeaders h on h.Trans_Head_ID=m.Trans_Header_ID "
                                 "where h.Trans_Type=15")), 2);
}

TEST_F(Conversion, ProposesTheNextNumberAndRefusesATakenOne) {
  for (const char* code : {"1", "2", "7", "12"})
    exec(QStringLiteral("insert into tblTransHeaders (Trans_Code, Trans_Type) values ('%1', 15)").arg(QString::fromLatin1(code)));
  exec(QStringLiteral("insert into tblTransHeaders (Trans_Code, Trans_Type) values ('40', 11)"));
  addMoney(1, QStringLiteral("1000"), 2);
  auto& f = newConversion(QStringLiteral("10"), QStringLiteral("30"));
  EXPECT_EQ(f.txtCode.Text(), QStringLiteral("13"));
  f.txtCode.SetText(QStringLiteral("7"));
  f.cmdSave_Click();
  EXPECT_EQ(lastText(), QStringLiteral("عفوا لقد سبق تسجيل هذا الكود من قبل"));
  f.txtCode.SetText(QStringLiteral("40"));
  f.cmdSave_Click();
  EXPECT_EQ(lastText(), kSaved) << "a number of another kind of document is free";
}

// A number typed in Arabic-Indic digits is stored as the number it is, not as other text; it
// is typed over the number proposed, which stands selected.
TEST_F(Conversion, ANumberTypedInArabicDigitsIsStoredInDigits) {
  addMoney(1, QStringLiteral("1000"), 2);
  auto& f = newConversion(QStringLiteral("10"), QStringLiteral("30"));
  ASSERT_EQ(f.txtCode.Text(), QStringLiteral("1"));
  forms::keyboard::Type(f.txtCode, QStringLiteral("٧٥"));
  EXPECT_EQ(f.txtCode.Text(), QStringLiteral("75"));
  f.cmdSave_Click();
  ASSERT_EQ(lastText(), kSaved);
  EXPECT_EQ(count(QStringLiteral("tblTransHeaders where Trans_Type=15 and Trans_Code='75'")), 1);
}

// The database itself refuses a conversion line that overdraws the account.
TEST_F(Conversion, TheDatabaseRefusesAnOverdrawingLine) {
  addMoney(1, QStringLiteral("100"), 2);
  exec(QStringLiteral("insert into tblTransHeaders (Trans_Code, Trans_Type) values ('9', 15)"));
  const QString head = text(QStringLiteral("select max(Trans_Head_ID) from tblTransHeaders"));
  const QString line = QStringLiteral("insert into tblTransDetailsMoney (Trans_Header_ID, Donation_Money, Currency_Type_ID, "
                                      "Bank_ID, Bank_Branch_ID, Bank_Account_ID, ExchangeType, ExchangeValue) values (%1, %2, 2, 1, 1, 1, 2, 30)");
  EXPECT_ANY_THROW(conn().Execute(line.arg(head, QStringLiteral("100.5"))));
  EXPECT_NO_THROW(conn().Execute(line.arg(head, QStringLiteral("100"))));
  EXPECT_EQ(balance(1, 2), QStringLiteral("0"));
}

// A conversion's line changed in place by a statement meets the same rule: a change that
// takes more than the account holds is refused and leaves the line as it was; one that takes
// no more passes, even from an account already below nothing.
TEST_F(Conversion, TheDatabaseRefusesAnEditedLineThatOverdraws) {
  addMoney(1, QStringLiteral("100"), 2);
  addMoney(2, QStringLiteral("50"), 2);
  addMoney(1, QStringLiteral("40"), 3);
  exec(QStringLiteral("insert into tblTransHeaders (Trans_Code, Trans_Type) values ('9', 15)"));
  const QString head = text(QStringLiteral("select max(Trans_Head_ID) from tblTransHeaders"));
  exec(QStringLiteral("insert into tblTransDetailsMoney (Trans_Header_ID, Donation_Money, Currency_Type_ID, Bank_ID, Bank_Branch_ID, "
                      "Bank_Account_ID, ExchangeType, ExchangeValue) values (%1, 60, 2, 1, 1, 1, 2, 30), (%1, 1800, 1, 1, 1, 1, 1, NULL)")
           .arg(head));
  const QString foreign = QStringLiteral(" where ExchangeType=2 and Trans_Header_ID=") + head;
  const QString local = QStringLiteral(" where ExchangeType=1 and Trans_Header_ID=") + head;
  // Both lines at once: the pounds stay the foreign amount at the rate.
  const QString both = QStringLiteral(" where Trans_Header_ID=") + head;
  struct Case { const char* what; QString update; bool refused; };
  const Case cases[] = {
      {"the amount raised past the balance", "set Donation_Money=100.5" + foreign, true},
      {"the amount raised to the balance", "set Donation_Money=case ExchangeType when 2 then 100 else 3000 end" + both, false},
      {"moved to an account with less", "set Bank_Account_ID=2, Bank_ID=2, Bank_Branch_ID=2" + foreign, true},
      {"moved to a currency with less", "set Currency_Type_ID=3" + foreign, true},
      {"the local line made foreign", "set ExchangeType=2, Currency_Type_ID=2, Donation_Money=41" + local, true},
      {"the amount lowered", "set Donation_Money=case ExchangeType when 2 then 30 else 900 end" + both, false},
      {"the rate, and the pounds with it", "set Donation_Money=case ExchangeType when 2 then 30 else 930 end, ExchangeValue=case ExchangeType when 2 then 31 end" + both, false},
  };
  const QString lines = QStringLiteral("select Donation_Money, Bank_Account_ID, Currency_Type_ID, ExchangeType from "
                                       "tblTransDetailsMoney where Trans_Header_ID=%1 order by Trans_Details_ID").arg(head);
  for (const Case& c : cases) {
    const QString before = rows(lines);
    bool refused = false;
    try {
      exec(QStringLiteral("update tblTransDetailsMoney ") + c.update);
    } catch (const ado::Error& e) {
      refused = true;
      EXPECT_TRUE(ado::isIntegrityViolation(e.number())) << c.what << ": " << e.description().toStdString();
    }
    EXPECT_EQ(refused, c.refused) << c.what;
    if (c.refused) {
      EXPECT_EQ(rows(lines), before) << c.what;
    }
  }
  EXPECT_EQ(balance(1, 2), QStringLiteral("70"));
  // Taking the account's income away would overdraw it: refused too, whoever writes it;
  // lowering the line passes.
  EXPECT_ANY_THROW(
      exec(QStringLiteral("delete from tblTransDetailsMoney where Donation_Money=100 and Currency_Type_ID=2 and Bank_Account_ID=1")));
  EXPECT_EQ(balance(1, 2), QStringLiteral("70"));
  EXPECT_NO_THROW(exec(QStringLiteral("update tblTransDetailsMoney set Donation_Money=case ExchangeType when 2 then 20 else 620 end") +
                       QStringLiteral(" where Trans_Header_ID=") + head));
  EXPECT_EQ(balance(1, 2), QStringLiteral("80"));
}

// Eight copies convert 200 each at once from 1000 dollars: five are saved, three refused,
// and none is told while holding the write lock.
TEST_F(Conversion, EightCopiesAtOnceNeverOverdraw) {
  addMoney(1, QStringLiteral("1000"), 2);
  const QString connection = fenvaro::testing::ConnectionStringOf(dir.filePath(QStringLiteral("test.db")));
  fenvaro::core::Conn.Close();
  FrmMoneyExchange* f = nullptr;
  const std::vector<int> statuses = fenvaro::testing::RunCopiesAtOnce(
      8,
      [&](int copy) {
        fenvaro::testing::OpenCopyConnection(connection);
        f = &newConversion(QStringLiteral("200"), QStringLiteral("30"));
        f->txtCode.SetText(QString::number(100 + copy));
      },
      [&](int) {
        const auto boxInTransaction = fenvaro::testing::NoteBoxesInTransaction();
        answers->Clear();
        f->cmdSave_Click();
        if (*boxInTransaction) return 4;
        if (lastText() == kSaved) return 1;
        if (lastText() == Short("100-200", "0.00") && f->TxtModFlag.Text() == QStringLiteral("N")) return 2;
        return 3;
      });
  fenvaro::core::Conn = ado::Connection();
  fenvaro::core::Conn.Open(connection);
  EXPECT_EQ(std::count(statuses.begin(), statuses.end(), 1), 5);
  EXPECT_EQ(std::count(statuses.begin(), statuses.end(), 2), 3);
  EXPECT_EQ(balance(1, 2), QStringLiteral("0"));
  EXPECT_EQ(balance(1, 1), QStringLiteral("30000"));
}

// Eight clerks save a conversion at the same moment, each under the number his screen
// proposed, which is the same for all: one is stored under it, the seven others are told the
// number is taken, and none of them sees a box while holding the write lock.
TEST_F(Conversion, EightCopiesTakingOneNumberAtOnceStoreItOnce) {
  addMoney(1, QStringLiteral("1000"), 2);
  FrmMoneyExchange* f = nullptr;
  const std::vector<int> statuses = fenvaro::testing::SortedSavesAtOnce(
      8, dir.filePath(QStringLiteral("test.db")), [&](int) { f = &newConversion(QStringLiteral("10"), QStringLiteral("30")); },
      [&](int) {
        const auto boxInTransaction = fenvaro::testing::NoteBoxesInTransaction();
        answers->Clear();
        f->cmdSave_Click();
        if (*boxInTransaction) return 3;
        if (lastText() == kSaved) return 1;
        return lastText() == QStringLiteral("عفوا لقد سبق تسجيل هذا الكود من قبل") ? 2 : 4;
      });
  EXPECT_EQ(statuses, fenvaro::testing::OneStoredOthersRefused(8));
  EXPECT_EQ(count(QStringLiteral("tblTransHeaders where Trans_Type=15")), 1);
  EXPECT_EQ(balance(1, 2), QStringLiteral("990"));
}

}  // namespace

namespace {

// Once its pounds were paid out by a cheque voucher, a conversion keeps them: an edit that
// gives fewer pounds is refused naming the account and the pounds it holds, its delete with
// the linked-record message, once the transaction is over; the pounds stay as they were.
TEST_F(Conversion, AConversionWhosePoundsWerePaidOutKeepsThem) {
  addMoney(1, QStringLiteral("1000"), 2);
  auto& f = newConversion(QStringLiteral("100"), QStringLiteral("30"));
  f.cmdSave_Click();
  ASSERT_EQ(lastText(), kSaved);
  exec(QStringLiteral("insert into tblTransHeaders (Trans_Code, Trans_Date, Trans_Type) values ('1', '2026-05-02', 8)"));
  exec(QStringLiteral("insert into tblTransDetailsMoney (Trans_Header_ID, Donation_Money, Currency_Type_ID, Bank_ID, Bank_Branch_ID, "
                      "Bank_Account_ID) values ((select max(Trans_Head_ID) from tblTransHeaders), 2950, 1, 1, 1, 1)"));
  struct Case {
    const char* amount;
    const char* rate;
    QString message;
  };
  // The account's pounds hold what is left of the conversion: 3,000 less the 2,950 paid out.
  const QString poundsShort = QStringLiteral("عفوا الرصيد الحالى لا يسمح بتحويل كل هذ المبلغ\r\nرصيد حساب البنك %1 : 50.00 جنيه مصرى")
                                  .arg(text(QStringLiteral("select BankBranchAccNo from tblBankAccountNo where BankBranchAccNoID=1")));
  const Case cases[] = {
      {"100", "1", poundsShort},
      {"98", "30", poundsShort},
      {"100", "29.4999", poundsShort},
      {"100", "30", kSaved},
      {"100", "29.5", kSaved},
  };
  for (const Case& c : cases) {
    f.CmdEdit_Click();
    f.TxtValue.SetText(QString::fromLatin1(c.amount));
    f.TxtExchang.SetText(QString::fromLatin1(c.rate));
    answers->Clear();
    f.cmdSave_Click();
    EXPECT_EQ(lastText(), c.message) << c.amount << " x " << c.rate;
    EXPECT_EQ(answers->Messages().size(), 1u);
    if (c.message != kSaved) {
      f.CmdUndo_Click();
      EXPECT_EQ(balance(1, 1), QStringLiteral("50"));
    }
  }
  EXPECT_EQ(balance(1, 1), QStringLiteral("0"));
  answers->Clear();
  answers->Answer(forms::vbYes);
  f.CmdDelete_Click();
  EXPECT_EQ(lastText(), QStringLiteral("عفوا لا يجوز حذف هذا السجل لارتباطه بقيم أخرى"));
  EXPECT_EQ(count(QStringLiteral("tblTransHeaders where Trans_Type=15")), 1);
  EXPECT_EQ(balance(1, 1), QStringLiteral("0"));
}

}  // namespace
