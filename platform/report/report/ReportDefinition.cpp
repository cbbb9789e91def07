/*
 * Turns a JSON layout into a ReportDefinition and finds files whose names differ from the wanted
 * one only in letter case. load reads the bytes and passes them with the file's folder to parse,
 * which checks the format mark before parseInto fills the definition. parseInto builds bands and
 * the table through the small readers above it and calls itself for each sub-report. Positions,
 * heights and column widths become points on the way in, while font sizes and line widths are kept
 * as written. Missing values mostly fall back to defaults; an unknown item type or group order
 * throws ReportError.
 */
#include "report/ReportDefinition.h"

#include <algorithm>

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>

namespace report {

namespace {

// An inch is 72 points or 25.4 mm, so 210 mm becomes about 595.3 points.
constexpr double kPointsPerMm = 72.0 / 25.4;
const QString kFormat = QStringLiteral("fenvaro-report/1");

// The fallback is already in points and is not converted. It also stands in for a number written
// as a string, while an explicit 0 stays 0.
double mm(const QJsonValue& v, double fallbackPt) {
  return v.isDouble() ? v.toDouble() * kPointsPerMm : fallbackPt;
}

// Takes x, y, width and height: [10, 20, 50, 5] gives about 28.3, 56.7, 141.7 and 14.2 points. An
// array of another length gives an empty rectangle instead of an error.
QRectF rectOf(const QJsonValue& v) {
  const QJsonArray a = v.toArray();
  if (a.size() != 4) return {};
  return {a[0].toDouble() * kPointsPerMm, a[1].toDouble() * kPointsPerMm, a[2].toDouble() * kPointsPerMm,
          a[3].toDouble() * kPointsPerMm};
}

// AlignAbsolute keeps left and right where they are on paper; without it Qt swaps them in
// right-to-left text. An unknown word gives 0, the same as leading.
int alignOf(const QString& s) {
  if (s == QLatin1String("center")) return Qt::AlignHCenter | Qt::AlignVCenter;
  if (s == QLatin1String("right")) return Qt::AlignRight | Qt::AlignAbsolute | Qt::AlignVCenter;
  if (s == QLatin1String("left")) return Qt::AlignLeft | Qt::AlignAbsolute | Qt::AlignVCenter;
  if (s == QLatin1String("trailing")) return Qt::AlignTrailing | Qt::AlignVCenter;
  return 0;  // leading
}

// Parts not given come back as an empty family, size 0 and not bold, which parseInto relies on to
// tell which parts of the report's font were set.
FontSpec fontOf(const QJsonValue& v) {
  const QJsonObject o = v.toObject();
  return {o.value(QLatin1String("family")).toString(), o.value(QLatin1String("size")).toDouble(),
          o.value(QLatin1String("bold")).toBool()};
}

// Type names must match in letter case too. An item without a type looks up the empty string and
// throws like an unknown one.
ItemKind kindOf(const QString& type) {
  static const std::map<QString, ItemKind> kinds{
      {QStringLiteral("text"), ItemKind::Text},           {QStringLiteral("title"), ItemKind::Title},
      {QStringLiteral("formula"), ItemKind::Formula},     {QStringLiteral("field"), ItemKind::Field},
      {QStringLiteral("sum"), ItemKind::Sum},             {QStringLiteral("count"), ItemKind::Count},
      {QStringLiteral("pageNumber"), ItemKind::PageNumber}, {QStringLiteral("printDate"), ItemKind::PrintDate},
      {QStringLiteral("line"), ItemKind::Line},           {QStringLiteral("box"), ItemKind::Box},
      {QStringLiteral("image"), ItemKind::Image},         {QStringLiteral("subreport"), ItemKind::Subreport}};
  auto it = kinds.find(type);
  if (it == kinds.end()) throw ReportError("unknown item type: " + type.toStdString());
  return it->second;
}

// A missing band reads as an empty object and so becomes a band of height 0 without items, which
// is why callers need not check for it.
Band bandOf(const QJsonValue& v) {
  Band b;
  const QJsonObject o = v.toObject();
  b.height = mm(o.value(QLatin1String("height")), 0);
  for (const QJsonValue& iv : o.value(QLatin1String("items")).toArray()) {
    const QJsonObject io = iv.toObject();
    Item it;
    it.kind = kindOf(io.value(QLatin1String("type")).toString());
    it.rect = rectOf(io.value(QLatin1String("rect")));
    it.text = io.value(QLatin1String("text")).toString();
    it.field = io.value(QLatin1String("field")).toString();
    it.column = io.value(QLatin1String("column")).toInt(-1);
    it.index = io.value(QLatin1String("index")).toInt(0);
    it.format = io.value(QLatin1String("format")).toString();
    it.align = alignOf(io.value(QLatin1String("align")).toString());
    it.font = fontOf(io.value(QLatin1String("font")));
    it.scope = io.value(QLatin1String("scope")).toString() == QLatin1String("report") ? Scope::Report : Scope::Group;
    it.name = io.value(QLatin1String("name")).toString();
    if (io.contains(QLatin1String("lineWidth"))) it.lineWidth = io.value(QLatin1String("lineWidth")).toDouble();
    it.continuedOnly = io.value(QLatin1String("continued")).toBool();
    if (it.kind == ItemKind::PageNumber && it.text.isEmpty()) it.text = QStringLiteral("%1 / %2");
    // Formula positions count from 1, so the 0 that a missing index gives is caught here.
    if (it.kind == ItemKind::Formula && it.index < 1) throw ReportError("a formula item needs its position");
    b.items.push_back(std::move(it));
  }
  return b;
}

// bodyWidth is in points and must be final, as the widths of open columns are worked out from it.
Table tableOf(const QJsonValue& v, double bodyWidth) {
  Table t;
  const QJsonObject o = v.toObject();
  t.rowHeight = mm(o.value(QLatin1String("rowHeight")), 16);
  t.headerHeight = mm(o.value(QLatin1String("headerHeight")), 18);
  t.font = fontOf(o.value(QLatin1String("font")));
  t.headerFont = fontOf(o.value(QLatin1String("headerFont")));
  // Bold is the default only while no header font is given; one that leaves out "bold" is drawn
  // plain.
  if (!o.contains(QLatin1String("headerFont"))) t.headerFont.bold = true;
  t.grid = o.value(QLatin1String("grid")).toBool(true);
  t.totalOuter = o.value(QLatin1String("totalOuter")).toString();
  double fixed = 0;
  int open = 0;
  for (const QJsonValue& cv : o.value(QLatin1String("columns")).toArray()) {
    const QJsonObject co = cv.toObject();
    Column c;
    c.header = co.value(QLatin1String("header")).toString();
    c.field = co.value(QLatin1String("field")).toString();
    c.column = co.value(QLatin1String("column")).toInt(-1);
    c.width = mm(co.value(QLatin1String("width")), 0);
    c.format = co.value(QLatin1String("format")).toString();
    c.align = alignOf(co.value(QLatin1String("align")).toString());
    c.total = co.value(QLatin1String("total")).toString();
    c.totalOnlyForOne = co.value(QLatin1String("totalOnlyForOne")).toString();
    const QJsonObject values = co.value(QLatin1String("values")).toObject();
    // QJsonObject walks its keys in sorted order, so the texts are stored by key and not in the
    // order of the layout file.
    for (auto it = values.begin(); it != values.end(); ++it) c.valueTexts.emplace_back(it.key(), it.value().toString());
    c.indentBy = co.value(QLatin1String("indentBy")).toString();
    c.indentStep = mm(co.value(QLatin1String("indent")), 0);
    if (c.width > 0) fixed += c.width; else ++open;
    t.columns.push_back(std::move(c));
  }
  // Columns without a width share what the others leave of the page.
  if (open > 0) {
    // With a body of 500 and 300 taken, two open columns get 100 each. With 480 taken the share
    // would be 10, so the minimum of 20 applies and the table grows wider than the body.
    const double share = std::max(20.0, (bodyWidth - fixed) / open);
    for (Column& c : t.columns)
      if (c.width <= 0) c.width = share;
  }
  return t;
}

// Overwrites only part of what d already holds: page size, margins and font survive when the
// layout doesn't give them, and a sub-report gets its main report's page that way. The page must
// be read before the detail table, which needs bodyWidth.
void parseInto(ReportDefinition& d, const QJsonObject& o) {
  const QJsonObject page = o.value(QLatin1String("page")).toObject();
  const QJsonValue size = page.value(QLatin1String("size"));
  if (size.isArray() && size.toArray().size() == 2)
    d.pageSize = QSizeF(size.toArray()[0].toDouble() * kPointsPerMm, size.toArray()[1].toDouble() * kPointsPerMm);
  else if (size.toString() == QLatin1String("A5"))
    d.pageSize = QSizeF(419.5, 595.3);
  // Swaps the sides whatever they are, so A5 becomes 595.3 by 419.5; this has to follow the choice
  // of size.
  if (page.value(QLatin1String("orientation")).toString() == QLatin1String("landscape"))
    d.pageSize = d.pageSize.transposed();
  const QJsonArray m = page.value(QLatin1String("margins")).toArray();
  // The order is top, right, bottom, left. A list of another length leaves the margins as they
  // were.
  if (m.size() == 4) {
    d.marginTop = m[0].toDouble() * kPointsPerMm;
    d.marginRight = m[1].toDouble() * kPointsPerMm;
    d.marginBottom = m[2].toDouble() * kPointsPerMm;
    d.marginLeft = m[3].toDouble() * kPointsPerMm;
  }
  // Right-to-left unless the layout says "ltr"; a sub-report doesn't take this over from its main
  // report.
  d.rightToLeft = page.value(QLatin1String("direction")).toString() != QLatin1String("ltr");
  d.title = o.value(QLatin1String("title")).toString();
  for (const QJsonValue& f : o.value(QLatin1String("formulas")).toArray()) d.formulas << f.toString();
  if (o.contains(QLatin1String("font"))) {
    // Family and size are taken one by one, so a layout can change the size and keep the default
    // family. Bold is not taken from here.
    FontSpec f = fontOf(o.value(QLatin1String("font")));
    if (!f.family.isEmpty()) d.font.family = f.family;
    if (f.size > 0) d.font.size = f.size;
  }
  d.reportHeader = bandOf(o.value(QLatin1String("reportHeader")));
  d.pageHeader = bandOf(o.value(QLatin1String("pageHeader")));
  d.pageFooter = bandOf(o.value(QLatin1String("pageFooter")));
  d.reportFooter = bandOf(o.value(QLatin1String("reportFooter")));
  for (const QJsonValue& gv : o.value(QLatin1String("groups")).toArray()) {
    const QJsonObject go = gv.toObject();
    Group g;
    g.field = go.value(QLatin1String("field")).toString();
    g.column = go.value(QLatin1String("column")).toInt(-1);
    g.newPage = go.value(QLatin1String("newPage")).toBool();
    g.repeat = go.value(QLatin1String("repeat")).toBool();
    // An absent order keeps the group's own default; a misspelt one throws rather than being
    // passed over.
    const QString order = go.value(QLatin1String("order")).toString();
    if (order == QLatin1String("descending")) g.order = GroupOrder::Descending;
    else if (order == QLatin1String("data")) g.order = GroupOrder::Data;
    else if (!order.isEmpty() && order != QLatin1String("ascending"))
      throw ReportError("unknown group order: " + order.toStdString());
    g.header = bandOf(go.value(QLatin1String("header")));
    g.footer = bandOf(go.value(QLatin1String("footer")));
    d.groups.push_back(std::move(g));
  }
  d.detail = tableOf(o.value(QLatin1String("detail")), d.bodyWidth());
  for (const QJsonValue& f : o.value(QLatin1String("sort")).toArray()) d.sort << f.toString();
  d.totalsPer = o.value(QLatin1String("totalsPer")).toString();
  const QJsonObject link = o.value(QLatin1String("link")).toObject();
  d.linkMain = link.value(QLatin1String("main")).toString();
  d.linkSub = link.value(QLatin1String("sub")).toString();
  const QJsonObject subs = o.value(QLatin1String("subreports")).toObject();
  for (auto it = subs.begin(); it != subs.end(); ++it) {
    // A sub-report flows inside its main report's page: its open columns share that width.
    auto sub = std::make_shared<ReportDefinition>();
    sub->folder = d.folder;
    sub->pageSize = d.pageSize;
    sub->marginLeft = d.marginLeft;
    sub->marginRight = d.marginRight;
    parseInto(*sub, it.value().toObject());
    // Set once more because the sub-report's own "page" may have replaced them while it was
    // parsed. Its top and bottom margins stay its own.
    sub->pageSize = d.pageSize;
    sub->marginLeft = d.marginLeft;
    sub->marginRight = d.marginRight;
    // Keys are lowered to match the lookup in subreport; of two names that differ only in case,
    // the later in key order remains.
    d.subreports[it.key().toLower()] = std::move(sub);
  }
}

// The entry of a folder that a name stands for: the exact name when it is of the kind
// wanted, else the first of the entries that differ from it only in letter case (in name
// order, so the choice is the same on every run). Files are ordinary visible files; a
// folder on the way may be hidden.
QString entryNoCase(const QDir& dir, const QString& name, bool wantFile) {
  const auto fits = [&](const QFileInfo& info) {
    return wantFile ? info.isFile() && !info.fileName().startsWith(QLatin1Char('.')) : info.isDir();
  };
  if (fits(QFileInfo(dir.filePath(name)))) return dir.filePath(name);
  // Without Hidden the listing would leave out folders whose names start with a dot.
  const QDir::Filters filters = wantFile ? QDir::Files : QDir::Dirs | QDir::NoDotAndDotDot | QDir::Hidden;
  for (const QFileInfo& info : dir.entryInfoList(filters, QDir::Name))
    if (info.fileName().compare(name, Qt::CaseInsensitive) == 0 && fits(info)) return info.filePath();
  return {};
}

}  // namespace

// Walks the path part by part from the root or the current folder, so each folder may differ in
// case as well as the file: "Data/Logo.PNG" can find "data/logo.png". Returns an empty string as
// soon as a part has no match.
QString FindFileNoCase(const QString& path) {
  const QString clean = QDir::cleanPath(QDir::fromNativeSeparators(path));
  // A full path that names a file as it stands is that file: each part is then its own exact
  // name, which the search below takes first anyway.
  if (QDir::isAbsolutePath(clean)) {
    const QFileInfo exact(clean);
    if (exact.isFile() && !exact.fileName().startsWith(QLatin1Char('.'))) return clean;
  }
  const QStringList parts = clean.split(QLatin1Char('/'));
  QString current = clean.startsWith(QLatin1Char('/')) ? QStringLiteral("/") : QStringLiteral(".");
  for (qsizetype i = 0; i < parts.size(); ++i) {
    const QString& part = parts[i];
    // The slash at the start of a full path yields an empty first part.
    if (part.isEmpty()) continue;
    const bool last = i == parts.size() - 1;
    if (part == QLatin1String("..") && !last) {
      current = QDir(current).filePath(part);
      continue;
    }
    current = entryNoCase(QDir(current), part, last);
    if (current.isEmpty()) return {};
  }
  // Also turns away a path without any parts, where current is still the starting folder.
  return QFileInfo(current).isFile() ? current : QString();
}

bool Table::hasTotals() const {
  for (const Column& c : columns)
    if (!c.total.isEmpty()) return true;
  return false;
}

// The fields in the order the rows must come: groups region and city with sort date give region,
// city, date. A group without a field name or in descending order can't be told as a list of
// ascending fields, so the whole list is then empty.
QStringList ReportDefinition::rowOrder() const {
  QStringList fields;
  for (const Group& g : groups) {
    if (g.field.isEmpty() || g.order == GroupOrder::Descending) return {};
    fields << g.field;
  }
  return fields << sort;
}

// False only when there is no sort field and every group takes the rows in data order, which
// includes a layout without groups.
bool ReportDefinition::ordersItsOwnRows() const {
  return !sort.isEmpty() || std::any_of(groups.begin(), groups.end(), [](const Group& g) { return g.order != GroupOrder::Data; });
}

// 0 means no formula item, since bandOf rejects positions below 1. Sub-reports are not looked
// into.
int ReportDefinition::highestFormula() const {
  int highest = 0;
  auto scan = [&](const Band& b) {
    for (const Item& i : b.items)
      if (i.kind == ItemKind::Formula) highest = std::max(highest, i.index);
  };
  scan(reportHeader), scan(pageHeader), scan(pageFooter), scan(reportFooter);
  for (const Group& g : groups) scan(g.header), scan(g.footer);
  return highest;
}

// Null when the layout has no sub-report of that name, so callers must check. The definition is
// shared and not copied.
std::shared_ptr<ReportDefinition> ReportDefinition::subreport(const QString& name) const {
  auto it = subreports.find(name.toLower());
  return it == subreports.end() ? nullptr : it->second;
}

ReportDefinition ReportDefinition::parse(const QByteArray& json, const QString& folder) {
  QJsonParseError err{};
  const QJsonDocument doc = QJsonDocument::fromJson(json, &err);
  if (err.error != QJsonParseError::NoError || !doc.isObject())
    throw ReportError("not a report layout: " + err.errorString().toStdString());
  const QJsonObject o = doc.object();
  if (o.value(QLatin1String("format")).toString() != kFormat) throw ReportError("not a report layout");
  ReportDefinition d;
  d.folder = folder;
  parseInto(d, o);
  return d;
}

// The folder is stored as an absolute path, so it stays right if the working directory changes
// later. Errors from parse pass through to the caller.
ReportDefinition ReportDefinition::load(const QString& path) {
  QFile f(path);
  if (!f.open(QIODevice::ReadOnly)) throw ReportError("cannot read the report file " + path.toStdString());
  return parse(f.readAll(), QFileInfo(path).absolutePath());
}

}  // namespace report
