// The window every report is shown in: one viewer, sized to the window, its display
// options set when the window loads.
#pragma once

#include <QWidget>

#include <memory>

#include "forms/Control.h"
#include "forms/Form.h"
#include "report/ReportViewer.h"

namespace fenvaro::reports {

// The report viewer as a control of a window, reached by the members a launcher uses.
class ReportViewerControl : public forms::Control {
 public:
  ReportViewerControl(forms::Container& parent, const QString& name);
  report::ReportViewer& Viewer() const { return *viewer_; }

  void SetReportSource(std::shared_ptr<report::EngineReport> report) { viewer_->setReportSource(std::move(report)); }
  bool ViewReport() { return viewer_->viewReport(); }
  bool IsBusy() const { return viewer_->isBusy(); }
  void SetDisplayOption(int option, bool on) { viewer_->setDisplayOption(option, on); }

 private:
  report::ReportViewer* viewer_;
};

class FrmShowReport : public forms::Form {
 public:
  FrmShowReport();
  ~FrmShowReport() override;

  // The window for a new report: one its reader closed before, kept hidden with all it had
  // built (its toolbar, its window on the screen and what that is drawn into), else a new
  // one. Of the windows closed, one is kept and the others are deleted.
  static FrmShowReport& Take();
  // Deletes the closed windows kept for the next report: that one is then made anew.
  static void ForgetClosed();

  ReportViewerControl VantaViewer1{*this, "VantaViewer1"};

 protected:
  void Form_Load() override;
  void Form_Resize() override;
  // The report, its rows and its cursor go with the window's closing.
  void Form_Unload(int& Cancel) override;

 private:
  bool retiring_ = false;  // closed while another closed window is kept: deleted soon
};

// The display options in the order the window sets them when it loads.
struct ViewerOption {
  int id;
  bool on;
};
inline constexpr ViewerOption kViewerOptions[] = {{263, false}, {258, true}, {253, false}, {254, true},
                                                  {261, true},  {260, true}, {256, true},  {340, true},
                                                  {252, true},  {257, true}, {342, false}, {365, true}};

}  // namespace fenvaro::reports
