#include <gtest/gtest.h>

#include <QApplication>
#include <QImage>
#include <QMessageBox>
#include <QPushButton>
#include <QTest>
#include <QTimer>
#include <functional>

#include "forms/Application.h"
#include "forms/Controls.h"
#include "forms/Form.h"
#include "forms/Keyboard.h"
#include "forms/MsgBox.h"
#include "forms/TestAnswerer.h"

using namespace forms;

namespace {

TEST(MsgBoxTest, RecordsWhatWasShownAndAnswersInTurn) {
  TestAnswerer answerer;
  App::SetTitle("برنامج الجمعية");
  answerer.Answer(vbNo).Answer(vbYes);
  EXPECT_EQ(MsgBox("سيتم حذف هذا السجل", vbYesNo + vbMsgBoxRtlReading + vbMsgBoxRight, "تأكيد"), vbNo);
  EXPECT_EQ(MsgBox("هل تريد الحفظ؟", vbYesNo | vbQuestion), vbYes);
  EXPECT_EQ(MsgBox("لقد تمت عملية الحفظ بنجاح", vbInformation | vbMsgBoxRtlReading), vbOK);

  ASSERT_EQ(answerer.Messages().size(), 3u);
  const ShownMessage& del = answerer.Messages()[0];
  EXPECT_EQ(del.text, "سيتم حذف هذا السجل");
  EXPECT_EQ(del.caption, "تأكيد");
  EXPECT_EQ(del.buttons, vbYesNo);
  EXPECT_EQ(del.icon, 0);
  EXPECT_TRUE(del.rightToLeft());
  EXPECT_TRUE(del.rightAligned());
  EXPECT_EQ(answerer.Messages()[1].icon, vbQuestion);
  EXPECT_FALSE(answerer.Messages()[1].rightToLeft());
  // No caption given: the program title.
  EXPECT_EQ(answerer.Last().caption, "برنامج الجمعية");
  EXPECT_EQ(answerer.Last().icon, vbInformation);
  EXPECT_EQ(answerer.Texts(),
            QStringList({"سيتم حذف هذا السجل", "هل تريد الحفظ؟", "لقد تمت عملية الحفظ بنجاح"}));
}

TEST(MsgBoxTest, UnansweredBoxGetsItsDefaultButton) {
  struct Case {
    int style;
    MsgBoxResult expected;
  } cases[] = {
      {vbOKOnly, vbOK},
      {vbOKCancel, vbOK},
      {vbYesNo, vbYes},
      {vbYesNo | vbDefaultButton2, vbNo},
      {vbYesNoCancel | vbDefaultButton3, vbCancel},
      {vbRetryCancel | vbCritical, vbRetry},
      {vbAbortRetryIgnore | vbDefaultButton2, vbRetry},
  };
  TestAnswerer answerer;
  for (const auto& c : cases) {
    EXPECT_EQ(MsgBox("x", c.style), c.expected) << c.style;
    EXPECT_EQ(DefaultAnswer(c.style), c.expected) << c.style;
  }
}

TEST(MsgBoxTest, NewestAnswererAnswersAndTheOuterOneComesBack) {
  TestAnswerer outer;
  outer.Answer(vbNo);
  {
    TestAnswerer inner;
    inner.Answer(vbCancel);
    EXPECT_EQ(MsgBox("inner", vbYesNoCancel), vbCancel);
    EXPECT_EQ(inner.Messages().size(), 1u);
  }
  EXPECT_EQ(MsgBox("outer", vbYesNo), vbNo);
  ASSERT_EQ(outer.Messages().size(), 1u);
  EXPECT_EQ(outer.Last().text, "outer");
}

TEST(MsgBoxTest, HeadlessWithoutAnswererNeverWaits) {
  EnsureApplication();
  ASSERT_EQ(TestAnswerer::Current(), nullptr);
  EXPECT_EQ(MsgBox("لا أحد هنا", vbYesNo | vbDefaultButton2), vbNo);
}

TEST(MsgBoxTest, TheProgramsCheckSeesEveryBoxAnsweredOrShown) {
  EnsureApplication();
  QStringList seen;
  const MessageBoxCheck before = SetMessageBoxCheck([&](const QString& prompt) { seen << prompt; });
  {
    TestAnswerer answerer;
    MsgBox("answered");
  }
  MsgBox("headless");
  EXPECT_FALSE(SetMessageBoxCheck(before) == nullptr);
  MsgBox("after");
  EXPECT_EQ(seen, QStringList({"answered", "headless"}));
}

// A box shown as a person sees it, and the keys `keys` presses on it once it waits; whether it
// still waited after them (it is then closed with Esc) and its answer.
struct KeyedAnswer {
  MsgBoxResult answer;
  bool waitedThrough;
};
KeyedAnswer AnswerByKeys(int style, const std::function<void()>& keys) {
  EnsureApplication();
  const bool shown = ShowBoxesWithoutDisplay(true);
  bool waited = false;
  QTimer timer;
  timer.setInterval(5);
  QObject::connect(&timer, &QTimer::timeout, [&] {
    auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
    if (!box || !box->isVisible() || !box->isAncestorOf(QApplication::focusWidget())) return;
    timer.stop();
    keys();
    // A button's letter clicks it as a mouse would, the box closing a moment later.
    (void)QTest::qWaitFor([box] { return !box->isVisible(); }, 400);
    waited = box->isVisible();
    if (waited) keyboard::PressFocused(Qt::Key_Escape);
  });
  timer.start();
  const MsgBoxResult answer = MsgBox(QStringLiteral("هل تريد حفظ التغييرات؟"), style | vbMsgBoxRtlReading);
  ShowBoxesWithoutDisplay(shown);
  return {answer, waited};
}

void AltLetter(QChar letter, bool withCode = true) {
  keyboard::PressFocused(withCode ? letter.unicode() : 0, Qt::AltModifier, QString(letter));
}

// A hand still in its word when the question comes up types on: no letter answers it, with
// the key code an Arabic layout gives or with none, and not Qt's own matching of a button's
// letter either. Alt and the letter, Enter, Esc, and Space on a button moved to do.
TEST(MsgBoxKeys, OnlyAltWithALetterEnterEscOrSpaceOnAButtonAnswerAQuestion) {
  for (const auto codes : {keyboard::LetterCodes::CodePoints, keyboard::LetterCodes::None}) {
    const KeyedAnswer typedOn = AnswerByKeys(vbYesNoCancel | vbQuestion, [&] {
      keyboard::TypeArabic(QStringLiteral("مل جديد"), codes);
      keyboard::TypeArabic(QStringLiteral("نغ"), codes);
      keyboard::TypeArabic(QStringLiteral("lny٣"), codes);
    });
    EXPECT_TRUE(typedOn.waitedThrough) << "a letter typed on answered the question";
    EXPECT_EQ(typedOn.answer, vbCancel);
  }
  struct Case {
    const char* keys;
    std::function<void()> press;
    MsgBoxResult expected;
  } cases[] = {
      {"Alt+ل", [] { AltLetter(QChar(u'ل')); }, vbNo},
      {"Alt+ل without a key code", [] { AltLetter(QChar(u'ل'), false); }, vbNo},
      {"Alt+ن", [] { AltLetter(QChar(u'ن')); }, vbYes},
      {"Alt+غ", [] { AltLetter(QChar(u'غ')); }, vbCancel},
      {"Enter", [] { keyboard::PressFocused(Qt::Key_Return); }, vbYes},
      {"Esc", [] { keyboard::PressFocused(Qt::Key_Escape); }, vbCancel},
      {"letters, then Enter", [] { keyboard::TypeArabic(QStringLiteral("مل")); keyboard::PressFocused(Qt::Key_Return); }, vbYes},
      {"Tab to لا and Space", [] {
         for (int i = 0; i < 3 && QApplication::focusWidget()->property("text").toString() != QStringLiteral("&لا"); ++i)
           keyboard::PressFocused(Qt::Key_Tab);
         keyboard::PressFocused(Qt::Key_Space);
       }, vbNo},
  };
  for (const Case& c : cases) {
    const KeyedAnswer a = AnswerByKeys(vbYesNoCancel | vbQuestion, c.press);
    EXPECT_FALSE(a.waitedThrough) << c.keys;
    EXPECT_EQ(a.answer, c.expected) << c.keys;
  }
}

class frmBehind : public Form {
 public:
  frmBehind() : Form("frmBehind") {
    Arrange("txtName\n> cmdMove");
    cmdMove.Click += [this] { ++moves; };
  }
  TextBox txtName{*this, "txtName"};
  CommandButton cmdMove{*this, "cmdMove", "&نقل"};
  int moves = 0;
};

// Alt and a letter the window behind the question also has answers the question; the window's
// button waits.
TEST(MsgBoxKeys, AltAndALetterOfTheWindowBehindAnswersTheQuestionOnly) {
  EnsureApplication();
  frmBehind f;
  f.Show();
  ASSERT_TRUE(QTest::qWaitForWindowActive(f.Window()));
  f.txtName.SetFocus();
  const KeyedAnswer a = AnswerByKeys(vbYesNo | vbQuestion, [] { AltLetter(QChar(u'ن')); });
  EXPECT_FALSE(a.waitedThrough);
  EXPECT_EQ(a.answer, vbYes);
  EXPECT_EQ(f.moves, 0);
  f.Unload();
}

// Each button of a question shows its letter underlined: its picture differs from the same
// button's without a letter below the text's middle, under the word (the word's first letter
// stands at its right end).
TEST(MsgBoxKeys, EachButtonShowsItsLetter) {
  EnsureApplication();
  const auto box = MakeMessageBox(QStringLiteral("هل تريد حفظ التغييرات؟"), vbYesNoCancel | vbMsgBoxRtlReading);
  box->show();
  ASSERT_TRUE(QTest::qWaitForWindowExposed(box.get()));
  for (QAbstractButton* b : box->buttons()) {
    const QString marked = b->text();
    const QImage with = b->grab().toImage();
    b->setText(QString(marked).remove(QLatin1Char('&')));
    const QImage without = b->grab().toImage();
    b->setText(QString());
    const QImage blank = b->grab().toImage();
    b->setText(marked);
    int differ = 0, top = with.height(), markLeft = with.width(), markRight = -1, inkLeft = with.width(), inkRight = -1;
    for (int y = 0; y < with.height(); ++y)
      for (int x = 0; x < with.width(); ++x) {
        if (with.pixel(x, y) != without.pixel(x, y)) {
          ++differ;
          top = std::min(top, y);
          markLeft = std::min(markLeft, x);
          markRight = std::max(markRight, x);
        }
        if (without.pixel(x, y) != blank.pixel(x, y)) {
          inkLeft = std::min(inkLeft, x);
          inkRight = std::max(inkRight, x);
        }
      }
    EXPECT_GT(differ, 2) << qPrintable(marked) << " shows no letter";
    EXPECT_GT(top, with.height() / 2) << qPrintable(marked);
    EXPECT_GE(markLeft, inkLeft - 3) << qPrintable(marked) << ": the mark stands off the word";
    EXPECT_LE(markRight, inkRight + 3) << qPrintable(marked) << ": the mark stands off the word";
  }
}

}  // namespace
