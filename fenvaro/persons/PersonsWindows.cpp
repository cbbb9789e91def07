/*
 * Ties each window class of the persons registry to the name it is opened by; the call has to come
 * before the first attempt to open one of these windows.
 */
#include "PersonsWindows.h"

#include "FrmPersonsDonator.h"
#include "FrmPersonsDonatorSearch.h"
#include "LookupLists.h"
#include "ModUserPermsion.h"
#include "PersonsRegister.h"
#include "PlaceLists.h"

namespace fenvaro::persons {

void RegisterPersonsWindows() {
  core::RegisterWindow<FrmPersonsDonator>(QStringLiteral("FrmPersonsDonator"));
  core::RegisterWindow<FrmPersonsDonatorSearch>(QStringLiteral("FrmPersonsDonatorSearch"));
  // The name must stay equal to the one the screen gives itself, here the window text in the
  // supplier's PersonKind; renaming one means renaming the other.
  core::RegisterWindow<FrmPersonsSupplier>(QStringLiteral("FrmPersonsSupplier"));
  core::RegisterWindow<FrmPersonsCustomer>(QStringLiteral("FrmPersonsCustomer"));
  core::RegisterWindow<FrmPersonsBeneficiary>(QStringLiteral("FrmPersonsBeneficiary"));
  core::RegisterWindow<FrmAddDonatNatur>(QStringLiteral("FrmAddDonatNatur"));
  core::RegisterWindow<FrmAddDonStatus>(QStringLiteral("FrmAddDonStatus"));
  core::RegisterWindow<FrmAddJobs>(QStringLiteral("FrmAddJobs"));
  core::RegisterWindow<FrmAddKnowledgeWay>(QStringLiteral("FrmAddKnowledgeWay"));
  core::RegisterWindow<FrmAddPlaces>(QStringLiteral("FrmAddPlaces"));
  core::RegisterWindow<FrmAddPlacesSub>(QStringLiteral("FrmAddPlacesSub"));
}

}  // namespace fenvaro::persons
