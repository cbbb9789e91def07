// The engine's objects as a launcher uses them: texts by position, rows copied from a
// recordset, sub-reports, columns by position, groups and their sums across pages.
#include <ado/ado.h>

#include <QDateTime>
#include <QDir>
#include <QFileInfo>
#include <QImage>
#include <QPainter>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <gtest/gtest.h>

#include "forms/Application.h"
#include "helpers.h"
#include "report/Engine.h"

using namespace report;
using namespace report::testing;

namespace {

// Shared ground of the tests: a temporary folder holding the grouped layout as Grouped.rpt, and
// one engine application to open it with. GoogleTest builds a fresh fixture for each test, so
// files written and definitions kept by one test do not reach the next.
class EngineTest : public ::testing::Test {
 protected:
  void SetUp() override {
    // A fatal failure in SetUp keeps GoogleTest from running the test body, so no test goes on to
    // open a layout that could not be written.
    ASSERT_TRUE(dir.isValid());
    layout = writeFile(dir, QStringLiteral("Grouped.rpt"), kGroupedLayout);
  }
  // Joins the texts of the pages in page order. Asking pageCount() makes the report lay out
  // whatever pages are still to come, so tests about lazy layout ask for single pages instead.
  QStringList allTexts(const RenderedReport& r) {
    QStringList out;
    for (int i = 0; i < r.pageCount(); ++i) out << r.pageTexts(i);
    return out;
  }
  // Removes itself with its files when the fixture goes. Members are destroyed in reverse order,
  // so the folder, declared before app, outlives the engine that opened layouts from it.
  QTemporaryDir dir;
  QString layout;
  EngineApplication app;
};

TEST_F(EngineTest, FormulasAreSetByPositionAndAMissingPositionFailsAlone) {
  auto rep = app.OpenReport(layout);
  EngineFormulaList list = rep->FormulaFields();
  // The count is asserted fatally because the loop below sets positions 1 to 4 and would throw on
  // a shorter list.
  ASSERT_EQ(list.Count(), 4);
  for (int n = 1; n <= 4; ++n) list.Item(n).SetText(QStringLiteral("ن%1").arg(n));
  EXPECT_THROW(list.Item(5), ReportError);
  // Positions start at 1, so 0 is as much out of the list as 5. The two refusals leave the list
  // usable: the four texts set before them are still printed.
  EXPECT_THROW(list.Item(0), ReportError);
  rep->Database().SetData(departments(1));
  // QStringList::contains compares whole texts, so a formula's text has to stand on the page as an
  // item of its own, not as part of a longer one.
  const QStringList texts = rep->Render()->pageTexts(0);
  for (int n = 1; n <= 4; ++n) EXPECT_TRUE(texts.contains(QStringLiteral("ن%1").arg(n))) << n;
}

TEST_F(EngineTest, TitleComesFromTheFileUntilItIsReplaced) {
  auto rep = app.OpenReport(layout);
  rep->Database().SetData(departments(1));
  EXPECT_TRUE(rep->Render()->pageTexts(0).contains(QStringLiteral("عنوان الملف")));
  // The new title is set after a layout was already made, so it takes a second Render() to show
  // it. The rows given before are still held by the report and need not be set again.
  rep->SetTitle(QStringLiteral("تقرير الكفالات السنوى لعام 2010"));
  const QStringList texts = rep->Render()->pageTexts(0);
  EXPECT_TRUE(texts.contains(QStringLiteral("تقرير الكفالات السنوى لعام 2010")));
  EXPECT_FALSE(texts.contains(QStringLiteral("عنوان الملف")));
}

// A layout file is read once while it stays as it was; one changed since (even to a text of
// the same length) is read again, whatever its time of change says about the order.
TEST_F(EngineTest, ALayoutFileIsReadAgainOnlyOnceItChanged) {
  // The replacement swaps one Arabic letter for another that also takes two bytes in UTF-8, so the
  // file's size cannot give the change away. It works on a copy, leaving the shared kGroupedLayout
  // as it was.
  const QByteArray renamed = QByteArray(kGroupedLayout).replace("عنوان الملف", "عنوان الملق");
  ASSERT_EQ(renamed.size(), kGroupedLayout.size());
  // Lays the report out and answers which of the two titles its first page prints, or an empty
  // string when neither is there, which fails the comparisons below.
  auto titleOf = [&](const std::shared_ptr<EngineReport>& rep) {
    rep->Database().SetData(departments(1));
    const QStringList texts = rep->Render()->pageTexts(0);
    for (const char* title : {"عنوان الملف", "عنوان الملق"})
      if (texts.contains(QString::fromUtf8(title))) return QString::fromUtf8(title);
    return QString();
  };
  auto first = app.OpenReport(layout);
  EXPECT_EQ(titleOf(first), QStringLiteral("عنوان الملف"));
  // The addresses are compared, not the contents: two opens of an unchanged file must share one
  // parsed definition. The report in first is still alive, so its address cannot have been reused
  // by a newer definition.
  EXPECT_EQ(&app.OpenReport(layout)->Definition(), &first->Definition());  // kept, not read again

  // The time is read before the file is rewritten, so that the cases place the rewritten file one
  // minute after and one hour before the version the engine has already read.
  const QDateTime stamp = QFileInfo(layout).lastModified();
  const struct {
    const char* change;
    QDateTime time;  // the file's time of change afterwards
  } cases[] = {{"a later time", stamp.addSecs(60)}, {"an earlier time", stamp.addSecs(-3600)}};
  QByteArray text = kGroupedLayout;
  for (const auto& c : cases) {
    SCOPED_TRACE(c.change);
    // The two texts take turns: the first case writes the renamed title, the second puts the
    // original back. Each pass therefore differs in content from the version read just before it.
    text = text == kGroupedLayout ? renamed : kGroupedLayout;
    writeFile(dir, QStringLiteral("Grouped.rpt"), text);
    // Writing stamps the file with the current time, so the wanted time is set afterwards.
    // QFile::setFileTime needs the file open, and it is closed again before the engine reads it.
    QFile f(layout);
    ASSERT_TRUE(f.open(QIODevice::ReadWrite));
    ASSERT_TRUE(f.setFileTime(c.time, QFileDevice::FileModificationTime));
    f.close();
    auto again = app.OpenReport(layout);
    // In the second case the file is older than the version last read, so a check for a newer time
    // alone would still answer with the renamed title.
    EXPECT_EQ(titleOf(again), text == renamed ? QStringLiteral("عنوان الملق") : QStringLiteral("عنوان الملف"));
    // Once read again, the new definition is the one kept: a further open with no change in
    // between gives the same object.
    EXPECT_EQ(&app.OpenReport(layout)->Definition(), &again->Definition());
  }
}

TEST_F(EngineTest, RowsAreStillShownAfterTheRecordsetIsClosed) {
  ado::Connection conn;
  // A database file in the temporary folder, so it goes away with the fixture.
  conn.Open(QStringLiteral("Provider=SQLite;Data Source=") + dir.filePath(QStringLiteral("t.db")));
  conn.Execute(QStringLiteral("create table t (id int primary key, Dep_Name nvarchar(50), Person_Name nvarchar(50), Amount money)"));
  conn.Execute(QStringLiteral("insert into t values (1, N'دار الأمل', N'أحمد', 12.5), (2, N'دار الأمل', N'سعاد', 7.25)"));
  ado::Recordset rs;
  // A forward-only recordset can be walked through once, so the report cannot go back to it for
  // the rows later.
  rs.Open(QStringLiteral("select * from t"), conn, ado::adOpenForwardOnly, ado::adLockReadOnly);
  auto rep = app.OpenReport(layout);
  // The rows have to be copied within this call: recordset and connection are both closed before
  // Render(), and the layout works from the copy alone.
  rep->Database().SetDataSource(rs);
  rs.Close();
  conn.Close();
  const QStringList texts = allTexts(*rep->Render());
  EXPECT_TRUE(texts.contains(QStringLiteral("أحمد")));
  EXPECT_TRUE(texts.contains(QStringLiteral("سعاد")));
  // Both rows are of one home, so its sum is 12.50 + 7.25 = 19.75.
  EXPECT_TRUE(texts.contains(QStringLiteral("19.75")));  // the group's sum, exact
}

TEST_F(EngineTest, RowsAreTakenAsTheyWereWhenTheSourceWasSet) {
  ado::Connection conn;
  conn.Open(QStringLiteral("Provider=SQLite;Data Source=") + dir.filePath(QStringLiteral("t.db")));
  conn.Execute(QStringLiteral("create table t (id int primary key, Dep_Name nvarchar(50), Person_Name nvarchar(50), Amount money)"));
  conn.Execute(QStringLiteral("insert into t values (1, N'دار الأمل', N'أحمد', 12.5), (2, N'دار الأمل', N'سعاد', 7.25)"));
  ado::Recordset rs;
  // A keyset cursor with optimistic locking, unlike the forward-only one above, lets the row be
  // changed through the recordset after the report has taken its rows.
  rs.Open(QStringLiteral("select * from t"), conn, ado::adOpenKeyset, ado::adLockOptimistic);
  // Moving on before the rows are handed over leaves the first row out of the copy, which is why
  // أحمد must not be printed below.
  rs.MoveNext();  // from the current row on
  auto rep = app.OpenReport(layout);
  rep->Database().SetDataSource(rs);
  // The name is changed after SetDataSource but before Render(). The page must still show سعاد,
  // the name at the time of the copy, which a report that read its rows at layout time would not
  // do.
  rs.Fields(QStringLiteral("Person_Name")) = QStringLiteral("منى");
  rs.Update();
  rs.Close();
  const QStringList texts = allTexts(*rep->Render());
  EXPECT_TRUE(texts.contains(QStringLiteral("سعاد")));
  EXPECT_FALSE(texts.contains(QStringLiteral("منى")));
  EXPECT_FALSE(texts.contains(QStringLiteral("أحمد")));
}

TEST_F(EngineTest, ThreePagesWithEachGroupSummedFromItsOwnRows) {
  auto rep = app.OpenReport(layout);
  // The data holds twenty rows, ten for each of two homes one after the other, with the amount in
  // column 2. The expected sums are worked out here because the data is moved into the report
  // below and cannot be read afterwards.
  ReportData data = departments(10);
  double first = 0, second = 0;
  for (int i = 0; i < 10; ++i) first += data.value(i, 2).toDouble();
  for (int i = 10; i < 20; ++i) second += data.value(i, 2).toDouble();
  rep->Database().SetData(std::move(data));
  auto r = rep->Render();
  ASSERT_EQ(r->pageCount(), 3);
  const QStringList texts = allTexts(*r);
  // The English locale writes group separators and two decimals, as in 1,234.50, which is how the
  // money format prints a sum.
  const QLocale en(QLocale::English);
  EXPECT_TRUE(texts.contains(en.toString(first, 'f', 2))) << texts.join(u'|').toStdString();
  EXPECT_TRUE(texts.contains(en.toString(second, 'f', 2)));
  // The report's total is checked beside the group sums, so a sum that ran on from the first group
  // into the second would show up in the figures.
  EXPECT_TRUE(texts.contains(en.toString(first + second, 'f', 2)));
  EXPECT_EQ(texts.count(QStringLiteral("10")), 2);  // each group's count
  // The page count printed within a page is known only when the whole report has been laid out;
  // pageCount() above has seen to that.
  EXPECT_TRUE(r->pageTexts(2).contains(QStringLiteral("صفحة 3 من 3")));
  // The column headers stand again at the top of every page.
  for (int p = 0; p < 3; ++p) EXPECT_TRUE(r->pageTexts(p).contains(QStringLiteral("الاسم"))) << p;
}

TEST_F(EngineTest, RowsOfAGroupThatComeApartInTheDataPrintUnderOneHeaderWithOneSum) {
  const QString amal = QStringLiteral("دار الأمل"), nour = QStringLiteral("دار النور"), total = QStringLiteral("جملة");
  ReportData data;
  data.columns = {QStringLiteral("Dep_Name"), QStringLiteral("Person_Name"), QStringLiteral("Amount")};
  const QString deps[] = {nour, amal, nour, amal, amal};
  // The amounts are the powers of two 1, 2, 4, 8 and 16, so a sum tells exactly which rows went
  // into it. دار الأمل has rows 2, 4 and 5: 2 + 8 + 16 = 26; دار النور has rows 1 and 3: 1 + 4 =
  // 5.
  for (int i = 0; i < 5; ++i) data.addRow({deps[i], QStringLiteral("متبرع %1").arg(i + 1), 1 << i});
  // Without an order, groups are gathered and sorted as with "ascending". With "data" the rows
  // stay in their own order and a group closes wherever the value changes, so each home comes
  // twice, and the last group holds 8 + 16 = 24.
  const struct {
    const char* order;
    QStringList sequence;  // group headers, names and group footers in the order printed
    QStringList sums;      // each group footer's sum
  } cases[] = {
      {"", {amal, "متبرع 2", "متبرع 4", "متبرع 5", total, nour, "متبرع 1", "متبرع 3", total}, {"26.00", "5.00"}},
      {"ascending", {amal, "متبرع 2", "متبرع 4", "متبرع 5", total, nour, "متبرع 1", "متبرع 3", total}, {"26.00", "5.00"}},
      {"descending", {nour, "متبرع 1", "متبرع 3", total, amal, "متبرع 2", "متبرع 4", "متبرع 5", total}, {"5.00", "26.00"}},
      {"data",
       {nour, "متبرع 1", total, amal, "متبرع 2", total, nour, "متبرع 3", total, amal, "متبرع 4", "متبرع 5", total},
       {"1.00", "2.00", "4.00", "24.00"}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.order);
    QByteArray text = kGroupedLayout;
    // The order is put into the layout's text right after the group's field. The empty case leaves
    // the layout untouched, so it tests what happens when no order is named.
    if (*c.order) text.replace(R"({"field": "Dep_Name",)", QByteArray(R"({"field": "Dep_Name", "order": ")") + c.order + "\",");
    auto rep = app.OpenReport(writeFile(dir, QStringLiteral("Order.rpt"), text));
    rep->Database().SetData(data);
    const QStringList texts = allTexts(*rep->Render());
    // Two views of the same texts: printed keeps the headers, names and footers the case expects,
    // to compare their order, while texts stays whole because the sums are found by their place in
    // it.
    QStringList printed = texts, sums;
    printed.removeIf([&](const QString& t) { return !c.sequence.contains(t); });
    EXPECT_EQ(printed, c.sequence) << printed.join(u'|').toStdString();
    // A footer prints its sum right after the word جملة, so the text following that word is taken.
    // The loop stops one short of the end so that texts[i + 1] exists.
    for (qsizetype i = 0; i + 1 < texts.size(); ++i)
      if (texts[i] == total) sums << texts[i + 1];
    EXPECT_EQ(sums, c.sums) << sums.join(u'|').toStdString();
    EXPECT_TRUE(texts.contains(QStringLiteral("31.00")));  // the report's total
  }
  // An order the layout does not know is refused already when the definition is parsed, before
  // there are rows or pages, rather than being taken for the default.
  EXPECT_THROW(ReportDefinition::parse(QByteArray(kGroupedLayout).replace(R"({"field": "Dep_Name",)",
                                                                          R"({"field": "Dep_Name", "order": "up",)")),
               ReportError);
}

// A report whose rows are all of one group prints its totals once, as the group closes: the
// report's totals row would repeat the same figures. Of two groups, both and the report's.
TEST_F(EngineTest, TheTotalsOfAReportOfOneGroupArePrintedOnce) {
  const QString amal = QStringLiteral("دار الأمل"), nour = QStringLiteral("دار النور");
  // In the first case the group closes with 1 + 2 + 4 = 7, and the report's totals row is left
  // out. In the second the groups close with 3 and 4, in the third with 1 and 6, so 7.00 can only
  // come from the report's own row.
  const struct {
    QStringList homes;
    qsizetype sevens;  // how many times 7.00 (1 + 2 + 4, the report's total) is printed
  } cases[] = {{{amal, amal, amal}, 1}, {{amal, amal, nour}, 1}, {{amal, nour, nour}, 1}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.homes.join(u',').toStdString());
    ReportData data;
    data.columns = {QStringLiteral("Dep_Name"), QStringLiteral("Person_Name"), QStringLiteral("Amount")};
    // The rows' own amounts are 1, 2 and 4, so none of them prints as 7.00 and the count below
    // takes in totals alone.
    for (int i = 0; i < 3; ++i) data.addRow({c.homes[i], QStringLiteral("متبرع %1").arg(i + 1), 1 << i});
    auto rep = app.OpenReport(writeFile(dir, QStringLiteral("Once.rpt"), R"({
      "format": "fenvaro-report/1", "page": {"size": [100, 80], "margins": [5, 5, 5, 5]}, "title": "جملة الدور",
      "groups": [{"field": "Dep_Name", "header": {"height": 5, "items": [{"type": "field", "field": "Dep_Name",
                                                                          "rect": [0, 0, 60, 5]}]}}],
      "detail": {"rowHeight": 5, "headerHeight": 5, "columns": [
        {"header": "الاسم", "field": "Person_Name", "width": 50},
        {"header": "المبلغ", "field": "Amount", "width": 40, "format": "money", "total": "sum"}]}})"));
    rep->Database().SetData(std::move(data));
    const QStringList texts = allTexts(*rep->Render());
    EXPECT_EQ(texts.count(QStringLiteral("7.00")), c.sevens) << texts.join(u'|').toStdString();
  }
}

TEST_F(EngineTest, AnInnerGroupIsOrderedWithinEachOuterGroup) {
  // The outer group names no order and the inner one is descending, so the test shows that the two
  // directions do not mix: Kind runs backwards inside each Dep_ID while Dep_ID itself runs
  // forwards.
  const QString path = writeFile(dir, QStringLiteral("TwoLevels.rpt"), R"({
    "format": "fenvaro-report/1",
    "groups": [{"field": "Dep_ID", "header": {"height": 5, "items": [{"type": "field", "field": "Dep_ID", "rect": [0, 0, 20, 5]}]}},
               {"field": "Kind", "order": "descending",
                "header": {"height": 5, "items": [{"type": "field", "field": "Kind", "rect": [0, 0, 20, 5]}]}}],
    "detail": {"columns": [{"header": "رقم", "field": "No"}]}})");
  auto rep = app.OpenReport(path);
  ReportData data;
  data.columns = {QStringLiteral("Dep_ID"), QStringLiteral("Kind"), QStringLiteral("No")};
  // Dep_ID is a number, and 2 must come before 10; compared as text, 10 would come first. Kind
  // differs in letter case between n2 and n6, which must still fall into one group, headed by the
  // value of its first row.
  const struct { int dep; const char* kind; const char* no; } rows[] = {
      {2, "a", "n1"}, {10, "b", "n2"}, {2, "b", "n3"}, {10, "a", "n4"}, {2, "a", "n5"}, {10, "B", "n6"}};
  for (const auto& r : rows) data.addRow({r.dep, QString::fromUtf8(r.kind), QString::fromUtf8(r.no)});
  rep->Database().SetData(data);
  QStringList texts = rep->Render()->pageTexts(0);
  // The column header is taken out wherever it was repeated, leaving the group headings and the
  // rows to compare.
  texts.removeAll(QStringLiteral("رقم"));
  // Within a group the rows keep the order of the data: n1 before n5, and n2 before n6, although
  // other rows stood between them there.
  EXPECT_EQ(texts, (QStringList{"2", "b", "n3", "a", "n1", "n5", "10", "b", "n2", "n6", "a", "n4"})) << texts.join(u'|').toStdString();
}

TEST_F(EngineTest, AFormulaFieldTheLayoutPlacesTakesItsTextEvenBeyondTheListOfDefaults) {
  // One default text is given, but the layout places formulas 1 and 3. The list has to reach the
  // highest position placed, so it counts 3, with position 2 there as well although nothing prints
  // it.
  const QString path = writeFile(dir, QStringLiteral("Formulas.rpt"), R"({
    "format": "fenvaro-report/1", "formulas": ["أول"],
    "reportHeader": {"height": 10, "items": [{"type": "formula", "index": 1, "rect": [0, 0, 40, 5]},
                                             {"type": "formula", "index": 3, "rect": [40, 0, 40, 5]}]}})");
  auto rep = app.OpenReport(path);
  EngineFormulaList list = rep->FormulaFields();
  ASSERT_EQ(list.Count(), 3);
  EXPECT_THROW(list.Item(4), ReportError);
  // The formula is a handle onto the report's own text: setting it changes what the report prints
  // next, without putting anything back into the list.
  EngineFormula third = list.Item(3);
  third.SetText(QStringLiteral("عن الفترة"));
  const auto before = rep->Render();
  // A formula handle set again after the report was laid out changes the next layout only.
  third.SetText(QStringLiteral("عن العام"));
  // Position 1 has had no text until now, so the first layout printed its default أول.
  list.Item(1).SetText(QStringLiteral("ثان"));
  // The first layout's page is read only after both formulas were changed, so the rendered report
  // must hold the texts as they stood when Render() was called.
  EXPECT_EQ(before->pageTexts(0), (QStringList{QStringLiteral("أول"), QStringLiteral("عن الفترة")}));
  EXPECT_EQ(rep->Render()->pageTexts(0), (QStringList{QStringLiteral("ثان"), QStringLiteral("عن العام")}));
}

TEST_F(EngineTest, AGroupFieldTheRowsDoNotHoldRefusesTheReportWithTheFieldsName) {
  auto rep = app.OpenReport(layout);
  ReportData data;
  // The column is spelled DepName while the layout groups by Dep_Name. The group field has to be
  // there; grouping without it would put rows of different homes together.
  data.columns = {QStringLiteral("DepName"), QStringLiteral("Person_Name"), QStringLiteral("Amount")};
  data.addRow({QStringLiteral("دار الأمل"), QStringLiteral("أحمد"), 5});
  rep->Database().SetData(data);
  // The exception is caught by hand, not with EXPECT_THROW, because its message matters too: it
  // must name the missing field so that whoever reads it can find it in the layout.
  try {
    rep->Render();
    ADD_FAILURE() << "laid out";
  } catch (const ReportError& e) {
    EXPECT_NE(std::string(e.what()).find("Dep_Name"), std::string::npos) << e.what();
  }
  // Rows never given have no columns: the report stands with its headers and no rows.
  EXPECT_EQ(app.OpenReport(layout)->Render()->pageCount(), 1);
}

TEST_F(EngineTest, AmountsWithEmptyCellsOrTextSumWhatIsThereAndShowTextAsItStands) {
  const QString path = writeFile(dir, QStringLiteral("Money.rpt"), R"({
    "format": "fenvaro-report/1",
    "detail": {"columns": [{"header": "الاسم", "field": "Person_Name"},
                           {"header": "المبلغ", "field": "Amount", "format": "money", "total": "sum"},
                           {"header": "العدد", "field": "Person_Name", "total": "count"}]},
    "reportFooter": {"height": 5, "items": [{"type": "sum", "field": "Amount", "rect": [0, 0, 30, 5]},
                                            {"type": "sum", "field": "NoSuchColumn", "rect": [30, 0, 30, 5]},
                                            {"type": "text", "text": "نهاية", "rect": [60, 0, 30, 5]}]}})");
  auto rep = app.OpenReport(path);
  ReportData data;
  // The four amounts are an empty cell, a number as text with a thousands separator, a plain
  // number and words. The sum takes 1,500 + 20.5 = 1,520.50, the empty cell and the words adding
  // nothing.
  data.columns = {QStringLiteral("Person_Name"), QStringLiteral("Amount")};
  data.addRow({QStringLiteral("أحمد"), QVariant()});
  data.addRow({QStringLiteral("سعاد"), QStringLiteral("1,500")});
  data.addRow({QStringLiteral("منى"), 20.5});
  data.addRow({QStringLiteral("هدى"), QStringLiteral("لم يحدد")});
  rep->Database().SetData(data);
  const QStringList texts = rep->Render()->pageTexts(0);
  // Read by threes: the headers, four rows, and the totals row with an empty first cell. Then
  // comes the report footer, where the sum over a column the rows do not have prints as an empty
  // text instead of refusing the report.
  const QStringList expected = {"الاسم", "المبلغ", "العدد", "أحمد", "", "أحمد", "سعاد", "1,500.00", "سعاد", "منى", "20.50",
                                "منى", "هدى", "لم يحدد", "هدى", "", "1,520.50", "4", "1,520.50", "", "نهاية"};
  EXPECT_EQ(texts, expected) << texts.join(u'|').toStdString();

  // The same rules on formatValue alone. Text that reads as a number is formatted as one, so
  // 2,000.5 becomes 2,000.50; text that does not is returned unchanged whichever number format is
  // asked for.
  const struct {
    QVariant value;
    const char* format;
    const char* shown;
  } cases[] = {{QVariant(), "money", ""},          {QStringLiteral("2,000.5"), "money", "2,000.50"},
               {QStringLiteral("نقدا"), "money", "نقدا"}, {QStringLiteral("نقدا"), "int", "نقدا"},
               {QStringLiteral("7"), "int", "7"},   {12.25, "number", "12.25"}};
  for (const auto& c : cases) EXPECT_EQ(formatValue(c.value, QString::fromUtf8(c.format)), QString::fromUtf8(c.shown)) << c.shown;

  // Dates as the layout shows them: with or without the "date" format, a time of midnight
  // left out, years of fewer or more than four digits and a date that is none.
  const auto qtShows = [](const QDate& d) { return d.toString(QStringLiteral("dd/MM/yyyy")); };
  // Stored text counts as a date when the whole of it has the form yyyy-MM-dd, with or without a
  // time, and the date exists. Month 13, single digits, a further -5 at the end or a word in front
  // leave it as text, and so does the money format. For the years 999 and 12345 the expected text
  // is whatever Qt itself writes.
  const struct {
    QVariant value;
    const char* format;
    QString shown;
  } dates[] = {{QDate(2010, 3, 1), "date", QStringLiteral("01/03/2010")},
               {QDateTime(QDate(2010, 12, 31), QTime(23, 59)), "date", QStringLiteral("31/12/2010")},
               {QDateTime(QDate(2010, 12, 31), QTime(23, 59)), "", QStringLiteral("31/12/2010 23:59")},
               {QDateTime(QDate(1999, 1, 9), QTime(0, 0)), "", QStringLiteral("09/01/1999")},
               {QDate(1000, 10, 10), "date", QStringLiteral("10/10/1000")},
               {QDate(9999, 12, 31), "date", QStringLiteral("31/12/9999")},
               {QDate(999, 1, 2), "date", qtShows(QDate(999, 1, 2))},
               {QDate(12345, 6, 7), "date", qtShows(QDate(12345, 6, 7))},
               {QDate(), "date", QString()},
               {QDateTime(), "date", QString()},
               // A date that reaches the report as its stored text (a view's grouped or
               // worked-out date) is shown as any other date.
               {QStringLiteral("2026-12-01"), "", QStringLiteral("01/12/2026")},
               {QStringLiteral("2026-12-01"), "date", QStringLiteral("01/12/2026")},
               {QStringLiteral("2026-12-01 00:00:00"), "", QStringLiteral("01/12/2026")},
               {QStringLiteral("2026-12-01 14:05:00"), "", QStringLiteral("01/12/2026 14:05")},
               {QStringLiteral("2026-12-01T14:05:00"), "date", QStringLiteral("01/12/2026")},
               {QStringLiteral("2026-12-01 00:00:00.000"), "", QStringLiteral("01/12/2026")},
               // Texts that are no date stand as they are.
               {QStringLiteral("2026-13-01"), "", QStringLiteral("2026-13-01")},
               {QStringLiteral("2026-1-1"), "", QStringLiteral("2026-1-1")},
               {QStringLiteral("1300-12-01-5"), "", QStringLiteral("1300-12-01-5")},
               {QStringLiteral("من 2026-12-01"), "", QStringLiteral("من 2026-12-01")},
               {QStringLiteral("2026-12-01"), "money", QStringLiteral("2026-12-01")}};
  for (const auto& c : dates) EXPECT_EQ(formatValue(c.value, QString::fromUtf8(c.format)), c.shown) << c.shown.toStdString();
}

// A group's heading never stands alone at the foot of a page: it goes over with its first row.
TEST_F(EngineTest, AGroupHeadingIsKeptWithItsFirstRow) {
  ReportData data;
  data.columns = {QStringLiteral("Dep_Name"), QStringLiteral("Person_Name"), QStringLiteral("Amount")};
  QStringList homes;
  for (int h = 1; h <= 14; ++h) {
    homes << QStringLiteral("دار %1").arg(h);
    // The groups vary from 1 to 7 rows: home 1 gets 5 % 7 + 1 = 6, home 2 gets 10 % 7 + 1 = 4,
    // home 7 gets 0 + 1 = 1. Uneven lengths bring the page ends to different places within the
    // groups.
    for (int i = 0; i < (h * 5) % 7 + 1; ++i) data.addRow({homes.last(), QStringLiteral("متبرع %1").arg(i + 1), 10.0});
  }
  auto rep = app.OpenReport(layout);
  rep->Database().SetData(data);
  auto r = rep->Render();
  // Without several page ends there would be hardly a place where a heading could be left behind,
  // so too short a report fails here.
  ASSERT_GE(r->pageCount(), 4);
  int headings = 0;
  for (int p = 0; p < r->pageCount(); ++p) {
    const QStringList texts = r->pageTexts(p);
    for (qsizetype i = 0; i < texts.size(); ++i) {
      if (!homes.contains(texts[i])) continue;
      ++headings;
      // What must follow a heading on the same page is the column header line, whose first text
      // begins with الاسم. A heading that is the last text of its page has nothing after it and
      // fails too.
      const bool rowFollows = i + 1 < texts.size() && texts[i + 1].startsWith(QStringLiteral("الاسم"));
      EXPECT_TRUE(rowFollows) << texts[i].toStdString() << " on page " << p + 1 << ": " << texts.join(u'|').toStdString();
    }
  }
  // Each of the 14 homes must have its heading printed once in total; one dropped or printed twice
  // while being moved to the next page would change the count.
  EXPECT_EQ(headings, homes.size());
}

// A mark stored as a number is printed as the words it stands for; other values as they are.
TEST_F(EngineTest, AColumnShowsTheWordsOfItsValues) {
  const QString path = writeFile(dir, QStringLiteral("Marks.rpt"), R"({
    "format": "fenvaro-report/1",
    "detail": {"columns": [{"header": "النوع", "field": "isvisit", "values": {"1": "زيارة", "0": "مندوب"}}]}})");
  auto rep = app.OpenReport(path);
  ReportData data;
  data.columns = {QStringLiteral("isvisit")};
  // The text "1" finds the same word as the number 1. An empty value stays empty and is not taken
  // for 0, and 2, which has no word, prints as itself.
  for (const QVariant& v : {QVariant(1), QVariant(0), QVariant(QStringLiteral("1")), QVariant(), QVariant(2)}) data.addRow({v});
  rep->Database().SetData(data);
  const QStringList expected = {"النوع", "زيارة", "مندوب", "زيارة", "", "2"};
  EXPECT_EQ(rep->Render()->pageTexts(0), expected);
}

// Quantities of different items do not add up: a quantity's total stands only under rows of
// one item, a count of rows is a whole number.
TEST_F(EngineTest, AQuantityIsTotalledOnlyOverOneItem) {
  // The quantity's total depends on Item_ID, a column that is not printed, so the rule looks at
  // the rows and not at what the table shows. The group has no header of its own, yet the column
  // headers start again for each store.
  const QString path = writeFile(dir, QStringLiteral("Quantities.rpt"), R"({
    "format": "fenvaro-report/1",
    "groups": [{"field": "Store"}],
    "detail": {"columns": [{"header": "الصنف", "field": "Item"},
                           {"header": "الكمية", "field": "Quantity", "format": "number", "total": "sum",
                            "totalOnlyForOne": "Item_ID"},
                           {"header": "العدد", "field": "Item", "total": "count"}]}})");
  auto rep = app.OpenReport(path);
  ReportData data;
  data.columns = {QStringLiteral("Store"), QStringLiteral("Item_ID"), QStringLiteral("Item"), QStringLiteral("Quantity")};
  data.addRow({QStringLiteral("مخزن 1"), 7, QStringLiteral("بطاطين"), 20});
  data.addRow({QStringLiteral("مخزن 1"), 7, QStringLiteral("بطاطين"), 2.5});
  data.addRow({QStringLiteral("مخزن 2"), 7, QStringLiteral("بطاطين"), 5});
  data.addRow({QStringLiteral("مخزن 2"), 9, QStringLiteral("أرز"), 100});
  rep->Database().SetData(data);
  const QStringList texts = rep->Render()->pageTexts(0);
  // Store 1 holds item 7 alone, so 20 + 2.5 = 22.5 is shown. Store 2 holds items 7 and 9, so its
  // total is blank and not 105, and the report's total is blank for the same reason. The counts 2,
  // 2 and 4 are not held back by the rule.
  const QStringList expected = {"الصنف", "الكمية", "العدد",                        //
                                "بطاطين", "20", "بطاطين", "بطاطين", "2.5", "بطاطين", "", "22.5", "2",  // one item
                                "الصنف", "الكمية", "العدد",                        //
                                "بطاطين", "5", "بطاطين", "أرز", "100", "أرز", "", "", "2",             // two items
                                "", "", "4"};                                        // the whole report
  EXPECT_EQ(texts, expected) << texts.join(u'|').toStdString();
}

TEST_F(EngineTest, AReportWithNoRowsShowsItsColumnHeadersOverZeroTotals) {
  const QString path = writeFile(dir, QStringLiteral("Empty.rpt"), R"({
    "format": "fenvaro-report/1",
    "groups": [{"field": "Dep_Name", "header": {"height": 5, "items": [{"type": "field", "field": "Dep_Name", "rect": [0, 0, 60, 5]}]}}],
    "detail": {"columns": [{"header": "الاسم", "field": "Person_Name"},
                           {"header": "المبلغ", "field": "Amount", "format": "money", "total": "sum"}]}})");
  auto rep = app.OpenReport(path);
  ReportData data;
  data.columns = {QStringLiteral("Dep_Name"), QStringLiteral("Person_Name"), QStringLiteral("Amount")};
  // The columns are given but no rows, unlike a report that was given no data at all. The group
  // field can thus be found, though there is no group to head.
  rep->Database().SetData(data);
  const auto r = rep->Render();
  ASSERT_EQ(r->pageCount(), 1);
  // The group header is missing because there is no home to name. The totals row still prints,
  // with an empty cell under the name and 0.00 for the sum, all on a single page.
  EXPECT_EQ(r->pageTexts(0), (QStringList{"الاسم", "المبلغ", "", "0.00"}));
}

// Accounts listed with the accounts under them, each parent carrying their sums: the total
// counts each amount once, through the outermost account that holds it.
TEST_F(EngineTest, NestedAccountsAreTotalledThroughTheirOutermostAccount) {
  const QString path = writeFile(dir, QStringLiteral("Nested.rpt"), R"({
    "format": "fenvaro-report/1",
    "detail": {"totalOuter": "AccCode",
               "columns": [{"header": "الحساب", "field": "AccCode"},
                           {"header": "مدين", "field": "Debit", "format": "money", "total": "sum"}]}})");
  // An account belongs to a listed one when its code begins with that code. In the first case 01
  // and 02 hold the rest: 300 + 50 = 350, where adding each row would give 900. In the second,
  // 010201 is already within 0102, so 100 + 200 = 300. In the last, 10 falls under 1, so 10 + 7 =
  // 17.
  const struct {
    std::vector<std::pair<const char*, double>> rows;
    const char* total;
  } cases[] = {
      {{{"01", 300}, {"0101", 100}, {"0102", 200}, {"010201", 200}, {"02", 50}, {"0201", 50}}, "350.00"},
      {{{"0101", 100}, {"0102", 200}, {"010201", 200}}, "300.00"},  // no parent listed
      {{{"01", 300}, {"02", 50}}, "350.00"},
      {{{"1", 10}, {"10", 4}, {"2", 7}}, "17.00"},
  };
  for (const auto& c : cases) {
    auto rep = app.OpenReport(path);
    ReportData data;
    data.columns = {QStringLiteral("AccCode"), QStringLiteral("Debit")};
    for (const auto& [code, debit] : c.rows) data.addRow({QString::fromLatin1(code), debit});
    rep->Database().SetData(data);
    const QStringList texts = rep->Render()->pageTexts(0);
    // The layout has no report footer and the debit is its last column, so the last text on the
    // page is the total.
    EXPECT_EQ(texts.last(), QString::fromLatin1(c.total)) << texts.join(u'|').toStdString();
  }
}

TEST_F(EngineTest, AnUnnamedColumnIsBoundByItsPosition) {
  // Column positions count from 0, unlike the positions of formulas. One layout may bind some
  // columns by position and others by name.
  const QString path = writeFile(dir, QStringLiteral("ByPosition.rpt"), R"({
    "format": "fenvaro-report/1",
    "detail": {"columns": [{"header": "الشهر", "column": 0, "format": "date"}, {"header": "الدار", "field": "Dep_Name"}]}})");
  auto rep = app.OpenReport(path);
  ReportData d;
  // The first column has an empty name, as a computed column of a query may have, so its position
  // is the one way to reach it.
  d.columns = {QString(), QStringLiteral("Dep_Name")};
  d.addRow({QDateTime(QDate(2010, 5, 1), QTime(0, 0)), QStringLiteral("دار الأمل")});
  rep->Database().SetData(d);
  const QStringList texts = rep->Render()->pageTexts(0);
  EXPECT_TRUE(texts.contains(QStringLiteral("01/05/2010")));
  EXPECT_TRUE(texts.contains(QStringLiteral("دار الأمل")));
}

TEST_F(EngineTest, ASubreportShowsOnlyTheRowsLinkedToItsMainRow) {
  // The sub-report stands in the group header, so it is printed once for each Dep_ID, under the
  // home's name. The link says which column of the main row must equal which column of the
  // sub-report's rows.
  const QString path = writeFile(dir, QStringLiteral("Main.rpt"), R"({
    "format": "fenvaro-report/1",
    "groups": [{"field": "Dep_ID",
      "header": {"height": 6, "items": [{"type": "field", "field": "Dep_Name", "rect": [0, 0, 80, 6]},
                                        {"type": "subreport", "name": "RepSubCheckData.rpt"}]}}],
    "subreports": {"RepSubCheckData.rpt": {
      "link": {"main": "Dep_ID", "sub": "Dep_ID"},
      "detail": {"columns": [{"header": "رقم الشيك", "field": "Cheq_No"}]}}}})");
  auto rep = app.OpenReport(path);
  ReportData main;
  main.columns = {QStringLiteral("Dep_ID"), QStringLiteral("Dep_Name")};
  main.addRow({1, QStringLiteral("دار الأمل")});
  main.addRow({2, QStringLiteral("دار النور")});
  rep->Database().SetData(main);
  ReportData cheques;
  // The linking column is written dep_id here and Dep_ID in the layout, and the sub-report is
  // opened below under a name in other letters: both are matched without regard to case.
  cheques.columns = {QStringLiteral("dep_id"), QStringLiteral("Cheq_No")};
  cheques.addRow({1, QStringLiteral("111")});
  cheques.addRow({2, QStringLiteral("222")});
  // The first home's cheques stand apart in the data with the second home's between them, so the
  // rows have to be picked by the link and cannot be taken as one run.
  cheques.addRow({1, QStringLiteral("113")});
  rep->OpenSubreport(QStringLiteral("repsubcheckdata.RPT")).Database().SetData(cheques);
  // A name the layout does not define throws, so a misspelled sub-report cannot be filled
  // unnoticed.
  EXPECT_THROW(rep->OpenSubreport(QStringLiteral("RepSubTswiaData.rpt")), ReportError);
  const QStringList texts = rep->Render()->pageTexts(0);
  const auto at = [&](const QString& s) { return texts.indexOf(s); };
  // indexOf gives -1 for a text that is not there. The second home's heading marks the border
  // between the two homes, so it must be found before places are compared with it.
  ASSERT_GE(at(QStringLiteral("دار النور")), 0);
  EXPECT_LT(at(QStringLiteral("111")), at(QStringLiteral("دار النور")));
  EXPECT_LT(at(QStringLiteral("113")), at(QStringLiteral("دار النور")));
  EXPECT_GT(at(QStringLiteral("222")), at(QStringLiteral("دار النور")));
  EXPECT_EQ(texts.count(QStringLiteral("111")), 1);
}

// Rows read per main row: each main row's rows are asked for when its part of a page is laid
// out (not the last home's, for the first page), once however often the pages are
// laid out again; a read that fails shows none, and the report goes on.
TEST_F(EngineTest, ASubreportReadPerMainRowIsReadAsItsPagesAreLaidOut) {
  // Each home starts a new page and has its own cheques, so the pages laid out can be told from
  // the links asked for.
  const QString path = writeFile(dir, QStringLiteral("PerHome.rpt"), R"({
    "format": "fenvaro-report/1",
    "groups": [{"field": "Dep_ID", "newPage": true,
      "header": {"height": 6, "items": [{"type": "field", "field": "Dep_Name", "rect": [0, 0, 80, 6]},
                                        {"type": "subreport", "name": "RepSubCheckData.rpt"}]}}],
    "subreports": {"RepSubCheckData.rpt": {
      "link": {"main": "Dep_ID", "sub": "Dep_ID"},
      "detail": {"columns": [{"header": "رقم الشيك", "field": "Cheq_No"}]}}}})");
  auto rep = app.OpenReport(path);
  ReportData main;
  main.columns = {QStringLiteral("Dep_ID"), QStringLiteral("Dep_Name")};
  for (int home = 1; home <= 3; ++home) main.addRow({home, QStringLiteral("دار %1").arg(home)});
  rep->Database().SetData(main);
  QStringList asked;
  // The reader is kept by the report and called during layout, long after this statement. It holds
  // asked by reference, so asked has to live for as long as pages may still be laid out.
  rep->OpenSubreport(QStringLiteral("RepSubCheckData.rpt")).Database().SetDataSourcePerLink([&asked](const QVariant& link) {
    asked << link.toString();
    // The link is noted before the failure, so the home whose read fails counts as asked, and the
    // list checked below shows whether it was asked again.
    if (link.toInt() == 2) throw ReportError("no rows");
    ReportData rows;
    rows.columns = {QStringLiteral("Dep_ID"), QStringLiteral("Cheq_No")};
    rows.addRow({link, QStringLiteral("%1-1").arg(link.toInt() * 100)});
    return rows;
  });
  auto rendered = rep->Render();
  ASSERT_TRUE(rendered->hasPage(0));
  // The first page needs the first home (and, at its foot, may reach the second's heading).
  EXPECT_TRUE(asked.contains(QStringLiteral("1")));
  // The third home not having been read yet shows that Render() does not lay out the whole report
  // at once.
  EXPECT_FALSE(asked.contains(QStringLiteral("3")));
  EXPECT_TRUE(rendered->pageTexts(0).contains(QStringLiteral("100-1")));
  // Counting the pages lays out the rest, and this is when the third home is read; the exact list
  // that follows shows one read per home, in page order.
  EXPECT_EQ(rendered->pageCount(), 3);
  EXPECT_EQ(asked, (QStringList{QStringLiteral("1"), QStringLiteral("2"), QStringLiteral("3")}));
  // The home whose read failed keeps its page and heading, and the next page still gets its rows.
  EXPECT_TRUE(rendered->pageTexts(1).contains(QStringLiteral("دار 2")));
  EXPECT_TRUE(rendered->pageTexts(2).contains(QStringLiteral("300-1")));
  int pages = 0;
  // The callback answers true as long as it wants further pages. ++pages is above 0 from the first
  // call on, so the walk goes through to the last page while counting.
  rendered->eachPage([&pages](int, const std::vector<PageOp>&) { return ++pages > 0; }, false);
  EXPECT_EQ(pages, 3);
  // Going through the pages once more must use the rows already read: the number of reads is still
  // 3.
  EXPECT_EQ(asked.size(), 3);
}

TEST_F(EngineTest, ALayoutFileChangedSinceItWasOpenedIsReadAgain) {
  // Format and title are enough for a valid layout, and Title() can be asked without rows or a
  // layout. Titles of four letters keep the files at the same length.
  const auto layoutTitled = [](const char* title) {
    return QByteArray(R"({"format": "fenvaro-report/1", "title": ")") + title + "\"}";
  };
  const QString path = writeFile(dir, QStringLiteral("Changing.rpt"), layoutTitled("AAAA"));
  auto before = app.OpenReport(path);
  EXPECT_EQ(app.OpenReport(path)->Title(), QStringLiteral("AAAA"));
  // The same length at once: neither its size nor, perhaps, its time tells the change.
  writeFile(dir, QStringLiteral("Changing.rpt"), layoutTitled("BBBB"));
  EXPECT_EQ(app.OpenReport(path)->Title(), QStringLiteral("BBBB"));
  // A report opened earlier keeps the definition it was opened with; reading the file again must
  // not change it underneath its holder.
  EXPECT_EQ(before->Title(), QStringLiteral("AAAA"));
  writeFile(dir, QStringLiteral("Changing.rpt"), "{\"format\": \"something else\"}");
  // When the changed file cannot be taken as a layout the open fails. Answering with the
  // definition kept from before would hide that the file is no longer usable.
  EXPECT_THROW(app.OpenReport(path), ReportError);
}

TEST_F(EngineTest, FilesAreFoundWithoutRegardToLetterCaseButNeverAHiddenFileOrAFolder) {
  const auto layoutTitled = [](const char* title) {
    return QByteArray(R"({"format": "fenvaro-report/1", "title": ")") + title + "\"}";
  };
  // The next file differs from this one in the case of a single letter, so the test needs a file
  // system that tells letter case apart; elsewhere the second write would replace the first file.
  writeFile(dir, QStringLiteral("EradDarRep.rpt"), layoutTitled("D"));
  writeFile(dir, QStringLiteral("EraddarRep.rpt"), layoutTitled("d"));
  writeFile(dir, QStringLiteral("OnlyOne.rpt"), layoutTitled("1"));
  writeFile(dir, QStringLiteral(".Secret.rpt"), layoutTitled("s"));
  // A folder and a file share a name but for case. The folder matches the asked name exactly, and
  // the search must still go on to the file.
  ASSERT_TRUE(QDir(dir.path()).mkpath(QStringLiteral("Listing.rpt")));
  writeFile(dir, QStringLiteral("listing.RPT"), layoutTitled("l"));
  ASSERT_TRUE(QDir(dir.path()).mkpath(QStringLiteral("Sub")));
  writeFile(dir, QStringLiteral("Sub/Inner.rpt"), layoutTitled("i"));
  // In name order the capital D comes before d, which settles the case where neither spelling is
  // exact. Folder names in the path are matched without regard to case as well. An empty name asks
  // for the temporary folder itself, which is not a file.
  const struct {
    const char* asked;
    const char* found;  // "" for none
  } cases[] = {
      {"EradDarRep.rpt", "EradDarRep.rpt"},  // two names that differ only in case: the exact one
      {"EraddarRep.rpt", "EraddarRep.rpt"},
      {"eraddarrep.RPT", "EradDarRep.rpt"},  // neither exact: the first in name order
      {"onlyone.rpt", "OnlyOne.rpt"},
      {".Secret.rpt", ""},
      {".secret.rpt", ""},
      {"Listing.rpt", "listing.RPT"},  // a folder of that name is passed over
      {"SUB/inner.rpt", "Sub/Inner.rpt"},
      {"Sub", ""},
      {"", ""},
      {"Missing.rpt", ""},
  };
  for (const auto& c : cases) {
    const QString found = FindFileNoCase(dir.filePath(QString::fromUtf8(c.asked)));
    // The answer is the path as it is spelled on disk, not as it was asked for, because opening a
    // file on a case-sensitive system needs the real spelling.
    EXPECT_EQ(found, *c.found ? dir.filePath(QString::fromUtf8(c.found)) : QString()) << c.asked;
  }
  // The same rules seen through OpenReport: the titles d and D tell which of the two files was
  // really opened.
  EXPECT_EQ(app.OpenReport(dir.filePath(QStringLiteral("EraddarRep.rpt")))->Title(), QStringLiteral("d"));
  EXPECT_EQ(app.OpenReport(dir.filePath(QStringLiteral("ERADDARREP.rpt")))->Title(), QStringLiteral("D"));
  // The hidden file exists and holds a valid layout, so the refusal comes from its name and not
  // from its contents.
  EXPECT_THROW(app.OpenReport(dir.filePath(QStringLiteral(".secret.rpt"))), ReportError);
  writeFile(dir, QStringLiteral("Broken.rpt"), "{\"format\": \"something else\"}");
  EXPECT_THROW(app.OpenReport(dir.filePath(QStringLiteral("Broken.rpt"))), ReportError);
}

}  // namespace

namespace {

// Two homes' receipts in three currencies, summed per home and for the report, with the
// totals kept apart per currency.
const QByteArray kCurrenciesLayout = R"({
  "format": "fenvaro-report/1",
  "totalsPer": "Cur_Name",
  "groups": [{"field": "Dep_Name",
    "header": {"height": 5, "items": [{"type": "field", "field": "Dep_Name", "rect": [0, 0, 60, 5]}]},
    "footer": {"height": 5, "items": [
      {"type": "field", "field": "Dep_Name", "rect": [0, 0, 40, 5]},
      {"type": "field", "field": "Cur_Name", "rect": [40, 0, 30, 5]},
      {"type": "count", "rect": [70, 0, 10, 5]},
      {"type": "sum", "field": "Amount", "rect": [80, 0, 30, 5]}]}}],
  "detail": {"columns": [{"header": "العملة", "field": "Cur_Name"},
                         {"header": "المبلغ", "field": "Amount", "format": "money", "total": "sum"}]},
  "reportFooter": {"height": 5, "items": [
    {"type": "text", "text": "الإجمالى", "rect": [0, 0, 40, 5]},
    {"type": "field", "field": "Cur_Name", "rect": [40, 0, 30, 5]},
    {"type": "sum", "field": "Amount", "scope": "report", "rect": [80, 0, 30, 5]}]}})";

}  // namespace

TEST_F(EngineTest, AmountsOfDifferentCurrenciesAreSummedApartEachBesideItsName) {
  const QString amal = QStringLiteral("دار الأمل"), nour = QStringLiteral("دار النور");
  const QString pound = QStringLiteral("جنيه مصرى"), dollar = QStringLiteral("دولار أمريكى"), euro = QStringLiteral("يورو");
  ReportData data;
  data.columns = {QStringLiteral("Dep_Name"), QStringLiteral("Cur_Name"), QStringLiteral("Amount")};
  // The pounds of the first home come in two rows with dollars between them: 16,000.50 + 752.25 =
  // 16,752.75. With the other home's 100 the report's pounds come to 16,852.75.
  data.addRow({amal, pound, 16000.5});
  data.addRow({amal, dollar, 2500.25});
  data.addRow({amal, pound, 752.25});
  data.addRow({amal, euro, 2000.75});
  data.addRow({nour, pound, 100});
  auto rep = app.OpenReport(writeFile(dir, QStringLiteral("Currencies.rpt"), kCurrenciesLayout));
  rep->Database().SetData(data);
  const QStringList texts = allTexts(*rep->Render());
  // Each home's footer, its totals rows and the report's totals: a line per currency, the
  // currency's name before its sum, pounds first; never one figure of different money.
  const QStringList expected = {
      // دار الأمل: its rows, its totals row per currency and its footer per currency.
      amal, "العملة", "المبلغ", pound, "16,000.50", dollar, "2,500.25", pound, "752.25", euro, "2,000.75",
      pound, "16,752.75", dollar, "2,500.25", euro, "2,000.75",
      amal, pound, "2", "16,752.75", amal, dollar, "1", "2,500.25", amal, euro, "1", "2,000.75",
      // دار النور: one currency, one line.
      nour, "العملة", "المبلغ", pound, "100.00", pound, "100.00", nour, pound, "1", "100.00",
      // The report: per currency, in the table's totals and in the footer.
      pound, "16,852.75", dollar, "2,500.25", euro, "2,000.75",
      "الإجمالى", pound, "16,852.75", "الإجمالى", dollar, "2,500.25", "الإجمالى", euro, "2,000.75"};
  EXPECT_EQ(texts, expected) << texts.join(u'|').toStdString();
  // 21,253.75 is what the first home's amounts would give if added across currencies: 16,752.75 +
  // 2,500.25 + 2,000.75.
  EXPECT_FALSE(texts.contains(QStringLiteral("21,253.75")));

  // Rows without the field the totals are kept apart by refuse the report: their
  // amounts would otherwise be added together.
  ReportData plain;
  // The group field is there, so Cur_Name is the one thing missing for grouping and totals. The
  // same report, laid out a moment ago with good rows, must check the new rows afresh.
  plain.columns = {QStringLiteral("Dep_Name"), QStringLiteral("Amount")};
  plain.addRow({amal, 5});
  rep->Database().SetData(plain);
  EXPECT_THROW(rep->Render(), ReportError);
}

TEST_F(EngineTest, EveryPageAfterTheFirstSaysWhatReportAndWhoseRowsItHolds) {
  // The grouped layout with its title repeated in the page header after the first page,
  // and its group header repeated where a home's rows run onto a new page.
  QByteArray json = kGroupedLayout;
  // The page header's fixed text gives way to a title marked as continued, which leaves the first
  // page out because the report header already prints the title there.
  json.replace(R"("pageHeader": {"height": 5, "items": [{"type": "text", "text": "تقرير الإدارات", "rect": [0, 0, 90, 5]}]})",
               R"("pageHeader": {"height": 5, "items": [{"type": "title", "continued": true, "rect": [0, 0, 90, 5]}]})");
  json.replace(R"("groups": [{"field": "Dep_Name",)", R"("groups": [{"field": "Dep_Name", "repeat": true,)");
  auto rep = app.OpenReport(writeFile(dir, QStringLiteral("Continued.rpt"), json));
  rep->SetTitle(QStringLiteral("تقرير التبرعات"));
  rep->Database().SetData(departments(10));
  const auto r = rep->Render();
  ASSERT_GE(r->pageCount(), 3);
  EXPECT_EQ(r->pageTexts(0).count(QStringLiteral("تقرير التبرعات")), 1);  // the report header's alone
  for (int p = 0; p < r->pageCount(); ++p) {
    const QStringList texts = r->pageTexts(p);
    // value(0) gives an empty string for a page without texts, where an index would stop the run.
    // The title must be the first text of the page, above the rows.
    if (p > 0) EXPECT_EQ(texts.value(0), QStringLiteral("تقرير التبرعات")) << p;
    // The first donor on the page stands under his home's name, on this page.
    const int firstDonor = static_cast<int>(texts.indexOf(QRegularExpression(QStringLiteral("^متبرع \\d+$"))));
    ASSERT_GE(firstDonor, 0) << p;
    // The word for donor and the space after it take six characters, so mid(6) leaves the number.
    // Donors are numbered on through both homes, ten to each: متبرع 12 gives 12 and so belongs to
    // دار النور.
    const int n = texts[firstDonor].mid(6).toInt();
    const QString home = n <= 10 ? QStringLiteral("دار الأمل") : QStringLiteral("دار النور");
    // The home's name must stand before the donor on this very page. Where a home's rows run over
    // a page end, that holds only if its header was repeated.
    const int homeAt = static_cast<int>(texts.indexOf(home));
    EXPECT_TRUE(homeAt >= 0 && homeAt < firstDonor) << p << ": " << texts.join(u'|').toStdString();
  }
}

TEST_F(EngineTest, SortFieldsOrderTheRowsAndALevelIndentsItsText) {
  // Drawing text in Qt needs an application object for its fonts, so it has to exist before the
  // page is painted.
  forms::EnsureApplication();
  const QString path = writeFile(dir, QStringLiteral("Accounts.rpt"), R"({
    "format": "fenvaro-report/1", "font": {"size": 8},
    "page": {"size": [100, 60], "margins": [5, 5, 5, 5]},
    "sort": ["Acc_Code"],
    "detail": {"grid": false, "rowHeight": 6, "columns": [
      {"header": "الحساب", "field": "Acc_Name", "width": 90, "indentBy": "Acc_Level", "indent": 8}]}})");
  auto rep = app.OpenReport(path);
  ReportData data;
  // The codes are texts and sort as texts: 01, 0102, 010201, 02, which puts accounts right after
  // their parent. As numbers, 2 would come before 102 and part them.
  data.columns = {QStringLiteral("Acc_Code"), QStringLiteral("Acc_Name"), QStringLiteral("Acc_Level")};
  data.addRow({QStringLiteral("0102"), QStringLiteral("ب"), 2});
  data.addRow({QStringLiteral("01"), QStringLiteral("ا"), 1});
  data.addRow({QStringLiteral("010201"), QStringLiteral("ج"), 3});
  data.addRow({QStringLiteral("02"), QStringLiteral("د"), 1});
  rep->Database().SetData(data);
  const auto r = rep->Render();
  EXPECT_EQ(r->pageTexts(0), (QStringList{"الحساب", "ا", "ب", "ج", "د"}));
  // Where the ink of each row ends on the right: a level further in, 8 mm per level.
  QImage page(r->pageSize().toSize(), QImage::Format_RGB32);
  // A new QImage holds undefined pixels, and the search for dark ones below needs a white ground.
  page.fill(Qt::white);
  {
    // The painter lives in its own block so that it has finished with the image before the pixels
    // are read.
    QPainter p(&page);
    r->paintPage(p, 0);
  }
  // The page is painted at one pixel per point, so millimetres become pixels by 72 / 25.4. The
  // first row starts after the 5 mm margin and the 8 mm header, at about 36.9, and a row is about
  // 17 pixels high.
  const double rowTop = (5 + 8 /* header */) * 72 / 25.4, rowHeight = 6 * 72 / 25.4;
  std::vector<int> rightmost;
  for (int row = 0; row < 4; ++row) {
    int right = -1;
    // A pixel is left out at the top and bottom of each row so that rounding does not count a
    // neighbour's ink. The layout has no grid, so the dark pixels belong to the text.
    for (int y = int(rowTop + row * rowHeight) + 1; y < int(rowTop + (row + 1) * rowHeight) - 1; ++y)
      for (int x = 0; x < page.width(); ++x)
        if (qGray(page.pixel(x, y)) < 128) right = std::max(right, x);
    rightmost.push_back(right);
  }
  // One level is 8 mm, about 22.7 pixels. The text runs from the right, so an indent moves its
  // right end to the left: about 22.7 for level 2 and 45.4 for level 3. The tolerances leave room
  // for the different shapes of the letters.
  const double step = 8 * 72 / 25.4;
  EXPECT_NEAR(rightmost[0], rightmost[3], 2);                 // two accounts of level 1
  EXPECT_NEAR(rightmost[0] - rightmost[1], step, 3);          // level 2
  EXPECT_NEAR(rightmost[0] - rightmost[2], 2 * step, 3);      // level 3
}
