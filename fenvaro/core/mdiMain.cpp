/*
 * Builds the main window, with its menu bar, footer and window list, and the notice of the latest
 * change. The menu is made from a table of entries, and a click on one leads to RunMenuCommand,
 * which checks rights or opens windows by the entry's command kind. Loading the window compares
 * the change named in the database with two saved settings, which decide whether the notice
 * appears. Switching users first closes the open windows, and goes on only when none of them
 * refuses.
 */
#include "mdiMain.h"

#include <algorithm>

#include <QMainWindow>
#include <QMenu>
#include <QMenuBar>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QGroupBox>
#include <QLayout>
#include <QStatusBar>

#include "LookupCombo.h"
#include "ModFormUtils.h"
#include "CommandKeys.h"
#include "FrmSplach.h"
#include "LoginState.h"
#include "ModDataBase.h"
#include "ModUserPermsion.h"
#include "Program.h"
#include "ado/recordset.h"
#include "forms/Application.h"
#include "forms/MenuAccessKeys.h"
#include "forms/MsgBox.h"
#include "frmLogin.h"
#include "vb/functions.h"

namespace fenvaro::core {

namespace {

constexpr int kRtlMdiMain = forms::vbMsgBoxRtlReading | forms::vbMsgBoxRight;
// Two settings work together: RepeatNo counts how often the notice was shown, and ModName holds
// the change that count belongs to. Each text serves as both arguments that address its setting.
const QString kRepeatNo = QStringLiteral("RepeatNo");
const QString kModName = QStringLiteral("ModName");

// The function object is made on first use, so it can be set before this window exists. It stays
// empty until SetAccountsGuideReport fills it.
AccountsGuideReport& GuideReport() {
  static AccountsGuideReport report;
  return report;
}

// The first row of tblLastModifications, as the notice and the counter read it.
bool FirstModification(QString* name, QString* details) {
  ado::Recordset rs;
  rs.Open(QStringLiteral("select * from tblLastModifications"), Conn, ado::adOpenForwardOnly,
          ado::adLockReadOnly);
  // With an empty table both outputs keep what the caller put in them. Either pointer may be null
  // when the caller needs only the other value.
  if (rs.Eof()) return false;
  if (name) *name = rs.Fields("mod_name").Value().toString();
  if (details) *details = rs.Fields("mod_details").Value().toString();
  return true;
}

}  // namespace

bool CloseUserWindows() {
  // Every window with unsaved work asks first, newest first, as the main window's close
  // asks; the first "إلغاء" keeps every window open. Only then do they close, asking nothing
  // again.
  const std::vector<forms::Form*> open = forms::Form::OpenForms();
  for (auto it = open.rbegin(); it != open.rend(); ++it)
    if ((*it)->Style() != forms::FormStyle::MdiParent && !(*it)->QueryUnload(forms::vbFormMDIForm))
      return false;
  // The list is read anew each round, because unloading one window may close others as well. The
  // last match wins, as the list runs from oldest to newest.
  for (;;) {
    forms::Form* newest = nullptr;
    for (forms::Form* f : forms::Form::OpenForms())
      if (f->Style() != forms::FormStyle::MdiParent) newest = f;
    if (!newest) return true;
    // A window that stays open (it refused, or its own events are closing it) ends the round.
    if (!newest->Unload()) return false;
    // Only the pointer is compared, since the window may be gone by now. Without this test, a
    // window still listed after Unload would be picked again for ever.
    const std::vector<forms::Form*> open = forms::Form::OpenForms();
    if (std::find(open.begin(), open.end(), newest) != open.end()) return false;
  }
}

void SetAccountsGuideReport(AccountsGuideReport report) { GuideReport() = std::move(report); }

mdiMain::mdiMain() : forms::Form(QStringLiteral("mdiMain"), forms::FormStyle::MdiParent) {
  lblUserTitle.SetCaption(QStringLiteral(" اسم المستخدم :"));
  lblDepTitle.SetCaption(QStringLiteral("   الإدارة / الدار :"));
  // The footer is a thin status bar along the bottom edge: from the right, the picture,
  // the user's name and the home.
  picFooter.Arrange("> userLogo lblUserTitle lblUserName lblDepTitle lblDepName");
  if (auto* box = qobject_cast<QGroupBox*>(picFooter.widget())) {
    box->setFlat(true);
    box->setStyleSheet(QStringLiteral("QGroupBox { border: 0; margin: 0; padding: 0; }"));
    box->layout()->setContentsMargins(4, 0, 4, 0);
  }
  userLogo.SetStretch(true);
  userLogo.widget()->setFixedSize(16, 16);
  userLogo.LoadPicture(forms::App::FindPath(QStringLiteral("Graphic/Fenvaro.png")));
  MainWindow()->statusBar()->addWidget(picFooter.widget(), 1);
  MainWindow()->statusBar()->setSizeGripEnabled(false);
  // The order matters: the table's menus come first, so the window list ends up last on the bar,
  // and access keys are marked once both are there.
  BuildMenu();
  windowList_ = MainWindow()->menuBar()->addMenu(QStringLiteral("&النوافذ"));
  windowList_->setObjectName(QStringLiteral("mnuWindowList"));
  QObject::connect(windowList_, &QMenu::aboutToShow, windowList_, [this] {
    windowList_->clear();
    int n = 0;
    for (forms::Form* f : forms::Form::OpenForms()) {
      // The number counts listed windows only: with this window, a hidden one and two visible ones
      // open, the entries are numbered 1 and 2.
      if (f == this || !f->IsVisible()) continue;
      ++n;
      QAction* a = windowList_->addAction(QStringLiteral("&%1 %2").arg(n).arg(f->Caption()));
      a->setCheckable(true);
      QWidget* w = f->Window();
      auto* sub = qobject_cast<QMdiSubWindow*>(w);
      // A window inside the MDI area is ticked when it is the area's active one; any other is
      // ticked when it is itself the active window.
      a->setChecked(sub ? MdiArea() && sub == MdiArea()->activeSubWindow() : w && w->isActiveWindow());
      QObject::connect(a, &QAction::triggered, windowList_, [f] {
        // The window may have closed while the menu was open.
        for (forms::Form* open : forms::Form::OpenForms())
          if (open == f) f->BringToFront();
      });
    }
    if (n == 0) windowList_->addAction(QStringLiteral("لا توجد نوافذ مفتوحة"))->setEnabled(false);
  });
  forms::MarkAccessKeys(MainWindow()->menuBar(), CommandLetters());
}

void mdiMain::BuildMenu() {
  for (const MenuEntry& e : MainMenuEntries()) {
    const QString name = QString::fromLatin1(e.name);
    const QString caption = e.caption ? QString::fromUtf8(e.caption) : QStringLiteral("-");
    // A parent must stand before its children in the table: at() throws for a name not yet
    // entered.
    std::unique_ptr<forms::MenuItem> item =
        e.command == MenuCommand::Menu
            ? std::make_unique<forms::MenuItem>(*this, name, caption)
            : std::make_unique<forms::MenuItem>(*menuByName_.at(QString::fromLatin1(e.parent)), name, caption);
    if (e.hidden) item->SetVisible(false);
    // The click handler keeps this pointer, so the table must live as long as the menu does.
    const MenuEntry* entry = &e;
    item->Click += [this, entry] { RunMenuCommand(*entry); };
    // menu_ owns the item and the map only points to it; moving the unique_ptr below does not
    // change the item's address.
    menuByName_[name] = item.get();
    menu_.push_back(std::move(item));
  }
}

forms::MenuItem* mdiMain::Menu(const QString& name) const {
  auto it = menuByName_.find(name);
  return it == menuByName_.end() ? nullptr : it->second;
}

void mdiMain::RunMenuCommand(const MenuEntry& e) {
  const QString window = e.window ? QString::fromLatin1(e.window) : QString();
  switch (e.command) {
    case MenuCommand::Menu:
    case MenuCommand::Submenu:
    case MenuCommand::Separator:
    case MenuCommand::NoAction:
      return;
    case MenuCommand::Screen:
      // The answer is not used: this branch does nothing more after the check.
      CheckPermission(PermissionKind::LogIn, e.screen, false);
      return;
    case MenuCommand::AccountsGuide:
      MnuAccRep_Click();
      return;
    case MenuCommand::LevelRuleA:
    case MenuCommand::LevelRuleB: {
      // The two kinds differ only in the rule asked; the refusal and the opening are shared.
      const bool refused = e.command == MenuCommand::LevelRuleA ? LevelRuleARefuses(CurrentSecLevel)
                                                                : LevelRuleBRefuses(CurrentSecLevel);
      if (refused) {
        // This one box of the program reads left to right.
        forms::MsgBox(QStringLiteral("غير مصرح لك بدخول هذة الشاشة"), forms::vbOKOnly);
        return;
      }
      ShowWindow(window, true);
      return;
    }
    case MenuCommand::UserOneOnly:
      if (vb::Val(CurrentUserID) != kBuiltInUser) {
        forms::MsgBox(QStringLiteral("عفوا غير مصرح لك بدخول هذة الشاشة"), forms::vbOKOnly | kRtlMdiMain);
        return;
      }
      ShowWindowModal(window);
      return;
    case MenuCommand::Show:
    case MenuCommand::ToFront:
      ShowWindow(window, true);
      return;
    case MenuCommand::ShowNoFront:
      ShowWindow(window, false);
      return;
    case MenuCommand::ReLogin:
      // The next user starts with no window of the previous one: what was open was opened
      // under the previous user's rights and home.
      if (!CloseUserWindows()) return;
      forms::Form::Instance<frmReLogin>().ShowModal();
      return;
    case MenuCommand::Exit:
      CloseAllForms(forms::vbFormMDIForm);
      return;
    case MenuCommand::LastModifications:
      forms::Form::Instance<FrmLastModifications>().ShowModal();
      return;
  }
}

void mdiMain::MnuAccRep_Click() {
  const bool granted = CheckPermission(PermissionKind::LogIn, kAccountsGuideScreen, false);
  if (granted && AccountsGuideRequested) {
    // Calling an empty std::function would throw, hence the test. The request is cleared even when
    // no report is set, so it does not carry over to a later click.
    if (GuideReport()) GuideReport()(QStringLiteral("Sec_level<5"));
    AccountsGuideRequested = false;
  }
}

void mdiMain::SetUserName(const QString& name) {
  // Loading can show the modal notice, so on the first call the name may be written only after the
  // user has closed it. Later calls just rewrite the captions.
  if (!IsLoaded()) Load();
  lblUserName.SetCaption(name);
  lblDepName.SetCaption(CurrentDepName);
  LayoutFooter();
}

void mdiMain::Form_Load() {
  SetCaption(forms::App::Title() + AppVersion);
  FillScreen(*this);
  try {
    SetDeskTopPicture();
  } catch (...) {
  }
  Show();
  try {
    // This must run before the counter is read below, as a new change sets it back to 0. A failure
    // here or in the picture does not stop the start.
    IsThereModifications();
  } catch (...) {
  }
  QString repeat;
  try {
    repeat = forms::GetSetting(kRepeatNo, kRepeatNo);
  } catch (...) {
  }
  const double shown = vb::Val(repeat);
  // A counter of 0, 1, 2 or 3 shows the notice and is saved one higher, so a change appears at
  // four starts and stays away once 4 is stored. A missing or unreadable setting counts as 0.
  if (shown <= 3) {
    forms::Form::Instance<FrmLastModifications>().ShowModal();
    try {
      forms::SaveSetting(kRepeatNo, kRepeatNo, QString::number(static_cast<long long>(shown) + 1));
    } catch (...) {
    }
  }
}

bool mdiMain::IsThereModifications() {
  QString change;
  try {
    FirstModification(&change, nullptr);
  } catch (...) {
  }
  QString stored;
  try {
    stored = forms::GetSetting(kModName, kModName);
  } catch (...) {
  }
  // A failed read leaves the name empty and counts as no change. Only names are compared, so new
  // details under the same name do not restart the counter.
  if (change.isEmpty() || change == stored) return false;
  try {
    // The counter is saved before the name: if either save throws, the name is not recorded and
    // the next start finds the change again.
    forms::SaveSetting(kRepeatNo, kRepeatNo, QStringLiteral("0"));
    forms::SaveSetting(kModName, kModName, change);
  } catch (...) {
  }
  return true;
}

void mdiMain::Form_Activate() { LayoutFooter(); }

void mdiMain::LayoutFooter() {
  // The right-to-left bar of the footer places the picture at the right end and each
  // caption to the left of the one before it, whatever their widths.
  if (QLayout* bar = picFooter.widget()->layout()) bar->activate();
}

void mdiMain::Form_QueryUnload(int& Cancel, int UnloadMode) {
  // Closing the main window in any way closes every window and the connection; a window
  // whose unsaved work the user keeps keeps the program open.
  if (UnloadMode == forms::vbFormCode) return;
  CloseAllForms(forms::vbFormMDIForm);
  // Any other window still open after the closing sets Cancel, which keeps this one open too.
  for (forms::Form* f : forms::Form::OpenForms())
    if (f != this) Cancel = 1;
}

FrmLastModifications::FrmLastModifications()
    : forms::Form(QStringLiteral("FrmLastModifications"), forms::FormStyle::TopLevel) {
  SetCaption(QStringLiteral("أخر التعديلات ..."));
  txtLastModifications.SetLocked(true);
  txtEmail.SetLocked(true);
  txtEmail.SetText(kSupportContact);
  CmdOK.SetCaption(QStringLiteral("تم"));
  // Being both the default and the cancel button, it answers Enter and Esc alike.
  CmdOK.SetDefault(true);
  CmdOK.SetCancel(true);
  CmdOK.Click += [this] { CmdOK_Click(); };
  Arrange(R"(txtLastModifications ~
             txtEmail
             > CmdOK)");
  Resize(460, 380);
}

void FrmLastModifications::Form_Load() {
  CenterOnScreen(*this);
  // If the read fails or the table is empty, the notice still opens, with an empty text.
  QString details;
  try {
    FirstModification(nullptr, &details);
  } catch (...) {
  }
  txtLastModifications.SetText(details);
}

void FrmLastModifications::CmdOK_Click() { Unload(); }

}  // namespace fenvaro::core
