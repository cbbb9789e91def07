// The ledger's screens as the menu reaches them, and the rights they ask on their buttons.
#include "FrmDaily.h"
#include "LedgerFixture.h"
#include "LoginState.h"
#include "ModUserPermsion.h"
#include "frmAccountsDir.h"

namespace fenvaro::ledger::testing {
namespace {

using LedgerDispatch = LedgerFixture;

// Screens are opened by number and not by type, so Find is what shows that each number led to the
// right window: it answers null when no form of that type is open.
TEST_F(LedgerDispatch, TheJournalAndTheAccountsTreeOpenUnderTheirScreenNumbers) {
  core::OpenScreen(FrmDaily::kScreen);
  core::OpenScreen(frmAccountsDir::kScreen);
  auto* daily = forms::Form::Find<FrmDaily>();
  ASSERT_NE(daily, nullptr);
  ASSERT_NE(forms::Form::Find<frmAccountsDir>(), nullptr);
  EXPECT_EQ(daily->Caption(), QStringLiteral("قيد اليومية"));
  EXPECT_EQ(daily->TxtModFlag.Text(), QStringLiteral("N"));  // it opens on a new entry
  EXPECT_EQ(forms::Form::Find<frmAccountsDir>()->Caption(), QStringLiteral("دليل الحسابات"));
}

TEST_F(LedgerDispatch, AUserWithoutTheRightsIsRefusedOnTheButtons) {
  auto& daily = forms::Form::Open<FrmDaily>();
  const long long id = StoreEntry(QStringLiteral("1"), QDate(2026, 5, 1));
  daily.FindRec(static_cast<int>(id));
  // The user is switched only after the entry is stored and shown as user 1, so the refusals come
  // from the button presses alone; SetUp puts user 1 back for the next test.
  core::CurrentUserID = QStringLiteral("2");
  const struct {
    void (FrmDaily::*press)();
    core::PermissionKind kind;
  } buttons[] = {
      {&FrmDaily::CmdNew_Click, core::PermissionKind::NewRec},
      {&FrmDaily::CmdEdit_Click, core::PermissionKind::EditRec},
      {&FrmDaily::CmdDelete_Click, core::PermissionKind::DeleteRec},
      {&FrmDaily::CmdSearch_Click, core::PermissionKind::FindRec},
  };
  for (const auto& b : buttons) {
    // Without this the second press would find two messages and fail the count of one.
    answers->Clear();
    (daily.*b.press)();
    ASSERT_EQ(answers->Messages().size(), 1u);
    EXPECT_EQ(answers->Last().text, core::PermissionDeniedMessage(b.kind));
  }
  // Nothing was started, changed or deleted.
  EXPECT_EQ(daily.TxtID.Text(), QString::number(id));
  EXPECT_EQ(Count("select count(*) from tblTransHeaders"), 1);
  // A search let through would open its modal window; it is the last press, so no later Clear
  // comes before this check.
  EXPECT_TRUE(answers->ModalsShown().isEmpty());
}

}  // namespace
}  // namespace fenvaro::ledger::testing
