/*
 * Runs one entry screen for three kinds of person kept in the same table, told apart by a flag
 * column. The PersonKind given to the constructor decides the browse set, the scope of codes and
 * names, the flag written and whether a ledger account goes with the row. CheckFields refuses bad
 * input with a message and the focus on the field; WriteFields tests code and name once more and
 * fills the record; AfterWrite then needs the record's key to link the account. Job and place
 * lists are filled on loading and read again on each activation.
 */
#include "PersonsRegister.h"

#include <ado/quote.h>

#include "LedgerAccounts.h"
#include "LoginState.h"
#include "LookupCombo.h"
#include "ModDataBase.h"
#include "ModFormUtils.h"
#include "ModUserPermsion.h"

namespace fenvaro::persons {

namespace {
// The screens keep a reference to their kind, not a copy, so these must stay objects that live as
// long as the program. The last value makes the supplier the one kind with a ledger account. The
// name of the districts button differs too, and the layout depends on it.
const PersonKind kSuppliers{7, "FrmPersonsSupplier", "IsSupp", 51, "تسجيل الموردين...", "كود المورد", "اسم المورد",
                            "مهنة المورد", "تليفون المورد", "عنوان المورد", "cmdPlacesSub", true};
const PersonKind kCustomers{8, "FrmPersonsCustomer", "IsClient", 98, "تسجيل العملاء ...", "كود العميل", "اسم العميل",
                            "مهنة العميل", "تليفون العميل", "عنوان العميل", "cmdSubPlaces", false};
const PersonKind kBeneficiaries{9, "FrmPersonsBeneficiary", "IsBeneficary", 94, "تسجيل المستفيدين...", "كود المستفيد",
                                "اسم المستفيد", "مهنة المستفيد", "تليفون المستفيد", "عنوان المستفيد", "cmdSubPlaces",
                                false};
// Every flag column WriteFields sets on a save. A kind whose flag is not listed here would be
// stored without its mark and would not appear in its own screen's browse set.
const char* const kFlags[] = {"IsDonator", "IsSupp", "IsClient", "IsBeneficary"};
constexpr int kJobsScreen = 12;
constexpr int kGovernoratesScreenPersonsRegister = 14;
constexpr int kDistrictsScreen = 15;
constexpr int kAccountLevel = 4;
const QString kCodeTaken = QStringLiteral("عفوا لقد سبق تسجيل شخص بهذا الكود من قبل");
const QString kNameTaken = QStringLiteral("عفوا لقد سبق تسجيل هذا الشخص من قبل");

// The flag becomes the filter of the browse set: for suppliers the source ends in "where
// IsSupp=1", so the screen moves among suppliers only, though the table holds the other kinds as
// well.
dataentry::ScreenSettings settings(const PersonKind& kind) {
  dataentry::ScreenSettings s;
  s.screenId = kind.screenId;
  s.source = QStringLiteral("select * from tblSuppClientDonator where ") + QString::fromUtf8(kind.flag) +
             QStringLiteral("=1");
  s.keyColumn = QStringLiteral("Person_ID");
  s.undo = dataentry::UndoVariant::B;
  s.opening = dataentry::Opening::Empty;
  s.afterSave = dataentry::AfterSave::Undo;
  return s;
}
}  // namespace

const QString PersonsRegister::kSuppliersParent = QStringLiteral("2206");

// Person 15 gives "tblSuppClientDonator/15". AfterWrite and DeleteOwnedRows both build the link
// here; if the two forms differed, deleting a supplier would leave his account behind.
QString PersonsRegister::AccountLink(long personId) {
  return QStringLiteral("tblSuppClientDonator/") + QString::number(personId);
}

// Members are built in the order the header declares them, so each frame exists before the
// controls placed in it, and both place combos exist before places_ takes references to them.
PersonsRegister::PersonsRegister(const PersonKind& kind)
    : DataEntryScreen(QString::fromUtf8(kind.window), settings(kind)),
      FramCtrls(*this, QStringLiteral("FramCtrls")),
      lblPersonCode(FramCtrls, QStringLiteral("lblPersonCode"), QString::fromUtf8(kind.codeLabel) + QStringLiteral(" *")),
      TxtPersonCode(FramCtrls, QStringLiteral("TxtPersonCode")),
      lblPersonName(FramCtrls, QStringLiteral("lblPersonName"), QString::fromUtf8(kind.nameLabel) + QStringLiteral(" *")),
      TxtPersonName(FramCtrls, QStringLiteral("TxtPersonName")),
      lblJobs(FramCtrls, QStringLiteral("lblJobs"), QString::fromUtf8(kind.jobLabel)),
      DCJobs(FramCtrls, QStringLiteral("DCJobs")),
      cmdJobs(FramCtrls, QStringLiteral("cmdJobs"), QStringLiteral("...")),
      FramPhones(FramCtrls, QStringLiteral("FramPhones"), QString::fromUtf8(kind.phonesFrame)),
      lblPhoneHome(FramPhones, QStringLiteral("lblPhoneHome"), QStringLiteral("تليفون منزل")),
      TxtPhoneHome(FramPhones, QStringLiteral("TxtPhoneHome")),
      lblPhoneWork(FramPhones, QStringLiteral("lblPhoneWork"), QStringLiteral("تليفون العمل")),
      TxtPhoneWork(FramPhones, QStringLiteral("TxtPhoneWork")),
      lblMobile(FramPhones, QStringLiteral("lblMobile"), QStringLiteral("تليفون محمول")),
      TxtMobile(FramPhones, QStringLiteral("TxtMobile")),
      FramAddress(FramCtrls, QStringLiteral("FramAddress"), QString::fromUtf8(kind.addressFrame)),
      lblGovern(FramAddress, QStringLiteral("lblGovern"), QStringLiteral("المحافظة")),
      DCGovern(FramAddress, QStringLiteral("DCGovern")),
      cmdPlaces(FramAddress, QStringLiteral("cmdPlaces"), QStringLiteral("...")),
      lblCity(FramAddress, QStringLiteral("lblCity"), QStringLiteral("المركز")),
      DCCity(FramAddress, QStringLiteral("DCCity")),
      cmdPlacesSub(FramAddress, QString::fromUtf8(kind.districtsButton), QStringLiteral("...")),
      lblAddress(FramAddress, QStringLiteral("lblAddress"), QStringLiteral("حى /شارع")),
      TxtAddress(FramAddress, QStringLiteral("TxtAddress")),
      lblNotes(FramCtrls, QStringLiteral("lblNotes"), QStringLiteral("ملاحظات")),
      TxtNotes(FramCtrls, QStringLiteral("TxtNotes")),
      CmdUpdate(*this, QStringLiteral("CmdUpdate"), QStringLiteral("تحديث")),
      kind_(kind),
      places_(DCGovern, DCCity) {
  SetCaption(QString::fromUtf8(kind.caption));
  RefusedByDatabaseAs(kCodeTaken, &TxtPersonCode, 0);
  // No search window exists for these registers.
  CmdSearch.SetVisible(false);
  FilterKeys(core::kCode, {&TxtPersonCode});
  // The address is stored as typed; names and phones keep their filter.
  FilterKeys(core::kFreeText, {&TxtPersonName, &TxtPhoneHome, &TxtPhoneWork, &TxtMobile});
  FilterKeys(core::kName, {&DCJobs, &DCGovern, &DCCity});
  cmdJobs.Click += [] { core::CheckPermission(3, kJobsScreen, false); };
  cmdPlaces.Click += [] { core::CheckPermission(3, kGovernoratesScreenPersonsRegister, false); };
  cmdPlacesSub.Click += [] { core::CheckPermission(3, kDistrictsScreen, false); };
  CmdUpdate.Click += [this] { CmdUpdate_Click(); };

  FramPhones.Arrange("lblPhoneHome TxtPhoneHome lblPhoneWork TxtPhoneWork lblMobile TxtMobile");
  // %1 takes the button's name from the kind, "cmdPlacesSub" for suppliers and "cmdSubPlaces" for
  // the others. The layout finds controls by name, so a fixed name here would fit only some of the
  // screens.
  FramAddress.Arrange(
      QStringLiteral("lblGovern DCGovern cmdPlaces lblCity DCCity %1\n"
                     "lblAddress TxtAddress:5")
          .arg(QString::fromUtf8(kind.districtsButton))
          .toStdString());
  FramCtrls.Arrange(
      "lblPersonCode TxtPersonCode lblJobs DCJobs cmdJobs\n"
      "lblPersonName TxtPersonName:4\n"
      "FramPhones:5\n"
      "FramAddress:5\n"
      "lblNotes TxtNotes:4");
  ArrangeScreen(QStringLiteral("FramCtrls"), QStringLiteral("CmdUpdate"));
}

void PersonsRegister::Form_Load() {
  // The base class loads first. The lists come after it and only over an open connection; an error
  // while filling them is swallowed, so the screen still opens, perhaps with lists unfilled.
  DataEntryScreen::Form_Load();
  if (!ConnOpen()) return;
  try {
    FillLists();
  } catch (const std::exception&) {
  }
}

void PersonsRegister::FillLists() {
  FillWithTypeAhead(DCJobs, kJobsSql, jobsTypeAhead_);
  places_.Fill();
}

// Rows added on the lookup screens appear when the user comes back.
void PersonsRegister::Form_Activate() { CmdUpdate_Click(); }

// Serves both the button and every return to the window, so it must not disturb a half-typed
// record: the job, governorate and district chosen are read before their lists are refilled and
// set again afterwards.
void PersonsRegister::CmdUpdate_Click() {
  if (!ConnOpen()) return;
  try {
    FillWithTypeAhead(DCJobs, kJobsSql, jobsTypeAhead_);
    places_.Refresh();
  } catch (const std::exception&) {
  }
}

void PersonsRegister::ShowFields() {
  ado::Recordset& rs = FormRecordset();
  TxtID.SetText(rs("Person_ID").toString());
  TxtPersonCode.SetText(rs("Person_Code").toString());
  TxtPersonName.SetText(rs("Person_Name").toString());
  // Val turns an empty column into 0, so a person without a job is bound to key "0", which
  // KeyOrNull writes back as Null.
  DCJobs.SetBoundText(QString::number(dataentry::Val(rs("Pos_ID").toString())));
  TxtNotes.SetText(rs("Notes").toString());
  TxtPhoneHome.SetText(rs("PhoneHome").toString());
  TxtPhoneWork.SetText(rs("PhoneWork").toString());
  TxtMobile.SetText(rs("Mobile").toString());
  // The governorate first: its districts are the district list.
  DCGovern.SetBoundText(QString::number(dataentry::Val(rs("ParentPlace_ID").toString())));
  // Without a district this binds "0"; should the combo show that as its text, the Change handler
  // in PlaceLists blanks it.
  DCCity.SetBoundText(QString::number(dataentry::Val(rs("City_ID").toString())));
  TxtAddress.SetText(rs("Address").toString());
}

// The new code is sought among rows of this kind only, the same scope CheckFields tests it in. For
// a supplier the condition is "IsSupp=1" and the account is 51.
void PersonsRegister::NewRecordCode() {
  TxtPersonCode.SetText(core::GetNewCode(QStringLiteral("tblSuppClientDonator"), QStringLiteral("Person_Code"),
                                         QString::fromUtf8(kind_.flag) + QStringLiteral("=1"), kind_.codeAccount));
}

// Blanks alone are no code and no name; codes and names are compared within the kind.
bool PersonsRegister::CheckFields() {
  // Tests stop at the first failure: missing code, missing name, code taken, name taken. The two
  // empty tests come first, so no blank value is looked up in the table.
  const QString code = TxtPersonCode.Text().trimmed();
  const QString name = TxtPersonName.Text().trimmed();
  if (code.isEmpty()) return Refuse(QStringLiteral("عفوا يرجى إدخال كود الشخص"), &TxtPersonCode, 0);
  if (name.isEmpty()) return Refuse(QStringLiteral("عفوا يرجى إدخال أسم الشخص"), &TxtPersonName, 0);
  if (!IsFreeInTable(QStringLiteral("tblSuppClientDonator"), QStringLiteral("Person_Code"), code, kCodeTaken, 0, KindScope())) {
    // Refuse is handed the control to focus, while IsFreeInTable is not, so the focus is moved
    // here.
    TxtPersonCode.SetFocus();
    return false;
  }
  if (!IsFreeInTable(QStringLiteral("tblSuppClientDonator"), QStringLiteral("Person_Name"), name, kNameTaken, 0, KindScope())) {
    TxtPersonName.SetFocus();
    return false;
  }
  return true;
}

// A customer with a supplier's code passes these tests, because each lookup sees only rows flagged
// with its own kind.
QString PersonsRegister::KindScope() const { return QString::fromUtf8(kind_.flag) + QStringLiteral(" = 1"); }

// A row saved here is of this one kind. The code and the name are tested again inside the
// save's transaction: two copies saving at once cannot both store one code or one name.
void PersonsRegister::WriteFields() {
  // Both tests stand before the first assignment, so a refusal leaves the record's fields as they
  // were.
  RefuseIfTakenInTable(QStringLiteral("tblSuppClientDonator"), QStringLiteral("Person_Code"), TxtPersonCode.Text().trimmed(),
                       kCodeTaken, 0, KindScope(), &TxtPersonCode);
  RefuseIfTakenInTable(QStringLiteral("tblSuppClientDonator"), QStringLiteral("Person_Name"), TxtPersonName.Text().trimmed(),
                       kNameTaken, 0, KindScope(), &TxtPersonName);
  ado::Recordset& rs = FormRecordset();
  rs("Person_Code") = TextOrNull(TxtPersonCode.Text());
  rs("Person_Name") = TextOrNull(TxtPersonName.Text());
  // For a customer this sets IsClient to 1 and the other three flags to Null. The names are
  // compared as text with qstrcmp, since equal literals need not share one address. Null rather
  // than 0 still keeps the row out of the other kinds' "=1" filters.
  for (const char* flag : kFlags)
    rs(QString::fromUtf8(flag)) = qstrcmp(flag, kind_.flag) == 0 ? vb::Variant(1) : vb::Variant(vb::Null);
  rs("User_ID") = vb::Variant(static_cast<long long>(dataentry::Val(core::CurrentUserID)));
  rs("ParentPlace_ID") = KeyOrNull(DCGovern);
  rs("City_ID") = KeyOrNull(DCCity);
  rs("Address") = TextOrNull(TxtAddress.Text());
  rs("Pos_ID") = KeyOrNull(DCJobs);
  rs("PhoneHome") = TextOrNull(TxtPhoneHome.Text());
  rs("PhoneWork") = TextOrNull(TxtPhoneWork.Text());
  rs("Mobile") = TextOrNull(TxtMobile.Text());
  rs("Notes") = TextOrNull(TxtNotes.Text());
}

// The supplier's account is made or renamed in the save's transaction: a supplier is never
// stored without it.
void PersonsRegister::AfterWrite() {
  if (!kind_.ownsAccount) return;
  // The key is taken from the record, not from the screen, and only after the write, because a new
  // person's link cannot be built before his row has a key.
  const long person = dataentry::Val(FormRecordset()("Person_ID").toString());
  // The account carries the trimmed name and hangs under "2206" at level 4. The link, not the
  // name, ties it to the person, so renaming a supplier does not lose his account.
  ledger::EnsureLedgerAccount(AccountLink(person), TxtPersonName.Text().trimmed(), kSuppliersParent, kAccountLevel);
}

void PersonsRegister::DeleteOwnedRows(long key) {
  if (!kind_.ownsAccount) return;
  // The account is found by the same link AfterWrite gave it, quoted by sqlText as a SQL string.
  // Customers and beneficiaries return above, having no account of their own to remove.
  core::Conn.Execute(QStringLiteral("delete from tblAccounts where RltedTblID=") + ado::sqlText(AccountLink(key)));
}

FrmPersonsSupplier::FrmPersonsSupplier() : PersonsRegister(kSuppliers) {}
FrmPersonsCustomer::FrmPersonsCustomer() : PersonsRegister(kCustomers) {}
FrmPersonsBeneficiary::FrmPersonsBeneficiary() : PersonsRegister(kBeneficiaries) {}

}  // namespace fenvaro::persons
