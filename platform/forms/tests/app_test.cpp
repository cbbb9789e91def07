#include <gtest/gtest.h>

#include <QDir>
#include <QApplication>
#include <QFontInfo>
#include <QFontMetrics>
#include <QGuiApplication>
#include <QFile>
#include <QTemporaryDir>

#include "forms/Application.h"
#include "forms/TestAnswerer.h"

using namespace forms;

namespace {

class AppTest : public ::testing::Test {
 protected:
  TestAnswerer answerer;
  QTemporaryDir dir;
};

void Touch(const QString& path) {
  QDir().mkpath(QFileInfo(path).path());
  QFile f(path);
  ASSERT_TRUE(f.open(QIODevice::WriteOnly));
}

TEST_F(AppTest, SettingsKeepSectionAndKeyAndCanBeDeleted) {
  App::SetSettingsFolder(dir.path());
  EXPECT_EQ(GetSetting("Splach", "PicPath", "none"), "none");
  SaveSetting("Splach", "PicPath", "graphic\\Splach1.jpg");
  SaveSetting("Login", "Host Name", "خادم");
  EXPECT_EQ(GetSetting("Splach", "PicPath"), "graphic\\Splach1.jpg");
  EXPECT_EQ(GetSetting("Login", "Host Name"), "خادم");
  EXPECT_EQ(GetSetting("Login", "PicPath"), "");  // keys belong to their section
  DeleteSetting("Splach", "PicPath");
  EXPECT_EQ(GetSetting("Splach", "PicPath", "gone"), "gone");
  EXPECT_EQ(GetSetting("Login", "Host Name"), "خادم");
  // The file lives under the settings root of the program.
  bool found = false;
  for (const QFileInfo& fi : QDir(dir.path()).entryInfoList(QDir::AllEntries | QDir::NoDotAndDotDot))
    found = found || QDir(fi.filePath()).exists(QString(kSettingsApp) + ".ini");
  EXPECT_TRUE(found);
}

TEST_F(AppTest, PathsAreFoundWithoutRegardToLetterCase) {
  Touch(dir.filePath("Graphic/Grid_WallPaper.jpg"));
  Touch(dir.filePath("Rep Files/EraddarRep.rpt"));
  App::SetPath(dir.path());
  EXPECT_EQ(App::FindPath("graphic\\grid_wallpaper.JPG"), dir.filePath("Graphic/Grid_WallPaper.jpg"));
  EXPECT_EQ(App::FindPath("Rep Files\\EradDarRep.rpt"), dir.filePath("Rep Files/EraddarRep.rpt"));
  EXPECT_EQ(App::FindPath("Graphic/Grid_WallPaper.jpg"), dir.filePath("Graphic/Grid_WallPaper.jpg"));
  // A missing file answers the path as asked for, under the program folder.
  EXPECT_EQ(App::FindPath("graphic\\Splach1.jpg"), dir.filePath("Graphic/Splach1.jpg"));
  EXPECT_EQ(App::FindPath("nothing\\x.bmp"), dir.filePath("nothing/x.bmp"));
}

TEST_F(AppTest, ClipboardCanBeEmptied) {
  App::SetClipboardText("نص");
  EXPECT_EQ(App::ClipboardText(), "نص");
  App::ClipboardClear();
  EXPECT_EQ(App::ClipboardText(), "");
}

TEST_F(AppTest, HourglassNestsAndResets) {
  EXPECT_FALSE(App::IsHourglass());
  {
    Hourglass outer;
    App::BeginHourglass();
    EXPECT_TRUE(App::IsHourglass());
    App::EndHourglass();
    EXPECT_TRUE(App::IsHourglass());
  }
  EXPECT_FALSE(App::IsHourglass());
  App::BeginHourglass();
  App::BeginHourglass();
  App::ResetPointer();
  EXPECT_FALSE(App::IsHourglass());
  App::EndHourglass();  // one end too many does no harm
  EXPECT_FALSE(App::IsHourglass());
}

TEST_F(AppTest, EverythingReadsRightToLeftInAnArabicFont) {
  EXPECT_EQ(QGuiApplication::layoutDirection(), Qt::RightToLeft);
  EXPECT_EQ(QFontInfo(QApplication::font()).family(), "Noto Sans Arabic UI");
  // The font has the Arabic letters: a word is drawn shaped, not as missing-glyph boxes.
  QFontMetrics metrics(QApplication::font());
  EXPECT_TRUE(metrics.inFont(QChar(0x0645)));
  EXPECT_TRUE(metrics.inFont(QChar(0x0644)));
}

}  // namespace
