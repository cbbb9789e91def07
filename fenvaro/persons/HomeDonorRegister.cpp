/*
 * Holds what the donor and sponsor registers share: proposing a code, browsing, showing a person,
 * checking him and building the SQL that saves him. A move runs the query from MoveQuery, and
 * ShowFields copies its row to the controls with showing_ set, so that the home combo's events are
 * ignored meanwhile. Choosing a home by hand loads its office and, for a new person, proposes a
 * code. A save takes its columns from the register's WrittenColumns, turns them into an insert or
 * an update, and then cancels the calls waiting for the person's phones.
 */
#include "HomeDonorRegister.h"

#include <ado/quote.h>

#include <QStringList>

#include "HomeOffice.h"
#include "LoginState.h"
#include "ModDataBase.h"
#include "PhoneRules.h"
#include "PlaceLists.h"

namespace fenvaro::persons {

const QString kProductsSql = QStringLiteral("select Product_ID,Product_Name from tblProducts");
const QString kKnowingSql = QStringLiteral("select Knowledge_ID,KnowledgeName from tblKnowledgeWay ");

namespace {
const QString kTable = QStringLiteral("tblSuppClientDonator");
}  // namespace

dataentry::ScreenSettings HomeRegisterSettings(int screenId) {
  dataentry::ScreenSettings s;
  s.screenId = screenId;
  s.table = kTable;
  s.keyColumn = QStringLiteral("Person_ID");
  s.records = dataentry::RecordSource::OneRowQueries;
  s.undo = dataentry::UndoVariant::B;
  s.opening = dataentry::Opening::NewAtOnce;
  s.afterSave = dataentry::AfterSave::New;
  return s;
}

HomeDonorRegister::HomeDonorRegister(const QString& name, dataentry::ScreenSettings settings, const Texts& texts,
                                     PersonControls person)
    : DataEntryScreen(name, std::move(settings)),
      FramCtrls(*this, QStringLiteral("FramCtrls")),
      lblHome(FramCtrls, QStringLiteral("lblHome"), QString::fromUtf16(texts.homeLabel)),
      DCombHome(FramCtrls, QStringLiteral("DCombHome")),
      lblPersonCode(FramCtrls, QStringLiteral("lblPersonCode"), QString::fromUtf16(texts.codeLabel)),
      TxtPersonCode(FramCtrls, QStringLiteral("TxtPersonCode")),
      lblPersonName(FramCtrls, QStringLiteral("lblPersonName"), QString::fromUtf16(texts.nameLabel)),
      TxtPersonName(FramCtrls, QStringLiteral("TxtPersonName")),
      person_(person),
      codeScope_(QString::fromLatin1(texts.codeScope)) {
  // Both events lead to one handler, which must bear running twice for one choice: a second run
  // repeats the office lookup and the code proposal for the same home.
  DCombHome.Click += [this] { DCombHome_Click(); };
  DCombHome.Change += [this] { DCombHome_Click(); };
}

long HomeDonorRegister::UserHome() { return dataentry::Val(core::CurrentDepID); }

long HomeDonorRegister::Home() const { return dataentry::Val(DCombHome.BoundText()); }

void HomeDonorRegister::LockToUserHome() {
  DCombHome.SetTag(QStringLiteral("not"));
  // The office is loaded here when ShowUserHomeOnly gives a home above 0. Otherwise HomeOfficeID
  // waits until a home is chosen in DCombHome_Click.
  if (const long home = ShowUserHomeOnly(DCombHome); home > 0) LoadHomeOfficeId(home);
}

// A new person's code follows the persons of the home chosen for him; another home chosen
// while typing him gets that home's next code.
void HomeDonorRegister::DCombHome_Click() {
  // While ShowFields fills the screen the home changes without being chosen. Going on would run an
  // office query for each person browsed and move HomeOfficeID away from the home last chosen.
  if (showing_) return;
  LoadHomeOfficeId(Home());
  // An existing person keeps his code when his home is changed; WriteRecord then tests that code
  // among the persons of the new home.
  if (TxtModFlag.Text() == QLatin1String("N")) NewRecordCode();
}

void HomeDonorRegister::CmdUpdate_Click() {
  if (!ConnOpen()) return;
  try {
    // The lists are read one after another, and a failing query ends the refresh without a
    // message: lists already read show their new rows, the later ones are not reached.
    FillWithTypeAhead(person_.DCJobs, kJobsSql, jobsTypeAhead_);
    person_.places.Refresh();
    RefillKeepingChoice(person_.dcProduct, kProductsSql);
    RefillKeepingChoice(person_.DCKnownReading, kKnowingSql);
  } catch (const std::exception&) {
  }
}

void HomeDonorRegister::NewRecordCode() {
  // The home's key is appended directly to codeScope_, so that text must end where a number can
  // follow. WriteRecord builds the same scope for its duplicate test; the two must stay alike, or
  // a proposed code could be refused.
  TxtPersonCode.SetText(core::GetNewID(kTable, QStringLiteral("Person_Code"), codeScope_ + QString::number(Home())));
}

QString HomeDonorRegister::MoveQuery(dataentry::BrowseMove move, long key) {
  using dataentry::BrowseMove;
  // The inner select finds the key to move to and the outer one reads its row. With persons 10, 20
  // and 30 in the scope and 20 shown, Next takes the smallest key above 20, which is 30, and
  // Previous the largest below 20, which is 10. First and Last use the whole scope and give 10 and
  // 30. Past either end the inner select yields Null, which equals no key, so no row comes back.
  const QString among = BrowseScope();
  QString neighbours = among;
  const bool smallest = move == BrowseMove::First || move == BrowseMove::Next;
  if (move == BrowseMove::Next) neighbours += QStringLiteral(" and Person_ID>") + QString::number(key);
  if (move == BrowseMove::Previous) neighbours += QStringLiteral(" and Person_ID<") + QString::number(key);
  return QStringLiteral("select * from tblSuppClientDonator where ") + among +
         QStringLiteral(" and Person_ID=(select ") + (smallest ? QStringLiteral("min") : QStringLiteral("max")) +
         QStringLiteral("(Person_ID) from tblSuppClientDonator where ") + neighbours + QStringLiteral(")");
}

void HomeDonorRegister::ShowFields() {
  ado::Recordset& rs = FormRecordset();
  PersonControls& p = person_;
  // Showing a person's home is not choosing one.
  showing_ = true;
  DCombHome.SetBoundText(Key(rs("DepID")));
  TxtID.SetText(rs("Person_ID").toString());
  TxtPersonCode.SetText(rs("Person_Code").toString());
  TxtPersonName.SetText(rs("Person_Name").toString());
  // The governorate before the district: its districts are the district list.
  p.DCGovern.SetBoundText(Key(rs("ParentPlace_ID")));
  p.DCCity.SetBoundText(Key(rs("City_ID")));
  p.TxtAddress.SetText(rs("Address").toString());
  p.DCJobs.SetBoundText(Key(rs("Pos_ID")));
  p.TxtPhoneHome.SetText(rs("PhoneHome").toString());
  p.TxtPhoneWork.SetText(rs("PhoneWork").toString());
  p.TxtMobile.SetText(rs("Mobile").toString());
  p.DCKnownReading.SetBoundText(Key(rs("KnownRead_ID")));
  p.dcProduct.SetBoundText(Key(rs("product_ID")));
  p.txtEmail.SetText(rs("Email").toString().trimmed());
  p.TxtNotes.SetText(rs("Notes").toString());
  // A Null isDeleted counts as not cancelled. The flag decides both the tick and whether the
  // cancel date is visible.
  const bool cancelled = !rs("isDeleted").isNull() && rs("isDeleted").Value().toBool();
  p.chkKfaladeleted.SetValue(cancelled ? forms::vbChecked : forms::vbUnchecked);
  p.dtCancel.SetVisible(cancelled);
  if (cancelled && !rs("CancelDate").isNull()) p.dtCancel.SetValue(rs("CancelDate").Value().toDate());
  // Still under showing_, so a register's own fields may touch the home combo without a new code
  // being proposed.
  ShowOwnFields(rs);
  showing_ = false;
}

bool HomeDonorRegister::CodeIsGiven() {
  if (!TxtPersonCode.Text().trimmed().isEmpty()) return true;
  return Refuse(QStringLiteral("عفوا يرجى إدخال كود الشخص"), &TxtPersonCode, 0);
}

bool HomeDonorRegister::PhonesPass(HomePhoneLength length) {
  const PhoneRefusal phones = CheckPhones(person_.TxtPhoneHome.Text(), person_.TxtMobile.Text(), length);
  if (phones.field == PhoneField::None) return true;
  // One refusal is reported at a time, with the focus on the number it concerns; a refusal that is
  // not about the home phone goes to the mobile.
  return Refuse(phones.message, phones.field == PhoneField::Home ? &person_.TxtPhoneHome : &person_.TxtMobile, 0);
}

bool HomeDonorRegister::NameIsFree(const QString& name, const QString& scope) {
  if (IsFreeInTable(kTable, QStringLiteral("Person_Name"), name, QStringLiteral("عفوا لقد سبق تسجيل هذا الشخص من قبل"),
                    0, scope))
    return true;
  TxtPersonName.SetFocus();
  return false;
}

QString HomeDonorRegister::Key(const vb::Variant& v) { return QString::number(dataentry::Val(v.toString())); }

// Column values leave these helpers as finished SQL text, and the statement builders join them
// unchanged. A new text column must therefore pass through here, or a quote typed by the user
// would break the statement.
QString HomeDonorRegister::Text(const forms::TextBox& box) { return ado::sqlText(box.Text().trimmed()); }

QString HomeDonorRegister::KeyValue(const forms::DataCombo& combo) { return ado::sqlValue(KeyOrNull(combo)); }

bool HomeDonorRegister::Cancelled() const { return person_.chkKfaladeleted.Value() == forms::vbChecked; }

Columns HomeDonorRegister::PersonColumns() const {
  // PhoneWork, Pos_ID, KnownRead_ID and product_ID are shown by ShowFields but are not in this
  // list; they are saved when a register's WrittenColumns adds them. Clearing the cancelled tick
  // writes isDeleted 0 and a Null CancelDate, so the earlier date is not kept.
  const PersonControls& p = person_;
  return {
      {QStringLiteral("Person_Code"), Text(TxtPersonCode)},
      {QStringLiteral("Person_Name"), Text(TxtPersonName)},
      {QStringLiteral("User_ID"), QString::number(dataentry::Val(core::CurrentUserID))},
      {QStringLiteral("ParentPlace_ID"), KeyValue(p.DCGovern)},
      {QStringLiteral("City_ID"), KeyValue(p.DCCity)},
      {QStringLiteral("Address"), Text(p.TxtAddress)},
      {QStringLiteral("PhoneHome"), Text(p.TxtPhoneHome)},
      {QStringLiteral("Mobile"), Text(p.TxtMobile)},
      {QStringLiteral("Notes"), Text(p.TxtNotes)},
      {QStringLiteral("isDeleted"), Cancelled() ? QStringLiteral("1") : QStringLiteral("0")},
      {QStringLiteral("CancelDate"), Cancelled() ? ado::sqlDate(p.dtCancel.Value()) : QStringLiteral("Null")},
      {QStringLiteral("DepID"), QString::number(Home())},
      {QStringLiteral("Email"), Text(p.txtEmail)},
  };
}

QString HomeDonorRegister::InsertStatement() const {
  QStringList names, values;
  // Names and values grow in the same pass, so each value stands at its column's position: the
  // pairs A, 1 and B, 2 give (A,B) values(1,2).
  for (const auto& [column, value] : WrittenColumns(true)) {
    names << column;
    values << value;
  }
  return QStringLiteral("insert into tblSuppClientDonator (") + names.join(QLatin1Char(',')) +
         QStringLiteral(") values(") + values.join(QLatin1Char(',')) + QStringLiteral(")");
}

QString HomeDonorRegister::UpdateStatement() const {
  QStringList pairs;
  // The same pairs become A=1,B=2 here. The row is picked by ShownKey, so the person being edited
  // must still be the one shown.
  for (const auto& [column, value] : WrittenColumns(false)) pairs << column + QLatin1Char('=') + value;
  return QStringLiteral("update  tblSuppClientDonator set ") + pairs.join(QLatin1Char(',')) +
         QStringLiteral(" where Person_ID=") + QString::number(ShownKey());
}

// Inside the save's transaction: the person, then his calls waiting at his home's office. His
// code is tested there first: it stands once among the persons of his kind in his home, also
// when several copies of the program save the code each was proposed at once.
void HomeDonorRegister::WriteRecord(bool isNew) {
  RefuseIfTakenInTable(kTable, QStringLiteral("Person_Code"), TxtPersonCode.Text().trimmed(),
                       QStringLiteral("عفوا لقد سبق تسجيل شخص بهذا الكود من قبل"), 0,
                       codeScope_ + QString::number(Home()), &TxtPersonCode);
  core::Conn.Execute(isNew ? InsertStatement() : UpdateStatement());
  // An error here is not caught, so it reaches the save that owns the transaction instead of
  // leaving the calls silently waiting.
  CancelOldCalls(Home(), person_.TxtPhoneHome.Text(), person_.TxtMobile.Text());
}

}  // namespace fenvaro::persons
