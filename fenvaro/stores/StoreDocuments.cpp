#include "StoreDocuments.h"

#include <ado/ado.h>
#include <ado/quote.h>

#include <algorithm>
#include <tuple>
#include <utility>

#include "Amounts.h"
#include "DataEntryScreen.h"
#include "ModDataBase.h"
#include "StoredValues.h"
#include "VoucherCodes.h"

namespace fenvaro::stores {

namespace {

using core::AmountOrNull;
using core::KeyOrNull;
using core::TextOrNull;

vb::Variant OptionalOrNull(const std::optional<long>& key) {
  return key ? vb::Variant(static_cast<long long>(*key)) : vb::Variant(vb::Null);
}

vb::Currency AsQuantity(const vb::Variant& v) {
  if (v.isNull() || v.isEmpty()) return vb::Currency{};
  return vb::Currency::fromDouble(v.toDouble()).value_or(vb::Currency{});
}

// What a store holds of a sub-item, as the stock window shows it; nothing for no row.
vb::Currency StockOf(long store, long item) {
  ado::Recordset rs = core::Conn.Execute(
      QStringLiteral("select Item_Total from VWStoreItems where Dest_ID=%1 AND Item_ID=%2").arg(store).arg(item));
  return rs.Eof() ? vb::Currency{} : AsQuantity(rs("Item_Total").Value());
}

// What a stored issue took of a sub-item from that store (nothing when it left another).
vb::Currency TakenBy(long issueKey, long store, long item) {
  if (issueKey == 0) return {};
  ado::Recordset rs = core::Conn.Execute(
      QStringLiteral("select sum(l.Item_Quantity) as q from tblTransDetailsItems l "
                     "inner join tblTransHeaders h on h.Trans_Head_ID = l.Trans_Header_ID "
                     "where h.Trans_Head_ID=%1 and h.Trans_Type=6 and h.Dep_ID=%2 and l.Item_ID=%3")
          .arg(issueKey)
          .arg(store)
          .arg(item));
  return rs.Eof() ? vb::Currency{} : AsQuantity(rs("q").Value());
}

// The sub-items of the lines in the order they first appear, each with its quantity over
// the whole document.
std::vector<std::pair<long, vb::Currency>> AskedPerItem(const std::vector<ItemLine>& lines) {
  std::vector<std::pair<long, vb::Currency>> asked;
  for (const ItemLine& line : lines) {
    const long item = line.item;
    if (item == 0) continue;
    const vb::Currency q = line.quantity.value_or(vb::Currency{});
    auto it = std::find_if(asked.begin(), asked.end(), [&](const auto& p) { return p.first == item; });
    if (it == asked.end())
      asked.emplace_back(item, q);
    else
      it->second += q;
  }
  return asked;
}

ado::Recordset OpenForWrite(const QString& sql) {
  ado::Recordset rs;
  rs.Open(sql, core::Conn, ado::adOpenKeyset, ado::adLockPessimistic, ado::adCmdText);
  return rs;
}

// The header row of a document: a new one added, a stored one found by its key.
ado::Recordset HeaderRow(long key) {
  ado::Recordset rs = OpenForWrite(QStringLiteral("select * from tblTransHeaders where Trans_Head_ID=%1").arg(key));
  if (key == 0) {
    rs.AddNew();
  } else if (rs.Eof()) {
    throw ado::Error(ado::hr::RowNotFound, QStringLiteral("Row cannot be located for updating."));
  }
  return rs;
}

// The one row of a people table for the document, made when missing.
ado::Recordset PeopleRow(const char* table, long key) {
  ado::Recordset rs =
      OpenForWrite(QStringLiteral("select * from %1 where Trans_Header_ID=%2").arg(QString::fromLatin1(table)).arg(key));
  if (rs.Eof()) {
    rs.AddNew();
    rs("Trans_Header_ID") = vb::Variant(static_cast<long long>(key));
  }
  return rs;
}

// Appends the lines of a document through a recordset over its own lines alone.
void AppendLines(long key, const std::vector<ItemLine>& lines, bool withUnitAndNotes) {
  ado::Recordset rs = OpenForWrite(QStringLiteral("select * from tblTransDetailsItems where Trans_Header_ID=%1").arg(key));
  for (const ItemLine& line : lines) {
    rs.AddNew();
    rs("Trans_Header_ID") = vb::Variant(static_cast<long long>(key));
    rs("Main_Item_ID") = KeyOrNull(line.mainItem);
    rs("Item_ID") = KeyOrNull(line.item);
    rs("Item_Quantity") = AmountOrNull(line.quantity);
    rs("Item_Status_ID") = OptionalOrNull(line.status);
    rs("Item_Value") = AmountOrNull(line.value);
    if (withUnitAndNotes) {
      rs("Item_Unit_ID") = OptionalOrNull(line.unit);
      rs("Notes") = TextOrNull(line.notes);
    }
    rs("ItmGiverAcc_ID") = vb::Variant(vb::Null);
    rs("ItmReciverAcc_ID") = vb::Variant(vb::Null);
    rs.Update();
  }
}

// What a guarded save answers the screen: the stored key once saved, else the refusal.
SaveOutcome Outcome(const core::GuardedSave& saved, long key, long ownKey) {
  SaveOutcome out;
  out.saved = saved.saved;
  out.key = saved.saved ? key : ownKey;
  out.refusal = saved.refusal;
  return out;
}

long KeyOf(ado::Recordset& rs) { return static_cast<long>(rs("Trans_Head_ID").Value().toLongLong()); }

// A guarded save's failure as the screen reports it: the database's refusal of linked
// rows (a permit whose items have left the store) with its own message.
SaveOutcome Failed(const std::exception& e) {
  SaveOutcome out;
  out.refusal = dataentry::text::SaveFailed;
  if (const auto* error = dynamic_cast<const ado::Error*>(&e); error && ado::isIntegrityViolation(error->number()))
    out.refusal = dataentry::text::Linked;
  return out;
}

// Whether `e` is the stock rule's refusal of a write that takes more of a sub-item out of a
// store than it holds.
bool StockRuleRefused(const std::exception& e) {
  const auto* error = dynamic_cast<const ado::Error*>(&e);
  return error && ado::isIntegrityViolation(error->number()) &&
         error->description().contains(QLatin1String("a store cannot give more of a sub-item than it holds"));
}

// Whether the permit takes its source in now: a new permit, or a stored one that named
// another. A source a stored permit already took in is fixed since (the database refuses
// its change), so what the permit holds of it stands.
bool TakesInAnew(const Addition& permit) {
  if (permit.key == 0) return true;
  ado::Recordset rs = core::Conn.Execute(
      QStringLiteral("select Trans_Head_ID_Child from tblTransHeaders where Trans_Head_ID=%1").arg(permit.key));
  return rs.Eof() || rs.Fields(0).Value().isNull() || rs.Fields(0).Value().toLongLong() != permit.source;
}

}  // namespace

long FindSourceDocument(const QString& code) {
  const QString c = code.trimmed();
  if (c.isEmpty() || core::Conn.State() != ado::adStateOpen) return 0;
  try {
    ado::Recordset rs = core::Conn.Execute(
        QStringLiteral("select Trans_Head_ID from tblTransHeaders where "
                       "((Trans_Type=5 and (TreatType is null or TreatType=0 or TreatType=2)) or "
                       "(Trans_Type=6 and TreatType=2)) and Trans_Code=%1 order by Trans_Head_ID")
            .arg(ado::sqlText(c)));
    return rs.Eof() ? 0 : static_cast<long>(rs.Fields(0).Value().toLongLong());
  } catch (const std::exception&) {
    return 0;
  }
}

bool IsSourceDocumentFree(long source, long ownKey) {
  ado::Recordset rs = core::Conn.Execute(
      QStringLiteral("select count(*) from tblTransHeaders where Trans_Type=7 and Trans_Head_ID_Child=%1 and Trans_Head_ID<>%2")
          .arg(source)
          .arg(ownKey));
  return !rs.Eof() && rs.Fields(0).Value().toLongLong() == 0;
}

bool IsTakenIn(long key) {
  if (key == 0) return false;
  ado::Recordset rs = core::Conn.Execute(
      QStringLiteral("select count(*) from tblTransHeaders where Trans_Type=7 and Trans_Head_ID_Child=%1").arg(key));
  return rs.Eof() || rs.Fields(0).Value().toLongLong() > 0;
}

std::vector<ItemLine> SourceDocumentLines(long source) {
  std::vector<ItemLine> lines;
  ado::Recordset rs = core::Conn.Execute(
      QStringLiteral("select Main_Item_ID, Item_ID, Item_Quantity, Item_Status_ID, Item_Value from tblTransDetailsItems "
                     "where Trans_Header_ID=%1 order by Trans_Details_ID")
          .arg(source));
  auto key = [](const vb::Variant& v) { return v.isNull() ? 0L : static_cast<long>(v.toLongLong()); };
  for (; !rs.Eof(); rs.MoveNext()) {
    ItemLine line;
    line.mainItem = key(rs("Main_Item_ID").Value());
    line.item = key(rs("Item_ID").Value());
    const vb::Variant quantity = rs("Item_Quantity").Value(), status = rs("Item_Status_ID").Value(),
                      price = rs("Item_Value").Value();
    if (!quantity.isNull()) line.quantity = quantity.toCurrency();
    if (!status.isNull()) line.status = static_cast<long>(status.toLongLong());
    if (!price.isNull()) line.value = price.toCurrency() * (quantity.isNull() ? vb::Currency() : quantity.toCurrency());
    lines.push_back(line);
  }
  return lines;
}

bool SameItemsTakenIn(const std::vector<ItemLine>& a, const std::vector<ItemLine>& b) {
  using Key = std::tuple<long, long, std::optional<std::int64_t>, std::optional<long>, std::optional<std::int64_t>>;
  auto keys = [](const std::vector<ItemLine>& lines) {
    auto units = [](const std::optional<vb::Currency>& c) {
      return c ? std::optional<std::int64_t>(c->scaled()) : std::nullopt;
    };
    std::vector<Key> out;
    for (const ItemLine& l : lines) out.emplace_back(l.mainItem, l.item, units(l.quantity), l.status, units(l.value));
    std::sort(out.begin(), out.end());
    return out;
  };
  return keys(a) == keys(b);
}

QString PlainQuantity(vb::Currency q) {
  const std::int64_t units = q.scaled();
  const std::int64_t whole = units / vb::Currency::Scale;
  std::int64_t fraction = units % vb::Currency::Scale;
  QString text = QString::number(whole);
  if (units < 0 && whole == 0) text = QStringLiteral("-0");
  if (fraction == 0) return text;
  if (fraction < 0) fraction = -fraction;
  QString decimals = QStringLiteral("%1").arg(fraction, 4, 10, QLatin1Char('0'));
  while (decimals.endsWith(u'0')) decimals.chop(1);
  return text + u'.' + decimals;
}

QString StockRefusal(vb::Currency asked, vb::Currency available, const QString& itemName) {
  const QString name = itemName.trimmed().isEmpty() ? QString() : QStringLiteral("(") + itemName.trimmed() + QStringLiteral(") ");
  return QStringLiteral(" عفوا لا يجوز صرف كمية ") + PlainQuantity(asked) + QStringLiteral(" من هذا الصنف ") + name +
         QStringLiteral("\r\n") + QStringLiteral(" لأن المخزن يحتوى على كمية ") + PlainQuantity(available) +
         QStringLiteral(" فقط ");
}

ItemLine ReadItemLine(const QString& mainItem, const QString& item, const QString& unit, const QString& quantity,
                      const QString& status, const QString& value, const QString& notes) {
  auto keyOrNothing = [](const QString& text) -> std::optional<long> {
    if (text.trimmed().isEmpty()) return std::nullopt;
    return dataentry::Val(text);
  };
  ItemLine line;
  line.mainItem = dataentry::Val(mainItem);
  line.item = dataentry::Val(item);
  line.unit = keyOrNothing(unit);
  line.quantity = core::ReadFilledAmount(quantity);
  line.status = keyOrNothing(status);
  line.value = core::ReadFilledAmount(value);
  line.notes = notes.trimmed();
  return line;
}

std::optional<vb::Currency> PositiveNumber(const QString& text) {
  const auto amount = core::ReadFilledAmount(text);
  if (!amount || *amount <= vb::Currency{}) return std::nullopt;
  return amount;
}

StockShortfall IssueStockRefusal(const Issue& issue) {
  for (const auto& [item, asked] : AskedPerItem(issue.lines)) {
    const vb::Currency available = StockOf(issue.store, item) + TakenBy(issue.key, issue.store, item);
    if (asked == vb::Currency{} || available < asked) {
      ado::Recordset rs = core::Conn.Execute(
          QStringLiteral("select Item_Branched_Name from tblItemsBranched where Item_Branched_ID=%1").arg(item));
      return {item, StockRefusal(asked, available, rs.Eof() ? QString() : rs(0).toString())};
    }
  }
  return {};
}

SaveOutcome SaveStoreAddition(const Addition& permit) {
  if (core::Conn.State() != ado::adStateOpen) return Failed(std::runtime_error("closed"));
  const long code = dataentry::Val(permit.code);
  long key = permit.key;
  try {
    bool anew = false;  // the permit takes its source in with this save
    const core::GuardedSave saved = core::SaveGuarded(
        [&]() -> QString {
          anew = permit.source != 0 && TakesInAnew(permit);
          if (dataentry::IsVoucherCodeUsed(kAddition, permit.key, code)) return dataentry::VoucherCodeUsedMessage;
          if (permit.source != 0 && !IsSourceDocumentFree(permit.source, permit.key)) return kSourceTaken;
          if (anew && core::Conn.Execute(QStringLiteral("select Trans_Head_ID from tblTransHeaders where Trans_Head_ID=%1")
                                             .arg(permit.source))
                          .Eof())
            return kSourceChanged;
          return {};
        },
        [&] {
          ado::Recordset header = HeaderRow(permit.key);
          header("Trans_Code") = TextOrNull(permit.code);
          header("Trans_Date") = permit.date.isValid() ? vb::Variant(permit.date) : vb::Variant(vb::Null);
          header("Dest_ID") = KeyOrNull(permit.dest);
          header("Trans_Head_ID_Child") = KeyOrNull(permit.source);
          // Only the giver column of the kind is written; an edit leaves the other as stored.
          if (permit.treatType == 0 || permit.treatType == 1) header("Person_ID") = KeyOrNull(permit.giver);
          if (permit.treatType == 2) header("Dep_ID") = KeyOrNull(permit.giver);
          header("TreatType") = vb::Variant(permit.treatType);
          header("HeadNotes") = TextOrNull(permit.notes);
          header("User_ID") = KeyOrNull(dataentry::Val(permit.user));
          header("Trans_Type") = vb::Variant(kAddition);
          header.Update();
          key = KeyOf(header);
          ado::Recordset giving = PeopleRow("tblDetailsDep", key);
          giving("Dep_Employee_ID") = KeyOrNull(permit.giverEmployee);
          giving.Update();
          ado::Recordset receiving = PeopleRow("tblDetailsDest", key);
          receiving("Dest_Manager_ID") = KeyOrNull(permit.manager);
          receiving("Dest_Revisor_ID") = KeyOrNull(permit.reviewer);
          receiving("Dest_StoreKeeper_ID") = KeyOrNull(permit.storeKeeper);
          receiving("Dest_Sec_Emp_ID") = KeyOrNull(permit.secretary);
          receiving.Update();
          // The new lines go in before the stored ones leave, so that the store never holds
          // less on the way than where the save leaves it.
          ado::Recordset last = core::Conn.Execute(
              QStringLiteral("select coalesce(max(Trans_Details_ID),0) from tblTransDetailsItems where Trans_Header_ID=%1")
                  .arg(key));
          const long long lastStored = last.Fields(0).Value().toLongLong();
          AppendLines(key, permit.lines, false);
          core::Conn.Execute(
              QStringLiteral("delete from tblTransDetailsItems where Trans_Header_ID=%1 and Trans_Details_ID<=%2")
                  .arg(key)
                  .arg(lastStored));
        },
        // The header written holds the source until the commit (its foreign key, and on the
        // server the permit's rule, lock it as the rules' owner: the receiving home reads a
        // transfer it may not write, so its own role could not lock it). What the permit takes
        // in is what the source gives now, read under that lock, not when the screen showed it.
        [&]() -> QString {
          if (anew && !SameItemsTakenIn(SourceDocumentLines(permit.source), permit.lines)) return kSourceChanged;
          return {};
        },
        // The stock rule refuses a permit whose items have left its store (Failed says so).
        {dataentry::VoucherCodeUsedMessage});
    return Outcome(saved, key, permit.key);
  } catch (const std::exception& e) {
    return Failed(e);
  }
}

SaveOutcome SaveStoreIssue(const Issue& voucher) {
  if (core::Conn.State() != ado::adStateOpen) return Failed(std::runtime_error("closed"));
  const long code = dataentry::Val(voucher.code);
  for (const ItemLine& line : voucher.lines)
    if (!line.quantity || *line.quantity <= vb::Currency{} || !line.value || *line.value <= vb::Currency{}) {
      SaveOutcome out;
      out.refusal = kQuantityRefused;
      return out;
    }
  long key = voucher.key;
  try {
    const core::GuardedSave saved = core::SaveGuarded(
        [&]() -> QString {
          if (IsTakenIn(voucher.key)) return kTakenInEdit;
          if (dataentry::IsVoucherCodeUsed(kIssue, voucher.key, code)) return dataentry::VoucherCodeUsedMessage;
          return {};
        },
        [&] {
          for (const char* table : {"tblDetailsDep", "tblDetailsDest", "tblTransDetailsItems"})
            core::Conn.Execute(QStringLiteral("delete from %1 where Trans_Header_ID=%2")
                                   .arg(QString::fromLatin1(table))
                                   .arg(voucher.key));
          ado::Recordset header = HeaderRow(voucher.key);
          header("Dep_ID") = KeyOrNull(voucher.store);
          header("Trans_Code") = TextOrNull(voucher.code);
          header("Trans_Date") = voucher.date.isValid() ? vb::Variant(voucher.date) : vb::Variant(vb::Null);
          header("Dest_ID") = KeyOrNull(voucher.dest);
          header("Trans_Type") = vb::Variant(kIssue);
          header("HeadNotes") = TextOrNull(voucher.notes);
          header("User_ID") = KeyOrNull(dataentry::Val(voucher.user));
          header("DailyCode") = vb::Variant(vb::Null);
          header("MoneyType") = vb::Variant(1);
          header("TreatType") = vb::Variant(voucher.treatType);
          // The receiver of a donation is a beneficiary on the header; a department's
          // employee is kept on the receiving side's row.
          header("Reciever_ID") = voucher.treatType == kToBeneficiary ? KeyOrNull(voucher.receiver) : vb::Variant(vb::Null);
          header.Update();
          key = KeyOf(header);
          if (voucher.treatType == kTransfer || voucher.treatType == kInternalUse) {
            ado::Recordset receiving = PeopleRow("tblDetailsDest", key);
            receiving("Dest_Employee_ID") = KeyOrNull(voucher.receiver);
            receiving.Update();
          }
          ado::Recordset issuing = PeopleRow("tblDetailsDep", key);
          issuing("Dep_Manager_ID") = KeyOrNull(voucher.manager);
          issuing("Revisor_ID") = KeyOrNull(voucher.reviewer);
          issuing("StoreKeeper_ID") = KeyOrNull(voucher.storeKeeper);
          issuing.Update();
          AppendLines(key, voucher.lines, true);
        },
        {}, {dataentry::VoucherCodeUsedMessage});
    return Outcome(saved, key, voucher.key);
  } catch (const std::exception& e) {
    // The stock rule decides, once, as the lines are written; its refusal is worded from what
    // the store holds once the writes are rolled back.
    if (StockRuleRefused(e)) {
      SaveOutcome out;
      try {
        const StockShortfall shortfall = IssueStockRefusal(voucher);
        out.refusal = shortfall.message;
        out.refusedItem = shortfall.item;
      } catch (const std::exception&) {
      }
      if (out.refusal.isEmpty()) out.refusal = dataentry::text::Linked;
      return out;
    }
    return Failed(e);
  }
}

}  // namespace fenvaro::stores
