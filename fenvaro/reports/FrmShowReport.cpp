#include "FrmShowReport.h"

#include <QWidget>

namespace fenvaro::reports {

ReportViewerControl::ReportViewerControl(forms::Container& parent, const QString& name)
    : forms::Control(parent, name, forms::ControlKind::Other, new report::ReportViewer(parent.Body())) {
  viewer_ = static_cast<report::ReportViewer*>(widget());
}

FrmShowReport::FrmShowReport() : forms::Form(QStringLiteral("FrmShowReport"), forms::FormStyle::TopLevel) {
  SetCaption(QStringLiteral("التقارير"));
  Body()->setLayoutDirection(Qt::RightToLeft);
}

void FrmShowReport::Form_Load() {
  for (const ViewerOption& o : kViewerOptions) VantaViewer1.SetDisplayOption(o.id, o.on);
}

void FrmShowReport::Form_Resize() {
  // Ten twips in from the left and top, as wide and high as the inner area.
  const int offset = forms::TwipsToPixels(10);
  VantaViewer1.Move(offset, offset, Body()->width(), Body()->height());
}

}  // namespace fenvaro::reports
