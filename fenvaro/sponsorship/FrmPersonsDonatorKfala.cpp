/*
 * Supplies the sponsor's side of a donor register whose common work is in HomeDonorRegister. The
 * constructor hands the base its settings, its texts and the controls of the common columns; the
 * overrides then add what is particular to sponsors: the browsing condition, the defaults of a new
 * record, the checks before a save and the extra columns written. Form_Load fills the lists before
 * the base loads. CheckFields and WrittenColumns belong together, since the columns are built from
 * the fields that the checks have passed.
 */
#include "FrmPersonsDonatorKfala.h"

#include <ado/quote.h>

#include "Amounts.h"
#include "FrmPersonsDonatorKfalaSearch.h"
#include "LookupCombo.h"
#include "LookupLists.h"
#include "ModDataBase.h"
#include "ModFormUtils.h"
#include "PhoneRules.h"
#include "PlaceLists.h"
#include "ReceiptRules.h"
#include "forms/MsgBox.h"

namespace fenvaro::sponsorship {

namespace {
constexpr int kScreen = 6;
// The constructor gives the base the same test inside a longer text of its own, so a change to
// what counts as a sponsor must be made in both places.
const QString kSponsors = QStringLiteral("IsDonator=1 and KfalaValue>0");

// Starts from the settings common to the home registers and changes one: the search is opened
// without asking for a right.
dataentry::ScreenSettings settingsPersonsDonatorKfala() {
  dataentry::ScreenSettings s = persons::HomeRegisterSettings(kScreen);
  s.searchNeedsRight = false;
  return s;
}

// A key of 0 counts as no choice, so a lookup row numbered 0 could never pass CheckFields.
bool Chosen(const forms::DataCombo& combo) { return dataentry::Val(combo.BoundText()) != 0; }

template <class Screen>
void ShowLookup() {
  forms::Form::Open<Screen>().BringToFront();
}
}  // namespace

// Blanks at the ends are trimmed first, so they add no parts. Three plain names pass; "الحاج"
// followed by two names also makes three parts but is refused, because a title raises the minimum
// to four.
bool IsValidSponsorName(const QString& name) {
  const QString trimmed = name.trimmed();
  const qsizetype pieces = trimmed.split(QLatin1Char(' '), Qt::KeepEmptyParts).size();
  if (pieces < 3) return false;
  static const char16_t* const kTitles[] = {u"الحاج", u"الدكتور", u"المهندس", u"المرحوم",
                                            u"مدام",  u"الاستاذ", u"فاعل"};
  // The title is looked for anywhere in the name, not only at its start, and the first one found
  // settles the answer.
  for (const char16_t* title : kTitles)
    if (trimmed.contains(QString::fromUtf16(title))) return pieces >= 4;
  return true;
}

// The base class is built before the members it is handed here, so its constructor may note where
// they are but must not use them yet. Members are built in the order the header declares them:
// FramAddress has to stay ahead of the controls placed in it, and places_ after DCGovern and
// DCCity.
FrmPersonsDonatorKfala::FrmPersonsDonatorKfala()
    : HomeDonorRegister(QStringLiteral("FrmPersonsDonatorKfala"), settingsPersonsDonatorKfala(),
                        {u"اسم الدار", u"كود الكفيل", u"اسم الكفيل", "IsDonator=1  and KfalaValue>0   and depid="},
                        {DCGovern, DCCity, TxtAddress, TxtPhoneHome, TxtPhoneWork, TxtMobile, txtEmail, TxtNotes,
                         DCJobs, DCKnownReading, dcProduct, chkKfaladeleted, dtCancel, places_}),
      lblKfalaValue(FramCtrls, QStringLiteral("lblKfalaValue"), QStringLiteral("قيمة الكفالة")),
      txtKfalaValue(FramCtrls, QStringLiteral("txtKfalaValue")),
      lblDate(FramCtrls, QStringLiteral("lblDate"), QStringLiteral("بداية الكفالة")),
      DTDate(FramCtrls, QStringLiteral("DTDate")),
      chkKfaladeleted(FramCtrls, QStringLiteral("chkKfaladeleted"), QStringLiteral("الغاء كفيل")),
      dtCancel(FramCtrls, QStringLiteral("dtCancel")),
      lblJobs(FramCtrls, QStringLiteral("lblJobs"), QStringLiteral("مهنة الكفيل")),
      DCJobs(FramCtrls, QStringLiteral("DCJobs")),
      cmdJobs(FramCtrls, QStringLiteral("cmdJobs"), QStringLiteral("...")),
      lblPhoneHome(FramCtrls, QStringLiteral("lblPhoneHome"), QStringLiteral("تليفون منزل")),
      TxtPhoneHome(FramCtrls, QStringLiteral("TxtPhoneHome")),
      lblPhoneWork(FramCtrls, QStringLiteral("lblPhoneWork"), QStringLiteral("تليفون العمل")),
      TxtPhoneWork(FramCtrls, QStringLiteral("TxtPhoneWork")),
      lblMobile(FramCtrls, QStringLiteral("lblMobile"), QStringLiteral("تليفون محمول")),
      TxtMobile(FramCtrls, QStringLiteral("TxtMobile")),
      lblProduct(FramCtrls, QStringLiteral("lblProduct"), QStringLiteral("المنتج")),
      dcProduct(FramCtrls, QStringLiteral("dcProduct")),
      FramAddress(FramCtrls, QStringLiteral("FramAddress"), QStringLiteral("العنوان")),
      lblGovern(FramAddress, QStringLiteral("lblGovern"), QStringLiteral("المحافظة")),
      DCGovern(FramAddress, QStringLiteral("DCGovern")),
      cmdPlaces(FramAddress, QStringLiteral("cmdPlaces"), QStringLiteral("...")),
      lblCity(FramAddress, QStringLiteral("lblCity"), QStringLiteral("المركز")),
      DCCity(FramAddress, QStringLiteral("DCCity")),
      cmdSubPlaces(FramAddress, QStringLiteral("cmdSubPlaces"), QStringLiteral("...")),
      lblAddress(FramAddress, QStringLiteral("lblAddress"), QStringLiteral("حى /شارع")),
      TxtAddress(FramAddress, QStringLiteral("TxtAddress")),
      lblKnownReading(FramCtrls, QStringLiteral("lblKnownReading"), QStringLiteral("وسيلة التعارف")),
      DCKnownReading(FramCtrls, QStringLiteral("DCKnownReading")),
      lblEmail(FramCtrls, QStringLiteral("lblEmail"), QStringLiteral("بريد اليكترونى")),
      txtEmail(FramCtrls, QStringLiteral("txtEmail")),
      lblNotes(FramCtrls, QStringLiteral("lblNotes"), QStringLiteral("ملاحظات")),
      TxtNotes(FramCtrls, QStringLiteral("TxtNotes")),
      CmdUpdate(*this, QStringLiteral("CmdUpdate"), QStringLiteral("تحديث")),
      places_(DCGovern, DCCity) {
  SetCaption(QStringLiteral("تسجيل الكفلاء"));
  // Only month and year are shown, because WrittenColumns stores the first day of the month
  // whatever day is picked.
  DTDate.SetCustomFormat(QStringLiteral("MM/yyyy"));
  dtCancel.SetCustomFormat(QStringLiteral("yyyy-MM-dd"));
  // The cancel date appears only while chkKfaladeleted is ticked; chkKfaladeleted_Click shows and
  // hides it.
  dtCancel.SetVisible(false);

  // The kind of field is captured by value, since the handler runs long after this call has
  // returned.
  auto filter = [](forms::Control& c, short fieldKind) {
    c.KeyPress += [fieldKind](int& k) { k = core::KeyFilter(fieldKind, k); };
  };
  for (forms::Control* c : {static_cast<forms::Control*>(&TxtPersonCode), static_cast<forms::Control*>(&TxtPhoneHome),
                            static_cast<forms::Control*>(&TxtPhoneWork), static_cast<forms::Control*>(&TxtMobile)})
    filter(*c, core::kCode);
  // The address and the notes are stored as typed; the name keeps the names' filter.
  filter(TxtPersonName, core::kFreeText);
  core::AmountBox(txtKfalaValue);
  for (forms::Control* c : {&DCJobs, &DCGovern, &DCCity, &DCKnownReading}) filter(*c, core::kName);

  chkKfaladeleted.Click += [this] { chkKfaladeleted_Click(); };
  CmdUpdate.Click += [this] { CmdUpdate_Click(); };
  // The lookup screens open as they are, without asking for their rights.
  cmdJobs.Click += [] { ShowLookup<persons::FrmAddJobs>(); };
  cmdPlaces.Click += [] { ShowLookup<persons::FrmAddPlaces>(); };
  cmdSubPlaces.Click += [] { ShowLookup<persons::FrmAddPlacesSub>(); };

  // The address controls are laid out inside their own frame; the layout of FramCtrls below then
  // places that frame as a single item six columns wide.
  FramAddress.Arrange("lblGovern DCGovern cmdPlaces lblCity DCCity cmdSubPlaces lblAddress TxtAddress:2");
  FramCtrls.Arrange(
      "lblHome DCombHome lblPersonCode TxtPersonCode lblKfalaValue txtKfalaValue\n"
      "lblPersonName TxtPersonName:3 lblDate DTDate\n"
      "lblJobs DCJobs cmdJobs lblProduct dcProduct .\n"
      "lblPhoneHome TxtPhoneHome lblPhoneWork TxtPhoneWork lblMobile TxtMobile\n"
      "FramAddress:6\n"
      "lblKnownReading DCKnownReading lblEmail txtEmail chkKfaladeleted dtCancel\n"
      "lblNotes TxtNotes:5");
  ArrangeScreen(QStringLiteral("FramCtrls"), QStringLiteral("CmdUpdate"));
}

void FrmPersonsDonatorKfala::Form_Load() {
  if (ConnOpen()) {
    // One try covers all the lists: a failure skips those still to be filled, and the screen goes
    // on loading with what it has.
    try {
      core::FillDataCombo(DCombHome, QStringLiteral("select Dep_ID,Dep_Name from QryDepartment "), true);
      core::FillDataCombo(DCKnownReading, persons::kKnowingSql, false);
      core::FillDataCombo(dcProduct, persons::kProductsSql, false);
      core::FillDataCombo(DCJobs, persons::kJobsSql, false);
      places_.Fill();
    } catch (const std::exception&) {
    }
  }
  // Comes after the fill of DCombHome, so that the homes are in the list when the lock is applied,
  // and before the base's load, which then starts with the home settled.
  LockToUserHome();
  DataEntryScreen::Form_Load();
}

// Rows added on the lookup screens appear when the user comes back.
void FrmPersonsDonatorKfala::Form_Activate() { CmdUpdate_Click(); }

void FrmPersonsDonatorKfala::Form_Unload(int& Cancel) {
  // The search window serves this register and closes with it; Find gives null when it is not
  // open.
  if (auto* search = forms::Form::Find<FrmPersonsDonatorKfalaSearch>()) search->Unload();
  DataEntryScreen::Form_Unload(Cancel);
}

void FrmPersonsDonatorKfala::OpenSearch() { forms::Form::Open<FrmPersonsDonatorKfalaSearch>().BringToFront(); }

void FrmPersonsDonatorKfala::chkKfaladeleted_Click() {
  // A tick made by the user proposes today as the cancel date. While showing_ is set only the
  // visibility changes, otherwise displaying a cancelled sponsor would replace his date with
  // today's. Clearing the tick hides the date but leaves its value.
  const bool ticked = chkKfaladeleted.Value() == forms::vbChecked;
  dtCancel.SetVisible(ticked);
  if (ticked && !showing_) dtCancel.SetValue(QDate::currentDate());
}

void FrmPersonsDonatorKfala::NewRecordDefaults() {
  DTDate.SetValue(QDate::currentDate());
  dtCancel.SetVisible(false);
}

// A user of a home passes over the cancelled sponsors: the neighbour looked for is one he
// may see, so browsing never stops at a cancelled one.
QString FrmPersonsDonatorKfala::BrowseScope() const {
  // For a user of home 3 the scope is IsDonator=1 and KfalaValue>0 and isnull(isDeleted,0)=0 and
  // DepID=3; a null isDeleted counts as not cancelled. With UserHome() at 0 neither part is added,
  // so every home and the cancelled sponsors are browsed.
  QString among = kSponsors;
  if (UserHome() > 0)
    among += QStringLiteral(" and isnull(isDeleted,0)=0 and DepID=") + QString::number(UserHome());
  return among;
}

// Fills just the amount and the start date; the other controls were handed to the base in the
// constructor.
void FrmPersonsDonatorKfala::ShowOwnFields(ado::Recordset& rs) {
  txtKfalaValue.SetText(rs("KfalaValue").toString());
  if (!rs("RecordDate").isNull()) DTDate.SetValue(rs("RecordDate").Value().toDate());
}

// The checks run in the order written and the first one that fails ends the call, so the user gets
// one message at a time. Each Refuse names the control at fault. The home must be checked before
// NameIsFree, which looks for the name within that home.
bool FrmPersonsDonatorKfala::CheckFields() {
  // The home is the row chosen in the list: a typed name that no home holds is no home.
  if (Home() == 0) return Refuse(QStringLiteral("عفوا يرجى تحديد اسم الدار"), &DCombHome, 0);
  if (!CodeIsGiven()) return false;
  const QString name = TxtPersonName.Text().trimmed();
  // Refused for its wording before its parts are counted; with a name added it could otherwise
  // pass IsValidSponsorName.
  if (name.contains(QStringLiteral("فاعل خير"))) return Refuse(QStringLiteral("عفوا لا يصلح هذا الاسم"), &TxtPersonName, 0);
  // Tests the text untrimmed, so this message is for an empty box; a box holding only blanks gets
  // the next one.
  if (TxtPersonName.Text().isEmpty()) return Refuse(QStringLiteral("عفوا يرجى إدخال أسم الشخص"), &TxtPersonName, 0);
  if (name.isEmpty()) return Refuse(QStringLiteral("يرجى ادخال اسم الكفيل"), &TxtPersonName, forms::vbInformation);
  // The monthly amount is read whole ("1,500" is 1500), never in part; a sponsor pays a sum.
  if (const auto amount = core::ReadAmount(txtKfalaValue.Text()); !amount || *amount <= vb::Currency())
    return Refuse(QStringLiteral("عفوا يرجى إدخال قيمة الكفالة"), &txtKfalaValue, 0);
  if (!IsValidSponsorName(name)) return Refuse(QStringLiteral("عفوا هذا الاسم ليس ثلاثى"), &TxtPersonName, 0);
  if (!PhonesPass(persons::HomePhoneLength::TenDigits)) return false;
  // Cancelled sponsors count too: a name comes back to his old record.
  if (!NameIsFree(name, QStringLiteral("  KfalaValue>0 and DepID=") + QString::number(Home()))) return false;
  if (!Chosen(DCKnownReading))
    return Refuse(QStringLiteral("يرجى  تحديد وسيلة التعارف"), &DCKnownReading, forms::vbInformation);
  if (!Chosen(dcProduct)) return Refuse(QStringLiteral("يرجى  تحديد المنتج"), &dcProduct, forms::vbInformation);
  return true;
}

// The sponsor's columns as the screen writes them; the start is the first of its month.
persons::Columns FrmPersonsDonatorKfala::WrittenColumns(bool isNew) const {
  const QDate start = DTDate.Value();
  // The base's columns come first and the sponsor's own are appended. The cancel tick and its date
  // are not among the latter, as those controls were handed to the base.
  persons::Columns columns = PersonColumns();
  // The values are pieces of SQL, not raw data, which is why a missing date is the word Null. A
  // start of 17 March is stored as 1 March. The fallback amount of zero is not reached after
  // CheckFields, which refuses an amount it cannot read.
  const persons::Columns own{
      {QStringLiteral("Pos_ID"), KeyValue(DCJobs)},
      {QStringLiteral("PhoneWork"), Text(TxtPhoneWork)},
      {QStringLiteral("KfalaValue"), ado::sqlValue(vb::Variant(core::ReadAmount(txtKfalaValue.Text()).value_or(vb::Currency())))},
      {QStringLiteral("RecordDate"),
       start.isValid() ? ado::sqlDate(QDate(start.year(), start.month(), 1)) : QStringLiteral("Null")},
      {QStringLiteral("KnownRead_ID"), KeyValue(DCKnownReading)},
      {QStringLiteral("product_ID"), KeyValue(dcProduct)},
  };
  columns.insert(columns.end(), own.begin(), own.end());
  // Browsing asks for IsDonator=1, so a new row without this mark would not be found again. An
  // update leaves the column alone.
  if (isNew) columns.push_back({QStringLiteral("IsDonator"), QStringLiteral("1")});
  return columns;
}

}  // namespace fenvaro::sponsorship
