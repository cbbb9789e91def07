// The bank income screen's donor picked from a real keyboard: the program logs in as the
// demo's administrator, gives the society 1,500 more donors (so that the donors' list is read
// as it is shown), opens the bank income screen with a voucher line filled but its donor,
// puts the focus on the line's donor cell and then only listens, while
// tools/bankincome_keyboard_walkthrough.sh types part of an Arabic name at the X server (an
// Arabic layout), leaves the cell and saves, taking the screenshots. When the file "done"
// appears in the shots folder (or after two minutes) the voucher's stored lines are printed.
#include <QApplication>
#include <ado/recordset.h>
#include <cstdio>

#include "BankWindows.h"
#include "FrmBankIncome.h"
#include "IncomeWindows.h"
#include "MasterDataWindows.h"
#include "ModDataBase.h"
#include "Walkthrough.h"

using namespace fenvaro;
using namespace fenvaro::walkthrough;

namespace {
// 1,500 donors: a first, a father's and a family name, keys and codes above the demo's.
void AddDonors() {
  const char* const first[] = {"محمد", "أحمد", "نبيل", "سامي", "هدى", "منى", "خالد", "إيمان", "طارق", "ليلى"};
  const char* const family[] = {"الشافعي", "المصري", "النجار", "الحداد", "البنا", "القاضي", "الفقي", "رمضان",
                                "الزيات", "الجوهري", "الطحان", "الشامي", "الحلبي", "البدري", "الصاوي"};
  core::Conn.BeginTrans();
  for (int i = 1; i <= 1500; ++i) {
    const QString name = QString::fromUtf8(first[i % 10]) + u' ' + QString::fromUtf8(first[(i / 10) % 10]) + u' ' +
                         QString::fromUtf8(family[(i / 100) % 15]);
    core::Conn.Execute(QStringLiteral("insert into tblSuppClientDonator (Person_ID, Person_Code, Person_Name, IsDonator, DepID) "
                                      "values (%1, '%1', N'%2', 1, 2)")
                           .arg(50000 + i)
                           .arg(name));
  }
  core::Conn.CommitTrans();
}
}  // namespace

int main(int argc, char** argv) {
  forms::Application app(argc, argv);
  Start(argc, argv);
  masterdata::RegisterMasterDataWindows();
  banks::RegisterBankWindows();
  incomes::RegisterIncomeWindows();

  forms::TestAnswerer answer;
  core::mdiMain* mdi = Login(answer, QStringLiteral("1"), QStringLiteral("1"), QStringLiteral("admin"));
  if (!mdi) return 1;
  AddDonors();
  ado::Recordset count = core::Conn.Execute(QStringLiteral("select count(*) from tblSuppClientDonator where IsDonator=1"));
  std::printf("donors: %s\n", qPrintable(count.Fields(0).Value().toString()));

  auto* f = Open<incomes::FrmBankIncome>(*mdi, "mnuBankDon");
  if (!f) return 1;
  PrintMessages(answer);
  // The voucher and its line but the donor, as the bank income walkthrough fills them.
  Type(f->TxtCode, QStringLiteral("3"));
  Type(f->txtBankCode, QStringLiteral("130101"));
  Type(f->txtBankBranchCode, QStringLiteral("13010101"));
  f->DCBankAccount.SetBoundText(QStringLiteral("1"));
  f->CmdAddBranch.Press();
  SetCell(f->FlexGrid, 1, "IncomeDate", QStringLiteral("2026/06/03"));
  SetCell(f->FlexGrid, 1, "Income_Type", QStringLiteral("1"));
  SetCell(f->FlexGrid, 1, "DocCode", QStringLiteral("7061"));
  SetCell(f->FlexGrid, 1, "Value", QStringLiteral("1,250"));
  SetCell(f->FlexGrid, 1, "CurrencyType", QStringLiteral("1"));
  f->FlexGrid.Select(1, f->FlexGrid.ColIndex(QStringLiteral("DonatorName")));
  f->FlexGrid.SetFocus();
  Settle();
  SayReady();

  ListenUntilDone(answer);
  std::printf("on the screen: voucher %s, state %s, line 1 donor %s (code %s)\n", qPrintable(f->TxtCode.Text()),
              qPrintable(f->TxtModFlag.Text()), qPrintable(f->FlexGrid.DisplayText(1, f->FlexGrid.ColIndex(QStringLiteral("DonatorName")))),
              qPrintable(f->FlexGrid.TextMatrix(1, QStringLiteral("DonatorCode"))));
  ado::Recordset rs;
  rs.Open(QStringLiteral("select h.Trans_Code, m.Donator_ID, p.Person_Code, p.Person_Name, m.Donation_Money from tblTransHeaders h "
                         "join tblTransDetailsMoney m on m.Trans_Header_ID = h.Trans_Head_ID "
                         "left join tblSuppClientDonator p on p.Person_ID = m.Donator_ID where h.Trans_Type = 2 and h.Trans_Code = '3'"),
          core::Conn, ado::adOpenForwardOnly, ado::adLockReadOnly);
  if (rs.Eof()) std::printf("stored: no bank income voucher 3\n");
  for (; !rs.Eof(); rs.MoveNext())
    std::printf("stored: voucher %s, donor %s (code %s) %s, amount %s\n", qPrintable(rs("Trans_Code").toString()),
                qPrintable(rs("Donator_ID").toString()), qPrintable(rs("Person_Code").toString()),
                qPrintable(rs("Person_Name").toString()), qPrintable(rs("Donation_Money").toString()));
  rs.Close();
  ado::Recordset first = core::Conn.Execute(
      QStringLiteral("select Person_ID, Person_Name from tblSuppClientDonator where IsDonator=1 and Person_Name like 'نبيل%' "
                     "order by Person_Name, Person_ID limit 1"));
  if (!first.Eof())
    std::printf("the first donor beginning with نبيل in the list's order: %s %s\n", qPrintable(first("Person_ID").toString()),
                qPrintable(first("Person_Name").toString()));
  f->TxtModFlag.SetText(QStringLiteral("R"));
  core::CloseAllForms();
  return 0;
}
