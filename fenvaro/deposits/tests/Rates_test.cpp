// The exchange rates: the screen opens ready for a new rate dated today, offers no local
// currency, accepts two rates on one date, refuses a rate that is no number and searches.
#include "DepositsFixture.h"
#include "FrmCurrencyExchange.h"
#include "ModUserPermsion.h"
#include "forms/Form.h"
#include "forms/MsgBox.h"

using fenvaro::deposits::FrmCurrencyExchange;

namespace {

TEST_F(DepositsTest, RatesScreenKeepsRates) {
  EXPECT_TRUE(fenvaro::core::IsWindowRegistered(QStringLiteral("FrmCurrencyExchange")));
  auto& f = open<FrmCurrencyExchange>();
  EXPECT_EQ(f.TxtModFlag.Text(), QStringLiteral("N"));
  EXPECT_EQ(f.DTDate.Value(), QDate::currentDate());
  EXPECT_FALSE(f.CmdSearch.Enabled());
  for (int i = 0; i < f.DCCurrency.ListCount(); ++i) EXPECT_NE(f.DCCurrency.ListKey(i), QStringLiteral("1"));
  f.cmdSave_Click();
  EXPECT_EQ(lastText(), QStringLiteral("عفوا يرجئ إدخال اسم العملة"));
  f.DCCurrency.SetBoundText(QStringLiteral("2"));
  for (const char* bad : {"", "1.2.3", "-5", "0", "47.1234567"}) {
    f.TxtPriceExc.SetText(QString::fromLatin1(bad));
    f.cmdSave_Click();
    EXPECT_EQ(lastText(), QStringLiteral("عفوا يرجئ إدخال سعر الصرف")) << bad;
  }
  f.TxtPriceExc.SetText(QStringLiteral("30.85"));
  f.cmdSave_Click();
  EXPECT_EQ(lastText(), QStringLiteral("لقد تمت عملية الحفظ بنجاح"));
  f.cmdNew_Click();
  f.DCCurrency.SetBoundText(QStringLiteral("2"));
  f.TxtPriceExc.SetText(QStringLiteral("31"));
  f.cmdSave_Click();
  EXPECT_EQ(count(QStringLiteral("tblCurrencyExchange where Cur_ID=2")), 2) << "two rates on one date";
  EXPECT_EQ(text(QStringLiteral("select top 1 Exc_value from tblCurrencyExchange order by Exc_ID")), QStringLiteral("30.85"));
  // Six places are kept as typed, stored and shown again.
  f.cmdNew_Click();
  f.DCCurrency.SetBoundText(QStringLiteral("2"));
  f.TxtPriceExc.SetText(QStringLiteral("47.123456"));
  f.cmdSave_Click();
  EXPECT_EQ(lastText(), QStringLiteral("لقد تمت عملية الحفظ بنجاح"));
  EXPECT_EQ(text(QStringLiteral("select CAST(ROUND(Exc_value * 1000000, 0) AS INTEGER) from tblCurrencyExchange "
                                "where Exc_ID=(select max(Exc_ID) from tblCurrencyExchange)")),
            QStringLiteral("47123456"));
  f.CmdLast_Click();
  EXPECT_EQ(f.TxtPriceExc.Text(), QStringLiteral("47.123456"));
  // A search for a number no rate carries empties the screen.
  exec(QStringLiteral("update tblCurrencyExchange set Cur_Code=5 where Exc_value=31"));
  f.TxtSearch.SetText(QStringLiteral("5"));
  f.CmdSearch_Click();
  EXPECT_EQ(f.TxtPriceExc.Text(), QStringLiteral("31"));
  f.TxtSearch.SetText(QStringLiteral("x"));
  f.CmdSearch_Click();
  EXPECT_TRUE(f.TxtPriceExc.Text().isEmpty());
  EXPECT_EQ(f.TxtModFlag.Text(), QStringLiteral("R"));
}

}  // namespace

namespace {

// The rates window asks for no right: a home's user without any right on any screen keeps
// rates as the administrator does.
TEST_F(DepositsTest, RatesScreenAsksNoRight) {
  fenvaro::core::CurrentUserID = QStringLiteral("77");
  fenvaro::core::CurrentDepID = QStringLiteral("1");
  fenvaro::core::CurrentSecLevel = QStringLiteral("3");
  ASSERT_FALSE(fenvaro::core::CheckPermission(4, 36, true)) << "no rights at all";
  auto& f = open<FrmCurrencyExchange>();
  EXPECT_EQ(f.TxtModFlag.Text(), QStringLiteral("N"));
  f.DCCurrency.SetBoundText(QStringLiteral("2"));
  f.TxtPriceExc.SetText(QStringLiteral("30.85"));
  f.cmdSave_Click();
  EXPECT_EQ(lastText(), QStringLiteral("لقد تمت عملية الحفظ بنجاح"));
  EXPECT_EQ(text(QStringLiteral("select Usr_ID from tblCurrencyExchange")), QStringLiteral("77"));
  f.CmdEdit_Click();
  EXPECT_EQ(f.TxtModFlag.Text(), QStringLiteral("E"));
  f.TxtPriceExc.SetText(QStringLiteral("31"));
  f.cmdSave_Click();
  EXPECT_EQ(lastText(), QStringLiteral("لقد تمت عملية الحفظ بنجاح"));
  EXPECT_EQ(text(QStringLiteral("select Exc_value from tblCurrencyExchange")), QStringLiteral("31"));
  answers->Answer(forms::vbYes);
  f.CmdDelete_Click();
  EXPECT_EQ(lastText(), QStringLiteral("لقد تم حذف هذا السجل"));
  EXPECT_EQ(count(QStringLiteral("tblCurrencyExchange")), 0);
  for (const auto& m : answers->Messages()) EXPECT_FALSE(m.text.startsWith(QStringLiteral("عفوا غير مصرح"))) << m.text.toStdString();
}

}  // namespace
