// The books keep their balances whatever the users do: random histories of new, edited and
// deleted documents of every kind the guarded balances sum (advances through the journal,
// departments' spending permissions, transfers between safes, homes' cheques and spending
// permissions, bank deposits, cheque vouchers, currency conversions, store issues and
// additions), typed into the program's own screens or handed to its own document writers,
// by several copies of the program at once; documents dated across fiscal years, opening
// entries, the cash-donation pound; and statements a user could send past the screens (kinds
// changed, links edited, lines added to documents a later one relies on, entries of one side,
// text in number columns), which the database may refuse. After every step the rules are
// recomputed from the documents' tables alone, never through the views or rules the program
// reads: no balance below nothing (a custody's journal counted from the fiscal year of its
// latest opening entry, the cash-donation pound as the pound, and as the program shows it), no
// amount below nothing, every entry of two sides balanced, every conversion one foreign and one
// local line at its rate, every permit what its source gives, a permission marked exactly while
// its journal entry stands, and a refused save left its document as it was; after every round
// the running sums are what the documents make anew. A finding prints the step that broke a
// rule, with the rows it found, as its repro.
//
// Seeded and repeatable: the seed is printed, and a run with that seed and one hand
// (LEDGERPROP_HANDS=1) makes the same history again. The environment tunes a run:
//   LEDGERPROP_SEED   the seed (a number)
//   LEDGERPROP_STEPS  how many steps in all (the short form of the test suite takes a few hundred)
//   LEDGERPROP_HANDS  how many copies of the program work at once (else 2 to 8, from the seed)
//   LEDGERPROP_OPS    "all" for every operation, or a comma list of the operations to run
//   LEDGERPROP_ROUND  how many steps each hand takes between two checks of the running sums
//   LEDGERPROP_VERBOSE  print every hand's steps, with their times, at the end of a run
//   LEDGERPROP_LOG    a file the findings are appended to
#include <cmath>

#include <db/database.h>

#include <QDate>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QRandomGenerator>
#include <QSaveFile>
#include <QStringList>
#include <QTextStream>

#include <algorithm>
#include <cstdio>
#include <functional>
#include <map>
#include <set>
#include <string>
#include <vector>

#include "Amounts.h"
#include "BankDocuments.h"
#include "CopiesAtOnce.h"
#include "CustodyWindows.h"
#include "DepositWindows.h"
#include "FrmDaily.h"
#include "FrmMoneyExchange.h"
#include "FrmMoneyTransfair.h"
#include "FrmPermisionSafeSpendDep.h"
#include "FrmPermisionSafeSpendHome.h"
#include "HomeCustodyWindows.h"
#include "LoginState.h"
#include "ModDataBase.h"
#include "StoresWindows.h"
#include "TestDatabase.h"
#include "frmAddToStore.h"
#include "frmDarDebits.h"
#include "frmSpendPermission.h"
#include "forms/Form.h"
#include "forms/MsgBox.h"

namespace {

using fenvaro::core::Conn;

const QString kSaved = QStringLiteral("لقد تمت عملية الحفظ بنجاح");
const QString kDeleted = QStringLiteral("لقد تم حذف هذا السجل");

// Operations whose fault is known and not mended on this branch yet: left out of a run unless
// LEDGERPROP_OPS names them (or "all"). Each stands with the fault it finds; none does now.
const std::map<QString, const char*> kKnownUnfixed = {};

// The departments, homes, staff and accounts of the fixture.
constexpr long kAdmin = 1, kPurchases = 2;  // departments with a custody
constexpr long kHopeHome = 3, kMercyHome = 4;  // homes: committees and stores
long Staff(long dep, int which) { return dep * 10 + which; }
constexpr long kHomeSecretary[] = {0, 0, 0, 31, 41};
constexpr long kStoreKeeper[] = {0, 0, 0, 35, 45};
constexpr long kItems[] = {10, 11};
const char* const kItemCodes[] = {"070101001", "070101002"};

// ------------------------------------------------------------------ a hand's history

struct Hand {
  int copy = 0, hands = 1, round = 0;
  long long seed = 0;
  QRandomGenerator rnd;
  QStringList log;  // every step of this hand, in order
  int step = 0;

  int below(int n) { return n <= 0 ? 0 : static_cast<int>(rnd.bounded(n)); }
  bool chance(int percent) { return below(100) < percent; }
  template <class T>
  const T& pick(const std::vector<T>& from) { return from[below(static_cast<int>(from.size()))]; }

  // An amount as a user types it: whole or with decimals, now and then grouped; with a minus
  // in front where `minus` (a screen whose box lets a minus through).
  bool minus = false;
  QString amount(int largest, bool signs = false) {
    const int whole = 1 + below(largest);
    QString text;
    switch (below(6)) {
      case 0: text = QString::number(whole) + QStringLiteral(".") + QString::number(below(100)).rightJustified(2, u'0'); break;
      case 1: text = whole >= 1000 ? QStringLiteral("%1,%2").arg(whole / 1000).arg(whole % 1000, 3, 10, QLatin1Char('0'))
                                  : QString::number(whole); break;
      default: text = QString::number(whole);
    }
    if (signs && minus) text.prepend(u'-');
    return text;
  }
  // An amount as a statement sent directly writes it: never grouped.
  QString figure(int largest) { return amount(largest).remove(u','); }
  QDate date() { return QDate(2025 + below(2), 1 + below(12), 1 + below(28)); }
  bool dated = false;      // a custody's document dated across fiscal years, not today
  bool cashPound = false;  // a bank document in the cash-donation pound
};

QStringList documentRows(long key, bool cheque = false);
// The rows of the document a step chose to change, as they were before the step.
QStringList gBefore;

// A document a hand may change: one of its own (its key modulo the hands is its copy), so that
// no other hand changes it meanwhile and a refused change can be seen to leave it as it was.
long ownDocument(Hand& h, const QString& fromWhere, const QString& keyColumn = QStringLiteral("Trans_Head_ID")) {
  std::vector<long> keys;
  for (auto rs = Conn.Execute(QStringLiteral("select %1 from %2 and %1 % %3 = %4 order by %1")
                                  .arg(keyColumn, fromWhere)
                                  .arg(h.hands)
                                  .arg(h.copy));
       !rs.Eof(); rs.MoveNext())
    keys.push_back(rs.Fields(0).Value().toLongLong());
  const long key = keys.empty() ? 0 : h.pick(keys);
  if (key) gBefore = documentRows(key, keyColumn == QLatin1String("rec_ID"));
  return key;
}

QString scalarText(const QString& sql) {
  auto rs = Conn.Execute(sql);
  return rs.Eof() ? QString() : rs.Fields(0).Value().toString();
}

// Every row of a statement as text, amounts to four decimals.
QStringList rowsOf(const QString& sql, ado::Connection& conn = Conn) {
  QStringList rows;
  for (auto rs = conn.Execute(sql); !rs.Eof(); rs.MoveNext()) {
    QStringList cells;
    for (int i = 0; i < rs.Fields().Count(); ++i) {
      const vb::Variant v = rs.Fields(i).Value();
      bool number = false;
      const double d = v.toString().toDouble(&number);
      cells << (v.isNull() ? QStringLiteral("NULL") : number ? QString::number(d, 'f', 4) : v.toString());
    }
    rows << cells.join(u'|');
  }
  return rows;
}

// The rows of one document (header, money and item lines), or of one home's cheque.
QStringList documentRows(long key, bool cheque) {
  if (cheque) return rowsOf(QStringLiteral("select * from tblDep_Debits where rec_ID=%1").arg(key));
  QStringList rows = rowsOf(QStringLiteral("select * from tblTransHeaders where Trans_Head_ID=%1").arg(key));
  rows << rowsOf(QStringLiteral("select Trans_Header_ID, Acc_ID, Acc_Type, Donation_Money, Currency_Type_ID, Bank_Account_ID, "
                                "ExchangeType, ExchangeValue from tblTransDetailsMoney where Trans_Header_ID=%1 "
                                "order by Trans_Details_ID").arg(key));
  rows << rowsOf(QStringLiteral("select Trans_Header_ID, Item_ID, Item_Quantity, Item_Value from tblTransDetailsItems "
                                "where Trans_Header_ID=%1 order by Trans_Details_ID").arg(key));
  return rows;
}

// Everything the documents and the sums hold, for a hand that works alone.
QStringList wholeBooks() {
  QStringList rows;
  for (const char* sql : {"select * from tblTransHeaders order by Trans_Head_ID",
                          "select Trans_Header_ID, Acc_ID, Acc_Type, Donation_Money, Currency_Type_ID, Bank_Account_ID, "
                          "ExchangeType, ExchangeValue from tblTransDetailsMoney order by Trans_Header_ID, Donation_Money",
                          "select Trans_Header_ID, Item_ID, Item_Quantity from tblTransDetailsItems order by Trans_Header_ID, Item_ID",
                          "select * from tblDep_Debits order by rec_ID",
                          "select * from tblStockSums where Lines <> 0 order by Store_ID, Item_ID"})
    rows << rowsOf(QString::fromLatin1(sql));
  rows.sort();
  return rows;
}

// ------------------------------------------------------------------ what must hold

// The month and day the society's fiscal year starts on, as the books hold it now (a user may
// change it past the screens), in SQL: the first start's, else the first of January.
const QString kYearStartDaySql = QStringLiteral(
    "(select COALESCE(SUBSTR(CAST(MIN(y.YearStart) AS VARCHAR(10)), 6, 5), '01-01') from TblYearAccount y)");
QString yearStartDay() { return scalarText(QStringLiteral("select ") + kYearStartDaySql); }

// The fiscal year a date falls in, as the year it starts in: a fiscal year starts on the month
// and day of the society's year start.
QString fiscalYearOf(const QString& column) {
  return QStringLiteral("(CAST(SUBSTR(CAST(%1 AS VARCHAR(10)), 1, 4) AS INTEGER) - CASE WHEN SUBSTR(CAST(%1 AS VARCHAR(10)), 6, 5) "
                        "< %2 THEN 1 ELSE 0 END)").arg(column, kYearStartDaySql);
}

// A custody's lines, each a row (department, fiscal year, journal, amount): the journal lines
// of its accounts in the local pound (the cash-donation pound is the pound), opening entries
// and ordinary ones alike, from the fiscal year of the account's latest opening entry on (that
// entry carries every year before it; an account with none counts every line), less what the
// department spent and gave, plus what it was given, whenever. Their sum over a department is
// its custody now.
// With `fromLatestOpening` false, every journal line of the custody's accounts, with its fiscal
// year, whatever opening carries it.
QString custodyLinesSql(bool fromLatestOpening = true) {
  const QString inPounds = QStringLiteral("COALESCE(%1.Currency_Type_ID, 1) in (0, 1, 12)");
  return QStringLiteral(
             "select d.Dep_ID AS Dep_ID, %1 AS FY, 1 AS Journal, CASE m.Acc_Type WHEN 1 THEN m.Donation_Money "
             "WHEN 0 THEN -m.Donation_Money ELSE 0 END AS Amount from tblDepartment d inner join tblAccounts a "
             "on a.RltedTblID = 'tblDepartment/' || d.Dep_ID and a.Parent_ID = '010204' inner join tblTransDetailsMoney m "
             "on m.Acc_ID = a.Acc_ID inner join tblTransHeaders h on h.Trans_Head_ID = m.Trans_Header_ID "
             "left join (select o.Acc_ID AS Acc_ID, MAX(%2) AS FromFY from tblTransDetailsMoney o inner join tblTransHeaders oh "
             "on oh.Trans_Head_ID = o.Trans_Header_ID where oh.Trans_Type = 16 and %4 group by o.Acc_ID) c on c.Acc_ID = a.Acc_ID "
             "where h.Trans_Type in (13, 16) and %3%5 "
             "union all select h.Dep_ID, %1, 0, -m.Donation_Money from tblTransHeaders h inner join tblTransDetailsMoney m "
             "on m.Trans_Header_ID = h.Trans_Head_ID where h.Trans_Type in (9, 14) and h.Dep_ID is not null "
             "union all select h.Dest_ID, %1, 0, m.Donation_Money from tblTransHeaders h inner join tblTransDetailsMoney m "
             "on m.Trans_Header_ID = h.Trans_Head_ID where h.Trans_Type = 14 and h.Dest_ID is not null")
      .arg(fiscalYearOf(QStringLiteral("h.Trans_Date")), fiscalYearOf(QStringLiteral("oh.Trans_Date")),
           inPounds.arg(QLatin1Char('m')), inPounds.arg(QLatin1Char('o')),
           fromLatestOpening ? QStringLiteral(" and (c.FromFY is null or %1 >= c.FromFY)").arg(fiscalYearOf(QStringLiteral("h.Trans_Date")))
                             : QString());
}

// The guarded balances and the documents' own rules, recomputed from the documents' tables
// alone (never through the views or the rules the program reads), each a row "what|keys|figure"
// where it is broken: a balance below nothing; an amount or a quantity below nothing where no
// sign is given; a journal entry not balanced in a currency; a conversion that is not one
// foreign and one local line at its rate; a store that took in apart from its source.
QStringList brokenBalances() {
  QStringList broken;
  auto add = [&](const char* what, const QString& sql) {
    for (const QString& row : rowsOf(sql)) broken << QString::fromLatin1(what) + u'|' + row;
  };
  // A department's custody, and the same figure as the program shows it (in whole 1/10000s).
  add("custody of department",
      QStringLiteral("select x.Dep_ID, SUM(x.Amount) from (%1) x group by x.Dep_ID having SUM(x.Amount) < 0 "
                     "order by x.Dep_ID").arg(custodyLinesSql()));
  add("custody apart from what the program shows (department, recomputed, shown)",
      QStringLiteral("select d.Dep_ID, COALESCE(x.Amount, 0), v.Units / 10000.0 from tblDepartment d inner join VWCustodyMoney v "
                     "on v.Dep_ID = d.Dep_ID left join (select y.Dep_ID AS Dep_ID, SUM(y.Amount) AS Amount from (%1) y "
                     "group by y.Dep_ID) x on x.Dep_ID = d.Dep_ID where ABS(COALESCE(x.Amount, 0) * 10000 - v.Units) >= 0.5 "
                     "order by d.Dep_ID").arg(custodyLinesSql()));
  // A home's committee of a year and governorate: its cheques less its permissions' lines
  // (a committee that spends with no cheque of its year is below nothing too).
  add("committee of home, year, governorate",
      QStringLiteral(
          "select x.Dep_ID, x.Y, x.P, SUM(x.Amount) from ("
          "select c.Dep_ID AS Dep_ID, SUBSTR(CAST(c.Check_Date AS VARCHAR(10)), 1, 4) AS Y, COALESCE(c.Place_ID, 0) AS P, "
          "c.Check_Value AS Amount from tblDep_Debits c "
          "union all select h.Dep_ID, SUBSTR(CAST(h.Trans_Date AS VARCHAR(10)), 1, 4), COALESCE(h.Place_ID, 0), -m.Donation_Money "
          "from tblTransHeaders h inner join tblTransDetailsMoney m on m.Trans_Header_ID = h.Trans_Head_ID "
          "where h.Trans_Type = 10) x group by x.Dep_ID, x.Y, x.P having SUM(x.Amount) < 0 order by x.Dep_ID, x.Y, x.P"));
  // A store's stock of a sub-item.
  add("stock of store, sub-item",
      QStringLiteral(
          "select s.Dep_ID, l.Item_ID, SUM(CASE WHEN h.Trans_Type = 7 THEN l.Item_Quantity ELSE -l.Item_Quantity END) "
          "from tblDepartment s inner join tblTransHeaders h on (h.Trans_Type = 7 and h.Dest_ID = s.Dep_ID) "
          "or (h.Trans_Type = 6 and h.Dep_ID = s.Dep_ID) inner join tblTransDetailsItems l on l.Trans_Header_ID = h.Trans_Head_ID "
          "group by s.Dep_ID, l.Item_ID having SUM(CASE WHEN h.Trans_Type = 7 THEN l.Item_Quantity ELSE -l.Item_Quantity END) < 0 "
          "order by s.Dep_ID, l.Item_ID"));
  // A bank account in each currency, the cash-donation pound as the pound: incomes and
  // deposits in, cheques out, a conversion's foreign line out and its local line in.
  add("bank account, currency",
      QStringLiteral(
          "select x.Acc, x.Cur, SUM(x.Amount) from (select m.Bank_Account_ID AS Acc, CASE WHEN m.Currency_Type_ID = 12 THEN 1 "
          "ELSE m.Currency_Type_ID END AS Cur, CASE WHEN h.Trans_Type in (2, 11) THEN m.Donation_Money "
          "WHEN h.Trans_Type = 8 THEN -m.Donation_Money WHEN m.ExchangeType = 1 THEN m.Donation_Money "
          "WHEN m.ExchangeType = 2 THEN -m.Donation_Money ELSE 0 END AS Amount from tblTransDetailsMoney m "
          "inner join tblTransHeaders h on h.Trans_Head_ID = m.Trans_Header_ID where h.Trans_Type in (2, 8, 11, 15) "
          "and m.Bank_Account_ID is not null and m.Currency_Type_ID is not null) x group by x.Acc, x.Cur "
          "having SUM(x.Amount) < 0 order by x.Acc, x.Cur"));
  // What a store took in stays what its source document gives: a receipt or a transfer
  // changed after a permit took it in makes or loses items.
  add("taken in apart from its source (permit, source, sub-item, taken in, source gives)",
      QStringLiteral(
          "select x.Permit, x.Source, x.Item_ID, x.Taken, x.Given from (select a.Trans_Head_ID AS Permit, "
          "a.Trans_Head_ID_Child AS Source, i.Item_Branched_ID AS Item_ID, "
          "COALESCE((select SUM(l.Item_Quantity) from tblTransDetailsItems l where l.Trans_Header_ID = a.Trans_Head_ID "
          "and l.Item_ID = i.Item_Branched_ID), 0) AS Taken, "
          "COALESCE((select SUM(l.Item_Quantity) from tblTransDetailsItems l where l.Trans_Header_ID = a.Trans_Head_ID_Child "
          "and l.Item_ID = i.Item_Branched_ID), 0) AS Given "
          "from tblTransHeaders a cross join tblItemsBranched i where a.Trans_Type = 7 and a.Trans_Head_ID_Child is not null) x "
          "where x.Taken <> x.Given order by x.Permit, x.Item_ID"));
  // A permit of lines takes in a receipt or a store transfer, never goods from nothing; the
  // giver it names, if any, is its source's.
  add("permit of lines taking in no receipt or store transfer (permit, source, its kind, its treatment)",
      QStringLiteral("select a.Trans_Head_ID, a.Trans_Head_ID_Child, s.Trans_Type, s.TreatType from tblTransHeaders a "
                     "left join tblTransHeaders s on s.Trans_Head_ID = a.Trans_Head_ID_Child where a.Trans_Type = 7 and exists "
                     "(select 1 from tblTransDetailsItems l where l.Trans_Header_ID = a.Trans_Head_ID) and (s.Trans_Head_ID is null "
                     "or not ((s.Trans_Type = 5 and COALESCE(s.TreatType, 0) in (0, 2)) or (s.Trans_Type = 6 and s.TreatType = 2))) "
                     "order by a.Trans_Head_ID"));
  add("permit's giver apart from its source's (permit, giver, source's giver)",
      QStringLiteral("select a.Trans_Head_ID, a.Dep_ID, s.Dep_ID from tblTransHeaders a inner join tblTransHeaders s on "
                     "s.Trans_Head_ID = a.Trans_Head_ID_Child where a.Trans_Type = 7 and a.Dep_ID is not null and "
                     "(s.Dep_ID is null or s.Dep_ID <> a.Dep_ID) order by a.Trans_Head_ID"));
  // A document that spends, gives or issues names whose balance pays: else the balances and
  // the documents disagree (the document says it spent what no balance lost).
  add("document lowering a balance it does not name (document, kind)",
      QStringLiteral("select h.Trans_Head_ID, h.Trans_Type from tblTransHeaders h where (h.Trans_Type in (9, 10, 14) and "
                     "h.Dep_ID is null and exists (select 1 from tblTransDetailsMoney m where m.Trans_Header_ID = h.Trans_Head_ID)) "
                     "or (h.Trans_Type = 6 and h.Dep_ID is null and exists (select 1 from tblTransDetailsItems l where "
                     "l.Trans_Header_ID = h.Trans_Head_ID)) or (h.Trans_Type = 8 and exists (select 1 from tblTransDetailsMoney m "
                     "where m.Trans_Header_ID = h.Trans_Head_ID and (m.Bank_Account_ID is null or m.Currency_Type_ID is null "
                     "or m.Donation_Money is null))) order by h.Trans_Head_ID"));
  add("taken in twice (source, permits)",
      QStringLiteral("select Trans_Head_ID_Child, COUNT(*) from tblTransHeaders where Trans_Type = 7 and Trans_Head_ID_Child "
                     "is not null group by Trans_Head_ID_Child having COUNT(*) > 1 order by Trans_Head_ID_Child"));
  // A home's permission carries the journal's mark exactly while an entry journalising it stands.
  add("permission's mark apart from its entries (permission, mark, entries)",
      QStringLiteral("select x.Trans_Head_ID, x.Mark, x.Entries from (select p.Trans_Head_ID AS Trans_Head_ID, "
                     "CASE WHEN p.IsSk = 1 THEN 1 ELSE 0 END AS Mark, (select COUNT(*) from tblTransHeaders j where "
                     "j.Trans_Type in (13, 16) and j.Trans_Head_ID_Child = p.Trans_Head_ID) AS Entries from tblTransHeaders p "
                     "where p.Trans_Type = 10) x where x.Entries > 1 or (x.Mark = 1) <> (x.Entries = 1) order by x.Trans_Head_ID"));
  // Amounts and quantities have no sign of their own.
  add("amount below nothing (document, kind, amount)",
      QStringLiteral("select h.Trans_Head_ID, h.Trans_Type, m.Donation_Money from tblTransDetailsMoney m "
                     "inner join tblTransHeaders h on h.Trans_Head_ID = m.Trans_Header_ID "
                     "where h.Trans_Type in (2, 8, 9, 10, 11, 14, 15) and (m.Donation_Money < 0 or m.ExchangeValue < 0) "
                     "order by h.Trans_Head_ID"));
  add("cheque of a home below nothing (cheque, amount)",
      QStringLiteral("select rec_ID, Check_Value from tblDep_Debits where Check_Value < 0 order by rec_ID"));
  add("quantity below nothing (document, sub-item, quantity)",
      QStringLiteral("select Trans_Header_ID, Item_ID, Item_Quantity from tblTransDetailsItems where Item_Quantity < 0 "
                     "or Item_Value < 0 order by Trans_Header_ID"));
  // A number column holds a number (the embedded engine stores whatever it is given): a text
  // such as '-5x' compares above every number and sums as one below nothing.
  if (!fenvaro::testing::OnServer()) {
    add("text in a money column (line, amount, rate)",
        QStringLiteral("select Trans_Details_ID, Donation_Money, ExchangeValue from tblTransDetailsMoney where "
                       "typeof(Donation_Money) not in ('integer', 'real', 'null') or typeof(ExchangeValue) not in "
                       "('integer', 'real', 'null') order by Trans_Details_ID"));
    add("text in an item column (line, quantity, value)",
        QStringLiteral("select Trans_Details_ID, Item_Quantity, Item_Value from tblTransDetailsItems where "
                       "typeof(Item_Quantity) not in ('integer', 'real', 'null') or typeof(Item_Value) not in "
                       "('integer', 'real', 'null') order by Trans_Details_ID"));
    add("text in a cheque's amount (cheque, amount)",
        QStringLiteral("select rec_ID, Check_Value from tblDep_Debits where typeof(Check_Value) not in ('integer', 'real', 'null') "
                       "order by rec_ID"));
  }
  // A journal entry (opening or ordinary) of two sides is balanced in each currency, the
  // cash-donation pound and a line of no currency as the pound (as the custodies read them). The journal stores an unbalanced entry when its user
  // answers its question so, and the run writes such entries of one side (the balances above
  // count them as the journal holds them); every entry of two sides it writes balanced, so a
  // save that loses or changes one side shows here.
  add("journal entry not balanced (entry, currency, debit less credit)",
      QStringLiteral(
          "select h.Trans_Head_ID, CASE WHEN COALESCE(m.Currency_Type_ID, 0) in (0, 1, 12) THEN 1 ELSE m.Currency_Type_ID END, "
          "SUM(CASE m.Acc_Type WHEN 1 THEN m.Donation_Money WHEN 0 THEN -m.Donation_Money ELSE 0 END) from tblTransHeaders h "
          "inner join tblTransDetailsMoney m on m.Trans_Header_ID = h.Trans_Head_ID where h.Trans_Type in (13, 16) "
          "and (select COUNT(*) from tblTransDetailsMoney o where o.Trans_Header_ID = h.Trans_Head_ID) > 1 "
          "group by h.Trans_Head_ID, CASE WHEN COALESCE(m.Currency_Type_ID, 0) in (0, 1, 12) THEN 1 ELSE m.Currency_Type_ID END "
          "having ABS(SUM(CASE m.Acc_Type WHEN 1 THEN m.Donation_Money WHEN 0 THEN -m.Donation_Money ELSE 0 END)) >= 0.00005 "
          "order by h.Trans_Head_ID"));
  // A conversion is two lines of one account: a foreign amount going out at its rate, and in
  // pounds the product, rounded once to four places, coming in.
  add("conversion not one foreign and one local line at its rate (conversion, lines, foreign, local)",
      QStringLiteral(
          "select h.Trans_Head_ID, (select COUNT(*) from tblTransDetailsMoney a where a.Trans_Header_ID = h.Trans_Head_ID), "
          "(select MIN(f.Donation_Money) from tblTransDetailsMoney f where f.Trans_Header_ID = h.Trans_Head_ID and f.ExchangeType = 2), "
          "(select MIN(l.Donation_Money) from tblTransDetailsMoney l where l.Trans_Header_ID = h.Trans_Head_ID and l.ExchangeType = 1) "
          "from tblTransHeaders h where h.Trans_Type = 15 and exists (select 1 from tblTransDetailsMoney a where "
          "a.Trans_Header_ID = h.Trans_Head_ID) and not exists (select 1 from tblTransDetailsMoney f "
          "inner join tblTransDetailsMoney l on l.Trans_Header_ID = f.Trans_Header_ID and l.ExchangeType = 1 "
          "and COALESCE(l.Currency_Type_ID, 0) in (1, 12) and l.Bank_Account_ID = f.Bank_Account_ID "
          "where f.Trans_Header_ID = h.Trans_Head_ID and f.ExchangeType = 2 and COALESCE(f.Currency_Type_ID, 1) not in (0, 1, 12) "
          "and ABS(l.Donation_Money - f.Donation_Money * f.ExchangeValue) < 0.0001 and (select COUNT(*) from "
          "tblTransDetailsMoney a where a.Trans_Header_ID = h.Trans_Head_ID) = 2) order by h.Trans_Head_ID"));
  return broken;
}

// The running sums kept against the sums made anew from the documents; the differences, one
// line each ("kept"/"made" with the row), empty when they agree.
QStringList sumsApartFromDocuments() {
  const QString money = QStringLiteral("select * from tblMoneySums where Lines <> 0 order by Trans_Type, YearMonth, MoneyType, "
                                       "Acc_ID, Currency_Type_ID, Dep_ID, Dest_ID, Place_ID, Bank_Account_ID, ExchangeType");
  const QString stock = QStringLiteral("select * from tblStockSums where Lines <> 0 order by Store_ID, Item_ID");
  const QStringList keptMoney = rowsOf(money), keptStock = rowsOf(stock);
  // The sums are the rules' alone to write: on the server they are made anew by the owner.
  ado::Connection owner;
  const bool server = fenvaro::testing::OnServer();
  if (server) owner.Open(fenvaro::testing::OwnerConnectionString(Conn.ConnectionString()));
  ado::Connection& maker = server ? owner : Conn;
  maker.BeginTrans();
  QStringList madeMoney, madeStock;
  try {
    maker.ExecuteScript(QString::fromUtf8(db::runningSumsFromDocuments()));
    madeMoney = rowsOf(money, maker);
    madeStock = rowsOf(stock, maker);
  } catch (...) {
    maker.RollbackTrans();
    throw;
  }
  maker.RollbackTrans();
  QStringList apart;
  auto compare = [&](const char* table, const QStringList& kept, const QStringList& made) {
    const std::set<QString> k(kept.begin(), kept.end()), m(made.begin(), made.end());
    for (const QString& row : kept)
      if (!m.count(row)) apart << QStringLiteral("%1 kept %2").arg(QString::fromLatin1(table), row);
    for (const QString& row : made)
      if (!k.count(row)) apart << QStringLiteral("%1 made %2").arg(QString::fromLatin1(table), row);
  };
  compare("tblMoneySums", keptMoney, madeMoney);
  compare("tblStockSums", keptStock, madeStock);
  return apart;
}

// ------------------------------------------------------------------ the operations

// What a step did: its words for the log, whether the program stored it, the message shown,
// and the document whose rows a refusal must leave as they were (0 for a new one).
struct Outcome {
  Outcome() = default;
  Outcome(QString words) : what(std::move(words)) {}
  QString what;
  bool stored = false;
  QString said;
  long document = 0;
  bool cheque = false;
  bool skipped = false;  // nothing to change yet
  bool twice = false;    // a permission handed over to the journal a second time
  QString broke;         // a rule the write broke that no figure shows (a document's kind changed)
  QString sent;          // the statements sent directly, each with what became of it
};

Outcome nothing(const QString& why) {
  Outcome o(why);
  o.skipped = true;
  return o;
}

struct Operation {
  const char* name;
  std::function<Outcome(Hand&)> run;
  int weight = 1;  // how often it is taken against the others
};

forms::TestAnswerer* gAnswers = nullptr;

QString lastSaid() { return gAnswers->Empty() ? QString() : gAnswers->Last().text; }

template <class F>
F& screen() {
  auto& f = forms::Form::Instance<F>();
  f.Show();
  return f;
}

// The screen shown and browsing, whatever a step before left it in.
template <class F>
F& browsing() {
  auto& f = screen<F>();
  if (f.TxtModFlag.Text() != QLatin1String("R")) f.CmdUndo_Click();
  return f;
}

// The screen's save, its answer and the screen back to browsing when it refused.
template <class F>
Outcome saveOn(F& f, Outcome o, const QString& saved = kSaved) {
  gAnswers->Clear();
  f.cmdSave_Click();
  o.said = lastSaid();
  o.stored = o.said == saved;
  if (f.TxtModFlag.Text() != QLatin1String("R")) f.CmdUndo_Click();
  return o;
}
template <class F>
Outcome deleteOn(F& f, long key, Outcome o) {
  f.FindRec(key);
  gAnswers->Clear();
  gAnswers->Answer(forms::vbYes);
  f.CmdDelete_Click();
  o.said = lastSaid();
  o.stored = o.said == kDeleted;
  o.document = key;
  if (f.TxtModFlag.Text() != QLatin1String("R")) f.CmdUndo_Click();
  return o;
}

QString custodyCode(long dep) {
  return scalarText(QStringLiteral("select Acc_Code from tblAccounts where RltedTblID='tblDepartment/%1' and Parent_ID='010204'").arg(dep));
}

// What a screen shows of a balance, typed back whole by a user who spends all of it ("0" for
// none): the custody of a department, the committee of a home's year, an account's currency,
// a store's sub-item, each as the documents make it.
QString wholeOf(const QString& sql) {
  const QString figure = scalarText(sql);
  bool ok = false;
  const double d = figure.toDouble(&ok);
  if (!ok || d <= 0) return QStringLiteral("0");
  QString text = QString::number(d, 'f', 2);
  return text.endsWith(QStringLiteral(".00")) ? text.chopped(3) : text;
}
QString custodySql(long dep) { return QStringLiteral("select CurrentValue from VWDepTotalMoney where Dest_ID=%1").arg(dep); }
QString committeeSql(long home, int year) {
  return QStringLiteral("select SUM(x.Amount) from (select Check_Value AS Amount from tblDep_Debits where Dep_ID=%1 and "
                        "SUBSTR(CAST(Check_Date AS VARCHAR(10)), 1, 4) = '%2' and Place_ID is null union all select -m.Donation_Money "
                        "from tblTransHeaders h inner join tblTransDetailsMoney m on m.Trans_Header_ID = h.Trans_Head_ID where "
                        "h.Trans_Type = 10 and h.Dep_ID=%1 and SUBSTR(CAST(h.Trans_Date AS VARCHAR(10)), 1, 4) = '%2' "
                        "and h.Place_ID is null) x").arg(home).arg(year);
}
QString accountSql(long account, long currency) {
  return QStringLiteral("select SUM(Amount) from VWBankMovements where Bank_Account_ID=%1 and Currency_Type_ID=%2").arg(account).arg(currency);
}
QString stockSql(long store, long item) {
  return QStringLiteral("select Item_Total from VWStoreItems where Dest_ID=%1 and Item_ID=%2").arg(store).arg(item);
}

// A cash account that is no custody.
QString cashAccount() {
  return scalarText(QStringLiteral("select min(Acc_Code) from VWLastAccountName where Acc_Code like '0101%' "
                                   "and Acc_Code not like '010204%'"));
}
// An expense entry of two lines typed into the journal screen and saved: the account debited,
// the one credited, the amount.
void saveEntry(fenvaro::ledger::FrmDaily& f, const QString& debit, const QString& credit, const QString& value) {
  f.Flex.CommitEditorText(1, f.Col("Acc_Num"), debit);
  f.Flex.CommitEditorText(1, f.Col("Mdeen"), value);
  if (f.Flex.Rows() < 3) f.CmdAddRow_Click();
  f.Flex.CommitEditorText(2, f.Col("Acc_Num"), credit);
  f.Flex.CommitEditorText(2, f.Col("Daen"), value);
  f.CmbMoneyType.SetListIndex(1);
  gAnswers->Clear();
  f.CmdSave_Click();
}

// An advance into a custody through the journal, or a part of it given back.
Outcome journalNew(Hand& h, bool giveBack) {
  auto& f = screen<fenvaro::ledger::FrmDaily>();
  f.CmdNew_Click();
  const long dep = h.chance(50) ? kAdmin : kPurchases;
  if (h.dated) f.DTDate.SetValue(h.date());
  const QString value = h.amount(giveBack ? 800 : 3000);
  const QString other = cashAccount();
  saveEntry(f, giveBack ? other : custodyCode(dep), giveBack ? custodyCode(dep) : other, value);
  Outcome o{QStringLiteral("%1 %2 custody of department %3%4")
                .arg(giveBack ? QStringLiteral("gives back") : QStringLiteral("advances"), value)
                .arg(dep)
                .arg(QStringLiteral(" on ") + f.DTDate.Value().toString(Qt::ISODate))};
  o.said = lastSaid();
  o.stored = o.said == kSaved;
  if (f.TxtModFlag.Text() == QLatin1String("E")) f.CmdUndo_Click();
  return o;
}

Outcome journalEdit(Hand& h) {
  const long key = ownDocument(h, QStringLiteral("tblTransHeaders where Trans_Type in (13, 16)"));
  if (!key) return nothing(QStringLiteral("no entry"));
  auto& f = screen<fenvaro::ledger::FrmDaily>();
  f.FindRec(static_cast<int>(key));
  f.CmdEdit_Click();
  const QString value = h.amount(3000);
  for (int r = 1; r < f.Flex.Rows(); ++r) {
    if (!f.Flex.TextMatrix(r, f.Col("Mdeen")).trimmed().isEmpty()) f.Flex.CommitEditorText(r, f.Col("Mdeen"), value);
    if (!f.Flex.TextMatrix(r, f.Col("Daen")).trimmed().isEmpty()) f.Flex.CommitEditorText(r, f.Col("Daen"), value);
  }
  gAnswers->Clear();
  f.CmdSave_Click();
  Outcome o{QStringLiteral("entry %1 to %2").arg(key).arg(value)};
  o.document = key;
  o.said = lastSaid();
  o.stored = o.said == kSaved;
  if (f.TxtModFlag.Text() != QLatin1String("R")) f.CmdUndo_Click();
  return o;
}

Outcome journalDelete(Hand& h) {
  const long key = ownDocument(h, QStringLiteral("tblTransHeaders where Trans_Type in (13, 16)"));
  if (!key) return nothing(QStringLiteral("no entry"));
  auto& f = screen<fenvaro::ledger::FrmDaily>();
  f.FindRec(static_cast<int>(key));
  gAnswers->Clear();
  gAnswers->Answer(forms::vbYes);
  f.CmdDelete_Click();
  Outcome o{QStringLiteral("entry %1").arg(key)};
  o.document = key;
  o.said = lastSaid();
  o.stored = o.said.startsWith(kDeleted);
  if (f.TxtModFlag.Text() != QLatin1String("R")) f.CmdUndo_Click();
  return o;
}

// A department's spending permission.
void spendLines(fenvaro::custody::FrmPermisionSafeSpendDep& f, const QStringList& values) {
  f.Flex.SetRows(static_cast<int>(values.size()) + 1);
  for (int r = 1; r <= values.size(); ++r) {
    f.Flex.SetTextMatrix(r, QStringLiteral("Value"), values[r - 1]);
    f.Flex.SetTextMatrix(r, QStringLiteral("Note"), QStringLiteral("بند %1").arg(r));
  }
}
// The department a permission spends from, its staff and its kind of expense.
void spender(fenvaro::custody::FrmPermisionSafeSpendDep& f, long dep) {
  f.DCombHome.SetBoundText(QString::number(dep));
  f.DCEmp.SetBoundText(QString::number(Staff(dep, 1)));
  f.DCAccEmp.SetBoundText(QString::number(Staff(dep, 2)));
  f.DCMonyMang.SetBoundText(QString::number(Staff(dep, 3)));
  f.DCGenMang.SetBoundText(QString::number(Staff(dep, 4)));
  f.DCMsroofID.SetBoundText(QStringLiteral("901"));
}
// One or two lines; with a minus, a line with the minus after a line without.
QStringList someValues(Hand& h, int largest, bool signs = false) {
  const bool minus = signs && h.minus;
  h.minus = false;
  QStringList values;
  for (int n = 1 + h.below(2); n > 0; --n) values << h.amount(largest);
  if (minus) values << QStringLiteral("-") + h.amount(largest);
  h.minus = minus;
  return values;
}

Outcome spendNew(Hand& h) {
  auto& f = screen<fenvaro::custody::FrmPermisionSafeSpendDep>();
  if (f.TxtModFlag.Text() != QLatin1String("N")) f.cmdNew_Click();
  const long dep = h.chance(50) ? kAdmin : kPurchases;
  spender(f, dep);
  const QStringList values = h.chance(25) ? QStringList{wholeOf(custodySql(dep))} : someValues(h, 800);
  spendLines(f, values);
  if (h.dated) f.DTDate.SetValue(h.date());
  return saveOn(f, {QStringLiteral("department %1 spends %2 on %3").arg(dep).arg(values.join(u'+'), f.DTDate.Value().toString(Qt::ISODate))});
}

Outcome spendEdit(Hand& h) {
  const long key = ownDocument(h, QStringLiteral("tblTransHeaders where Trans_Type = 9"));
  if (!key) return nothing(QStringLiteral("no permission"));
  auto& f = browsing<fenvaro::custody::FrmPermisionSafeSpendDep>();
  f.FindRec(key);
  f.CmdEdit_Click();
  const QStringList values = someValues(h, 800);
  spendLines(f, values);
  Outcome o{QStringLiteral("permission %1 to %2").arg(key).arg(values.join(u'+'))};
  o.document = key;
  return saveOn(f, o);
}

Outcome spendDelete(Hand& h) {
  const long key = ownDocument(h, QStringLiteral("tblTransHeaders where Trans_Type = 9"));
  if (!key) return nothing(QStringLiteral("no permission"));
  auto& f = browsing<fenvaro::custody::FrmPermisionSafeSpendDep>();
  return deleteOn(f, key, {QStringLiteral("permission %1").arg(key)});
}

// A transfer between the two safes.
Outcome transferNew(Hand& h) {
  auto& f = browsing<fenvaro::custody::FrmMoneyTransfair>();
  f.cmdNew_Click();
  const long from = h.chance(50) ? kAdmin : kPurchases, to = from == kAdmin ? kPurchases : kAdmin;
  f.DCDepFrom.SetBoundText(QString::number(from));
  f.DCDepFromEmp.SetBoundText(QString::number(Staff(from, 5)));
  f.DCDepTo.SetBoundText(QString::number(to));
  f.DCDepToEmp.SetBoundText(QString::number(Staff(to, 5)));
  const QString value = h.chance(25) ? wholeOf(custodySql(from)) : h.amount(1500);
  f.TxtValue.SetText(value);
  if (h.dated) f.DTPick.SetValue(h.date());
  return saveOn(f, {QStringLiteral("%1 from department %2 to %3 on %4").arg(value).arg(from).arg(to).arg(f.DTPick.Value().toString(Qt::ISODate))});
}

Outcome transferEdit(Hand& h) {
  const long key = ownDocument(h, QStringLiteral("tblTransHeaders where Trans_Type = 14"));
  if (!key) return nothing(QStringLiteral("no transfer"));
  auto& f = browsing<fenvaro::custody::FrmMoneyTransfair>();
  f.FindRec(key);
  f.CmdEdit_Click();
  // A transfer found again may show its giver and receiver empty: the user chooses them again.
  QString chosenAgain;
  if (f.DCDepFromEmp.BoundText().toLong() <= 0 || f.DCDepToEmp.BoundText().toLong() <= 0) {
    f.CmdUpdate_Click();
    f.DCDepFromEmp.SetBoundText(QString::number(Staff(f.DCDepFrom.BoundText().toLong(), 5)));
    f.DCDepToEmp.SetBoundText(QString::number(Staff(f.DCDepTo.BoundText().toLong(), 5)));
    chosenAgain = QStringLiteral(" (giver and receiver chosen again)");
  }
  const QString value = h.amount(1500);
  f.TxtValue.SetText(value);
  Outcome o{QStringLiteral("transfer %1 to %2%3").arg(key).arg(value, chosenAgain)};
  o.document = key;
  return saveOn(f, o);
}

Outcome transferDelete(Hand& h) {
  const long key = ownDocument(h, QStringLiteral("tblTransHeaders where Trans_Type = 14"));
  if (!key) return nothing(QStringLiteral("no transfer"));
  auto& f = browsing<fenvaro::custody::FrmMoneyTransfair>();
  return deleteOn(f, key, {QStringLiteral("transfer %1").arg(key)});
}

// A cheque handed to a home's committee.
Outcome chequeType(Hand& h, long key) {
  auto& f = screen<fenvaro::custody::frmDarDebits>();
  if (key) f.retriveData(key); else f.CmdNew_Click();
  const long home = key ? scalarText(QStringLiteral("select Dep_ID from tblDep_Debits where rec_ID=%1").arg(key)).toLong()
                        : (h.chance(50) ? kHopeHome : kMercyHome);
  const QString value = h.amount(3000, true);
  const QDate date = h.date();
  if (!key) f.txtchecksNo.SetText(QString::number(1000 + h.below(90000)));
  f.txtChecksValue.SetText(value);
  f.DCombHome.SetBoundText(QString::number(home));
  f.DcBankNames.SetBoundText(QStringLiteral("1"));
  f.dcBankBranchesName.SetBoundText(QStringLiteral("1"));
  f.dtChecksDate.SetValue(date);
  gAnswers->Clear();
  f.CmdSave_Click();
  Outcome o{key ? QStringLiteral("cheque %1 to %2 of %3").arg(key).arg(value, date.toString(Qt::ISODate))
                : QStringLiteral("cheque of %1 of %2 to home %3").arg(value, date.toString(Qt::ISODate)).arg(home)};
  o.said = lastSaid();
  o.stored = o.said == kSaved;
  o.document = key;
  o.cheque = true;
  return o;
}
Outcome chequeNew(Hand& h) { return chequeType(h, 0); }
Outcome chequeEdit(Hand& h) {
  const long key = ownDocument(h, QStringLiteral("tblDep_Debits where 1=1"), QStringLiteral("rec_ID"));
  if (!key) return nothing(QStringLiteral("no cheque"));
  return chequeType(h, key);
}

// A home's spending permission.
void homeLines(fenvaro::custody::FrmPermisionSafeSpendHome& f, const QStringList& values, const QString& account) {
  f.Flex.SetRows(static_cast<int>(values.size()) + 1);
  for (int r = 1; r <= values.size(); ++r) {
    f.Flex.SetTextMatrix(r, QStringLiteral("MsroofType"), account);
    f.Flex.SetTextMatrix(r, QStringLiteral("Value"), values[r - 1]);
  }
  f.SumSpendingLines();
}
QString expenseAccount() {
  return scalarText(QStringLiteral("select min(Acc_ID) from VWLastAccountName where Acc_Code like '05%'"));
}

Outcome homeSpendNew(Hand& h) {
  auto& f = screen<fenvaro::custody::FrmPermisionSafeSpendHome>();
  if (f.TxtModFlag.Text() != QLatin1String("N")) {
    if (f.TxtModFlag.Text() != QLatin1String("R")) f.CmdUndo_Click();
    f.cmdNew_Click();
  }
  const long home = h.chance(50) ? kHopeHome : kMercyHome;
  f.DCombHome.SetBoundText(QString::number(home));
  f.DCEmp.SetBoundText(QString::number(kHomeSecretary[home]));
  const QDate date = h.date();
  f.DTDate.SetValue(date);
  const QStringList values = h.chance(25) && !h.minus ? QStringList{wholeOf(committeeSql(home, date.year()))} : someValues(h, 900, true);
  homeLines(f, values, expenseAccount());
  return saveOn(f, {QStringLiteral("home %1 spends %2 on %3").arg(home).arg(values.join(u'+'), date.toString(Qt::ISODate))});
}

Outcome homeSpendEdit(Hand& h) {
  const long key = ownDocument(h, QStringLiteral("tblTransHeaders where Trans_Type = 10"));
  if (!key) return nothing(QStringLiteral("no permission"));
  auto& f = browsing<fenvaro::custody::FrmPermisionSafeSpendHome>();
  f.FindRec(key);
  f.CmdEdit_Click();
  const QStringList values = someValues(h, 900, true);
  QString what = QStringLiteral("permission %1 to %2").arg(key).arg(values.join(u'+'));
  if (h.chance(30)) {
    const QDate date = h.date();
    f.DTDate.SetValue(date);
    what += QStringLiteral(" on ") + date.toString(Qt::ISODate);
  }
  homeLines(f, values, expenseAccount());
  Outcome o{what};
  o.document = key;
  return saveOn(f, o);
}

Outcome homeSpendDelete(Hand& h) {
  const long key = ownDocument(h, QStringLiteral("tblTransHeaders where Trans_Type = 10"));
  if (!key) return nothing(QStringLiteral("no permission"));
  auto& f = browsing<fenvaro::custody::FrmPermisionSafeSpendHome>();
  return deleteOn(f, key, {QStringLiteral("permission %1").arg(key)});
}

// A permission handed over to the journal: its screen fills a new entry with its expense
// accounts, the user adds the cash line and saves. The first permission not handed over yet
// is taken, as every hand's user would take it. A permission handed over is noted in a file
// of its own with its rows: while its entry stands nobody may change it, and no second entry
// may take it; deleting the entry frees it.
QString gFolder;  // the test's folder, where the hands note what they handed over
QString handedOverFile(long key) { return gFolder + QStringLiteral("/handed-over-%1.txt").arg(key); }
QString entriesNamingSql(long key) {
  return QStringLiteral("select COUNT(*) from tblTransHeaders where Trans_Type in (13, 16) and Trans_Head_ID_Child = %1").arg(key);
}

Outcome homeSpendJournal(Hand& h) {
  const QString first = scalarText(QStringLiteral("select min(Trans_Head_ID) from tblTransHeaders where Trans_Type = 10 "
                                                  "and COALESCE(IsSk, 0) = 0"));
  if (first.isEmpty()) return nothing(QStringLiteral("no permission to hand over"));
  const long key = first.toLong();
  auto& f = browsing<fenvaro::custody::FrmPermisionSafeSpendHome>();
  f.FindRec(key);
  if (!f.cmdDaily.Enabled()) return nothing(QStringLiteral("permission %1 cannot be handed over").arg(key));
  const QString total = scalarText(QStringLiteral("select SUM(Donation_Money) from tblTransDetailsMoney where Trans_Header_ID=%1").arg(key));
  // A note left from an earlier hand-over, whose entry was deleted since, goes before this
  // save: between its commit and the new note another hand would read the old note against
  // the permission as edited while it was free, under the new entry.
  QFile::remove(handedOverFile(key));
  f.cmdDaily_Click();
  auto& daily = screen<fenvaro::ledger::FrmDaily>();
  const int row = daily.Flex.Rows();
  daily.CmdAddRow_Click();
  daily.Flex.CommitEditorText(row, daily.Col("Acc_Num"),
                              scalarText(QStringLiteral("select min(Acc_Code) from VWLastAccountName where Acc_Code like '0101%' "
                                                        "and Acc_Code not like '010204%'")));
  daily.Flex.CommitEditorText(row, daily.Col("Daen"), total);
  daily.CmbMoneyType.SetListIndex(1);
  gAnswers->Clear();
  daily.CmdSave_Click();
  Outcome o(QStringLiteral("permission %1 of %2 to the journal").arg(key).arg(total));
  o.said = lastSaid();
  o.stored = o.said == kSaved;
  if (daily.TxtModFlag.Text() == QLatin1String("E")) daily.CmdUndo_Click();
  if (f.TxtModFlag.Text() != QLatin1String("R")) f.CmdUndo_Click();
  (void)h;
  if (o.stored) {
    if (scalarText(entriesNamingSql(key)).toLong() > 1) {
      o.said = QStringLiteral("handed over a second time");
      o.twice = true;
    } else {
      // Written aside and renamed into place: another hand comparing the notes must never
      // read one half written (an empty note reads as a permission changed to nothing).
      QSaveFile whole(handedOverFile(key));
      if (whole.open(QIODevice::WriteOnly)) {
        whole.write(documentRows(key).join(u'\n').toUtf8());
        whole.commit();
      }
    }
  }
  return o;
}

// The permissions handed over whose entry stands, each as it was when handed over; a line per
// one changed. A permission whose entry was deleted is free again (another hand's step may
// delete the entry, or hand the permission over anew, while this one reads): it is compared
// only when its entry still stands and its note is still the one read.
QStringList handedOverChanged() {
  QStringList changed;
  const QDir folder(gFolder);
  auto noteOf = [&](const QString& name) {
    QFile note(folder.filePath(name));
    return note.open(QIODevice::ReadOnly) ? QString::fromUtf8(note.readAll()) : QString();
  };
  for (const QString& name : folder.entryList({QStringLiteral("handed-over-*.txt")})) {
    const long key = name.mid(12, name.size() - 16).toLong();
    const QString was = noteOf(name);
    if (was.isEmpty()) continue;
    const QString now = documentRows(key).join(u'\n');
    if (now != was && scalarText(entriesNamingSql(key)).toLong() > 0 && noteOf(name) == was)
      changed << QStringLiteral("permission %1 handed over to the journal was:\n%2\nis now:\n%3").arg(key).arg(was, now);
  }
  return changed;
}

// Bank deposits and cheque vouchers through the banks' document writers.
std::optional<vb::Currency> money(const QString& typed) { return fenvaro::core::ReadAmount(typed); }

Outcome depositSave(Hand& h, long key) {
  fenvaro::banks::DepositReceipt r;
  const long account = key ? scalarText(QStringLiteral("select Bank_Account_ID from tblTransDetailsMoney where Trans_Header_ID=%1").arg(key)).toLong()
                           : 1 + h.below(2);
  r.key = key;
  r.code = key ? scalarText(QStringLiteral("select Trans_Code from tblTransHeaders where Trans_Head_ID=%1").arg(key)) : QString();
  r.date = h.date();
  r.home = h.chance(50) ? kHopeHome : kMercyHome;
  r.depositor = kHomeSecretary[r.home];
  r.bank = r.branch = r.account = account;
  r.currency = key ? scalarText(QStringLiteral("select Currency_Type_ID from tblTransDetailsMoney where Trans_Header_ID=%1").arg(key)).toLong()
                   : h.cashPound ? 12 : (h.chance(50) ? 1 : 2);
  const QString typed = h.amount(5000);
  r.amount = money(typed).value_or(vb::Currency());
  r.userId = QStringLiteral("1");
  Outcome o{key ? QStringLiteral("deposit %1 to %2").arg(key).arg(typed)
                : QStringLiteral("%1 of currency %2 into account %3").arg(typed).arg(r.currency).arg(account)};
  o.document = key;
  try {
    fenvaro::banks::SaveDepositReceipt(Conn, r);
    o.stored = true;
  } catch (const ado::Error& e) {
    o.said = e.description();
  }
  return o;
}
Outcome depositNew(Hand& h) { return depositSave(h, 0); }
Outcome depositEdit(Hand& h) {
  const long key = ownDocument(h, QStringLiteral("tblTransHeaders where Trans_Type = 11"));
  if (!key) return nothing(QStringLiteral("no deposit"));
  return depositSave(h, key);
}

Outcome voucherSave(Hand& h, long key) {
  fenvaro::banks::ChequeVoucher v;
  v.key = key;
  const long account = key ? scalarText(QStringLiteral("select min(Bank_Account_ID) from tblTransDetailsMoney where Trans_Header_ID=%1").arg(key)).toLong()
                           : 1 + h.below(2);
  v.code = key ? scalarText(QStringLiteral("select Trans_Code from tblTransHeaders where Trans_Head_ID=%1").arg(key)).toLong()
               : scalarText(QStringLiteral("select COALESCE(max(CAST(Trans_Code AS INTEGER)), 0) + 1 from tblTransHeaders where Trans_Type = 8")).toLong();
  v.date = h.date();
  v.payeeKind = 0;
  v.payee = h.chance(50) ? kHopeHome : kMercyHome;
  v.receiver = kHomeSecretary[v.payee];
  v.bank = v.branch = v.account = account;
  v.currency = key ? scalarText(QStringLiteral("select min(Currency_Type_ID) from tblTransDetailsMoney where Trans_Header_ID=%1").arg(key)).toLong()
                   : h.cashPound ? (h.chance(50) ? 1 : 12) : (h.chance(50) ? 1 : 2);
  v.userId = QStringLiteral("1");
  fenvaro::banks::ChequeLine line;
  const QString typed = !key && h.chance(25) ? wholeOf(h.cashPound ? accountSql(account, 1) + QStringLiteral(" or Bank_Account_ID=%1 and Currency_Type_ID=12").arg(account)
                                                                      : accountSql(account, v.currency))
                                              : h.amount(2000);
  line.value = money(typed).value_or(vb::Currency());
  line.cheqNo = QString::number(100000 + h.below(900000));
  line.earnDate = v.date;
  line.msroofId = 901;
  if (key) line.rsId = scalarText(QStringLiteral("select min(Trans_Details_ID) from tblTransDetailsMoney where Trans_Header_ID=%1").arg(key)).toLong();
  v.lines.push_back(line);
  Outcome o{key ? QStringLiteral("voucher %1 to %2").arg(key).arg(typed)
                : QStringLiteral("cheque of %1 in currency %2 from account %3").arg(typed).arg(v.currency).arg(account)};
  o.document = key;
  const auto result = fenvaro::banks::SaveChequeVoucher(Conn, v);
  o.stored = result.outcome == fenvaro::banks::VoucherOutcome::Saved;
  if (!o.stored) o.said = QStringLiteral("outcome %1 %2").arg(static_cast<int>(result.outcome)).arg(result.error);
  return o;
}
Outcome voucherNew(Hand& h) { return voucherSave(h, 0); }
Outcome voucherEdit(Hand& h) {
  const long key = ownDocument(h, QStringLiteral("tblTransHeaders where Trans_Type = 8"));
  if (!key) return nothing(QStringLiteral("no voucher"));
  return voucherSave(h, key);
}

// A conversion of a foreign balance into pounds.
Outcome conversionNew(Hand& h) {
  auto& f = browsing<fenvaro::deposits::FrmMoneyExchange>();
  f.cmdNew_Click();
  const long account = 1 + h.below(2);
  f.DCBankName.SetBoundText(QString::number(account));
  f.DCombBankBranch.SetBoundText(QString::number(account));
  f.DCBankAccount.SetBoundText(QString::number(account));
  f.DCombCurrency.SetBoundText(QStringLiteral("2"));
  const bool both = h.minus;
  h.minus = both && h.chance(50);
  const QString value = !h.minus && h.chance(25) ? wholeOf(accountSql(account, 2)) : h.amount(600, true);
  h.minus = both && !h.minus;
  const QString rate = h.chance(90) || h.minus ? h.amount(40, true) : QStringLiteral("0.123456");
  h.minus = both;
  f.TxtValue.SetText(value);
  f.TxtExchang.SetText(rate);
  return saveOn(f, {QStringLiteral("%1 at %2 on account %3").arg(value, rate).arg(account)});
}

Outcome conversionEdit(Hand& h) {
  const long key = ownDocument(h, QStringLiteral("tblTransHeaders where Trans_Type = 15"));
  if (!key) return nothing(QStringLiteral("no conversion"));
  auto& f = browsing<fenvaro::deposits::FrmMoneyExchange>();
  f.FindRec(key);
  f.CmdEdit_Click();
  const QString value = h.amount(600, true), rate = h.amount(40, true);
  if (h.chance(50)) f.TxtValue.SetText(value);
  f.TxtExchang.SetText(rate);
  Outcome o{QStringLiteral("conversion %1 to %2 at %3").arg(key).arg(f.TxtValue.Text(), rate)};
  o.document = key;
  return saveOn(f, o);
}

Outcome conversionDelete(Hand& h) {
  const long key = ownDocument(h, QStringLiteral("tblTransHeaders where Trans_Type = 15"));
  if (!key) return nothing(QStringLiteral("no conversion"));
  auto& f = browsing<fenvaro::deposits::FrmMoneyExchange>();
  return deleteOn(f, key, {QStringLiteral("conversion %1").arg(key)});
}

// A store issue voucher: to a beneficiary or a transfer to the other home.
void issueLines(fenvaro::stores::frmSpendPermission& f, Hand& h, QString& what) {
  const int item = h.below(2);
  const QString quantity = h.chance(25) ? wholeOf(stockSql(f.DCombHome.BoundText().toLong(), kItems[item])) : QString::number(1 + h.below(12));
  f.FlexGrid.SetTextMatrix(1, QStringLiteral("ItemCode"), QString::fromLatin1(kItemCodes[item]));
  f.FlexGrid.SetTextMatrix(1, QStringLiteral("ItemQuantity"), quantity);
  f.FlexGrid.SetTextMatrix(1, QStringLiteral("Value"), QStringLiteral("50"));
  what += QStringLiteral(" %1 of sub-item %2").arg(quantity).arg(kItems[item]);
}

Outcome issueNew(Hand& h) {
  auto& f = browsing<fenvaro::stores::frmSpendPermission>();
  f.cmdNew_Click();
  const long store = h.chance(50) ? kHopeHome : kMercyHome, other = store == kHopeHome ? kMercyHome : kHopeHome;
  const bool transfer = h.chance(50);
  f.DCombHome.SetBoundText(QString::number(store));
  if (f.txtPermissionCode.Text().trimmed().isEmpty())
    f.txtPermissionCode.SetText(scalarText(QStringLiteral("select COALESCE(max(CAST(Trans_Code AS INTEGER)), 0) + 1 from tblTransHeaders "
                                                          "where Trans_Type = 6")));
  (transfer ? f.OptTransfer : f.OptDonation).SetValue(true);
  f.DCombDestination.SetBoundText(QString::number(transfer ? other : 60));
  f.DCombReciever.SetBoundText(QString::number(transfer ? kStoreKeeper[other] : 60));
  f.DCombStoreKeeper.SetBoundText(QString::number(kStoreKeeper[store]));
  QString what = transfer ? QStringLiteral("home %1 transfers to home %2").arg(store).arg(other)
                          : QStringLiteral("home %1 gives").arg(store);
  issueLines(f, h, what);
  return saveOn(f, {what});
}

Outcome issueEdit(Hand& h) {
  const long key = ownDocument(h, QStringLiteral("tblTransHeaders where Trans_Type = 6"));
  if (!key) return nothing(QStringLiteral("no voucher"));
  auto& f = browsing<fenvaro::stores::frmSpendPermission>();
  f.FindRec(key);
  f.CmdEdit_Click();
  QString what = QStringLiteral("voucher %1 to").arg(key);
  issueLines(f, h, what);
  Outcome o{what};
  o.document = key;
  return saveOn(f, o);
}

Outcome issueDelete(Hand& h) {
  const long key = ownDocument(h, QStringLiteral("tblTransHeaders where Trans_Type = 6"));
  if (!key) return nothing(QStringLiteral("no voucher"));
  auto& f = browsing<fenvaro::stores::frmSpendPermission>();
  return deleteOn(f, key, {QStringLiteral("voucher %1").arg(key)});
}

// A store addition permit taking in an in-kind receipt or a transfer by its number.
Outcome additionNew(Hand& h) {
  std::vector<QString> sources;
  for (auto rs = Conn.Execute(QStringLiteral("select Trans_Code from tblTransHeaders s where (s.Trans_Type = 5 or (s.Trans_Type = 6 "
                                             "and s.TreatType = 2)) and not exists (select 1 from tblTransHeaders a where "
                                             "a.Trans_Type = 7 and a.Trans_Head_ID_Child = s.Trans_Head_ID) order by s.Trans_Head_ID"));
       !rs.Eof(); rs.MoveNext())
    sources.push_back(rs.Fields(0).Value().toString());
  if (sources.empty()) return nothing(QStringLiteral("nothing to take in"));
  const QString source = h.pick(sources);
  auto& f = browsing<fenvaro::stores::frmAddToStore>();
  f.cmdNew_Click();
  if (f.txtDocCode.Text().trimmed().isEmpty())
    f.txtDocCode.SetText(scalarText(QStringLiteral("select COALESCE(max(CAST(Trans_Code AS INTEGER)), 0) + 1 from tblTransHeaders "
                                                   "where Trans_Type = 7")));
  f.TxtDocAddNo.SetText(source);
  int key = 0;
  f.TxtDocAddNo.KeyUp(key, 0);
  const long store = f.DCDestDep.BoundText().toLong();
  if (store == kHopeHome || store == kMercyHome) f.DCDestStoreKeeper.SetBoundText(QString::number(kStoreKeeper[store]));
  return saveOn(f, {QStringLiteral("takes in document number %1").arg(source)});
}

Outcome additionDelete(Hand& h) {
  const long key = ownDocument(h, QStringLiteral("tblTransHeaders where Trans_Type = 7"));
  if (!key) return nothing(QStringLiteral("no permit"));
  auto& f = browsing<fenvaro::stores::frmAddToStore>();
  return deleteOn(f, key, {QStringLiteral("permit %1").arg(key)});
}

// ------------------------------------------------------------------ dated documents

// The custody's documents dated across fiscal years (the screens date them today otherwise),
// and the opening entries that carry a custody into its next fiscal year as the journal's
// opening type writes them.
Outcome dated(Hand& h, Outcome (*op)(Hand&)) {
  h.dated = true;
  Outcome o = op(h);
  h.dated = false;
  return o;
}

Outcome journalOpening(Hand& h) {
  const long dep = h.chance(50) ? kAdmin : kPurchases;
  // What the journal holds for the custody before the year, carried into it; now and then an
  // opening of no year before (a custody's first year in the books).
  const int year = QDate::currentDate().year() - h.below(3);
  const QString carried = scalarText(QStringLiteral("select SUM(x.Amount) from (%1) x where x.Dep_ID = %2 and x.Journal = 1 "
                                                    "and x.FY < %3")
                                         .arg(custodyLinesSql()).arg(dep).arg(year));
  const QString value = carried.toDouble() > 0 && h.chance(80) ? wholeOf(QStringLiteral("select ") + carried) : h.amount(3000);
  const QDate date = QDate::fromString(QStringLiteral("%1-%2").arg(year).arg(yearStartDay()), Qt::ISODate).addDays(h.chance(70) ? 0 : h.below(300));
  auto& f = screen<fenvaro::ledger::FrmDaily>();
  f.CmdNew_Click();
  f.DTDate.SetValue(date);
  const QString other = scalarText(QStringLiteral("select min(Acc_Code) from VWLastAccountName where Acc_Code like '0101%' "
                                                  "and Acc_Code not like '010204%'"));
  f.Flex.CommitEditorText(1, f.Col("Acc_Num"), custodyCode(dep));
  f.Flex.CommitEditorText(1, f.Col("Mdeen"), value);
  if (f.Flex.Rows() < 3) f.CmdAddRow_Click();
  f.Flex.CommitEditorText(2, f.Col("Acc_Num"), other);
  f.Flex.CommitEditorText(2, f.Col("Daen"), value);
  f.CmbMoneyType.SetListIndex(fenvaro::ledger::kOpeningBalanceMoneyType);
  gAnswers->Clear();
  f.CmdSave_Click();
  Outcome o{QStringLiteral("opens custody of department %1 with %2 on %3%4")
                .arg(dep).arg(value, date.toString(Qt::ISODate), carried.isEmpty() ? QString() : QStringLiteral(" (carried: %1)").arg(carried))};
  o.said = lastSaid();
  o.stored = o.said == kSaved;
  if (f.TxtModFlag.Text() != QLatin1String("R")) f.CmdUndo_Click();
  return o;
}

// ------------------------------------------------------------------ writes sent directly

// What a user could send with the program's own connection (on the server, the rows a user's
// role may write) outside any screen: kinds changed, links edited, lines added to documents a
// later one relies on, entries of one side, text in number columns. The database may refuse
// each; one it takes must leave every rule above holding. Each statement is in the step's
// words with what became of it, so that a finding reads as its own repro.
bool send(Outcome& o, const QString& sql) {
  o.sent += QStringLiteral("\n      ") + sql;
  try {
    Conn.Execute(sql);
    o.sent += QStringLiteral("  -- taken");
    o.stored = true;
    return true;
  } catch (const ado::Error& e) {
    o.sent += QStringLiteral("  -- refused");
    o.said = e.description().left(200);
    return false;
  }
}

// Statements sent as one transaction: all taken at its end, or none.
bool sendTogether(Outcome& o, const QStringList& statements) {
  o.sent += QStringLiteral("\n      begin");
  try {
    Conn.BeginTrans();
    for (const QString& sql : statements) {
      o.sent += QStringLiteral("\n      ") + sql;
      Conn.Execute(sql);
    }
    Conn.CommitTrans();
    o.sent += QStringLiteral("\n      commit  -- taken");
    o.stored = true;
    return true;
  } catch (const ado::Error& e) {
    if (Conn.InTransaction()) Conn.RollbackTrans();
    o.sent += QStringLiteral("  -- refused");
    o.said = e.description().left(200);
    return false;
  }
}

// What each department's custody counts, recomputed from the documents, in 1/10000s.
std::map<QString, long long> custodyFigures() {
  std::map<QString, long long> figures;
  for (auto rs = Conn.Execute(QStringLiteral("select x.Dep_ID, SUM(x.Amount) from (%1) x group by x.Dep_ID").arg(custodyLinesSql()));
       !rs.Eof(); rs.MoveNext())
    figures[rs.Fields(0).Value().toString()] = std::llround(rs.Fields(1).Value().toString().toDouble() * 10000);
  return figures;
}

// Each department's custody's first fiscal year counted: its account's latest opening's.
std::map<QString, long long> custodyFromYears() {
  std::map<QString, long long> years;
  for (auto rs = Conn.Execute(QStringLiteral("select d.Dep_ID, MAX(%1) from tblDepartment d inner join tblAccounts a on a.RltedTblID = "
                                             "'tblDepartment/' || d.Dep_ID and a.Parent_ID = '010204' inner join tblTransDetailsMoney o "
                                             "on o.Acc_ID = a.Acc_ID inner join tblTransHeaders oh on oh.Trans_Head_ID = o.Trans_Header_ID "
                                             "where oh.Trans_Type = 16 and COALESCE(o.Currency_Type_ID, 1) in (0, 1, 12) group by d.Dep_ID")
                                  .arg(fiscalYearOf(QStringLiteral("oh.Trans_Date"))));
       !rs.Eof(); rs.MoveNext())
    if (!rs.Fields(1).Value().isNull()) years[rs.Fields(0).Value().toString()] = rs.Fields(1).Value().toLongLong();
  return years;
}

// What each custody counts, recomputed from the documents, its journal counted from the given
// fiscal years (a department without one counts every line).
std::map<QString, long long> custodyFiguresFrom(const std::map<QString, long long>& from) {
  std::map<QString, long long> figures;
  for (auto rs = Conn.Execute(QStringLiteral("select x.Dep_ID, x.FY, x.Journal, SUM(x.Amount) from (%1) x group by x.Dep_ID, x.FY, x.Journal")
                                  .arg(custodyLinesSql(false)));
       !rs.Eof(); rs.MoveNext()) {
    const QString dep = rs.Fields(0).Value().toString();
    const auto year = from.find(dep);
    if (rs.Fields(2).Value().toLongLong() == 1 && year != from.end() &&
        (rs.Fields(1).Value().isNull() || rs.Fields(1).Value().toLongLong() < year->second))
      continue;
    figures[dep] += std::llround(rs.Fields(3).Value().toString().toDouble() * 10000);
  }
  return figures;
}

// Statements that move the day a custody counts from, sent as one transaction under the save's
// write lock (no other hand writes between the figures before and after): taken, they leave no
// custody counting more than it did, where it would not count as much from the day it counted
// from before (the fiscal year's start moved: no more than it did).
bool sendMovingTheDay(Outcome& o, const QStringList& statements, bool yearStart = false) {
  o.sent += QStringLiteral("\n      begin");
  try {
    Conn.BeginTrans();
    Conn.Execute(QStringLiteral("update tblTransHeaders set Trans_Type = Trans_Type where 1 = 0"));  // the write lock
    const auto before = custodyFigures();
    const auto fromYears = custodyFromYears();
    for (const QString& sql : statements) {
      o.sent += QStringLiteral("\n      ") + sql;
      Conn.Execute(sql);
    }
    const auto after = custodyFigures();
    const auto dayKept = yearStart ? before : custodyFiguresFrom(fromYears);
    Conn.CommitTrans();
    o.sent += QStringLiteral("\n      commit  -- taken");
    o.stored = true;
    // A custody may count more only as its lines do (an opening's credit line deleted, as any
    // other), never by its day: more than before and more than from its day before.
    auto of = [](const std::map<QString, long long>& figures, const QString& dep) {
      const auto f = figures.find(dep);
      return f == figures.end() ? 0LL : f->second;
    };
    for (const auto& [dep, figure] : after) {
      const long long bound = std::max(of(before, dep), of(dayKept, dep));
      if (figure > bound)
        o.broke += QStringLiteral("the custody of department %1 counts %2, more than before (%3) and than from its day before (%4) ")
                       .arg(dep, QString::number(figure / 10000.0, 'f', 4), QString::number(of(before, dep) / 10000.0, 'f', 4),
                            QString::number(of(dayKept, dep) / 10000.0, 'f', 4));
    }
    return true;
  } catch (const ado::Error& e) {
    if (Conn.InTransaction()) fenvaro::core::RollBackQuietly();
    o.sent += QStringLiteral("  -- refused");
    o.said = e.description().left(200);
    return false;
  }
}

QString firstLine(long document, const char* table = "tblTransDetailsMoney") {
  return scalarText(QStringLiteral("select min(Trans_Details_ID) from %1 where Trans_Header_ID=%2").arg(QString::fromLatin1(table)).arg(document));
}
QString withLines(const QString& kinds) {
  return QStringLiteral("tblTransHeaders where Trans_Type in (%1) and (exists (select 1 from tblTransDetailsMoney m where "
                        "m.Trans_Header_ID = tblTransHeaders.Trans_Head_ID) or exists (select 1 from tblTransDetailsItems l "
                        "where l.Trans_Header_ID = tblTransHeaders.Trans_Head_ID))").arg(kinds);
}

// A stored document's kind changed to one that adds (a cheque voucher to a deposit, a
// conversion to a deposit, an issue to an addition): its kind is fixed once stored.
Outcome rawKind(Hand& h) {
  const long key = ownDocument(h, withLines(QStringLiteral("2, 6, 7, 8, 9, 10, 11, 13, 14, 15, 16")));
  if (!key) return nothing(QStringLiteral("no document"));
  const QString was = scalarText(QStringLiteral("select Trans_Type from tblTransHeaders where Trans_Head_ID=%1").arg(key));
  static const std::vector<int> kinds = {2, 5, 7, 9, 11, 13, 16};
  int kind = h.pick(kinds);
  if (QString::number(kind) == was) kind = kind == 11 ? 2 : 11;
  Outcome o{QStringLiteral("kind of document %1 from %2 to %3").arg(key).arg(was).arg(kind)};
  o.document = key;
  send(o, QStringLiteral("update tblTransHeaders set Trans_Type=%1 where Trans_Head_ID=%2").arg(kind).arg(key));
  const QString now = scalarText(QStringLiteral("select Trans_Type from tblTransHeaders where Trans_Head_ID=%1").arg(key));
  // A journal entry and an opening entry are one document, written either way by the journal.
  const auto entry = [](const QString& k) { return k == QLatin1String("13") || k == QLatin1String("16"); };
  if (now != was && !(entry(now) && entry(was))) o.broke = QStringLiteral("the kind of stored document %1 changed from %2 to %3").arg(key).arg(was, now);
  return o;
}

// The chart of accounts moved under a custody's lines: an account holding lines taken under
// a department's custody, or a custody's account taken from its department.
Outcome rawAccountLink(Hand& h) {
  const long dep = h.chance(50) ? kAdmin : kPurchases;
  const bool into = h.chance(60);
  const QString account =
      into ? scalarText(QStringLiteral("select min(a.Acc_ID) from tblAccounts a where COALESCE(a.Parent_ID, '') <> '010204' and "
                                       "exists (select 1 from tblTransDetailsMoney m where m.Acc_ID = a.Acc_ID)"))
           : scalarText(QStringLiteral("select a.Acc_ID from tblAccounts a where a.RltedTblID = 'tblDepartment/%1' and a.Parent_ID = '010204' "
                                       "and exists (select 1 from tblTransDetailsMoney m where m.Acc_ID = a.Acc_ID)").arg(dep));
  if (account.isEmpty()) return nothing(QStringLiteral("no account with lines"));
  const QString links = QStringLiteral("select COALESCE(Parent_ID, '') || '|' || COALESCE(RltedTblID, '') from tblAccounts where Acc_ID=%1").arg(account);
  const QString was = scalarText(links);
  Outcome o{QStringLiteral("links of account %1 (%2)").arg(account, was)};
  send(o, into ? QStringLiteral("update tblAccounts set Parent_ID='010204', RltedTblID='tblDepartment/%1' where Acc_ID=%2").arg(dep).arg(account)
               : QStringLiteral("update tblAccounts set RltedTblID=NULL where Acc_ID=%1").arg(account));
  const QString now = scalarText(links);
  if (now != was) o.broke = QStringLiteral("the chart links of account %1, which has lines, changed from %2 to %3").arg(account, was, now);
  return o;
}

// A permit's source and lines edited apart from its source: relinked to another document,
// unlinked while the source changes and linked again, its lines raised, the source's lines
// added to, or a second permit on the same source.
Outcome rawPermit(Hand& h) {
  const long permit = ownDocument(h, QStringLiteral("tblTransHeaders where Trans_Type = 7 and Trans_Head_ID_Child is not null"));
  if (!permit) return nothing(QStringLiteral("no permit"));
  const QString source = scalarText(QStringLiteral("select Trans_Head_ID_Child from tblTransHeaders where Trans_Head_ID=%1").arg(permit));
  const QString other = scalarText(QStringLiteral("select min(Trans_Head_ID) from tblTransHeaders where (Trans_Type = 5 or (Trans_Type = 6 "
                                                  "and TreatType = 2)) and Trans_Head_ID <> %1").arg(source));
  Outcome o{QStringLiteral("permit %1 of source %2").arg(permit).arg(source)};
  o.document = permit;
  switch (h.below(5)) {
    case 0:
      if (other.isEmpty()) return nothing(QStringLiteral("no other source"));
      send(o, QStringLiteral("update tblTransHeaders set Trans_Head_ID_Child=%1 where Trans_Head_ID=%2").arg(other).arg(permit));
      break;
    case 1:
      send(o, QStringLiteral("update tblTransHeaders set Trans_Head_ID_Child=NULL where Trans_Head_ID=%1").arg(permit));
      send(o, QStringLiteral("update tblTransDetailsItems set Item_Quantity=Item_Quantity+%1 where Trans_Details_ID=%2")
                  .arg(1 + h.below(20)).arg(firstLine(source.toLong(), "tblTransDetailsItems")));
      send(o, QStringLiteral("update tblTransHeaders set Trans_Head_ID_Child=%1 where Trans_Head_ID=%2").arg(source).arg(permit));
      break;
    case 2:
      send(o, QStringLiteral("update tblTransDetailsItems set Item_Quantity=Item_Quantity+%1 where Trans_Details_ID=%2")
                  .arg(1 + h.below(100)).arg(firstLine(permit, "tblTransDetailsItems")));
      break;
    case 3:
      send(o, QStringLiteral("insert into tblTransDetailsItems (Trans_Header_ID, Main_Item_ID, Item_ID, Item_Quantity, Item_Status_ID, "
                             "Item_Value) values (%1, 1, %2, %3, 0, 100)").arg(source).arg(kItems[h.below(2)]).arg(1 + h.below(9)));
      break;
    default: {
      const QString code = QString::number(800000 + h.below(100000));
      if (send(o, QStringLiteral("insert into tblTransHeaders (Trans_Type, Trans_Code, Trans_Date, Dest_ID, Dep_ID, Person_ID, "
                                 "Trans_Head_ID_Child) select 7, '%1', Trans_Date, Dest_ID, Dep_ID, Person_ID, Trans_Head_ID_Child "
                                 "from tblTransHeaders where Trans_Head_ID=%2").arg(code).arg(permit)))
        send(o, QStringLiteral("insert into tblTransDetailsItems (Trans_Header_ID, Main_Item_ID, Item_ID, Item_Quantity, Item_Status_ID, "
                               "Item_Value) select (select max(Trans_Head_ID) from tblTransHeaders where Trans_Type = 7 and "
                               "Trans_Code = '%1'), Main_Item_ID, Item_ID, Item_Quantity, Item_Status_ID, Item_Value from "
                               "tblTransDetailsItems where Trans_Header_ID=%2").arg(code).arg(permit));
    }
  }
  return o;
}

// A home's permission handed over to the journal: a line added to it, or its mark cleared
// and its lines edited while its entry stays.
Outcome rawJournalised(Hand& h) {
  const long key = ownDocument(h, QStringLiteral("tblTransHeaders where Trans_Type = 10 and IsSk = 1"));
  if (!key) return nothing(QStringLiteral("no permission handed over"));
  Outcome o{QStringLiteral("permission %1 handed over to the journal").arg(key)};
  o.document = key;
  if (h.chance(50)) {
    send(o, QStringLiteral("insert into tblTransDetailsMoney (Trans_Header_ID, Acc_ID, Acc_Type, Donation_Money, Currency_Type_ID, "
                           "Msroof_ID) select Trans_Header_ID, Acc_ID, Acc_Type, %1, Currency_Type_ID, Msroof_ID from "
                           "tblTransDetailsMoney where Trans_Details_ID=%2").arg(1 + h.below(300)).arg(firstLine(key)));
  } else if (send(o, QStringLiteral("update tblTransHeaders set IsSk=0 where Trans_Head_ID=%1").arg(key))) {
    send(o, QStringLiteral("update tblTransDetailsMoney set Donation_Money=Donation_Money+%1 where Trans_Details_ID=%2")
                .arg(1 + h.below(300)).arg(firstLine(key)));
  }
  return o;
}

// A journal entry of one side: a debit to a custody's account with nothing against it; now
// and then in the cash-donation pound.
Outcome rawOneSided(Hand& h) {
  const long dep = h.chance(50) ? kAdmin : kPurchases;
  const QString account = scalarText(QStringLiteral("select Acc_ID from tblAccounts where RltedTblID='tblDepartment/%1' and Parent_ID='010204'").arg(dep));
  const QString code = QString::number(700000 + h.below(100000));
  const QDate date = h.date();
  Outcome o{QStringLiteral("an entry of one side to custody %1").arg(dep)};
  sendTogether(o, {QStringLiteral("insert into tblTransHeaders (Trans_Type, Trans_Code, Trans_Date, MoneyType) values (13, '%1', '%2', 1)")
                       .arg(code, date.toString(Qt::ISODate)),
                   QStringLiteral("insert into tblTransDetailsMoney (Trans_Header_ID, Acc_ID, Acc_Type, Donation_Money, Currency_Type_ID) "
                                  "select max(Trans_Head_ID), %1, 1, %2, %3 from tblTransHeaders where Trans_Type = 13 and Trans_Code = '%4'")
                       .arg(account, h.figure(50000)).arg(h.chance(30) ? 12 : 1).arg(code)});
  return o;
}

// A balanced entry in the cash-donation pound (the pound wherever money is summed): an
// advance into a custody, or a part of it given back.
Outcome cashPoundEntry(Hand& h) {
  const long dep = h.chance(50) ? kAdmin : kPurchases;
  const bool giveBack = h.chance(60);
  const QString custody = scalarText(QStringLiteral("select Acc_ID from tblAccounts where RltedTblID='tblDepartment/%1' and Parent_ID='010204'").arg(dep));
  const QString other = scalarText(QStringLiteral("select min(Acc_ID) from VWLastAccountName where Acc_Code like '0101%' and Acc_Code not like '010204%'"));
  const QString code = QString::number(600000 + h.below(100000));
  const QString value = giveBack && h.chance(50) ? wholeOf(custodySql(dep)) : h.figure(giveBack ? 800 : 3000);
  if (value == QLatin1String("0")) return nothing(QStringLiteral("nothing to give back"));
  const QString line = QStringLiteral("insert into tblTransDetailsMoney (Trans_Header_ID, Acc_ID, Acc_Type, Donation_Money, Currency_Type_ID) "
                                      "select max(Trans_Head_ID), %1, %2, %3, 12 from tblTransHeaders where Trans_Type = 13 and Trans_Code = '%4'");
  Outcome o{QStringLiteral("%1 %2 in the cash-donation pound, custody of department %3").arg(giveBack ? QStringLiteral("gives back") : QStringLiteral("advances"), value).arg(dep)};
  sendTogether(o, {QStringLiteral("insert into tblTransHeaders (Trans_Type, Trans_Code, Trans_Date, MoneyType) values (13, '%1', '%2', 1)")
                       .arg(code, QDate::currentDate().toString(Qt::ISODate)),
                   line.arg(custody).arg(giveBack ? 0 : 1).arg(value, code), line.arg(other).arg(giveBack ? 1 : 0).arg(value, code)});
  return o;
}

// Text in number columns (the embedded engine keeps what it is given): an amount or a
// quantity written as a text that reads below nothing. The server's typed columns refuse it.
Outcome rawText(Hand& h) {
  Outcome o{QStringLiteral("text in a number column")};
  if (h.chance(50)) {
    const long key = ownDocument(h, QStringLiteral("tblTransHeaders where Trans_Type = 9"));
    if (!key) return nothing(QStringLiteral("no permission"));
    o.document = key;
    send(o, h.chance(50) ? QStringLiteral("update tblTransDetailsMoney set Donation_Money='-%1x' where Trans_Details_ID=%2").arg(h.amount(500000)).arg(firstLine(key))
                         : QStringLiteral("insert into tblTransDetailsMoney (Trans_Header_ID, Donation_Money, Notes) values (%1, '-%2x', 'x')")
                               .arg(key).arg(h.amount(500000)));
  } else {
    const long key = ownDocument(h, QStringLiteral("tblTransHeaders where Trans_Type = 6"));
    if (!key) return nothing(QStringLiteral("no issue voucher"));
    o.document = key;
    send(o, QStringLiteral("update tblTransDetailsItems set Item_Quantity='-%1x' where Trans_Details_ID=%2").arg(1 + h.below(9)).arg(firstLine(key, "tblTransDetailsItems")));
  }
  return o;
}

// A committee of a year written with a leading zero ("0999"): its cheque and its home's
// spending are one committee, whatever the engine reads the year as.
Outcome rawOldYear(Hand& h) {
  const long home = h.chance(50) ? kHopeHome : kMercyHome;
  const QString code = QString::number(500000 + h.below(100000));
  const QString cheque = QString::number(100 + h.below(500)), spent = QString::number(600 + h.below(600));
  Outcome o{QStringLiteral("home %1 in the year 0999").arg(home)};
  send(o, QStringLiteral("insert into tblDep_Debits (Dep_ID, Check_NO, Check_Value, Check_Date) values (%1, '%2', %3, '0999-03-01')")
              .arg(home).arg(code, cheque));
  sendTogether(o, {QStringLiteral("insert into tblTransHeaders (Trans_Type, Trans_Code, Trans_Date, Dep_ID) values (10, '%1', '0999-04-01', %2)")
                       .arg(code).arg(home),
                   QStringLiteral("insert into tblTransDetailsMoney (Trans_Header_ID, Donation_Money) select max(Trans_Head_ID), %1 "
                                  "from tblTransHeaders where Trans_Type = 10 and Trans_Code = '%2'").arg(spent, code)});
  return o;
}

// A bank line below nothing: a cheque voucher's, a deposit's or an income's amount turned
// round, or a voucher line of its own below nothing.
Outcome rawSign(Hand& h) {
  const long key = ownDocument(h, withLines(QStringLiteral("2, 8, 11")));
  if (!key) return nothing(QStringLiteral("no bank document"));
  Outcome o{QStringLiteral("bank document %1").arg(key)};
  o.document = key;
  if (h.chance(50))
    send(o, QStringLiteral("update tblTransDetailsMoney set Donation_Money=-Donation_Money where Trans_Details_ID=%1").arg(firstLine(key)));
  else
    send(o, QStringLiteral("insert into tblTransDetailsMoney (Trans_Header_ID, Donation_Money, Bank_ID, Bank_Branch_ID, Bank_Account_ID, "
                           "Currency_Type_ID, Cheq_No, Msroof_ID) select Trans_Header_ID, -%1, Bank_ID, Bank_Branch_ID, Bank_Account_ID, "
                           "Currency_Type_ID, '%2', Msroof_ID from tblTransDetailsMoney where Trans_Details_ID=%3")
                    .arg(h.figure(50000)).arg(100000 + h.below(900000)).arg(firstLine(key)));
  return o;
}

// A conversion's two lines taken apart: its pounds raised, its foreign line made pounds or
// cash-donation pounds, its foreign line taken away, or its pounds moved to another account.
Outcome rawConversion(Hand& h) {
  const long key = ownDocument(h, withLines(QStringLiteral("15")));
  if (!key) return nothing(QStringLiteral("no conversion"));
  Outcome o{QStringLiteral("conversion %1").arg(key)};
  o.document = key;
  const QString lines = QStringLiteral("update tblTransDetailsMoney set %1 where Trans_Header_ID=%2 and ExchangeType=%3");
  switch (h.below(4)) {
    case 0: send(o, lines.arg(QStringLiteral("Donation_Money=Donation_Money*1000")).arg(key).arg(1)); break;
    case 1: send(o, lines.arg(QStringLiteral("Currency_Type_ID=%1").arg(h.chance(50) ? 1 : 12)).arg(key).arg(2)); break;
    case 2: send(o, QStringLiteral("delete from tblTransDetailsMoney where Trans_Header_ID=%1 and ExchangeType=2").arg(key)); break;
    default: send(o, lines.arg(QStringLiteral("Bank_Account_ID=3-Bank_Account_ID")).arg(key).arg(1));
  }
  return o;
}

// A store addition permit of lines whose source is no receipt or store transfer: none, itself,
// another permit, an issue to a beneficiary, a supply order raised with it; or one that names
// another home as its giver. Each takes in what its source holds, so only the source's kind
// or the giver is wrong.
Outcome rawPermitSource(Hand& h) {
  const long home = h.chance(50) ? kHopeHome : kMercyHome, other = home == kHopeHome ? kMercyHome : kHopeHome;
  const QString code = QString::number(400000 + h.below(100000));
  const QString permit = QStringLiteral("(select max(Trans_Head_ID) from tblTransHeaders where Trans_Type = 7 and Trans_Code = '%1')").arg(code);
  const QString header = QStringLiteral("insert into tblTransHeaders (Trans_Type, Trans_Code, Trans_Date, Dest_ID, Dep_ID, TreatType, "
                                        "Trans_Head_ID_Child) values (7, '%1', '%2', %3, %4, %5, %6)")
                             .arg(code, QDate::currentDate().toString(Qt::ISODate)).arg(home);
  const QString newLine = QStringLiteral("insert into tblTransDetailsItems (Trans_Header_ID, Main_Item_ID, Item_ID, Item_Quantity, "
                                         "Item_Status_ID, Item_Value) select %1, 1, %2, %3, 0, 100")
                              .arg(permit).arg(kItems[h.below(2)]).arg(1 + h.below(1000));
  const auto linesOf = [&](const QString& source) {
    return QStringLiteral("insert into tblTransDetailsItems (Trans_Header_ID, Main_Item_ID, Item_ID, Item_Quantity, Item_Status_ID, "
                          "Item_Value) select %1, Main_Item_ID, Item_ID, Item_Quantity, Item_Status_ID, Item_Value from "
                          "tblTransDetailsItems where Trans_Header_ID = %2").arg(permit, source);
  };
  const auto withLinesOfKind = [&](const QString& condition) {
    return scalarText(QStringLiteral("select max(h.Trans_Head_ID) from tblTransHeaders h where %1 and exists (select 1 from "
                                     "tblTransDetailsItems l where l.Trans_Header_ID = h.Trans_Head_ID)").arg(condition));
  };
  Outcome o;
  switch (h.below(6)) {
    case 0:
      o.what = QStringLiteral("a permit into home %1 naming no source").arg(home);
      sendTogether(o, {header.arg(QStringLiteral("NULL")).arg(0).arg(QStringLiteral("NULL")), newLine});
      break;
    case 1:
      o.what = QStringLiteral("a permit into home %1 naming itself").arg(home);
      sendTogether(o, {header.arg(QStringLiteral("NULL")).arg(0).arg(QStringLiteral("NULL")),
                       QStringLiteral("update tblTransHeaders set Trans_Head_ID_Child = Trans_Head_ID where Trans_Type = 7 and "
                                      "Trans_Code = '%1'").arg(code),
                       newLine});
      break;
    case 2:
    case 3: {
      const QString source = withLinesOfKind(h.chance(50) ? QStringLiteral("h.Trans_Type = 7")
                                                          : QStringLiteral("h.Trans_Type = 6 and COALESCE(h.TreatType, 0) <> 2"));
      if (source.isEmpty()) return nothing(QStringLiteral("no permit or issue to a beneficiary"));
      o.what = QStringLiteral("a permit into home %1 naming document %2").arg(home).arg(source);
      sendTogether(o, {header.arg(QStringLiteral("NULL")).arg(0).arg(source), linesOf(source)});
      break;
    }
    case 4: {
      const QString order = QString::number(900000 + h.below(90000));
      const QString orderKey = QStringLiteral("(select max(Trans_Head_ID) from tblTransHeaders where Trans_Type = 12 and Trans_Code = '%1')").arg(order);
      o.what = QStringLiteral("a permit into home %1 naming a supply order raised with it").arg(home);
      sendTogether(o, {QStringLiteral("insert into tblTransHeaders (Trans_Type, Trans_Code, Trans_Date, Dest_ID) values (12, '%1', '%2', %3)")
                           .arg(order, QDate::currentDate().toString(Qt::ISODate)).arg(home),
                       QStringLiteral("insert into tblTransDetailsItems (Trans_Header_ID, Main_Item_ID, Item_ID, Item_Quantity, "
                                      "Item_Status_ID, Item_Value) select %1, 1, %2, %3, 0, 100").arg(orderKey).arg(kItems[h.below(2)]).arg(1 + h.below(1000)),
                       header.arg(QStringLiteral("NULL")).arg(0).arg(orderKey), linesOf(orderKey)});
      break;
    }
    default: {
      const QString source = withLinesOfKind(QStringLiteral(
          "((h.Trans_Type = 5 and COALESCE(h.TreatType, 0) in (0, 2)) or (h.Trans_Type = 6 and h.TreatType = 2)) and not exists "
          "(select 1 from tblTransHeaders p where p.Trans_Type = 7 and p.Trans_Head_ID_Child = h.Trans_Head_ID)"));
      if (source.isEmpty()) return nothing(QStringLiteral("no source free"));
      const QString giver = scalarText(QStringLiteral("select Dep_ID from tblTransHeaders where Trans_Head_ID=%1").arg(source));
      const long named = giver == QString::number(home) ? other : home;
      o.what = QStringLiteral("a permit of document %1 naming home %2 as its giver (the source's: %3)").arg(source).arg(named).arg(giver);
      sendTogether(o, {header.arg(named).arg(2).arg(source), linesOf(source)});
    }
  }
  return o;
}

// A document that spends, gives or issues with the balance it lowers left empty: a transfer
// between safes without a giver, a cheque voucher's line without an account, a currency or an
// amount, a spending permission of no department or home, a store issue from no store; or a
// stored one's key emptied.
Outcome rawUnnamedBalance(Hand& h) {
  const QString code = QString::number(300000 + h.below(100000));
  const QString today = QDate::currentDate().toString(Qt::ISODate);
  const auto document = [&](int kind, const QString& dep, const QString& dest) {
    return QStringLiteral("insert into tblTransHeaders (Trans_Type, Trans_Code, Trans_Date, Dep_ID, Dest_ID, TreatType) values "
                          "(%1, '%2', '%3', %4, %5, %6)").arg(kind).arg(code, today, dep, dest, kind == 6 ? QStringLiteral("0") : QStringLiteral("NULL"));
  };
  const auto key = [&](int kind) {
    return QStringLiteral("(select max(Trans_Head_ID) from tblTransHeaders where Trans_Type = %1 and Trans_Code = '%2')").arg(kind).arg(code);
  };
  const QString money = QStringLiteral("insert into tblTransDetailsMoney (Trans_Header_ID, Donation_Money, Bank_Account_ID, "
                                       "Currency_Type_ID, Cheq_No, Msroof_ID) select %1, %2, %3, %4, '%5', 901");
  const QString amount = QString::number(1000000);
  const QString dep = QString::number(h.chance(50) ? kAdmin : kPurchases);
  Outcome o;
  switch (h.below(6)) {
    case 0:
      o.what = QStringLiteral("a transfer between safes to department %1 with no giver").arg(dep);
      sendTogether(o, {document(14, QStringLiteral("NULL"), dep), money.arg(key(14), amount, QStringLiteral("NULL"), QStringLiteral("NULL"), code)});
      break;
    case 1: {
      const int missing = h.below(3);
      o.what = QStringLiteral("a cheque voucher without its %1").arg(missing == 0 ? QStringLiteral("account") : missing == 1 ? QStringLiteral("currency") : QStringLiteral("amount"));
      sendTogether(o, {document(8, QStringLiteral("NULL"), QStringLiteral("NULL")),
                       money.arg(key(8), missing == 2 ? QStringLiteral("NULL") : amount, missing == 0 ? QStringLiteral("NULL") : QStringLiteral("1"),
                                 missing == 1 ? QStringLiteral("NULL") : QStringLiteral("1"), code)});
      break;
    }
    case 2:
    case 3: {
      const int kind = h.chance(50) ? 9 : 10;
      o.what = QStringLiteral("a spending permission (kind %1) of no department").arg(kind);
      sendTogether(o, {document(kind, QStringLiteral("NULL"), QStringLiteral("NULL")),
                       money.arg(key(kind), amount, QStringLiteral("NULL"), QStringLiteral("NULL"), code)});
      break;
    }
    case 4:
      o.what = QStringLiteral("an issue to a beneficiary from no store");
      sendTogether(o, {document(6, QStringLiteral("NULL"), QStringLiteral("60")),
                       QStringLiteral("insert into tblTransDetailsItems (Trans_Header_ID, Main_Item_ID, Item_ID, Item_Quantity, "
                                      "Item_Status_ID, Item_Value) select %1, 1, %2, 1000, 0, 100").arg(key(6)).arg(kItems[h.below(2)])});
      break;
    default: {
      const long stored = ownDocument(h, withLines(QStringLiteral("6, 8, 9, 10, 14")));
      if (!stored) return nothing(QStringLiteral("no document that lowers a balance"));
      o.document = stored;
      const QString kind = scalarText(QStringLiteral("select Trans_Type from tblTransHeaders where Trans_Head_ID=%1").arg(stored));
      o.what = QStringLiteral("the balance of document %1 (kind %2) left empty").arg(stored).arg(kind);
      static const char* const lineKeys[] = {"Bank_Account_ID", "Currency_Type_ID", "Donation_Money"};
      send(o, kind == QLatin1String("8")
                  ? QStringLiteral("update tblTransDetailsMoney set %1=NULL where Trans_Details_ID=%2")
                        .arg(QString::fromLatin1(lineKeys[h.below(3)]), firstLine(stored))
                  : QStringLiteral("update tblTransHeaders set Dep_ID=NULL where Trans_Head_ID=%1").arg(stored));
    }
  }
  return o;
}

// A column a balance's rule reads, drawn from the database's own list of them
// (VWBalanceColumns: every kind and column a rule reads), left empty or put out of its range
// over a stored document of its kind: refused, or counted so that the books still agree with
// their balances. A column a later rule reads is drawn here once it joins the list.
Outcome rawListed(Hand& h) {
  struct Listed {
    QString kind, exchange, table, column, type, highest;
  };
  std::vector<Listed> list;
  // An amount the list lets be empty is read as nothing, as an amount edited to nothing is: an
  // edit of the entry's own, which the run's journal entries keep balanced, not a column left
  // out of its balance.
  for (auto rs = Conn.Execute(QStringLiteral("select Trans_Type, ExchangeType, TableName, ColumnName, MIN(ValueType), MIN(Highest) "
                                             "from VWBalanceColumns group by Trans_Type, ExchangeType, TableName, ColumnName "
                                             "having not (MIN(ValueType) = 'amount' and MAX(Refused) = 0) "
                                             "order by Trans_Type, ExchangeType, TableName, ColumnName"));
       !rs.Eof(); rs.MoveNext())
    list.push_back({rs.Fields(0).toString(), rs.Fields(1).toString(), rs.Fields(2).toString(), rs.Fields(3).toString(),
                    rs.Fields(4).toString(), rs.Fields(5).isNull() ? QString() : rs.Fields(5).toString()});
  if (list.empty()) return nothing(QStringLiteral("no column listed"));
  const Listed& l = list[h.below(static_cast<int>(list.size()))];
  const long key = ownDocument(h, withLines(l.kind));
  if (!key) return nothing(QStringLiteral("no document of kind %1").arg(l.kind));
  QString value = QStringLiteral("NULL");
  if (h.chance(30)) {
    if (l.type == QLatin1String("date")) value = QStringLiteral("'0999-06-01'");
    else if (!l.highest.isEmpty()) value = QString::number(l.highest.toInt() + 1);
    else if (l.type == QLatin1String("key")) value = QStringLiteral("987654321");
  }
  Outcome o{QStringLiteral("%1.%2 of document %3 (kind %4) set to %5").arg(l.table, l.column).arg(key).arg(l.kind, value)};
  o.document = key;
  if (l.table == QLatin1String("tblTransHeaders")) {
    send(o, QStringLiteral("update tblTransHeaders set %1=%2 where Trans_Head_ID=%3").arg(l.column, value).arg(key));
  } else {
    const QString line = scalarText(QStringLiteral("select min(Trans_Details_ID) from %1 where Trans_Header_ID=%2%3")
                                        .arg(l.table)
                                        .arg(key)
                                        .arg(l.exchange == QLatin1String("0") ? QString() : QStringLiteral(" and ExchangeType=") + l.exchange));
    if (line.isEmpty()) return nothing(QStringLiteral("no line of document %1 in %2").arg(key).arg(l.table));
    send(o, QStringLiteral("update %1 set %2=%3 where Trans_Details_ID=%4").arg(l.table, l.column, value, line));
  }
  return o;
}

// The fiscal year's start moved, which moves every custody counted from it: another start,
// a second and earlier start, or none (the first of January); taken, it leaves no custody
// counting more.
Outcome rawYearStart(Hand& h) {
  static const char* const days[] = {"01-01", "03-15", "06-01", "07-01", "07-15", "09-01", "12-31"};
  const QString day = QString::fromLatin1(days[h.below(7)]);
  Outcome o{QStringLiteral("the fiscal year's start from %1").arg(yearStartDay())};
  switch (h.below(5)) {
    case 0: sendMovingTheDay(o, {QStringLiteral("insert into TblYearAccount (YearStart) values ('2009-%1')").arg(day)}, true); break;
    case 1: sendMovingTheDay(o, {QStringLiteral("delete from TblYearAccount"),
                                 QStringLiteral("insert into TblYearAccount (YearStart) values ('2010-%1')").arg(day)}, true); break;
    case 2: sendMovingTheDay(o, {QStringLiteral("delete from TblYearAccount where YearStart <> (select max(YearStart) from TblYearAccount)")}, true); break;
    default: sendMovingTheDay(o, {QStringLiteral("update TblYearAccount set YearStart='2010-%1'").arg(day)}, true);
  }
  o.what += QStringLiteral(" to %1").arg(yearStartDay());
  return o;
}

// The day a custody counts from moved through its opening entries: an opening switched to an
// ordinary entry or an ordinary entry to an opening, an opening deleted, its lines deleted or
// moved to another entry, its custody line to another account or currency, its date moved or
// emptied.
Outcome rawOpeningDay(Hand& h) {
  const long dep = h.chance(50) ? kAdmin : kPurchases;
  const QString account =
      scalarText(QStringLiteral("select Acc_ID from tblAccounts where RltedTblID='tblDepartment/%1' and Parent_ID='010204'").arg(dep));
  if (account.isEmpty()) return nothing(QStringLiteral("no custody account"));
  const QString holding = QStringLiteral("exists (select 1 from tblTransDetailsMoney m where m.Trans_Header_ID = "
                                         "tblTransHeaders.Trans_Head_ID and m.Acc_ID = %1)").arg(account);
  const int what = h.below(8);
  const long key = ownDocument(h, QStringLiteral("tblTransHeaders where Trans_Type = %1 and %2").arg(what == 7 ? 13 : 16).arg(holding));
  if (!key) return nothing(QStringLiteral("no entry of custody account %1").arg(account));
  const QString date = scalarText(QStringLiteral("select Trans_Date from tblTransHeaders where Trans_Head_ID=%1").arg(key));
  Outcome o{QStringLiteral("entry %1 of custody account %2 dated %3").arg(key).arg(account, date)};
  o.document = key;
  const QString line = QStringLiteral("(select min(Trans_Details_ID) from tblTransDetailsMoney where Trans_Header_ID=%1 and Acc_ID=%2)")
                           .arg(key).arg(account);
  switch (what) {
    case 0: o.what += QStringLiteral(": made an ordinary entry");
      sendMovingTheDay(o, {QStringLiteral("update tblTransHeaders set Trans_Type=13 where Trans_Head_ID=%1").arg(key)}); break;
    case 1: o.what += QStringLiteral(": deleted");
      sendMovingTheDay(o, {QStringLiteral("delete from tblTransHeaders where Trans_Head_ID=%1").arg(key)}); break;
    case 2: o.what += QStringLiteral(": its lines deleted");  // both sides, so that every entry stays balanced
      sendMovingTheDay(o, {QStringLiteral("delete from tblTransDetailsMoney where Trans_Header_ID=%1").arg(key)}); break;
    case 3: {
      // An entry of one side (the run writes some) moved whole would unbalance the other.
      if (scalarText(QStringLiteral("select COUNT(*) from tblTransDetailsMoney where Trans_Header_ID=%1").arg(key)) == QLatin1String("1"))
        return nothing(QStringLiteral("an entry of one side"));
      const QString other = scalarText(QStringLiteral("select max(t.Trans_Head_ID) from tblTransHeaders t where t.Trans_Type in (13, 16) "
                                                      "and t.Trans_Head_ID <> %1 and (select COUNT(*) from tblTransDetailsMoney m "
                                                      "where m.Trans_Header_ID = t.Trans_Head_ID) <> 1").arg(key));
      if (other.isEmpty()) return nothing(QStringLiteral("no other entry"));
      o.what += QStringLiteral(": its lines moved to entry %1").arg(other);
      sendMovingTheDay(o, {QStringLiteral("update tblTransDetailsMoney set Trans_Header_ID=%1 where Trans_Header_ID=%2").arg(other).arg(key)});
      break;
    }
    case 4: o.what += QStringLiteral(": its custody line moved to another account");
      sendMovingTheDay(o, {QStringLiteral("update tblTransDetailsMoney set Acc_ID=(select min(Acc_ID) from tblAccounts where "
                                          "COALESCE(Parent_ID, '') <> '010204') where Trans_Details_ID=%1").arg(line)}); break;
    case 5: o.what += QStringLiteral(": its custody line in dollars");
      sendMovingTheDay(o, {QStringLiteral("update tblTransDetailsMoney set Currency_Type_ID=2 where Trans_Details_ID=%1").arg(line)}); break;
    case 6: {
      static const char* const moves[] = {"NULL", "'2023-07-01'", "'2024-12-31'", "'2025-06-30'", "'2025-07-01'", "'2026-01-15'",
                                          "'2026-07-01'", "'2027-07-01'"};
      const QString to = QString::fromLatin1(moves[h.below(8)]);
      o.what += QStringLiteral(": dated %1").arg(to);
      sendMovingTheDay(o, {QStringLiteral("update tblTransHeaders set Trans_Date=%1 where Trans_Head_ID=%2").arg(to).arg(key)}); break;
    }
    default: o.what += QStringLiteral(": made an opening");
      sendMovingTheDay(o, {QStringLiteral("update tblTransHeaders set Trans_Type=16 where Trans_Head_ID=%1").arg(key)});
  }
  return o;
}

// The same operation with a minus typed in front of its amounts (a rate too).
std::function<Outcome(Hand&)> negative(Outcome (*op)(Hand&)) {
  return [op](Hand& h) {
    h.minus = true;
    Outcome o = op(h);
    h.minus = false;
    return o;
  };
}

const std::vector<Operation>& allOperations() {
  static const std::vector<Operation> ops = {
      {"journal.advance", [](Hand& h) { return journalNew(h, false); }, 3},
      {"journal.giveback", [](Hand& h) { return journalNew(h, true); }},
      {"journal.edit", journalEdit},       {"journal.delete", journalDelete},
      {"spend.new", spendNew},             {"spend.edit", spendEdit},           {"spend.delete", spendDelete},
      {"transfer.new", transferNew},       {"transfer.edit", transferEdit},     {"transfer.delete", transferDelete},
      {"cheque.new", chequeNew, 2},           {"cheque.edit", chequeEdit},         {"cheque.negative", negative(chequeNew)},
      {"homespend.new", homeSpendNew},     {"homespend.edit", homeSpendEdit},   {"homespend.delete", homeSpendDelete},
      {"homespend.negative", negative(homeSpendNew)},
      {"homespend.journal", homeSpendJournal},
      {"deposit.new", depositNew, 2},         {"deposit.edit", depositEdit},
      {"voucher.new", voucherNew},         {"voucher.edit", voucherEdit},
      {"conversion.new", conversionNew},   {"conversion.edit", conversionEdit}, {"conversion.delete", conversionDelete},
      {"conversion.negative", negative(conversionNew)},
      {"issue.new", issueNew},             {"issue.edit", issueEdit},           {"issue.delete", issueDelete},
      {"addition.new", additionNew, 2},       {"addition.delete", additionDelete},
      {"deposit.cashpound", [](Hand& h) { h.cashPound = true; Outcome o = depositNew(h); h.cashPound = false; return o; }},
      {"voucher.cashpound", [](Hand& h) { h.cashPound = true; Outcome o = voucherNew(h); h.cashPound = false; return o; }},
      {"journal.opening", journalOpening},
      {"journal.dated", [](Hand& h) { return dated(h, [](Hand& d) { return journalNew(d, false); }); }},
      {"spend.dated", [](Hand& h) { return dated(h, spendNew); }},
      {"transfer.dated", [](Hand& h) { return dated(h, transferNew); }},
      {"cashpound.entry", cashPoundEntry},
      {"raw.kind", rawKind},                {"raw.accountlink", rawAccountLink}, {"raw.permit", rawPermit},
      {"raw.journalised", rawJournalised},  {"raw.onesided", rawOneSided},       {"raw.text", rawText},
      {"raw.sign", rawSign},                {"raw.conversion", rawConversion},   {"raw.oldyear", rawOldYear},
      {"raw.permitsource", rawPermitSource}, {"raw.unnamed", rawUnnamedBalance}, {"raw.yearstart", rawYearStart},
      {"raw.listed", rawListed, 2},         {"raw.openingday", rawOpeningDay, 2},
  };
  return ops;
}

// The operations a run takes: LEDGERPROP_OPS, else every one not known to find an unmended fault.
std::vector<Operation> chosenOperations() {
  const QString asked = qEnvironmentVariable("LEDGERPROP_OPS");
  const QStringList names = asked.split(u',', Qt::SkipEmptyParts);
  std::vector<Operation> chosen;
  for (const Operation& op : allOperations()) {
    const QString name = QString::fromLatin1(op.name);
    if (asked == QLatin1String("all") || (names.isEmpty() ? !kKnownUnfixed.count(name) : names.contains(name)))
      chosen.push_back(op);
  }
  return chosen;
}

// ------------------------------------------------------------------ the test

long long envNumber(const char* name, long long otherwise) {
  bool ok = false;
  const long long v = qEnvironmentVariable(name).toLongLong(&ok);
  return ok ? v : otherwise;
}

class LedgerProperty : public fenvaro::testing::DatabaseTest {
 protected:
  void SetUp() override {
    DatabaseTest::SetUp();
    startFromPreparedDatabase(QStringLiteral("test.db"));
    openDatabase(QStringLiteral("test.db"));
    db::prepare(conn());
    exec(QStringLiteral("insert into tblDepartment (Dep_ID, Dep_Code, Dep_Name, Dep_Type) values "
                        "(1, '11', 'الإدارة المالية', 1), (2, '12', 'إدارة المشتريات', 1), "
                        "(3, '21', 'دار الأمل', 2), (4, '22', 'دار الرحمة', 2)"));
    const int positions[] = {1, 8, 9, 4, 11};
    for (long dep : {kAdmin, kPurchases})
      for (int which = 1; which <= 5; ++which)
        exec(QStringLiteral("insert into tblEmployees (Emp_ID, Emp_Code, Emp_Name, Emp_Position, Dep_ID) values "
                            "(%1, '%1', 'موظف %1', %2, %3)").arg(Staff(dep, which)).arg(positions[which - 1]).arg(dep));
    for (long home : {kHopeHome, kMercyHome})
      exec(QStringLiteral("insert into tblEmployees (Emp_ID, Emp_Code, Emp_Name, Emp_Position, Dep_ID) values "
                          "(%1, '%1', 'سكرتير %1', 1, %3), (%2, '%2', 'أمين مخزن %2', 5, %3)")
               .arg(kHomeSecretary[home]).arg(kStoreKeeper[home]).arg(home));
    exec(QStringLiteral("insert into tblMsroofatType (Msroof_ID, MsroofName, MsroofType) values (901, 'أدوات مكتبية', 0)"));
    exec(QStringLiteral("insert into tblBank (Bank_ID, Bank_Code, Bank_Name) values (1, '1', 'البنك الأول'), (2, '2', 'البنك الثاني')"));
    exec(QStringLiteral("insert into tblBankBranch (BankBranch_ID, Bank_ID, BankBranch_Code, BankBranch_Name) values "
                        "(1, 1, '1', 'فرع التحرير'), (2, 2, '2', 'فرع الهرم')"));
    exec(QStringLiteral("insert into tblBankAccountNo (BankBranchAccNoID, BankBranch_ID, BankBranchAccNo) values "
                        "(1, 1, '100-200'), (2, 2, '300-400')"));
    exec(QStringLiteral("insert into tblCurrencies (Cur_ID, Cur_Name) select 2, 'دولار' where not exists "
                        "(select 1 from tblCurrencies where Cur_ID = 2)"));
    exec(QStringLiteral("insert into tblSuppClientDonator (Person_ID, Person_Code, Person_Name, IsDonator, IsBeneficary) values "
                        "(50, '5', 'متبرع', 1, 0), (60, '6', 'مستفيد', 0, 1)"));
    exec(QStringLiteral("insert into tblItems (Item_ID, Item_Code, Item_Name) values (1, '070101', 'ملابس')"));
    exec(QStringLiteral("insert into tblItemsBranched (Item_Branched_ID, Item_Branched_Code, Item_Branched_Name, Item_Main_ID, "
                        "Item_Main_Code) values (10, '070101001', 'قميص', 1, '070101'), (11, '070101002', 'بنطلون', 1, '070101')"));
    // In-kind receipts the homes' stores may take in, as the receipts' screen stores them.
    for (int n = 0; n < 12; ++n) {
      exec(QStringLiteral("insert into tblTransHeaders (Trans_Type, TreatType, Trans_Code, Trans_Date, Person_ID, Dest_ID) "
                          "values (5, 0, '%1', '2025-01-0%2', 50, %3)").arg(9001 + n).arg(1 + n % 9).arg(n % 2 ? kMercyHome : kHopeHome));
      exec(QStringLiteral("insert into tblTransDetailsItems (Trans_Header_ID, Main_Item_ID, Item_ID, Item_Quantity, Item_Status_ID, "
                          "Item_Value) values ((select max(Trans_Head_ID) from tblTransHeaders), 1, %1, %2, 0, 100)")
               .arg(kItems[(n / 2) % 2]).arg(5 + 3 * (n % 4)));
    }
    loginAdministrator();
    fenvaro::core::CurrentSecLevel = QStringLiteral("1");
    fenvaro::core::CurrentEmpID = QStringLiteral("0");
    fenvaro::custody::RegisterCustodyWindows();
    fenvaro::custody::RegisterHomeCustodyWindows();
    fenvaro::deposits::RegisterDepositWindows();
    fenvaro::stores::RegisterStoresWindows();
    gAnswers = answers.get();
    gFolder = dir.path();
  }

  // A run: `steps` steps in all, in rounds; each round every hand takes a few steps at once,
  // then the sums are made anew. Every finding fails the test with the seed, the hand, the
  // step and the hand's steps so far.
  void run(long long seed, int hands, long long steps, int stepsPerRound) {
    const std::vector<Operation> ops = chosenOperations();
    ASSERT_FALSE(ops.empty());
    QStringList left;
    for (const auto& [name, why] : kKnownUnfixed)
      if (std::none_of(ops.begin(), ops.end(), [&](const Operation& o) { return name == QLatin1String(o.name); })) left << name;
    std::printf("ledger property: seed %lld, %d hand(s), %lld steps%s\n", seed, hands, steps,
                left.isEmpty() ? "" : qPrintable(QStringLiteral(", left out: ") + left.join(u',')));
    std::fflush(stdout);
    const QString path = dir.filePath(QStringLiteral("test.db"));
    QElapsedTimer clock;
    clock.start();
    long long done = 0;
    for (int round = 0; done < steps; ++round) {
      const int each = static_cast<int>(std::min<long long>(stepsPerRound, (steps - done + hands - 1) / hands));
      Conn.Close();
      const std::vector<int> statuses = fenvaro::testing::RunCopiesAtOnce(
          hands,
          [&](int) { fenvaro::testing::OpenCopyConnection(fenvaro::testing::ConnectionStringOf(path)); },
          [&](int copy) { return hand(seed, round, copy, hands, each, ops); });
      done += static_cast<long long>(each) * hands;
      Conn = ado::Connection();
      Conn.setCommandTimeout(0);
      Conn.Open(fenvaro::testing::ConnectionStringOf(path));
      QStringList found;
      for (int copy = 0; copy < hands; ++copy) {
        QFile report(findingFile(copy));
        if (report.open(QIODevice::ReadOnly)) found << QString::fromUtf8(report.readAll());
        report.remove();
        if (statuses[copy] != 0 && !report.exists() && found.isEmpty())
          found << QStringLiteral("hand %1 of round %2 ended with %3").arg(copy).arg(round).arg(statuses[copy]);
      }
      if (found.isEmpty()) {
        const QStringList broken = brokenBalances(), apart = sumsApartFromDocuments();
        if (!broken.isEmpty() || !apart.isEmpty())
          found << QStringLiteral("after round %1 (every hand's steps are in the rounds before):\n%2\n%3")
                       .arg(round).arg(broken.join(u'\n'), apart.join(u'\n'));
      }
      if (!found.isEmpty()) {
        const QString text = QStringLiteral("seed %1, %2 hand(s), round %3:\n").arg(seed).arg(hands).arg(round) + found.join(u'\n');
        record(text);
        ADD_FAILURE() << text.toStdString();
        return;
      }
      // A long run says how far it has come, so that one stopped early still tells its steps.
      if (done / 1000 != (done - static_cast<long long>(each) * hands) / 1000) {
        std::printf("ledger property: round %d, %lld steps, nothing found, %lld s\n", round, done, clock.elapsed() / 1000);
        std::fflush(stdout);
      }
    }
    std::printf("ledger property: seed %lld, %lld steps, nothing found\n", seed, done);
    printTally(hands);
  }

  // How many steps of each operation were stored and refused (those that found nothing to
  // change are not counted), so that a run shows it tried what it says.
  void printTally(int hands) {
    std::map<QString, std::pair<int, int>> tally;
    for (int copy = 0; copy < hands; ++copy) {
      QFile steps(dir.filePath(QStringLiteral("steps-%1.txt").arg(copy)));
      if (!steps.open(QIODevice::ReadOnly)) continue;
      for (const QString& line : QString::fromUtf8(steps.readAll()).split(u'\n', Qt::SkipEmptyParts)) {
        const QStringList words = line.split(u' ');
        if (words.size() < 2 || !line.startsWith(u'r')) continue;
        auto& [stored, refused] = tally[words[1]];
        (line.endsWith(QStringLiteral(": stored")) ? stored : refused)++;
      }
    }
    if (qEnvironmentVariableIsSet("LEDGERPROP_VERBOSE"))
      for (int copy = 0; copy < hands; ++copy) {
        QFile steps(dir.filePath(QStringLiteral("steps-%1.txt").arg(copy)));
        if (steps.open(QIODevice::ReadOnly)) std::printf("hand %d:\n%s\n", copy, steps.readAll().constData());
      }
    for (const auto& [name, counts] : tally)
      std::printf("  %-20s %6d stored %6d refused\n", qPrintable(name), counts.first, counts.second);
    std::fflush(stdout);
  }

  QString findingFile(int copy) { return dir.filePath(QStringLiteral("finding-%1.txt").arg(copy)); }

  static void record(const QString& text) {
    const QString log = qEnvironmentVariable("LEDGERPROP_LOG");
    if (log.isEmpty()) return;
    QFile f(log);
    if (f.open(QIODevice::Append)) f.write((text + QStringLiteral("\n----\n")).toUtf8());
  }

  // One hand's steps of a round, in its own copy of the program. 0 when nothing was found.
  int hand(long long seed, int round, int copy, int hands, int steps, const std::vector<Operation>& ops) {
    Hand h;
    h.copy = copy;
    h.hands = hands;
    h.round = round;
    h.seed = seed;
    h.rnd.seed(static_cast<quint32>(seed * 1000003 + round * 101 + copy));
    QFile stepsSoFar(dir.filePath(QStringLiteral("steps-%1.txt").arg(copy)));
    if (stepsSoFar.open(QIODevice::ReadOnly)) h.log = QString::fromUtf8(stepsSoFar.readAll()).split(u'\n', Qt::SkipEmptyParts);
    stepsSoFar.close();
    auto fail = [&](const QString& why) {
      QFile f(findingFile(copy));
      if (f.open(QIODevice::WriteOnly))
        f.write(QStringLiteral("hand %1, step %2: %3\nrepro: the step%4\n  %5\nits steps:\n%6\n")
                    .arg(copy)
                    .arg(h.log.size())
                    .arg(why,
                         gBefore.isEmpty() ? QString() : QStringLiteral(", on the document's rows\n    ") + gBefore.join(QStringLiteral("\n    ")),
                         h.log.isEmpty() ? QString() : h.log.last(), h.log.join(u'\n'))
                    .toUtf8());
      return 1;
    };
    auto keep = [&] {
      if (stepsSoFar.open(QIODevice::WriteOnly)) stepsSoFar.write(h.log.join(u'\n').toUtf8());
      stepsSoFar.close();
    };
    for (int s = 0; s < steps; ++s) {
      int total = 0;
      for (const Operation& o : ops) total += o.weight;
      int at = h.below(total);
      size_t chosen = 0;
      while (at >= ops[chosen].weight) at -= ops[chosen++].weight;
      const Operation& op = ops[chosen];
      const QStringList before = hands == 1 ? wholeBooks() : QStringList();
      gBefore.clear();
      Outcome o;
      QElapsedTimer clock;
      clock.start();
      try {
        o = op.run(h);
      } catch (const std::exception& e) {
        h.log << QStringLiteral("r%1 %2: threw %3").arg(round).arg(QString::fromLatin1(op.name), QString::fromUtf8(e.what()));
        keep();
        return fail(QStringLiteral("%1 threw: %2").arg(QString::fromLatin1(op.name), QString::fromUtf8(e.what())));
      }
      const qint64 operationMs = clock.restart();
      if (o.skipped) continue;
      h.log << QStringLiteral("r%1 %2 %3: %4").arg(round).arg(QString::fromLatin1(op.name), o.what,
                                                                 o.stored ? QStringLiteral("stored") : QStringLiteral("refused \"%1\"").arg(o.said)) +
                 o.sent;
      if (fenvaro::core::Conn.InTransaction()) {
        keep();
        return fail(QStringLiteral("the save left a transaction open"));
      }
      // A refused save leaves the books as they were: the document's own rows and everything
      // else, checked when the hand works alone; several hands are held to the balances and
      // the running sums below.
      if (!o.stored) {
        if (hands == 1 && wholeBooks() != before) {
          keep();
          return fail(QStringLiteral("a refused %1 changed the books").arg(QString::fromLatin1(op.name)));
        }
        // Only alone: with several hands, another hand's stored step may change the same
        // document between the snapshot and the refusal (handing it over to the journal is
        // the very reason an edit is refused), and the difference is not this save's.
        if (hands == 1 && o.document && documentRows(o.document, o.cheque) != gBefore) {
          keep();
          return fail(QStringLiteral("a refused %1 changed its document %2").arg(QString::fromLatin1(op.name)).arg(o.document));
        }
      }
      if (!o.broke.isEmpty()) {
        keep();
        return fail(QStringLiteral("%1 was taken: %2").arg(QString::fromLatin1(op.name), o.broke));
      }
      if (o.twice) {
        keep();
        return fail(QStringLiteral("%1 handed over to the journal a second time").arg(o.what));
      }
      const QStringList changed = handedOverChanged();
      if (!changed.isEmpty()) {
        keep();
        return fail(QStringLiteral("after %1:\n%2").arg(QString::fromLatin1(op.name), changed.join(u'\n')));
      }
      QElapsedTimer rules;
      rules.start();
      const QStringList broken = brokenBalances();
      const qint64 rulesMs = rules.elapsed();
      if (!broken.isEmpty()) {
        keep();
        return fail(QStringLiteral("a rule broken after %1%2:\n%3")
                        .arg(QString::fromLatin1(op.name), hands == 1 ? QString() : QStringLiteral(" (or another hand's step meanwhile)"),
                             broken.join(u'\n')));
      }
      if (hands == 1) {
        const QStringList apart = sumsApartFromDocuments();
        if (!apart.isEmpty()) {
          keep();
          return fail(QStringLiteral("running sums apart from the documents after %1:\n%2").arg(QString::fromLatin1(op.name), apart.join(u'\n')));
        }
      }
      if (qEnvironmentVariableIsSet("LEDGERPROP_VERBOSE"))
        h.log.last() += QStringLiteral(" [%1 ms, checks %2 ms, of them the rules %3 ms]").arg(operationMs).arg(clock.elapsed()).arg(rulesMs);
    }
    keep();
    return 0;
  }
};

// One copy of the program alone: every step checked against the whole books, the history the
// same every run of the seed.
TEST_F(LedgerProperty, OneHandKeepsTheBooks) {
  const long long seed = envNumber("LEDGERPROP_SEED", 20261214);
  run(seed, 1, envNumber("LEDGERPROP_STEPS", 40), 40);
}

// Two to eight copies at once.
TEST_F(LedgerProperty, SeveralHandsAtOnceKeepTheBooks) {
  const long long seed = envNumber("LEDGERPROP_SEED", 1214);
  const int hands = static_cast<int>(envNumber("LEDGERPROP_HANDS", 2 + seed % 7));
  run(seed, hands, envNumber("LEDGERPROP_STEPS", 120), static_cast<int>(envNumber("LEDGERPROP_ROUND", 20)));
}

// Writes a user could send past the screens with the balance they lower left unnamed, or
// taking goods in from no receipt or transfer: each refused as a whole for the user who sends
// it (on the server as that user's own role: home 3's clerk, whose screens are receipts, donors
// and the store's permits, its manager, and user 1), after the same user's sound write of the same shape is
// taken; the books then hold every rule.
TEST_F(LedgerProperty, WritesNamingNoBalanceOrNoSourceAreRefusedForEachUser) {
  exec(QStringLiteral("insert into tblUsers (User_ID, User_Name, User_Password, Sec_Level, Dep_ID) values "
                      "(3, N'كاتب دار الأمل', '1234', 3, 3), (6, N'مدير دار الأمل', '1234', 2, 3)"));
  exec(QStringLiteral("insert into tblJunkUsersScreens (User_ID, ScreenID, Log_IN, NewRec, EditRec, DeleteRec, PrintRec, FindRec, "
                      "Auth_Dep) select u.User_ID, s.ScreenID, 1, 1, 1, 0, 1, 1, 0 from tblUsers u, tblAppScreen s "
                      "where u.User_ID in (3, 6) and s.ScreenID in (5, 21, 28)"));
  // Home 3's receipts; the first taken into its store, from which one piece went to a
  // beneficiary. Department 1's custody: 100 advanced in August 2025, carried by an opening
  // entry of 1 June 2026 (of the fiscal year from 1 July 2025), 60 spent since.
  std::vector<QString> receipts;
  for (auto rs = Conn.Execute(QStringLiteral("select Trans_Head_ID from tblTransHeaders where Trans_Type = 5 and Dest_ID = %1 "
                                             "order by Trans_Head_ID").arg(kHopeHome));
       !rs.Eof(); rs.MoveNext())
    receipts.push_back(rs.Fields(0).Value().toString());
  ASSERT_GE(receipts.size(), 5u);
  const auto permitOf = [](const QString& code, const QString& source, const QString& giver, int treat) {
    const QString permit = QStringLiteral("(select max(Trans_Head_ID) from tblTransHeaders where Trans_Type = 7 and Trans_Code = '%1')").arg(code);
    return QStringList{
        QStringLiteral("insert into tblTransHeaders (Trans_Type, Trans_Code, Trans_Date, Dest_ID, Dep_ID, TreatType, Trans_Head_ID_Child) "
                       "values (7, '%1', '2026-06-10', %2, %3, %4, %5)").arg(code).arg(kHopeHome).arg(giver).arg(treat).arg(source),
        QStringLiteral("insert into tblTransDetailsItems (Trans_Header_ID, Main_Item_ID, Item_ID, Item_Quantity, Item_Status_ID, Item_Value) "
                       "select %1, Main_Item_ID, Item_ID, Item_Quantity, Item_Status_ID, Item_Value from tblTransDetailsItems "
                       "where Trans_Header_ID = %2").arg(permit, source)};
  };
  const QString custody = QStringLiteral("(select Acc_ID from tblAccounts where RltedTblID = 'tblDepartment/%1' and Parent_ID = '010204')").arg(kAdmin);
  const QString revenue = QStringLiteral("(select min(Acc_ID) from VWLastAccountName where Acc_Code like '0101%' and Acc_Code not like '010204%')");
  const QStringList books = {
      permitOf(QStringLiteral("81000"), receipts[0], QStringLiteral("NULL"), 0).join(u'\x1f'),
      QStringLiteral("insert into tblTransHeaders (Trans_Type, Trans_Code, Trans_Date, Dep_ID, Dest_ID, TreatType) values "
                     "(6, '81001', '2026-06-11', %1, 60, 0)").arg(kHopeHome),
      QStringLiteral("insert into tblTransDetailsItems (Trans_Header_ID, Main_Item_ID, Item_ID, Item_Quantity, Item_Status_ID, Item_Value) "
                     "select max(Trans_Head_ID), 1, %1, 1, 0, 100 from tblTransHeaders where Trans_Type = 6 and Trans_Code = '81001'")
          .arg(scalarText(QStringLiteral("select min(Item_ID) from tblTransDetailsItems where Trans_Header_ID = %1").arg(receipts[0]))),
      QStringLiteral("insert into tblTransHeaders (Trans_Type, Trans_Code, Trans_Date, MoneyType) values (13, '81002', '2025-08-01', 1), "
                     "(16, '81003', '2026-06-01', 2)"),
      QStringLiteral("insert into tblTransDetailsMoney (Trans_Header_ID, Acc_ID, Acc_Type, Donation_Money, Currency_Type_ID) select "
                     "h.Trans_Head_ID, %1, 1, CASE WHEN h.Trans_Type = 13 THEN 100 ELSE 0 END, 1 from tblTransHeaders h where "
                     "h.Trans_Code in ('81002', '81003') and h.Trans_Type in (13, 16)").arg(custody),
      QStringLiteral("insert into tblTransDetailsMoney (Trans_Header_ID, Acc_ID, Acc_Type, Donation_Money, Currency_Type_ID) select "
                     "max(Trans_Head_ID), %1, 0, 100, 1 from tblTransHeaders where Trans_Code = '81002' and Trans_Type = 13").arg(revenue),
      QStringLiteral("insert into tblTransHeaders (Trans_Type, Trans_Code, Trans_Date, Dep_ID) values (9, '81004', '2026-06-02', %1)").arg(kAdmin),
      QStringLiteral("insert into tblTransDetailsMoney (Trans_Header_ID, Donation_Money, Msroof_ID) select max(Trans_Head_ID), 60, 901 "
                     "from tblTransHeaders where Trans_Type = 9 and Trans_Code = '81004'")};
  fixture().BeginTrans();
  for (const QString& sql : books)
    for (const QString& statement : sql.split(u'\x1f')) exec(statement);
  fixture().CommitTrans();
  ASSERT_EQ(text(QStringLiteral("select CAST(Units AS BIGINT) from VWCustodyMoney where Dep_ID = %1").arg(kAdmin)), QStringLiteral("400000"));

  const QString permit = scalarText(QStringLiteral("select Trans_Head_ID from tblTransHeaders where Trans_Type = 7 and Trans_Code = '81000'"));
  const QString issue = scalarText(QStringLiteral("select Trans_Head_ID from tblTransHeaders where Trans_Type = 6 and Trans_Code = '81001'"));
  const auto document = [](int kind, const QString& code, const QString& dep, const QString& dest) {
    return QStringLiteral("insert into tblTransHeaders (Trans_Type, Trans_Code, Trans_Date, Dep_ID, Dest_ID) values (%1, '%2', '2026-06-12', %3, %4)")
        .arg(kind).arg(code, dep, dest);
  };
  const auto moneyLine = [](int kind, const QString& code, const QString& amount, const QString& account, const QString& currency) {
    return QStringLiteral("insert into tblTransDetailsMoney (Trans_Header_ID, Donation_Money, Bank_Account_ID, Currency_Type_ID, Msroof_ID, "
                          "Cheq_No) select max(Trans_Head_ID), %1, %2, %3, 901, '%4' from tblTransHeaders where Trans_Type = %5 "
                          "and Trans_Code = '%4'").arg(amount, account, currency, code).arg(kind);
  };
  const QString none = QStringLiteral("NULL"), admin = QString::number(kAdmin), purchases = QString::number(kPurchases);
  struct Case {
    long user;
    const char* what;
    QStringList statements;
    bool refused;
  };
  const Case cases[] = {
      {3, "the clerk takes a receipt of her home into its store", permitOf(QStringLiteral("81010"), receipts[1], none, 0), false},
      {3, "the clerk takes in goods from no source",
       {permitOf(QStringLiteral("81011"), none, none, 0).at(0),
        QStringLiteral("insert into tblTransDetailsItems (Trans_Header_ID, Main_Item_ID, Item_ID, Item_Quantity, Item_Status_ID, Item_Value) "
                       "select max(Trans_Head_ID), 1, %1, 1000, 0, 100 from tblTransHeaders where Trans_Type = 7 and Trans_Code = '81011'").arg(kItems[0])},
       true},
      {3, "the clerk takes in a permit that names itself",
       {permitOf(QStringLiteral("81012"), none, none, 0).at(0),
        QStringLiteral("update tblTransHeaders set Trans_Head_ID_Child = Trans_Head_ID where Trans_Type = 7 and Trans_Code = '81012'"),
        QStringLiteral("insert into tblTransDetailsItems (Trans_Header_ID, Main_Item_ID, Item_ID, Item_Quantity, Item_Status_ID, Item_Value) "
                       "select max(Trans_Head_ID), 1, %1, 1000, 0, 100 from tblTransHeaders where Trans_Type = 7 and Trans_Code = '81012'").arg(kItems[0])},
       true},
      {3, "the clerk takes in the issue to a beneficiary", permitOf(QStringLiteral("81013"), issue, none, 0), true},
      {3, "the clerk names home 4 as the giver of a receipt", permitOf(QStringLiteral("81014"), receipts[4], QString::number(kMercyHome), 2), true},
      {6, "the manager takes a receipt of his home into its store", permitOf(QStringLiteral("81020"), receipts[2], none, 0), false},
      {6, "the manager takes in another permit", permitOf(QStringLiteral("81021"), permit, none, 0), true},
      {1, "user 1 takes a receipt into home 3's store", permitOf(QStringLiteral("81030"), receipts[3], none, 0), false},
      {1, "user 1 takes in a supply order raised with the permit",
       QStringList{document(12, QStringLiteral("81031"), none, QString::number(kHopeHome)),
                   QStringLiteral("insert into tblTransDetailsItems (Trans_Header_ID, Main_Item_ID, Item_ID, Item_Quantity, Item_Status_ID, "
                                  "Item_Value) select max(Trans_Head_ID), 1, %1, 1000, 0, 100 from tblTransHeaders where Trans_Type = 12 "
                                  "and Trans_Code = '81031'").arg(kItems[0])} +
           permitOf(QStringLiteral("81032"), QStringLiteral("(select max(Trans_Head_ID) from tblTransHeaders where Trans_Type = 12 and "
                                                            "Trans_Code = '81031')"), none, 0),
       true},
      {1, "user 1 transfers 10 from department 1's safe", {document(14, QStringLiteral("81033"), admin, purchases),
                                                           moneyLine(14, QStringLiteral("81033"), QStringLiteral("10"), none, none)}, false},
      {1, "user 1 transfers from no safe", {document(14, QStringLiteral("81034"), none, purchases),
                                            moneyLine(14, QStringLiteral("81034"), QStringLiteral("1000000"), none, none)}, true},
      {1, "user 1 spends 10 of department 1's custody", {document(9, QStringLiteral("81035"), admin, none),
                                                         moneyLine(9, QStringLiteral("81035"), QStringLiteral("10"), none, none)}, false},
      {1, "user 1 spends with no department", {document(9, QStringLiteral("81036"), none, none),
                                               moneyLine(9, QStringLiteral("81036"), QStringLiteral("1000000"), none, none)}, true},
      {1, "user 1 spends with no home", {document(10, QStringLiteral("81037"), none, none),
                                         moneyLine(10, QStringLiteral("81037"), QStringLiteral("1000000"), none, none)}, true},
      {1, "user 1 writes a cheque of no currency", {document(8, QStringLiteral("81038"), none, none),
                                                    moneyLine(8, QStringLiteral("81038"), QStringLiteral("1000000"), QStringLiteral("1"), none)}, true},
      {1, "user 1 writes a cheque of no account", {document(8, QStringLiteral("81039"), none, none),
                                                   moneyLine(8, QStringLiteral("81039"), QStringLiteral("1000000"), none, QStringLiteral("1"))}, true},
      {1, "user 1 writes a cheque of no amount", {document(8, QStringLiteral("81040"), none, none),
                                                  moneyLine(8, QStringLiteral("81040"), none, QStringLiteral("1"), QStringLiteral("1"))}, true},
      {1, "user 1 issues goods to a beneficiary from no store",
       {QStringLiteral("insert into tblTransHeaders (Trans_Type, Trans_Code, Trans_Date, Dep_ID, Dest_ID, TreatType) values "
                       "(6, '81041', '2026-06-12', NULL, 60, 0)"),
                                                QStringLiteral("insert into tblTransDetailsItems (Trans_Header_ID, Main_Item_ID, Item_ID, "
                                                               "Item_Quantity, Item_Status_ID, Item_Value) select max(Trans_Head_ID), 1, %1, 1000, "
                                                               "0, 100 from tblTransHeaders where Trans_Type = 6 and Trans_Code = '81041'").arg(kItems[0])},
       true},
      // The custody's opening moves within its fiscal year, never into the next, which would
      // close the year it carried.
      {1, "user 1 moves the custody's opening within its fiscal year",
       {QStringLiteral("update tblTransHeaders set Trans_Date = '2026-06-30' where Trans_Type = 16 and Trans_Code = '81003'"),
        QStringLiteral("update tblTransHeaders set Trans_Date = '2026-06-01' where Trans_Type = 16 and Trans_Code = '81003'")}, false},
      {1, "user 1 moves the custody's opening into the next fiscal year",
       {QStringLiteral("update tblTransHeaders set Trans_Date = '2026-07-01' where Trans_Type = 16 and Trans_Code = '81003'")}, true},
      // From 1 June the August advance falls before the opening's fiscal year: the custody
      // would hold the spending alone.
      {1, "user 1 starts the fiscal year on 1 June", {QStringLiteral("update TblYearAccount set YearStart = '2010-06-01'")}, true},
      {1, "user 1 starts the fiscal year on 1 August", {QStringLiteral("update TblYearAccount set YearStart = '2010-08-01'")}, false},
  };
  // Each user logs in to this database as the program does.
  fenvaro::core::ConnStr = fenvaro::testing::ConnectionStringOf(dir.filePath(QStringLiteral("test.db")));
  long as = 0;
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    if (c.user != as) {
      ASSERT_TRUE(fenvaro::testing::ReopenAsUsersRole(c.user));
      as = c.user;
    }
    const QStringList before = wholeBooks();
    QString refusal;
    try {
      Conn.BeginTrans();
      for (const QString& sql : c.statements) Conn.Execute(sql);
      Conn.CommitTrans();
    } catch (const ado::Error& e) {
      if (Conn.InTransaction()) Conn.RollbackTrans();
      refusal = e.description();
      EXPECT_EQ(e.number(), ado::hr::IntegrityViolation) << refusal.toStdString();
    }
    EXPECT_EQ(!refusal.isEmpty(), c.refused) << refusal.toStdString();
    if (c.refused) {
      EXPECT_EQ(wholeBooks(), before);
    }
  }
  ASSERT_TRUE(fenvaro::testing::ReopenAsUsersRole(1));
  EXPECT_EQ(brokenBalances(), QStringList());
  EXPECT_EQ(text(QStringLiteral("select CAST(Units AS BIGINT) from VWCustodyMoney where Dep_ID = %1").arg(kAdmin)), QStringLiteral("200000"));
}

// Each balance a save is refused by is named as its screens name it, with what it holds: a
// home's committee of a year, a department's custody, and a bank account's balance in the
// currency refused (an account holds one per currency), whichever screen refuses it, the
// same minute.
TEST_F(LedgerProperty, EachRefusalNamesItsOwnBalance) {
  // The committee of دار الأمل for 2026 holds 7,329.50 (a cheque); the custody of الإدارة
  // المالية 3,000 (advanced through the journal); account 100-200 14,500 pounds and 350 dollars.
  auto& cheque = screen<fenvaro::custody::frmDarDebits>();
  cheque.CmdNew_Click();
  cheque.txtchecksNo.SetText(QStringLiteral("5501"));
  cheque.txtChecksValue.SetText(QStringLiteral("7,329.50"));
  cheque.DCombHome.SetBoundText(QString::number(kHopeHome));
  cheque.DcBankNames.SetBoundText(QStringLiteral("1"));
  cheque.dcBankBranchesName.SetBoundText(QStringLiteral("1"));
  cheque.dtChecksDate.SetValue(QDate(2026, 3, 1));
  gAnswers->Clear();
  cheque.CmdSave_Click();
  ASSERT_EQ(lastSaid(), kSaved);
  const QString other = cashAccount();
  const auto entry = [&](const QString& debit, const QString& credit, const QString& value) {
    auto& f = screen<fenvaro::ledger::FrmDaily>();
    f.CmdNew_Click();
    saveEntry(f, debit, credit, value);
    const QString said = lastSaid();
    if (f.TxtModFlag.Text() == QLatin1String("E")) f.CmdUndo_Click();
    return said;
  };
  ASSERT_EQ(entry(custodyCode(kAdmin), other, QStringLiteral("3000")), kSaved);
  for (const auto& [currency, amount] : {std::pair{1L, "14500"}, std::pair{2L, "350"}}) {
    fenvaro::banks::DepositReceipt r;
    r.date = QDate(2026, 3, 1);
    r.home = kHopeHome;
    r.depositor = kHomeSecretary[kHopeHome];
    r.bank = r.branch = r.account = 1;
    r.currency = currency;
    r.amount = money(QString::fromLatin1(amount)).value_or(vb::Currency());
    r.userId = QStringLiteral("1");
    fenvaro::banks::SaveDepositReceipt(Conn, r);
  }
  const QString pound = scalarText(QStringLiteral("select Cur_Name from tblCurrencies where Cur_ID = 1"));
  const QString dollar = scalarText(QStringLiteral("select Cur_Name from tblCurrencies where Cur_ID = 2"));
  ASSERT_FALSE(pound.isEmpty());
  ASSERT_FALSE(dollar.isEmpty());

  const auto voucher = [&](long currency, const char* amount) {
    fenvaro::banks::ChequeVoucher v;
    v.code = 7001;
    v.date = QDate(2026, 5, 1);
    v.payeeKind = 0;
    v.payee = kHopeHome;
    v.receiver = kHomeSecretary[kHopeHome];
    v.bank = v.branch = v.account = 1;
    v.currency = currency;
    v.userId = QStringLiteral("1");
    fenvaro::banks::ChequeLine line;
    line.value = money(QString::fromLatin1(amount)).value_or(vb::Currency());
    line.cheqNo = QStringLiteral("700100");
    line.earnDate = v.date;
    line.msroofId = 901;
    v.lines.push_back(line);
    return fenvaro::banks::SaveChequeVoucher(Conn, v).refusal;
  };
  const QString bankWords = QStringLiteral("عفوا لا يسمح بإجراء سحب هذا المبلغ\r\n من حساب البنك لأن الرصيد لا يسمح \r\n");
  const struct {
    const char* what;
    std::function<QString()> save;
    QString said;
  } cases[] = {
      {"a home's spending permission over its committee's balance",
       [&] {
         auto& f = browsing<fenvaro::custody::FrmPermisionSafeSpendHome>();
         f.cmdNew_Click();
         f.DCombHome.SetBoundText(QString::number(kHopeHome));
         f.DCEmp.SetBoundText(QString::number(kHomeSecretary[kHopeHome]));
         f.DTDate.SetValue(QDate(2026, 5, 1));
         homeLines(f, {QStringLiteral("8000")}, expenseAccount());
         return saveOn(f, {}).said;
       },
       QStringLiteral("عفوا رصيد العهدة لايسمح بصرف هذا المبلغ\r\nرصيد لجنة دار الأمل لسنة 2026 : 7,329.50")},
      {"a department's spending permission over its custody",
       [&] {
         auto& f = screen<fenvaro::custody::FrmPermisionSafeSpendDep>();
         if (f.TxtModFlag.Text() != QLatin1String("N")) f.cmdNew_Click();
         spender(f, kAdmin);
         spendLines(f, {QStringLiteral("3500")});
         return saveOn(f, {}).said;
       },
       QStringLiteral("عفوا رصيد الخزينة لا يسمح بخصم هذا المبلغ\r\nرصيد عهدة الإدارة المالية : 3,000.00")},
      {"a journal entry taking more back from the custody than it holds",
       [&] { return entry(other, custodyCode(kAdmin), QStringLiteral("5000")); },
       QStringLiteral("عفوا رصيد العهدة لايسمح بصرف هذا المبلغ\r\nرصيد عهدة الإدارة المالية : 3,000.00")},
      {"a conversion of more dollars than the account holds",
       [&] {
         auto& f = browsing<fenvaro::deposits::FrmMoneyExchange>();
         f.cmdNew_Click();
         f.DCBankName.SetBoundText(QStringLiteral("1"));
         f.DCombBankBranch.SetBoundText(QStringLiteral("1"));
         f.DCBankAccount.SetBoundText(QStringLiteral("1"));
         f.DCombCurrency.SetBoundText(QStringLiteral("2"));
         f.TxtValue.SetText(QStringLiteral("400"));
         f.TxtExchang.SetText(QStringLiteral("30"));
         return saveOn(f, {}).said;
       },
       QStringLiteral("عفوا الرصيد الحالى لا يسمح بتحويل كل هذ المبلغ\r\nرصيد حساب البنك 100-200 : 350.00 ") + dollar},
      {"a voucher of more pounds than the account holds", [&] { return voucher(1, "20000"); },
       bankWords + QStringLiteral("رصيد حساب البنك 100-200 : 14,500.00 ") + pound},
      {"a voucher of more dollars than the account holds", [&] { return voucher(2, "500"); },
       bankWords + QStringLiteral("رصيد حساب البنك 100-200 : 350.00 ") + dollar},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    EXPECT_EQ(c.save(), c.said);
  }
  EXPECT_EQ(brokenBalances(), QStringList());
}

}  // namespace
