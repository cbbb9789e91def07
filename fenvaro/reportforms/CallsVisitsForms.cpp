/*
 * Runs the report screens for visits and calls through three shared base forms, each built once
 * and varied by a flag or a small record. The concrete forms at the end of each section only pass
 * a name, a caption and that variation. On the show button, BuildRequest reads the controls into a
 * ReportRequest, and HandOver takes its texts with a callback that picks the ClsReport method.
 * Conditions are joined as plain text, so each clause has to bring its own leading "and".
 */
#include "CallsVisitsForms.h"

#include "ModFormUtils.h"

namespace fenvaro::reportforms {

using reports::KeyNumber;
using reports::Literal;


// ---- Visits ----

VisitReportForm::VisitReportForm(const QString& name, const QString& caption, bool details)
    : OperationsReportForm(name, caption),
      Frame2(*this, QStringLiteral("Frame2"), QStringLiteral(" إختيار مدة زمنية : ")),
      lblFrom(Frame2, QStringLiteral("lblFrom"), QStringLiteral("من الفترة :")),
      DTPickFrom(Frame2, QStringLiteral("DTPickFrom")),
      lblTo(Frame2, QStringLiteral("lblTo"), QStringLiteral("الى :")),
      DTPickTo(Frame2, QStringLiteral("DTPickTo")),
      lblHome(*this, QStringLiteral("lblHome"), QStringLiteral("اسم الدار :")),
      DCombHome(*this, QStringLiteral("DCombHome")),
      chkmndob(*this, QStringLiteral("chkmndob"), QStringLiteral("مندوب")),
      cmdShowIncomeRep(*this, QStringLiteral("cmdShowIncomeRep"), QStringLiteral("عرض التقرير")),
      details_(details) {
  SetUpPeriodFrame(Frame2, DTPickFrom, DTPickTo);
  UsesHomeList(DCombHome, HomeList::AllDepartments);
  // The box exists in both visit screens, but the summary hides it and leaves it out of the
  // layout. The number after Frame2 matches the controls in the row below: 3 with the box, 2
  // without.
  chkmndob.SetVisible(details_);
  cmdShowIncomeRep.Click += [this] { cmdShowIncomeRep_Click(); };
  Arrange(details_ ? "Frame2:3\nlblHome DCombHome chkmndob\n> cmdShowIncomeRep" : "Frame2:2\nlblHome DCombHome\n> cmdShowIncomeRep");
  Resize(460, 170);
}

// Only the detailed screen tests IsVisit: 1 by default, anything but 1 when chkmndob is ticked.
// The summary never reads the hidden box. The N before the home's literal marks it as Unicode for
// SQL Server, which Arabic names need.
ReportRequest VisitReportForm::BuildRequest() const {
  ReportRequest r;
  if (details_)
    r.sqlWhere = chkmndob.Value() == forms::vbChecked ? QStringLiteral(" and IsVisit<>1") : QStringLiteral(" and IsVisit=1");
  // These reports name the home by its name; the name stays inside its literal.
  if (Shows(DCombHome)) r.sqlWhere += QStringLiteral(" and Dep_Name = N'") + Literal(DCombHome.Text()) + QLatin1Char('\'');
  r.sqlWhere += DayClauses(DTPickFrom, DTPickTo, QStringLiteral("Trans_Date"));
  r.repDate = reports::PeriodCaption(DTPickFrom, DTPickTo);
  return r;
}

void VisitReportForm::cmdShowIncomeRep_Click() {
  const ReportRequest r = BuildRequest();
  // Copied to a local so that the callback holds a plain value and not a pointer to the form. The
  // other two base forms do the same with their flags.
  const bool details = details_;
  HandOver(r.sqlWhere, r.repDate, {}, [details](reports::ClsReport& rep) {
    if (details) rep.ShowVisitingInfoDetails();
    else rep.ShowVisitingInfo();
  });
}

frmRepVisiting::frmRepVisiting() : VisitReportForm(QStringLiteral("frmRepVisiting"), QStringLiteral("تقرير الزيارات"), false) {}

frmRepVisitingDetails::frmRepVisitingDetails()
    : VisitReportForm(QStringLiteral("frmRepVisitingDetails"), QStringLiteral("تقرير الزيارات تفصيلى"), true) {}

// ---- Calls per aim and per way of knowing ----

CallCountForm::CallCountForm(const QString& name, const QString& caption, const Kind& kind)
    : OperationsReportForm(name, caption, true),
      Frame2(*this, QStringLiteral("Frame2"), QStringLiteral(" إختيار مدة زمنية : ")),
      lblFrom(Frame2, QStringLiteral("lblFrom"), QStringLiteral("من")),
      DTPickFrom(Frame2, QStringLiteral("DTPickFrom")),
      lblTo(Frame2, QStringLiteral("lblTo"), QStringLiteral("الى")),
      DTPickTo(Frame2, QStringLiteral("DTPickTo")),
      lblHome(*this, QStringLiteral("lblHome"), QStringLiteral("اسم الدار")),
      DCombHome(*this, QStringLiteral("DCombHome")),
      lblList(*this, QStringLiteral("lbl") + QString::fromUtf8(kind.listName), QString::fromUtf8(kind.listCaption)),
      List(*this, QString::fromUtf8(kind.listName)),
      CmdShow(*this, QStringLiteral("CmdShow"), QStringLiteral("طباعة")),
      cmdExit(*this, QStringLiteral("cmdExit"), QStringLiteral("خروج")),
      kind_(kind) {
  // kind_ copies only the pointers of the record. That is enough because the concrete forms pass
  // string literals, which last as long as the program.
  SetUpPeriodFrame(Frame2, DTPickFrom, DTPickTo);
  UsesHomeList(DCombHome, HomeList::FirstHome);
  CmdShow.Click += [this] { CmdShow_Click(); };
  // Called without an argument, this is an inherited member of the form, not the C library's exit,
  // which needs a status.
  cmdExit.Click += [this] { exit(); };
  // The list's name varies with the kind, so it is put into the layout at run time. For
  // frmRepProducts the second row becomes "lblHome DCombHome lbldcProducts dcProducts".
  Arrange(QStringLiteral("Frame2:4\nlblHome DCombHome %1 %2\n> CmdShow cmdExit")
              .arg(lblList.Name(), List.Name())
              .toStdString());
  Resize(560, 170);
}

// The base loading must still run, so it is called first; this override adds just the list that
// depends on the kind.
void CallCountForm::Form_Load() {
  OperationsReportForm::Form_Load();
  FillList(List, QString::fromUtf8(kind_.listQuery));
}

// Starts with a whole condition, so the clauses after it can all begin with "and"; it also drops
// calls whose home is 0. HomeClause serves the second list as well, since it takes any list with a
// clause ending in "=". Home 4 and product 9 give Dep_ID=4 and Product_ID=9 after the opening
// test.
ReportRequest CallCountForm::BuildRequest() const {
  ReportRequest r;
  r.sqlWhere = QStringLiteral("tblCaller_Details.Dep_ID<>0 ") + HomeClause(DCombHome, QStringLiteral(" and tblCaller_Details.Dep_ID=")) +
               HomeClause(List, QString::fromUtf8(kind_.clause)) + DayClauses(DTPickFrom, DTPickTo, QStringLiteral("Call_Time"));
  r.repTitle = reports::PeriodCaption(DTPickFrom, DTPickTo);
  return r;
}

// The period caption travels as the title here, HandOver's third text, whereas the visit screens
// pass it as the second.
void CallCountForm::CmdShow_Click() {
  const ReportRequest r = BuildRequest();
  const bool products = kind_.products;
  HandOver(r.sqlWhere, {}, r.repTitle, [products](reports::ClsReport& rep) {
    if (products) rep.ShowProductsRep();
    else rep.ShowKnowningMethodRep();
  });
}

frmRepProducts::frmRepProducts()
    : CallCountForm(QStringLiteral("frmRepProducts"), QStringLiteral("بيان اهداف التبرع"),
                    {"dcProducts", "المنتج", "select Product_ID,Product_Name from tblProducts",
                     " and tblCaller_Details.Product_ID=", true}) {}

// The key has two names: the list reads it as Knowledge_ID, while the calls table holds it as
// KnownMethod_ID. Both strings must stay in step.
frmRepKnowningMethod::frmRepKnowningMethod()
    : CallCountForm(QStringLiteral("frmRepKnowningMethod"), QStringLiteral("بيان الوسيلة"),
                    {"dcKnowningMethod", "الوسيــلة", "select Knowledge_ID,KnowledgeName from tblKnowledgeWay",
                     " and tblCaller_Details.KnownMethod_ID=", false}) {}

// ---- The calls log ----

CallLogForm::CallLogForm(const QString& name, const QString& caption, bool outgoing)
    : OperationsReportForm(name, caption),
      Frame1(*this, QStringLiteral("Frame1"), QStringLiteral("الفترة :")),
      lblFrom(Frame1, QStringLiteral("lblFrom"), QStringLiteral("من")),
      dtFrom(Frame1, QStringLiteral("dtFrom")),
      lblTo(Frame1, QStringLiteral("lblTo"), QStringLiteral("إلى")),
      DTTo(Frame1, QStringLiteral("DTTo")),
      lblHome(*this, QStringLiteral("lblHome"), QStringLiteral("اسم الدار")),
      DCombHome(*this, QStringLiteral("DCombHome")),
      CmdShow(*this, QStringLiteral("CmdShow"), QStringLiteral("عرض")),
      CmdExit(*this, QStringLiteral("CmdExit"), QStringLiteral("خروج")),
      outgoing_(outgoing) {
  SetUpPeriodFrame(Frame1, dtFrom, DTTo, true);
  UsesHomeList(DCombHome, HomeList::FirstHome);
  CmdShow.Click += [this] { CmdShow_Click(); };
  CmdExit.Click += [this] { exit(); };
  Arrange("Frame1:2\nlblHome DCombHome\n> CmdShow CmdExit");
  Resize(440, 170);
}

// An empty or non-numeric key converts to 0, so the home clause is left out and calls of all homes
// pass. An invalid date likewise leaves its end of the period open. For the 1st to the 31st of
// January the upper bound is "before 1 February", which keeps a call made late on the 31st.
ReportRequest CallLogForm::BuildRequest() const {
  ReportRequest r;
  if (KeyNumber(DCombHome).toLongLong() > 0) r.sqlWhere = QStringLiteral(" and dep_id=") + KeyNumber(DCombHome);
  const QString iso = QStringLiteral("yyyy-MM-dd");
  if (dtFrom.Value().isValid())
    r.sqlWhere += QStringLiteral(" and Call_Time >= CONVERT(DATETIME,'") + dtFrom.Value().toString(iso) + QStringLiteral("')");
  // The to-date takes the calls of its whole day.
  if (DTTo.Value().isValid())
    r.sqlWhere += QStringLiteral(" and Call_Time < CONVERT(DATETIME,'") + DTTo.Value().addDays(1).toString(iso) +
                  QStringLiteral("')");
  return r;
}

void CallLogForm::CmdShow_Click() {
  const ReportRequest r = BuildRequest();
  const bool outgoing = outgoing_;
  HandOver(r.sqlWhere, {}, {}, [outgoing](reports::ClsReport& rep) {
    if (outgoing) rep.ShowEtsalatSending();
    else rep.ShowEtsalatComming();
  });
}

// The flag selects the report method and nothing else. Both log screens build the same filter, so
// the direction of the calls is not part of sqlWhere.
frmRepEtsalSending::frmRepEtsalSending()
    : CallLogForm(QStringLiteral("frmRepEtsalSending"), QStringLiteral("تقرير الاتصالات الصادرة"), true) {}

frmRepEtsalComming::frmRepEtsalComming()
    : CallLogForm(QStringLiteral("frmRepEtsalComming"), QStringLiteral("تقرير الاتصالات الواردة"), false) {}

}  // namespace fenvaro::reportforms
