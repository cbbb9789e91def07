/*
 * Ties each operations report class to the text name by which its screen is opened. The single
 * function makes one registration per screen and opens none itself, so it has to run before a
 * screen is asked for by name. RegisterWindow takes the class as a template argument, which is why
 * the form headers are included.
 */
#include "OperationsReportWindows.h"

#include "CallsVisitsForms.h"
#include "ControlReportForms.h"
#include "ModUserPermsion.h"
#include "SponsorReportForms.h"
#include "SponsorsDueForms.h"

namespace fenvaro::reportforms {

// The compiler does not check the quoted name against the class. Keep the two the same when
// renaming, and add a line here for a new screen.
void RegisterOperationsReportWindows() {
  core::RegisterWindow<FrmRepDonatorData>(QStringLiteral("FrmRepDonatorData"));
  core::RegisterWindow<FrmRepDonatorKfalaData>(QStringLiteral("FrmRepDonatorKfalaData"));
  core::RegisterWindow<FrmRepKfalaYearly>(QStringLiteral("FrmRepKfalaYearly"));
  core::RegisterWindow<frmRepKfalaTotal>(QStringLiteral("frmRepKfalaTotal"));
  core::RegisterWindow<FrmRepDonatorAcc>(QStringLiteral("FrmRepDonatorAcc"));
  core::RegisterWindow<FrmRepHomeIncom>(QStringLiteral("FrmRepHomeIncom"));
  core::RegisterWindow<FrmRepDonIncome>(QStringLiteral("FrmRepDonIncome"));
  core::RegisterWindow<frmRepVisiting>(QStringLiteral("frmRepVisiting"));
  core::RegisterWindow<frmRepVisitingDetails>(QStringLiteral("frmRepVisitingDetails"));
  core::RegisterWindow<frmRepProducts>(QStringLiteral("frmRepProducts"));
  core::RegisterWindow<frmRepKnowningMethod>(QStringLiteral("frmRepKnowningMethod"));
  core::RegisterWindow<frmRepEtsalSending>(QStringLiteral("frmRepEtsalSending"));
  core::RegisterWindow<frmRepEtsalComming>(QStringLiteral("frmRepEtsalComming"));
  core::RegisterWindow<frmRepLinking>(QStringLiteral("frmRepLinking"));
  core::RegisterWindow<frmRepEda3atNotLinked>(QStringLiteral("frmRepEda3atNotLinked"));
  core::RegisterWindow<frmRepBooksNotLinked>(QStringLiteral("frmRepBooksNotLinked"));
  core::RegisterWindow<frmRepEsalatNotRecorded>(QStringLiteral("frmRepEsalatNotRecorded"));
  core::RegisterWindow<frmRepTswiaOhda>(QStringLiteral("frmRepTswiaOhda"));
}

}  // namespace fenvaro::reportforms
