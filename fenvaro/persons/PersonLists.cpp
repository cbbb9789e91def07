/*
 * Fills the combo boxes that person screens share and keeps the district list in step with the
 * governorate beside it. PlaceLists listens to both combos: a governorate change with text refills
 * the districts, and a refresh puts the earlier keys back. The free helpers read a combo's bound
 * text as a number, where 0 stands for no choice.
 */
#include "PersonLists.h"

#include "DataEntryScreen.h"
#include "LoginState.h"
#include "LookupCombo.h"
#include "ModFormUtils.h"
#include "PlaceLists.h"

namespace fenvaro::persons {

const QString kJobsSql = QStringLiteral("select Pos_ID,Pos_Name from tblDonPostion");

void FillWithTypeAhead(forms::DataCombo& combo, const QString& sql, core::AutoComplete& typeAhead) {
  const long chosen = dataentry::Val(combo.BoundText());
  core::FillDataCombo(combo, sql, false);
  try {
    // A failure here costs only the type-ahead: the rows are already in the list, and the earlier
    // choice is still set below.
    typeAhead.SetClient(combo);
  } catch (const std::exception&) {
  }
  if (chosen != 0) combo.SetBoundText(QString::number(chosen));
}

PlaceLists::PlaceLists(forms::DataCombo& govern, forms::DataCombo& city) : govern_(govern), city_(city) {
  govern_.Change += [this] {
    if (!govern_.Text().isEmpty()) GovernorateChanged();
  };
  // A record without a district shows none.
  city_.Change += [this] {
    if (city_.Text() == QLatin1String("0")) city_.SetText(QString());
  };
}

void PlaceLists::Fill() { FillWithTypeAhead(govern_, kGovernoratesSql, governTypeAhead_); }

void PlaceLists::GovernorateChanged() {
  core::FillDataCombo(city_, DistrictsSql(dataentry::Val(govern_.BoundText())), false);
  cityTypeAhead_ = std::make_unique<core::AutoComplete>();
  try {
    cityTypeAhead_->SetClient(city_);
  } catch (const std::exception&) {
  }
}

void PlaceLists::Refresh() {
  // Read before the lists are refilled, since GovernorateChanged leaves no district chosen.
  const long district = dataentry::Val(city_.BoundText());
  FillWithTypeAhead(govern_, kGovernoratesSql, governTypeAhead_);
  GovernorateChanged();
  if (district != 0) city_.SetBoundText(QString::number(district));
}

void FilterKeys(short fieldKind, std::initializer_list<forms::Control*> controls) {
  for (forms::Control* c : controls) c->KeyPress += [fieldKind](int& k) { k = core::KeyFilter(fieldKind, k); };
}

long ShowUserHomeOnly(forms::DataCombo& homes) {
  const long home = dataentry::Val(core::CurrentDepID);
  if (home > 0) {
    homes.SetBoundText(QString::number(home));
    homes.SetEnabled(false);
    homes.SetTag(QStringLiteral("not"));
  }
  return home;
}

vb::Variant KeyOrNull(const forms::DataCombo& combo) {
  const long key = dataentry::Val(combo.BoundText());
  // The text counts too: with key 3 still bound but the text blanked, the column gets Null, not 3.
  if (key == 0 || combo.Text().trimmed().isEmpty()) return vb::Variant(vb::Null);
  return vb::Variant(static_cast<long long>(key));
}

}  // namespace fenvaro::persons
