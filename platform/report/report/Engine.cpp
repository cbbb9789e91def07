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

namespace {

// The entry of a folder that a name stands for: the exact name when it is of the kind
// wanted, else the first of the entries that differ from it only in letter case (in name
// order, so the choice is the same on every run). Files are ordinary visible files; a
// folder on the way may be hidden.
QString entryNoCase(const QDir& dir, const QString& name, bool wantFile) {
  const auto fits = [&](const QFileInfo& info) {
    return wantFile ? info.isFile() && !info.fileName().startsWith(QLatin1Char('.')) : info.isDir();
  };
  if (fits(QFileInfo(dir.filePath(name)))) return dir.filePath(name);
  const QDir::Filters filters = wantFile ? QDir::Files : QDir::Dirs | QDir::NoDotAndDotDot | QDir::Hidden;
  for (const QFileInfo& info : dir.entryInfoList(filters, QDir::Name))
    if (info.fileName().compare(name, Qt::CaseInsensitive) == 0 && fits(info)) return info.filePath();
  return {};
}

}  // namespace

QString FindFileNoCase(const QString& path) {
  const QString clean = QDir::cleanPath(QDir::fromNativeSeparators(path));
  const QStringList parts = clean.split(QLatin1Char('/'));
  QString current = clean.startsWith(QLatin1Char('/')) ? QStringLiteral("/") : QStringLiteral(".");
  for (qsizetype i = 0; i < parts.size(); ++i) {
    const QString& part = parts[i];
    if (part.isEmpty()) continue;
    const bool last = i == parts.size() - 1;
    if (part == QLatin1String("..") && !last) {
      current = QDir(current).filePath(part);
      continue;
    }
    current = entryNoCase(QDir(current), part, last);
    if (current.isEmpty()) return {};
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
