#include "FrmShowReport.h"

#include <QCoreApplication>
#include <QMainWindow>
#include <QTimer>
#include <QWidget>
#include <algorithm>
#include <vector>

namespace fenvaro::reports {

ReportViewerControl::ReportViewerControl(forms::Container& parent, const QString& name)
    : forms::Control(parent, name, forms::ControlKind::Other, new report::ReportViewer(parent.Body())) {
  viewer_ = static_cast<report::ReportViewer*>(widget());
}

namespace {

// Every report window Take made and not yet deleted, open or kept closed.
std::vector<FrmShowReport*>& ReportWindows() {
  static std::vector<FrmShowReport*> windows;
  return windows;
}

}  // namespace

FrmShowReport::FrmShowReport() : forms::Form(QStringLiteral("FrmShowReport"), forms::FormStyle::TopLevel) {
  SetCaption(QStringLiteral("التقارير"));
  Body()->setLayoutDirection(Qt::RightToLeft);
  // Esc closes the report wherever in the window the focus stands: the viewer's close key.
}

FrmShowReport::~FrmShowReport() { std::erase(ReportWindows(), this); }

FrmShowReport& FrmShowReport::Take() {
  for (FrmShowReport* w : ReportWindows())
    if (!w->IsLoaded() && !w->retiring_) return *w;
  auto* w = new FrmShowReport();
  ReportWindows().push_back(w);
  return *w;
}

void FrmShowReport::ForgetClosed() {
  const std::vector<FrmShowReport*> all = ReportWindows();
  for (FrmShowReport* w : all)
    if (!w->IsLoaded() && !w->retiring_) delete w;
}

void FrmShowReport::Form_Load() {
  for (const ViewerOption& o : kViewerOptions) VantaViewer1.SetDisplayOption(o.id, o.on);
  VantaViewer1.Viewer().setZoom(100);  // a window kept from an earlier report starts as a new one
}

void FrmShowReport::Form_Unload(int& /*Cancel*/) {
  VantaViewer1.Viewer().releaseReport();
  const auto& all = ReportWindows();
  const bool kept = std::find(all.begin(), all.end(), this) != all.end();
  const bool another = std::any_of(all.begin(), all.end(), [this](FrmShowReport* w) {
    return w != this && !w->IsLoaded() && !w->retiring_;
  });
  if (kept && another) {
    retiring_ = true;
    QTimer::singleShot(0, QCoreApplication::instance(), [this] { delete this; });
  }
}

void FrmShowReport::Form_Resize() {
  // Ten twips in from the left and top, as wide and high as the inner area.
  const int offset = forms::TwipsToPixels(10);
  VantaViewer1.Move(offset, offset, Body()->width(), Body()->height());
}

}  // namespace fenvaro::reports
