#include "report/Engine.h"

#include <QDir>
#include <QFileInfo>

namespace report {

EngineFormula EngineFormulaList::Item(int position) {
  if (position < 1 || position > texts_->size())
    throw ReportError("the report has no formula field at position " + std::to_string(position));
  return EngineFormula(&(*texts_)[position - 1]);
}

void EngineDatabase::SetData(ReportData data) { *slot_ = std::make_shared<const ReportData>(std::move(data)); }

void EngineDatabase::SetDataSource(const ado::Recordset& recordset) { SetData(SnapshotOf(recordset)); }

EngineReport::EngineReport(std::shared_ptr<const ReportDefinition> definition)
    : definition_(std::move(definition)), title_(definition_->title), formulas_(definition_->formulas) {}

EngineReport& EngineReport::OpenSubreport(const QString& name) {
  const QString key = name.toLower();
  auto it = subreports_.find(key);
  if (it != subreports_.end()) return *it->second;
  auto sub = definition_->subreport(name);
  if (!sub) throw ReportError("the report holds no sub-report " + name.toStdString());
  auto& slot = subreports_[key];
  slot = std::make_unique<EngineReport>(sub);
  return *slot;
}

std::shared_ptr<RenderedReport> EngineReport::Render() const {
  ReportInput in;
  in.definition = definition_;
  in.data = data_;
  in.title = title_;
  in.formulas = formulas_;
  for (const auto& [name, sub] : subreports_) in.subreportData[name] = sub->data_;
  return render(std::move(in));
}

QString FindFileNoCase(const QString& path) {
  const QString clean = QDir::cleanPath(QDir::fromNativeSeparators(path));
  QFileInfo exact(clean);
  if (exact.isFile()) return exact.filePath();
  QStringList parts = clean.split(QLatin1Char('/'));
  QString current = clean.startsWith(QLatin1Char('/')) ? QStringLiteral("/") : QStringLiteral(".");
  for (int i = 0; i < parts.size(); ++i) {
    const QString& part = parts[i];
    if (part.isEmpty()) continue;
    QDir dir(current);
    const QString direct = dir.filePath(part);
    if (QFileInfo::exists(direct)) {
      current = direct;
      continue;
    }
    const QStringList entries = dir.entryList(QDir::AllEntries | QDir::NoDotAndDotDot);
    auto it = std::find_if(entries.begin(), entries.end(),
                           [&](const QString& e) { return e.compare(part, Qt::CaseInsensitive) == 0; });
    if (it == entries.end()) return {};
    current = dir.filePath(*it);
  }
  return QFileInfo(current).isFile() ? current : QString();
}

std::shared_ptr<EngineReport> EngineApplication::OpenReport(const QString& path) {
  const QString found = FindFileNoCase(path);
  if (found.isEmpty()) throw ReportError("no report file " + path.toStdString());
  auto def = std::make_shared<const ReportDefinition>(ReportDefinition::load(found));
  return std::make_shared<EngineReport>(std::move(def));
}

}  // namespace report
