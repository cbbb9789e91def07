#include "SponsorWindows.h"

#include "FrmPersonsDonatorKfala.h"
#include "FrmPersonsDonatorKfalaSearch.h"
#include "ModUserPermsion.h"

namespace fenvaro::sponsorship {

void RegisterSponsorWindows() {
  core::RegisterWindow<FrmPersonsDonatorKfala>(QStringLiteral("FrmPersonsDonatorKfala"));
  core::RegisterWindow<FrmPersonsDonatorKfalaSearch>(QStringLiteral("FrmPersonsDonatorKfalaSearch"));
}

}  // namespace fenvaro::sponsorship
