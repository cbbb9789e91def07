/*
 * Holds the fixed tables behind the permission check: which kinds of right exist, what a refusal
 * says, which column stores each kind and which window belongs to a screen number. OpenScreen goes
 * from a number through FindScreen to a window name, while ShowPermissionDenied tests a raw number
 * with IsPermissionKind before it casts it and asks for the message. Nothing here changes at run
 * time, so the pointers and the span handed out stay valid for the whole run.
 */
#include "Permissions.h"

#include <algorithm>
#include <array>

namespace fenvaro::core {

// Guards the cast from a plain int to PermissionKind. The test is a range, so it holds only while
// the kinds run from 3 to 9 without a gap. A kind added at either end needs its bound moved: 10 is
// refused until kLastPermissionKind grows.
bool IsPermissionKind(int kind) {
  return kind >= kFirstPermissionKind && kind <= kLastPermissionKind;
}

QString PermissionDeniedMessage(PermissionKind kind) {
  // There is no default case, so a compiler that checks switches over an enum can point out a kind
  // added without a message.
  switch (kind) {
    case PermissionKind::LogIn: return QStringLiteral("عفوا غير مصرح لك بدخول هذه الشاشة");
    case PermissionKind::NewRec: return QStringLiteral("عفوا غير مصرح لك بإضافة سجل جديد");
    case PermissionKind::EditRec: return QStringLiteral("عفوا غير مصرح لك بتعديل اي سجل");
    case PermissionKind::DeleteRec: return QStringLiteral("عفوا غير مصرح لك بحذف اي سجل");
    case PermissionKind::PrintRec: return QStringLiteral("عفوا غير مصرح لك بالطباعة");
    case PermissionKind::FindRec: return QStringLiteral("عفوا غير مصرح لك بالبحث");
    case PermissionKind::AuthDep: return QStringLiteral("عفوا غير مصرح لك بتغير الادارة");
  }
  return {};
}

// Log_IN and Auth_Dep differ from their enumerators, so the names are spelled out rather than
// derived. The result points to a string literal, which the caller must not free.
const char* PermissionColumn(PermissionKind kind) {
  switch (kind) {
    case PermissionKind::LogIn: return "Log_IN";
    case PermissionKind::NewRec: return "NewRec";
    case PermissionKind::EditRec: return "EditRec";
    case PermissionKind::DeleteRec: return "DeleteRec";
    case PermissionKind::PrintRec: return "PrintRec";
    case PermissionKind::FindRec: return "FindRec";
    case PermissionKind::AuthDep: return "Auth_Dep";
  }
  // An empty name, not a null pointer, so a caller may build a string from it, but it names no
  // column for a query.
  return "";
}

namespace {

// The ids must rise through the whole array, because FindScreen searches it by halving. The size
// is written out: a surplus row does not compile, while a missing one leaves a zeroed row at the
// end, with id 0 after 99, which breaks the order. Window names are matched with the registered
// ones letter for letter, case included, so "FrmBanks" and "frmBanks" would be two windows. The
// numbers 47 to 54 and 93 to 97 are no screens.
constexpr std::array<ScreenInfo, 86> kScreens{{
    {1, "FrmBanks", "banks and their branches", false},
    {2, "FrmBanksAccountNo", "bank account numbers", false},
    {3, "frmAddDept", "departments and homes", false},
    {4, "frmDeptEmployees", "employees of the departments", false},
    {5, "FrmPersonsDonator", "donors", false},
    {6, "FrmPersonsDonatorKfala", "sponsors", false},
    {7, "FrmPersonsSupplier", "suppliers", false},
    {8, "FrmPersonsCustomer", "customers", false},
    {9, "FrmPersonsBeneficiary", "beneficiaries", false},
    {10, "FrmAddDonatNatur", "donation natures", false},
    {11, "FrmAddDonStatus", "donation statuses", false},
    {12, "FrmAddJobs", "occupations", false},
    {13, "FrmAddKnowledgeWay", "ways of knowing the society", false},
    {14, "FrmAddPlaces", "governorates", false},
    {15, "FrmAddPlacesSub", "districts", false},
    {16, "frmMoneyLicense", "money-gathering licences", false},
    {17, "frmDonations", "donation aims", false},
    {18, "frmMainItems", "main in-kind item types", false},
    {19, "frmDonationItems", "in-kind sub-items", false},
    {20, "frmMasroofType", "expense types", false},
    {21, "frmKfalaHomeIncome", "cash-donation and sponsorship receipts of the homes", false},
    {22, "FrmBankIncome", "incomes through banks", false},
    {23, "frmMoneyGathering", "incomes through a money-gathering licence", false},
    {24, "FrmOtherIncome", "other incomes", false},
    {25, "frmStuffIncome", "in-kind donation receipt", false},
    {26, "FrmMoneySafe", "the cash box", false},
    {27, "FrmDonationMoneyDep", "the donations safe", false},
    {28, "frmAddToStore", "store addition voucher", false},
    {29, "frmSpendPermission", "store issue voucher", false},
    {30, "FrmItemsNotAdded", "received items not yet added to a store", false},
    {31, "FrmStoreItems", "items in the stores", false},
    {32, "frmcheckItems", "inspection report of received items", false},
    {33, "frmInCheqBook", "bank deposit receipt", false},
    {34, "frmOutCheqBook", "outgoing cheques voucher", false},
    {35, "frmDeposits", "time deposits", false},
    {36, "FrmMoneyExchange", "currency conversion of bank balances", false},
    {37, "FrmBankMoneyRep", "bank balances", false},
    {38, "frmCheq", "cheques", false},
    {39, "frmEda3at", "linking receipt books to bank deposits", false},
    {40, "FrmPermisionSafeSpendHome", "expense permission of a home", false},
    {41, "FrmPermisionSafeSpendDep", "spending permission from a department safe", false},
    {42, "FrmTwreedOrder", "supply order", false},
    {43, "FrmDaily", "journal entry", false},
    {44, "frmAccountsDir", "chart of accounts tree", false},
    {45, "FrmEtslatRecording", "outgoing calls", false},
    {46, "frmDarDebits", "homes' cheques", false},
    {55, "frmRepBasicData", "basic-data reports", false},
    {56, "FrmRepDonatorData", "donors data report", false},
    {57, "frmRepDarIncome", "incomes and sponsorships reports", false},
    {58, "frmRepVisiting", "visits report", false},
    {59, "frmRepVisitingDetails", "detailed visits report", false},
    {60, "frmRepBankBalance", "bank incomes reports", false},
    {61, "frmRepMoneyGathering", "money-gathering incomes reports", false},
    {62, "frmRepEradatTypeSum", "incomes by activity report", false},
    {63, "frmRepOtherStuff", "other incomes reports", false},
    {64, "FrmRepDonatorKfalaData", "sponsors data report", false},
    {65, "FrmRepHomeIncom", "sponsors owing sponsorships report", false},
    {66, "FrmRepDonIncome", "sponsorship collection report", false},
    {67, "FrmRepKfalaYearly", "yearly sponsorships report", false},
    {68, "frmRepKfalaTotal", "sponsorships total report", false},
    {69, "FrmRepDonatorAcc", "sponsor's yearly account report", false},
    {70, "frmRepSafe", "safe reports", false},
    {71, "frmRepStuffIncome", "in-kind and store reports", false},
    {72, "frmRepBankDeposits", "bank deposits reports", false},
    {73, "frmRepBankOutcome", "outgoing cheques reports", false},
    {74, "frmRepDeposits", "time deposits reports", false},
    {75, "frmRepCurrencyExchange", "currency conversion reports", false},
    {76, "frmRepCheqDetails", "detailed cheques reports", false},
    {77, "frmRepCheq", "cheques reports", false},
    {78, "frmRepHomeSpends", "expenses reports", false},
    {79, "frmRepDepSpends", "department expenses reports", false},
    {80, "frmRepTwreed", "supply orders reports", false},
    {81, nullptr, "the accounts-guide report", false},
    {82, "frmRepDailyEradat", "revenues report of the journal", false},
    {83, "frmRepDailyMsrofat", "expenses report of the journal", false},
    {84, "frmRepDailyBank", "bank transactions report of the journal", false},
    {85, "frmRepUnBalance", "unbalanced entries report", false},
    {86, "frmRepDaily", "journal entries reports", false},
    {87, "frmRepAccountCenter", "cost centre report", false},
    {88, "frmRepErdatMsrofat", "revenues and expenses report", false},
    {89, "frmRepOstazAccount", "ledger account report", false},
    {90, "frmRepBalanceReviewAccount", "trial balance report", false},
    {91, "frmRepAccountRased", "account balances report", false},
    {92, "frmRepYearlyComparison", "yearly comparison of incomes", false},
    {98, "frmAddNewUser", "add a user", true},
    {99, "frmEditUser", "change a user's password", true},
}};

}  // namespace

std::span<const ScreenInfo> ScreenTable() { return kScreens; }

const ScreenInfo* FindScreen(int screenId) {
  // Gives the first row whose id is not below the number, which need not be the row asked for: 50
  // stops at 55, and 100 reaches the end.
  auto it = std::lower_bound(kScreens.begin(), kScreens.end(), screenId,
                             [](const ScreenInfo& s, int id) { return s.id < id; });
  // The end is tested first, since reading an id there would go past the array. 50 meets 55, fails
  // the comparison and gives nullptr; 81 gives its row, whose window is null, so a caller has to
  // check both pointers as OpenScreen does.
  return (it != kScreens.end() && it->id == screenId) ? &*it : nullptr;
}

// The presence of a value is tested before it is read. A stored -1 or 1 grants, 0 refuses, and so
// does a field without a value.
bool RightGranted(const std::optional<double>& stored) {
  return stored.has_value() && *stored != 0.0;
}

}  // namespace fenvaro::core
