/*
 * Keeps governorates and districts in one table, where the parent column decides the level: Null
 * marks a governorate, a governorate's key marks its district. The two screens share the name
 * handling of NameListScreen and differ in their browse sets. The district screen adds the
 * governorate combo, which must be checked before the name because the name's scope is built from
 * it. The queries here also feed the place lists of the person screens.
 */
#include "PlaceLists.h"

#include "LookupCombo.h"
#include "ModDataBase.h"
#include "ModFormUtils.h"
#include "ModUserPermsion.h"

namespace fenvaro::persons {

const QString kGovernoratesSql =
    QStringLiteral("select Place_ID,Place_Name from tblPlaces where ParentPlace_ID is null");

// Governorate 3 gives "... where ParentPlace_ID =3". With nothing chosen the callers pass 0, which
// matches only rows whose parent is 0.
QString DistrictsSql(long governorate) {
  return QStringLiteral("select Place_ID,Place_Name from tblPlaces where ParentPlace_ID =") + QString::number(governorate);
}

void RefillKeepingChoice(forms::DataCombo& combo, const QString& sql) {
  // Taken before the refill, which may drop the choice; 0 means there was none, and nothing is set
  // again.
  const long chosen = dataentry::Val(combo.BoundText());
  core::FillDataCombo(combo, sql, false);
  if (chosen != 0) combo.SetBoundText(QString::number(chosen));
}

namespace {
// NameListScreen holds its list by reference, so both lists must outlive the screens.
const NameList kGovernorates{14, "FrmAddPlaces", "tblPlaces", "Place_ID", "Place_Name", "TxtPlaceName",
                             "تسجيل المحافظات ...", "أسم المحافظة", "عفوا يرجى إدخال أسم المحافظة",
                             "عفوا لقد سبق تسجيل هذة المحافظة من قبل", false,
                             "select * from tblPlaces WHERE ParentPlace_ID IS NULL"};
const NameList kDistricts{15, "FrmAddPlacesSub", "tblPlaces", "Place_ID", "Place_Name", "TxtPlaceName",
                          "تسجيل المناطق ...", "أسم المنطقة", "عفوا يرجى إدخال أسم المنطقة",
                          "عفوا لقد سبق تسجيل هذة المنطقة من قبل", false,
                          "select * from tblPlaces WHERE ParentPlace_ID IS not NULL"};
constexpr int kGovernoratesScreen = 14;
}  // namespace

// The governorate's name is compared with every place, districts included.
FrmAddPlaces::FrmAddPlaces() : NameListScreen(kGovernorates) {
  // This screen adds nothing to what is written beyond the name: it never sets ParentPlace_ID,
  // whose Null is what makes a row a governorate.
  FramCtrls.Arrange(NameRow().toStdString());
  ArrangeScreen(QStringLiteral("FramCtrls"));
}

// ---- districts -----------------------------------------------------------------------------

FrmAddPlacesSub::FrmAddPlacesSub()
    : NameListScreen(kDistricts),
      lblGovern(FramCtrls, QStringLiteral("lblGovern"), QStringLiteral("أسم المحافظة")),
      DCPlaceName(FramCtrls, QStringLiteral("DCPlaceName")),
      cmdPlaceName(FramCtrls, QStringLiteral("cmdPlaceName"), QStringLiteral("...")),
      CmdUpdate(*this, QStringLiteral("CmdUpdate"), QStringLiteral("تحديث")) {
  DCPlaceName.KeyPress += [](int& k) { k = core::KeyFilter(core::kName, k); };
  cmdPlaceName.Click += [this] { cmdPlaceName_Click(); };
  CmdUpdate.Click += [this] { CmdUpdate_Click(); };
  FramCtrls.Arrange((QStringLiteral("lblGovern DCPlaceName cmdPlaceName\n") + NameRow()).toStdString());
  ArrangeScreen(QStringLiteral("FramCtrls"), QStringLiteral("CmdUpdate"));
}

void FrmAddPlacesSub::Form_Load() {
  NameListScreen::Form_Load();
  try {
    core::FillDataCombo(DCPlaceName, kGovernoratesSql, false);
    typeAhead_.SetClient(DCPlaceName);
  } catch (const std::exception&) {
  }
}

// A governorate added on the governorates screen is offered on coming back; the typed
// district and the chosen governorate stay.
void FrmAddPlacesSub::Form_Activate() { CmdUpdate_Click(); }

void FrmAddPlacesSub::CmdUpdate_Click() {
  if (!ConnOpen()) return;
  try {
    RefillKeepingChoice(DCPlaceName, kGovernoratesSql);
  } catch (const std::exception&) {
  }
}

void FrmAddPlacesSub::cmdPlaceName_Click() { core::CheckPermission(3, kGovernoratesScreen, false); }

void FrmAddPlacesSub::ShowMore(ado::Recordset& rs) { DCPlaceName.SetBoundText(rs("ParentPlace_ID").toString()); }

void FrmAddPlacesSub::WriteMore(ado::Recordset& rs) {
  const long governorate = dataentry::Val(DCPlaceName.BoundText());
  // A Null parent would turn the district into a governorate in every list; CheckBefore refuses a
  // save without a choice, so this branch is not reached after a passed check.
  rs("ParentPlace_ID") = DCPlaceName.Text().trimmed().isEmpty() || governorate == 0
                             ? vb::Variant(vb::Null)
                             : vb::Variant(static_cast<long long>(governorate));
}

// A typed text that names no governorate is no choice either.
bool FrmAddPlacesSub::CheckBefore() {
  // Both tests are needed: a cleared box may still hold its old key, and typed text may have no
  // key at all.
  if (DCPlaceName.Text().trimmed().isEmpty() || dataentry::Val(DCPlaceName.BoundText()) == 0)
    return RefuseHere(QStringLiteral("عفوا يرجى إدخال أسم المحافظة"), &DCPlaceName);
  return true;
}

QString FrmAddPlacesSub::NameScope() const {
  // With governorate 3 chosen, the name is compared only with rows where ParentPlace_ID=3, so two
  // governorates may each have a district of the same name.
  return QStringLiteral(" ParentPlace_ID=") + QString::number(dataentry::Val(DCPlaceName.BoundText()));
}

}  // namespace fenvaro::persons
