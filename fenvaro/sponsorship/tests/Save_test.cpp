#include <QDate>
#include <ado/recordset.h>

#include "LoginState.h"
#include "ModDataBase.h"
#include "ReceiptFixture.h"
#include "forms/Printing.h"

using namespace fenvaro;
using namespace fenvaro::sponsorship;

namespace {

const QString kSaved = QStringLiteral("لقد تمت عملية الحفظ بنجاح");

TEST_F(ReceiptTest, ADonationIsStoredAsAHeaderADestinationRowAndAMoneyLineInCurrency12) {
  openScreen();
  fillDonation(QStringLiteral("000123"));
  screen->DCombCurrency.SetBoundText(QStringLiteral("2"));
  screen->DCombDeptManager.SetBoundText(QString());
  EXPECT_EQ(save(), kSaved);
  const long key = lastHeader();
  ado::Recordset h = core::Conn.Execute(QStringLiteral("select * from tblTransHeaders where Trans_Head_ID=") + QString::number(key));
  EXPECT_EQ(h("Trans_Code").toString(), QStringLiteral("000123"));
  EXPECT_EQ(h("Trans_Type").toString(), QStringLiteral("0"));
  EXPECT_EQ(h("Person_ID").toString(), QStringLiteral("101"));
  EXPECT_EQ(h("Dest_ID").toString(), QStringLiteral("2"));
  EXPECT_EQ(h("DonType").toString(), QStringLiteral("1"));
  EXPECT_EQ(h("Doncat").toString(), QStringLiteral("2"));
  EXPECT_EQ(h("MoneyType").toString(), QStringLiteral("0"));
  EXPECT_EQ(h("Currency_Type_ID").toString(), QStringLiteral("2"));
  EXPECT_TRUE(h("Dest_Employee_ID").isNull());
  EXPECT_TRUE(h("Donation_Money").isNull());
  EXPECT_TRUE(h("Donation_Aim_ID").isNull());
  EXPECT_EQ(h("BookNo").toString(), QStringLiteral("3"));
  EXPECT_EQ(count(QStringLiteral("tblTransHeaders where substr(Trans_Date, 1, 10)='") + QDate::currentDate().toString(Qt::ISODate) +
                  QStringLiteral("' and Trans_Head_ID=") + QString::number(key)),
            1);
  const QString k = QString::number(key);
  EXPECT_EQ(count(QStringLiteral("tblDetailsDest where Trans_Header_ID=") + k + QStringLiteral(" and Dest_Employee_ID=22 and Dest_Manager_ID is null")), 1);
  EXPECT_EQ(count(QStringLiteral("tblTransDetailsMoney where Trans_Header_ID=") + k +
                  QStringLiteral(" and Donation_Money=150 and Donation_Aim_ID=1 and Currency_Type_ID=12 and Notes=N'ملاحظة'")),
            1);
  EXPECT_EQ(count(QStringLiteral("tblTransKfalaMonthDetails")), 0);
  EXPECT_EQ(count(QStringLiteral("tblSuppClientDonator where Person_ID=101 and call=1")), 1);
  // After the save: a new receipt, numbered after the last one, printed on the Epson.
  EXPECT_EQ(screen->TxtModFlag.Text(), QStringLiteral("N"));
  EXPECT_EQ(screen->txtMoneyDeliveryCode.Text(), QStringLiteral("000124"));
  EXPECT_EQ(forms::Printer::TestPagesPrinted(), 1);
  EXPECT_EQ(forms::Printer::Current(), QStringLiteral("EPSON LQ-350"));
}

TEST_F(ReceiptTest, ASponsorshipIsStoredInItsHeaderWithItsMonthsAsFirstDaysOfMonth) {
  openScreen();
  fillSponsorship(QStringLiteral("000200"), kSponsor, {QDate(2026, 11, 17), QDate(2026, 12, 3)});
  screen->DCombDeptManager.SetBoundText(QString());
  screen->txtNotes.SetText(QStringLiteral("O'Brien"));
  EXPECT_EQ(save(), kSaved);
  const QString k = QString::number(lastHeader());
  ado::Recordset h = core::Conn.Execute(QStringLiteral("select * from tblTransHeaders where Trans_Head_ID=") + k);
  EXPECT_EQ(h("Trans_Type").toString(), QStringLiteral("20"));
  EXPECT_EQ(h("Dep_ID").toString(), QStringLiteral("2"));
  EXPECT_EQ(h("Dest_Employee_ID").toString(), QStringLiteral("22"));
  EXPECT_TRUE(h("Dest_Manager_ID").isNull());
  EXPECT_EQ(h("Donation_Money").toString(), QStringLiteral("150"));
  EXPECT_EQ(h("Donation_Aim_ID").toString(), QStringLiteral("1"));
  EXPECT_EQ(h("Notes_Money").toString(), QStringLiteral("O'Brien"));
  EXPECT_EQ(h("BounsValue").toString(), QStringLiteral("0"));
  EXPECT_EQ(count(QStringLiteral("tblDetailsDest where Trans_Header_ID=") + k), 0);
  EXPECT_EQ(count(QStringLiteral("tblTransDetailsMoney where Trans_Header_ID=") + k), 0);
  // Stored in the database's one date form.
  ado::Recordset m = core::Conn.Execute(QStringLiteral("select substr(KfalaMonth, 1, 10) from tblTransKfalaMonthDetails where TransHead_ID=") + k +
                                        QStringLiteral(" order by KfalaMonth"));
  QStringList months;
  for (; !m.Eof(); m.MoveNext()) months << m(0).toString().left(10);
  EXPECT_EQ(months, (QStringList{QStringLiteral("2026-11-01"), QStringLiteral("2026-12-01")}));
}

}  // namespace
