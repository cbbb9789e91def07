// Eight copies of the program saving home receipts into one database at once.

#include <sys/wait.h>
#include <unistd.h>

#include "CopiesAtOnce.h"
#include "ModDataBase.h"
#include "ReceiptFixture.h"

using namespace fenvaro;

namespace {

const QString kSavedProcesses = QStringLiteral("لقد تمت عملية الحفظ بنجاح");
const QString kTaken = QStringLiteral("عفوا لقد سبق تسجيل هذا الايصال من قبل");

TEST_F(ReceiptTest, EightCopiesSavingAtOnceLoseNoReceiptAndNeverRepeatANumber) {
  constexpr int kCopies = 8, kOwn = 5, kShared = 5;
  // No connection crosses the fork: each copy opens its own.
  core::Conn.Close();
  std::vector<pid_t> copies;
  for (int copy = 0; copy < kCopies; ++copy) {
    const pid_t pid = fork();
    if (pid == 0) {
      int status = 0;
      try {
        core::Conn = ado::Connection();
        if (!core::OpenConnection()) _exit(90);
        openScreen();
        const auto boxInTransaction = fenvaro::testing::NoteBoxesInTransaction();
        for (int i = 0; i < kOwn + kShared; ++i) {
          // Its own numbers, then numbers every copy tries.
          const int n = i < kOwn ? 200000 + copy * 100 + i : 300000 + i;
          fillDonation(QString::number(n));
          screen->chkPrint.SetValue(forms::vbUnchecked);
          const QString said = save();
          if (said != kSavedProcesses && (i < kOwn || said != kTaken)) ++status;
          // Every other copy would wait on the person reading a box shown inside the save.
          if (*boxInTransaction) _exit(98);
        }
      } catch (...) {
        status = 99;
      }
      _exit(status);
    }
    copies.push_back(pid);
  }
  for (pid_t pid : copies) {
    int status = 0;
    waitpid(pid, &status, 0);
    EXPECT_TRUE(WIFEXITED(status));
    EXPECT_EQ(WEXITSTATUS(status), 0);
  }
  ASSERT_TRUE(core::OpenConnection());
  EXPECT_EQ(count(QStringLiteral("tblTransHeaders")), kCopies * kOwn + kShared);
  EXPECT_EQ(scalar(QStringLiteral("select count(distinct Trans_Code) from tblTransHeaders")).toString(),
            QString::number(kCopies * kOwn + kShared));
  // Every receipt has its own money line.
  EXPECT_EQ(scalar(QStringLiteral("select count(distinct Trans_Header_ID) from tblTransDetailsMoney")).toString(),
            QString::number(kCopies * kOwn + kShared));
}

}  // namespace
