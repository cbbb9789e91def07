#include <gtest/gtest.h>

#include "forms/Application.h"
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

}  // namespace
