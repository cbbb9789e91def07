#include "report/ReportRenderer.h"
#include "report/PageCells.h"

#include <QCollator>
#include <QCoreApplication>
#include <QGlyphRun>
#include <QPaintEngine>
#include <QThread>
#include <QDir>
#include <QFont>
#include <QFontMetricsF>
#include <QHash>
#include <QImage>
#include <QLocale>
#include <QPagedPaintDevice>
#include <QPainter>
#include <QPdfWriter>
#include <QRegularExpression>
#include <QSet>
#include <QtMath>
#include <QTextLayout>
#include <QTextOption>
#include <algorithm>
#include <cmath>
#include <cstring>
#include <numeric>
#include <functional>
#include <optional>
#include <stdexcept>
#include <unordered_map>

namespace report {

namespace {

// Sums are kept exact to four decimals, the money's own precision.
constexpr double kScale = 10000.0;

// A value as a number: a number itself, or a text that holds one, thousands separators
// allowed ("1,500" is 1500).
qint64 scaled(const QVariant& v) {
  double d = 0;
  return cells::numberIn(v, &d) ? std::llround(d * kScale) : 0;
}

bool sameValue(const QVariant& a, const QVariant& b) {
  const bool an = a.isNull() || !a.isValid(), bn = b.isNull() || !b.isValid();
  if (an || bn) return an == bn;
  if (a.typeId() == QMetaType::QString && b.typeId() == QMetaType::QString) {
    const QString& x = *static_cast<const QString*>(a.constData());
    const QString& y = *static_cast<const QString*>(b.constData());
    return x == y || x.compare(y, Qt::CaseInsensitive) == 0;
  }
  bool okA = false, okB = false;
  const double da = a.toDouble(&okA), db = b.toDouble(&okB);
  if (okA && okB && a.typeId() != QMetaType::QString && b.typeId() != QMetaType::QString) return da == db;
  return a.toString().compare(b.toString(), Qt::CaseInsensitive) == 0;
}

// Where a value sorts among the values of a group field: empty first, then numbers,
// dates and texts.
int rankOf(const QVariant& v) {
  if (!v.isValid() || v.isNull()) return 0;
  switch (v.typeId()) {
    case QMetaType::QString: return 3;
    case QMetaType::QDate:
    case QMetaType::QDateTime: return 2;
    default: return 1;
  }
}

// What makes two values of a group field one group, as one text: what sameValue finds
// equal gives the same key.
QString sortKey(const QVariant& v) {
  switch (rankOf(v)) {
    case 0: return QStringLiteral("0");
    case 1: return QLatin1Char('1') + QString::number(v.toDouble(), 'g', 17);
    case 2: return QLatin1Char('2') + v.toDateTime().toString(Qt::ISODateWithMs);
    default: return QLatin1Char('3') + static_cast<const QString*>(v.constData())->toCaseFolded();
  }
}

// Orders the values of a group field as the report's reader expects: texts as an Arabic
// dictionary does, letter case aside. Values sameValue finds equal compare equal, so the
// rows of one group stay together.
class ValueOrder {
 public:
  ValueOrder() : collator_(QLocale(QLocale::Arabic, QLocale::Egypt)) { collator_.setCaseSensitivity(Qt::CaseInsensitive); }

  int compare(const QVariant& a, const QVariant& b) const {
    const int ra = rankOf(a), rb = rankOf(b);
    if (ra != rb) return ra < rb ? -1 : 1;
    switch (ra) {
      case 0: return 0;
      case 1: {
        const double x = a.toDouble(), y = b.toDouble();
        return x < y ? -1 : x > y ? 1 : 0;
      }
      case 2: {
        const QDateTime x = a.toDateTime(), y = b.toDateTime();
        return x < y ? -1 : x > y ? 1 : 0;
      }
      default: {
        const QString& x = *static_cast<const QString*>(a.constData());
        const QString& y = *static_cast<const QString*>(b.constData());
        const int byCase = x.compare(y, Qt::CaseInsensitive);
        if (byCase == 0) return 0;
        const int r = collator_.compare(x, y);
        return r != 0 ? r : byCase;
      }
    }
  }

 private:
  QCollator collator_;
};

// A date as every page prints it, "dd/MM/yyyy", day first as the headings of a period read and
// as dates are typed; a journal shows one per entry, so a date of the common years is written
// out directly.
QString printedDate(const QDate& d) {
  const int y = d.isValid() ? d.year() : 0;
  if (y < 1000 || y > 9999) return d.toString(QStringLiteral("dd/MM/yyyy"));
  const int m = d.month(), day = d.day();
  const char16_t text[10] = {char16_t(u'0' + day / 10),     char16_t(u'0' + day % 10),     u'/',
                             char16_t(u'0' + m / 10),       char16_t(u'0' + m % 10),       u'/',
                             char16_t(u'0' + y / 1000),     char16_t(u'0' + y / 100 % 10), char16_t(u'0' + y / 10 % 10),
                             char16_t(u'0' + y % 10)};
  return QString(reinterpret_cast<const QChar*>(text), 10);
}

// A text that is a date as the database stores it ("yyyy-MM-dd", with a time after a blank
// or a "T"); otherwise none.
QDateTime storedDate(const QString& s) {
  if (s.size() < 10 || s.size() > 23 || s[4] != QLatin1Char('-') || s[7] != QLatin1Char('-')) return {};
  for (int i : {0, 1, 2, 3, 5, 6, 8, 9})
    if (!s[i].isDigit() || s[i].unicode() > '9') return {};
  const QDate d(s.left(4).toInt(), s.mid(5, 2).toInt(), s.mid(8, 2).toInt());
  if (!d.isValid()) return {};
  if (s.size() == 10) return QDateTime(d, QTime(0, 0));
  if (s[10] != QLatin1Char(' ') && s[10] != QLatin1Char('T')) return {};
  const QString rest = s.mid(11);
  QTime t = QTime::fromString(rest, QStringLiteral("HH:mm:ss"));
  if (!t.isValid()) t = QTime::fromString(rest, QStringLiteral("HH:mm:ss.zzz"));
  if (!t.isValid()) t = QTime::fromString(rest, QStringLiteral("HH:mm"));
  return t.isValid() ? QDateTime(d, t) : QDateTime();
}

QString trimmedNumber(double d) {
  QString s = QString::number(d, 'f', 4);
  while (s.contains(QLatin1Char('.')) && (s.endsWith(QLatin1Char('0')) || s.endsWith(QLatin1Char('.')))) s.chop(1);
  return s;
}

// Whether the engine was asked to order the rows as the layout's groups and sort fields
// order them: each of those fields in turn, ascending.
bool comesInOrder(const ReportDefinition& def, const ReportData& data) {
  QStringList needed;
  for (const Group& g : def.groups) {
    if (g.field.isEmpty() || g.order == GroupOrder::Descending) return false;
    needed << g.field;
  }
  needed << def.sort;
  if (needed.isEmpty() || needed.size() > data.orderedBy.size()) return false;
  for (qsizetype i = 0; i < needed.size(); ++i)
    if (needed[i].compare(data.orderedBy[i], Qt::CaseInsensitive) != 0) return false;
  return true;
}

// Whether the rows' own gathering takes two values of an ordered level for one: numbers by
// value (-0 is 0), the rest by their key.
bool oneValueWhenGathered(const QVariant& a, const QVariant& b) {
  const int rank = rankOf(a);
  if (rank != rankOf(b)) return false;
  if (rank == 1) {
    const double x = a.toDouble(), y = b.toDouble();
    if (std::isnan(x) != std::isnan(y)) return false;
    if (!std::isnan(x)) return x == y;
  }
  return sortKey(a) == sortKey(b);
}

// The columns rows said to come in the layout's order are ordered on (groups', then sort
// fields'), with each one's order.
struct RowOrder {
  std::vector<int> cols;
  std::vector<GroupOrder> orders;
};

// Whether a row may follow the one before it in rows said to come in the layout's order: it
// is where the layout ordering every row itself would put it. Level by level it holds the
// same value as the row before, or, on the first level where it does not, a value ordered
// after it (a level kept in the data's order only starts a new group there). The engine's
// collation may find equal, or order otherwise, what the layout tells apart (names differing
// by trailing blanks or by letters the engine folds): such a row, like a group's value coming
// back after another, is out of order.
bool followsInOrder(const ReportData& data, const RowOrder& order, int prev, int row, const ValueOrder& values) {
  for (size_t i = 0; i < order.cols.size(); ++i) {
    const QVariant a = data.value(row, order.cols[i]), b = data.value(prev, order.cols[i]);
    if (order.orders[i] == GroupOrder::Data) {
      if (!sameValue(a, b)) return true;
      continue;
    }
    if (oneValueWhenGathered(a, b)) continue;
    return values.compare(a, b) > 0;  // such rows are said to come ascending
  }
  return true;
}

// Thrown where a row comes out of the order the rows were said to have: the report is then
// laid out again from every row, read and ordered (RenderedReport::orderRowsItself).
struct RowsOutOfOrder {};

}  // namespace

QString formatValue(const QVariant& value, const QString& format) {
  if (!value.isValid() || value.isNull()) return {};
  static const QLocale numbers(QLocale::English);
  if (format == QLatin1String("money") || format == QLatin1String("int") || format == QLatin1String("number")) {
    // A text that is no number is shown as it stands, never as a zero.
    double d = 0;
    if (!cells::numberIn(value, &d)) return value.toString();
    if (format == QLatin1String("money")) return numbers.toString(d, 'f', 2);
    if (format == QLatin1String("int")) return QString::number(std::llround(d));
    return trimmedNumber(d);
  }
  if (value.typeId() == QMetaType::QString) {
    // A date that reaches the page as the database's stored text is shown as the other dates.
    const QDateTime stored = storedDate(value.toString());
    if (stored.isValid()) return formatValue(stored, format);
  }
  const bool isDate = value.typeId() == QMetaType::QDateTime || value.typeId() == QMetaType::QDate;
  if (format == QLatin1String("date") && isDate) return printedDate(value.toDate());
  if (format == QLatin1String("datetime") && isDate)
    return printedDate(value.toDate()) + value.toDateTime().toString(QStringLiteral(" hh:mm"));
  if (value.typeId() == QMetaType::QDateTime) {
    const QDateTime dt = value.toDateTime();
    return dt.time() == QTime(0, 0) ? printedDate(dt.date()) : printedDate(dt.date()) + dt.toString(QStringLiteral(" hh:mm"));
  }
  if (value.typeId() == QMetaType::Double) return trimmedNumber(value.toDouble());
  if (value.typeId() == QMetaType::Bool) return value.toBool() ? QStringLiteral("✓") : QString();
  return value.toString();
}

// Walks the rows of a report (and of its sub-reports, inline) and cuts the result into
// pages.
class Layouter {
 public:
  // Pages laid out go to the report, or, given a sink, each to the sink as it is closed and
  // is let go.
  using Sink = std::function<void(int index, std::vector<PageOp>& ops)>;

  explicit Layouter(RenderedReport& out, Sink sink = {})
      : out_(out), in_(out.input_), def_(*in_.definition), sink_(std::move(sink)),
        printDate_(printedDate(in_.printDate.date())) {}

  // The first page opened and the report's header laid out; throws ReportError for a layout
  // that cannot be laid out at all.
  void start() {
    bottom_ = def_.pageSize.height() - def_.marginBottom - def_.pageFooter.height;
    if (bottom_ - def_.marginTop - def_.pageHeader.height < 24)
      throw ReportError("the page leaves no room for the report's rows");
    newPage();
    main_.emplace();
    begin(*main_, def_, *in_.data, true, std::nullopt);
  }

  // Lays out the next row of the report, or its end; false once the report is laid out.
  bool step() {
    if (done_) return false;
    if (stepRow(*main_)) return true;
    finish(*main_);
    closePage();
    done_ = true;
    return false;
  }

  bool done() const { return done_; }
  int pagesClosed() const { return closed_; }

 private:
  static QString key(const QString& field, int position) {
    return field.isEmpty() ? QStringLiteral("#%1").arg(position) : field.toLower();
  }

  // The summed columns of one report's rows, found once: a slot per field or position.
  struct SumPlan {
    QStringList keys;
    std::vector<int> columns;
    int outerColumn = -1;  // the detail's totalOuter field
    int splitColumn = -1;  // the figures are kept apart per value of this column
    // A count item that names a field counts the different values of that field (persons,
    // not their rows): the fields so counted, in lower case, and their columns.
    QStringList distinctKeys;
    std::vector<int> distinctColumns;
    int oneColumn = -1;    // a column's sum shows only where the rows hold one value of this
    int slot(const QString& k) const { return static_cast<int>(keys.indexOf(k)); }
    // The slot of a layout's sum item or totals column, found once per item: a report shows
    // its totals once per group, thousands of times.
    mutable std::unordered_map<const void*, int> slotOfItem;
    int slotFor(const void* item, const QString& field, int position) const {
      auto it = slotOfItem.find(item);
      if (it == slotOfItem.end()) it = slotOfItem.emplace(item, slot(key(field, position))).first;
      return it->second;
    }
  };

  // The figures of the rows of one value of the split column, and the last such row.
  // Whether the rows of a scope hold one value of the plan's oneColumn.
  struct OneValue {
    QVariant value;
    bool seen = false, mixed = false;
    void add(const QVariant& v) {
      if (!seen) value = v, seen = true;
      else if (!mixed && !sameValue(value, v)) mixed = true;
    }
  };

  struct Part {
    QVariant value;
    int lastRow = -1;
    std::vector<qint64> sums;
    int count = 0;
    OneValue one = {};
  };

  // Running figures of one scope (a group or the whole report), and per value of the
  // split column when the layout keeps them apart.
  struct Totals {
    const SumPlan* plan = nullptr;
    std::vector<qint64> sums;
    int count = 0;
    QString outer;  // the nesting code of the last row counted
    std::vector<Part> parts;
    size_t lastPart = 0;
    std::vector<QSet<QString>> distinct;  // per field of the plan's distinctKeys
    OneValue one;
    void clear() {
      std::fill(sums.begin(), sums.end(), 0);
      count = 0;
      outer.clear();
      parts.clear();
      lastPart = 0;
      for (QSet<QString>& d : distinct) d.clear();
      one = {};
    }
    void start(const SumPlan& p) {
      plan = &p;
      sums.assign(p.columns.size(), 0);
      distinct.assign(p.distinctColumns.size(), {});
      count = 0;
      outer.clear();
      parts.clear();
      lastPart = 0;
      one = {};
    }
    bool split() const { return plan && plan->splitColumn >= 0 && !parts.empty(); }
    // The figures of one part as a scope of their own.
    Totals only(const Part& part) const {
      Totals t;
      t.plan = plan;
      t.sums = part.sums;
      t.count = part.count;
      t.one = part.one;
      return t;
    }
    const Part* partOf(const QVariant& value) const {
      for (const Part& p : parts)
        if (sameValue(p.value, value)) return &p;
      return nullptr;
    }
  };

  struct Context {
    const ReportDefinition* def;
    const ReportData* data;
    int row;  // the row the band's fields read; -1 for none
    const Totals* group;
    const Totals* report;
  };

  SumPlan planFor(const ReportDefinition& def, const ReportData& data) {
    SumPlan plan;
    auto addKey = [&](const QString& field, int position) {
      const QString k = key(field, position);
      if (plan.keys.contains(k)) return;
      plan.keys << k;
      plan.columns.push_back(cells::columnIn(data, field, position));
    };
    for (const Column& c : def.detail.columns)
      if (c.total == QLatin1String("sum")) addKey(c.field, c.column);
    for (const QString& f : sumFields(def)) addKey(f, -1);
    for (const QString& f : distinctCountFields(def)) {
      plan.distinctKeys << f.toLower();
      plan.distinctColumns.push_back(cells::columnIn(data, f, -1));
    }
    if (!def.detail.totalOuter.isEmpty()) plan.outerColumn = cells::columnIn(data, def.detail.totalOuter, -1);
    for (const Column& c : def.detail.columns)
      if (!c.totalOnlyForOne.isEmpty()) plan.oneColumn = cells::columnIn(data, c.totalOnlyForOne, -1);
    if (!def.totalsPer.isEmpty()) {
      plan.splitColumn = data.column(def.totalsPer);
      // Figures that cannot be kept apart must not be added together instead.
      if (plan.splitColumn < 0 && !data.columns.isEmpty())
        throw ReportError("the report keeps its totals apart by " + def.totalsPer.toStdString() +
                          ", which its rows do not hold");
    }
    return plan;
  }

  // What a row adds to the figures of every scope that counts it (its groups' and its
  // report's, which share one plan): read from the row once.
  struct RowFigures {
    int row = -1;
    std::vector<qint64> sums;  // per summed column; 0 for a column the rows do not hold
    QString outer;             // the nesting code, where the plan has one
    QVariant split;            // the split column's value, where the plan has one
    std::vector<QString> distinct;  // the values of the fields counted once each
    QVariant one;              // the value of the plan's oneColumn
  };

  static void read(RowFigures& f, const SumPlan& plan, const ReportData& data, int row) {
    f.row = row;
    f.sums.assign(plan.columns.size(), 0);
    for (size_t i = 0; i < plan.columns.size(); ++i)
      if (plan.columns[i] >= 0) f.sums[i] = scaled(data.value(row, plan.columns[i]));
    f.outer = plan.outerColumn >= 0 ? data.value(row, plan.outerColumn).toString().trimmed() : QString();
    f.split = plan.splitColumn >= 0 ? data.value(row, plan.splitColumn) : QVariant();
    f.distinct.resize(plan.distinctColumns.size());
    for (size_t i = 0; i < plan.distinctColumns.size(); ++i)
      f.distinct[i] = plan.distinctColumns[i] >= 0 ? data.value(row, plan.distinctColumns[i]).toString().trimmed() : QString();
    f.one = plan.oneColumn >= 0 ? data.value(row, plan.oneColumn) : QVariant();
  }

  static void add(Totals& t, const RowFigures& f) {
    const int row = f.row;
    ++t.count;
    for (size_t i = 0; i < t.distinct.size() && i < f.distinct.size(); ++i)
      if (!f.distinct[i].isEmpty()) t.distinct[i].insert(f.distinct[i]);
    if (t.plan->outerColumn >= 0) {
      const QString& code = f.outer;
      if (!t.outer.isEmpty() && code.startsWith(t.outer)) return;
      t.outer = code;
    }
    for (size_t i = 0; i < t.sums.size(); ++i) t.sums[i] += f.sums[i];
    if (t.plan->oneColumn >= 0) t.one.add(f.one);
    if (t.plan->splitColumn < 0) return;
    const QVariant& value = f.split;
    if (t.parts.empty() || !sameValue(t.parts[t.lastPart].value, value)) {
      t.lastPart = t.parts.size();
      for (size_t p = 0; p < t.parts.size(); ++p)
        if (sameValue(t.parts[p].value, value)) t.lastPart = p;
      if (t.lastPart == t.parts.size()) t.parts.push_back({value, row, std::vector<qint64>(t.sums.size(), 0), 0});
    }
    Part& part = t.parts[t.lastPart];
    part.lastRow = row;
    ++part.count;
    if (t.plan->oneColumn >= 0) part.one.add(f.one);
    for (size_t i = 0; i < part.sums.size(); ++i) part.sums[i] += f.sums[i];
  }

  // The parts of a scope in the order of their values.
  std::vector<const Part*> partsInOrder(const Totals& t) const {
    std::vector<const Part*> out;
    for (const Part& p : t.parts) out.push_back(&p);
    std::stable_sort(out.begin(), out.end(),
                     [&](const Part* a, const Part* b) { return valueOrder_.compare(a->value, b->value) < 0; });
    return out;
  }

  // Only a band that shows sums is repeated per part; a count of rows alone (receipts of
  // whatever currency) stands once, for all of them.
  static bool showsSums(const Band& band) {
    for (const Item& i : band.items)
      if (i.kind == ItemKind::Sum) return true;
    return false;
  }

  // A footer: once, or once per part where the figures are kept apart, each time showing
  // that part's figures and reading its fields from a row of that part.
  void emitFooter(const Band& band, const Context& c) {
    const Totals* own = c.group ? c.group : c.report;
    if (band.empty() || !own || !own->split() || !showsSums(band)) {
      emitBand(band, c);
      return;
    }
    for (const Part* p : partsInOrder(*own)) {
      const Totals mine = own->only(*p);
      Totals whole;
      if (c.group && c.report) {
        const Part* same = c.report->partOf(p->value);
        whole = same ? c.report->only(*same) : c.report->only({p->value, -1, std::vector<qint64>(own->sums.size(), 0), 0});
      }
      emitBand(band, {c.def, c.data, p->lastRow, c.group ? &mine : nullptr, c.group ? &whole : &mine});
    }
  }

  // Empty for a column the rows do not hold: a sum of nothing is not a zero.
  static QVariant sumOf(const Totals& t, const void* item, const QString& field, int position) {
    const int i = t.plan ? t.plan->slotFor(item, field, position) : -1;
    if (i < 0 || t.plan->columns[static_cast<size_t>(i)] < 0) return {};
    return t.sums[static_cast<size_t>(i)] / kScale;
  }

  // Fields named by sum items anywhere in the layout, found once per layout.
  // The fields whose different values a count item of the layout counts.
  const QStringList& distinctCountFields(const ReportDefinition& def) {
    auto it = distinctFields_.find(&def);
    if (it != distinctFields_.end()) return it->second;
    QStringList fields;
    auto scan = [&](const Band& b) {
      for (const Item& i : b.items)
        if (i.kind == ItemKind::Count && !i.field.isEmpty() && !fields.contains(i.field, Qt::CaseInsensitive))
          fields << i.field;
    };
    scan(def.reportHeader), scan(def.pageHeader), scan(def.pageFooter), scan(def.reportFooter);
    for (const Group& g : def.groups) scan(g.header), scan(g.footer);
    return distinctFields_[&def] = fields;
  }

  const QStringList& sumFields(const ReportDefinition& def) {
    auto it = sumFields_.find(&def);
    if (it != sumFields_.end()) return it->second;
    QStringList fields;
    auto scan = [&](const Band& b) {
      for (const Item& i : b.items)
        if (i.kind == ItemKind::Sum && !fields.contains(i.field, Qt::CaseInsensitive)) fields << i.field;
    };
    scan(def.reportHeader), scan(def.pageHeader), scan(def.pageFooter), scan(def.reportFooter);
    for (const Group& g : def.groups) scan(g.header), scan(g.footer);
    return sumFields_[&def] = fields;
  }

  // The file of an image item: beside the layout (or where an absolute name says), either
  // separator, any letter case; empty when there is none, and the page shows none.
  QString imagePath(const ReportDefinition& def, const QString& name) {
    const QString key = def.folder + QLatin1Char('|') + name;
    auto it = imagePaths_.find(key);
    if (it != imagePaths_.end()) return it->second;
    QString relative = name;
    relative.replace(QLatin1Char('\\'), QLatin1Char('/'));
    const QString path = QDir::isAbsolutePath(relative) ? relative : def.folder + QLatin1Char('/') + relative;
    return imagePaths_[key] = name.isEmpty() ? QString() : FindFileNoCase(path);
  }

  QRectF place(const ReportDefinition& def, const QRectF& r, double top) const {
    const double x = def.rightToLeft ? def.pageSize.width() - def.marginRight - r.x() - r.width()
                                     : def.marginLeft + r.x();
    return {x, top + r.y(), r.width(), r.height()};
  }

  std::vector<PageOp>& page() { return current_; }

  void newPage() {
    if (open_) closePage();
    open_ = true;
    current_.clear();
    y_ = def_.marginTop;
    needHeader_ = true;
    const bool continued = closed_ > 0;
    if (!def_.pageHeader.empty()) {
      emitItems(def_.pageHeader, {&def_, in_.data.get(), currentRow_, nullptr, &reportTotals_}, y_, continued);
      y_ += def_.pageHeader.height;
    }
    // The groups whose rows go on here say again whose rows these are.
    for (size_t g = 0; continued && g < openLevels_ && g < def_.groups.size(); ++g) {
      const Band& header = def_.groups[g].header;
      if (!def_.groups[g].repeat || header.empty()) continue;
      emitItems(header, {&def_, in_.data.get(), currentRow_, nullptr, &reportTotals_}, y_, true);
      y_ += header.height;
    }
  }

  void closePage() {
    if (!def_.pageFooter.empty())
      emitItems(def_.pageFooter, {&def_, in_.data.get(), currentRow_, nullptr, &reportTotals_}, bottom_);
    open_ = false;
    if (sink_) {
      sink_(closed_, current_);
      current_.clear();
    } else {
      out_.pages_.push_back(std::move(current_));
      current_ = {};
    }
    ++closed_;
  }

  void ensure(double height) {
    if (y_ + height > bottom_ + 0.01) newPage();
  }

  QString sumText(const Item& i, const Context& c) {
    const Totals* t = i.scope == Scope::Report ? c.report : c.group ? c.group : c.report;
    if (!t) return {};
    if (i.kind == ItemKind::Count) {
      if (i.field.isEmpty()) return QString::number(t->count);
      const qsizetype k = t->plan ? t->plan->distinctKeys.indexOf(i.field.toLower()) : -1;
      return k >= 0 && static_cast<size_t>(k) < t->distinct.size() ? QString::number(t->distinct[k].size())
                                                                    : QString::number(t->count);
    }
    return sumText(sumOf(*t, &i, i.field, i.column), i.format);
  }

  // A sum as shown, money unless the layout says otherwise. The same figures recur from
  // group to group (an entry's debits are its credits): each money figure is written out once.
  QString sumText(const QVariant& sum, const QString& format) {
    if (!format.isEmpty() && format != QLatin1String("money")) return formatValue(sum, format);
    if (sum.typeId() != QMetaType::Double) return formatValue(sum, QStringLiteral("money"));
    const double d = sum.toDouble();
    qint64 bits = 0;
    std::memcpy(&bits, &d, sizeof bits);
    auto it = moneyTexts_.find(bits);
    if (it == moneyTexts_.end()) it = moneyTexts_.emplace(bits, formatValue(sum, QStringLiteral("money"))).first;
    return it->second;
  }

  // The column a field item reads, found once per item and rows.
  int columnOf(const ReportData& data, const Item& i) {
    auto it = fieldColumns_.find({&data, &i});
    if (it == fieldColumns_.end()) it = fieldColumns_.emplace(std::make_pair(&data, &i), cells::columnIn(data, i.field, i.column)).first;
    return it->second;
  }

  void emitItems(const Band& band, const Context& c, double top, bool continued = false) {
    for (const Item& i : band.items) {
      if (i.continuedOnly && !continued) continue;
      PageOp op;
      op.rect = place(*c.def, i.rect, top);
      op.font = &i.font;
      op.align = i.align;
      op.lineWidth = i.lineWidth;
      switch (i.kind) {
        case ItemKind::Text: op.text = i.text; break;
        case ItemKind::Title: op.text = c.def == &def_ ? in_.title : c.def->title; break;
        case ItemKind::Formula:
          if (c.def == &def_) op.text = i.index <= in_.formulas.size() ? in_.formulas[i.index - 1] : QString();
          else op.text = i.index <= c.def->formulas.size() ? c.def->formulas[i.index - 1] : QString();
          break;
        case ItemKind::Field: {
          const int col = columnOf(*c.data, i);
          op.text = col >= 0 ? formatValue(c.data->value(c.row, col), i.format) : QString();
          break;
        }
        case ItemKind::Sum:
        case ItemKind::Count: op.text = sumText(i, c); break;
        case ItemKind::PageNumber: op.kind = PageOp::PageNumber; op.text = i.text; break;
        case ItemKind::PrintDate: op.text = printDate_; break;
        case ItemKind::Line: op.kind = PageOp::Line; break;
        case ItemKind::Box: op.kind = PageOp::Box; break;
        case ItemKind::Image: op.kind = PageOp::Image; op.text = imagePath(*c.def, i.name); break;
        case ItemKind::Subreport: continue;  // flowed after the band
      }
      page().push_back(std::move(op));
    }
  }

  // A band, then the sub-reports it holds, flowing on.
  void emitBand(const Band& band, const Context& c) {
    if (band.empty()) return;
    ensure(band.height);
    emitItems(band, c, y_);
    y_ += band.height;
    for (const Item& i : band.items)
      if (i.kind == ItemKind::Subreport) flowSubreport(*c.def, i.name, *c.data, c.row);
  }

  void flowSubreport(const ReportDefinition& parent, const QString& name, const ReportData& parentData, int row) {
    auto sub = parent.subreport(name);
    if (!sub) return;
    const int mainCol = sub->linkMain.isEmpty() ? -1 : parentData.column(sub->linkMain);
    auto dataIt = in_.subreportData.find(name.toLower());
    if (dataIt == in_.subreportData.end() || !dataIt->second) {
      // Rows read for this main row alone: all of them are its own.
      auto perLink = in_.subreportRowsOf.find(name.toLower());
      if (perLink == in_.subreportRowsOf.end() || !perLink->second || mainCol < 0 || row < 0) return;
      const std::shared_ptr<const ReportData> linked = perLink->second(parentData.value(row, mainCol));
      if (!linked) return;
      std::vector<int> all(static_cast<size_t>(linked->rowCount()));
      for (size_t r = 0; r < all.size(); ++r) all[r] = static_cast<int>(r);
      const bool savedNeed = needHeader_;
      needHeader_ = true;
      flow(*sub, *linked, std::move(all));
      needHeader_ = savedNeed;
      return;
    }
    const ReportData& data = *dataIt->second;
    std::vector<int> rows;
    const int subCol = sub->linkSub.isEmpty() ? -1 : data.column(sub->linkSub);
    const bool linked = mainCol >= 0 && subCol >= 0 && row >= 0;
    const QVariant linkValue = linked ? parentData.value(row, mainCol) : QVariant();
    for (int r = 0; r < data.rowCount(); ++r)
      if (!linked || sameValue(data.value(r, subCol), linkValue)) rows.push_back(r);
    const bool savedNeed = needHeader_;
    needHeader_ = true;
    flow(*sub, data, std::move(rows));
    needHeader_ = savedNeed;
  }

  void emitTableHeader(const ReportDefinition& def, const ReportData& data) {
    PageOp op;
    op.kind = PageOp::HeaderRow;
    op.rect = QRectF(def.marginLeft, y_, def.bodyWidth(), def.detail.headerHeight);
    op.definition = &def;
    op.data = &data;
    page().push_back(std::move(op));
    y_ += def.detail.headerHeight;
  }

  void emitRow(const ReportDefinition& def, const ReportData& data, int row) {
    const Table& t = def.detail;
    if (t.columns.empty()) return;
    ensure(t.rowHeight + (needHeader_ ? t.headerHeight : 0));
    if (needHeader_) {
      emitTableHeader(def, data);
      needHeader_ = false;
    }
    // Rows that follow each other on a page are one run: a long report keeps one entry per
    // page, not one per row.
    if (!page().empty()) {
      PageOp& last = page().back();
      if (last.kind == PageOp::Row && last.definition == &def && last.data == &data &&
          last.row + last.rowCount == row && std::abs(last.rect.bottom() - y_) < 0.01) {
        ++last.rowCount;
        last.rect.setHeight(last.rect.height() + t.rowHeight);
        y_ += t.rowHeight;
        return;
      }
    }
    PageOp op;
    op.kind = PageOp::Row;
    op.rect = QRectF(def.marginLeft, y_, def.bodyWidth(), t.rowHeight);
    op.definition = &def;
    op.data = &data;
    op.row = row;
    page().push_back(std::move(op));
    y_ += t.rowHeight;
  }

  void emitTotalsRow(const ReportDefinition& def, const ReportData& data, const Totals& t) {
    if (!def.detail.hasTotals()) return;
    if (t.split()) {
      for (const Part* p : partsInOrder(t)) emitTotalsLine(def, data, t.only(*p), p->value);
      return;
    }
    emitTotalsLine(def, data, t, {});
  }

  // One totals row; the column of the split field shows the part's value.
  void emitTotalsLine(const ReportDefinition& def, const ReportData& data, const Totals& t, const QVariant& part) {
    // Totals under no rows, or carried to a page of their own, still stand under their
    // column headers.
    ensure(def.detail.rowHeight + (needHeader_ ? def.detail.headerHeight : 0));
    if (needHeader_) {
      emitTableHeader(def, data);
      needHeader_ = false;
    }
    PageOp op;
    op.kind = PageOp::TotalsRow;
    op.rect = QRectF(def.marginLeft, y_, def.bodyWidth(), def.detail.rowHeight);
    op.definition = &def;
    op.data = &data;
    for (const Column& c : def.detail.columns) {
      if (c.total == QLatin1String("count")) op.texts << QString::number(t.count);
      else if (c.total == QLatin1String("sum") && !c.totalOnlyForOne.isEmpty() && t.one.mixed)
        op.texts << QString();
      else if (c.total == QLatin1String("sum"))
        op.texts << sumText(sumOf(t, &c, c.field, c.column), c.format);
      else if (part.isValid() && !c.field.isEmpty() && c.field.compare(def.totalsPer, Qt::CaseInsensitive) == 0)
        op.texts << formatValue(part, c.format);
      else op.texts << QString();
    }
    page().push_back(std::move(op));
    y_ += def.detail.rowHeight;
  }

  // Brings the rows of each group together, level by level: within each group of the
  // level above, the rows are ordered on this level's field (stable, so the query's order
  // holds inside a group), or cut where the value changes for a level kept in data order.
  // Each row's value is read once; only the distinct values are compared with each other.
  void gather(const std::vector<GroupOrder>& orders, const ReportData& data, const std::vector<int>& groupCols,
              size_t level, std::vector<int>::iterator first, std::vector<int>::iterator last) {
    if (level >= groupCols.size() || last - first < 2) return;
    const int col = groupCols[level];
    const size_t n = static_cast<size_t>(last - first);
    std::vector<int> valueOf(n);  // the index of each row's value among the distinct ones
    std::vector<QVariant> values;
    if (orders[level] == GroupOrder::Data) {
      for (size_t i = 0; i < n; ++i) {
        const QVariant v = data.value(first[static_cast<std::ptrdiff_t>(i)], col);
        if (values.empty() || !sameValue(v, values.back())) values.push_back(v);
        valueOf[i] = static_cast<int>(values.size()) - 1;
      }
    } else {
      // Numbers (the usual group field, a key) are told apart by value without being
      // written out as text.
      QHash<QString, int> seen;
      std::unordered_map<double, int> seenNumbers;
      for (size_t i = 0; i < n; ++i) {
        QVariant v = data.value(first[static_cast<std::ptrdiff_t>(i)], col);
        const int next = static_cast<int>(values.size());
        int index = next;
        const double d = rankOf(v) == 1 ? v.toDouble() : 0;
        if (rankOf(v) == 1 && !std::isnan(d)) {
          index = seenNumbers.try_emplace(d == 0 ? 0.0 : d, next).first->second;  // -0 is 0
        } else {
          const QString key = sortKey(v);
          auto it = seen.constFind(key);
          if (it == seen.constEnd()) it = seen.insert(key, next);
          index = *it;
        }
        if (index == next) values.push_back(std::move(v));
        valueOf[i] = index;
      }
      if (values.size() > 1) {
        std::vector<int> byOrder(values.size());
        std::iota(byOrder.begin(), byOrder.end(), 0);
        const int sign = orders[level] == GroupOrder::Descending ? -1 : 1;
        std::stable_sort(byOrder.begin(), byOrder.end(),
                         [&](int a, int b) { return sign * valueOrder_.compare(values[static_cast<size_t>(a)], values[static_cast<size_t>(b)]) < 0; });
        std::vector<int> rank(values.size());
        for (size_t r = 0; r < byOrder.size(); ++r) rank[static_cast<size_t>(byOrder[r])] = static_cast<int>(r);
        for (int& v : valueOf) v = rank[static_cast<size_t>(v)];
        // A counting sort on the ranks: stable, and linear in the rows.
        std::vector<size_t> start(values.size() + 1, 0);
        for (int v : valueOf) ++start[static_cast<size_t>(v) + 1];
        for (size_t r = 1; r < start.size(); ++r) start[r] += start[r - 1];
        std::vector<int> rows(n), ranks(n);
        for (size_t i = 0; i < n; ++i) {
          const size_t at = start[static_cast<size_t>(valueOf[i])]++;
          rows[at] = first[static_cast<std::ptrdiff_t>(i)];
          ranks[at] = valueOf[i];
        }
        std::copy(rows.begin(), rows.end(), first);
        valueOf = std::move(ranks);
      }
    }
    size_t begin = 0;
    for (size_t i = 1; i <= n; ++i)
      if (i == n || valueOf[i] != valueOf[begin]) {
        gather(orders, data, groupCols, level + 1, first + static_cast<std::ptrdiff_t>(begin), first + static_cast<std::ptrdiff_t>(i));
        begin = i;
      }
  }

  // One report's rows with its own groups, laid out a row at a time: the main report and
  // every sub-report.
  struct Flow {
    const ReportDefinition* def = nullptr;
    const ReportData* data = nullptr;
    bool isMain = false;
    std::vector<int> groupCols;
    std::vector<int> rows;   // in the order laid out
    bool dataOrder = false;  // instead: the data's own rows, in their order, as they are reached
    RowOrder checked;  // rows the engine ordered: the columns each row is checked on
    size_t next = 0;
    std::vector<Totals> groupTotals;
    Totals own;              // a sub-report's figures; the main report's are reportTotals_
    int prev = -1;
    std::vector<QVariant> prevGroupValues;  // the group fields' values of the row `prev`
    std::vector<QVariant> groupValues;      // the same of the row being laid out
    RowFigures figures;                     // the row being laid out, as its scopes count it
    bool severalOuterGroups = false;        // an outermost group closed before the last row
  };

  // The row laid out at a position of the flow; false past its last.
  static bool rowAt(const Flow& f, size_t at, int* row) {
    if (f.dataOrder) {
      if (!f.data->hasRow(static_cast<int>(at))) return false;
      *row = static_cast<int>(at);
      return true;
    }
    if (at >= f.rows.size()) return false;
    *row = f.rows[at];
    return true;
  }

  void flow(const ReportDefinition& def, const ReportData& data, std::vector<int> rows) {
    Flow f;
    begin(f, def, data, false, std::move(rows));
    while (stepRow(f)) {
    }
    finish(f);
  }

  // Without rows given, every row of the data: taken as they are reached where neither a
  // group nor a sort field orders them, else all of them read and ordered first.
  void begin(Flow& f, const ReportDefinition& def, const ReportData& data, bool isMain, std::optional<std::vector<int>> rows) {
    f.def = &def;
    f.data = &data;
    f.isMain = isMain;
    const size_t levels = def.groups.size();
    std::vector<int>& groupCols = f.groupCols;
    groupCols.assign(levels, -1);
    for (size_t g = 0; g < levels; ++g) {
      groupCols[g] = cells::columnIn(data, def.groups[g].field, def.groups[g].column);
      // Rows that lack the field would all fall into one group that says nothing: the
      // report is refused with the reason instead. Rows never given have no columns at all.
      if (groupCols[g] < 0 && !data.columns.isEmpty())
        throw ReportError("the report groups by " +
                          (def.groups[g].field.isEmpty() ? "column " + std::to_string(def.groups[g].column)
                                                         : def.groups[g].field.toStdString()) +
                          ", which its rows do not hold");
    }
    // The sort fields order the rows inside the innermost group; only groups break.
    std::vector<GroupOrder> orders;
    for (const Group& g : def.groups) orders.push_back(g.order);
    std::vector<int> orderCols = groupCols;
    for (const QString& fld : def.sort) {
      const int col = data.column(fld);
      if (col < 0 && !data.columns.isEmpty())
        throw ReportError("the report sorts by " + fld.toStdString() + ", which its rows do not hold");
      if (col < 0) continue;
      orderCols.push_back(col);
      orders.push_back(GroupOrder::Ascending);
    }
    bool reordered = std::any_of(orders.begin(), orders.end(), [](GroupOrder o) { return o != GroupOrder::Data; });
    f.checked = RowOrder();
    if (!rows && reordered && comesInOrder(def, data)) {
      // The engine ordered the rows already: they are taken as they come, each checked
      // against the one before; the first out of order has every row read and ordered.
      reordered = false;
      f.checked = RowOrder{orderCols, orders};
    }
    if (rows) {
      f.rows = std::move(*rows);
    } else if (reordered) {
      f.rows.resize(static_cast<size_t>(data.rowCount()));
      std::iota(f.rows.begin(), f.rows.end(), 0);
    } else {
      f.dataOrder = true;
    }
    if (reordered) gather(orders, data, orderCols, 0, f.rows.begin(), f.rows.end());
    // Sub-reports are flowed once per main row: their plans are kept for the whole layout.
    auto& plan = plans_[{&def, &data}];
    if (!plan) plan = std::make_unique<SumPlan>(planFor(def, data));
    f.groupTotals.assign(levels, Totals());
    for (Totals& t : f.groupTotals) t.start(*plan);
    f.own.start(*plan);
    if (isMain) reportTotals_.start(*plan);
    int first = -1;
    if (!rowAt(f, 0, &first)) first = -1;
    if (isMain) currentRow_ = first;
    emitBand(def.reportHeader, {&def, &data, first, nullptr, &all(f)});
  }

  Totals& all(Flow& f) { return f.isMain ? reportTotals_ : f.own; }

  // The next row with the group breaks before it; false when none is left.
  bool stepRow(Flow& f) {
    int r = -1;
    if (!rowAt(f, f.next, &r)) return false;
    ++f.next;
    const ReportDefinition& def = *f.def;
    const ReportData& data = *f.data;
    const size_t levels = def.groups.size();
    const int prev = f.prev;
    if (prev >= 0 && !f.checked.cols.empty() && !followsInOrder(data, f.checked, prev, r, valueOrder_))
      throw RowsOutOfOrder();
    // The outermost level whose value changed; every level inside it breaks too. Each row's
    // group values are read once and kept for the row after it.
    std::vector<QVariant>& values = f.groupValues;
    values.resize(levels);
    for (size_t g = 0; g < levels; ++g) values[g] = data.value(r, f.groupCols[g]);
    size_t breakAt = levels;
    if (prev >= 0) {
      for (size_t g = 0; g < levels; ++g)
        if (!sameValue(values[g], f.prevGroupValues[g])) {
          breakAt = g;
          break;
        }
    } else {
      breakAt = 0;
    }
    if (prev >= 0) {
      for (size_t g = levels; g-- > breakAt;) closeGroup(def, data, g, prev, f.groupTotals, all(f));
      if (breakAt == 0 && levels > 0) f.severalOuterGroups = true;
    }
    if (f.isMain) currentRow_ = r;
    // The headings that open here go over to the next page with their first row rather than
    // stand alone at the foot of this one.
    double headings = 0;
    for (size_t g = breakAt; g < levels; ++g) headings += def.groups[g].header.height;
    if (headings > 0 && !(breakAt < levels && def.groups[breakAt].newPage && prev >= 0 && f.isMain)) {
      if (!def.detail.columns.empty()) headings += def.detail.rowHeight + def.detail.headerHeight;
      ensure(headings);
    }
    for (size_t g = breakAt; g < levels; ++g) {
      if (def.groups[g].newPage && prev >= 0 && f.isMain) newPage();
      emitBand(def.groups[g].header, {&def, &data, r, &f.groupTotals[g], &all(f)});
      if (f.isMain) openLevels_ = g + 1;
      needHeader_ = true;
    }
    // The row is placed first: where it opens a new page, the page it leaves carries the
    // figures of its own rows, not of this one too.
    emitRow(def, data, r);
    read(f.figures, *all(f).plan, data, r);
    for (Totals& t : f.groupTotals) add(t, f.figures);
    add(all(f), f.figures);
    f.prev = r;
    f.prevGroupValues.swap(values);
    return true;
  }

  void finish(Flow& f) {
    const ReportDefinition& def = *f.def;
    const ReportData& data = *f.data;
    if (f.prev >= 0)
      for (size_t g = def.groups.size(); g-- > 0;) closeGroup(def, data, g, f.prev, f.groupTotals, all(f));
    const Totals& totals = all(f);
    // The totals of a report of one outermost group are that group's, printed as it closed:
    // not printed a second time.
    const bool totalsRow = def.groups.empty() || f.severalOuterGroups || f.prev < 0;
    if (f.isMain) keepEndTogether(def, data, totalsRow ? totalsLines(def, totals) : 0);
    if (totalsRow) emitTotalsRow(def, data, totals);
    emitFooter(def.reportFooter, {&def, &data, f.prev, nullptr, &totals});
  }

  // How many totals rows a scope's figures print: one, or one per part kept apart.
  static int totalsLines(const ReportDefinition& def, const Totals& t) {
    if (!def.detail.hasTotals()) return 0;
    return t.split() ? static_cast<int>(t.parts.size()) : 1;
  }

  // The report's totals rows and its footer stand together at the end of the last page of
  // rows: a footer (a count of the receipts) never stands alone on a page of its own. Where
  // they do not fit under the rows, the last row goes over with them, so that the page they
  // go to is still a page of the report's rows.
  void keepEndTogether(const ReportDefinition& def, const ReportData& data, int lines) {
    const double end = lines * def.detail.rowHeight + (def.reportFooter.empty() ? 0 : def.reportFooter.height);
    if (end <= 0 || !open_ || y_ + (lines > 0 && needHeader_ ? def.detail.headerHeight : 0) + end <= bottom_ + 0.01)
      return;
    // What a fresh page holds under its header; an end longer than that is left to run on.
    const double room = bottom_ - def_.marginTop - def_.pageHeader.height;
    const double rowHeight = def.detail.rowHeight;
    if (page().empty() || def.detail.headerHeight + end > room + 0.01) return;
    PageOp& last = page().back();
    const bool carry = last.kind == PageOp::Row && last.definition == &def && last.data == &data && last.rowCount > 1 &&
                       std::abs(last.rect.bottom() - y_) < 0.01 && def.detail.headerHeight + rowHeight + end <= room + 0.01;
    if (!carry) {
      newPage();
      return;
    }
    const int row = last.row + last.rowCount - 1;
    --last.rowCount;
    last.rect.setHeight(last.rect.height() - rowHeight);
    y_ -= rowHeight;
    newPage();
    emitRow(def, data, row);
  }

  void closeGroup(const ReportDefinition& def, const ReportData& data, size_t g, int lastRow,
                  std::vector<Totals>& totals, const Totals& report) {
    emitTotalsRow(def, data, totals[g]);
    emitFooter(def.groups[g].footer, {&def, &data, lastRow, &totals[g], &report});
    totals[g].clear();
    if (&def == &def_) openLevels_ = std::min(openLevels_, g);
  }

  RenderedReport& out_;
  const ReportInput& in_;
  const ReportDefinition& def_;
  Sink sink_;
  const QString printDate_;  // the same on every page
  std::vector<PageOp> current_;  // the page being laid out
  bool open_ = false;
  int closed_ = 0;                // pages laid out
  bool done_ = false;
  std::optional<Flow> main_;
  double y_ = 0;
  double bottom_ = 0;
  bool needHeader_ = true;
  int currentRow_ = -1;
  size_t openLevels_ = 0;  // the main report's groups whose rows are being laid out
  Totals reportTotals_;
  ValueOrder valueOrder_;
  std::map<QString, QString> imagePaths_;
  std::map<const ReportDefinition*, QStringList> sumFields_;
  std::map<const ReportDefinition*, QStringList> distinctFields_;
  std::map<std::pair<const ReportDefinition*, const ReportData*>, std::unique_ptr<SumPlan>> plans_;
  std::map<std::pair<const ReportData*, const Item*>, int> fieldColumns_;
  std::unordered_map<qint64, QString> moneyTexts_;  // by the figure's bits
};

namespace {

// The rows of a source copied into one block, read once in the source's order.
std::shared_ptr<const ReportData> copiedInRowOrder(const ReportData& from) {
  auto copy = std::make_shared<ReportData>();
  copy->columns = from.columns;
  const int rows = from.rowCount();
  const int cols = static_cast<int>(from.columns.size());
  if (from.sourceRow && cols > 0) {
    copy->cells.resize(static_cast<size_t>(rows) * static_cast<size_t>(cols));
    for (int r = 0; r < rows; ++r) from.sourceRow(r, &copy->cells[static_cast<size_t>(r) * static_cast<size_t>(cols)]);
    return copy;
  }
  copy->cells.reserve(static_cast<size_t>(rows) * static_cast<size_t>(cols));
  for (int r = 0; r < rows; ++r)
    for (int c = 0; c < cols; ++c) copy->cells.push_back(from.value(r, c));
  return copy;
}

// Every row of rows said to come in the layout's order checked against the one before it, as
// the layout taking them checks them; false at the first out of order.
bool everyRowFollows(const ReportDefinition& def, const ReportData& data) {
  RowOrder order;
  for (const Group& g : def.groups) {
    order.cols.push_back(cells::columnIn(data, g.field, g.column));
    order.orders.push_back(g.order);
  }
  for (const QString& f : def.sort) {
    order.cols.push_back(data.column(f));
    order.orders.push_back(GroupOrder::Ascending);
  }
  // Rows lacking a column the layout orders on are refused when laid out.
  if (std::any_of(order.cols.begin(), order.cols.end(), [](int c) { return c < 0; })) return true;
  const ValueOrder values;
  for (int r = 1; data.hasRow(r); ++r)
    if (!followsInOrder(data, order, r - 1, r, values)) return false;
  return true;
}

}  // namespace

std::shared_ptr<RenderedReport> render(ReportInput input) {
  if (!input.definition) throw ReportError("no report layout");
  if (!input.data) input.data = std::make_shared<ReportData>();
  // A report that orders its rows itself reads every row, in that order, before its first
  // page. A long result still in its source keeps only the rows it read last, so reading it
  // in another order would read it from the database again and again: it is copied once,
  // in its own order, first. Reports kept in the query's order still read only what a page
  // needs.
  if (input.data->source && input.definition->ordersItsOwnRows() && !comesInOrder(*input.definition, *input.data)) {
    try {
      input.data = copiedInRowOrder(*input.data);
    } catch (const ReportError&) {
      throw;
    } catch (const std::exception& e) {
      throw ReportError(e.what());
    }
  }
  auto out = std::make_shared<RenderedReport>();
  out->input_ = std::move(input);
  out->pageSize_ = out->input_.definition->pageSize;
  out->rightToLeft_ = out->input_.definition->rightToLeft;
  out->layouter_ = std::make_unique<Layouter>(*out);
  out->layouter_->start();
  out->hasPage(0);  // what keeps the first page from being laid out is told at once
  return out;
}

RenderedReport::RenderedReport() = default;
RenderedReport::~RenderedReport() = default;

bool RenderedReport::layOutMore(int rows) const {
  // A report that failed part way is not shown as if it ended there.
  if (!failure_.empty()) throw ReportError(failure_);
  try {
    for (int i = 0; layouter_ && i < rows; ++i) {
      bool more = false;
      try {
        more = layouter_->step();
      } catch (const RowsOutOfOrder&) {
        orderRowsItself();
        continue;
      }
      if (more) continue;
      count_ = static_cast<int>(pages_.size());
      layouter_.reset();
    }
  } catch (const std::exception& e) {
    failure_ = e.what();
    layouter_.reset();
    throw ReportError(failure_);
  }
  return complete();
}

void RenderedReport::orderRowsItself() const {
  auto* self = const_cast<RenderedReport*>(this);
  const size_t laidOut = pages_.size();
  // The pages laid out so far (and the layouter) point into the rows they came from.
  layouter_.reset();
  pages_.clear();
  count_ = -1;
  try {
    self->input_.data = copiedInRowOrder(*input_.data);
  } catch (const ReportError&) {
    throw;
  } catch (const std::exception& e) {
    throw ReportError(e.what());
  }
  layouter_ = std::make_unique<Layouter>(*self);
  layouter_->start();
  // As many pages as there were: a page shown stays there, now with the rows ordered.
  while (layouter_ && pages_.size() < laidOut)
    if (!layouter_->step()) {
      count_ = static_cast<int>(pages_.size());
      layouter_.reset();
    }
}

bool RenderedReport::complete() const { return !layouter_ && failure_.empty(); }

int RenderedReport::knownPageCount() const { return count_; }

bool RenderedReport::hasPage(int index) const {
  if (index < 0) return false;
  while (!complete() && static_cast<int>(pages_.size()) <= index) layOutMore(1);
  return index < static_cast<int>(pages_.size());
}

int RenderedReport::pageCount() const {
  while (!complete()) layOutMore(4096);
  return static_cast<int>(pages_.size());
}

const std::vector<PageOp>& RenderedReport::page(int index) const {
  if (!hasPage(index)) throw std::out_of_range("the report has no page " + std::to_string(index + 1));
  return pages_[static_cast<size_t>(index)];
}

QString RenderedReport::countText() const {
  return count_ >= 0 ? QString::number(count_) : QStringLiteral("…");
}

namespace {

// A text shaped for a font on a device: its line, measured, and on a screen or an image its
// glyphs as placed, drawn straight from them.
struct LaidOutText {
  LaidOutText(const QString& text, const QFont& f, QPaintDevice* device) : layout(text, f, device) {}
  QTextLayout layout;
  double width = 0;   // its advance along the line
  double height = 0;  // its line's
  std::optional<QList<QGlyphRun>> runs;  // taken from the layout when first drawn so
};

using LaidOutTexts = std::unordered_map<QString, std::unique_ptr<LaidOutText>>;

// Shaped texts by device and font, then by text: finding a cell's text costs the hash of the
// text alone.
struct TextsByFont {
  std::unordered_map<QString, LaidOutTexts> byFont;
  size_t count = 0;
};

// The texts shaped on the program's own thread, kept from page to page and from report to
// report: captions, headers, labels and the names and amounts that repeat cost one shaping
// for as long as the program runs. Bounded: past kKeptTexts it starts again, between two
// pages, never while one is drawn. Emptied before the application's fonts go.
constexpr size_t kKeptTexts = 8192;
TextsByFont* keptTexts() {
  static TextsByFont* kept = nullptr;
  if (!QCoreApplication::instance() || QThread::currentThread() != QCoreApplication::instance()->thread())
    return nullptr;
  if (!kept) {
    kept = new TextsByFont;
    qAddPostRoutine([] {
      delete kept;
      kept = nullptr;
    });
  }
  return kept;
}

// The texts of one page drawn on one painter: each text is shaped once for its font and
// measured from the same shaping, so a text that stands in many cells of the page (a home's
// name on every row) costs one shaping, and a text costs one shaping, not one to measure it
// and another to draw it. On the program's thread the shaped texts stay for the next page.
class PageTexts {
 public:
  PageTexts(QPainter& p, const FontSpec& base, bool rtl)
      : p_(p), base_(base), rtl_(rtl), raster_(p.paintEngine() && p.paintEngine()->type() == QPaintEngine::Raster) {
    cache_ = keptTexts();
    if (!cache_) {
      cache_ = &own_;
    } else if (cache_->count > kKeptTexts) {
      cache_->byFont.clear();
      cache_->count = 0;
    }
    const QPaintDevice* d = p.device();
    devicePrefix_ = QStringLiteral("%1x%2\n").arg(d ? d->logicalDpiX() : 0).arg(d ? d->logicalDpiY() : 0);
  }

  // The font of an item's or a table's spec; each is made once for the page.
  void setFont(const FontSpec* spec) {
    auto it = fonts_.find(spec);
    if (it == fonts_.end()) {
      p_.setFont(cells::fontOf(spec, base_));
      it = fonts_.emplace(spec, Font{p_.font(), p_.font().key()}).first;
    } else {
      p_.setFont(it->second.font);
    }
    font_ = &it->second;
  }

  void draw(const QRectF& r, const QString& text, int align) {
    if (text.isEmpty()) return;
    if (!align) align = Qt::AlignLeading | Qt::AlignVCenter;
    const QRectF inner = r.adjusted(2, 0, -2, 0);
    LaidOutText& whole = shaped(text, font_->font, font_->key);
    if (whole.width <= inner.width()) {
      place(whole, inner, align);
      return;
    }
    const QString key = font_->key + QLatin1Char('\n') + QString::number(inner.width()) + QLatin1Char('\n') + text;
    auto it = fitted_.find(key);
    if (it == fitted_.end()) it = fitted_.emplace(key, &fit(text, inner.width())).first;
    place(*it->second, inner, align);
  }

 private:
  struct Font {
    QFont font;
    QString key;
  };

  // A text too long for its cell: set smaller, down to six tenths of its size; what still
  // does not fit is cut where the reader sees the ellipsis, and an amount, which must never
  // be read partly, shows as a row of "#" instead.
  LaidOutText& fit(const QString& text, double width) {
    QFont f = font_->font;
    const int size = std::max(1, f.pixelSize());
    for (int px = size - 1; px >= std::max(1, size * 6 / 10); --px) {
      f.setPixelSize(px);
      if (shaped(text, f, f.key()).width <= width) break;
    }
    const QString key = f.key();
    LaidOutText& smaller = shaped(text, f, key);
    if (smaller.width <= width) return smaller;
    const QFontMetricsF fm(f, p_.device());
    const QString cut =
        cells::readsAsNumber(text)
            ? QString(std::max(1, static_cast<int>(width / fm.horizontalAdvance(QLatin1Char('#')))), QLatin1Char('#'))
            : fm.elidedText(text, Qt::ElideRight, width);
    return shaped(cut, f, key);
  }

  LaidOutTexts& textsFor(const QString& fontKey) {
    if (!lastTexts_ || !(fontKey.isSharedWith(lastFontKey_) || fontKey == lastFontKey_)) {
      lastFontKey_ = fontKey;
      lastTexts_ = &cache_->byFont[devicePrefix_ + fontKey];
    }
    return *lastTexts_;
  }

  LaidOutText& shaped(const QString& text, const QFont& f, const QString& fontKey) {
    LaidOutTexts& texts = textsFor(fontKey);
    auto it = texts.find(text);
    if (it != texts.end()) return *it->second;
    auto s = std::make_unique<LaidOutText>(text, f, p_.device());
    s->layout.setCacheEnabled(true);  // the glyphs stay for drawing, not shaped again
    QTextOption opt(Qt::AlignLeft | Qt::AlignAbsolute);
    opt.setTextDirection(rtl_ ? Qt::RightToLeft : Qt::LeftToRight);
    opt.setWrapMode(QTextOption::NoWrap);
    s->layout.setTextOption(opt);
    s->layout.beginLayout();
    QTextLine line = s->layout.createLine();
    line.setLineWidth(0x01000000);
    line.setPosition(QPointF(0, 0));
    s->layout.endLayout();
    s->width = line.horizontalAdvance();
    s->height = line.ascent() + line.descent();  // unrounded, as the painter centres a text
    ++cache_->count;
    return *texts.emplace(text, std::move(s)).first->second;
  }

  void place(LaidOutText& s, const QRectF& r, int align) {
    double y = r.top();
    if (align & Qt::AlignBottom) y = r.bottom() - s.height;
    else if (align & Qt::AlignVCenter) y = r.top() + (r.height() - s.height) / 2;
    double x = r.left();
    switch (cells::acrossFor(align, rtl_)) {
      case cells::Across::Left: break;
      case cells::Across::Center: x += (r.width() - s.width) / 2; break;
      case cells::Across::Right: x = r.right() - s.width; break;
    }
    if (!raster_) {
      // A printer or a PDF takes the text with its characters, so that its reader can
      // search and copy it.
      s.layout.draw(&p_, QPointF(x, y));
      return;
    }
    if (!s.runs) s.runs = s.layout.glyphRuns();
    for (const QGlyphRun& run : *s.runs) p_.drawGlyphRun(QPointF(x, y), run);
  }

  QPainter& p_;
  const FontSpec& base_;
  bool rtl_;
  bool raster_;  // a screen or an image
  QString devicePrefix_;
  std::map<const FontSpec*, Font> fonts_;
  const Font* font_ = nullptr;
  TextsByFont own_;  // off the program's thread: for this page alone
  TextsByFont* cache_ = nullptr;
  QString lastFontKey_;  // the font whose texts were looked up last, and they
  LaidOutTexts* lastTexts_ = nullptr;
  std::unordered_map<QString, LaidOutText*> fitted_;  // by font, cell width and text
};

// Rules on a screen or an image, each a band of whole pixels filled at once, as thick as the
// pen on the device and at least a pixel: drawn as lines, every pixel of a rule is blended
// on its own, which costs more than the texts of the page. Elsewhere they are drawn as lines.
void drawRules(QPainter& p, const std::vector<QLineF>& lines) {
  if (!p.paintEngine() || p.paintEngine()->type() != QPaintEngine::Raster ||
      p.worldTransform().type() > QTransform::TxScale) {
    p.drawLines(lines.data(), static_cast<int>(lines.size()));
    return;
  }
  const QTransform t = p.worldTransform();
  const double width = p.pen().widthF();
  const QColor ink = p.pen().color();
  p.save();
  p.setWorldTransform(QTransform());
  p.setRenderHint(QPainter::Antialiasing, false);  // whole pixels: filled as one rectangle each
  for (const QLineF& l : lines) {
    const QPointF a = t.map(l.p1()), b = t.map(l.p2());
    if (l.dy() == 0) {
      const int thick = std::max(1, qRound(width * std::abs(t.m22())));
      const int x1 = qFloor(std::min(a.x(), b.x())), x2 = qFloor(std::max(a.x(), b.x()));
      p.fillRect(QRect(x1, qFloor(a.y()), x2 - x1 + 1, thick), ink);
    } else if (l.dx() == 0) {
      const int thick = std::max(1, qRound(width * std::abs(t.m11())));
      const int y1 = qFloor(std::min(a.y(), b.y())), y2 = qFloor(std::max(a.y(), b.y()));
      p.fillRect(QRect(qFloor(a.x()), y1, thick, y2 - y1 + 1), ink);
    } else {
      p.setWorldTransform(t);
      p.drawLine(l);
      p.setWorldTransform(QTransform());
    }
  }
  p.restore();
}

}  // namespace

void RenderedReport::paintPage(QPainter& p, int index, const QRectF& exposed) const {
  paintOps(p, page(index), index, countText(), exposed);
}

namespace {

// Whether anything drawn for a rectangle of the page can reach the exposed part: a text may
// stand out of its cell by up to its font's size above and below (marks over and under
// Arabic letters, a line taller than its cell), a rule by its width. An empty exposed part
// is the whole page.
bool reaches(const QRectF& exposed, const QRectF& r, double spill) {
  return exposed.isEmpty() || r.adjusted(-spill, -spill, spill, spill).intersects(exposed);
}

double spillOf(const FontSpec* spec, const FontSpec& base) {
  const double size = spec && spec->size > 0 ? spec->size : base.size;
  return std::max(4.0, size);
}

}  // namespace

void RenderedReport::paintOps(QPainter& p, const std::vector<PageOp>& ops, int index, const QString& count,
                              const QRectF& exposed) const {
  const FontSpec& base = input_.definition->font;
  p.save();
  p.setLayoutDirection(rightToLeft_ ? Qt::RightToLeft : Qt::LeftToRight);
  p.setPen(QPen(Qt::black, 0.7));
  PageTexts texts(p, base, rightToLeft_);
  for (const PageOp& op : ops) {
    switch (op.kind) {
      case PageOp::Text:
        if (!reaches(exposed, op.rect, spillOf(op.font, base))) break;
        texts.setFont(op.font);
        texts.draw(op.rect, op.text, op.align);
        break;
      case PageOp::PageNumber: {
        if (!reaches(exposed, op.rect, spillOf(op.font, base))) break;
        texts.setFont(op.font);
        QString t = op.text;
        t.replace(QLatin1String("%1"), QString::number(index + 1)).replace(QLatin1String("%2"), count);
        texts.draw(op.rect, t, op.align);
        break;
      }
      case PageOp::Line:
        if (!reaches(exposed, op.rect, op.lineWidth + 1)) break;
        p.setPen(QPen(Qt::black, op.lineWidth));
        if (op.rect.height() <= op.rect.width()) p.drawLine(QPointF(op.rect.left(), op.rect.top()), QPointF(op.rect.right(), op.rect.top()));
        else p.drawLine(QPointF(op.rect.left(), op.rect.top()), QPointF(op.rect.left(), op.rect.bottom()));
        p.setPen(QPen(Qt::black, 0.7));
        break;
      case PageOp::Box:
        if (!reaches(exposed, op.rect, op.lineWidth + 1)) break;
        p.setPen(QPen(Qt::black, op.lineWidth));
        p.drawRect(op.rect);
        p.setPen(QPen(Qt::black, 0.7));
        break;
      case PageOp::Image: {
        if (op.text.isEmpty() || !reaches(exposed, op.rect, 1)) break;
        auto it = images_.find(op.text);
        if (it == images_.end()) it = images_.emplace(op.text, QImage(op.text)).first;  // decoded once
        if (!it->second.isNull()) p.drawImage(op.rect, it->second);
        break;
      }
      case PageOp::HeaderRow:
      case PageOp::Row:
      case PageOp::TotalsRow: {
        const ReportDefinition& def = *op.definition;
        const Table& t = def.detail;
        const bool header = op.kind == PageOp::HeaderRow;
        const FontSpec* font = op.kind == PageOp::Row ? &t.font : &t.headerFont;
        const double spill = spillOf(font, base);
        if (!reaches(exposed, op.rect, spill)) break;
        texts.setFont(font);
        const int count = op.kind == PageOp::Row ? op.rowCount : 1;
        const double height = op.rect.height() / count;
        const auto rects = cells::lineCells(def, QRectF(op.rect.left(), op.rect.top(), op.rect.width(), height));
        if (header) {
          QRectF all;
          for (const QRectF& r : rects) all |= r;
          p.fillRect(all, QColor(225, 225, 225));
        }
        const std::vector<int> cols = cells::columnsOf(op);
        for (int n = 0; n < count; ++n) {
          // A line of the run that the exposed part does not reach is neither read nor drawn.
          if (!reaches(exposed, QRectF(op.rect.left(), op.rect.top() + n * height, op.rect.width(), height), spill))
            continue;
          const QStringList lineTexts = cells::lineTexts(op, n, cols);
          for (size_t i = 0; i < rects.size(); ++i) {
            QRectF textRect = rects[i].translated(0, n * height);
            if (op.kind == PageOp::Row) {
              const double indent = cells::cellIndent(t.columns[i], *op.data, op.row + n);
              textRect = rightToLeft_ ? textRect.adjusted(0, 0, -indent, 0) : textRect.adjusted(indent, 0, 0, 0);
            }
            texts.draw(textRect, lineTexts.value(static_cast<int>(i)),
                       header ? int(Qt::AlignHCenter | Qt::AlignVCenter) : t.columns[i].align);
          }
        }
        // The cells' borders, each line once for the run: the rows' edges across, the
        // columns' edges down.
        if ((t.grid || header) && !rects.empty()) {
          QRectF all;
          for (const QRectF& r : rects) all |= r;
          all.setHeight(op.rect.height());
          std::vector<QLineF> lines;
          for (int n = 0; n <= count; ++n) {
            const double y = all.top() + n * height;
            lines.emplace_back(all.left(), y, all.right(), y);
          }
          for (const QRectF& r : rects) lines.emplace_back(r.left(), all.top(), r.left(), all.bottom());
          lines.emplace_back(all.right(), all.top(), all.right(), all.bottom());
          // Sharp lines on the pixels: blending the edges of many thin lines is much of what
          // drawing a page costs, and a table's rules read better crisp.
          const bool smooth = p.testRenderHint(QPainter::Antialiasing);
          p.setRenderHint(QPainter::Antialiasing, false);
          drawRules(p, lines);
          p.setRenderHint(QPainter::Antialiasing, smooth);
        }
        break;
      }
    }
  }
  p.restore();
}

bool RenderedReport::paintAll(QPagedPaintDevice& device) const {
  QPainter p;
  if (!p.begin(&device)) return false;
  const double sx = device.logicalDpiX() / 72.0, sy = device.logicalDpiY() / 72.0;
  const bool painted = eachPage([&](int index, const std::vector<PageOp>& ops) {
    if (index > 0 && !device.newPage()) return false;
    p.save();
    p.scale(sx, sy);
    paintOps(p, ops, index, countText());
    p.restore();
    return true;
  });
  return p.end() && painted;
}

bool RenderedReport::eachPage(const PageVisitor& visit, bool lengthFirst) const {
  if (complete()) {
    for (int i = 0; i < pageCount(); ++i)
      if (!visit(i, pages_[static_cast<size_t>(i)])) return false;
    return true;
  }
  // Pages written one at a time cannot be taken back: rows said to come in the layout's
  // order are checked through first, and ordered here when they do not.
  if (comesInOrder(*input_.definition, *input_.data) && !everyRowFollows(*input_.definition, *input_.data))
    orderRowsItself();
  auto* self = const_cast<RenderedReport*>(this);
  if (count_ < 0 && lengthFirst) {
    Layouter counter(*self, [](int, std::vector<PageOp>&) {});
    counter.start();
    while (counter.step()) {
    }
    count_ = counter.pagesClosed();
  }
  bool stopped = false;
  Layouter writer(*self, [&](int index, std::vector<PageOp>& ops) {
    if (!stopped) stopped = !visit(index, ops);
  });
  writer.start();
  while (!stopped && writer.step()) {
  }
  if (!stopped && count_ < 0) count_ = writer.pagesClosed();
  return !stopped;
}

bool RenderedReport::paintPages(QPagedPaintDevice& device, const std::vector<int>& pages) const {
  QPainter p;
  if (!p.begin(&device)) return false;
  const double sx = device.logicalDpiX() / 72.0, sy = device.logicalDpiY() / 72.0;
  bool first = true;
  for (int i : pages) {
    if (i < 0 || i >= pageCount()) continue;
    if (!first && !device.newPage()) return false;
    first = false;
    p.save();
    p.scale(sx, sy);
    paintPage(p, i);
    p.restore();
  }
  return p.end();
}

QStringList RenderedReport::pageTexts(int index) const {
  pageCount();  // the length its page numbers show: every page laid out first
  QStringList out;
  for (const PageOp& op : page(index)) {
    switch (op.kind) {
      case PageOp::Text: out << op.text; break;
      case PageOp::PageNumber: {
        QString t = op.text;
        out << t.replace(QLatin1String("%1"), QString::number(index + 1)).replace(QLatin1String("%2"), countText());
        break;
      }
      case PageOp::TotalsRow:
      case PageOp::HeaderRow:
      case PageOp::Row: {
        const std::vector<int> cols = cells::columnsOf(op);
        for (int n = 0; n < (op.kind == PageOp::Row ? op.rowCount : 1); ++n) out << cells::lineTexts(op, n, cols);
        break;
      }
      default: break;
    }
  }
  return out;
}

}  // namespace report
