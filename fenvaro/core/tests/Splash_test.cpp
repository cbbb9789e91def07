// The start of the program: the splash picture alternates from one start to the next, and
// several copies started at once on a new database all open it.
#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QImage>
#include <QSet>
#include <QTemporaryDir>

#include <ado/error.h>

#include "CopiesAtOnce.h"
#include "DemoDatabase.h"
#include "FrmSplach.h"
#include "ModDataBase.h"
#include "TestDatabase.h"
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

// Eight copies started at once on a database file that none has opened yet, round after
// round: each opens it, lays the schema down or waits for the copy that does, and finds the
// demo rows a first login needs (put there once).
class FirstStartTest : public fenvaro::testing::DatabaseTest {};

TEST_F(FirstStartTest, EightCopiesStartingTogetherOnANewDatabaseAllOpenIt) {
  constexpr int kCopies = 8;
  constexpr int kRounds = 3;
  fenvaro::testing::CloseProgramDatabase();
  for (int round = 0; round < kRounds; ++round) {
    const QString file = dir.filePath(QStringLiteral("first%1.db").arg(round));
    const std::vector<int> statuses = fenvaro::testing::RunCopiesAtOnce(
        kCopies, [](int) {},
        [&](int copy) {
          if (!fenvaro::testing::OpenProgramDatabase(file)) {
            for (const QString& m : answers->Texts()) std::fprintf(stderr, "copy %d: %s\n", copy, qPrintable(m));
            return 1;
          }
          // What the copy opened, for the test to see that every copy met on one database.
          QFile opened(dir.filePath(QStringLiteral("opened%1-%2").arg(round).arg(copy)));
          if (!opened.open(QIODevice::WriteOnly) || opened.write(ConnStr.toUtf8()) < 0) return 3;
          opened.close();
          try {
            SeedDemoDatabase(Conn);
          } catch (const ado::Error& e) {
            std::fprintf(stderr, "copy %d seeding: %s\n", copy, qPrintable(e.description()));
            return 2;
          }
          return 0;
        });
    EXPECT_EQ(statuses, std::vector<int>(kCopies, 0)) << "round " << round;
    QSet<QString> databases;
    for (int copy = 0; copy < kCopies; ++copy) {
      QFile opened(dir.filePath(QStringLiteral("opened%1-%2").arg(round).arg(copy)));
      if (opened.open(QIODevice::ReadOnly)) databases.insert(QString::fromUtf8(opened.readAll()));
    }
    EXPECT_EQ(databases.size(), 1) << "round " << round << ": the copies opened " << databases.size() << " databases";
    ASSERT_TRUE(fenvaro::testing::OpenProgramDatabase(file));
    EXPECT_EQ(text(QStringLiteral("select count(*) from tblUsers")), "7") << "round " << round;
    EXPECT_EQ(text(QStringLiteral("select count(*) from tblDepartment")), "4") << "round " << round;
    fenvaro::testing::CloseProgramDatabase();
  }
}

}  // namespace
