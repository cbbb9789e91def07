/*
 * Ties each of the sponsors' window classes to the text name the dispatch knows it by; a name
 * changed here has to change wherever a window is asked for by name.
 */
#include "SponsorWindows.h"

#include "FrmPersonsDonatorKfala.h"
#include "FrmPersonsDonatorKfalaSearch.h"
#include "ModUserPermsion.h"
#include "frmHomeIncomeSearch.h"
#include "frmKfalaHomeIncomeOld.h"

namespace fenvaro::sponsorship {

void RegisterSponsorWindows() {
  core::RegisterWindow<FrmPersonsDonatorKfala>(QStringLiteral("FrmPersonsDonatorKfala"));
  core::RegisterWindow<FrmPersonsDonatorKfalaSearch>(QStringLiteral("FrmPersonsDonatorKfalaSearch"));
  core::RegisterWindow<frmHomeIncomeSearch>(QStringLiteral("frmHomeIncomeSearch"));
  core::RegisterWindow<frmKfalaHomeIncomeOld>(QStringLiteral("frmKfalaHomeIncomeOld"));
}

}  // namespace fenvaro::sponsorship
