// What keeps a home receipt with the right person, the right amount and the right month: a
// donor key that follows the name typed, amounts read whole, receivers that are in the list,
// and the number and month rules held again inside the save, by the database too, with
// every message shown only after the transaction is let go.
#include <QClipboard>
#include <QGuiApplication>
#include <QLineEdit>
#include <ado/error.h>
#include <algorithm>
#include <functional>

#include "CopiesAtOnce.h"
#include "LoginState.h"
#include "ModDataBase.h"
#include "ReceiptFixture.h"
#include "forms/Application.h"
#include "forms/Keyboard.h"
#include "forms/MsgBox.h"

using namespace fenvaro;
using namespace fenvaro::sponsorship;

namespace {

const QString kSavedGuards = QStringLiteral("لقد تمت عملية الحفظ بنجاح");
const QString kChooseDonor = QStringLiteral("يرجى اختيار اسم المتبرع");
const QString kNumberTaken = QStringLiteral("عفوا لقد سبق تسجيل هذا الايصال من قبل");
const QString kMonthPaid = QStringLiteral("عفوا لقد سبق تحصيل هذا الشهر");

// How a user puts another name over the chosen one.
void TypeOver(forms::TextBox& box, const QString& name) {
  box.SetFocus();
  static_cast<QLineEdit*>(box.widget())->selectAll();
  forms::keyboard::Type(box, name);
}
// Pasted with the mouse: no key is pressed in the box.
void PasteOver(forms::TextBox& box, const QString& name) {
  QGuiApplication::clipboard()->setText(name);
  auto* line = static_cast<QLineEdit*>(box.widget());
  line->selectAll();
  line->paste();
}

TEST_F(ReceiptTest, ANameTypedOrPastedOverTheChosenDonorDropsHisKey) {
  const struct {
    const char* what;
    std::function<void(forms::TextBox&, const QString&)> change;
    QString name;
    QString said;
    long storedFor;  // 0: nothing stored
  } cases[] = {
      {"typed, another donor's exact name", TypeOver, QStringLiteral("سلوى احمد"), kSavedGuards, kOtherDonor},
      {"pasted, another donor's exact name", PasteOver, QStringLiteral("سلوى احمد"), kSavedGuards, kOtherDonor},
      {"typed, nobody's name", TypeOver, QStringLiteral("سلوى"), kChooseDonor, 0},
      {"pasted, nobody's name", PasteOver, QStringLiteral("سلوى"), kChooseDonor, 0},
  };
  openScreen();
  int number = 600;
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    exec(QStringLiteral("delete from tblTransHeaders"));
    fillDonation(QStringLiteral("000") + QString::number(++number));
    ASSERT_EQ(screen->txtPersonID.Text(), QString::number(kDonor));
    c.change(screen->txtDonatorName, c.name);
    EXPECT_EQ(screen->txtDonatorName.Text(), c.name);
    EXPECT_EQ(screen->txtPersonID.Text(), QString());
    EXPECT_EQ(save(), c.said);
    EXPECT_EQ(count(QStringLiteral("tblTransHeaders")), c.storedFor ? 1 : 0);
    if (c.storedFor) {
      EXPECT_EQ(text(QStringLiteral("select Person_ID from tblTransHeaders")), QString::number(c.storedFor));
    }
  }
  // The program putting a name in (a donor picked from the list) keeps the key it sets.
  fillDonation(QStringLiteral("000700"), kOtherDonor);
  EXPECT_EQ(screen->txtPersonID.Text(), QString::number(kOtherDonor));
}

TEST_F(ReceiptTest, TheAmountIsReadWholeOrRefused) {
  const struct {
    const char* typed;
    const char* stored;  // nullptr: refused
  } cases[] = {{"1,500", "1500"}, {"2,750.5", "2750.5"}, {"١٬٢٥٠", "1250"}, {"1,5", nullptr}, {"1.500,5", nullptr}};
  openScreen();
  int number = 800;
  for (const auto& c : cases) {
    SCOPED_TRACE(c.typed);
    exec(QStringLiteral("delete from tblTransHeaders"));
    fillDonation(QStringLiteral("000") + QString::number(++number));
    screen->txtMoneyAmount.SetText(QString::fromUtf8(c.typed));
    if (c.stored) {
      EXPECT_FALSE(screen->txtNumToAlpha.Text().isEmpty());
      EXPECT_EQ(save(), kSavedGuards);
      EXPECT_EQ(text(QStringLiteral("select Donation_Money from tblTransDetailsMoney")), QString::fromLatin1(c.stored));
    } else {
      EXPECT_EQ(screen->txtNumToAlpha.Text(), QString());
      EXPECT_EQ(save(), QStringLiteral("يرجى ادخال قيمة مبلغ التبرع بقيمة عددية"));
      EXPECT_EQ(count(QStringLiteral("tblTransHeaders")), 0);
    }
  }
  // The words say the whole amount: one thousand and five hundred, not one.
  fillDonation(QStringLiteral("000900"));
  screen->txtMoneyAmount.SetText(QStringLiteral("1500"));
  const QString whole = screen->txtNumToAlpha.Text();
  screen->txtMoneyAmount.SetText(QStringLiteral("1,500"));
  EXPECT_EQ(screen->txtNumToAlpha.Text(), whole);
}

// A user of every home whose own employee record is in no home's list: the receiver box
// shows nothing, and nothing is stored in the name of an employee the box does not show.
TEST_F(ReceiptTest, AReceiverKeyThatNoRowOfTheListHoldsIsNoReceiver) {
  login(0, 1, 1);
  openScreen();
  fillDonation(QStringLiteral("000950"));
  screen->cmdNew_Click();
  EXPECT_EQ(screen->DCombReciever.Text(), QString());
  EXPECT_EQ(screen->DCombReciever.BoundText(), QString());
  fillDonation(QStringLiteral("000950"));
  screen->DCombReciever.SetBoundText(core::CurrentEmpID);
  EXPECT_EQ(save(), QStringLiteral("يرجى اختيار الموظف مستلم التبرع"));
  EXPECT_EQ(count(QStringLiteral("tblTransHeaders")), 0);
}

// A home's manager (level 2) takes his home's receipts too: the receiver is not he (a
// manager is none), so the box starts empty over the list of his home's other staff, and a
// receiver he picks is stored; the next receipt asks for its receiver again.
TEST_F(ReceiptTest, AHomesManagerPicksTheReceiverAmongHisHomesStaff) {
  login(kHome, 2, kManager);
  openScreen();
  EXPECT_EQ(screen->DCombHome.BoundText(), QString::number(kHome));
  EXPECT_FALSE(screen->DCombHome.Enabled());
  EXPECT_TRUE(screen->DCombReciever.Enabled());
  EXPECT_EQ(screen->DCombReciever.BoundText(), QString());
  QStringList receivers;
  for (int i = 0; i < screen->DCombReciever.ListCount(); ++i) receivers << screen->DCombReciever.ListText(i);
  receivers.sort();
  EXPECT_EQ(receivers, (QStringList{QStringLiteral("خالد حسن"), QStringLiteral("هالة مصطفى")}));
  fillDonation(QStringLiteral("000960"));
  EXPECT_EQ(save(), kSavedGuards);
  EXPECT_EQ(count(QStringLiteral("tblDetailsDest where Dest_Employee_ID=%1 and Dest_Manager_ID=%2").arg(kReceiver).arg(kManager)),
            1);
  EXPECT_EQ(screen->DCombReciever.BoundText(), QString());
  EXPECT_EQ(screen->DCombDeptManager.BoundText(), QString::number(kManager));
}

// The receipt screen with another copy of the program saving between its checks and its
// write, as happens when two clerks save at the same moment.
class RacedReceiptScreen : public frmKfalaHomeIncome {
 public:
  std::function<void()> meanwhile;

 protected:
  bool CheckFields() override {
    const bool passed = frmKfalaHomeIncome::CheckFields();
    if (passed && meanwhile) meanwhile();
    return passed;
  }
};

TEST_F(ReceiptTest, ANumberOrMonthTakenWhileCheckingIsRefusedInsideTheSaveAndToldAfterIt) {
  const QDate month(2026, 10, 1);
  const QString today = QDate::currentDate().toString(Qt::ISODate);
  const struct {
    const char* what;
    bool sponsorship;
    std::function<void()> otherCopy;
    QString said;
    int icon;
  } cases[] = {
      {"number", false, [&] { exec(QStringLiteral("insert into tblTransHeaders (Trans_Code, Trans_Type, "
                                                                    "Trans_Date, Dest_ID, Dep_ID) values ('000960', 0, '") +
                                                     today + QStringLiteral("', 2, 2)")); },
       kNumberTaken, forms::vbInformation},
      {"month", true, [&] {
         exec(QStringLiteral("insert into tblTransHeaders (Trans_Code, Person_ID, Trans_Type, Trans_Date, Dest_ID, Dep_ID) "
                               "values ('000961', 102, 20, '") + today + QStringLiteral("', 2, 2)"));
         exec(QStringLiteral("insert into tblTransKfalaMonthDetails (TransHead_ID, KfalaMonth) values "
                               "((select max(Trans_Head_ID) from tblTransHeaders), '2026-10-01')"));
       },
       kMonthPaid, 0},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    exec(QStringLiteral("delete from tblTransHeaders"));
    auto& raced = forms::Form::Instance<RacedReceiptScreen>();
    raced.Show();
    screen = &raced;
    if (c.sponsorship)
      fillSponsorship(QStringLiteral("000962"), kSponsor, {month});
    else
      fillDonation(QStringLiteral("000960"));
    raced.meanwhile = c.otherCopy;
    // A box while the write lock is held fails the test (every test checks it).
    EXPECT_EQ(save(), c.said);
    EXPECT_EQ(answers->Last().icon, c.icon);
    EXPECT_FALSE(core::Conn.InTransaction());
    EXPECT_EQ(count(QStringLiteral("tblTransHeaders")), 1) << "only the other copy's receipt";
    EXPECT_EQ(raced.TxtModFlag.Text(), QStringLiteral("N"));
    raced.meanwhile = nullptr;
    raced.Unload();
    // An unloaded window is deleted from the event loop: the next case opens a new one.
    forms::App::DoEvents();
    forms::App::DoEvents();
  }
}

TEST_F(ReceiptTest, TheDatabaseLetsASponsorPayAMonthOnce) {
  const QDate oct(2026, 10, 1), nov(2026, 11, 1);
  const long first = document(QStringLiteral("000970"), QStringLiteral("2026-10-05"), 20, {oct});
  const struct {
    const char* what;
    long person;
    int kind;
    QDate month;
    bool refused;
  } cases[] = {
      {"same sponsor, same month", kSponsor, 20, oct, true},
      {"same sponsor, same month, another day", kSponsor, 20, QDate(2026, 10, 20), true},
      {"same sponsor, next month", kSponsor, 20, nov, false},
      {"another sponsor, same month", kOtherDonor, 20, oct, false},
      {"the void donor, a month", kVoid, 20, oct, false},
      {"the void donor, the same month again", kVoid, 20, oct, false},
  };
  int number = 970;
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    const long header = document(QStringLiteral("000") + QString::number(++number), QStringLiteral("2026-10-06"), c.kind,
                                 {}, c.person);
    auto addMonth = [&] {
      exec(QStringLiteral("insert into tblTransKfalaMonthDetails (TransHead_ID, KfalaMonth) values (%1, '%2')")
               .arg(header)
               .arg(c.month.toString(Qt::ISODate)));
    };
    if (c.refused)
      EXPECT_THROW(addMonth(), ado::Error);
    else
      EXPECT_NO_THROW(addMonth());
  }
  // A receipt that pays October, given to the sponsor who paid October already.
  const long other = document(QStringLiteral("000990"), QStringLiteral("2026-10-07"), 20, {oct}, kDonor);
  EXPECT_THROW(exec(QStringLiteral("update tblTransHeaders set Person_ID=%1 where Trans_Head_ID=%2").arg(kSponsor).arg(other)),
               ado::Error);
  // The receipt's own months do not count against it when it is written again.
  EXPECT_NO_THROW(exec(QStringLiteral("update tblTransHeaders set Person_ID=%1 where Trans_Head_ID=%2").arg(kSponsor).arg(first)));
}

// Eight clerks collect the same month of one sponsor at the same moment, each on his own
// receipt number: one receipt is stored, the other seven are told the month is paid, and
// none of them sees a box while it holds the write lock.
TEST_F(ReceiptTest, EightCopiesCollectingOneSponsorsMonthAtOnceStoreItOnce) {
  constexpr int kCopies = 8;
  constexpr int kStored = 0, kRefused = 1, kOther = 2, kBoxInTransaction = 3;
  const QDate month(2026, 10, 1);
  core::Conn.Close();
  const std::vector<int> statuses = fenvaro::testing::RunCopiesAtOnce(
      kCopies,
      [&](int copy) {
        core::Conn = ado::Connection();
        if (!core::OpenConnection()) throw std::runtime_error("no connection");
        core::Conn.setCommandTimeout(fenvaro::testing::kCopyLockWaitSeconds);
        openScreen();
        fillSponsorship(QStringLiteral("0010") + QString::number(copy + 10), kSponsor, {month});
        screen->chkPrint.SetValue(forms::vbUnchecked);
      },
      [&](int) {
        const auto boxInTransaction = fenvaro::testing::NoteBoxesInTransaction();
        const QString said = save();
        if (*boxInTransaction) return kBoxInTransaction;
        return said == kSavedGuards ? kStored : said == kMonthPaid ? kRefused : kOther;
      });
  ASSERT_TRUE(core::OpenConnection());
  EXPECT_EQ(std::count(statuses.begin(), statuses.end(), kStored), 1);
  EXPECT_EQ(std::count(statuses.begin(), statuses.end(), kRefused), kCopies - 1);
  EXPECT_EQ(count(QStringLiteral("tblTransKfalaMonthDetails")), 1);
  EXPECT_EQ(count(QStringLiteral("tblTransHeaders")), 1);
}

}  // namespace
