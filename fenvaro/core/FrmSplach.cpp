#include "FrmSplach.h"

#include <QVBoxLayout>
#include <QFileInfo>
#include <algorithm>

#include "DemoDatabase.h"
#include "LoginState.h"
#include "ModDataBase.h"
#include "Program.h"
#include "forms/Application.h"
#include "FrmUserRoles.h"
#include "ModUserPermsion.h"
#include "frmAddNewUser.h"
#include "frmLogin.h"
#include "mdiMain.h"

namespace fenvaro::core {

namespace {
const QString kSplashSection = QStringLiteral("Splach");
const QString kSplashKey = QStringLiteral("PicPath");
}  // namespace

FrmSplach::FrmSplach() : forms::Form(QStringLiteral("FrmSplach"), forms::FormStyle::TopLevel) {
  MakeBorderless(*this);
  Label1.SetCaption(QStringLiteral("للتحديث: updates@fenvaro.example"));
  Label2.SetCaption(QStringLiteral("www.fenvaro.example"));
  Arrange(R"(ImgSplch
             ~
             Label1
             Label2)");
  // The name and the version stand on the picture's left half, clear of its emblem.
  auto* onPicture = new QVBoxLayout(ImgSplch.widget());
  onPicture->setContentsMargins(36, 0, 36, 0);
  onPicture->addStretch(1);
  onPicture->addWidget(lblProgram.widget(), 0, Qt::AlignLeft | Qt::AlignAbsolute);
  onPicture->addWidget(lblVersion.widget(), 0, Qt::AlignLeft | Qt::AlignAbsolute);
  onPicture->addStretch(1);
  lblProgram.SetCaption(kProgramTitle.trimmed());
  lblProgram.SetFontSize(30);
  lblProgram.SetFontBold(true);
  lblProgram.SetForeColor(forms::RGB(0x12, 0x4e, 0x66));
  lblVersion.SetFontSize(13);
  lblVersion.SetForeColor(forms::RGB(0x12, 0x4e, 0x66));
  for (forms::Label* l : {&lblProgram, &lblVersion}) l->widget()->setAttribute(Qt::WA_TranslucentBackground);
  Resize(520, 320);
  Timer1.SetInterval(2000);
  Timer1.SetEnabled(false);
  Timer1.Tick += [this] { Timer1_Timer(); };
}

void FrmSplach::Form_Load() {
  lblVersion.SetCaption(QStringLiteral("الإصدار ") + AppVersion);
  CenterOnScreen(*this);
  shown_.start();
  LoadSplashPicture();
}

void FrmSplach::StartTimer() {
  const qint64 waited = shown_.isValid() ? shown_.elapsed() : 0;
  Timer1.SetInterval(static_cast<int>(std::max<qint64>(1, 2000 - waited)));
  Timer1.SetEnabled(true);
}

void FrmSplach::LoadSplashPicture() {
  QString current;
  try {
    current = forms::GetSetting(kSplashSection, kSplashKey);
  } catch (...) {
  }
  const bool lastWasFirst = current.right(5) == QStringLiteral("1.jpg");
  const QString candidate =
      forms::App::FindPath(lastWasFirst ? QStringLiteral("graphic\\Splach2.jpg") : QStringLiteral("graphic\\Splach1.jpg"));
  try {
    if (QFileInfo::exists(candidate) && ImgSplch.LoadPicture(candidate))
      forms::SaveSetting(kSplashSection, kSplashKey, candidate);
  } catch (...) {
  }
  forms::App::DoEvents();
}

void FrmSplach::Timer1_Timer() {
  Timer1.SetEnabled(false);
  Timer1.SetInterval(2000);
  // The login may end the program, which closes this window too while it waits.
  const forms::HeldForm<FrmSplach> self(*this);
  forms::Form::Instance<frmLogin>().ShowModal();
  if (self.Get()) Unload();
}

void FrmSplach::Form_Unload(int& /*Cancel*/) {
  Timer1.SetEnabled(false);
  // A successful login has shown the main window already; showing it again changes nothing.
  if (!CurrentUserID.isEmpty()) forms::Form::Instance<mdiMain>().Show();
}

QString ProgramFolder() { return forms::App::Path(); }

bool Main() {
  try {
    AppVersion = QString::fromLatin1(kProgramVersion);
    AppFolder = ProgramFolder();
    SetProgramIcon();
    forms::Form::Instance<FrmSplach>().Show();
    forms::App::SetTitle(kProgramTitle);
    if (!ChooseDatabase() || !OpenConnection()) return false;
    // A database made just now gets the demo rows a first login needs.
    SeedDemoDatabase(Conn);
    // A database held at the start is told by the login, which reads the same tables next.
    PassOverUntoldReadFailure();
    forms::Form::Instance<FrmSplach>().StartTimer();
    return true;
  } catch (...) {
    return false;
  }
}

void CloseAllForms(forms::UnloadMode mode) {
  static bool closing = false;
  if (closing) return;  // the main window's own closing comes back here
  closing = true;
  try {
    if (forms::Form::UnloadAll(mode) && Conn.State() == ado::adStateOpen) Conn.Close();
  } catch (...) {
  }
  closing = false;
}

void RegisterCoreWindows() {
  RegisterWindow<frmAddNewUser>(QStringLiteral("frmAddNewUser"));
  RegisterWindow<frmEditUser>(QStringLiteral("frmEditUser"));
  RegisterWindow<frmDelUser>(QStringLiteral("frmDelUser"));
  RegisterWindow<FrmUserRoles>(QStringLiteral("FrmUserRoles"));
}

}  // namespace fenvaro::core
