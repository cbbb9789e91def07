/*
 * Seeds one demo database through keptFile and copies it to the paths asked for, leaving files
 * already there untouched.
 */
#include "PreparedDemo.h"

#include "DemoDatabase.h"

#include <QFile>
#include <QFileInfo>
#include <db/database.h>

#include "prepared_file.h"

namespace fenvaro::testing {

QString PreparedDemoFile() {
  // The static holds the first answer for the whole process, so an empty one is not tried again.
  static const QString file = db::testing::keptFile(QStringLiteral(".prepared-demo.db"), [](ado::Connection& c) {
    db::prepare(c);
    core::SeedDemoDatabase(c);
  });
  return file;
}

void CopyPreparedDemoFile(const QString& path) {
  if (QFileInfo::exists(path)) return;
  const QString kept = PreparedDemoFile();
  if (!kept.isEmpty()) QFile::copy(kept, path);
}

}  // namespace fenvaro::testing
