// Several copies of the program saving income documents on one database at the same moment,
// each through its screen: every copy saves numbers of its own and then numbers that every
// copy tries. A number is stored once, every save reported done is stored whole with its
// lines, and a refused save says why and leaves nothing behind.
#include <cstdio>

#include "CopiesAtOnce.h"
#include "FrmBankIncome.h"
#include "FrmOtherIncome.h"
#include "IncomeWindows.h"
#include "IncomesFixture.h"
#include "ModDataBase.h"
#include "frmDeptIncome.h"
#include "frmMoneyGathering.h"
#include "frmMoneyLicense.h"
#include "forms/MsgBox.h"

using namespace fenvaro::incomes;

namespace {

// With 8 copies, 3 own and 3 shared numbers there are 48 saves, of which 8 * 3 + 3 = 27 must
// succeed and 21 must be refused. kOwn may not exceed 10, or the own numbers of neighbouring
// copies would overlap.
constexpr int kCopies = 8, kOwn = 3, kShared = 3;
const QString kSavedSavingAtOnce = QStringLiteral("لقد تمت عملية الحفظ بنجاح");

// One screen under test: how a copy saves a new document with a number, what it says when
// the number is taken, and where its documents and their lines are stored.
struct Screen {
  // Has to run before fill and save, which work through the screen pointer it sets.
  std::function<void()> open;
  std::function<void(long number)> fill;
  std::function<void()> save;
  QString taken;
  // Queries are built by putting a select in front of this text, so it must begin with "from".
  QString documents;    // "from ... where ...": the documents this screen saved
  QString number;       // the column of their number
  QString key;          // the column of their key
  // A further "and ..." is appended to this text, so it must already contain a "where"; that is
  // why some screens end it with "where 1=1".
  QString lines;        // "from ... where ..." of their lines, "" when they have none
  QString lineOwner;    // the column of a line that names its document
  int linesEach = 0;    // lines of every document
};

class SavingAtOnce : public IncomesTest {
 protected:
  void SetUp() override {
    IncomesTest::SetUp();
    RegisterIncomeWindows();
    // Licence 1 is what the money gathering screen chooses. It starts in 2026, so the licence
    // screen's own query, which begins at 2027, does not count it.
    exec(QStringLiteral("insert into tblMoneyLicense (Lic_ID, Lic_Code, Lic_Date_From, Lic_Date_To, Notes) values "
                        "(1, '5', '2026-01-01', '2026-12-31', '')"));
  }

  // Brings the screen to a new document whatever state the last save left it in. The callers that
  // ignore the result count on open() giving back the form they already hold a pointer to.
  template <class F>
  F& screen() {
    auto& f = open<F>();
    if (f.TxtModFlag.Text() != QLatin1String("N")) f.cmdNew_Click();
    return f;
  }

  // The income screens, each as saveAtOnce drives it.
  Screen deptIncome() {
    // The lines query joins the money line to the destination line, so a document with one of each
    // gives exactly one row; a missing one gives none and a doubled one gives two. The documents
    // are limited to Dest_ID 1, the home that fill chooses.
    return {[this] { deptIncomeScreen_ = &screen<frmDeptIncome>(); },
            [this](long n) {
              // Called for its effect alone: after a finished save it presses New, so that the
              // next number goes into a new document and not into the one just stored.
              screen<frmDeptIncome>();
              deptIncomeScreen_->DCombHome.SetBoundText(QStringLiteral("1"));
              deptIncomeScreen_->txtMoneyDeliveryCode.SetText(QString::number(n));
              deptIncomeScreen_->txtDonatorName.SetText(QStringLiteral("محمد علي"));
              deptIncomeScreen_->txtPersonID.SetText(QStringLiteral("1"));
              deptIncomeScreen_->txtMoneyAmount.SetText(QStringLiteral("750"));
              deptIncomeScreen_->DCombDonationAim.SetBoundText(QStringLiteral("2"));
              deptIncomeScreen_->DCombReciever.SetBoundText(QStringLiteral("2"));
              deptIncomeScreen_->cmbDonationType.SetListIndex(1);
              deptIncomeScreen_->cmbDonCat.SetListIndex(2);
            },
            [this] { deptIncomeScreen_->cmdSave_Click(); },
            QStringLiteral("عفوا لقد سبق تسجيل هذا الايصال من قبل"),
            QStringLiteral("from tblTransHeaders where Trans_Type=1 and Dest_ID=1"),
            QStringLiteral("Trans_Code"),
            QStringLiteral("Trans_Head_ID"),
            QStringLiteral("from tblTransDetailsMoney m join tblDetailsDest r on r.Trans_Header_ID=m.Trans_Header_ID where 1=1"),
            QStringLiteral("m.Trans_Header_ID"),
            1};
  }
  Screen bankIncome() {
    return {[this] { bankIncomeScreen_ = &screen<FrmBankIncome>(); },
            [this](long n) {
              screen<FrmBankIncome>();
              bankIncomeScreen_->TxtCode.SetText(QString::number(n));
              bankIncomeScreen_->DTDate.SetValue(QDate(2026, 6, 1));
              bankIncomeScreen_->DCBankName.SetBoundText(QStringLiteral("1"));
              bankIncomeScreen_->DCombBankBranch.SetBoundText(QStringLiteral("1"));
              bankIncomeScreen_->DCBankAccount.SetBoundText(QStringLiteral("1"));
              // Drops every row but the heading, so that lines left by a refused save do not pile
              // up under the next number. Without it the voucher would have more than the two
              // lines expected of it.
              bankIncomeScreen_->FlexGrid.SetRows(1);
              // Each voucher carries the same two document codes, so only its own number can clash
              // with another copy's.
              for (const char* code : {"501", "502"}) {
                bankIncomeScreen_->CmdAddBranch_Click();
                const int r = bankIncomeScreen_->FlexGrid.Rows() - 1;
                bankIncomeScreen_->FlexGrid.SetTextMatrix(r, QStringLiteral("IncomeDate"), QStringLiteral("15/05/2026"));
                bankIncomeScreen_->FlexGrid.SetTextMatrix(r, QStringLiteral("Income_Type"), QStringLiteral("1"));
                bankIncomeScreen_->FlexGrid.SetTextMatrix(r, QStringLiteral("DocCode"), QString::fromLatin1(code));
                bankIncomeScreen_->FlexGrid.SetTextMatrix(r, QStringLiteral("Value"), QStringLiteral("100"));
                bankIncomeScreen_->FlexGrid.SetTextMatrix(r, QStringLiteral("CurrencyType"), QStringLiteral("1"));
                bankIncomeScreen_->FlexGrid.SetTextMatrix(r, QStringLiteral("DonatorName"), QStringLiteral("1"));
                // The cells are set from code, not typed, so the handler that follows an edit is
                // called by hand, once the donor, the last cell, is in.
                bankIncomeScreen_->FlexGrid_AfterEdit(r, bankIncomeScreen_->FlexGrid.ColIndex(QStringLiteral("DonatorName")));
              }
            },
            [this] { bankIncomeScreen_->cmdSave_Click(); },
            QStringLiteral("عفوا لقد سبق تسجيل هذا المسلسل من قبل"),
            QStringLiteral("from tblTransHeaders where Trans_Type=2"),
            QStringLiteral("Trans_Code"),
            QStringLiteral("Trans_Head_ID"),
            QStringLiteral("from tblTransDetailsMoney where 1=1"),
            QStringLiteral("Trans_Header_ID"),
            2};
  }
  Screen gathering() {
    return {[this] { gatheringScreen_ = &screen<frmMoneyGathering>(); },
            [this](long n) {
              screen<frmMoneyGathering>();
              // All copies use the same licence, because a receipt number is refused only when it
              // repeats within one licence.
              gatheringScreen_->DCombLicenseCode.SetBoundText(QStringLiteral("1"));
              gatheringScreen_->txtDocumentCode.SetText(QString::number(n));
              gatheringScreen_->DCombDonatorName.SetBoundText(QStringLiteral("1"));
              gatheringScreen_->txtMoneyAmount.SetText(QStringLiteral("500"));
              gatheringScreen_->DCombCurrency.SetBoundText(QStringLiteral("1"));
              gatheringScreen_->DCombDonationAim.SetBoundText(QStringLiteral("1"));
              gatheringScreen_->DCombReciever.SetBoundText(QStringLiteral("4"));
            },
            [this] { gatheringScreen_->cmdSave_Click(); },
            QStringLiteral("عفوا لقد سبق تسجيل رقم الإيصال لنفس رقم الترخيص"),
            QStringLiteral("from tblTransHeaders where Trans_Type=4"),
            QStringLiteral("Trans_Code"),
            QStringLiteral("Trans_Head_ID"),
            QStringLiteral("from tblTransDetailsMoney m join tblDetailsDest r on r.Trans_Header_ID=m.Trans_Header_ID "
                           "where m.MoneyGat_License_ID=1"),
            QStringLiteral("m.Trans_Header_ID"),
            1};
  }
  Screen otherIncome() {
    return {[this] { otherIncomeScreen_ = &screen<FrmOtherIncome>(); },
            [this](long n) {
              screen<FrmOtherIncome>();
              // Overwrites the number the screen proposed, so that the copies clash on the numbers
              // the test picks.
              otherIncomeScreen_->TxtCode.SetText(QString::number(n));
              otherIncomeScreen_->DCDepName.SetBoundText(QStringLiteral("1"));
              otherIncomeScreen_->DCombDonatorName.SetBoundText(QStringLiteral("3"));
              otherIncomeScreen_->DCDepEmp.SetBoundText(QStringLiteral("2"));
              otherIncomeScreen_->txtMoneyAmount.SetText(QStringLiteral("1500"));
            },
            [this] { otherIncomeScreen_->cmdSave_Click(); },
            QStringLiteral("عفوا لقد سبق تسجيل هذا الكود من قبل"),
            QStringLiteral("from tblTransHeaders where Trans_Type=3"),
            QStringLiteral("Trans_Code"),
            QStringLiteral("Trans_Head_ID"),
            QStringLiteral("from tblTransDetailsMoney m join tblDetailsDest r on r.Trans_Header_ID=m.Trans_Header_ID where 1=1"),
            QStringLiteral("m.Trans_Header_ID"),
            1};
  }
  Screen licence() {
    return {[this] { licenceScreen_ = &screen<frmMoneyLicense>(); },
            [this](long n) {
              screen<frmMoneyLicense>();
              licenceScreen_->txtLicenseCode.SetText(QString::number(n));
              // Dates in 2027 keep these licences apart from the seeded one. A licence has no
              // lines, so the lines text stays empty and saveAtOnce skips those checks.
              licenceScreen_->DTPickFrom.SetValue(QDate(2027, 3, 1));
              licenceScreen_->DTPickTo.SetValue(QDate(2027, 9, 1));
            },
            [this] { licenceScreen_->cmdSave_Click(); },
            QStringLiteral("عفوا لقد تم إدخال كود الترخيص من قبل"),
            QStringLiteral("from tblMoneyLicense where Lic_Date_From >= '2027-01-01'"),
            QStringLiteral("Lic_Code"),
            QStringLiteral("Lic_ID"),
            QString(),
            QString(),
            0};
  }

  // Copy c saves its own numbers 1000 + 10c + i, then the shared numbers 500 + i. A copy
  // answers how many saves it was told were done; a message that is neither done nor the
  // number's refusal (or a refusal of its own number) breaks it.
  void saveAtOnce(const Screen& s) {
    const QString database = fenvaro::testing::ConnectionStringOf(dir.filePath(databaseName()));
    // The test's own connection is closed before the copies start; each copy opens its own in the
    // first function below, and the test reconnects once they have all finished.
    fenvaro::core::Conn.Close();
    // The first function prepares a copy and the second does its saves; what the second returns
    // comes back as that copy's status.
    const std::vector<int> statuses = fenvaro::testing::RunCopiesAtOnce(
        kCopies,
        [&](int) {
          fenvaro::testing::OpenCopyConnection(database);
          s.open();
        },
        [&](int copy) {
          int done = 0;
          const auto boxInTransaction = fenvaro::testing::NoteBoxesInTransaction();
          for (int i = 0; i < kOwn + kShared; ++i) {
            const bool own = i < kOwn;
            // Copy 2 saves 1020, 1021 and 1022 as its own, then 503, 504 and 505, since i runs on
            // from 3 for the shared numbers.
            s.fill(own ? 1000 + 10 * copy + i : 500 + i);
            // Emptied before every save, so that the message read below belongs to this save and
            // not to the one before.
            answers->Clear();
            s.save();
            if (*boxInTransaction) {
              std::fprintf(stderr, "copy %d, save %d showed a box inside its transaction\n", copy, i);
              return 201;
            }
            const QString said = lastText();
            if (said == kSavedSavingAtOnce)
              ++done;
            else if (own || said != s.taken) {
              // A refusal is acceptable only for a shared number. No other copy uses an own
              // number, so being refused one is an error even when the wording is right.
              std::fprintf(stderr, "copy %d, save %d said: %s\n", copy, i, said.toStdString().c_str());
              // 200 and 201 lie far above the 6 saves a copy can finish, so a broken copy cannot
              // be mistaken for a count.
              return 200;
            }
          }
          return done;
        });
    // The checks below read through this connection, so it is made anew and opened on the same
    // database first.
    fenvaro::core::Conn = ado::Connection();
    fenvaro::core::Conn.Open(database);

    int reported = 0;
    for (int status : statuses) {
      EXPECT_LE(status, kOwn + kShared) << "a copy broke or heard an unexpected message";
      // The status of a broken copy is a code and not a count, so it is kept out of the sum.
      if (status <= kOwn + kShared) reported += status;
    }
    const long long stored = scalar(QStringLiteral("select count(*) ") + s.documents).toLongLong();
    EXPECT_EQ(stored, kCopies * kOwn + kShared) << "each own number once, each shared number by one copy";
    // Differs when a save was reported done but not stored, or was stored although the copy heard
    // a refusal.
    EXPECT_EQ(reported, stored) << "saves reported done and documents stored";
    // Numbers are compared by value, so 503 and 0503 count as the same. Equality with the stored
    // count means no number was given twice.
    EXPECT_EQ(scalar(QStringLiteral("select count(distinct CAST(%1 AS INTEGER)) ").arg(s.number) + s.documents).toLongLong(),
              stored);
    if (!s.lines.isEmpty()) {
      // Every document whole, and no line without its document.
      EXPECT_EQ(scalar(QStringLiteral("select count(*) ") + s.lines).toLongLong(), stored * s.linesEach);
      // The total above would still be right if one document had no lines and another had double,
      // so this counts the lines of each document and expects none with a different number. The
      // first arg call fills %1 to %4 together and leaves %5 for the second.
      EXPECT_EQ(scalar(QStringLiteral("select count(*) from (select %1 %2) d where (select count(*) %3 and %4=d.%1)<>%5")
                           .arg(s.key, s.documents, s.lines, s.lineOwner)
                           .arg(s.linesEach))
                    .toLongLong(),
                0);
    }
    // Checked for every screen, licences included: a line whose header is gone points to a save
    // that was only partly undone.
    EXPECT_EQ(count(QStringLiteral("tblTransDetailsMoney where Trans_Header_ID not in (select Trans_Head_ID from tblTransHeaders)")), 0);
    EXPECT_EQ(count(QStringLiteral("tblDetailsDest where Trans_Header_ID not in (select Trans_Head_ID from tblTransHeaders)")), 0);
  }

  // These stay null until a screen's open function runs. In saveAtOnce that happens inside the
  // copy, so each copy works on a form of its own.
  frmDeptIncome* deptIncomeScreen_ = nullptr;
  FrmBankIncome* bankIncomeScreen_ = nullptr;
  frmMoneyGathering* gatheringScreen_ = nullptr;
  FrmOtherIncome* otherIncomeScreen_ = nullptr;
  frmMoneyLicense* licenceScreen_ = nullptr;
};

TEST_F(SavingAtOnce, DepartmentReceiptNumbersAreGivenOnceInTheDepartment) { saveAtOnce(deptIncome()); }

TEST_F(SavingAtOnce, BankIncomeVoucherNumbersAreGivenOnce) { saveAtOnce(bankIncome()); }

TEST_F(SavingAtOnce, MoneyGatheringReceiptNumbersAreGivenOncePerLicence) { saveAtOnce(gathering()); }

TEST_F(SavingAtOnce, OtherIncomeDecisionNumbersAreGivenOnce) { saveAtOnce(otherIncome()); }

TEST_F(SavingAtOnce, LicenceNumbersAreGivenOnceInTheYear) { saveAtOnce(licence()); }

// A number the database refuses (its rule holds what the screen's own check did not see, such
// as a row another writer stored) is told as the check tells it, with no box inside the
// transaction, and nothing of the document stays.
TEST_F(SavingAtOnce, ANumberTheDatabaseRefusesIsToldAsTheChecksOwnMessage) {
  // The five screens run one after another in this process on one database, so the counts are
  // taken before each save and compared after it.
  for (const Screen& s : {deptIncome(), bankIncome(), gathering(), otherIncome(), licence()}) {
    SCOPED_TRACE(s.taken.toStdString());
    const QString table = s.documents.contains(QStringLiteral("tblMoneyLicense")) ? QStringLiteral("tblMoneyLicense")
                                                                                   : QStringLiteral("tblTransHeaders");
    const long long documents = scalar(QStringLiteral("select count(*) ") + s.documents).toLongLong();
    const long long lines = count(QStringLiteral("tblTransDetailsMoney"));
    // The rule refuses the insert with the very text of the screen's check, so the message alone
    // cannot show which of the two spoke.
    addRefusal(QStringLiteral("number_rule"), table, QStringLiteral("insert"), s.taken);
    s.open();
    // No test step stores 700, so the screen's own check finds nothing and the save gets as far as
    // the insert that the rule refuses.
    s.fill(700);
    answers->Clear();
    const auto boxInTransaction = fenvaro::testing::NoteBoxesInTransaction();
    s.save();
    EXPECT_EQ(lastText(), s.taken);
    EXPECT_FALSE(*boxInTransaction);
    // lastText() sees only the last message, so the count is what shows that no second box came
    // before it.
    EXPECT_EQ(answers->Messages().size(), 1u) << "the refusal alone, no failure after it";
    EXPECT_EQ(scalar(QStringLiteral("select count(*) ") + s.documents).toLongLong(), documents);
    // Lines are counted over the whole table, so even a line left without its header would show.
    EXPECT_EQ(count(QStringLiteral("tblTransDetailsMoney")), lines);
    // Four of the five screens insert into tblTransHeaders, so a rule left in place would refuse
    // the next screen with the wrong message.
    dropRefusal(QStringLiteral("number_rule"), table);
  }
}

}  // namespace
