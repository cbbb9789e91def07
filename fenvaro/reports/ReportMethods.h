// What each report of the launcher is: its file, its query, its fixed clause and what it
// hands the report besides the rows. One runner reads this table for every report.
#pragma once

#include <QString>
#include <vector>

namespace fenvaro::reports {

// Where a title or formula text comes from.
enum class TextSource { RepTitle, RepDate, Argument1, Argument2, Fixed };

struct ReportSetting {
  bool title;    // the report's title; otherwise the formula field at `position`
  int position;  // 1-based
  TextSource source;
  const char* prefix;  // put in front of the source's text (the fixed text for Fixed)
};

// A sub-report with its own query: a fixed text and one of the launcher's sub filters.
struct SubreportQuery {
  const char* name;
  const char* select;
  bool secondFilter;  // SubWhere; otherwise SQLSubWhere
  // Read for one row of the main report at a time (its link field's value added to the
  // filter), as the pages reach that row, instead of every row before the first page.
  bool perLink = false;
  // The columns that put every row in its place, on every engine (a unique key last).
  const char* order = "";
};

struct ReportMethod {
  const char* name;
  const char* file;
  const char* select;
  const char* fixedClause;
  const char* closing = "";
  bool settingsBeforeData = false;
  std::vector<ReportSetting> settings = {};
  std::vector<SubreportQuery> subreports = {};
  bool alwaysFixed = false;     // the fixed clause goes in front of an empty filter too
  bool wholeStatement = false;  // the filter is the whole query
  // The engine orders the rows as the layout's groups take them (ORDER BY its group fields):
  // the first page is laid out from the rows on it instead of every row read and sorted.
  bool orderedByEngine = false;
  // The columns that put every row in its place, on every engine: they end the statement's
  // order, after the query's own terms (the closing's, the caller's or the layout's groups').
  const char* order = "";
};

// The 67 reports in the launcher's declaration order.
const std::vector<ReportMethod>& ReportMethods();
const ReportMethod& ReportMethodNamed(const char* name);

}  // namespace fenvaro::reports
