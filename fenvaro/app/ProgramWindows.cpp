/*
 * Opens the program's windows on a demo database and measures which of their buttons, headings and
 * cells do not fit. StartReviewSession puts settings, connection, demo data, window registrations
 * and the user's globals in place before it shows the main window. OpenForReview then shows one
 * window by name, and the measuring functions walk its widget tree and answer one line of text for
 * each misfit. The session lives in globals such as core::Conn, so one must be ended before the
 * next is started.
 */
#include "ProgramWindows.h"

#include <QAbstractButton>
#include <QAbstractItemView>
#include <QFontMetrics>
#include <QHeaderView>
#include <QTableView>
#include <QTreeView>
#include <QStyle>
#include <QDir>
#include <QGuiApplication>
#include <QMdiArea>
#include <QScreen>
#include <QWidget>

#include "BankWindows.h"
#include "CallsWindows.h"
#include "ClsReport.h"
#include "CustodyWindows.h"
#include "DemoDatabase.h"
#include "DepositWindows.h"
#include "FrmSplach.h"
#include "HomeCustodyWindows.h"
#include "InKindWindows.h"
#include "IncomeWindows.h"
#include "LedgerWindows.h"
#include "LoginState.h"
#include "MasterDataWindows.h"
#include "ModDataBase.h"
#include "ModUserPermsion.h"
#include "OperationsReportWindows.h"
#include "PersonsWindows.h"
#include "ReportFormsWindows.h"
#include "ReportScreens.h"
#include "Program.h"
#include "SponsorWindows.h"
#include "StoresWindows.h"
#include "SponsorshipWindows.h"
#include "SupplyWindows.h"
#include "forms/Application.h"
#include "forms/Form.h"
#include "mdiMain.h"

namespace fenvaro::app {

namespace {
// Handling one event can post others, such as a new layout after a show, so a single pass may
// leave work behind.
void Settle() {
  for (int i = 0; i < 5; ++i) forms::App::DoEvents();
}
}  // namespace

// StartReviewSession calls this at every start, so a process that runs several sessions repeats
// the registrations; each one added here has to bear that.
void RegisterProgramWindows() {
  core::RegisterCoreWindows();
  ledger::RegisterLedgerWindows();
  masterdata::RegisterMasterDataWindows();
  banks::RegisterBankWindows();
  reports::RegisterReports();
  reports::RegisterReportScreens();
  reportforms::RegisterReportFormsWindows();
  reportforms::RegisterOperationsReportWindows();
  persons::RegisterPersonsWindows();
  sponsorship::RegisterSponsorshipWindows();
  sponsorship::RegisterSponsorWindows();
  incomes::RegisterIncomeWindows();
  calls::RegisterCallsWindows();
  inkind::RegisterInKindWindows();
  custody::RegisterHomeCustodyWindows();
  custody::RegisterCustodyWindows();
  stores::RegisterStoresWindows();
  stores::RegisterSupplyWindows();
  deposits::RegisterDepositWindows();
}

QString ReviewDatabaseOf(const QString& folder) { return QDir(folder).filePath(QStringLiteral("review.db")); }

bool StartReviewSession(const QString& folder) {
  forms::EnsureApplication();
  QDir().mkpath(folder);
  // Set before SaveSetting is called below, so that the session's settings go to its own folder.
  forms::App::SetSettingsFolder(QDir(folder).filePath(QStringLiteral("settings")));
  forms::App::SetTitle(core::kProgramTitle);
  core::AppVersion = QString::fromLatin1(core::kProgramVersion);
  // OpenConnection takes no arguments, so the connection string has to stand here before the call.
  core::ConnStr = QStringLiteral("Provider=SQLite;Data Source=") + ReviewDatabaseOf(folder);
  if (!core::OpenConnection()) return false;
  core::SeedDemoDatabase(core::Conn);
  RegisterProgramWindows();
  core::SetProgramIcon();
  // These globals stand in for a login and are filled before the main window is created and shown.
  core::CurrentUserID = QStringLiteral("1");
  core::CurrentEmpID = QStringLiteral("1");
  core::CurrentDepID = QStringLiteral("1");
  core::CurrentDepName = QStringLiteral("الإدارة الرئيسية");
  core::CurrentSecLevel = QStringLiteral("1");
  // The notice of the latest change has been seen often enough.
  forms::SaveSetting(QStringLiteral("RepeatNo"), QStringLiteral("RepeatNo"), QStringLiteral("4"));
  auto& main = forms::Form::Instance<core::mdiMain>();
  main.SetUserName(QStringLiteral("مدير النظام"));
  main.Show();
  Settle();
  return true;
}

void EndReviewSession() {
  // Windows go first, while the connection is still open, since their unloading may still need it.
  // An error while closing is swallowed, so ending a session does not throw from there.
  forms::Form::UnloadAll();
  Settle();
  try {
    if (core::Conn.State() == ado::adStateOpen) core::Conn.Close();
  } catch (...) {
  }
}

// Answers nullptr both for a name that yields no form and for a window that is gone or not visible
// after its load.
forms::Form* OpenForReview(const QString& window) {
  forms::Form* form = core::WindowInstanceOf(window);
  if (form == nullptr) return nullptr;
  // A window whose load closed it again is deleted while the events settle.
  const forms::HeldForm<forms::Form> held(*form);
  // An exception from the load is not passed on; whether the window is visible afterwards decides
  // the answer.
  try {
    form->Show();
  } catch (...) {
  }
  Settle();
  // After Settle the form may be deleted, so it is reached only through the held reference, not
  // through the raw pointer.
  forms::Form* shown = held.Get();
  return shown && shown->IsVisible() ? shown : nullptr;
}

// A window inside the main window is measured against the MDI viewport. The main form itself, a
// form whose outer widget is its MainWindow(), and any form when there is no MDI parent are
// measured against the screen without its task bars.
QRect WorkAreaOf(forms::Form& window) {
  forms::Form* main = forms::Form::MdiParentForm();
  QWidget* outer = window.Window();
  if (main && main != &window && outer != window.MainWindow()) {
    QWidget* viewport = main->MdiArea()->viewport();
    return QRect(viewport->mapToGlobal(QPoint(0, 0)), viewport->size());
  }
  QScreen* screen = outer->screen() ? outer->screen() : QGuiApplication::primaryScreen();
  return screen->availableGeometry();
}

QStringList UnreachableButtons(forms::Form& window) {
  QStringList out;
  const QRect area = WorkAreaOf(window);
  QWidget* outer = window.Window();
  for (QAbstractButton* b : outer->findChildren<QAbstractButton*>()) {
    // Visibility is asked relative to the window, so a button on a tab page that is not shown is
    // skipped. Names starting with "qt_" belong to Qt's own inner buttons.
    if (!b->isVisibleTo(outer) || b->objectName().isEmpty() || b->objectName().startsWith(QLatin1String("qt_")))
      continue;
    // What shows of the button: its rectangle cut by every widget around it.
    QRect shown(b->mapToGlobal(QPoint(0, 0)), b->size());
    // The walk includes the window's outer widget and stops above it. A button 80 wide starting at
    // x 300, in a frame that ends at 350, keeps only 50 and is reported.
    for (QWidget* p = b->parentWidget(); p && p != outer->parentWidget(); p = p->parentWidget())
      shown &= QRect(p->mapToGlobal(QPoint(0, 0)), p->size());
    const QRect full(b->mapToGlobal(QPoint(0, 0)), b->size());
    if (shown != full || !area.contains(full))
      out << QStringLiteral("%1 at %2,%3 %4x%5 (area %6,%7 %8x%9)")
                 .arg(b->objectName())
                 .arg(full.x()).arg(full.y()).arg(full.width()).arg(full.height())
                 .arg(area.x()).arg(area.y()).arg(area.width()).arg(area.height());
  }
  return out;
}

QStringList CutGridHeadings(forms::Form& window) {
  QStringList out;
  QWidget* outer = window.Window();
  for (QAbstractItemView* view : outer->findChildren<QAbstractItemView*>()) {
    QHeaderView* header = nullptr;
    // The search also finds header views and lists, as they are item views too; they match neither
    // cast, keep a null header and are skipped below.
    if (auto* table = qobject_cast<QTableView*>(view)) header = table->horizontalHeader();
    if (auto* tree = qobject_cast<QTreeView*>(view)) header = tree->header();
    if (!view->isVisibleTo(outer) || !header || !header->isVisibleTo(outer))
      continue;
    const int margins = 2 * header->style()->pixelMetric(QStyle::PM_HeaderMargin, nullptr, header);
    for (int section = 0; section < header->count(); ++section) {
      if (header->isSectionHidden(section) || header->sectionSize(section) == 0) continue;
      const QString heading = header->model()->headerData(section, Qt::Horizontal).toString();
      if (heading.trimmed().isEmpty()) continue;
      // With a header margin of 4, a heading 95 px wide needs 103: a column of 103 holds it, one
      // of 100 is reported.
      const int needs = header->fontMetrics().horizontalAdvance(heading) + margins;
      if (needs > header->sectionSize(section))
        out << QStringLiteral("%1: \"%2\" needs %3 px, has %4").arg(view->objectName(), heading).arg(needs).arg(header->sectionSize(section));
    }
  }
  return out;
}

// Looks at tables only, not at trees. Every row of the model that is not hidden is measured,
// including those scrolled out of sight.
QStringList CutGridCells(forms::Form& window) {
  QStringList out;
  QWidget* outer = window.Window();
  for (QTableView* view : outer->findChildren<QTableView*>()) {
    if (!view->isVisibleTo(outer) || !view->model()) continue;
    QHeaderView* header = view->horizontalHeader();
    // A cell's text stands inside the focus frame's margin and a pixel more on either side.
    const int margins = 2 * (view->style()->pixelMetric(QStyle::PM_FocusFrameHMargin, nullptr, view) + 1);
    const QAbstractItemModel* model = view->model();
    for (int row = 0; row < model->rowCount(); ++row) {
      if (view->isRowHidden(row)) continue;
      for (int column = 0; column < model->columnCount(); ++column) {
        if (header->isSectionHidden(column) || header->sectionSize(column) == 0) continue;
        const QModelIndex index = model->index(row, column);
        const QString text = index.data(Qt::DisplayRole).toString();
        if (text.trimmed().isEmpty()) continue;
        QFont font = view->font();
        // A cell may bring a font of its own, bold for instance, which can be wider than the
        // grid's; measuring with the grid's font would then miss a cut text.
        if (const QVariant own = index.data(Qt::FontRole); own.isValid()) font = own.value<QFont>();
        const int needs = QFontMetrics(font).horizontalAdvance(text) + margins;
        if (needs > header->sectionSize(column))
          out << QStringLiteral("%1: row %2 \"%3\" needs %4 px, has %5")
                     .arg(view->objectName()).arg(row).arg(text).arg(needs).arg(header->sectionSize(column));
      }
    }
  }
  return out;
}

}  // namespace fenvaro::app
