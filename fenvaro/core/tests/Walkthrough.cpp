/*
 * Drives the running program from inside its own event loop, either by sending key events and
 * calling controls itself or by waiting while an outside script types. Start has to come first,
 * since it sets the folder that receives the pictures and that the listening loops watch for a
 * file named "done". Login and SignInAgain queue their answer to a modal window before they
 * trigger it. The typing helpers act on a control or cell and then let events settle, so the next
 * step sees the result.
 */
#include "Walkthrough.h"

#include <QApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QGuiApplication>
#include <QKeyEvent>
#include <QPixmap>
#include <QScreen>
#include <QThread>

#include "FrmSplach.h"
#include "forms/Application.h"
#include "forms/FlexGrid.h"
#include "forms/Keyboard.h"
#include "forms/MsgBox.h"
#include "forms/TestAnswerer.h"
#include "ModDataBase.h"
#include "frmLogin.h"

namespace fenvaro::walkthrough {

namespace {
QString shots;
}  // namespace

void Start(int argc, char** argv) {
  shots = argc > 1 ? QString::fromLocal8Bit(argv[1]) : QDir::currentPath();
  QDir().mkpath(shots);
  core::RegisterCoreWindows();
}

QString ShotsFolder() { return shots; }

void Settle() {
  // Handling one event can post others, such as a repaint, so a single pass could leave work
  // behind. The 20 passes are a fixed number, not a wait until some state is reached.
  for (int i = 0; i < 20; ++i) forms::App::DoEvents();
}

void Shot(const QString& name) {
  Settle();
  // Window id 0 asks for the whole screen, so dialogs and boxes lying over the main window are in
  // the picture too.
  const QPixmap p = QGuiApplication::primaryScreen()->grabWindow(0);
  const QString file = QDir(shots).filePath(name + QStringLiteral(".png"));
  p.save(file);
  std::printf("screenshot %s\n", qPrintable(file));
}

void PrintMessages(forms::TestAnswerer& answer) {
  for (const auto& m : answer.Messages()) std::printf("message: %s\n", qPrintable(m.text));
  // Forgetting them here lets ListenUntilDone call this every round and still print each message
  // once.
  answer.Clear();
}

void SayReady() {
  // The filter goes in before "ready" is printed, so the script's first key is already reported.
  // The flush is needed because stdout into a pipe is buffered, and the script would go on waiting
  // for the word.
  PrintKeysDelivered();
  std::printf("ready\n");
  std::fflush(stdout);
}

void PrintKeysDelivered() {
  class KeysDelivered : public QObject {
   public:
    using QObject::QObject;
    bool eventFilter(QObject* o, QEvent* e) override {
      // A filter on the application sees the same press more than once: at the native window
      // object, and again at each parent when a widget ignores it. Keeping only the focus widget
      // leaves those repeats out.
      if (e->type() == QEvent::KeyPress && o->isWidgetType() && o == QApplication::focusWidget()) {
        auto* ke = static_cast<QKeyEvent*>(e);
        // The control that took it: the widget itself, or the control whose part it is (a
        // grid's cell editor, a combo's line).
        QString at;
        // Climbs until an object has a name, so a nameless editor inside a grid named Flex is
        // reported as Flex. If nothing up to the top is named, the place prints empty.
        for (const QObject* w = o; w && at.isEmpty(); w = w->parent()) at = w->objectName();
        std::printf("key: code 0x%x text \"%s\" modifiers 0x%x at %s\n", ke->key(), qPrintable(ke->text()),
                    static_cast<unsigned>(ke->modifiers()), qPrintable(at));
        std::fflush(stdout);
      }
      // False passes the event on to its widget; true would swallow the key that is being
      // reported.
      return false;
    }
  };
  qApp->installEventFilter(new KeysDelivered(qApp));
}

// How long a session waits for its script at most: a script that died leaves the program
// waiting, but one typing slowly on a loaded machine (the walkthroughs run side by side) is
// given the time it takes.
constexpr qint64 kListenAtMost = 15 * 60 * 1000;

void ListenUntilDone(forms::TestAnswerer& answer) {
  const QString done = QDir(ShotsFolder()).filePath(QStringLiteral("done"));
  QElapsedTimer waited;
  waited.start();
  // Ends at the file or at 900,000 ms (15 minutes), whichever comes first. A "done" left in the
  // folder by an earlier run would end the loop before its first round, so the folder must start
  // without one.
  while (!QFile::exists(done) && waited.elapsed() < kListenAtMost) {
    QApplication::processEvents(QEventLoop::AllEvents, 50);
    PrintMessages(answer);
    std::fflush(stdout);
  }
}

void LetTheKeysAnswer(forms::Form& window) {
  const std::weak_ptr<const void> life = window.Life();
  const QString done = QDir(ShotsFolder()).filePath(QStringLiteral("done"));
  QElapsedTimer waited;
  waited.start();
  // The keys may close and destroy the window while events run. The expired test must stay first,
  // because it keeps IsVisible from being called on a window that is gone.
  while (!life.expired() && window.IsVisible() && !QFile::exists(done) && waited.elapsed() < kListenAtMost)
    QApplication::processEvents(QEventLoop::AllEvents, 50);
}

void ListenShowingMessages() {
  // The check that was set before is kept and put back after the loop, so this printing lasts only
  // as long as the listening.
  const forms::MessageBoxCheck previous = forms::SetMessageBoxCheck([](const QString& prompt) {
    // The state is tested first, so InTransaction is asked only of an open connection.
    const bool inTransaction = core::Conn.State() == ado::adStateOpen && core::Conn.InTransaction();
    std::printf("message shown: %s%s\n", qPrintable(prompt), inTransaction ? " (a write transaction is open)" : "");
    std::fflush(stdout);
  });
  const QString done = QDir(ShotsFolder()).filePath(QStringLiteral("done"));
  QElapsedTimer waited;
  waited.start();
  while (!QFile::exists(done) && waited.elapsed() < kListenAtMost) {
    QApplication::processEvents(QEventLoop::AllEvents, 50);
    std::fflush(stdout);
  }
  forms::SetMessageBoxCheck(previous);
}

void TypeKeys(const QString& text) {
  for (const QChar ch : text) {
    // Looked up again for every character, since a key just sent may have moved the focus. When
    // nothing has the focus, the rest of the text is dropped.
    QWidget* w = QApplication::focusWidget();
    if (!w) return;
    // Characters from 0x7F up, such as Arabic letters, get key code 0 and travel only as the
    // event's text.
    const int key = ch.unicode() < 0x7F ? ch.unicode() : 0;
    QKeyEvent press(QEvent::KeyPress, key, Qt::NoModifier, QString(ch));
    QApplication::sendEvent(w, &press);
    QKeyEvent release(QEvent::KeyRelease, key, Qt::NoModifier, QString(ch));
    QApplication::sendEvent(w, &release);
    Settle();
  }
}

void Type(forms::Control& control, const QString& text) {
  control.SetFocus();
  Settle();
  forms::keyboard::Type(control, text);
  Settle();
}

void Key(forms::Control& control, Qt::Key key) {
  control.SetFocus();
  Settle();
  forms::keyboard::Press(control, key);
  Settle();
}

void TypeCell(forms::FlexGrid& grid, int row, const char* key, const QString& text) {
  grid.Select(row, grid.ColIndexOrThrow(QString::fromLatin1(key)));
  grid.SetFocus();
  Settle();
  TypeKeys(text);
  grid.CommitEdit();
  Settle();
}

void SetCell(forms::FlexGrid& grid, int row, const char* key, const QString& text) {
  const int col = grid.ColIndexOrThrow(QString::fromLatin1(key));
  grid.Select(row, col);
  grid.CommitEditorText(row, col, text);
  Settle();
}

void SignInAgain(forms::TestAnswerer& answer, core::mdiMain& mdi, const QString& home, const QString& user,
                 const QString& password) {
  answer.OnModal([=](forms::Form& f) {
    auto* login = dynamic_cast<core::frmReLogin*>(&f);
    // Any other modal window is left alone by this handler.
    if (!login) return;
    Settle();
    login->DCDepartment.SetBoundText(home);
    Settle();
    login->dcUserNames.SetBoundText(user);
    login->txtPassword.SetFocus();
    forms::keyboard::Type(login->txtPassword, password);
    login->cmdLogin.Press();
  });
  mdi.Menu(QStringLiteral("mnuSignOut"))->Choose();
  Settle();
}

core::mdiMain* Login(forms::TestAnswerer& answer, const QString& home, const QString& user, const QString& password,
                     const QString& loginShot, const QString& wrongFirst) {
  // The strings are copied into the handler, but the answerer is held by reference and must
  // outlive it.
  answer.OnModal([=, &answer](forms::Form& f) {
    auto* login = dynamic_cast<core::frmLogin*>(&f);
    if (!login) return;
    Settle();
    login->dcHomeNames.SetBoundText(home);
    Settle();
    login->dcUserNames.SetBoundText(user);
    if (!wrongFirst.isEmpty()) {
      login->txtPassword.SetFocus();
      forms::keyboard::Type(login->txtPassword, wrongFirst);
      login->cmdLogin.Press();
      std::printf("wrong password %s: %s\n", login->IsVisible() ? "refused, the login stays" : "let in",
                  qPrintable(answer.Messages().empty() ? QStringLiteral("no message") : answer.Last().text));
      // Clears what the refused try produced, so the PrintMessages call at the end reports only
      // what came after it.
      answer.Clear();
    }
    login->txtPassword.SetFocus();
    forms::keyboard::Type(login->txtPassword, password);
    if (!loginShot.isEmpty()) Shot(loginShot);
    login->cmdLogin.Press();
  });
  if (!core::Main()) return nullptr;
  core::mdiMain* mdi = nullptr;
  // At most 200 rounds of 50 ms, about 10 seconds plus the time the events take. Find is repeated
  // because the window may not exist yet. One that exists but is still hidden at the end is
  // returned all the same.
  for (int i = 0; i < 200 && !(mdi && mdi->IsVisible()); ++i) {
    QThread::msleep(50);
    forms::App::DoEvents();
    mdi = forms::Form::Find<core::mdiMain>();
  }
  if (!mdi) {
    std::printf("the main window did not open\n");
    return nullptr;
  }
  PrintMessages(answer);
  Settle();
  return mdi;
}

}  // namespace fenvaro::walkthrough
