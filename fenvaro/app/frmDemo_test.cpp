/*
 * Drives the form as a user would, typing and pressing buttons, while a test answerer takes the
 * place of message boxes and records what they said.
 */
#include <gtest/gtest.h>

#include <QCoreApplication>

#include "forms/Keyboard.h"
#include "forms/TestAnswerer.h"
#include "frmDemo.h"

using namespace forms;
using fenvaro::app::frmDemo;

namespace {

TEST(frmDemo, OpensFilledAndReadsRightToLeft) {
  TestAnswerer answerer;
  frmDemo& f = Form::Open<frmDemo>();
  EXPECT_EQ(f.DCDepartment.Text(), "دار البنين");
  EXPECT_EQ(f.FlexDetails.DisplayText(3, 3), "دولار أمريكي");
  EXPECT_EQ(f.Body()->layoutDirection(), Qt::RightToLeft);
  EXPECT_EQ(Form::Open<frmDemo>().txtName.Text(), "محمد عبد الله");  // the same window

  // Names refuse digits; a save without a name says so.
  f.txtName.SetText("");
  // Typing raises KeyPress, so the filter drops the 7 and keeps the three letters.
  keyboard::Type(f.txtName, "علي7");
  EXPECT_EQ(f.txtName.Text(), "علي");
  f.txtName.SetText("");
  f.cmdSave.Press();
  EXPECT_EQ(answerer.Last().text, "يرجى إدخال الاسم");

  // The reply must be set before the press, because the handler asks its question during it.
  answerer.Answer(vbNo);
  f.cmdDelete.Press();
  EXPECT_EQ(answerer.Last().caption, "تأكيد");
  EXPECT_EQ(f.txtAmount.Text(), "1500");  // kept: the user said no
  f.cmdExit.Press();
  EXPECT_EQ(Form::Find<frmDemo>(), nullptr);
  QCoreApplication::processEvents();
}

}  // namespace
