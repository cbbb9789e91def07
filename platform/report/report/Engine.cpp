#include "report/Engine.h"

#include <QFile>
#include <QFileInfo>
#include <sys/stat.h>

#include <mutex>

namespace report {

EngineFormula EngineFormulaList::Item(int position) {
  if (position < 1 || position > texts_->size())
    throw ReportError("the report has no formula field at position " + std::to_string(position));
  return EngineFormula(texts_, position - 1);
}

void EngineDatabase::SetData(ReportData data) { *slot_ = std::make_shared<const ReportData>(std::move(data)); }

void EngineDatabase::SetDataSource(const ado::Recordset& recordset) { SetData(SnapshotOf(recordset)); }

void EngineDatabase::SetDataSourcePerLink(RowsOfLink rows) {
  *slot_ = nullptr;
  if (!perLink_) return;
  // Keyed by the value as text: the main report's 2 and 2.0 are one home.
  auto kept = std::make_shared<std::map<QString, std::shared_ptr<const ReportData>>>();
  *perLink_ = [rows = std::move(rows), kept](const QVariant& link) -> std::shared_ptr<const ReportData> {
    const QString key = link.isNull() ? QString() : link.toString();
    auto it = kept->find(key);
    if (it == kept->end()) {
      std::shared_ptr<const ReportData> read;
      try {
        read = std::make_shared<const ReportData>(rows(link));
      } catch (const std::exception&) {
        read = std::make_shared<const ReportData>();
      }
      it = kept->emplace(key, std::move(read)).first;
    }
    return it->second;
  };
}

void EngineDatabase::SetDataSource(const ado::Recordset& recordset, const QStringList& orderedBy) {
  ReportData data = SnapshotOf(recordset);
  data.orderedBy = orderedBy;
  SetData(std::move(data));
}

EngineReport::EngineReport(std::shared_ptr<const ReportDefinition> definition)
    : definition_(std::move(definition)), title_(definition_->title), formulas_(definition_->formulas) {
  // A formula field the layout places counts even when its list of default texts stops
  // short of it: the launcher can still give it its text.
  while (formulas_.size() < definition_->highestFormula()) formulas_ << QString();
}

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
  for (const auto& [name, sub] : subreports_) {
    if (sub->perLink_ && !sub->data_) in.subreportRowsOf[name] = sub->perLink_;
    else in.subreportData[name] = sub->data_;
  }
  return render(std::move(in));
}

std::shared_ptr<EngineReport> EngineApplication::OpenReport(const QString& path) {
  const QString found = FindFileNoCase(path);
  if (found.isEmpty()) throw ReportError("no report file " + path.toStdString());
  // A layout is read and parsed once and shared (nothing changes it once read), for as long
  // as its file keeps its size, its time of change and its place on the disk; a file changed
  // since is read again.
  struct Stamp {
    long long size = -1, seconds = 0, nanoseconds = 0;
    unsigned long long inode = 0;
    bool operator==(const Stamp&) const = default;
  };
  Stamp stamp;
  if (struct stat st; ::stat(QFile::encodeName(found).constData(), &st) == 0)
    stamp = {st.st_size, st.st_mtim.tv_sec, st.st_mtim.tv_nsec, st.st_ino};
  struct Parsed {
    Stamp stamp;
    std::shared_ptr<const ReportDefinition> definition;
  };
  static std::mutex lock;
  static std::map<QString, Parsed> parsed;
  {
    std::lock_guard<std::mutex> hold(lock);
    auto it = parsed.find(found);
    if (it != parsed.end() && stamp.size >= 0 && it->second.stamp == stamp)
      return std::make_shared<EngineReport>(it->second.definition);
  }
  QFile file(found);
  if (!file.open(QIODevice::ReadOnly)) throw ReportError("cannot read the report file " + found.toStdString());
  auto def = std::make_shared<const ReportDefinition>(ReportDefinition::parse(file.readAll(), QFileInfo(found).absolutePath()));
  {
    std::lock_guard<std::mutex> hold(lock);
    parsed[found] = {stamp, def};
  }
  return std::make_shared<EngineReport>(std::move(def));
}

}  // namespace report
