#include "FrmPersonsDonator.h"

#include <ado/quote.h>

#include "FrmPersonsDonatorSearch.h"
#include "HomeOffice.h"
#include "LoginState.h"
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
const QString kDonors = QStringLiteral("IsDonator=1 and KfalaValue is null");

long UserHome() { return dataentry::Val(core::CurrentDepID); }

dataentry::ScreenSettings settings() {
  dataentry::ScreenSettings s;
  s.screenId = kScreen;
  s.table = QStringLiteral("tblSuppClientDonator");
  s.keyColumn = QStringLiteral("Person_ID");
  s.records = dataentry::RecordSource::OneRowQueries;
  s.undo = dataentry::UndoVariant::B;
  s.opening = dataentry::Opening::NewAtOnce;
  s.afterSave = dataentry::AfterSave::New;
  s.searchFollowsState = true;
  return s;
}

QString Key(const vb::Variant& v) { return QString::number(dataentry::Val(v.toString())); }
QString Text(const forms::TextBox& box) { return ado::sqlText(box.Text().trimmed()); }
QString KeyValue(const forms::DataCombo& combo) { return ado::sqlValue(KeyOrNull(combo)); }
}  // namespace

FrmPersonsDonator::FrmPersonsDonator()
    : DataEntryScreen(QStringLiteral("FrmPersonsDonator"), settings()),
      FramCtrls(*this, QStringLiteral("FramCtrls")),
      lblHome(FramCtrls, QStringLiteral("lblHome"), QStringLiteral("اسم الدار :")),
      DCombHome(FramCtrls, QStringLiteral("DCombHome")),
      lblPersonCode(FramCtrls, QStringLiteral("lblPersonCode"), QStringLiteral("كود المتبرع *")),
      TxtPersonCode(FramCtrls, QStringLiteral("TxtPersonCode")),
      lblPersonName(FramCtrls, QStringLiteral("lblPersonName"), QStringLiteral("اسم المتبرع *")),
      TxtPersonName(FramCtrls, QStringLiteral("TxtPersonName")),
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
  CmbCallPrmsion.AddItem(QStringLiteral("نعم"));
  CmbCallPrmsion.AddItem(QStringLiteral("لا"));
  // New keeps the call permission's list (and the chosen home, once the list is filled).
  CmbCallPrmsion.SetTag(QStringLiteral("not"));
  for (forms::Control* c : {static_cast<forms::Control*>(&TxtPhoneWork), static_cast<forms::Control*>(&DCJobs),
                            static_cast<forms::Control*>(&cmdJobs), static_cast<forms::Control*>(&dcProduct),
                            static_cast<forms::Control*>(&DCKnownReading), static_cast<forms::Control*>(&DCKnownVisible),
                            static_cast<forms::Control*>(&DCKnownAudio), static_cast<forms::Control*>(&DCDonatNtur),
                            static_cast<forms::Control*>(&cmdDonNature), static_cast<forms::Control*>(&DCDonatStatus),
                            static_cast<forms::Control*>(&cmdDonStatus), static_cast<forms::Control*>(&CmbCallPrmsion),
                            static_cast<forms::Control*>(&cmdSubPlaces), static_cast<forms::Control*>(&dtCancel)})
    c->SetVisible(false);

  FilterKeys(core::kCode, {&TxtPersonCode});
  FilterKeys(core::kFreeText, {&TxtPersonName, &TxtAddress, &TxtPhoneHome, &TxtMobile, &TxtNotes, &TxtPhoneWork});
  FilterKeys(core::kName, {&DCGovern, &DCCity, &DCJobs, &DCKnownReading, &DCKnownVisible, &DCKnownAudio, &DCDonatNtur,
                           &DCDonatStatus});

  DCombHome.Click += [this] { DCombHome_Click(); };
  DCombHome.Change += [this] { DCombHome_Click(); };
  chkKfaladeleted.Click += [this] { chkKfaladeleted_Click(); };
  CmdUpdate.Click += [this] { CmdUpdate_Click(); };
  cmdPlaces.Click += [] { core::CheckPermission(3, 14, false); };
  cmdSubPlaces.Click += [] { core::CheckPermission(3, 15, false); };
  cmdJobs.Click += [] { core::CheckPermission(3, 12, false); };
  cmdDonNature.Click += [] { core::CheckPermission(3, 10, false); };
  cmdDonStatus.Click += [] { core::CheckPermission(3, 11, false); };

  FramAddress.Arrange(
      "lblGovern DCGovern cmdPlaces lblCity DCCity cmdSubPlaces\n"
      "lblAddress TxtAddress:5");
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

long FrmPersonsDonator::CurrentHome() const { return UserHome(); }

long FrmPersonsDonator::Home() const { return dataentry::Val(DCombHome.BoundText()); }

void FrmPersonsDonator::Form_Load() {
  if (!ConnOpen()) return;
  try {
    core::FillDataCombo(DCJobs, kJobsSql, false);
    jobsTypeAhead_.SetClient(DCJobs);
    places_.Fill();
    core::FillDataCombo(dcProduct, QStringLiteral("select Product_ID,Product_Name from tblProducts"), false);
    core::FillDataCombo(DCKnownReading, QStringLiteral("select Knowledge_ID,KnowledgeName from tblKnowledgeWay "), false);
    core::FillDataCombo(DCombHome, QStringLiteral("select distinct Dep_ID,Dep_Name from tblDepartment "), false);
  } catch (const std::exception&) {
  }
  DCombHome.SetTag(QStringLiteral("not"));
  if (CurrentHome() > 0) {
    DCombHome.SetBoundText(QString::number(CurrentHome()));
    DCombHome.SetEnabled(false);
    LoadHomeOfficeId(CurrentHome());
  }
  DataEntryScreen::Form_Load();
}

// The search belongs to this register and closes with it.
void FrmPersonsDonator::Form_Unload(int& Cancel) {
  if (auto* search = forms::Form::Find<FrmPersonsDonatorSearch>()) search->Unload();
  DataEntryScreen::Form_Unload(Cancel);
}

void FrmPersonsDonator::OpenSearch() { forms::Form::Open<FrmPersonsDonatorSearch>().BringToFront(); }

// A new donor's code follows the home's donors; another home chosen while typing him
// gets that home's next code.
void FrmPersonsDonator::DCombHome_Click() {
  if (showing_) return;
  LoadHomeOfficeId(Home());
  if (TxtModFlag.Text() == QLatin1String("N")) NewRecordCode();
}

void FrmPersonsDonator::chkKfaladeleted_Click() { dtCancel.SetVisible(chkKfaladeleted.Value() == forms::vbChecked); }

void FrmPersonsDonator::CmdUpdate_Click() {
  if (!ConnOpen()) return;
  try {
    FillWithTypeAhead(DCJobs, kJobsSql, jobsTypeAhead_);
    places_.Refresh();
    RefillKeepingChoice(dcProduct, QStringLiteral("select Product_ID,Product_Name from tblProducts"));
    RefillKeepingChoice(DCKnownReading, QStringLiteral("select Knowledge_ID,KnowledgeName from tblKnowledgeWay "));
  } catch (const std::exception&) {
  }
}

void FrmPersonsDonator::NewRecordDefaults() {
  CmbCallPrmsion.SetListIndex(0);
  dtCancel.SetValue(QDate::currentDate());
}

void FrmPersonsDonator::NewRecordCode() {
  TxtPersonCode.SetText(core::GetNewID(QStringLiteral("tblSuppClientDonator"), QStringLiteral("Person_Code"),
                                       QStringLiteral("IsDonator=1  and KfalaValue is null  and depid=") +
                                           QString::number(Home())));
}

QString FrmPersonsDonator::MoveQuery(dataentry::BrowseMove move, long key) {
  using dataentry::BrowseMove;
  QString base = QStringLiteral("select * from tblSuppClientDonator where ") + kDonors;
  QString among = kDonors;
  if (CurrentHome() > 0) {
    base += QStringLiteral(" and DepID=") + QString::number(CurrentHome());
    among += QStringLiteral(" and DepID=") + QString::number(CurrentHome());
  }
  const bool smallest = move == BrowseMove::First || move == BrowseMove::Next;
  if (move == BrowseMove::Next) among += QStringLiteral(" and Person_ID>") + QString::number(key);
  if (move == BrowseMove::Previous) among += QStringLiteral(" and Person_ID<") + QString::number(key);
  return base + QStringLiteral(" and Person_ID=(select ") + (smallest ? QStringLiteral("min") : QStringLiteral("max")) +
         QStringLiteral("(Person_ID) from tblSuppClientDonator where ") + among + QStringLiteral(")");
}

void FrmPersonsDonator::ShowFields() {
  ado::Recordset& rs = FormRecordset();
  showing_ = true;
  DCombHome.SetBoundText(Key(rs("DepID")));
  showing_ = false;
  TxtID.SetText(rs("Person_ID").toString());
  TxtPersonCode.SetText(rs("Person_Code").toString());
  TxtPersonName.SetText(rs("Person_Name").toString());
  TxtAddress.SetText(rs("Address").toString());
  TxtPhoneHome.SetText(rs("PhoneHome").toString());
  TxtPhoneWork.SetText(rs("PhoneWork").toString());
  TxtMobile.SetText(rs("Mobile").toString());
  txtEmail.SetText(rs("Email").toString().trimmed());
  TxtNotes.SetText(rs("Notes").toString());
  // The governorate before the district: its districts are the district list.
  DCGovern.SetBoundText(Key(rs("ParentPlace_ID")));
  DCCity.SetBoundText(Key(rs("City_ID")));
  DCJobs.SetBoundText(Key(rs("Pos_ID")));
  DCDonatNtur.SetBoundText(Key(rs("DonNtur_ID")));
  DCDonatStatus.SetBoundText(Key(rs("DonStatus_ID")));
  DCKnownVisible.SetBoundText(Key(rs("KnownVisbile_ID")));
  DCKnownAudio.SetBoundText(Key(rs("KnownAudio_ID")));
  DCKnownReading.SetBoundText(Key(rs("KnownRead_ID")));
  dcProduct.SetBoundText(Key(rs("product_ID")));
  const bool cancelled = !rs("isDeleted").isNull() && rs("isDeleted").Value().toBool();
  chkKfaladeleted.SetValue(cancelled ? forms::vbChecked : forms::vbUnchecked);
  if (cancelled && !rs("CancelDate").isNull()) dtCancel.SetValue(rs("CancelDate").Value().toDate());
  chkKfaladeleted_Click();
  CmbCallPrmsion.SetListIndex(dataentry::Val(rs("CallPrmsion").toString()) == 1 ? 1 : 0);
}

bool FrmPersonsDonator::CheckFields() {
  if (Home() == 0) return Refuse(QStringLiteral("عفوا يرجى تحديد اسم الدار"), &DCombHome, 0);
  if (TxtPersonName.Text().isEmpty()) return Refuse(QStringLiteral("عفوا يرجى إدخال أسم الشخص"), &TxtPersonName, 0);
  const PhoneRefusal phones = CheckPhones(TxtPhoneHome.Text(), TxtMobile.Text());
  if (phones.field != PhoneField::None)
    return Refuse(phones.message, phones.field == PhoneField::Home ? &TxtPhoneHome : &TxtMobile, 0);
  const QString name = TxtPersonName.Text().trimmed();
  if (name.isEmpty()) return Refuse(QStringLiteral("يرجى ادخال اسم المتبرع"), &TxtPersonName, forms::vbInformation);
  if (!IsFreeInTable(QStringLiteral("tblSuppClientDonator"), QStringLiteral("Person_Name"), name,
                     QStringLiteral("عفوا لقد سبق تسجيل هذا الشخص من قبل"), 0,
                     QStringLiteral(" KfalaValue is null and IsDonator = 1 and depid=") + QString::number(Home()))) {
    TxtPersonName.SetFocus();
    return false;
  }
  return true;
}

// A new donor: the columns the screen does not show start empty, the call permission at
// "yes"; the cancel box is honoured from the start.
QString FrmPersonsDonator::InsertStatement() const {
  const bool cancelled = chkKfaladeleted.Value() == forms::vbChecked;
  return QStringLiteral(
             "insert into tblSuppClientDonator (Person_Code,Person_Name,IsDonator,User_ID,ParentPlace_ID,City_ID,"
             "Address,Pos_ID,PhoneHome,PhoneWork,Mobile,DonNtur_ID,DonStatus_ID,KnownVisbile_ID,KnownAudio_ID,"
             "KnownRead_ID,Notes,CallPrmsion,DepID,product_ID,Email,isDeleted,CancelDate) values(") +
         QStringList{Text(TxtPersonCode),
                     Text(TxtPersonName),
                     QStringLiteral("1"),
                     QString::number(dataentry::Val(core::CurrentUserID)),
                     KeyValue(DCGovern),
                     KeyValue(DCCity),
                     Text(TxtAddress),
                     KeyValue(DCJobs),
                     Text(TxtPhoneHome),
                     Text(TxtPhoneWork),
                     Text(TxtMobile),
                     QStringLiteral("null"),
                     QStringLiteral("null"),
                     KeyValue(DCKnownVisible),
                     KeyValue(DCKnownAudio),
                     KeyValue(DCKnownReading),
                     Text(TxtNotes),
                     QString::number(std::max(0, CmbCallPrmsion.ListIndex())),
                     QString::number(Home()),
                     KeyValue(dcProduct),
                     Text(txtEmail),
                     cancelled ? QStringLiteral("1") : QStringLiteral("0"),
                     cancelled ? ado::sqlDate(dtCancel.Value()) : QStringLiteral("null")}
             .join(QLatin1Char(',')) +
         QStringLiteral(")");
}

// An edit writes what the screen shows; the columns it does not show stay as stored.
QString FrmPersonsDonator::UpdateStatement() const {
  const bool cancelled = chkKfaladeleted.Value() == forms::vbChecked;
  return QStringLiteral("update  tblSuppClientDonator set Person_Code=") + Text(TxtPersonCode) +
         QStringLiteral(",Person_Name=") + Text(TxtPersonName) + QStringLiteral(",User_ID=") +
         QString::number(dataentry::Val(core::CurrentUserID)) + QStringLiteral(",ParentPlace_ID=") + KeyValue(DCGovern) +
         QStringLiteral(",City_ID=") + KeyValue(DCCity) + QStringLiteral(",Address=") + Text(TxtAddress) +
         QStringLiteral(",PhoneHome=") + Text(TxtPhoneHome) + QStringLiteral(",Mobile=") + Text(TxtMobile) +
         QStringLiteral(",Notes=") + Text(TxtNotes) + QStringLiteral(",isDeleted=") +
         (cancelled ? QStringLiteral("1") : QStringLiteral("0")) + QStringLiteral(",CancelDate=") +
         (cancelled ? ado::sqlDate(dtCancel.Value()) : QStringLiteral("Null")) + QStringLiteral(",DepID=") +
         QString::number(Home()) + QStringLiteral(",Email=") + Text(txtEmail) + QStringLiteral(" where Person_ID=") +
         QString::number(ShownKey());
}

// Inside the save's transaction: the donor, then his calls waiting at his home's office.
void FrmPersonsDonator::WriteRecord(bool isNew) {
  core::Conn.Execute(isNew ? InsertStatement() : UpdateStatement());
  CancelOldCalls(Home(), TxtPhoneHome.Text(), TxtMobile.Text());
}

}  // namespace fenvaro::persons
