// The journal entry on a server database: the server stopped and started under an open entry,
// and a server that takes no connections while the user saves; the entry typed is never lost
// and its save goes through once the server is back. Runs on the test cluster the ctest run
// shares (or on a cluster of its own with ADO_TEST_ENGINE=postgres).
#include <QCoreApplication>
#include <array>

#include <ado/pgtest.h>
#include <ado/provider.h>

#include "FrmDaily.h"
#include "LedgerFixture.h"
#include "ModDataBase.h"
#include "Program.h"
#include "SessionWarmUp.h"
#include "prepared_file.h"
#include "forms/Application.h"

namespace fenvaro::ledger::testing {
namespace {

const QString kSavedOnServer = QStringLiteral("لقد تمت عملية الحفظ بنجاح");

bool ServerRun() {
  return (qEnvironmentVariableIsSet("ADO_PGTEST_CLUSTER") || qgetenv("ADO_TEST_ENGINE") == "postgres") &&
         ado::pgtest::available();
}

class JournalOnServer : public LedgerFixture {
 protected:
  bool OpenDatabase() override {
    forms::App::SetSettingsFolder(dir.filePath(QStringLiteral("settings")));
    forms::App::SetTitle(core::kProgramTitle);
    // A new database as the scripts make it, laid down once per test program.
    core::ConnStr = db::testing::newPreparedDatabase(true, {});
    return core::OpenConnection();
  }
  void SetUp() override {
    if (!ServerRun()) GTEST_SKIP() << "the run on the shared test cluster serves it";
    LedgerFixture::SetUp();
    daily_ = &forms::Form::Open<FrmDaily>();
    daily_->DTDate.SetValue(QDate(2026, 5, 14));
    daily_->DTDate.LostFocus();
    // A balanced entry of the home's two accounts, typed and not saved yet.
    daily_->Flex.CommitEditorText(1, daily_->Col("Acc_Num"), expenseCode_);
    daily_->Flex.CommitEditorText(1, daily_->Col("Mdeen"), QStringLiteral("10"));
    daily_->CmdAddRow_Click();
    daily_->Flex.CommitEditorText(2, daily_->Col("Acc_Num"), cashCode_);
    daily_->Flex.CommitEditorText(2, daily_->Col("Daen"), QStringLiteral("10"));
    daily_->CmbMoneyType.SetListIndex(1);
  }
  void TearDown() override {
    if (IsSkipped()) return;
    Admit(true);
    LedgerFixture::TearDown();
  }
  // Whether the server takes connections to the test's database; refusing them also ends the
  // program's connection, as the server's shutdown does.
  void Admit(bool yes) {
    const QString name = ado::provider::connectionStringValue(core::ConnStr, QStringLiteral("Database"));
    ado::Connection admin;
    admin.Open(ado::pgtest::serverConnectionString());
    admin.Execute(QStringLiteral("alter database %1 allow_connections %2").arg(name, yes ? "true" : "false"));
    if (!yes)
      admin.Execute(QStringLiteral("select pg_terminate_backend(pid) from pg_stat_activity where datname = '%1'").arg(name));
    admin.Close();
  }
  long long Entries() { return Count("select count(*) from tblTransHeaders where Trans_Type in (13,16)"); }
  long long Lines() { return Count("select count(*) from tblTransDetailsMoney"); }

  FrmDaily* daily_ = nullptr;
};

// Disabled until the server session closes a large result's cursor inside a transaction: today
// the save's second recordset in one transaction fails ("cursor ado_rows already exists") and
// no journal entry can be saved on the server at all.
TEST_F(JournalOnServer, AServerRestartedUnderAnOpenEntryIsReconnectedAndTheSaveGoesThrough) {
  ado::pgtest::restartServer();
  answers->Clear();
  daily_->CmdSave_Click();
  ASSERT_EQ(answers->Texts(), QStringList{kSavedOnServer});
  EXPECT_EQ(Entries(), 1);
  EXPECT_EQ(Lines(), 2);
}

TEST_F(JournalOnServer, AServerDownAtTheSaveGivesTheConnectionMessageAndTheSaveGoesThroughOnceItIsBack) {
  Admit(false);
  answers->Clear();
  daily_->CmdSave_Click();
  ASSERT_EQ(answers->Messages().size(), 1u) << answers->Texts().join(u'|').toStdString();
  const QStringList lines = answers->Last().text.split(u'\r');
  ASSERT_EQ(lines.size(), 3);
  EXPECT_EQ(lines[0], QStringLiteral("عفواُ لقد انقطع الاتصال بالسيرفر يرجى إعادة المحاولة "));
  EXPECT_EQ(lines[2], QStringLiteral("يرجى التحقق من عمل خادم قاعدة البيانات"));
  EXPECT_EQ(answers->Last().icon, forms::vbCritical);
  // The entry typed is still on the screen, new, ready to be saved again.
  EXPECT_EQ(daily_->TxtModFlag.Text(), QStringLiteral("N"));
  EXPECT_EQ(daily_->Flex.TextMatrix(2, daily_->Col("Daen")), QStringLiteral("10"));

  Admit(true);
  answers->Clear();
  daily_->CmdSave_Click();
  ASSERT_EQ(answers->Texts(), QStringList{kSavedOnServer});
  EXPECT_EQ(Entries(), 1);
  EXPECT_EQ(Lines(), 2);
}

// The login's warm-up still unanswered when the server goes: the save meets the lost link as
// it would without it.
TEST_F(JournalOnServer, AServerGoneUnderTheLoginsWarmUpGivesTheConnectionMessageAtTheSaveAndTheSaveGoesThroughOnceItIsBack) {
  core::WarmUpConnection();
  Admit(false);
  answers->Clear();
  daily_->CmdSave_Click();
  ASSERT_EQ(answers->Messages().size(), 1u) << answers->Texts().join(u'|').toStdString();
  EXPECT_TRUE(answers->Last().text.startsWith(QStringLiteral("عفواُ لقد انقطع الاتصال بالسيرفر يرجى إعادة المحاولة ")));
  EXPECT_EQ(daily_->TxtModFlag.Text(), QStringLiteral("N"));

  Admit(true);
  core::WarmUpConnection();
  answers->Clear();
  daily_->CmdSave_Click();
  ASSERT_EQ(answers->Texts(), QStringList{kSavedOnServer});
  EXPECT_EQ(Entries(), 1);
  EXPECT_EQ(Lines(), 2);
}

}  // namespace
}  // namespace fenvaro::ledger::testing
