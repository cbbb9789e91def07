// The splash picture alternates from one start to the next.
#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QDir>
#include <QImage>
#include <QTemporaryDir>

#include "FrmSplach.h"
#include "forms/Application.h"
#include "forms/Form.h"

using namespace fenvaro::core;

namespace {

class SplashTest : public ::testing::Test {
 protected:
  void SetUp() override {
    forms::EnsureApplication();
    forms::App::SetSettingsFolder(dir_.filePath(QStringLiteral("settings")));
    forms::App::SetPath(dir_.path());
    QDir(dir_.path()).mkpath(QStringLiteral("graphic"));
  }
  void Picture(const char* name) {
    QImage image(8, 8, QImage::Format_RGB32);
    image.fill(Qt::blue);
    ASSERT_TRUE(image.save(dir_.filePath(QStringLiteral("graphic/") + QString::fromLatin1(name)), "JPG"));
  }
  // One start: the splash loads its picture; answers the picture remembered.
  QString Start() {
    FrmSplach& splash = forms::Form::Instance<FrmSplach>();
    splash.LoadSplashPicture();
    forms::Form::UnloadAll();
    QCoreApplication::processEvents();
    return forms::GetSetting(QStringLiteral("Splach"), QStringLiteral("PicPath"));
  }
  QTemporaryDir dir_;
};

TEST_F(SplashTest, PicturesAlternateFromStartToStart) {
  Picture("Splach1.jpg");
  Picture("Splach2.jpg");
  EXPECT_TRUE(Start().endsWith(QStringLiteral("Splach1.jpg")));
  EXPECT_TRUE(Start().endsWith(QStringLiteral("Splach2.jpg")));
  EXPECT_TRUE(Start().endsWith(QStringLiteral("Splach1.jpg")));
}

TEST_F(SplashTest, MissingSecondPictureLeavesTheFirstRemembered) {
  Picture("Splach1.jpg");
  EXPECT_TRUE(Start().endsWith(QStringLiteral("Splach1.jpg")));
  EXPECT_TRUE(Start().endsWith(QStringLiteral("Splach1.jpg")));
  EXPECT_TRUE(Start().endsWith(QStringLiteral("Splach1.jpg")));
}

}  // namespace
