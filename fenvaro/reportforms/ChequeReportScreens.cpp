/*
 * Builds three report screens whose controls are turned into an SQL condition and passed on to a
 * report. Each constructor places the controls, sets up the period pickers and ties the show
 * button to a click handler; the handler calls BuildFilter, which reads the controls as they
 * stand, and gives the text to HandOver with a callback that names the ClsReport method to run.
 * The first two screens offer a choice between all data and a selection, and their detail fields
 * count under the selection alone, while the period counts under both. The third has no such
 * choice and works with optional bounds. The controls hold all the state, so nothing has to be
 * reset between two clicks.
 */
#include "ChequeReportScreens.h"

#include "ModDataBase.h"
#include "ModFormUtils.h"

namespace fenvaro::reportforms {

using reports::FilterStyle;
using reports::FilterText;

namespace {

// The list statements here select the key first and the name second; a new one should keep that
// column order, as the screens use both the text shown and the key behind it.
const QString kBanksChequeReportScreens = QStringLiteral("select Bank_ID,Bank_Name from tblBank");
// The cash-donation pound (12) is the pound: it is no choice of its own.
const QString kCurrencies = QStringLiteral("select Cur_ID,Cur_Name from tblCurrencies where Cur_ID <> 12 ");
// Has to stay above kPayees, which copies it twice while it is itself being initialized: constants
// of one source file are initialized in the order they are written, so below it the copies would
// be taken from a string not yet built.
const QString kEmployees = QStringLiteral("select Emp_ID,Emp_Name from tblEmployees");
// Left open after the equals sign, because the key of the chosen bank completes it. The statement
// for the accounts of a branch is open in the same way.
const QString kBranchesOfBankChequeReportScreens =
    QStringLiteral("select BankBranch_ID,BankBranch_Name from tblBankBranch where Bank_ID = ");
const QString kAccountsOfBranchChequeReportScreens =
    QStringLiteral("select BankBranchAccNoID,BankBranchAccNo from tblBankAccountNo where BankBranch_ID = ");
// The payees of each kind, by the kind's place in the list.
const QString kPayees[] = {
    QStringLiteral("select Dep_ID,Dep_Name from tblDepartment"),
    QStringLiteral("select Person_ID,Person_Name from tblSuppClientDonator where IsSupp=1"),
    kEmployees,
    QStringLiteral("select Person_ID,Person_Name from tblSuppClientDonator where IsBeneficary=1"),
    kEmployees,
    QStringLiteral("select Person_ID,Person_Name from tblSuppClientDonator where IsBeneficary=1"),
};
// Completed by cmbTypes_Click with the position of the payee kind, so the third kind gives
// "MsroofType =2". The numbers stored in MsroofType therefore have to agree with the order of the
// kinds in the list.
const QString kSpendTypes = QStringLiteral("select Msroof_ID,MsroofName from tblMsroofatType where MsroofType =");

}  // namespace

// Passes each condition in two spellings, without and with a leading AND, so that the same calls
// work whether or not the filter already holds something. A caller may thus add its own clauses
// before these, as frmRepBankOutcome does with the voucher code. The spellings end inside an open
// quote, and AddLike has to finish the literal with the text of the control.
void AddBankClauses(FilterText& f, const forms::TextBox& bankCode, const forms::DataCombo& bank,
                    const forms::TextBox& branchCode, const forms::DataCombo& branch, const forms::DataCombo& account) {
  f.AddLike(QStringLiteral(" Bank_Code LIKE '"), QStringLiteral(" AND Bank_Code LIKE '"), bankCode.Text());
  // Names are compared with N'...' literals, which keep Arabic letters intact whatever the code
  // page of the database; the codes and the account number use plain literals.
  f.AddLike(QStringLiteral(" Bank_Name LIKE N'"), QStringLiteral(" AND Bank_Name LIKE N'"), bank.Text());
  f.AddLike(QStringLiteral(" BankBranch_Code LIKE '"), QStringLiteral(" AND BankBranch_Code LIKE '"), branchCode.Text());
  f.AddLike(QStringLiteral(" BankBranch_Name LIKE N'"), QStringLiteral(" AND BankBranch_Name LIKE N'"), branch.Text());
  f.AddLike(QStringLiteral(" BankBranchAccNo LIKE '"), QStringLiteral(" AND BankBranchAccNo LIKE '"), account.Text());
}

// Members are built in the order the header declares them, not in the order of this list. Each
// control takes a reference to the frame that holds it, so a frame has to be declared above its
// controls; moving FrameTaker below cmbTypes, for instance, would hand over a frame that does not
// exist yet.
frmRepBankOutcome::frmRepBankOutcome()
    : ReportParamScreen(QStringLiteral("frmRepBankOutcome"), QStringLiteral("تقارير صادر البنوك")),
      FrameBankOutcome(*this, QStringLiteral("FrameBankOutcome"), QStringLiteral(" بيانات التقارير : ")),
      OptTotalBankOutcome(FrameBankOutcome, QStringLiteral("OptTotalBankOutcome"),
                          QStringLiteral("تقارير صادرات البنوك مجمعة")),
      OptSelectBankOutcome(FrameBankOutcome, QStringLiteral("OptSelectBankOutcome"), QStringLiteral("تخصيص البيانات")),
      FrameBankOutcomeInfo(FrameBankOutcome, QStringLiteral("FrameBankOutcomeInfo"),
                           QStringLiteral(" بيانات صادرات البنك : ")),
      lblCode(FrameBankOutcomeInfo, QStringLiteral("lblCode"), QStringLiteral("رقم الايصال :")),
      TxtCode(FrameBankOutcomeInfo, QStringLiteral("TxtCode")),
      lblBankCode(FrameBankOutcomeInfo, QStringLiteral("lblBankCode"), QStringLiteral("كود البنك :")),
      txtBankCode(FrameBankOutcomeInfo, QStringLiteral("txtBankCode")),
      lblBankName(FrameBankOutcomeInfo, QStringLiteral("lblBankName"), QStringLiteral("إسم البنك:")),
      DCBankName(FrameBankOutcomeInfo, QStringLiteral("DCBankName")),
      lblBankBranchCode(FrameBankOutcomeInfo, QStringLiteral("lblBankBranchCode"), QStringLiteral("كود فرع البنك :")),
      txtBankBranchCode(FrameBankOutcomeInfo, QStringLiteral("txtBankBranchCode")),
      lblBankBranch(FrameBankOutcomeInfo, QStringLiteral("lblBankBranch"), QStringLiteral("فرع البنك :")),
      DCombBankBranch(FrameBankOutcomeInfo, QStringLiteral("DCombBankBranch")),
      lblBankAccount(FrameBankOutcomeInfo, QStringLiteral("lblBankAccount"), QStringLiteral("رقم الحساب:")),
      DCBankAccount(FrameBankOutcomeInfo, QStringLiteral("DCBankAccount")),
      lblCurrency(FrameBankOutcomeInfo, QStringLiteral("lblCurrency"), QStringLiteral("نوع العملة :")),
      DCombCurrency(FrameBankOutcomeInfo, QStringLiteral("DCombCurrency")),
      FrameTaker(FrameBankOutcomeInfo, QStringLiteral("FrameTaker"), QStringLiteral(" بيانات المنتفع : ")),
      lblTypes(FrameTaker, QStringLiteral("lblTypes"), QStringLiteral("نوع المنتفع :")),
      cmbTypes(FrameTaker, QStringLiteral("cmbTypes")),
      lblHome(FrameTaker, QStringLiteral("lblHome"), QStringLiteral("إسم المنتفع:")),
      DCombHome(FrameTaker, QStringLiteral("DCombHome")),
      lblSpendType(FrameTaker, QStringLiteral("lblSpendType"), QStringLiteral("نوع المنصرف : ")),
      DCombSpendType(FrameTaker, QStringLiteral("DCombSpendType")),
      lblReciever(FrameTaker, QStringLiteral("lblReciever"), QStringLiteral("المستلم :")),
      DCombReciever(FrameTaker, QStringLiteral("DCombReciever")),
      Frame2(FrameBankOutcome, QStringLiteral("Frame2"), QStringLiteral(" إختيار مدة زمنية : ")),
      lblFrom(Frame2, QStringLiteral("lblFrom"), QStringLiteral("من الفترة :")),
      DTPickFrom(Frame2, QStringLiteral("DTPickFrom")),
      lblTo(Frame2, QStringLiteral("lblTo"), QStringLiteral("الى :")),
      DTPickTo(Frame2, QStringLiteral("DTPickTo")),
      cmdShowBankOutcomeRep(FrameBankOutcome, QStringLiteral("cmdShowBankOutcomeRep"),
                            QStringLiteral("عرض تقارير صادر البنوك")) {
  // The screen opens on the choice of all data, under which BuildFilter leaves the detail fields
  // out and applies the period alone.
  OptTotalBankOutcome.SetValue(true);
  reports::SetUpPeriodPicker(DTPickFrom);
  reports::SetUpPeriodPicker(DTPickTo);
  // The order of these entries is data. The position of an entry picks the payee statement in
  // kPayees and is also the number compared with MsroofType, so the third entry, position 2, lists
  // the employees and filters on MsroofType 2. Insert, remove or move an entry here and kPayees
  // has to change in step, and the stored numbers have to agree.
  for (const char* kind : {"دار / إدارة", "مورد", "مستفيد من العاملين", "مستفيد من  غير العاملين", "خدمات للعاملين",
                           "خدمات غير العاملين"})
    cmbTypes.AddItem(QString::fromUtf8(kind));
  // Starts with no kind selected. The click handler is attached further down, so setting the
  // position here cannot run cmbTypes_Click while the screen is still being built.
  cmbTypes.SetListIndex(-1);
  // The function passed last fills the three lists that depend on no other choice: banks,
  // currencies and receivers. Branches, accounts, payees and expense types are missing from it on
  // purpose of their statements: each needs a bank, a branch or a payee kind before it can be
  // completed.
  BindOptionPair(OptTotalBankOutcome, OptSelectBankOutcome, FrameBankOutcomeInfo,
                 {&DCBankName, &DCombBankBranch, &DCBankAccount, &DCombCurrency, &cmbTypes, &DCombHome,
                  &DCombSpendType, &DCombReciever},
                 [this] {
                   FillList(DCBankName, kBanksChequeReportScreens);
                   FillList(DCombCurrency, kCurrencies);
                   FillList(DCombReciever, kEmployees);
                 });
  // The two cascades form a chain: the bank decides the branches and the branch decides the
  // accounts. DCombBankBranch is the dependent list in the first call and the deciding one in the
  // second.
  BindCascade(DCBankName, DCombBankBranch, kBranchesOfBankChequeReportScreens);
  BindCascade(DCombBankBranch, DCBankAccount, kAccountsOfBranchChequeReportScreens);
  cmbTypes.Click += [this] { cmbTypes_Click(); };
  cmdShowBankOutcomeRep.Click += [this] { cmdShowBankOutcomeRep_Click(); };

  // The words in the layout texts are the names given to the controls in the initializer list, so
  // a control renamed there has to be renamed here as well.
  FrameTaker.Arrange(R"(lblTypes cmbTypes lblHome DCombHome
                        lblSpendType DCombSpendType lblReciever DCombReciever)");
  FrameBankOutcomeInfo.Arrange(R"(lblCode TxtCode lblCurrency DCombCurrency
                                  lblBankCode txtBankCode lblBankName DCBankName
                                  lblBankBranchCode txtBankBranchCode lblBankBranch DCombBankBranch
                                  lblBankAccount DCBankAccount . .
                                  FrameTaker:4)");
  Frame2.Arrange("lblFrom DTPickFrom lblTo DTPickTo");
  FrameBankOutcome.Arrange(R"(OptTotalBankOutcome OptSelectBankOutcome
                              FrameBankOutcomeInfo:2
                              Frame2:2
                              > cmdShowBankOutcomeRep)");
  Arrange("FrameBankOutcome");
  Body()->setMinimumWidth(820);
}

void frmRepBankOutcome::Form_Load() {
  DisableFramesUnderAllData();
  core::CenterForm(*this);
}

// Brings the two dependent lists in line with the chosen kind. The expense type is cleared first
// because the one shown belongs to the previous kind and would otherwise remain as a condition
// that the new kind cannot meet.
void frmRepBankOutcome::cmbTypes_Click() {
  DCombSpendType.SetText(QString());
  const int kind = cmbTypes.ListIndex();
  // The test protects the array read: with nothing selected the position is -1, and the payee list
  // then stays as it is. It also covers a kind added to the combo without a statement in kPayees.
  if (kind >= 0 && kind < static_cast<int>(std::size(kPayees))) FillList(DCombHome, kPayees[kind]);
  // Runs without the range test, since the number is merely appended to the statement. With no
  // kind selected it asks for "MsroofType =-1".
  FillList(DCombSpendType, kSpendTypes + QString::number(kind));
}

// Reads the controls without changing them, so it can be called at any time. With the selection
// on, the first kind chosen and the key of a picked bank being 7, the text holds the bank name
// clause, then " AND Bank_ID = 7", then " AND MsroofType =0", and the period at the end.
QString frmRepBankOutcome::BuildFilter() const {
  FilterText f(FilterStyle::PlainWhere);
  if (OptSelectBankOutcome.Value()) {
    // Both spellings lack the AND, which is right only because this is the first clause put into a
    // new filter. Placed after another clause it would run into it without a connecting word.
    f.AddLike(QStringLiteral(" Trans_Code LIKE '"), QStringLiteral(" Trans_Code LIKE '"), TxtCode.Text());
    AddBankClauses(f, txtBankCode, DCBankName, txtBankBranchCode, DCombBankBranch, DCBankAccount);
    // A bank picked from the list is that bank, not every bank whose name begins with its
    // name; its key also lets the engine reach the bank's lines without reading the others.
    const QString bank =
        !DCBankName.Text().trimmed().isEmpty() && DCBankName.MatchedWithList() ? reports::KeyNumber(DCBankName) : QString();
    // Comes on top of the name clause from AddBankClauses and does not replace it. A name that was
    // typed and matches no entry of the list leaves the key empty, and the name clause then does
    // the narrowing alone.
    if (!bank.isEmpty()) f.Add(QStringLiteral(" Bank_ID = "), QStringLiteral(" AND Bank_ID = "), bank);
    f.AddLike(QStringLiteral(" Cur_Name LIKE N'"), QStringLiteral(" AND Cur_Name LIKE N'"), DCombCurrency.Text());
    // The text decides whether a kind was chosen, but the number compared is the position in the
    // list. Position 0 is a real kind, so a test for a number above zero would drop the first one.
    if (!cmbTypes.Text().isEmpty())
      f.Add(QStringLiteral(" MsroofType = "), QStringLiteral(" AND MsroofType ="), QString::number(cmbTypes.ListIndex()));
    f.AddLike(QStringLiteral(" Des_Name LIKE N'"), QStringLiteral(" AND Des_Name LIKE N'"), DCombHome.Text());
    f.AddLike(QStringLiteral(" MsroofName LIKE N'"), QStringLiteral(" AND MsroofName LIKE N'"), DCombSpendType.Text());
    f.AddLike(QStringLiteral(" Des_Emp_Name LIKE N'"), QStringLiteral(" AND Des_Emp_Name LIKE N'"), DCombReciever.Text());
  }
  // Stands outside the selection block, so the period also limits the report over all data.
  f.AddPeriod(DTPickFrom, DTPickTo);
  return f.Text();
}

// The filter is built anew at each click. The callback decides which report is shown, and no title
// is passed.
void frmRepBankOutcome::cmdShowBankOutcomeRep_Click() {
  HandOver(BuildFilter(), {}, {}, [](reports::ClsReport& r) { r.ShowBankOutcomeInfo(); });
}

// Follows the pattern of frmRepBankOutcome with fewer fields. The order rule is the same:
// FrameCheq and FrameCheqInfo have to be declared above the controls that are built inside them.
frmRepCheq::frmRepCheq()
    : ReportParamScreen(QStringLiteral("frmRepCheq"), QStringLiteral("تقارير الشيكات")),
      FrameCheq(*this, QStringLiteral("FrameCheq"), QStringLiteral(" بيانات التقارير : ")),
      OptTotalCheq(FrameCheq, QStringLiteral("OptTotalCheq"), QStringLiteral("تقارير الشيكات مجمعة")),
      OptSelectCheq(FrameCheq, QStringLiteral("OptSelectCheq"), QStringLiteral("تخصيص البيانات")),
      FrameCheqInfo(FrameCheq, QStringLiteral("FrameCheqInfo"), QStringLiteral(" بيانات التقارير : ")),
      lblCode(FrameCheqInfo, QStringLiteral("lblCode"), QStringLiteral("رقم الحافظة :")),
      TxtCode(FrameCheqInfo, QStringLiteral("TxtCode")),
      lblCheqNo(FrameCheqInfo, QStringLiteral("lblCheqNo"), QStringLiteral("رقم الشيك : ")),
      txtCheqNo(FrameCheqInfo, QStringLiteral("txtCheqNo")),
      chkSpent(FrameCheqInfo, QStringLiteral("chkSpent"), QStringLiteral("تم قبضه")),
      Frame2(FrameCheq, QStringLiteral("Frame2"), QStringLiteral(" إختيار مدة زمنية : ")),
      lblFrom(Frame2, QStringLiteral("lblFrom"), QStringLiteral("من الفترة :")),
      DTPickFrom(Frame2, QStringLiteral("DTPickFrom")),
      lblTo(Frame2, QStringLiteral("lblTo"), QStringLiteral("الى :")),
      DTPickTo(Frame2, QStringLiteral("DTPickTo")),
      cmdShowCheqRep(FrameCheq, QStringLiteral("cmdShowCheqRep"), QStringLiteral("عرض تقارير الشيكات")) {
  OptTotalCheq.SetValue(true);
  reports::SetUpPeriodPicker(DTPickFrom);
  reports::SetUpPeriodPicker(DTPickTo);
  // No filling function is passed here, because the detail fields are two text boxes and a check
  // box and have no lists to load.
  BindOptionPair(OptTotalCheq, OptSelectCheq, FrameCheqInfo, {&TxtCode, &txtCheqNo, &chkSpent});
  cmdShowCheqRep.Click += [this] { cmdShowCheqRep_Click(); };
  FrameCheqInfo.Arrange(R"(lblCode TxtCode
                           lblCheqNo txtCheqNo
                           . chkSpent)");
  Frame2.Arrange("lblFrom DTPickFrom lblTo DTPickTo");
  FrameCheq.Arrange(R"(OptTotalCheq OptSelectCheq
                       FrameCheqInfo:2
                       Frame2:2
                       > cmdShowCheqRep)");
  Arrange("FrameCheq");
  Body()->setMinimumWidth(440);
}

void frmRepCheq::Form_Load() {
  DisableFramesUnderAllData();
  core::CenterForm(*this);
}

// Gives the period alone under the choice of all data, and the voucher, cheque number and cashed
// conditions before it under the selection.
QString frmRepCheq::BuildFilter() const {
  FilterText f(FilterStyle::PlainWhere);
  if (OptSelectCheq.Value()) {
    // The missing AND in the second spelling relies on this being the first clause of the filter,
    // so other clauses have to be added after it.
    f.AddLike(QStringLiteral(" Trans_Code LIKE '"), QStringLiteral(" Trans_Code LIKE '"), TxtCode.Text());
    // Matches the cheque number as text. The details screen compares it as a number instead, so
    // the same input can find different cheques on the two screens.
    f.AddLike(QStringLiteral(" Cheq_No LIKE '"), QStringLiteral(" AND Cheq_No LIKE '"), txtCheqNo.Text());
    // A cleared box adds no condition, which means cashed and uncashed cheques together, not the
    // uncashed ones alone. The value is empty because the clause is already complete.
    if (chkSpent.Value() == forms::vbChecked) f.Add(QStringLiteral(" IsPayed=1"), QStringLiteral(" AND IsPayed=1"), {});
  }
  f.AddPeriod(DTPickFrom, DTPickTo);
  return f.Text();
}

void frmRepCheq::cmdShowCheqRep_Click() {
  HandOver(BuildFilter(), {}, {}, [](reports::ClsReport& r) { r.ShowCheqInfo(); });
}

// Has no choice between all data and a selection: each field that is filled in narrows the report,
// and each one left blank is left out.
frmRepCheqDetails::frmRepCheqDetails()
    : ReportParamScreen(QStringLiteral("frmRepCheqDetails"), QStringLiteral("تقارير الشيكات التفصيلى")),
      FrameCheq(*this, QStringLiteral("FrameCheq"), QStringLiteral(" بيانات التقارير : ")),
      lblCheqNo(FrameCheq, QStringLiteral("lblCheqNo"), QStringLiteral("من رقم الشيك : ")),
      txtCheqNo(FrameCheq, QStringLiteral("txtCheqNo")),
      lblCheqNoTo(FrameCheq, QStringLiteral("lblCheqNoTo"), QStringLiteral("الى رقم الشيك : ")),
      txtCheqNoTo(FrameCheq, QStringLiteral("txtCheqNoTo")),
      Frame2(FrameCheq, QStringLiteral("Frame2"), QStringLiteral(" إختيار مدة زمنية : ")),
      lblFrom(Frame2, QStringLiteral("lblFrom"), QStringLiteral("من الفترة :")),
      DTPickFrom(Frame2, QStringLiteral("DTPickFrom")),
      lblTo(Frame2, QStringLiteral("lblTo"), QStringLiteral("الى :")),
      DTPickTo(Frame2, QStringLiteral("DTPickTo")),
      cmdShowCheqRep(FrameCheq, QStringLiteral("cmdShowCheqRep"), QStringLiteral("عرض تقارير الشيكات")) {
  reports::SetUpPeriodPicker(DTPickFrom);
  reports::SetUpPeriodPicker(DTPickTo);
  // Both boxes take the same input filter, because BuildFilter puts their contents into the
  // statement as numbers, without quotes.
  core::FilterInput(txtCheqNo, core::kCode);
  core::FilterInput(txtCheqNoTo, core::kCode);
  cmdShowCheqRep.Click += [this] { cmdShowCheqRep_Click(); };
  Frame2.Arrange("lblFrom DTPickFrom lblTo DTPickTo");
  FrameCheq.Arrange(R"(lblCheqNo txtCheqNo lblCheqNoTo txtCheqNoTo
                       Frame2:4
                       > cmdShowCheqRep)");
  Arrange("FrameCheq");
}

void frmRepCheqDetails::Form_Load() { core::CenterForm(*this); }

// Starts from a test that is part of the filter in every case, so the later clauses can simply
// begin with "and" and need no second spelling. The test also keeps lines without a cheque number
// out of the report, even when all fields are blank.
QString frmRepCheqDetails::BuildFilter() const {
  FilterText f(FilterStyle::FixedTest, QStringLiteral(" Cheq_No is not null "));
  // The range compares cheque numbers as whole numbers, read as the cheque voucher reads them
  // (99 comes before 100; a number stored with no leading digits is 0 and fails nothing), so
  // that the cheque number index serves the range.
  const QString number = core::WholeNumberSql(QStringLiteral("Cheq_No"));
  // Each bound is optional and includes its own number: 99 and 120 keep both of those cheques and
  // the ones between, and 99 alone sets no upper end. Bounds in the wrong order are not swapped;
  // from 120 to 99 no number meets both tests. The column expression replaces %1 before the typed
  // number is appended.
  if (!txtCheqNo.Text().isEmpty()) f.Add(QStringLiteral(" and %1 >=").arg(number) + reports::Number(txtCheqNo.Text()));
  if (!txtCheqNoTo.Text().isEmpty()) f.Add(QStringLiteral(" and %1 <=").arg(number) + reports::Number(txtCheqNoTo.Text()));
  // A picker without a date adds nothing, so the period may be open at either end. These clauses
  // join the cheque range with "and": a cheque has to satisfy both.
  if (DTPickFrom.Value().isValid()) f.Add(QStringLiteral(" and Trans_Date >= ") + reports::DateLiteral(DTPickFrom.Value()));
  if (DTPickTo.Value().isValid()) f.Add(QStringLiteral(" and Trans_Date <= ") + reports::DateLiteral(DTPickTo.Value()));
  return f.Text();
}

void frmRepCheqDetails::cmdShowCheqRep_Click() {
  HandOver(BuildFilter(), {}, {}, [](reports::ClsReport& r) { r.ShowCheqInfoDetails(); });
}

}  // namespace fenvaro::reportforms
