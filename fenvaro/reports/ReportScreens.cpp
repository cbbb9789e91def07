/*
 * Pairs ten window classes with string names through core::RegisterWindow, each literal spelled
 * exactly like its class. No window is opened here; the names can be looked up once
 * RegisterReportScreens has run. frmRepEradEdara, frmRepEradatTypeSum and frmRepDepSpends have no
 * include of their own name, so their types must arrive through the headers listed.
 */
#include "ReportScreens.h"

#include "ModUserPermsion.h"
#include "frmRepBasicData.h"
#include "frmRepDarIncome.h"
#include "frmRepHomeSpends.h"
#include "frmRepOtherStuff.h"
#include "frmRepStuffIncome.h"
#include "frmRepTwreed.h"
#include "frmTransCodeIN.h"

namespace fenvaro::reports {

void RegisterReportScreens() {
  core::RegisterWindow<frmRepDarIncome>(QStringLiteral("frmRepDarIncome"));
  core::RegisterWindow<frmTransCodeIN>(QStringLiteral("frmTransCodeIN"));
  core::RegisterWindow<frmRepBasicData>(QStringLiteral("frmRepBasicData"));
  core::RegisterWindow<frmRepStuffIncome>(QStringLiteral("frmRepStuffIncome"));
  core::RegisterWindow<frmRepTwreed>(QStringLiteral("frmRepTwreed"));
  core::RegisterWindow<frmRepEradEdara>(QStringLiteral("frmRepEradEdara"));
  core::RegisterWindow<frmRepOtherStuff>(QStringLiteral("frmRepOtherStuff"));
  core::RegisterWindow<frmRepEradatTypeSum>(QStringLiteral("frmRepEradatTypeSum"));
  core::RegisterWindow<frmRepHomeSpends>(QStringLiteral("frmRepHomeSpends"));
  core::RegisterWindow<frmRepDepSpends>(QStringLiteral("frmRepDepSpends"));
}

}  // namespace fenvaro::reports
