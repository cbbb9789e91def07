// Several copies of the program saving older-screen sponsorship receipts of one home and one
// sponsor at the same moment: a receipt number is stored once in the home's year, a month is
// collected once, every save reported done is stored with its months, and a refused save
// says why and leaves nothing behind.
#include <cstdio>

#include "CopiesAtOnce.h"
#include "ModDataBase.h"
#include "ReceiptFixture.h"
#include "SponsorWindows.h"
#include "frmKfalaHomeIncomeOld.h"

using namespace fenvaro;
using sponsorship::frmKfalaHomeIncomeOld;

namespace {

constexpr int kCopies = 4, kOwn = 2, kShared = 2;
const QString kSaved = QStringLiteral("لقد تمت عملية الحفظ بنجاح");
const QString kNumberTaken = QStringLiteral("عفوا كود ايصال استلام النقدية سبق تسجيله");
const QString kMonthTaken = QStringLiteral("عفوا لقد سبق تحصيل هذا الشهر");

// A suite of its own: the receipt screen's tests, in another test program, are ReceiptTest.
class OlderReceiptCopies : public ReceiptTest {};

TEST_F(OlderReceiptCopies, OlderScreenCopiesSavingAtOnceGiveANumberAndAMonthOnce) {
  sponsorship::RegisterSponsorWindows();
  // Each copy saves, in turn: receipts of its own numbers and months, which are all stored;
  // then numbers and months that every copy tries; then numbers of its own for months that
  // every copy tries. Of the shared ones each is stored by one copy only.
  struct Save {
    int number;
    QDate month;
    QStringList refusals;  // the messages of the refusals that may come
  };
  const auto savesOf = [](int copy) {
    std::vector<Save> saves;
    for (int i = 0; i < kOwn; ++i) saves.push_back({2000 + 10 * copy + i, QDate(2020, 1, 1).addMonths(copy * kOwn + i), {}});
    // The checks before the save's transaction may find the month taken and not yet the number.
    for (int i = 0; i < kShared; ++i) saves.push_back({500 + i, QDate(2024, 1 + i, 1), {kNumberTaken, kMonthTaken}});
    for (int i = 0; i < kShared; ++i) saves.push_back({3000 + 10 * copy + i, QDate(2025, 1 + i, 1), {kMonthTaken}});
    return saves;
  };
  frmKfalaHomeIncomeOld* s = nullptr;
  core::Conn.Close();
  const std::vector<int> statuses = fenvaro::testing::RunCopiesAtOnce(
      kCopies,
      [&](int) {
        core::Conn = ado::Connection();
        if (!core::OpenConnection()) throw std::runtime_error("no connection");
        core::Conn.setCommandTimeout(fenvaro::testing::kCopyLockWaitSeconds);
        s = &forms::Form::Instance<frmKfalaHomeIncomeOld>();
        s->Show();
      },
      [&](int copy) {
        int done = 0, i = 0;
        const auto boxInTransaction = fenvaro::testing::NoteBoxesInTransaction();
        for (const Save& save : savesOf(copy)) {
          if (s->TxtModFlag.Text() != QLatin1String("N")) s->cmdNew_Click();
          s->DCombHome.SetBoundText(QString::number(kHome));
          s->txtMoneyDeliveryCode.SetText(QString::number(save.number));
          s->txtDonatorName.SetText(QStringLiteral("عادل سعيد"));
          s->txtPersonID.SetText(QString::number(kSponsor));
          s->txtMoneyAmount.SetText(QStringLiteral("150"));
          s->DCombDonationAim.SetBoundText(QString::number(kStatus));
          s->DCombReciever.SetBoundText(QString::number(kReceiver));
          s->DTPick.SetValue(QDate(2026, 3, 10));
          s->FlxMonthes.SetRows(1);
          s->DTMonth.SetValue(save.month);
          s->CmdAddRow_Click();
          answers->Clear();
          s->cmdSave_Click();
          if (*boxInTransaction) {
            std::fprintf(stderr, "copy %d, save %d showed a box inside its transaction\n", copy, i);
            return 201;
          }
          const QString said = lastText();
          if (said == kSaved) {
            ++done;
          } else if (!save.refusals.contains(said)) {
            std::fprintf(stderr, "copy %d, save %d said: %s\n", copy, i, said.toStdString().c_str());
            return 200;
          }
          ++i;
        }
        return done;
      });
  ASSERT_TRUE(core::OpenConnection());

  int reported = 0;
  for (int status : statuses) {
    EXPECT_LE(status, kOwn + 2 * kShared) << "a copy broke or heard an unexpected message";
    if (status <= kOwn + 2 * kShared) reported += status;
  }
  const long long stored = count(QStringLiteral("tblTransHeaders where Trans_Type=20"));
  EXPECT_EQ(stored, kCopies * kOwn + 2 * kShared);
  EXPECT_EQ(reported, stored) << "saves reported done and receipts stored";
  EXPECT_EQ(text(QStringLiteral("select count(distinct Trans_Code) from tblTransHeaders where Trans_Type=20")).toLongLong(), stored);
  // Each receipt with its one month, each month collected once, no month without its receipt.
  EXPECT_EQ(count(QStringLiteral("tblTransKfalaMonthDetails")), stored);
  EXPECT_EQ(text(QStringLiteral("select count(distinct TransHead_ID) from tblTransKfalaMonthDetails")).toLongLong(), stored);
  EXPECT_EQ(text(QStringLiteral("select count(distinct KfalaMonth) from tblTransKfalaMonthDetails")).toLongLong(), stored);
  EXPECT_EQ(count(QStringLiteral("tblTransKfalaMonthDetails where TransHead_ID not in (select Trans_Head_ID from tblTransHeaders)")),
            0);
}

}  // namespace
