// A session at the journal as a new user has it, under a real display: the login, the
// journal opened from the main menu, a balanced entry of three lines typed and saved and
// found again through the journal search; then the accounts tree finds an account.
// Screenshots of each step are written to the folder given as the first argument.
// Messages are answered as a user would and printed.
#include <QApplication>
#include <QDate>
#include <QDir>
#include <QGuiApplication>
#include <QKeyEvent>
#include <QPixmap>
#include <QScreen>
#include <QThread>
#include <QTimer>
#include <cstdio>

#include "FrmDaily.h"
#include "FrmDailySearch.h"
#include "FrmSplach.h"
#include "LedgerWindows.h"
#include "frmAccountsDir.h"
#include "LoginState.h"
#include "ModDataBase.h"
#include "Program.h"
#include "forms/Application.h"
#include "forms/Keyboard.h"
#include "forms/TestAnswerer.h"
#include "frmLogin.h"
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

// Types into whatever has the focus, key by key, as at the keyboard: the first key typed
// on a grid cell opens its editor, which then has the focus.
void TypeKeys(const QString& text) {
  for (const QChar ch : text) {
    QWidget* w = QApplication::focusWidget();
    if (!w) return;
    const int key = ch.unicode() < 0x7F ? ch.unicode() : 0;
    QKeyEvent press(QEvent::KeyPress, key, Qt::NoModifier, QString(ch));
    QApplication::sendEvent(w, &press);
    QKeyEvent release(QEvent::KeyRelease, key, Qt::NoModifier, QString(ch));
    QApplication::sendEvent(w, &release);
    Settle();
  }
}

// Types into a cell of the journal's grid and leaves it, as at the keyboard.
void TypeCell(ledger::FrmDaily& d, int row, const char* key, const QString& text) {
  d.Flex.Select(row, d.Col(key));
  d.Flex.SetFocus();
  Settle();
  TypeKeys(text);
  d.Flex.CommitEdit();
  Settle();
}

}  // namespace

int main(int argc, char** argv) {
  forms::Application app(argc, argv);
  shots = argc > 1 ? QString::fromLocal8Bit(argv[1]) : QDir::currentPath();
  QDir().mkpath(shots);
  core::RegisterCoreWindows();
  ledger::RegisterLedgerWindows();

  // The login as the demo's administrator types it.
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
    Shot(QStringLiteral("0-login"));
    login->cmdLogin.Press();
  });
  if (!core::Main()) return 1;
  core::mdiMain* mdi = nullptr;
  for (int i = 0; i < 200 && !(mdi && mdi->IsVisible()); ++i) {
    QThread::msleep(50);
    forms::App::DoEvents();
    mdi = forms::Form::Find<core::mdiMain>();
  }
  if (!mdi) {
    std::printf("the main window did not open\n");
    return 1;
  }
  PrintMessages(answer);
  Settle();

  // The journal from the menu.
  mdi->Menu(QStringLiteral("mnuAddDailyRep"))->Choose();
  auto* daily = forms::Form::Find<ledger::FrmDaily>();
  if (!daily) {
    std::printf("the journal did not open\n");
    return 1;
  }
  Settle();
  daily->CmbMoneyType.SetListIndex(1);
  const QStringList codes = {QStringLiteral("0501"), QStringLiteral("010201"), QStringLiteral("010202")};
  daily->CmdAddRow_Click();
  daily->CmdAddRow_Click();
  TypeCell(*daily, 1, "Acc_Num", codes[0]);
  TypeCell(*daily, 1, "Mdeen", QStringLiteral("1500.75"));
  TypeCell(*daily, 1, "Note", QStringLiteral("مصروفات تشغيل"));
  TypeCell(*daily, 2, "Acc_Num", codes[1]);
  TypeCell(*daily, 2, "Daen", QStringLiteral("1000"));
  TypeCell(*daily, 3, "Acc_Num", codes[2]);
  TypeCell(*daily, 3, "Daen", QStringLiteral("500.75"));
  const QString number = daily->TxtDlyNo1.Text();
  std::printf("entry number %s, totals %s / %s\n", qPrintable(number), qPrintable(daily->TxtMdeenTotal.Text()),
              qPrintable(daily->TxtDaenTotal.Text()));
  Shot(QStringLiteral("1-entry-typed"));

  daily->CmdSave.Press();
  PrintMessages(answer);
  Shot(QStringLiteral("2-after-save"));

  answer.OnModal([&](forms::Form& f) {
    auto& s = dynamic_cast<ledger::FrmDailySearch&>(f);
    Settle();
    s.TxtDlyNo1.SetFocus();
    forms::keyboard::Type(s.TxtDlyNo1, number);
    s.ChkSearch.SetValue(forms::vbChecked);
    s.CmdSearch.Press();
    Settle();
    if (s.FlexSearch.Rows() > 1) s.FlexSearch.Select(1, 1);
    Shot(QStringLiteral("3-search"));
    s.CmdExit.Press();
  });
  daily->CmdSearch.Press();
  PrintMessages(answer);
  Shot(QStringLiteral("4-found-entry"));
  std::printf("shown: number %s, lines %d, totals %s / %s\n", qPrintable(daily->TxtDlyNo1.Text()),
              daily->Flex.Rows() - 1, qPrintable(daily->TxtMdeenTotal.Text()), qPrintable(daily->TxtDaenTotal.Text()));

  // The accounts tree from the menu, an account found by its code.
  mdi->Menu(QStringLiteral("mnuAccountsDir"))->Choose();
  if (auto* tree = forms::Form::Find<ledger::frmAccountsDir>()) {
    Settle();
    tree->optByAccCode.SetValue(true);
    tree->txtSearchStr.SetText(QStringLiteral("010202"));
    tree->cmdSearch.Press();
    PrintMessages(answer);
    std::printf("tree: %d nodes, found %s\n", tree->tvAccounts.Count(), qPrintable(tree->tvAccounts.SelectedKey()));
    Shot(QStringLiteral("5-accounts-tree"));
  }
  core::CloseAllForms();
  return 0;
}
