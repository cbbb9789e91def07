// The searches of the donor and sponsor registers: persons of one home by code and name
// (and what a search adds), the one the user moves to shown at once on its register. A user
// of a home searches his home only. A search declares the controls after the name, its
// statement and its grid; the rest is here.
#pragma once

#include "forms/Controls.h"
#include "forms/DataCombo.h"
#include "forms/FlexGrid.h"
#include "forms/Form.h"

namespace fenvaro::persons {

class HomePersonSearch : public forms::Form {
 public:
  forms::Label lblHome;
  forms::DataCombo DCombHome;
  forms::Label lblPersonCode;
  forms::TextBox TxtPersonCode;
  forms::Label lblPersonName;
  forms::TextBox TxtPersonName;

  void CmdShow_Click();
  void CmdExit_Click() { Unload(); }

 protected:
  // `results` is the search's grid, declared by the search after its other controls: it is
  // only bound here, and used once the search is built.
  HomePersonSearch(const QString& name, forms::FlexGrid& results);

  void Form_Load() override;
  void Form_KeyDown(int& KeyCode, int Shift) override;

  // " and DepID=" the chosen home, then the code and the name when typed: equal to what is
  // typed when `exact`, containing it otherwise.
  QString HomeCodeAndName(bool exact) const;
  // A search without a home: the message, and the focus on the home.
  void RefuseWithoutHome();
  // Shows the person of the grid's current row on the register.
  void Flex_RowColChange();
  // The register that shows what the search finds, when it is open.
  virtual void ShowOnRegister(long personId) = 0;

 private:
  forms::FlexGrid& results_;
};

}  // namespace fenvaro::persons
