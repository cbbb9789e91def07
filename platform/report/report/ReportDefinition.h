#pragma once
// A report layout as its file holds it: page, bands, groups, the detail table, default
// title and formula texts, and named sub-reports. The file is UTF-8 JSON in millimetres;
// here every length is in points. With a right-to-left page an x is measured from the
// right edge, so a layout reads in the order its Arabic reader expects.
#include <QByteArray>
#include <QRectF>
#include <QSizeF>
#include <QString>
#include <QStringList>
#include <map>
#include <memory>
#include <stdexcept>
#include <vector>

namespace report {

struct ReportError : std::runtime_error {
  using std::runtime_error::runtime_error;
};

// The file a path names, each part matched without regard to letter case (the exact name
// first, where it is there); empty when there is no such ordinary file: folders and hidden
// files (names that start with ".") are never taken.
QString FindFileNoCase(const QString& path);

struct FontSpec {
  QString family;  // empty: the report's base family
  double size = 0;  // points; 0: the base size
  bool bold = false;
};

enum class ItemKind { Text, Title, Formula, Field, Sum, Count, PageNumber, PrintDate, Line, Box, Image, Subreport };
enum class Scope { Group, Report };

struct Item {
  ItemKind kind = ItemKind::Text;
  QRectF rect;           // within its band; x from the leading edge
  QString text;          // Text; PageNumber's pattern ("%1" this page, "%2" the count)
  QString field;         // Field, Sum; Count: the different values of this field, not the rows
  int column = -1;       // Field, Sum: the column by 0-based position when field is empty
  int index = 0;         // Formula: 1-based position
  QString format;        // "money", "number", "int", "date", "datetime" or empty
  int align = 0;         // Qt::Alignment; 0: the leading edge
  FontSpec font;
  Scope scope = Scope::Group;
  QString name;          // Subreport, Image (a path relative to the layout file)
  double lineWidth = 0.7;
  // Drawn only where its band stands for a continuation: a page header on every page
  // after the first, a group header repeated at the top of a page its group runs onto.
  bool continuedOnly = false;
};

struct Band {
  double height = 0;
  std::vector<Item> items;
  bool empty() const { return height <= 0; }
};

struct Column {
  QString header;
  QString field;
  int column = -1;
  double width = 0;
  QString format;
  int align = 0;
  QString total;  // "sum" or "count": shown under the column at each group and at the end
  // A sum shown only where every row it adds holds one value of this field (quantities of
  // one item: quantities of different items do not add up).
  QString totalOnlyForOne;
  // Words shown for values of the field, by the value as it would show ("1": "زيارة").
  std::vector<std::pair<QString, QString>> valueTexts;
  // The text stands in from the leading edge by indentStep for each level above the first
  // that this field of the row holds (an account's level in a chart of accounts).
  QString indentBy;
  double indentStep = 0;
};

struct Table {
  std::vector<Column> columns;
  double rowHeight = 0;
  double headerHeight = 0;
  FontSpec font;
  FontSpec headerFont;
  bool grid = true;
  // Rows nested by a code (an account and the accounts under it, in code order): a row
  // whose value of this field begins with that of the last row counted is in the totals
  // already, through that row. Empty: every row counts.
  QString totalOuter;
  bool hasTotals() const;
};

// How the rows are brought together for a group: sorted on its field (a stable sort, so
// the query's order holds inside a group), or left in the data's order, where a group
// breaks wherever the value changes.
enum class GroupOrder { Ascending, Descending, Data };

struct Group {
  QString field;
  int column = -1;
  Band header;
  Band footer;
  bool newPage = false;
  // The header stands again at the top of each further page that the group's rows run
  // onto, so a reader of any page knows whose rows they are.
  bool repeat = false;
  GroupOrder order = GroupOrder::Ascending;
};

struct ReportDefinition {
  QSizeF pageSize{595.3, 841.9};
  double marginTop = 28.35, marginRight = 28.35, marginBottom = 28.35, marginLeft = 28.35;
  bool rightToLeft = true;
  QString title;
  QStringList formulas;
  FontSpec font{QStringLiteral("Noto Sans Arabic"), 10, false};
  Band reportHeader, pageHeader, pageFooter, reportFooter;
  std::vector<Group> groups;
  Table detail;
  // Rows ordered on these fields inside the innermost group (stable, ascending).
  QStringList sort;
  // Amounts of different kinds (currencies) are never added together: every sum, count and
  // totals row is kept apart per value of this field, and a band or totals row that shows
  // them is repeated once per value, its fields read from a row of that value.
  QString totalsPer;
  QString linkMain, linkSub;  // a sub-report shows the rows whose linkSub equals the main row's linkMain
  QString folder;             // where the file lay: images are found beside it
  std::map<QString, std::shared_ptr<ReportDefinition>> subreports;  // by lower-case name

  double bodyWidth() const { return pageSize.width() - marginLeft - marginRight; }
  // The highest position a formula item of this layout (sub-reports aside) takes; 0 for none.
  int highestFormula() const;
  // The fields a query may have the engine order its rows on (each ascending, empty values
  // first) for the layout to take them as they come (ReportData::orderedBy): its groups',
  // then its sort fields. Empty when a group is placed by position or descends.
  QStringList rowOrder() const;
  std::shared_ptr<ReportDefinition> subreport(const QString& name) const;
  // The layout orders the rows itself (a sort, or a group that sorts): every row is read
  // before its first page. Otherwise a page reads only the rows it shows.
  bool ordersItsOwnRows() const;

  // Throws ReportError with the reason for a file that is not a layout.
  static ReportDefinition parse(const QByteArray& json, const QString& folder = {});
  static ReportDefinition load(const QString& path);
};

}  // namespace report
