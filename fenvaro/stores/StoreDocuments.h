// The store documents as the database keeps them: the store addition permit (kind 7), which
// takes an in-kind receipt or a transfer into a store, and the store issue voucher (kind 6),
// which takes items out of one. Both are written in one transaction that holds the write
// lock from the number's test to the commit; no store is ever left holding less than
// nothing of a sub-item (the database refuses such a write too).
#pragma once

#include <QDate>
#include <QString>
#include <optional>
#include <vector>

#include "vb/currency.h"

namespace fenvaro::stores {

constexpr int kReceipt = 5;   // in-kind receipt
constexpr int kIssue = 6;     // store issue voucher
constexpr int kAddition = 7;  // store addition permit

// Kinds of an issue (TreatType).
constexpr int kToBeneficiary = 0;
constexpr int kTransfer = 2;
constexpr int kInternalUse = 3;

inline const QString kSourceTaken = QStringLiteral("عفوا لقد سبق تسجيل هذا الايصال من قبل");
inline const QString kQuantityRefused = QStringLiteral("يرجى ادخال الكمية والقيمة بأرقام موجبة");
// A transfer another home's addition permit has taken in is fixed: its items are that
// home's stock now.
inline const QString kTakenInEdit = QStringLiteral("عفوا لا يجوز تعديل هذا السجل لارتباطه بقيم أخرى");
// The document a new permit takes in was changed on another workstation after this one showed
// it: the permit would take in what the document no longer gives.
inline const QString kSourceChanged =
    QStringLiteral("عفوا لقد تم تعديل هذا الايصال من جهاز آخر بعد عرضه، برجاء مراجعة أصنافه ثم الحفظ مرة أخرى");

// One item line as the save writes it, read once from the grid's cells (ReadItemLine).
struct ItemLine {
  long mainItem = 0;                      // 0: none
  long item = 0;                          // the sub-item, 0: none
  std::optional<long> unit;               // nothing for a blank cell (0 is a unit)
  std::optional<vb::Currency> quantity;   // nothing for a blank cell or one that is no amount
  std::optional<long> status;             // nothing for a blank cell (0 is a condition)
  std::optional<vb::Currency> value;      // as the quantity
  QString notes;                          // trimmed
};

// A grid row's cells read once, as the save will store them: a key is the number the cell
// starts with, a quantity or value an amount read whole (core::ReadFilledAmount).
ItemLine ReadItemLine(const QString& mainItem, const QString& item, const QString& unit, const QString& quantity,
                      const QString& status, const QString& value, const QString& notes);

struct Addition {
  long key = 0;  // 0 for a new permit
  QString code;
  QDate date;
  int treatType = -1;  // 0 from a donor, 1 from a supplier, 2 from a department, -1 none
  long giver = 0;      // a person (kinds 0, 1) or a department (kind 2)
  long giverEmployee = 0;
  long dest = 0;       // the store the items enter
  long storeKeeper = 0, manager = 0, secretary = 0, reviewer = 0;
  long source = 0;     // the document the items came with, 0 for none
  QString notes;
  QString user;
  std::vector<ItemLine> lines;
};

struct Issue {
  long key = 0;  // 0 for a new voucher
  QString code;
  QDate date;
  long store = 0;  // Dep_ID: the store the items leave
  int treatType = kToBeneficiary;
  long dest = 0;      // a beneficiary (kind 0) or a department (kinds 2, 3)
  long receiver = 0;  // a beneficiary (kind 0) or an employee of the destination
  long storeKeeper = 0, reviewer = 0, manager = 0;
  QString notes;
  QString user;
  std::vector<ItemLine> lines;  // the lines to store: rows marked for removal left out
};

struct SaveOutcome {
  bool saved = false;
  long key = 0;
  QString refusal;  // the message to show, once the transaction has ended, when not saved
  long refusedItem = 0;  // the sub-item the store holds too little of, when that refused it
};

// The source document an addition may take in, found by its number: an in-kind receipt
// (from a donor or a department) or an issue that transferred items to another department;
// 0 when none bears the number. Another addition, an inspection or a donation to a
// beneficiary is no source: its items would enter a store twice.
long FindSourceDocument(const QString& code);
// Whether no addition other than `ownKey` names `source`. Throws when it cannot tell.
bool IsSourceDocumentFree(long source, long ownKey);
// Whether an addition permit has taken the document `key` in. Throws when it cannot tell.
bool IsTakenIn(long key);
// The lines a permit takes in from the document `source`, as its screen shows them: each line's
// item, quantity and condition, and its value (a line holds its unit price: the quantity times
// it). Throws when it cannot read them.
std::vector<ItemLine> SourceDocumentLines(long source);
// Whether two documents' lines take in the same items: the same lines in any order.
bool SameItemsTakenIn(const std::vector<ItemLine>& a, const std::vector<ItemLine>& b);

// A quantity as the stock message writes it: plain digits with their decimals ("5", "2.5").
QString PlainQuantity(vb::Currency q);
// " عفوا لا يجوز صرف كمية 5 من هذا الصنف (قميص) \r\n لأن المخزن يحتوى على كمية 4 فقط ": the
// sub-item named, so that the user knows which of the lines it is.
QString StockRefusal(vb::Currency asked, vb::Currency available, const QString& itemName);

// A line's quantity and value: positive numbers, else nothing.
std::optional<vb::Currency> PositiveNumber(const QString& text);

// The wording of the stock rule's refusal of an issue, read once its save is rolled back: the
// first sub-item, in the order of the lines, whose quantity asked over the whole voucher is
// more than what the store holds plus what this voucher, as stored, took of it from that
// store: its key and the refusal naming it. Key 0 and "" when the store now holds enough of
// every sub-item.
struct StockShortfall {
  long item = 0;
  QString message;
};
StockShortfall IssueStockRefusal(const Issue& issue);

// Writes the documents: the number test, then the writes, in one transaction; the stock is
// the database's rule, which refuses a write that leaves a store less than nothing.
// A refusal answers its message; a failed write answers "لقد فشلت عملية الحفظ" (with the
// linked-rows message for a refusal of the database); nothing is ever shown here.
SaveOutcome SaveStoreAddition(const Addition& permit);
SaveOutcome SaveStoreIssue(const Issue& voucher);

}  // namespace fenvaro::stores
