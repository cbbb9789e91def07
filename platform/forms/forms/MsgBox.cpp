#include "forms/MsgBox.h"
#include "forms/MessageText.h"

#include <QApplication>
#include <QGuiApplication>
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

// A button's letter answers the box, alone or with Alt, however the keyboard reports it: an
// Arabic layout may send the letter as text with no key code, which Qt's own matching of a
// button's letter misses.
class LetterAnswers : public QObject {
 public:
  explicit LetterAnswers(QMessageBox* box) : QObject(box), box_(box) {}
  bool eventFilter(QObject*, QEvent* e) override {
    if (e->type() != QEvent::KeyPress) return false;
    const auto* ke = static_cast<QKeyEvent*>(e);
    if (ke->modifiers() & (Qt::ControlModifier | Qt::MetaModifier) || ke->text().size() != 1) return false;
    const QChar letter = ke->text().front().toUpper();
    for (QAbstractButton* b : box_->buttons())
      if (AccessKeyOf(b->text()).toUpper() == letter && b->isEnabled()) {
        b->click();
        return true;
      }
    return false;
  }

 private:
  QMessageBox* box_;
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
  for (MsgBoxResult r : buttons) box->addButton(StandardOf(r))->setText(ButtonText(r));
  box->installEventFilter(new LetterAnswers(box.get()));
  box->setDefaultButton(StandardOf(DefaultAnswer(style)));
  // Closing the box with Esc or the title bar answers Cancel where there is one, else the
  // only button.
  const bool hasCancel = std::find(buttons.begin(), buttons.end(), vbCancel) != buttons.end();
  if (hasCancel) box->setEscapeButton(QMessageBox::Cancel);
  else if (buttons.size() == 1) box->setEscapeButton(StandardOf(buttons.front()));
  return box;
}

}  // namespace forms
