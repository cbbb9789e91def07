// The type-ahead of a window's lookup combos: one for each combo, made again whenever the
// combo is filled again (a type-ahead searches the rows it was given), the old one let go.
#pragma once

#include <map>
#include <memory>

#include "AutoComplete.h"
#include "forms/DataCombo.h"

namespace fenvaro::custody {

class TypeAheads {
 public:
  void Attach(forms::DataCombo& combo) {
    auto typeAhead = std::make_unique<core::AutoComplete>();
    try {
      typeAhead->SetClient(combo);
      kept_[&combo] = std::move(typeAhead);
    } catch (const std::exception&) {
      // A combo whose rows could not be read types without help.
    }
  }

 private:
  std::map<forms::DataCombo*, std::unique_ptr<core::AutoComplete>> kept_;
};

}  // namespace fenvaro::custody
