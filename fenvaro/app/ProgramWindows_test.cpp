// Every registered window, opened as user 1 on a 1366x768 screen, shows all its buttons
// inside the main window's work area (or, for a window of its own, the screen's).
#include <gtest/gtest.h>

#include <QByteArray>
#include <QFile>
#include <QGuiApplication>
#include <QScreen>
#include <QTemporaryDir>
#include <QWidget>

#include "ModUserPermsion.h"
#include "ProgramWindows.h"
#include "forms/Application.h"
#include "forms/Form.h"
#include "forms/TestAnswerer.h"

namespace {

// The offscreen platform pretends to be the smallest screen the program is used on.
class SmallScreen : public ::testing::Environment {
 public:
  void SetUp() override {
    ASSERT_TRUE(dir_.isValid());
    const QString config = dir_.filePath(QStringLiteral("screen.json"));
    QFile f(config);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write(R"({"screens": [{"name": "laptop", "x": 0, "y": 0, "width": 1366, "height": 768,
                "logicalDpi": 96, "logicalBpp": 32, "dpr": 1}]})");
    f.close();
    qputenv("QT_QPA_PLATFORM", QByteArray("offscreen:configfile=") + config.toLocal8Bit());
    forms::EnsureApplication();
  }

 private:
  QTemporaryDir dir_;
};
const auto* const kScreen = ::testing::AddGlobalTestEnvironment(new SmallScreen);

TEST(ProgramWindows, EveryWindowShowsAllItsButtonsOnA1366x768Screen) {
  ASSERT_EQ(QGuiApplication::primaryScreen()->geometry(), QRect(0, 0, 1366, 768));
  QTemporaryDir dir;
  forms::TestAnswerer answerer;
  ASSERT_TRUE(fenvaro::app::StartReviewSession(dir.path()));
  const QStringList windows = fenvaro::core::RegisteredWindows();
  ASSERT_FALSE(windows.isEmpty());
  for (const QString& name : windows) {
    SCOPED_TRACE(name.toStdString());
    forms::Form* form = fenvaro::app::OpenForReview(name);
    ASSERT_NE(form, nullptr) << "did not open";
    const QRect area = fenvaro::app::WorkAreaOf(*form);
    EXPECT_LE(form->Window()->frameGeometry().width(), area.width());
    EXPECT_LE(form->Window()->frameGeometry().height(), area.height());
    const QStringList unreachable = fenvaro::app::UnreachableButtons(*form);
    EXPECT_TRUE(unreachable.isEmpty()) << unreachable.join(QLatin1Char('\n')).toStdString();
    form->Unload();
    forms::App::DoEvents();
  }
  fenvaro::app::EndReviewSession();
}

}  // namespace
