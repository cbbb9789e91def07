// What the report benchmarks share: a copy of their cached million-document database behind
// the program's connection, the engine's own connection beside it, the launcher's last query,
// and the report windows a click opened.
#pragma once

#include <sqlite3.h>

#include <QCoreApplication>
#include <QTemporaryDir>

#include "ClsReport.h"
#include "FrmShowReport.h"
#include "LoginState.h"
#include "ModDataBase.h"
#include "RawEngine.h"
#include "forms/Application.h"
#include "forms/Form.h"
#include "forms/TestAnswerer.h"

namespace fenvaro::reports::bench {

struct Database {
  QTemporaryDir dir;
  forms::TestAnswerer answer;
  sqlite3* raw = nullptr;
  QString query;  // the launcher's last query, as it ran it

  // `name` is the cached database made by `fill`; user 1 is logged in.
  Database(const QString& name, const char* fill) {
    forms::EnsureApplication();
    forms::App::SetSettingsFolder(dir.filePath(QStringLiteral("settings")));
    core::AppFolder = core::MakeAppFolder(QCoreApplication::applicationDirPath());
    fenvaro::bench::OpenCopyOfCachedDatabase(name, fill, path());
    core::CurrentUserID = QStringLiteral("1");
    core::CurrentDepID = QStringLiteral("0");
    core::CurrentSecLevel = QStringLiteral("1");
    raw = fenvaro::bench::OpenRaw(path(), SQLITE_OPEN_READONLY);
    ClsReport::SetTrace([this](const QString& step) {
      if (step.startsWith(QLatin1String("query: "))) query = step.mid(7);
    });
  }
  ~Database() {
    ClsReport::SetTrace({});
    sqlite3_close(raw);
    forms::Form::UnloadAll();
    QCoreApplication::processEvents();
    if (core::Conn.State() == ado::adStateOpen) core::Conn.Close();
  }
  QString path() const { return dir.filePath(QStringLiteral("bench.db")); }
};

// The report window the last click opened, or none.
inline FrmShowReport* Shown() {
  FrmShowReport* last = nullptr;
  for (forms::Form* form : forms::Form::OpenForms())
    if (auto* r = dynamic_cast<FrmShowReport*>(form)) last = r;
  return last;
}

inline void CloseReports() {
  for (forms::Form* form : forms::Form::OpenForms())
    if (dynamic_cast<FrmShowReport*>(form)) form->Unload();
  QCoreApplication::processEvents();
}

}  // namespace fenvaro::reports::bench
