#include "forms/MsgBox.h"
#include "forms/MessageText.h"

#include <QApplication>
#include <QGuiApplication>
#include <QIcon>
#include <QKeyEvent>
#include <QLabel>
#include <QMessageBox>
#include <QPointer>
#include <QPushButton>
#include <QAbstractButton>
#include <algorithm>
#include <utility>
#include <cstdio>
#include <vector>

#include "forms/Application.h"
#include "forms/MenuAccessKeys.h"
#include "forms/TestAnswerer.h"

namespace forms {
namespace {

std::vector<MsgBoxResult> ButtonsOf(int style) {
  switch (style & kButtonsMask) {
    case vbOKCancel: return {vbOK, vbCancel};
    case vbAbortRetryIgnore: return {vbAbort, vbRetry, vbIgnore};
    case vbYesNoCancel: return {vbYes, vbNo, vbCancel};
    case vbYesNo: return {vbYes, vbNo};
    case vbRetryCancel: return {vbRetry, vbCancel};
    default: return {vbOK};
  }
}

QMessageBox::StandardButton StandardOf(MsgBoxResult r) {
  switch (r) {
    case vbOK: return QMessageBox::Ok;
    case vbCancel: return QMessageBox::Cancel;
    case vbAbort: return QMessageBox::Abort;
    case vbRetry: return QMessageBox::Retry;
    case vbIgnore: return QMessageBox::Ignore;
    case vbYes: return QMessageBox::Yes;
    case vbNo: return QMessageBox::No;
  }
  return QMessageBox::Ok;
}

bool Headless() {
  const QString platform = QGuiApplication::platformName();
  return platform == QLatin1String("offscreen") || platform == QLatin1String("minimal");
}

// The words users of the program know from its boxes (Qt's own catalogue says "OK"
// differently), each with a letter of its own among the buttons shown beside it.
QString ButtonText(MsgBoxResult r) {
  switch (r) {
    case vbOK: return QStringLiteral("&موافق");
    case vbCancel: return QStringLiteral("إل&غاء");
    case vbAbort: return QStringLiteral("إ&نهاء");
    case vbRetry: return QStringLiteral("إ&عادة المحاولة");
    case vbIgnore: return QStringLiteral("&تجاهل");
    case vbYes: return QStringLiteral("&نعم");
    case vbNo: return QStringLiteral("&لا");
  }
  return {};
}

// Alt and a button's letter answer the box, however the keyboard reports the letter: an Arabic
// layout may send it as text with no key code, which Qt's own matching of a button's letter
// misses. A letter without Alt answers nothing: the box comes up while a hand is still in the
// word it was typing ("مل" would answer لا with its ل), and Qt's box would take the letter
// alone. Nor does the space between two words: Space presses a button once the keyboard was
// moved to it. Enter and Esc answer as in every dialog.
class LetterAnswers : public QObject {
 public:
  explicit LetterAnswers(QMessageBox* box) : QObject(box), box_(box) {}
  bool eventFilter(QObject* watched, QEvent* e) override {
    if (e->type() != QEvent::KeyPress) return false;
    const auto* ke = static_cast<QKeyEvent*>(e);
    switch (ke->key()) {
      case Qt::Key_Tab: case Qt::Key_Backtab: case Qt::Key_Left: case Qt::Key_Right: case Qt::Key_Up: case Qt::Key_Down:
        moved_ = true;
        return false;
      case Qt::Key_Space:
        return !moved_ && watched != box_;
      default: break;
    }
    if (watched != box_) return false;  // the box hears what its buttons leave
    if (ke->modifiers() & (Qt::ControlModifier | Qt::MetaModifier)) return false;
    const QChar letter = LetterOf(ke);
    if (letter.isNull()) return false;
    if (!(ke->modifiers() & Qt::AltModifier)) return true;  // typed on from a word: nothing
    for (QAbstractButton* b : box_->buttons())
      if (AccessKeyOf(b->text()).toUpper() == letter && b->isEnabled()) {
        b->click();
        return true;
      }
    return true;
  }

 private:
  // The letter or digit a key types (upper-cased), from its text or, with Alt, its key code.
  static QChar LetterOf(const QKeyEvent* ke) {
    if (ke->text().size() == 1 && ke->text().front().isLetterOrNumber()) return ke->text().front().toUpper();
    const int key = ke->key();
    if (key > 0x7F && key <= 0xFFFF && QChar(static_cast<char16_t>(key)).isLetterOrNumber())
      return QChar(static_cast<char16_t>(key)).toUpper();
    if ((ke->modifiers() & Qt::AltModifier) && ((key >= Qt::Key_A && key <= Qt::Key_Z) || (key >= Qt::Key_0 && key <= Qt::Key_9)))
      return QChar(static_cast<char16_t>(key));
    return {};
  }
  QMessageBox* box_;
  bool moved_ = false;  // the keyboard was moved from the button the box gave it to
};

QString Plain(const QString& text) {
  QString t = text;
  t.replace(QLatin1String("\r\n"), QLatin1String("\n"));
  t.replace(QLatin1Char('\r'), QLatin1Char('\n'));
  return t;
}

MessageBoxCheck& Check() {
  static MessageBoxCheck check;
  return check;
}

bool& ShownWithoutDisplay() {
  static bool shown = false;
  return shown;
}

}  // namespace

static MessageText& Rewrite() {
  static MessageText rewrite;
  return rewrite;
}

MessageText SetMessageText(MessageText rewrite) {
  MessageText previous = std::move(Rewrite());
  Rewrite() = std::move(rewrite);
  return previous;
}

MessageBoxCheck SetMessageBoxCheck(MessageBoxCheck check) {
  MessageBoxCheck previous = std::move(Check());
  Check() = std::move(check);
  return previous;
}

bool ShowBoxesWithoutDisplay(bool on) { return std::exchange(ShownWithoutDisplay(), on); }

MsgBoxResult DefaultAnswer(int style) {
  const auto buttons = ButtonsOf(style);
  std::size_t index = 0;
  if ((style & kDefaultMask) == vbDefaultButton2) index = 1;
  if ((style & kDefaultMask) == vbDefaultButton3) index = 2;
  return index < buttons.size() ? buttons[index] : buttons.front();
}

MsgBoxResult MsgBox(const QString& given, int style, const QString& caption) {
  const QString prompt = Rewrite() ? Rewrite()(given) : given;
  if (Check()) Check()(prompt);
  ShownMessage shown;
  shown.text = prompt;
  shown.caption = caption.isEmpty() ? App::Title() : caption;
  shown.style = style;
  shown.icon = style & kIconMask;
  shown.buttons = style & kButtonsMask;
  if (TestAnswerer* answerer = TestAnswerer::Current()) return answerer->TakeAnswer(shown);

  EnsureApplication();
  if (Headless() && !ShownWithoutDisplay()) {
    std::fprintf(stderr, "forms: message box answered with its default button (no display): %s\n",
                 prompt.toUtf8().constData());
    return DefaultAnswer(style);
  }

  const auto box = MakeMessageBox(shown.text, style, shown.caption);
  const auto buttons = ButtonsOf(style);
  const bool hasCancel = std::find(buttons.begin(), buttons.end(), vbCancel) != buttons.end();
  // The window the box speaks for gets the keyboard back when it closes, whether or not a
  // window manager hands it back: the caller's next step is usually to put the focus on the
  // field the message is about.
  const QPointer<QWidget> owner = QApplication::activeWindow();
  box->exec();
  if (owner && owner->isVisible()) owner->activateWindow();
  QAbstractButton* clicked = box->clickedButton();
  for (MsgBoxResult r : buttons)
    if (clicked == box->button(StandardOf(r))) return r;
  return hasCancel ? vbCancel : DefaultAnswer(style);
}

std::unique_ptr<QMessageBox> MakeMessageBox(const QString& prompt, int style, const QString& caption) {
  EnsureApplication();
  auto box = std::make_unique<QMessageBox>(QApplication::activeWindow());
  // A dialog with a title and a close button only: nothing to minimise or maximise.
  box->setWindowFlags(Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint |
                      Qt::WindowCloseButtonHint | Qt::MSWindowsFixedSizeDialogHint);
  box->setWindowTitle(caption.isEmpty() ? App::Title() : caption);
  box->setText(Plain(prompt));
  switch (style & kIconMask) {
    case vbCritical: box->setIcon(QMessageBox::Critical); break;
    case vbQuestion: box->setIcon(QMessageBox::Question); break;
    case vbExclamation: box->setIcon(QMessageBox::Warning); break;
    case vbInformation: box->setIcon(QMessageBox::Information); break;
    default: box->setIcon(QMessageBox::NoIcon); break;
  }
  // A box without the right-to-left flag reads left to right even in this program.
  box->setLayoutDirection((style & vbMsgBoxRtlReading) ? Qt::RightToLeft : Qt::LeftToRight);
  if (auto* label = box->findChild<QLabel*>(QStringLiteral("qt_msgbox_label"))) {
    const bool right = (style & vbMsgBoxRight) != 0;
    label->setAlignment((right ? Qt::AlignRight : Qt::AlignLeft) | Qt::AlignAbsolute |
                        Qt::AlignVCenter);
  }
  const auto buttons = ButtonsOf(style);
  // The words alone, each with its letter underlined: the style's pictures beside them would
  // stand where the letter's mark is looked for.
  for (MsgBoxResult r : buttons) {
    QPushButton* b = box->addButton(StandardOf(r));
    b->setText(ButtonText(r));
    b->setIcon(QIcon());
  }
  auto* answers = new LetterAnswers(box.get());
  box->installEventFilter(answers);
  for (QAbstractButton* b : box->buttons()) b->installEventFilter(answers);
  box->setDefaultButton(StandardOf(DefaultAnswer(style)));
  // Closing the box with Esc or the title bar answers Cancel where there is one, else the
  // only button.
  const bool hasCancel = std::find(buttons.begin(), buttons.end(), vbCancel) != buttons.end();
  if (hasCancel) box->setEscapeButton(QMessageBox::Cancel);
  else if (buttons.size() == 1) box->setEscapeButton(StandardOf(buttons.front()));
  return box;
}

}  // namespace forms
