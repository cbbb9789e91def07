#include "FrmPersonsDonatorKfala.h"

#include <ado/quote.h>

#include <utility>
#include <vector>

#include "FrmPersonsDonatorKfalaSearch.h"
#include "HomeOffice.h"
#include "LoginState.h"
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
const QString kSponsors = QStringLiteral("IsDonator=1 and KfalaValue>0");
const QString kProductsSql = QStringLiteral("select Product_ID,Product_Name from tblProducts");
const QString kKnowingSql = QStringLiteral("select Knowledge_ID,KnowledgeName from tblKnowledgeWay ");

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
  s.searchNeedsRight = false;
  return s;
}

QString Key(const vb::Variant& v) { return QString::number(dataentry::Val(v.toString())); }
QString Text(const forms::TextBox& box) { return ado::sqlText(box.Text().trimmed()); }
QString KeyValue(const forms::DataCombo& combo) { return ado::sqlValue(persons::KeyOrNull(combo)); }
bool Chosen(const forms::DataCombo& combo) { return dataentry::Val(combo.BoundText()) != 0; }

template <class Screen>
void ShowLookup() {
  forms::Form::Open<Screen>().BringToFront();
}
}  // namespace

bool IsValidSponsorName(const QString& name) {
  const QString trimmed = name.trimmed();
  const qsizetype pieces = trimmed.split(QLatin1Char(' '), Qt::KeepEmptyParts).size();
  if (pieces < 3) return false;
  static const char16_t* const kTitles[] = {u"الحاج", u"الدكتور", u"المهندس", u"المرحوم",
                                            u"مدام",  u"الاستاذ", u"فاعل"};
  for (const char16_t* title : kTitles)
    if (trimmed.contains(QString::fromUtf16(title))) return pieces >= 4;
  return true;
}

FrmPersonsDonatorKfala::FrmPersonsDonatorKfala()
    : DataEntryScreen(QStringLiteral("FrmPersonsDonatorKfala"), settings()),
      FramCtrls(*this, QStringLiteral("FramCtrls")),
      lblHome(FramCtrls, QStringLiteral("lblHome"), QStringLiteral("اسم الدار")),
      DCombHome(FramCtrls, QStringLiteral("DCombHome")),
      lblPersonCode(FramCtrls, QStringLiteral("lblPersonCode"), QStringLiteral("كود الكفيل")),
      TxtPersonCode(FramCtrls, QStringLiteral("TxtPersonCode")),
      lblPersonName(FramCtrls, QStringLiteral("lblPersonName"), QStringLiteral("اسم الكفيل")),
      TxtPersonName(FramCtrls, QStringLiteral("TxtPersonName")),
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
  DTDate.SetCustomFormat(QStringLiteral("MM/yyyy"));
  dtCancel.SetCustomFormat(QStringLiteral("yyyy-MM-dd"));
  dtCancel.SetVisible(false);

  auto filter = [](forms::Control& c, short fieldKind) {
    c.KeyPress += [fieldKind](int& k) { k = core::KeyFilter(fieldKind, k); };
  };
  for (forms::Control* c : {static_cast<forms::Control*>(&TxtPersonCode), static_cast<forms::Control*>(&TxtPhoneHome),
                            static_cast<forms::Control*>(&TxtPhoneWork), static_cast<forms::Control*>(&TxtMobile)})
    filter(*c, core::kCode);
  for (forms::Control* c : {static_cast<forms::Control*>(&TxtPersonName), static_cast<forms::Control*>(&TxtAddress),
                            static_cast<forms::Control*>(&TxtNotes)})
    filter(*c, core::kFreeText);
  filter(txtKfalaValue, core::kAmount);
  for (forms::Control* c : {&DCJobs, &DCGovern, &DCCity, &DCKnownReading}) filter(*c, core::kName);

  DCombHome.Click += [this] { DCombHome_Click(); };
  DCombHome.Change += [this] { DCombHome_Click(); };
  chkKfaladeleted.Click += [this] { chkKfaladeleted_Click(); };
  CmdUpdate.Click += [this] { CmdUpdate_Click(); };
  // The lookup screens open as they are, without asking for their rights.
  cmdJobs.Click += [] { ShowLookup<persons::FrmAddJobs>(); };
  cmdPlaces.Click += [] { ShowLookup<persons::FrmAddPlaces>(); };
  cmdSubPlaces.Click += [] { ShowLookup<persons::FrmAddPlacesSub>(); };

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

long FrmPersonsDonatorKfala::Home() const { return dataentry::Val(DCombHome.BoundText()); }

void FrmPersonsDonatorKfala::Form_Load() {
  if (ConnOpen()) {
    try {
      core::FillDataCombo(DCombHome, QStringLiteral("select Dep_ID,Dep_Name from QryDepartment "), true);
      core::FillDataCombo(DCKnownReading, kKnowingSql, false);
      core::FillDataCombo(dcProduct, kProductsSql, false);
      core::FillDataCombo(DCJobs, persons::kJobsSql, false);
      places_.Fill();
    } catch (const std::exception&) {
    }
  }
  // Clearing the screen for a new sponsor keeps the home.
  DCombHome.SetTag(QStringLiteral("not"));
  if (UserHome() > 0) {
    DCombHome.SetBoundText(QString::number(UserHome()));
    DCombHome.SetEnabled(false);
    persons::LoadHomeOfficeId(UserHome());
  }
  DataEntryScreen::Form_Load();
}

// Rows added on the lookup screens appear when the user comes back.
void FrmPersonsDonatorKfala::Form_Activate() { CmdUpdate_Click(); }

void FrmPersonsDonatorKfala::Form_Unload(int& Cancel) {
  if (auto* search = forms::Form::Find<FrmPersonsDonatorKfalaSearch>()) search->Unload();
  DataEntryScreen::Form_Unload(Cancel);
}

void FrmPersonsDonatorKfala::OpenSearch() { forms::Form::Open<FrmPersonsDonatorKfalaSearch>().BringToFront(); }

// A new sponsor's code follows the sponsors of the home chosen for him.
void FrmPersonsDonatorKfala::DCombHome_Click() {
  if (showing_) return;
  persons::LoadHomeOfficeId(Home());
  if (TxtModFlag.Text() == QLatin1String("N")) NewRecordCode();
}

void FrmPersonsDonatorKfala::chkKfaladeleted_Click() {
  const bool ticked = chkKfaladeleted.Value() == forms::vbChecked;
  dtCancel.SetVisible(ticked);
  if (ticked && !showing_) dtCancel.SetValue(QDate::currentDate());
}

void FrmPersonsDonatorKfala::CmdUpdate_Click() {
  if (!ConnOpen()) return;
  try {
    persons::FillWithTypeAhead(DCJobs, persons::kJobsSql, jobsTypeAhead_);
    places_.Refresh();
    persons::RefillKeepingChoice(DCKnownReading, kKnowingSql);
    persons::RefillKeepingChoice(dcProduct, kProductsSql);
  } catch (const std::exception&) {
  }
}

void FrmPersonsDonatorKfala::NewRecordDefaults() {
  DTDate.SetValue(QDate::currentDate());
  dtCancel.SetVisible(false);
}

void FrmPersonsDonatorKfala::NewRecordCode() {
  TxtPersonCode.SetText(core::GetNewID(QStringLiteral("tblSuppClientDonator"), QStringLiteral("Person_Code"),
                                       QStringLiteral("IsDonator=1  and KfalaValue>0   and depid=") +
                                           QString::number(Home())));
}

// A user of a home passes over the cancelled sponsors: the neighbour looked for is one he
// may see, so browsing never stops at a cancelled one.
QString FrmPersonsDonatorKfala::MoveQuery(dataentry::BrowseMove move, long key) {
  using dataentry::BrowseMove;
  QString among = kSponsors;
  if (UserHome() > 0)
    among += QStringLiteral(" and isnull(isDeleted,0)=0 and DepID=") + QString::number(UserHome());
  const bool smallest = move == BrowseMove::First || move == BrowseMove::Next;
  if (move == BrowseMove::Next) among += QStringLiteral(" and Person_ID>") + QString::number(key);
  if (move == BrowseMove::Previous) among += QStringLiteral(" and Person_ID<") + QString::number(key);
  return QStringLiteral("select * from tblSuppClientDonator where ") + among +
         QStringLiteral(" and Person_ID=(select ") + (smallest ? QStringLiteral("min") : QStringLiteral("max")) +
         QStringLiteral("(Person_ID) from tblSuppClientDonator where ") + among + QStringLiteral(")");
}

void FrmPersonsDonatorKfala::ShowFields() {
  ado::Recordset& rs = FormRecordset();
  showing_ = true;
  TxtID.SetText(rs("Person_ID").toString());
  TxtPersonCode.SetText(rs("Person_Code").toString());
  TxtPersonName.SetText(rs("Person_Name").toString());
  // The governorate before the district: its districts are the district list.
  DCGovern.SetBoundText(Key(rs("ParentPlace_ID")));
  DCCity.SetBoundText(Key(rs("City_ID")));
  TxtAddress.SetText(rs("Address").toString());
  DCJobs.SetBoundText(Key(rs("Pos_ID")));
  TxtPhoneHome.SetText(rs("PhoneHome").toString());
  TxtPhoneWork.SetText(rs("PhoneWork").toString());
  TxtMobile.SetText(rs("Mobile").toString());
  DCKnownReading.SetBoundText(Key(rs("KnownRead_ID")));
  txtKfalaValue.SetText(rs("KfalaValue").toString());
  dcProduct.SetBoundText(Key(rs("product_ID")));
  txtEmail.SetText(rs("Email").toString().trimmed());
  if (!rs("RecordDate").isNull()) DTDate.SetValue(rs("RecordDate").Value().toDate());
  TxtNotes.SetText(rs("Notes").toString());
  DCombHome.SetBoundText(Key(rs("DepID")));
  const bool cancelled = !rs("isDeleted").isNull() && rs("isDeleted").Value().toBool();
  chkKfaladeleted.SetValue(cancelled ? forms::vbChecked : forms::vbUnchecked);
  dtCancel.SetVisible(cancelled);
  if (cancelled && !rs("CancelDate").isNull()) dtCancel.SetValue(rs("CancelDate").Value().toDate());
  showing_ = false;
}

bool FrmPersonsDonatorKfala::CheckFields() {
  if (DCombHome.Text().isEmpty()) return Refuse(QStringLiteral("عفوا يرجى تحديد اسم الدار"), &DCombHome, 0);
  const QString name = TxtPersonName.Text().trimmed();
  if (name.contains(QStringLiteral("فاعل خير"))) return Refuse(QStringLiteral("عفوا لا يصلح هذا الاسم"), &TxtPersonName, 0);
  if (TxtPersonName.Text().isEmpty()) return Refuse(QStringLiteral("عفوا يرجى إدخال أسم الشخص"), &TxtPersonName, 0);
  if (name.isEmpty()) return Refuse(QStringLiteral("يرجى ادخال اسم الكفيل"), &TxtPersonName, forms::vbInformation);
  if (AmountValueText(txtKfalaValue.Text()).toDouble() == 0)
    return Refuse(QStringLiteral("عفوا يرجى إدخال قيمة الكفالة"), &txtKfalaValue, 0);
  if (!IsValidSponsorName(name)) return Refuse(QStringLiteral("عفوا هذا الاسم ليس ثلاثى"), &TxtPersonName, 0);
  const persons::PhoneRefusal phones =
      persons::CheckPhones(TxtPhoneHome.Text(), TxtMobile.Text(), persons::HomePhoneLength::TenDigits);
  if (phones.field != persons::PhoneField::None)
    return Refuse(phones.message, phones.field == persons::PhoneField::Home ? &TxtPhoneHome : &TxtMobile, 0);
  // Cancelled sponsors count too: a name comes back to his old record.
  if (!IsFreeInTable(QStringLiteral("tblSuppClientDonator"), QStringLiteral("Person_Name"), name,
                     QStringLiteral("عفوا لقد سبق تسجيل هذا الشخص من قبل"), 0,
                     QStringLiteral("  KfalaValue>0 and DepID=") + QString::number(Home()))) {
    TxtPersonName.SetFocus();
    return false;
  }
  if (!Chosen(DCKnownReading))
    return Refuse(QStringLiteral("يرجى  تحديد وسيلة التعارف"), &DCKnownReading, forms::vbInformation);
  if (!Chosen(dcProduct)) return Refuse(QStringLiteral("يرجى  تحديد المنتج"), &dcProduct, forms::vbInformation);
  return true;
}

namespace {
using Columns = std::vector<std::pair<QString, QString>>;
}

// The sponsor's columns as the screen writes them; the start is the first of its month.
static Columns SponsorColumns(const FrmPersonsDonatorKfala& s, long home) {
  const bool cancelled = s.chkKfaladeleted.Value() == forms::vbChecked;
  const QDate start = s.DTDate.Value();
  return {
      {QStringLiteral("Person_Code"), Text(s.TxtPersonCode)},
      {QStringLiteral("Person_Name"), Text(s.TxtPersonName)},
      {QStringLiteral("User_ID"), QString::number(dataentry::Val(core::CurrentUserID))},
      {QStringLiteral("ParentPlace_ID"), KeyValue(s.DCGovern)},
      {QStringLiteral("City_ID"), KeyValue(s.DCCity)},
      {QStringLiteral("Address"), Text(s.TxtAddress)},
      {QStringLiteral("Pos_ID"), KeyValue(s.DCJobs)},
      {QStringLiteral("PhoneHome"), Text(s.TxtPhoneHome)},
      {QStringLiteral("PhoneWork"), Text(s.TxtPhoneWork)},
      {QStringLiteral("Mobile"), Text(s.TxtMobile)},
      {QStringLiteral("Notes"), Text(s.TxtNotes)},
      {QStringLiteral("DepID"), QString::number(home)},
      {QStringLiteral("KfalaValue"), AmountValueText(s.txtKfalaValue.Text())},
      {QStringLiteral("RecordDate"),
       start.isValid() ? ado::sqlDate(QDate(start.year(), start.month(), 1)) : QStringLiteral("Null")},
      {QStringLiteral("KnownRead_ID"), KeyValue(s.DCKnownReading)},
      {QStringLiteral("product_ID"), KeyValue(s.dcProduct)},
      {QStringLiteral("isDeleted"), cancelled ? QStringLiteral("1") : QStringLiteral("0")},
      {QStringLiteral("CancelDate"), cancelled ? ado::sqlDate(s.dtCancel.Value()) : QStringLiteral("Null")},
      {QStringLiteral("Email"), Text(s.txtEmail)},
  };
}

QString FrmPersonsDonatorKfala::InsertStatement() const {
  QStringList names{QStringLiteral("IsDonator")}, values{QStringLiteral("1")};
  for (const auto& [column, value] : SponsorColumns(*this, Home())) {
    names << column;
    values << value;
  }
  return QStringLiteral("insert into tblSuppClientDonator (") + names.join(QLatin1Char(',')) +
         QStringLiteral(") values(") + values.join(QLatin1Char(',')) + QStringLiteral(")");
}

QString FrmPersonsDonatorKfala::UpdateStatement() const {
  QStringList pairs;
  for (const auto& [column, value] : SponsorColumns(*this, Home())) pairs << column + QLatin1Char('=') + value;
  return QStringLiteral("update  tblSuppClientDonator set ") + pairs.join(QLatin1Char(',')) +
         QStringLiteral(" where Person_ID=") + QString::number(ShownKey());
}

// Inside the save's transaction: the sponsor, then his calls waiting at his home's office.
void FrmPersonsDonatorKfala::WriteRecord(bool isNew) {
  core::Conn.Execute(isNew ? InsertStatement() : UpdateStatement());
  persons::CancelOldCalls(Home(), TxtPhoneHome.Text(), TxtMobile.Text());
}

}  // namespace fenvaro::sponsorship
