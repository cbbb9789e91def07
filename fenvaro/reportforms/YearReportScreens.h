// Reports asked for by year: the yearly comparison of one month's incomes over up to six
// years, and the trial balance, balance sheet and incomes and expenses of one year.
#pragma once

#include <functional>

#include "ReportParamScreen.h"
#include "forms/Controls.h"
#include "forms/DataCombo.h"

namespace fenvaro::reportforms {

// The refusals of a year typed in a box.
inline const QString kNoPeriodMessage = QStringLiteral(" يجب إختيار مدة زمنية للبيانات المطلوبة");
inline const QString kYearNotNumberMessage = QStringLiteral(" يجب إدخال المدة الزمنية بقيمة عددية");
inline const QString kYearFormMessage = QStringLiteral(" يجب إدخال المدة الزمنية على هيئة أعوام مثال : 2007");
inline const QString kMonthNotNumberMessage = QStringLiteral(" قيمة الشهر يجب أن تكون قيمة عددية");
inline const QString kMonthWrongMessage = QStringLiteral(" قيمة الشهر غير صحيحة");
inline const QString kSpanTooLongMessage = QStringLiteral(" يجب ألا تزيد المدة الزمنية المطلوبة عن خمس سنوات");

class frmRepYearlyComparison : public reports::ReportParamScreen {
 public:
  frmRepYearlyComparison();

  // The filter of a request whose month and years passed the checks.
  QString BuildFilter() const;

  forms::Frame FrameYearly;
  forms::OptionButton OptTotalYearly;
  forms::OptionButton OptSelectYearly;
  forms::Frame FrameYearlyInfo;
  forms::Label lblHomeCode;
  forms::TextBox txtHomeCode;
  forms::Label lblHome;
  forms::DataCombo DCombHome;
  forms::Frame Frame2;
  forms::Label lblMonths;
  forms::ComboBox cmbMonths;
  forms::Label lblFromYear;
  forms::TextBox txtFromYear;
  forms::Label lblToYear;
  forms::TextBox txtToYear;
  forms::CommandButton cmdYearlyRepShow;

  void cmdYearlyRepShow_Click();

 protected:
  void Form_Load() override;
};

// A report of one year: the year typed, checked, and handed to the screen's report.
class OneYearScreen : public reports::ReportParamScreen {
 public:
  QString BuildFilter() const;

  forms::Frame FrameRevisingBalance;
  forms::Label lblYear;
  forms::TextBox txtYear;
  forms::CommandButton cmdShow;

  void cmdShow_Click();

 protected:
  OneYearScreen(const QString& name, const QString& caption, const QString& yearLabel, const QString& buttonName,
                const QString& buttonCaption, QString column, std::function<void(reports::ClsReport&)> show);
  void Form_Load() override;

 private:
  QString column_;
  std::function<void(reports::ClsReport&)> show_;
};

class frmRepReviseBalance : public OneYearScreen {
 public:
  frmRepReviseBalance();
  forms::CommandButton& cmdShowReviseBalance = cmdShow;
};

class frmRepBalance : public OneYearScreen {
 public:
  frmRepBalance();
  forms::CommandButton& cmdShowBalance = cmdShow;
};

class frmRepIncomesOutcomes : public OneYearScreen {
 public:
  frmRepIncomesOutcomes();
  forms::CommandButton& cmdShowInOutRep = cmdShow;
};

}  // namespace fenvaro::reportforms
