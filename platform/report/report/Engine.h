#pragma once
// The report engine's objects in the roles a report launcher calls them: the application
// opens a layout file, the report takes a title, formula texts by position and its rows
// through its database, and opens its sub-reports by name. Failures throw ReportError so
// that a caller may pass a step over and go on.
#include <QString>
#include <QStringList>
#include <functional>
#include <map>
#include <memory>
#include <vector>

#include "report/ReportData.h"
#include "report/ReportDefinition.h"
#include "report/ReportRenderer.h"

namespace ado {
class Recordset;
}

namespace report {

// A formula field of a report, reached through its report's list: the text is found again
// at each use, never kept by address, so a list copied meanwhile (a report laid out) is
// neither changed behind its back nor left pointing into freed memory.
class EngineFormula {
 public:
  QString Text() const { return texts_->at(index_); }
  void SetText(const QString& text) { (*texts_)[index_] = text; }

 private:
  friend class EngineFormulaList;
  EngineFormula(QStringList* texts, qsizetype index) : texts_(texts), index_(index) {}
  QStringList* texts_;
  qsizetype index_;
};

class EngineFormulaList {
 public:
  int Count() const { return static_cast<int>(texts_->size()); }
  // 1-based, as the layout numbers its formula fields; throws past the last one.
  EngineFormula Item(int position);

 private:
  friend class EngineReport;
  explicit EngineFormulaList(QStringList* texts) : texts_(texts) {}
  QStringList* texts_;
};

class EngineDatabase {
 public:
  // The rows are copied here: the recordset may be closed as soon as this returns.
  void SetDataSource(const ado::Recordset& recordset);
  // Rows the query had the engine order on these fields (ReportData::orderedBy).
  void SetDataSource(const ado::Recordset& recordset, const QStringList& orderedBy);
  void SetData(ReportData data);
  // A sub-report's rows read for one row of its main report at a time, when a page reaches
  // that row: `rows` answers the rows whose link field holds `link`. Each value's rows are
  // read once and kept with the report; a failure to read them shows none.
  using RowsOfLink = std::function<ReportData(const QVariant& link)>;
  void SetDataSourcePerLink(RowsOfLink rows);

 private:
  friend class EngineReport;
  using LinkedRows = std::function<std::shared_ptr<const ReportData>(const QVariant& link)>;
  EngineDatabase(std::shared_ptr<const ReportData>* slot, LinkedRows* perLink) : slot_(slot), perLink_(perLink) {}
  std::shared_ptr<const ReportData>* slot_;
  LinkedRows* perLink_;
};

// The rows of a recordset from its current row to its end, with its column names.
ReportData SnapshotOf(const ado::Recordset& recordset);

class EngineReport {
 public:
  explicit EngineReport(std::shared_ptr<const ReportDefinition> definition);

  const ReportDefinition& Definition() const { return *definition_; }
  EngineDatabase Database() { return EngineDatabase(&data_, &perLink_); }
  EngineFormulaList FormulaFields() { return EngineFormulaList(&formulas_); }
  QString Title() const { return title_; }
  void SetTitle(const QString& title) { title_ = title; }
  // A sub-report of this layout; throws when the layout has none of that name.
  EngineReport& OpenSubreport(const QString& name);

  std::shared_ptr<const ReportData> Data() const { return data_; }
  const QStringList& FormulaTexts() const { return formulas_; }
  // Lays the report out with what it was given; throws ReportError.
  std::shared_ptr<RenderedReport> Render() const;

 private:
  std::shared_ptr<const ReportDefinition> definition_;
  std::shared_ptr<const ReportData> data_;
  EngineDatabase::LinkedRows perLink_;  // a sub-report's rows read per main row, instead of data_
  QString title_;
  QStringList formulas_;
  std::map<QString, std::unique_ptr<EngineReport>> subreports_;
};

class EngineApplication {
 public:
  // Opens a layout file; the name is matched without regard to letter case. Throws
  // ReportError for a file that is missing or is not a layout.
  std::shared_ptr<EngineReport> OpenReport(const QString& path);
};

}  // namespace report
