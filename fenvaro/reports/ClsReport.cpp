#include "ClsReport.h"

#include <QRegularExpression>
#include <stdexcept>

#include "FrmShowReport.h"
#include "ModDataBase.h"
#include "Program.h"
#include "ReportMethods.h"
#include "ado/quote.h"
#include "ado/recordset.h"
#include "db/database.h"
#include "forms/Application.h"
#include "forms/MsgBox.h"
#include "mdiMain.h"
#include "report/Engine.h"

namespace fenvaro::reports {

namespace {

std::function<void(const QString&)>& Trace() {
  static std::function<void(const QString&)> trace;
  return trace;
}

void trace(const QString& step) {
  if (Trace()) Trace()(step);
}

// A viewer that never stops being busy must not hold the launcher for ever.
constexpr int kMaxBusyWaits = 100000;

// `whole`: every row is wanted at once (read through from first to last); otherwise the rows
// are read a page at a time as the pages laid out reach them.
bool OpenRows(ado::Recordset& rs, const QString& query, bool whole = true) {
  trace(QStringLiteral("query: ") + query);
  try {
    rs.Open(query, core::Conn, whole ? ado::adOpenForwardOnly : ado::adOpenStatic, ado::adLockReadOnly, ado::adCmdText);
    return true;
  } catch (const std::exception&) {
    return false;
  }
}

// ORDER BY the fields, each ascending with its empty values first (the embedded engine's
// order; the server's needs telling).
QString OrderClause(const QStringList& fields) {
  const QString nullsFirst = db::onPostgres(core::Conn) ? QStringLiteral(" NULLS FIRST") : QString();
  QStringList terms;
  for (const QString& f : fields) terms << f + nullsFirst;
  return QStringLiteral(" ORDER BY ") + terms.join(QStringLiteral(", "));
}

// Whether a statement ends in an ORDER BY of its own (not one inside a sub-query).
bool EndsInOrder(const QString& query) {
  static const QRegularExpression orderBy(QStringLiteral("\\border\\s+by\\b"), QRegularExpression::CaseInsensitiveOption);
  qsizetype at = -1;
  for (auto it = orderBy.globalMatch(query); it.hasNext();) at = it.next().capturedStart();
  if (at < 0) return false;
  int depth = 0;
  for (qsizetype i = at; i < query.size(); ++i) {
    if (query[i] == QLatin1Char('(')) ++depth;
    else if (query[i] == QLatin1Char(')') && --depth < 0) return false;
  }
  return true;
}

void CannotOpen() {
  forms::MsgBox(kCannotOpenMessage, forms::vbOKOnly | forms::vbExclamation | forms::vbMsgBoxRtlReading | forms::vbMsgBoxRight);
}

}  // namespace

void ClsReport::SetTrace(std::function<void(const QString&)> t) { Trace() = std::move(t); }

void ClsReport::Show(const char* methodName, const QString& argument1, const QString& argument2) {
  const ReportMethod& m = ReportMethodNamed(methodName);
  Run(m, QString::fromUtf8(m.file), QString::fromUtf8(m.select), argument1, argument2);
}

void ClsReport::Run(const ReportMethod& m, const QString& file, const QString& select, const QString& argument1,
                    const QString& argument2) {
  if (m.wholeStatement) {
    if (SQLWhere.isEmpty()) {
      forms::App::ResetPointer();
      return;
    }
  } else if (!SQLWhere.isEmpty() || m.alwaysFixed) {
    SQLWhere = QString::fromUtf8(m.fixedClause) + SQLWhere;
  }

  QString path = core::AppFolder + QStringLiteral("\\Rep Files\\") + file;
  const QString found = report::FindFileNoCase(path.replace(QLatin1Char('\\'), QLatin1Char('/')));
  if (found.isEmpty()) {
    forms::MsgBox(kMissingFileMessage, forms::vbOKOnly | forms::vbExclamation | forms::vbMsgBoxRtlReading | forms::vbMsgBoxRight);
    return;
  }

  forms::App::BeginHourglass();
  QString query = m.wholeStatement ? SQLWhere : select + SQLWhere + QString::fromUtf8(m.closing);
  std::shared_ptr<report::EngineReport> rep;
  try {
    rep = report::EngineApplication().OpenReport(found);
  } catch (const std::exception&) {
    // A layout that cannot be opened is told below.
  }
  // The fields the engine orders the rows on for the layout's groups, where it does: the
  // layout then takes the rows as they come.
  QStringList order;
  if (rep && m.orderedByEngine && !m.wholeStatement) order = rep->Definition().rowOrder();
  if (!order.isEmpty()) query += OrderClause(order);
  // The rows' own order follows: without it the server gives rows of equal terms in any
  // order, the embedded engine in the order of its keys.
  if (*m.order && !m.wholeStatement) {
    QStringList terms = QString::fromUtf8(m.order).split(QLatin1Char(','));
    for (QString& t : terms) t = t.trimmed();
    const QString clause = OrderClause(terms);
    const QString rowOrder =
        EndsInOrder(query) ? QStringLiteral(", ") + clause.mid(QStringLiteral(" ORDER BY ").size()) : clause;
    query += rowOrder;
    trace(QStringLiteral("row order: ") + rowOrder);
  }
  // A layout that orders its rows itself reads every one before its first page, and the rows
  // the parameters chose are read inside their transaction: those are read whole. A layout
  // that keeps the query's order shows its first page from the first rows, and the rest are
  // read as the pages reach them: read whole, a long result (every home's receipts) would be
  // read to its end before the first page.
  const bool whole = WriteBeforeRead || !rep || (rep->Definition().ordersItsOwnRows() && order.isEmpty());
  ado::Recordset rs;
  bool hasRows = false;
  if (WriteBeforeRead) {
    // The parameters and the first row are one transaction: the rows are then read from
    // what the parameters chose, whatever another copy writes afterwards.
    bool written = false;
    try {
      core::Conn.BeginTrans();
      WriteBeforeRead();
      written = true;
      if (OpenRows(rs, query, whole)) hasRows = !rs.Eof();
      core::Conn.CommitTrans();
    } catch (const std::exception&) {
      try {
        if (rs.State() == ado::adStateOpen) rs.Close();
      } catch (const std::exception&) {
      }
      try {
        if (core::Conn.InTransaction()) core::Conn.RollbackTrans();
      } catch (const std::exception&) {
      }
      forms::App::ResetPointer();
      if (!written) {
        trace(QStringLiteral("parameters failed"));
        forms::MsgBox(kParameterFailedMessage, forms::vbOKOnly | forms::vbCritical | forms::vbMsgBoxRtlReading | forms::vbMsgBoxRight);
        return;
      }
      hasRows = false;
    }
  } else if (OpenRows(rs, query, whole)) {
    // Whether there is a first row, not how many: a large result is still being read.
    try {
      hasRows = !rs.Eof();
    } catch (const std::exception&) {
    }
  }

  if (!hasRows) {
    forms::MsgBox(kNoDataMessage, forms::vbOKOnly | forms::vbMsgBoxRight);
  } else {
    if (!rep) {
      // A report that cannot be opened says so; an empty window would tell the user nothing.
      CannotOpen();
    } else {
      auto settings = [&] {
        for (const ReportSetting& s : m.settings) {
          QString text = QString::fromUtf8(s.prefix);
          switch (s.source) {
            case TextSource::RepTitle: text += repTitle; break;
            case TextSource::RepDate: text += RepDate; break;
            case TextSource::Argument1: text += argument1; break;
            case TextSource::Argument2: text += argument2; break;
            case TextSource::Fixed: break;
          }
          try {
            if (s.title) {
              trace(QStringLiteral("title: ") + text);
              rep->SetTitle(text);
            } else {
              trace(QStringLiteral("formula %1: %2").arg(s.position).arg(text));
              rep->FormulaFields().Item(s.position).SetText(text);
            }
          } catch (const std::exception&) {
            // A layout without that formula field shows the report without the text.
          }
        }
      };
      if (m.settingsBeforeData) settings();
      try {
        rep->Database().SetDataSource(rs, order);
        trace(QStringLiteral("data"));
      } catch (const std::exception&) {
        // The report is shown without rows, as the engine then makes it.
      }
      if (!m.settingsBeforeData) settings();
      for (const SubreportQuery& sub : m.subreports) {
        ado::Recordset subRows;
        const QString name = QString::fromUtf8(sub.name);
        const QString subQuery = QString::fromUtf8(sub.select) + (sub.secondFilter ? SubWhere : SQLSubWhere);
        // Without an order the server gives a row it has rewritten after the others.
        QString subOrder;
        if (*sub.order) {
          QStringList terms = QString::fromUtf8(sub.order).split(QLatin1Char(','));
          for (QString& t : terms) t = t.trimmed();
          subOrder = OrderClause(terms);
        }
        const auto subDefinition = rep->Definition().subreport(name);
        if (sub.perLink && subDefinition && !subDefinition->linkSub.isEmpty()) {
          const QString field = subDefinition->linkSub;
          try {
            rep->OpenSubreport(name).Database().SetDataSourcePerLink([subQuery, subOrder, field](const QVariant& link) {
              bool number = false;
              const qlonglong key = link.toLongLong(&number);
              const QString value = number ? QString::number(key) : ado::sqlText(link.toString());
              ado::Recordset rows;
              if (!OpenRows(rows, subQuery + QStringLiteral(" and ") + field + QLatin1Char('=') + value + subOrder))
                throw std::runtime_error("the sub-report's rows cannot be read");
              return report::SnapshotOf(rows);
            });
            trace(QStringLiteral("subreport %1: data per %2").arg(name, field));
          } catch (const std::exception&) {
          }
          continue;
        }
        if (!OpenRows(subRows, subQuery + subOrder)) continue;
        try {
          rep->OpenSubreport(name).Database().SetDataSource(subRows);
          trace(QStringLiteral("subreport %1: data").arg(name));
        } catch (const std::exception&) {
        }
      }

      auto& form = FrmShowReport::Take();
      form.Load();
      form.VantaViewer1.SetReportSource(rep);
      if (!form.VantaViewer1.ViewReport()) {
        form.Unload();
        CannotOpen();
      } else {
        // While the viewer lays the report out, the user may close the program's windows
        // (a logout): the viewer, unloaded or deleted meanwhile, is then not shown.
        const forms::HeldForm<FrmShowReport> viewer(form);
        for (int i = 0; i < kMaxBusyWaits && viewer.Get() && viewer.Get()->VantaViewer1.IsBusy(); ++i)
          forms::App::DoEvents();
        if (FrmShowReport* shown = viewer.Get()) {
          // Maximized, and as large as the screen where no window manager maximizes it. A
          // window kept from an earlier report is so already: placed again, it would be laid
          // out again.
          if (!(shown->Window()->windowState() & Qt::WindowMaximized)) core::FillScreen(*shown);
          shown->Show();
          trace(QStringLiteral("viewer"));
        }
      }
    }
  }

  forms::App::ResetPointer();
  if (!m.wholeStatement) {
    try {
      if (rs.State() == ado::adStateOpen) rs.Close();
    } catch (const std::exception&) {
    }
  }
}

void ClsReport::ShowTotalKfalaRep(short MonthCount, QString repTitle) {
  Show("ShowTotalKfalaRep", QString::number(MonthCount), repTitle);
}

void ClsReport::ShowThseelKfalaYearlyRep(QString repTitle, QString /*RepType*/) {
  Show("ShowThseelKfalaYearlyRep", repTitle);
}

void ClsReport::ShowEradDarInfo(const short& ShowPhone, const bool& ShowCaller) {
  const char* file = ShowPhone == 1 ? (ShowCaller ? "EradDarCallerPhoneRep.rpt" : "EradDarRepPhone.rpt")
                                    : (ShowCaller ? "EradDarCallerRep.rpt" : "EradDarRep.rpt");
  const ReportMethod& m = ReportMethodNamed("ShowEradDarInfo");
  Run(m, QString::fromUtf8(file),
      ShowCaller ? QStringLiteral("select * from RptVWEradDarCaller ") : QStringLiteral("select * from RptVWEradDar "),
      {}, {});
}

void ClsReport::ShowAccountReview(QString prCodeLen) { Show("ShowAccountReview", prCodeLen); }

void ClsReport::ShowOstazAccount(QString openingDebit, QString openingCredit) {
  Show("ShowOstazAccount", openingDebit, openingCredit);
}

void ClsReport::ShowOstazAccount() { ShowOstazAccount(QStringLiteral("0"), QStringLiteral("0")); }

#define FENVARO_REPORT(name) \
  void ClsReport::name() { Show(#name); }
FENVARO_REPORT(ShowDonatorAccount)
FENVARO_REPORT(ShowMonthDon)
FENVARO_REPORT(ShowKnowningMethodRep)
FENVARO_REPORT(ShowLinkBookEda3Rep)
FENVARO_REPORT(ShowRepEda3atNotLinked)
FENVARO_REPORT(ShowRepEsalatNotRecorded)
FENVARO_REPORT(ShowRepBooksNotLinked)
FENVARO_REPORT(ShowProductsRep)
FENVARO_REPORT(ShowDonKafalaReq)
FENVARO_REPORT(ShowDonatorData)
FENVARO_REPORT(ShowDonatorDataAfterDate)
FENVARO_REPORT(ShowDonatorKfalaData)
FENVARO_REPORT(ShowBankInfo)
FENVARO_REPORT(ShowRepUnBalance)
FENVARO_REPORT(ShowBankAccountInfo)
FENVARO_REPORT(ShowDonatDetailsInfo)
FENVARO_REPORT(ShowDepartmentInfo)
FENVARO_REPORT(ShowDepEmployee)
FENVARO_REPORT(ShowSuppInfo)
FENVARO_REPORT(ShowClientInfo)
FENVARO_REPORT(ShowBenefciaryInfo)
FENVARO_REPORT(ShowEradEdaraInfo)
FENVARO_REPORT(ShowVisitingInfo)
FENVARO_REPORT(ShowTswiaOhdaInfo)
FENVARO_REPORT(ShowVisitingInfoDetails)
FENVARO_REPORT(ShowEradBankInfo)
FENVARO_REPORT(ShowMoneyGatheringInfo)
FENVARO_REPORT(ShowOtherIncomeInfo)
FENVARO_REPORT(ShowPermenantLoanInfo)
FENVARO_REPORT(ShowIncomeSafeInfo)
FENVARO_REPORT(ShowMoneyTransferInfo)
FENVARO_REPORT(ShowRecievedItemsInfo)
FENVARO_REPORT(ShowAddedItemsInfo)
FENVARO_REPORT(ShowAccRep)
FENVARO_REPORT(ShowSpendPermissionInfo)
FENVARO_REPORT(ShowItemsNotAddedInfo)
FENVARO_REPORT(ShowItemsInStoreInfo)
FENVARO_REPORT(ShowBankDepositsInfo)
FENVARO_REPORT(ShowBankOutcomeInfo)
FENVARO_REPORT(ShowDepositsInfo)
FENVARO_REPORT(ShowExchangeMoneyInfo)
FENVARO_REPORT(ShowCheqInfo)
FENVARO_REPORT(ShowCheqInfoDetails)
FENVARO_REPORT(ShowSafeSpendHomeInfo)
FENVARO_REPORT(ShowSafeSpendDepInfo)
FENVARO_REPORT(ShowTwreedOrderInfo)
FENVARO_REPORT(ShowDailyMoneyInfo)
FENVARO_REPORT(ShowDailyJournal)
FENVARO_REPORT(ShowAccountCenter)
FENVARO_REPORT(ShowAccountRaseid)
FENVARO_REPORT(ShowEradatMsrofat)
FENVARO_REPORT(ShowEtsalatComming)
FENVARO_REPORT(ShowEtsalatSending)
FENVARO_REPORT(ShowDailyJournalEradat)
FENVARO_REPORT(ShowDailyJournalMsrofat)
FENVARO_REPORT(ShowDailyJournalBank)
FENVARO_REPORT(ShowYearlyComparisonInfo)
FENVARO_REPORT(ShowMoneyLicenseInfo)
FENVARO_REPORT(ShowRevisionBalanceInfo)
FENVARO_REPORT(ShowBalanceInfo)
FENVARO_REPORT(ShowIncomesOutcomesInfo)
FENVARO_REPORT(ShowEradatTypeSum)
#undef FENVARO_REPORT

void RegisterReports() {
  core::SetAccountsGuideReport([](const QString& sqlWhere) {
    ClsReport report;
    report.SQLWhere = sqlWhere;
    report.ShowAccRep();
  });
}

}  // namespace fenvaro::reports
