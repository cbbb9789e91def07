// The lists a person screen offers: the governorate and its districts (choosing a
// governorate lists its districts) and the jobs. A refresh reads them again and keeps the
// choices, so that rows added on the lookup screens appear on coming back.
#pragma once

#include <initializer_list>
#include <memory>

#include "AutoComplete.h"
#include "forms/DataCombo.h"

namespace fenvaro::persons {

extern const QString kJobsSql;

class PlaceLists {
 public:
  PlaceLists(forms::DataCombo& govern, forms::DataCombo& city);

  // The governorates, nothing chosen, with type-ahead.
  void Fill();
  // Both lists read again, the chosen governorate and district chosen again.
  void Refresh();
  // The districts of the governorate now chosen (nothing chosen), with a new type-ahead.
  void GovernorateChanged();

 private:
  forms::DataCombo& govern_;
  forms::DataCombo& city_;
  core::AutoComplete governTypeAhead_;
  std::unique_ptr<core::AutoComplete> cityTypeAhead_;
};

// Fills a list and gives it a type-ahead over the rows it now holds.
void FillWithTypeAhead(forms::DataCombo& combo, const QString& sql, core::AutoComplete& typeAhead);

// Every key typed into these controls goes through KeyFilter of the field kind.
void FilterKeys(short fieldKind, std::initializer_list<forms::Control*> controls);

// A user of a home sees his own home only: the home list shows it, locked, and clearing the
// screen keeps it. Answers the user's home, 0 for a user of every home (the list is left
// as it is).
long ShowUserHomeOnly(forms::DataCombo& homes);

// A lookup combo's chosen key for a column: Null when nothing is chosen or its text is
// empty.
vb::Variant KeyOrNull(const forms::DataCombo& combo);

}  // namespace fenvaro::persons
