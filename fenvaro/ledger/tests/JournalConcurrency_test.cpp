// Several copies of the program saving journal entries of one month at the same moment:
// each copy runs this test binary's saver, which takes the proposed number and saves, and
// takes the next number when its number was taken meanwhile. No number may be stored twice.
#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QProcess>
#include <QThread>

#include "FrmDaily.h"
#include "LedgerFixture.h"
#include "LedgerWindows.h"
#include "LoginState.h"
#include "ModDataBase.h"
#include "ModUserPermsion.h"
#include "Program.h"
#include "forms/Application.h"

namespace fenvaro::ledger::testing {
namespace {

// Starts eight processes of this test binary on one database folder, lets each save a journal
// entry of the same day, then counts the entries and their distinct numbers. The starting test
// passes each process the folder and a name through environment variables and filters it down to
// JournalSaver, which skips itself when no folder is set. Ready files in that folder hold the
// saves back until the windows are open.
const QDate kMayJournalConcurrency(2026, 5, 14);
const char* const kFolderVariable = "FENVARO_SAVER_FOLDER";
const char* const kNameVariable = "FENVARO_SAVER_NAME";
constexpr int kCopies = 8;
const QString kSaved = QStringLiteral("لقد تمت عملية الحفظ بنجاح");

// Waits until every copy has its window open, so that the saves meet.
void WaitForEveryCopy(const QDir& folder, const QString& name) {
  // The name must differ between copies, or the count of ready files never reaches kCopies.
  QFile ready(folder.filePath(QStringLiteral("ready-") + name));
  ready.open(QIODevice::WriteOnly);
  ready.close();
  // 1200 rounds of 50 ms wait for about 60 seconds; after that the copy goes on alone instead of
  // hanging.
  for (int i = 0; i < 1200; ++i) {
    if (folder.entryList({QStringLiteral("ready-*")}, QDir::Files).size() >= kCopies) return;
    QThread::msleep(50);
  }
}

TEST(JournalSaver, SavesOneEntryOfMay) {
  const QString folder = qEnvironmentVariable(kFolderVariable);
  if (folder.isEmpty()) GTEST_SKIP() << "run by JournalConcurrency only";
  forms::EnsureApplication();
  forms::App::SetSettingsFolder(folder + QStringLiteral("/settings-") + qEnvironmentVariable(kNameVariable));
  forms::TestAnswerer answer;
  ASSERT_TRUE(OpenTestDatabase(folder));
  core::CurrentUserID = QStringLiteral("1");
  core::CurrentDepID = QStringLiteral("0");
  core::CurrentSecLevel = QStringLiteral("1");
  RegisterLedgerWindows();
  auto& daily = forms::Form::Open<FrmDaily>();
  WaitForEveryCopy(QDir(folder), qEnvironmentVariable(kNameVariable));
  bool saved = false;
  // Each attempt begins with CmdNew, which proposes a number again, so one taken by another copy
  // is not tried forever.
  for (int attempt = 0; attempt < 40 && !saved; ++attempt) {
    daily.CmdNew_Click();
    daily.DTDate.SetValue(kMayJournalConcurrency);
    // Called by hand because the number follows the date only when the user leaves the box.
    daily.DTDate.LostFocus();
    daily.CmbMoneyType.SetListIndex(1);
    daily.Flex.CommitEditorText(1, daily.Col("Acc_Num"), QStringLiteral("050191"));
    daily.Flex.CommitEditorText(1, daily.Col("Mdeen"), QStringLiteral("10"));
    daily.CmdAddRow_Click();
    daily.Flex.CommitEditorText(2, daily.Col("Acc_Num"), QStringLiteral("050192"));
    daily.Flex.CommitEditorText(2, daily.Col("Daen"), QStringLiteral("10"));
    daily.CmdSave_Click();
    saved = !answer.Empty() && answer.Last().text == kSaved;
  }
  EXPECT_TRUE(saved);
  forms::Form::UnloadAll();
  QCoreApplication::processEvents();
  CloseProgramDatabase();
  core::UnregisterWindowsForTest();
}

class JournalConcurrency : public LedgerFixture {};

TEST_F(JournalConcurrency, EightCopiesSavingAtOnceNeverStoreANumberTwice) {
  // The starting test gives up its own connection while the copies work and opens it again to
  // count.
  CloseProgramDatabase();
  std::vector<std::unique_ptr<QProcess>> copies;
  for (int i = 0; i < kCopies; ++i) {
    auto p = std::make_unique<QProcess>();
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert(QString::fromLatin1(kFolderVariable), dir.path());
    env.insert(QString::fromLatin1(kNameVariable), QString::number(i));
    env.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("offscreen"));
    p->setProcessEnvironment(env);
    p->setProcessChannelMode(QProcess::MergedChannels);
    p->start(QCoreApplication::applicationFilePath(), {QStringLiteral("--gtest_filter=JournalSaver.*")});
    copies.push_back(std::move(p));
  }
  for (auto& p : copies) {
    // Four minutes, well above the 60 seconds a copy may spend waiting for the others.
    ASSERT_TRUE(p->waitForFinished(240000)) << "a copy did not end";
    EXPECT_EQ(p->exitCode(), 0) << p->readAll().toStdString();
  }
  ASSERT_TRUE(OpenTestDatabase(dir.path()));
  EXPECT_EQ(Count(QStringLiteral("select count(*) from tblTransHeaders where Trans_Type=13")), kCopies);
  // The total shows that every copy saved; the same count of distinct numbers shows that no two
  // share one.
  EXPECT_EQ(Count(QStringLiteral("select count(distinct DailyCode) from tblTransHeaders where Trans_Type=13")), kCopies);
}

}  // namespace
}  // namespace fenvaro::ledger::testing
