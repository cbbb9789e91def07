// The bank documents as the database keeps them, without any window: the outgoing cheque
// voucher (kind 8), the bank deposit receipt (kind 11) and the cashed marks of cheques.
// Each writer checks what another copy of the program could change (a number, a balance)
// inside the same transaction as its writes, so two saves at once cannot both pass.
#pragma once

#include <ado/connection.h>
#include <vb/currency.h>

#include <QDate>
#include <QString>
#include <optional>
#include <vector>

namespace fenvaro::banks {

inline constexpr int kOutgoingCheques = 8;
inline constexpr int kBankDeposit = 11;

// The balance of one account number in one currency; 0 when it has never moved.
vb::Currency AccountBalance(ado::Connection& conn, long account, long currency);

struct ChequeLine {
  vb::Currency value;
  QString cheqNo;    // as typed
  QDate earnDate;
  long msroofId = 0;
  QString note;
  long rsId = 0;     // the stored money line, 0 for a new line; the save writes the new key
};

struct ChequeVoucher {
  long key = 0;      // Trans_Head_ID, 0 for a new voucher; the save writes the new key
  long code = 0;     // the voucher number
  QDate date;
  int payeeKind = 0; // 0 department or home, 1 supplier, 2 employee, 3 beneficiary, 4, 5
  long payee = 0;    // Dep_ID, Person_ID or Emp_ID by the kind
  long depId = 0;    // the employee payee's department (kinds 2 and 4)
  long receiver = 0, manager = 0;                  // kind 0 only
  long accManager = 0, reviser = 0, financial = 0;  // the paying side
  long bank = 0, branch = 0, account = 0, currency = 0;
  QString notes;
  QString userId;
  std::vector<ChequeLine> lines;
};

enum class VoucherOutcome { Saved, CodeUsed, ChequeUsed, BalanceShort, Failed };

struct VoucherSaveResult {
  VoucherOutcome outcome = VoucherOutcome::Failed;
  int line = -1;        // the line whose cheque number is taken
  QString error;        // the database's description of a failed write
  QString refusal;      // BalanceShort: the balance's refusal, with what the balance holds
};

// Saves the voucher in one immediate transaction: its number unused by another outgoing
// voucher, each cheque number unused by another voucher's cheque; then the header, the staff
// rows and one money line per cheque, after which the money rule's mark says whether the
// account in the voucher's currency (or any other balance the voucher moved) may give that
// much: refused, the voucher answers BalanceShort with the rule's balance worded.
// An edited voucher keeps its key; its cheques get new lines that keep their cashed marks.
// Nothing is written unless everything is.
VoucherSaveResult SaveChequeVoucher(ado::Connection& conn, ChequeVoucher& voucher);

struct DepositReceipt {
  long key = 0;        // 0 for a new receipt; the save writes the new key
  QString code;        // the receipt number; a new receipt gets its number from the save
  QDate date;
  long home = 0, depositor = 0;
  long bank = 0, branch = 0, account = 0, currency = 0;
  vb::Currency amount;
  QString notes;
  QString userId;
};

// The number of a new receipt of the home in the month of `date`: the month followed by the
// receipt's place in that month (May's first is "51", December's second "122"); a place
// already taken by a stored receipt of the month moves on to the next free one.
QString NextDepositNumber(ado::Connection& conn, long home, const QDate& date);

// Saves the receipt in one immediate transaction (a new one numbered inside it): its header,
// its depositor row and its money line, replacing an edited receipt's detail rows. Throws
// ado::Error; nothing is written then.
void SaveDepositReceipt(ado::Connection& conn, DepositReceipt& receipt);

// Stores each cheque's cashed mark, all in one transaction; a line that is no longer stored
// fails the whole save. Throws ado::Error.
void SaveChequePayments(ado::Connection& conn, const std::vector<std::pair<long, bool>>& marks);

}  // namespace fenvaro::banks
