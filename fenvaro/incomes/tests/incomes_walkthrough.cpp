// A session at the bank income screen as a new user has it, under a real display: a voucher
// of two lines of different kinds and currencies entered, saved, and browsed back to.
// Screenshots of each step are written to the folder given as the first argument; messages
// are answered as a user would and printed.
#include <QDir>
#include <QGuiApplication>
#include <QPixmap>
#include <QScreen>
#include <QThread>
#include <cstdio>

#include "BankWindows.h"
#include "FrmBankIncome.h"
#include "FrmSplach.h"
#include "IncomeWindows.h"
#include "MasterDataWindows.h"
#include "Program.h"
#include "forms/Application.h"
#include "forms/Keyboard.h"
#include "forms/Menu.h"
#include "forms/TestAnswerer.h"
#include "frmLogin.h"
#include "ModUserPermsion.h"
#include "mdiMain.h"

using namespace fenvaro;

namespace {

QString shots;

void Settle() {
  for (int i = 0; i < 20; ++i) forms::App::DoEvents();
}

void Shot(const QString& name) {
  Settle();
  const QPixmap p = QGuiApplication::primaryScreen()->grabWindow(0);
  const QString file = QDir(shots).filePath(name + QStringLiteral(".png"));
  p.save(file);
  std::printf("screenshot %s\n", qPrintable(file));
}

void PrintMessages(forms::TestAnswerer& a) {
  for (const auto& m : a.Messages()) std::printf("message: %s\n", qPrintable(m.text));
  a.Clear();
}

void Cell(forms::FlexGrid& g, int row, const char* key, const QString& text) {
  g.Select(row, g.ColIndex(QString::fromLatin1(key)));
  g.CommitEditorText(row, g.ColIndex(QString::fromLatin1(key)), text);
  Settle();
}

}  // namespace

int main(int argc, char** argv) {
  forms::Application app(argc, argv);
  shots = argc > 1 ? QString::fromLocal8Bit(argv[1]) : QDir::currentPath();
  QDir().mkpath(shots);
  core::RegisterCoreWindows();
  masterdata::RegisterMasterDataWindows();
  banks::RegisterBankWindows();
  incomes::RegisterIncomeWindows();

  forms::TestAnswerer answer;
  answer.OnModal([](forms::Form& f) {
    auto* login = dynamic_cast<core::frmLogin*>(&f);
    if (!login) return;
    Settle();
    login->dcHomeNames.SetBoundText(QStringLiteral("1"));
    Settle();
    login->dcUserNames.SetBoundText(QStringLiteral("1"));
    login->txtPassword.SetFocus();
    forms::keyboard::Type(login->txtPassword, QStringLiteral("admin"));
    login->cmdLogin.Press();
  });
  if (!core::Main()) return 1;
  core::mdiMain* mdi = nullptr;
  for (int i = 0; i < 200 && !(mdi && mdi->IsVisible()); ++i) {
    QThread::msleep(50);
    forms::App::DoEvents();
    mdi = forms::Form::Find<core::mdiMain>();
  }
  if (!mdi) return 1;
  PrintMessages(answer);

  mdi->Menu(QStringLiteral("mnuBankDon"))->Choose();
  Settle();
  auto* f = forms::Form::Find<incomes::FrmBankIncome>();
  if (!f) {
    std::printf("the bank income screen did not open\n");
    return 1;
  }
  PrintMessages(answer);
  Shot(QStringLiteral("1-bank-income-opened"));

  // The voucher: typed codes choose the bank and the branch, the account from its list.
  f->TxtCode.SetFocus();
  forms::keyboard::Type(f->TxtCode, QStringLiteral("2"));
  f->txtBankCode.SetFocus();
  forms::keyboard::Type(f->txtBankCode, QStringLiteral("130101"));
  f->txtBankBranchCode.SetFocus();
  forms::keyboard::Type(f->txtBankBranchCode, QStringLiteral("13010101"));
  f->DCBankAccount.SetBoundText(QStringLiteral("1"));
  forms::keyboard::Type(f->txtNotes, QStringLiteral("حافظة يونيو"));
  // A donation in pounds and the returns of a deposit in dollars, each line added with "+".
  f->CmdAddBranch.Press();
  Cell(f->FlexGrid, 1, "Income_Type", QStringLiteral("1"));
  Cell(f->FlexGrid, 1, "DocCode", QStringLiteral("7051"));
  Cell(f->FlexGrid, 1, "Value", QStringLiteral("2,500"));
  Cell(f->FlexGrid, 1, "CurrencyType", QStringLiteral("1"));
  Cell(f->FlexGrid, 1, "DonatorCode", QStringLiteral("1001"));
  f->FlexGrid.Select(1, f->FlexGrid.ColIndex(QStringLiteral("IncomeDate")));
  Settle();
  f->DTPickEarn.SetValue(QDate(2026, 6, 3));
  f->CmdAddBranch.Press();
  Cell(f->FlexGrid, 2, "Income_Type", QStringLiteral("0"));
  Cell(f->FlexGrid, 2, "DocCode", QStringLiteral("44"));
  Cell(f->FlexGrid, 2, "Value", QStringLiteral("300"));
  Cell(f->FlexGrid, 2, "CurrencyType", QStringLiteral("2"));
  Cell(f->FlexGrid, 2, "DonatorCode", QStringLiteral("1002"));
  Cell(f->FlexGrid, 2, "Notes", QStringLiteral("عائد وديعة"));
  f->FlexGrid.Select(2, f->FlexGrid.ColIndex(QStringLiteral("IncomeDate")));
  Settle();
  f->DTPickEarn.SetValue(QDate(2026, 6, 5));
  Shot(QStringLiteral("2-voucher-entered"));
  f->cmdSave.Press();
  PrintMessages(answer);
  Shot(QStringLiteral("3-voucher-saved"));

  // Browsing: the demo voucher first, then back to the new one.
  f->CmdFrist.Press();
  std::printf("first voucher %s with %d lines\n", qPrintable(f->TxtCode.Text()), f->FlexGrid.Rows() - 1);
  Shot(QStringLiteral("4-first-voucher"));
  f->CmdLast.Press();
  std::printf("last voucher %s with %d lines\n", qPrintable(f->TxtCode.Text()), f->FlexGrid.Rows() - 1);
  Shot(QStringLiteral("5-browsed-back"));
  f->cmdExit.Press();

  // The other income screens as they open, each fitting the screen.
  const std::pair<const char*, const char*> screens[] = {
      {"mnuMoneyGathering", "6-money-gathering"}, {"mnuOtherIncomings", "7-other-incomes"}, {"mnuMoneyLicense", "8-licences"}};
  for (const auto& [entry, shot] : screens) {
    mdi->Menu(QString::fromLatin1(entry))->Choose();
    Settle();
    PrintMessages(answer);
    Shot(QString::fromLatin1(shot));
    for (forms::Form* open : forms::Form::OpenForms())
      if (open != mdi) open->Unload();
    Settle();
  }
  core::ShowWindow(QStringLiteral("frmDeptIncome"));
  Settle();
  Shot(QStringLiteral("9-department-income"));
  core::CloseAllForms();
  return 0;
}
