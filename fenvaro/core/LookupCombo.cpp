#include "LookupCombo.h"

#include <ado/error.h>
#include <ado/quote.h>
#include <ado/types.h>
#include <db/database.h>

#include <QRegularExpression>
#include <algorithm>
#include <functional>
#include <memory>
#include <stdexcept>

#include "ModDataBase.h"
#include "PersonNames.h"

namespace fenvaro::core {

namespace {

constexpr int kLongListPage = 128;       // rows read at once when one of them is shown
constexpr int kLongListKeptPages = 16;   // pages kept while the list is open
constexpr int kLongListCandidates = 256; // rows of a search read at once
constexpr int kSpelledAlefs = 2;         // alefs of a typed start looked up in each way of writing them
constexpr int kFirstRowsRead = 8;        // rows read first from each such writing
constexpr int kFirstKeysRead = 512;      // rows of a list in the order of its keys read first for a start
constexpr int kFewStarts = 1024;         // texts beginning with a start read at once in a list in key order
constexpr int kNearTop = 1024;           // rows before a row placed, counted before the list is
int longListRowsAtLeast = 1000;

// A key as the list's key column compares with it: a whole number as a number, else text.
QString ListKeyLiteral(const QString& key) {
  bool whole = false;
  const long long n = key.toLongLong(&whole);
  return whole && QString::number(n) == key ? key : ado::sqlText(key);
}

// A text compared by the program's collation: letter case and trailing blanks ignored, so
// that every text a search could want is among the rows it finds.
QString Collated(const QString& text) { return ado::sqlText(text) + QStringLiteral(" COLLATE ARABIC_CI"); }

// A LIKE pattern of what was typed with '*' or '%' in it: those stand for any run, and the
// text goes on with anything.
QString TypedPattern(const QString& typed) {
  QString body;
  for (const QChar c : typed) {
    if (c == u'*' || c == u'%') body += u'%';
    else if (c == u'_' || c == u'[') body += u'[' + QString(c) + u']';
    else body += c;
  }
  return ado::sqlText(body + u'%');
}

// The typed start (folded, its alefs plain) in each way its alefs can be written: each plain
// alef as every letter forms::PlainAlef reads as it.
QStringList AlefSpellings(const QString& start) {
  static constexpr char16_t kAlefs[] = {0x0627, 0x0623, 0x0625, 0x0622, 0x0671};
  QStringList spelled{start};
  for (qsizetype i = 0; i < start.size(); ++i) {
    if (start[i] != QChar(0x0627)) continue;
    QStringList more;
    for (const QString& s : spelled)
      for (const char16_t alef : kAlefs) {
        QString t = s;
        t[i] = QChar(alef);
        more << t;
      }
    spelled = std::move(more);
  }
  return spelled;
}

// The rows of a statement, read whole.
ado::Recordset ListQueryRows(const QString& sql, const ado::Connection& conn) {
  ado::Recordset rs;
  rs.setCursorLocation(ado::adUseClient);
  rs.Open(sql, conn, ado::adOpenForwardOnly, ado::adLockReadOnly, ado::adCmdText);
  return rs;
}

}  // namespace

int LongListRows() { return longListRowsAtLeast; }
void SetLongListRowsForTests(int rows) { longListRowsAtLeast = rows; }

QueryRowSource::QueryRowSource(const QString& sql, const QString& key, const QString& text, bool byText, long long count,
                               const ado::Connection& conn)
    : conn_(conn),
      from_(QStringLiteral("(") + sql + QStringLiteral(") q")),
      byText_(byText),
      count_(static_cast<int>(std::clamp<long long>(count, 0, 1 << 30))) {
  ado::Connection engine = conn_;
  server_ = db::onPostgres(engine);
  const ado::Recordset shape = ListQueryRows(QStringLiteral("select * from ") + from_ + QStringLiteral(" where 1=0"), conn_);
  const ado::Fields fields = shape.Fields();
  for (int i = 0; i < fields.Count(); ++i) fields_ << fields.Item(i).Name();
  key_ = key.isEmpty() ? 0 : FieldIndex(key);
  text_ = text.isEmpty() ? 1 : FieldIndex(text);
  if (key_ < 0 || key_ >= fields_.size() || text_ < 0 || text_ >= fields_.size())
    throw std::invalid_argument("the list has no such key or shown column");
}

QString QueryRowSource::Column(int field) const {
  static const QRegularExpression plain(QStringLiteral("^[A-Za-z_][A-Za-z0-9_]*$"));
  const QString name = fields_.value(field);
  return plain.match(name).hasMatch() ? name : QStringLiteral("[") + name + QStringLiteral("]");
}

QString QueryRowSource::OrderBy(bool backwards) const {
  const QString way = backwards ? QStringLiteral(" desc") : QString();
  return byText_ ? Column(text_) + way + QStringLiteral(", ") + Column(key_) + way : Column(key_) + way;
}

QueryRowSource::Page QueryRowSource::Rows(const QString& where, bool backwards, int limit, long long offset) const {
  QString sql = QStringLiteral("select * from ") + from_;
  if (!where.isEmpty()) sql += QStringLiteral(" where ") + where;
  sql += QStringLiteral(" order by %1 limit %2").arg(OrderBy(backwards)).arg(limit);
  if (offset > 0) sql += QStringLiteral(" offset %1").arg(offset);
  Page page;
  ado::Recordset rs = ListQueryRows(sql, conn_);
  const int n = rs.Fields().Count();
  for (; !rs.Eof(); rs.MoveNext()) {
    QStringList row;
    row.reserve(n);
    bool nullText = false;
    for (int f = 0; f < n; ++f) {
      const vb::Variant v = rs.Fields(f).Value();
      if (f == text_) nullText = v.isNull();
      row << (v.isNull() ? QString() : v.toString());
    }
    page.rows.push_back(std::move(row));
    page.nullText.push_back(nullText);
  }
  return page;
}

QueryRowSource::Page QueryRowSource::RowsBeside(const Candidate& row, bool backwards, bool inclusive, int limit) const {
  const QString key = Column(key_), keyIs = ListKeyLiteral(row.key);
  const QString keyBeside = key + (backwards ? QStringLiteral(" <") : QStringLiteral(" >")) +
                            (inclusive ? QStringLiteral("= ") : QStringLiteral(" ")) + keyIs;
  if (!byText_) return Rows(keyBeside, backwards, limit);
  const QString text = Column(text_);
  Page found;
  auto add = [&found](Page more) {
    found.rows.insert(found.rows.end(), std::make_move_iterator(more.rows.begin()), std::make_move_iterator(more.rows.end()));
    found.nullText.insert(found.nullText.end(), more.nullText.begin(), more.nullText.end());
  };
  auto left = [&] { return limit - static_cast<int>(found.rows.size()); };
  // Rows without a text stand first, in the order of their keys; each part is read on its own,
  // so that the database reads either from an index in the list's order.
  if (row.nullText) {
    add(Rows(text + QStringLiteral(" is null and ") + keyBeside, backwards, limit));
    if (!backwards && left() > 0) add(Rows(text + QStringLiteral(" is not null"), false, left()));
    return found;
  }
  // Its own text bounds the rows read, so that an index of the texts is read from there on
  // (rows whose texts are alike under the collation stand together, in the order of their keys).
  const QString textIs = ado::sqlText(row.text);
  add(Rows(QStringLiteral("%1 %2= %3 and (%1 %2 %3 or %4)").arg(text, backwards ? QStringLiteral("<") : QStringLiteral(">"), textIs, keyBeside),
           backwards, limit));
  if (backwards && left() > 0) add(Rows(text + QStringLiteral(" is null"), true, left()));
  return found;
}

const QueryRowSource::Page* QueryRowSource::KeptPage(int page) const {
  for (auto it = pages_.begin(); it != pages_.end(); ++it)
    if (it->first == page) {
      pages_.splice(pages_.begin(), pages_, it);
      return &pages_.front().second;
    }
  return nullptr;
}

const QueryRowSource::Page& QueryRowSource::Keep(int page, Page rows) const {
  ++pagesRead_;
  pages_.emplace_front(page, std::move(rows));
  if (pages_.size() > kLongListKeptPages) pages_.pop_back();
  return pages_.front().second;
}

void QueryRowSource::ReadPageAround(int page, const Candidate& row, int at) const {
  Page before = at > 0 ? RowsBeside(row, true, false, at) : Page{};
  if (static_cast<int>(before.rows.size()) != at) return;  // the list changed since the place was found
  Page from = RowsBeside(row, false, true, kLongListPage - at);
  if (from.rows.empty() || from.rows.front().value(key_) != row.key) return;
  std::reverse(before.rows.begin(), before.rows.end());
  std::reverse(before.nullText.begin(), before.nullText.end());
  before.rows.insert(before.rows.end(), std::make_move_iterator(from.rows.begin()), std::make_move_iterator(from.rows.end()));
  before.nullText.insert(before.nullText.end(), from.nullText.begin(), from.nullText.end());
  Keep(page, std::move(before));
}

const QueryRowSource::Page& QueryRowSource::PageOf(int page) const {
  if (const Page* kept = KeptPage(page)) return *kept;
  static const Page none;
  auto edge = [this](const Page& p, size_t i) { return Candidate{p.rows[i].value(key_), p.rows[i].value(text_), p.nullText[i]}; };
  try {
    // A page beside one that was read follows on from its edge row, in the list's order; a
    // page far from every page read is counted from the list's start.
    if (const Page* previous = page > 0 ? KeptPage(page - 1) : nullptr;
        previous && static_cast<int>(previous->rows.size()) == kLongListPage)
      return Keep(page, RowsBeside(edge(*previous, previous->rows.size() - 1), false, false, kLongListPage));
    if (const Page* next = KeptPage(page + 1); next && !next->rows.empty()) {
      Page rows = RowsBeside(edge(*next, 0), true, false, kLongListPage);
      if (static_cast<int>(rows.rows.size()) == kLongListPage) {
        std::reverse(rows.rows.begin(), rows.rows.end());
        std::reverse(rows.nullText.begin(), rows.nullText.end());
        return Keep(page, std::move(rows));
      }
    }
    return Keep(page, Rows({}, false, kLongListPage, static_cast<long long>(page) * kLongListPage));
  } catch (...) {
    return none;  // a list the database no longer gives shows empty rows, and is asked again
  }
}

QString QueryRowSource::Text(int row, int field) const {
  if (row < 0 || row >= count_ || field < 0 || field >= fields_.size()) return {};
  const Page& page = PageOf(row / kLongListPage);
  const size_t at = static_cast<size_t>(row % kLongListPage);
  return at < page.rows.size() ? page.rows[at].value(field) : QString();
}

std::optional<QStringList> QueryRowSource::RowWithKey(int field, const QString& key) const {
  if (field != key_ || key.isEmpty()) return std::nullopt;
  // Read by the key alone, in no order: the database goes straight to the row.
  const QString sql = QStringLiteral("select * from %1 where %2 = %3").arg(from_, Column(key_), ListKeyLiteral(key));
  for (ado::Recordset rs = ListQueryRows(sql, conn_); !rs.Eof(); rs.MoveNext()) {
    QStringList row;
    for (int f = 0; f < rs.Fields().Count(); ++f) {
      const vb::Variant v = rs.Fields(f).Value();
      row << (v.isNull() ? QString() : v.toString());
    }
    if (row.value(key_) == key) return row;  // "0005" is no key 5
  }
  return std::nullopt;
}

std::vector<QueryRowSource::Candidate> QueryRowSource::Candidates(const QString& where, const QString& order, int limit,
                                                                   int offset, const QString& source) const {
  QString sql = QStringLiteral("select %1 as k, %2 as x from %3 where %4")
                    .arg(Column(key_), Column(text_), source.isEmpty() ? from_ : source, where);
  if (!order.isEmpty()) sql += QStringLiteral(" order by ") + order;
  if (limit > 0) sql += QStringLiteral(" limit %1 offset %2").arg(limit).arg(offset);
  std::vector<Candidate> found;
  for (ado::Recordset rs = ListQueryRows(sql, conn_); !rs.Eof(); rs.MoveNext()) {
    const vb::Variant k = rs.Fields(0).Value(), x = rs.Fields(1).Value();
    found.push_back({k.isNull() ? QString() : k.toString(), x.isNull() ? QString() : x.toString(), x.isNull()});
  }
  return found;
}

long long QueryRowSource::Count(const QString& where) const {
  ado::Recordset rs = ListQueryRows(QStringLiteral("select count(*) as n from ") + from_ +
                                        (where.isEmpty() ? QString() : QStringLiteral(" where ") + where),
                                    conn_);
  return rs.Eof() ? 0 : rs.Fields(0).Value().toLongLong();
}

std::optional<int> QueryRowSource::FirstInRanges(const QStringList& ranges,
                                                 const std::function<bool(const Candidate&)>& wanted) const {
  for (const int limit : {kFirstRowsRead, kLongListCandidates}) {
    // The first rows of every range in one statement, each row with the range it came from,
    // all of them in the list's order.
    QStringList parts;
    for (int r = 0; r < ranges.size(); ++r)
      parts << QStringLiteral("select %1 as r, k, x from (select %2 as k, %3 as x from %4 where %5 order by %6 limit %7) a%1")
                   .arg(QString::number(r), Column(key_), Column(text_), from_, ranges[r], OrderBy(), QString::number(limit));
    struct Read {
      int range;
      Candidate row;
    };
    std::vector<Read> rows;
    std::vector<int> unread(ranges.size(), 0);  // rows of each range not passed yet
    for (ado::Recordset rs = ListQueryRows(parts.join(QStringLiteral(" union all ")) + QStringLiteral(" order by 3, 2"), conn_);
         !rs.Eof(); rs.MoveNext()) {
      const int r = rs.Fields(0).Value().toInt();
      const vb::Variant k = rs.Fields(1).Value(), x = rs.Fields(2).Value();
      if (r < 0 || r >= ranges.size()) continue;
      rows.push_back({r, {k.isNull() ? QString() : k.toString(), x.isNull() ? QString() : x.toString(), x.isNull()}});
      ++unread[r];
    }
    std::vector<bool> cut(ranges.size());  // a range that may hold more rows than were read
    for (size_t r = 0; r < cut.size(); ++r) cut[r] = unread[r] == limit;
    // A row is the first wanted one while every range cut short still has a row read at it or
    // after it: the rows left unread there stand after those.
    bool known = true;
    for (const Read& read : rows) {
      if (wanted(read.row)) return PlaceOf(read.row);
      if (--unread[read.range] == 0 && cut[read.range]) {
        known = false;
        break;
      }
    }
    if (known) return -1;
  }
  return std::nullopt;
}

long long QueryRowSource::CountUpTo(const QString& where, int limit) const {
  ado::Recordset rs = ListQueryRows(
      QStringLiteral("select count(*) as n from (select 1 as o from %1 where %2 limit %3) c").arg(from_, where).arg(limit), conn_);
  return rs.Eof() ? 0 : rs.Fields(0).Value().toLongLong();
}

int QueryRowSource::PlaceOf(const Candidate& row) const {
  const QString key = Column(key_), text = Column(text_), keyIs = ListKeyLiteral(row.key);
  long long place = 0;
  if (!byText_) {
    place = Count(key + QStringLiteral(" < ") + keyIs);
  } else if (row.nullText) {
    place = Count(text + QStringLiteral(" is null and ") + key + QStringLiteral(" < ") + keyIs);
  } else {
    // The rows before it: those without a text, those of a text before its own and those of
    // its very text with a smaller key. A row near the top (a first letter typed) has few rows
    // before it; else every row is counted but those from its text on, which the index of the
    // texts reads from there without comparing each with an end.
    const QString textIs = ado::sqlText(row.text);
    const long long sameText =
        Count(text + QStringLiteral(" = ") + textIs + QStringLiteral(" and ") + key + QStringLiteral(" < ") + keyIs);
    const long long textBefore = CountUpTo(text + QStringLiteral(" < ") + textIs, kNearTop);
    place = textBefore < kNearTop ? Count(text + QStringLiteral(" is null")) + textBefore + sameText
                                  : Count({}) - Count(text + QStringLiteral(" >= ") + textIs) + sameText;
  }
  // The rows shown come from pages read earlier: another user may have changed the list
  // since. The row found must be the row shown, else the pages are read again. A page not
  // read yet is read from the row itself, in the list's order.
  for (int attempt = 0; attempt < 2; ++attempt) {
    if (place < 0 || place >= count_) return -1;
    const int page = static_cast<int>(place / kLongListPage);
    if (!KeptPage(page)) ReadPageAround(page, row, static_cast<int>(place % kLongListPage));
    if (Text(static_cast<int>(place), key_) == row.key) return static_cast<int>(place);
    pages_.clear();
    found_.clear();
  }
  return -1;
}

QString QueryRowSource::FromRow(int from) const {
  if (from <= 0) return {};
  const QString atKey = Text(from, key_), atText = Text(from, text_);
  const QString key = Column(key_), text = Column(text_), keyFrom = key + QStringLiteral(" >= ") + ListKeyLiteral(atKey);
  if (!byText_) return keyFrom;
  // Its text read again with its key, to know a null text from an empty one.
  const std::vector<Candidate> rows = Candidates(key + QStringLiteral(" = ") + ListKeyLiteral(atKey), {}, 0, 0);
  const auto at = std::find_if(rows.begin(), rows.end(), [&](const Candidate& c) { return c.text == atText; });
  if (at == rows.end() || at->nullText)
    return QStringLiteral("(%1 is not null or %2)").arg(text, keyFrom);
  const QString textIs = ado::sqlText(at->text);
  return QStringLiteral("(%1 > %2 or (%1 = %2 and %3))").arg(text, textIs, keyFrom);
}

std::optional<int> QueryRowSource::Find(forms::RowSearch how, const QString& value, int from) const {
  const QString key = Column(key_), text = Column(text_);
  const QString after = FromRow(from);
  auto within = [&after](const QString& where) { return after.isEmpty() ? where : where + QStringLiteral(" and ") + after; };
  // The candidates come in the list's order: the first wanted one that still stands in the
  // list is the first row, and only its place is looked for.
  auto firstPlace = [this](const std::vector<Candidate>& rows, auto wanted) {
    for (const Candidate& c : rows)
      if (wanted(c))
        if (const int place = PlaceOf(c); place >= 0) return place;
    return -1;
  };
  switch (how) {
    case forms::RowSearch::Equal:
      return firstPlace(Candidates(within(key + QStringLiteral(" = ") + ListKeyLiteral(value)), OrderBy(), 0, 0),
                        [&](const Candidate& c) { return c.key == value; });
    case forms::RowSearch::EqualFolded: {
      const QString folded = value.toCaseFolded();
      return firstPlace(Candidates(within(text + QStringLiteral(" = ") + Collated(value)), OrderBy(), 0, 0),
                        [&](const Candidate& c) { return !c.nullText && c.text.toCaseFolded() == folded; });
    }
    case forms::RowSearch::StartingWith: {
      if (value.contains(u'%') || value.contains(u'*')) {
        const std::vector<Candidate> first =
            Candidates(within(text + QStringLiteral(" like ") + TypedPattern(value)), OrderBy(), 1, 0);
        return first.empty() ? -1 : PlaceOf(first.front());
      }
      // Compared as a list held whole compares it (forms::FoldedForSearch): "احم" finds
      // "أحمد", as a name box, which keeps the plain alef, lets the user type it.
      const QString prefix = forms::FoldedForSearch(value);
      auto starts = [&](const Candidate& c) { return !c.nullText && forms::FoldedListText(c.text).startsWith(prefix); };
      // The texts that begin with it lie together from its place in the collation's order,
      // before the same text followed by the last letter of all. Without an alef that holds of
      // the texts as stored, and they are read in the list's order from the index of the
      // texts. With one, the texts written with another alef stand apart in that order (آ
      // before ا, ٱ after it); the texts with their alefs made plain hold them together.
      const int alefs = static_cast<int>(prefix.count(QChar(0x0627)));
      const QString compared = alefs > 0 ? PlainAlefSql(text) : text;
      const QString range = compared + QStringLiteral(" >= ") + Collated(prefix) + QStringLiteral(" and ") + compared +
                            QStringLiteral(" < ") + Collated(prefix + QChar(0xFFFF));
      if (byText_) {
        // With an alef or two, each way of writing the start stands together in the list's
        // order, from that writing on (أحمد, احمد and إحمد among one another, آ before and ٱ
        // after): the first rows of each such range, read from the index of the texts, hold
        // the first row that begins with it.
        if (alefs > 0 && alefs <= kSpelledAlefs) {
          QStringList ranges;
          for (const QString& spelled : AlefSpellings(prefix))
            ranges << within(text + QStringLiteral(" >= ") + Collated(spelled) + QStringLiteral(" and ") + text +
                             QStringLiteral(" < ") + Collated(spelled + QChar(0xFFFF)));
          if (const std::optional<int> row = FirstInRanges(ranges, starts)) return *row;
        }
        // More alefs narrow the texts that begin so: they are looked up on the texts with
        // their alefs made plain, where the persons' names have an index of their own, and
        // put in the list's order once found: on the embedded engine by the text cast to
        // itself, which keeps its collation but no index answers, since that engine, keeping
        // no statistics, would otherwise walk the list in its order to the first such text,
        // past every other. So too when the first rows of each writing were no answer.
        const QString order =
            alefs > 0 && !server_ ? QStringLiteral("CAST(%1 AS TEXT), %2").arg(Column(text_), Column(key_)) : OrderBy();
        for (int offset = 0;; offset += kLongListCandidates) {
          const std::vector<Candidate> rows = Candidates(within(range), order, kLongListCandidates, offset);
          for (const Candidate& c : rows)
            if (starts(c)) return PlaceOf(c);
          if (static_cast<int>(rows.size()) < kLongListCandidates) return -1;
        }
      }
      // In the order of the keys: the smallest key that begins with it. Where few texts begin
      // so, they are read at once, put in the order of their keys. Where many do (a first
      // letter), one is among the first keys of the list, read in their order from there
      // before those texts are read in the order of their keys.
      const QString few = QStringLiteral("(select * from %1 where %2 limit %3) f").arg(from_, within(range)).arg(kFewStarts);
      const std::vector<Candidate> all = Candidates(QStringLiteral("1=1"), OrderBy(), 0, 0, few);
      if (static_cast<int>(all.size()) < kFewStarts) {
        for (const Candidate& c : all)
          if (starts(c)) return PlaceOf(c);
        return -1;
      }
      const QString firstKeys = QStringLiteral("(select * from %1%2 order by %3 limit %4) w")
                                    .arg(from_, after.isEmpty() ? QString() : QStringLiteral(" where ") + after, OrderBy())
                                    .arg(kFirstKeysRead);
      for (const Candidate& c : Candidates(range, OrderBy(), 0, 0, firstKeys))
        if (starts(c)) return PlaceOf(c);
      for (int offset = 0;; offset += kLongListCandidates) {
        const std::vector<Candidate> rows = Candidates(within(range), OrderBy(), kLongListCandidates, offset);
        for (const Candidate& c : rows)
          if (starts(c)) return PlaceOf(c);
        if (static_cast<int>(rows.size()) < kLongListCandidates) return -1;
      }
    }
  }
  return std::nullopt;
}

std::optional<int> QueryRowSource::Search(forms::RowSearch how, int field, const QString& value) const {
  return SearchFrom(how, field, value, 0);
}

std::optional<int> QueryRowSource::SearchFrom(forms::RowSearch how, int field, const QString& value, int from) const {
  if (field != (how == forms::RowSearch::Equal ? key_ : text_)) return std::nullopt;  // searched row by row
  if (value.isEmpty() || from >= count_) return -1;
  from = std::max(from, 0);
  const QString asked = QStringLiteral("%1:%2:").arg(static_cast<int>(how)).arg(from) + value;
  if (const auto known = found_.constFind(asked); known != found_.constEnd()) {
    // A row found earlier still holds the key it held, unless another user changed the
    // list and its page was read again since: then every answer is found anew.
    if (known->row < 0 || Text(known->row, key_) == known->key) return known->row;
    pages_.clear();
    found_.clear();
  }
  try {
    const std::optional<int> row = Find(how, value, from);
    if (row) found_.insert(asked, {*row, *row >= 0 ? Text(*row, key_) : QString()});
    return row;
  } catch (...) {
    return std::nullopt;  // the database failed the search: the rows are searched one by one
  }
}

std::shared_ptr<QueryRowSource> LongListRowsOf(const QString& sql, const QString& key, const QString& text, bool byText,
                                               const ado::Connection& conn) {
  // A select that cannot stand inside another is read whole, as it always was.
  try {
    ado::Recordset rs = ListQueryRows(QStringLiteral("select count(*) as n from (") + sql + QStringLiteral(") q"), conn);
    const long long count = rs.Eof() ? 0 : rs.Fields(0).Value().toLongLong();
    if (count <= longListRowsAtLeast) return nullptr;
    return std::make_shared<QueryRowSource>(sql, key, text, byText, count, conn);
  } catch (const ado::Error& e) {
    // Busy or out of reach: reading the whole list would only wait as long again.
    if (e.number() == ado::hr::Timeout || e.number() == ado::hr::LostConnection) throw;
    return nullptr;
  } catch (...) {
    return nullptr;
  }
}

RecordsetRowSource::RecordsetRowSource(ado::Recordset rs) : rs_(std::move(rs)), reader_(rs_.Clone()) {
  const ado::Fields fields = reader_.Fields();
  for (int i = 0; i < fields.Count(); ++i) fields_ << fields.Item(i).Name();
}

int RecordsetRowSource::RowCount() const { return static_cast<int>(reader_.RecordCount()); }

QString RecordsetRowSource::Text(int row, int field) const {
  if (row < 0 || row >= RowCount() || field < 0 || field >= fields_.size()) return {};
  reader_.setAbsolutePosition(row + 1);
  const vb::Variant v = reader_.Fields(field).Value();
  return v.isNull() ? QString() : v.toString();
}

void SetRowSource(forms::DataCombo& combo, const ado::Recordset& rs) {
  combo.SetRowSource(std::make_shared<RecordsetRowSource>(rs));
}

void FillDataCombo(forms::DataCombo& combo, const QString& sql, bool selectFirst,
                   const ado::Connection& conn) {
  const auto comma = sql.indexOf(QLatin1Char(','));
  const auto from = comma < 0 ? -1 : sql.indexOf(QLatin1String("from"), comma, Qt::CaseInsensitive);
  if (!sql.contains(QLatin1String("select"), Qt::CaseInsensitive) || comma < 0 || from < 0) return;
  const QString sortExpression = sql.mid(comma + 1, from - comma - 1).trimmed();
  try {
    combo.SetTag(sql);
    // The rows are held here too: a Change procedure run by the settings below may give the
    // combo other rows.
    std::shared_ptr<forms::RowSource> rows = LongListRowsOf(sql, {}, {}, true, conn);
    if (!rows) {
      // A short list is read whole, in one pass.
      ado::Recordset rs;
      rs.setCursorLocation(ado::adUseClient);
      rs.Open(sql + QStringLiteral(" order by ") + sortExpression, conn, ado::adOpenForwardOnly,
              ado::adLockReadOnly, ado::adCmdText);
      rows = std::make_shared<RecordsetRowSource>(rs);
    }
    combo.SetRowSource(rows);
    combo.SetBoundColumn(rows->FieldName(0));
    combo.SetListField(rows->FieldName(1));
    // Columns after the shown one tell rows of one name apart: they stand beside it.
    QStringList details;
    for (int f = 2; f < rows->FieldCount(); ++f) details << rows->FieldName(f);
    combo.SetDetailFields(details);
    combo.SetBoundText(QString());
    combo.SetText(QString());
    if (combo.Source() != rows) return;  // a Change procedure filled it again: that filling stands
    if (selectFirst && rows->RowCount() > 0) combo.SetBoundText(rows->Text(0, 0));
  } catch (const std::exception& e) {
    // What was set stays set; the screen goes on with the combo as it is, and says why its
    // list is empty when the database was busy or out of reach.
    TellReadFailure(e);
  } catch (...) {
  }
}

bool FillGridColumn(forms::FlexGrid& grid, int col, const QString& sql, const QString& keyField,
                    const QString& textField, const ado::Connection& conn) {
  if (col < 0) return false;
  try {
    // A long list stands in the order of its names, as a lookup combo's does, so that a typed
    // start finds its rows together; a short one is read whole, in the query's order.
    std::shared_ptr<const forms::RowSource> rows = LongListRowsOf(sql, keyField, textField, true, conn);
    if (!rows) {
      ado::Recordset rs = ListQueryRows(sql, conn);
      if (rs.RecordCount() <= 0) return false;
      rows = std::make_shared<RecordsetRowSource>(rs);
    }
    grid.SetColRowSource(col, std::move(rows), keyField, textField);
    return true;
  } catch (...) {
    return false;
  }
}

}  // namespace fenvaro::core

namespace fenvaro::core {
void FillDataCombo(forms::DataCombo& combo, const QString& sql, bool selectFirst) {
  FillDataCombo(combo, sql, selectFirst, Conn);
}
}  // namespace fenvaro::core
