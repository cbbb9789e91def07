#include <gtest/gtest.h>

#include <QDir>
#include <algorithm>
#include <vector>
#include <QApplication>
#include <QFontInfo>
#include <QFontMetrics>
#include <QGlyphRun>
#include <QPainterPath>
#include <QRawFont>
#include <QTextLayout>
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

// The widest blank the program's font leaves inside a word, in pixels: the space between the
// ink of each letter and of the letter drawn after it (on its left).
double WidestGapInside(const QString& word, const QFont& font) {
  QTextLayout layout(word, font);
  layout.setTextOption(QTextOption(Qt::AlignRight));
  layout.beginLayout();
  layout.createLine();
  layout.endLayout();
  struct Ink {
    double left, right;
  };
  std::vector<Ink> inks;
  for (const QGlyphRun& run : layout.glyphRuns()) {
    const QRawFont raw = run.rawFont();
    const auto glyphs = run.glyphIndexes();
    const auto places = run.positions();
    for (int i = 0; i < glyphs.size(); ++i) {
      const QRectF r = raw.pathForGlyph(glyphs[i]).boundingRect().translated(places[i]);
      if (!r.isEmpty()) inks.push_back({r.left(), r.right()});
    }
  }
  std::sort(inks.begin(), inks.end(), [](const Ink& a, const Ink& b) { return a.left < b.left; });
  double widest = 0, reach = inks.empty() ? 0 : inks.front().right;
  for (size_t i = 1; i < inks.size(); ++i) {
    widest = std::max(widest, inks[i].left - reach);
    reach = std::max(reach, inks[i].right);
  }
  return widest;
}

// A word whose ر or ز stands before an unjoined ع, غ, ج, ح or خ is still read as one word:
// the letters are not pushed apart ("تبرع" is never seen as "تبر ع"). An alef leaves a small
// blank after it of its own, so the words here have none.
TEST_F(AppTest, ProgramFontKeepsAWordsLettersTogether) {
  QFont font = QApplication::font();
  font.setPixelSize(40);  // large, so that a blank of a few pixels at screen size is plain
  const double space = QFontMetricsF(font).horizontalAdvance(QLatin1Char(' '));
  for (const char* word : {"تبرع", "متبرع", "زرع", "فرغ", "خرج", "مرح"}) {
    SCOPED_TRACE(word);
    EXPECT_LT(WidestGapInside(QString::fromUtf8(word), font), space / 5);
  }
  // A blank between words is still one.
  EXPECT_GT(WidestGapInside(QStringLiteral("كود التبرع"), font), space / 2);
}

}  // namespace
