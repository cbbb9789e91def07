/*
 * Builds the entry screen for the donors of the homes on top of HomeDonorRegister, which supplies
 * the common fields and moves. Loading fills the lists, fixes the user's home and then hands over
 * to the general data entry screen. From there the overrides take part: BrowseScope limits which
 * records are reached, ShowOwnFields fills the hidden boxes, CheckFields tests an entry and
 * WrittenColumns names what a save stores. The hidden controls hold real values, but those values
 * reach the database only when a donor is new.
 */
#include "FrmPersonsDonator.h"

#include <algorithm>

#include "FrmPersonsDonatorSearch.h"
#include "LookupCombo.h"
#include "ModDataBase.h"
#include "ModFormUtils.h"
#include "ModUserPermsion.h"
#include "PhoneRules.h"
#include "PlaceLists.h"
#include "forms/MsgBox.h"

namespace fenvaro::persons {

namespace {
constexpr int kScreen = 5;
// Tells this register's donors from other persons; BrowseScope builds on it. The same rule is
// spelled out again in the constructor and in CheckFields, so a change here has to be made there
// too.
const QString kDonors = QStringLiteral("IsDonator=1 and KfalaValue is null");

// Starts from the settings for home registers and changes a single one. It is a free function
// because the result is needed as an argument to the base constructor, before the screen itself
// exists.
dataentry::ScreenSettings settings() {
  dataentry::ScreenSettings s = HomeRegisterSettings(kScreen);
  s.searchFollowsState = true;
  return s;
}
}  // namespace

// The base receives references to controls that are constructed only after it, so its constructor
// may bind them but must not use them. Members are built in the order the header declares them:
// FramAddress comes before the controls placed in it, and places_ is last because it works on
// DCGovern and DCCity.
FrmPersonsDonator::FrmPersonsDonator()
    : HomeDonorRegister(QStringLiteral("FrmPersonsDonator"), settings(),
                        {u"اسم الدار :", u"كود المتبرع *", u"اسم المتبرع *",
                         "IsDonator=1  and KfalaValue is null  and depid="},
                        {DCGovern, DCCity, TxtAddress, TxtPhoneHome, TxtPhoneWork, TxtMobile, txtEmail, TxtNotes,
                         DCJobs, DCKnownReading, dcProduct, chkKfaladeleted, dtCancel, places_}),
      FramAddress(FramCtrls, QStringLiteral("FramAddress"), QStringLiteral("تفصيل العنوان")),
      lblGovern(FramAddress, QStringLiteral("lblGovern"), QStringLiteral("المحافظة")),
      DCGovern(FramAddress, QStringLiteral("DCGovern")),
      cmdPlaces(FramAddress, QStringLiteral("cmdPlaces"), QStringLiteral("...")),
      lblCity(FramAddress, QStringLiteral("lblCity"), QStringLiteral("المركز")),
      DCCity(FramAddress, QStringLiteral("DCCity")),
      cmdSubPlaces(FramAddress, QStringLiteral("cmdSubPlaces"), QStringLiteral("...")),
      lblAddress(FramAddress, QStringLiteral("lblAddress"), QStringLiteral("حى /شارع")),
      TxtAddress(FramAddress, QStringLiteral("TxtAddress")),
      lblPhoneHome(FramCtrls, QStringLiteral("lblPhoneHome"), QStringLiteral("تليفون منزل")),
      TxtPhoneHome(FramCtrls, QStringLiteral("TxtPhoneHome")),
      lblMobile(FramCtrls, QStringLiteral("lblMobile"), QStringLiteral("تليفون محمول")),
      TxtMobile(FramCtrls, QStringLiteral("TxtMobile")),
      lblEmail(FramCtrls, QStringLiteral("lblEmail"), QStringLiteral("بريد اليكترونى")),
      txtEmail(FramCtrls, QStringLiteral("txtEmail")),
      lblNotes(FramCtrls, QStringLiteral("lblNotes"), QStringLiteral("ملاحظات")),
      TxtNotes(FramCtrls, QStringLiteral("TxtNotes")),
      chkKfaladeleted(FramCtrls, QStringLiteral("chkKfaladeleted"), QStringLiteral("الغاء المتبرع")),
      dtCancel(FramCtrls, QStringLiteral("dtCancel")),
      TxtPhoneWork(FramCtrls, QStringLiteral("TxtPhoneWork")),
      DCJobs(FramCtrls, QStringLiteral("DCJobs")),
      cmdJobs(FramCtrls, QStringLiteral("cmdJobs"), QStringLiteral("...")),
      dcProduct(FramCtrls, QStringLiteral("dcProduct")),
      DCKnownReading(FramCtrls, QStringLiteral("DCKnownReading")),
      DCKnownVisible(FramCtrls, QStringLiteral("DCKnownVisible")),
      DCKnownAudio(FramCtrls, QStringLiteral("DCKnownAudio")),
      DCDonatNtur(FramCtrls, QStringLiteral("DCDonatNtur")),
      cmdDonNature(FramCtrls, QStringLiteral("cmdDonNature"), QStringLiteral("...")),
      DCDonatStatus(FramCtrls, QStringLiteral("DCDonatStatus")),
      cmdDonStatus(FramCtrls, QStringLiteral("cmdDonStatus"), QStringLiteral("...")),
      CmbCallPrmsion(FramCtrls, QStringLiteral("CmbCallPrmsion")),
      CmdUpdate(*this, QStringLiteral("CmdUpdate"), QStringLiteral("تحديث")),
      places_(DCGovern, DCCity) {
  SetCaption(QStringLiteral("تسجيل المتبرعين..."));
  TxtPersonName.SetMaxLength(50);
  TxtAddress.SetMaxLength(255);
  TxtPhoneHome.SetMaxLength(11);
  TxtMobile.SetMaxLength(11);
  txtEmail.SetMaxLength(255);
  TxtNotes.SetMaxLength(500);
  TxtPhoneWork.SetMaxLength(50);
  // The order of these two entries is part of the stored data: the list index itself is written to
  // CallPrmsion, 0 for yes and 1 for no.
  CmbCallPrmsion.AddItem(QStringLiteral("نعم"));
  CmbCallPrmsion.AddItem(QStringLiteral("لا"));
  // New keeps the call permission's list (and the chosen home, once the list is filled).
  CmbCallPrmsion.SetTag(QStringLiteral("not"));
  // The casts give the list one element type, as the controls are of different classes. Hidden
  // controls keep working as holders of values; dtCancel is the one shown again later, when the
  // cancel box is ticked.
  for (forms::Control* c : {static_cast<forms::Control*>(&TxtPhoneWork), static_cast<forms::Control*>(&DCJobs),
                            static_cast<forms::Control*>(&cmdJobs), static_cast<forms::Control*>(&dcProduct),
                            static_cast<forms::Control*>(&DCKnownReading), static_cast<forms::Control*>(&DCKnownVisible),
                            static_cast<forms::Control*>(&DCKnownAudio), static_cast<forms::Control*>(&DCDonatNtur),
                            static_cast<forms::Control*>(&cmdDonNature), static_cast<forms::Control*>(&DCDonatStatus),
                            static_cast<forms::Control*>(&cmdDonStatus), static_cast<forms::Control*>(&CmbCallPrmsion),
                            static_cast<forms::Control*>(&cmdSubPlaces), static_cast<forms::Control*>(&dtCancel)})
    c->SetVisible(false);

  FilterKeys(core::kCode, {&TxtPersonCode});
  // The address is stored as typed; names and phones keep their filter.
  FilterKeys(core::kFreeText, {&TxtPersonName, &TxtPhoneHome, &TxtMobile, &TxtPhoneWork});
  FilterKeys(core::kName, {&DCGovern, &DCCity, &DCJobs, &DCKnownReading, &DCKnownVisible, &DCKnownAudio, &DCDonatNtur,
                           &DCDonatStatus});

  chkKfaladeleted.Click += [this] { chkKfaladeleted_Click(); };
  CmdUpdate.Click += [this] { CmdUpdate_Click(); };
  cmdPlaces.Click += [] { core::CheckPermission(3, 14, false); };
  cmdSubPlaces.Click += [] { core::CheckPermission(3, 15, false); };
  cmdJobs.Click += [] { core::CheckPermission(3, 12, false); };
  cmdDonNature.Click += [] { core::CheckPermission(3, 10, false); };
  cmdDonStatus.Click += [] { core::CheckPermission(3, 11, false); };

  // A row of names per line, where a number after a colon is the count of columns taken. The
  // address label and its box of five fill the same six columns as the row above them.
  FramAddress.Arrange(
      "lblGovern DCGovern cmdPlaces lblCity DCCity cmdSubPlaces\n"
      "lblAddress TxtAddress:5");
  // This grid is four columns wide, so the address frame takes a full row, and the dots in the
  // last row keep its outer cells empty.
  FramCtrls.Arrange(
      "lblHome DCombHome lblPersonCode TxtPersonCode\n"
      "lblPersonName TxtPersonName:3\n"
      "FramAddress:4\n"
      "lblPhoneHome TxtPhoneHome lblMobile TxtMobile\n"
      "lblEmail txtEmail:3\n"
      "lblNotes TxtNotes:3\n"
      ". chkKfaladeleted dtCancel .");
  ArrangeScreen(QStringLiteral("FramCtrls"), QStringLiteral("CmdUpdate"));
}

void FrmPersonsDonator::Form_Load() {
  // Without a connection nothing is loaded, and the base's loading is skipped as well.
  if (!ConnOpen()) return;
  try {
    core::FillDataCombo(DCJobs, kJobsSql, false);
    jobsTypeAhead_.SetClient(DCJobs);
    places_.Fill();
    core::FillDataCombo(dcProduct, kProductsSql, false);
    core::FillDataCombo(DCKnownReading, kKnowingSql, false);
    core::FillDataCombo(DCombHome, QStringLiteral("select distinct Dep_ID,Dep_Name from tblDepartment "), false);
  } catch (const std::exception&) {
  }
  // Comes after the home list has been filled, so that the user's home can be picked from it. The
  // base's Form_Load is last, because the records it goes on to show need both the lists and the
  // home.
  LockToUserHome();
  DataEntryScreen::Form_Load();
}

// The search belongs to this register and closes with it.
void FrmPersonsDonator::Form_Unload(int& Cancel) {
  // Find gives null when no search is open, and then there is nothing to close.
  if (auto* search = forms::Form::Find<FrmPersonsDonatorSearch>()) search->Unload();
  DataEntryScreen::Form_Unload(Cancel);
}

void FrmPersonsDonator::OpenSearch() { forms::Form::Open<FrmPersonsDonatorSearch>().BringToFront(); }

// Only the visibility follows the box; the date in the picker stays as it is when the box is
// ticked or cleared.
void FrmPersonsDonator::chkKfaladeleted_Click() { dtCancel.SetVisible(chkKfaladeleted.Value() == forms::vbChecked); }

void FrmPersonsDonator::NewRecordDefaults() {
  CmbCallPrmsion.SetListIndex(0);
  // The date is set although the picker may be hidden, so that ticking the cancel box on a new
  // donor offers today.
  dtCancel.SetValue(QDate::currentDate());
}

// A user home of 0 means a user of every home, who gets the bare donor condition. For a user of
// home 3 the result is "IsDonator=1 and KfalaValue is null and DepID=3".
QString FrmPersonsDonator::BrowseScope() const {
  QString among = kDonors;
  if (UserHome() > 0) among += QStringLiteral(" and DepID=") + QString::number(UserHome());
  return among;
}

// The columns the screen keeps hidden; the call permission's list has "yes" first.
void FrmPersonsDonator::ShowOwnFields(ado::Recordset& rs) {
  // These lists are filled from the record for display only; WrittenColumns leaves them out of an
  // edit, so what is set here does not flow back into the row.
  DCDonatNtur.SetBoundText(Key(rs("DonNtur_ID")));
  DCDonatStatus.SetBoundText(Key(rs("DonStatus_ID")));
  DCKnownVisible.SetBoundText(Key(rs("KnownVisbile_ID")));
  DCKnownAudio.SetBoundText(Key(rs("KnownAudio_ID")));
  // Only a stored 1 selects no; other values select the first entry, yes.
  CmbCallPrmsion.SetListIndex(dataentry::Val(rs("CallPrmsion").toString()) == 1 ? 1 : 0);
}

// Stops at the first check that fails. The home has to be known first, since the duplicate search
// at the end is made within it.
bool FrmPersonsDonator::CheckFields() {
  if (Home() == 0) return Refuse(QStringLiteral("عفوا يرجى تحديد اسم الدار"), &DCombHome, 0);
  if (!CodeIsGiven()) return false;
  // Catches only a box with nothing in it. A name of three spaces passes here, goes through the
  // phone checks and is refused after trimming, with a different message.
  if (TxtPersonName.Text().isEmpty()) return Refuse(QStringLiteral("عفوا يرجى إدخال أسم الشخص"), &TxtPersonName, 0);
  if (!PhonesPass(HomePhoneLength::ByArea)) return false;
  const QString name = TxtPersonName.Text().trimmed();
  if (name.isEmpty()) return Refuse(QStringLiteral("يرجى ادخال اسم المتبرع"), &TxtPersonName, forms::vbInformation);
  // The condition limits the search to donors of the chosen home, so the same name may be
  // registered in another home. The trimmed name is compared, so spaces around it do not hide a
  // duplicate.
  return NameIsFree(name, QStringLiteral(" KfalaValue is null and IsDonator = 1 and depid=") + QString::number(Home()));
}

// A new donor: the columns the screen does not show start empty, the call permission at
// "yes"; the cancel box is honoured from the start. An edit writes what the screen shows;
// the columns it does not show stay as stored.
Columns FrmPersonsDonator::WrittenColumns(bool isNew) const {
  Columns columns = PersonColumns();
  // An edit ends here with the shared columns; the ones below are written once, when the donor is
  // created.
  if (!isNew) return columns;
  // The values are pieces of SQL text, hence the word null for an empty key. Writing IsDonator as
  // 1 is what brings the new row within BrowseScope. A list with nothing selected has index -1,
  // which the max turns into 0, so the call permission falls back to yes.
  const Columns own{
      {QStringLiteral("IsDonator"), QStringLiteral("1")},
      {QStringLiteral("Pos_ID"), KeyValue(DCJobs)},
      {QStringLiteral("PhoneWork"), Text(TxtPhoneWork)},
      {QStringLiteral("DonNtur_ID"), QStringLiteral("null")},
      {QStringLiteral("DonStatus_ID"), QStringLiteral("null")},
      {QStringLiteral("KnownVisbile_ID"), KeyValue(DCKnownVisible)},
      {QStringLiteral("KnownAudio_ID"), KeyValue(DCKnownAudio)},
      {QStringLiteral("KnownRead_ID"), KeyValue(DCKnownReading)},
      {QStringLiteral("CallPrmsion"), QString::number(std::max(0, CmbCallPrmsion.ListIndex()))},
      {QStringLiteral("product_ID"), KeyValue(dcProduct)},
  };
  columns.insert(columns.end(), own.begin(), own.end());
  return columns;
}

}  // namespace fenvaro::persons
