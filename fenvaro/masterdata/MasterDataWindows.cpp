/*
 * Ties each window class of the master data screens to the text name under which the core looks it
 * up. A window missing from this list cannot be opened by name, and each name repeats its class
 * name exactly.
 */
#include "MasterDataWindows.h"

#include "FrmCurrancey.h"
#include "ModUserPermsion.h"
#include "frmAddDept.h"
#include "frmDeptEmpSearch.h"
#include "frmDeptEmployees.h"
#include "frmDonations.h"
#include "frmMasroofType.h"

namespace fenvaro::masterdata {

void RegisterMasterDataWindows() {
  core::RegisterWindow<frmAddDept>(QStringLiteral("frmAddDept"));
  core::RegisterWindow<frmDeptEmployees>(QStringLiteral("frmDeptEmployees"));
  core::RegisterWindow<frmDeptEmpSearch>(QStringLiteral("frmDeptEmpSearch"));
  core::RegisterWindow<frmDonations>(QStringLiteral("frmDonations"));
  core::RegisterWindow<frmMasroofType>(QStringLiteral("frmMasroofType"));
  core::RegisterWindow<FrmCurrancey>(QStringLiteral("FrmCurrancey"));
}

}  // namespace fenvaro::masterdata
