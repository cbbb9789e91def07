#include "report/ReportViewer.h"

#include <QAction>
#include <QApplication>
#include <QGuiApplication>
#include <QComboBox>
#include <QFileDialog>
#include <QStandardPaths>
#include <QRegularExpression>
#include <QDir>
#include <QIcon>
#include <QLabel>
#include <QPageSize>
#include <QPainter>
#include <QPrintDialog>
#include <QPrinter>
#include <QScrollArea>
#include <QScrollBar>
#include <QProxyStyle>
#include <QStyleOptionSlider>
#include <QSpinBox>
#include <QStyle>
#include <QTimer>
#include <QElapsedTimer>
#include <QPaintEvent>
#include <QKeyEvent>
#include <algorithm>
#include <functional>
#include <QToolBar>
#include <QToolButton>
#include <QPointer>
#include <QKeySequence>
#include <QVBoxLayout>

#include "report/PdfWriter.h"
#include "forms/Application.h"
#include "forms/Form.h"
#include "forms/MsgBox.h"

namespace report {

namespace {

const int kZooms[] = {50, 75, 100, 125, 150, 200};

// The options as a viewer starts: everything a reader needs, nothing that edits.
const std::map<int, bool> kDefaults{
    {PrintButton, true},   {RefreshButton, false},  {ExportButton, true},    {ZoomControl, true},
    {FirstLastButtons, true}, {Toolbar, true},      {PrevNextButtons, true}, {PageCountLabel, true},
    {GoToPageBox, false},  {CloseButton, true},     {StatusBar, false},      {PageFrame, true}};

const QString kPrintFailed = QStringLiteral("تعذرت طباعة التقرير");
const QString kExportFailed = QStringLiteral("تعذر حفظ التقرير فى الملف");

// The toolbar's pictures, read once: every report window shows the same ones, and reading
// them from their files is much of what opening a window costs.
QIcon toolbarIcon(QStyle* style, QStyle::StandardPixmap which) {
  static std::map<std::pair<QString, int>, QIcon> icons;
  const std::pair<QString, int> key{style->name(), static_cast<int>(which)};
  auto it = icons.find(key);
  if (it == icons.end()) it = icons.emplace(key, style->standardIcon(which)).first;
  return it->second;
}

// The page's scroll bars drawn in flat colours: the program's own style shades them, and a
// shaded bar as high as the window costs more to draw than the page beside it (each of its
// rows is blended on its own, in batches handed to other threads). Their size and parts stay
// the program style's.
class FlatScrollBars : public QProxyStyle {
 public:
  void drawComplexControl(ComplexControl control, const QStyleOptionComplex* option, QPainter* p,
                          const QWidget* widget) const override {
    const auto* bar = qstyleoption_cast<const QStyleOptionSlider*>(option);
    if (control != CC_ScrollBar || !bar) {
      QProxyStyle::drawComplexControl(control, option, p, widget);
      return;
    }
    const QPalette& pal = option->palette;
    p->fillRect(option->rect, pal.color(QPalette::Window).darker(108));
    const QRect handle = subControlRect(control, bar, SC_ScrollBarSlider, widget);
    if (handle.isValid() && bar->minimum != bar->maximum) {
      const bool pressed = (bar->activeSubControls & SC_ScrollBarSlider) && (bar->state & State_Sunken);
      p->fillRect(handle, pal.color(QPalette::Mid));
      p->fillRect(handle.adjusted(1, 1, -1, -1), pal.color(QPalette::Button).darker(pressed ? 115 : 100));
    }
    const bool horizontal = bar->orientation == Qt::Horizontal;
    const bool rtl = bar->direction == Qt::RightToLeft;
    const struct {
      SubControl part;
      PrimitiveElement arrow;
    } arrows[] = {
        {SC_ScrollBarSubLine, horizontal ? (rtl ? PE_IndicatorArrowRight : PE_IndicatorArrowLeft) : PE_IndicatorArrowUp},
        {SC_ScrollBarAddLine, horizontal ? (rtl ? PE_IndicatorArrowLeft : PE_IndicatorArrowRight) : PE_IndicatorArrowDown}};
    for (const auto& a : arrows) {
      QStyleOption arrow = *option;
      arrow.rect = subControlRect(control, bar, a.part, widget);
      if (!arrow.rect.isValid()) continue;
      drawPrimitive(a.arrow, &arrow, p, widget);
    }
  }
};

QStyle* flatScrollBars() {
  static QStyle* style = new FlatScrollBars;  // for the program's life: bars may outlive any viewer
  return style;
}

// A dialog of the viewer (the file to export to, the printer) gives the keyboard back to the
// report's window as it closes, to the box that had it or else the page, whether or not a
// window manager hands it back: the next key is the report's (a page, Esc).
class KeyboardBack {
 public:
  explicit KeyboardBack(QWidget* viewer) : viewer_(viewer), box_(QApplication::focusWidget()) {
    if (box_ && box_->window() != viewer->window()) box_ = nullptr;
  }
  ~KeyboardBack() {
    if (!viewer_) return;
    QWidget* to = box_ ? box_.data() : viewer_->findChild<QScrollArea*>();
    if (to) forms::ReturnKeyboard(to);
  }
  KeyboardBack(const KeyboardBack&) = delete;
  KeyboardBack& operator=(const KeyboardBack&) = delete;

 private:
  QPointer<QWidget> viewer_, box_;
};

// The keys a part of the viewer takes before the part itself: `take` answers true for a key
// it spent.
class ViewerKeys : public QObject {
 public:
  ViewerKeys(QObject* parent, std::function<bool(const QKeyEvent*)> take) : QObject(parent), take_(std::move(take)) {}
  bool eventFilter(QObject*, QEvent* e) override {
    return e->type() == QEvent::KeyPress && take_(static_cast<const QKeyEvent*>(e));
  }

 private:
  std::function<bool(const QKeyEvent*)> take_;
};

bool IsPageKey(const QKeyEvent* e) {
  switch (e->key()) {
    case Qt::Key_Home: case Qt::Key_End: case Qt::Key_PageUp: case Qt::Key_PageDown: return true;
    default: return false;
  }
}

void tellFailure(const QString& text) {
  forms::MsgBox(text, forms::vbOKOnly | forms::vbExclamation | forms::vbMsgBoxRtlReading | forms::vbMsgBoxRight);
}

// The sheets a print job holds, in their order: the pages of the range chosen (all when
// none was), the last first when so asked, and each copy the printer does not make itself.
std::vector<int> sheetsFor(const QPrinter& printer, int pageCount) {
  std::vector<int> pages;
  for (int i = 0; i < pageCount; ++i)
    if (printer.printRange() != QPrinter::PageRange || printer.pageRanges().contains(i + 1)) pages.push_back(i);
  if (printer.pageOrder() == QPrinter::LastPageFirst) std::reverse(pages.begin(), pages.end());
  const int copies = printer.supportsMultipleCopies() ? 1 : std::max(1, printer.copyCount());
  std::vector<int> sheets;
  if (printer.collateCopies()) {
    for (int c = 0; c < copies; ++c) sheets.insert(sheets.end(), pages.begin(), pages.end());
  } else {
    for (int page : pages) sheets.insert(sheets.end(), static_cast<size_t>(copies), page);
  }
  return sheets;
}

}  // namespace

// The page on the screen, drawn straight from its laid-out texts and rules at the viewer's
// zoom, the part the window shows when it shows it: no picture of the whole page is made
// and copied first. Without a page it shows the reason, if any.
class PageView : public QWidget {
 public:
  PageView(std::function<void(QPainter&, const QRect&)> paintPage, std::function<void()> painted)
      : paintPage_(std::move(paintPage)), painted_(std::move(painted)) {
    setAttribute(Qt::WA_OpaquePaintEvent);  // every pixel is drawn: nothing to clear first
  }
  void showPage(QSize size) {
    text_.clear();
    hasPage_ = true;
    resizeTo(size);
    update();
  }
  void showText(const QString& text) {
    text_ = text;
    hasPage_ = false;
    resizeTo(text.isEmpty() ? QSize(0, 0) : fontMetrics().size(0, text) + QSize(8, 8));
    update();
  }

 protected:
  void paintEvent(QPaintEvent* e) override {
    QPainter p(this);
    if (hasPage_) {
      paintPage_(p, e->rect());
    } else {
      p.fillRect(e->rect(), palette().brush(backgroundRole()));
      p.drawText(rect(), Qt::AlignCenter, text_);
    }
    p.end();
    painted_();
  }

 private:
  void resizeTo(QSize size) {
    if (size != this->size()) resize(size);
  }
  std::function<void(QPainter&, const QRect&)> paintPage_;
  std::function<void()> painted_;
  QString text_;
  bool hasPage_ = false;
};

ReportViewer::ReportViewer(QWidget* parent) : QWidget(parent), options_(kDefaults) {
  setLayoutDirection(Qt::RightToLeft);
  auto* layout = new QVBoxLayout(this);
  layout->setContentsMargins(0, 0, 0, 0);
  layout->setSpacing(0);
  toolbar_ = new QToolBar(this);
  layout->addWidget(toolbar_);
  scroll_ = new QScrollArea(this);
  scroll_->setAlignment(Qt::AlignHCenter | Qt::AlignTop);
  scroll_->setBackgroundRole(QPalette::Dark);
  scroll_->verticalScrollBar()->setStyle(flatScrollBars());
  scroll_->horizontalScrollBar()->setStyle(flatScrollBars());
  pageView_ = new PageView([this](QPainter& p, const QRect& area) { paintShownPage(p, area); },
                           [this] {
                             if (!countAfterPaint_) return;
                             countAfterPaint_ = false;
                             if (rendered_ && !rendered_->complete()) counting_->start(0);
                           });
  pageView_->setAutoFillBackground(false);
  pageView_->resize(0, 0);  // no page yet
  scroll_->setWidget(pageView_);
  scroll_->setWidgetResizable(false);
  layout->addWidget(scroll_, 1);
  status_ = new QLabel(this);
  layout->addWidget(status_);
  counting_ = new QTimer(this);
  counting_->setSingleShot(true);
  QObject::connect(counting_, &QTimer::timeout, this, [this] {
    if (!countSomePages()) counting_->start(0);
  });
  buildToolbar();
  for (QWidget* part : std::initializer_list<QWidget*>{scroll_, zoomBox_, goTo_})
    part->installEventFilter(new ViewerKeys(part, [this](const QKeyEvent* e) { return arabicCommandKey(e); }));
  for (QToolButton* button : toolbar_->findChildren<QToolButton*>())
    button->installEventFilter(new ViewerKeys(button, [this](const QKeyEvent* e) { return arabicCommandKey(e); }));
  applyOptions();
  refreshPage();
}

ReportViewer::~ReportViewer() = default;

void ReportViewer::buildToolbar() {
  QStyle* s = style();
  // Each command has its keys, active wherever the keyboard stands in the report's window
  // (the zoom box too: End and PageDown turn pages there, not the zoom), and named in its
  // tip; the commands that leave the page (print, export, close) show their captions too
  // and are reached by Tab like any button.
  auto add = [&](int option, QStyle::StandardPixmap icon, const QString& text, const QList<QKeySequence>& keys, auto slot) {
    QAction* a = toolbar_->addAction(toolbarIcon(s, icon), text);
    QObject::connect(a, &QAction::triggered, this, slot);
    a->setShortcuts(keys);
    a->setShortcutContext(Qt::WindowShortcut);
    if (!keys.isEmpty()) {
      QStringList named;
      for (const QKeySequence& k : keys) named << k.toString(QKeySequence::NativeText);
      a->setToolTip(text + QStringLiteral(" (") + named.join(QStringLiteral("، ")) + QLatin1Char(')'));
    }
    actions_[option].push_back(a);
    return a;
  };
  auto captioned = [this](QAction* a) {
    if (auto* button = qobject_cast<QToolButton*>(toolbar_->widgetForAction(a))) {
      button->setToolButtonStyle(Qt::ToolButtonTextBesideIcon);
      button->setFocusPolicy(Qt::TabFocus);
    }
  };
  // Right to left: "first" is the rightmost and points right.
  add(FirstLastButtons, QStyle::SP_MediaSkipForward, QStringLiteral("الصفحة الأولى"),
      {QKeySequence(Qt::Key_Home), QKeySequence(Qt::CTRL | Qt::Key_Home)}, [this] { showFirstPage(); });
  add(PrevNextButtons, QStyle::SP_MediaSeekForward, QStringLiteral("الصفحة السابقة"), {QKeySequence(Qt::Key_PageUp)},
      [this] { showPreviousPage(); });
  pageCountLabel_ = new QLabel(toolbar_);
  pageCountLabel_->setMargin(4);
  actions_[PageCountLabel].push_back(toolbar_->addWidget(pageCountLabel_));
  goTo_ = new QSpinBox(toolbar_);
  goTo_->setMinimum(1);
  QObject::connect(goTo_, &QSpinBox::editingFinished, this, [this] { showPage(goTo_->value() - 1); });
  actions_[GoToPageBox].push_back(toolbar_->addWidget(goTo_));
  add(PrevNextButtons, QStyle::SP_MediaSeekBackward, QStringLiteral("الصفحة التالية"), {QKeySequence(Qt::Key_PageDown)},
      [this] { showNextPage(); });
  add(FirstLastButtons, QStyle::SP_MediaSkipBackward, QStringLiteral("الصفحة الأخيرة"),
      {QKeySequence(Qt::Key_End), QKeySequence(Qt::CTRL | Qt::Key_End)}, [this] { showLastPage(); });
  actions_[ZoomControl].push_back(toolbar_->addSeparator());
  zoomBox_ = new QComboBox(toolbar_);
  for (int z : kZooms) zoomBox_->addItem(QStringLiteral("%1%").arg(z), z);
  zoomBox_->setCurrentIndex(2);
  QObject::connect(zoomBox_, &QComboBox::activated, this, [this](int i) { setZoom(zoomBox_->itemData(i).toInt()); });
  // The page keys are the pages' wherever the keyboard stands: where there is no page to turn
  // to (a report of one page), they do nothing in the zoom box either.
  zoomBox_->installEventFilter(new ViewerKeys(zoomBox_, [](const QKeyEvent* e) { return IsPageKey(e); }));
  actions_[ZoomControl].push_back(toolbar_->addWidget(zoomBox_));
  toolbar_->addSeparator();
  captioned(add(PrintButton, QStyle::SP_FileDialogDetailedView, QStringLiteral("طباعة"), {QKeySequence(Qt::CTRL | Qt::Key_P)},
                [this] { printAsked(); }));
  captioned(add(ExportButton, QStyle::SP_DialogSaveButton, QStringLiteral("تصدير إلى PDF"), {QKeySequence(Qt::CTRL | Qt::Key_S)},
                [this] { exportAsked(); }));
  captioned(add(RefreshButton, QStyle::SP_BrowserReload, QStringLiteral("تحديث"), {QKeySequence(Qt::Key_F5)}, [this] { viewReport(); }));
  captioned(add(CloseButton, QStyle::SP_DialogCloseButton, QStringLiteral("إغلاق"), {QKeySequence(Qt::Key_Escape)},
                [this] { window()->close(); }));
}

void ReportViewer::applyOptions() {
  for (const auto& [option, on] : options_) applyOption(option);
}

void ReportViewer::applyOption(int option) {
  const bool on = options_[option];
  if (option == Toolbar) toolbar_->setVisible(on);
  if (option == StatusBar) status_->setVisible(on);
  auto it = actions_.find(option);
  if (it != actions_.end())
    for (QAction* a : it->second) a->setVisible(on);
  // Only the frame is drawn on the page itself.
  if (option == PageFrame && rendered_) refreshPage();
}

bool ReportViewer::setDisplayOption(int option, bool on) {
  if (!kDefaults.count(option)) return false;
  if (options_[option] == on) return true;
  options_[option] = on;
  applyOption(option);
  return true;
}

bool ReportViewer::displayOption(int option) const {
  auto it = options_.find(option);
  return it != options_.end() && it->second;
}

QAction* ReportViewer::optionAction(DisplayOption option) const {
  auto it = actions_.find(option);
  return it == actions_.end() || it->second.empty() ? nullptr : it->second.front();
}

void ReportViewer::setReportSource(std::shared_ptr<EngineReport> report) {
  counting_->stop();
  countAfterPaint_ = false;
  report_ = std::move(report);
  rendered_.reset();
  page_ = 0;
  scroll_->verticalScrollBar()->setValue(0);
  scroll_->horizontalScrollBar()->setValue(0);  // the leading edge, on either side
  refreshPage();
}

void ReportViewer::releaseReport() {
  counting_->stop();
  countAfterPaint_ = false;
  report_.reset();
  rendered_.reset();
  error_.clear();
  page_ = 0;
  pageView_->update();
}

bool ReportViewer::viewReport() {
  counting_->stop();
  countAfterPaint_ = false;
  busy_ = true;
  error_.clear();
  {
    forms::Hourglass hourglass;
    try {
      if (!report_) throw ReportError("no report to show");
      rendered_ = report_->Render();
    } catch (const std::exception& e) {
      rendered_.reset();
      error_ = QString::fromStdString(e.what());
    }
  }
  page_ = 0;
  busy_ = false;
  refreshPage();
  // The keyboard on the page: the arrows move over it and every key of the window is a key
  // away; the zoom box, first in the window, would take Home and End itself.
  scroll_->setFocus(Qt::OtherFocusReason);
  // The rest is counted after the first page is on the screen, not before it.
  countAfterPaint_ = rendered_ && !rendered_->complete();
  return rendered_ != nullptr;
}

bool ReportViewer::countSomePages() {
  if (!rendered_ || rendered_->complete()) return true;
  // A slice short enough that the window stays at its reader's call.
  constexpr int kRowsAtOnce = 200;
  constexpr int kSliceMs = 30;
  QElapsedTimer slice;
  slice.start();
  try {
    while (!rendered_->layOutMore(kRowsAtOnce))
      if (slice.elapsed() >= kSliceMs) {
        refreshLabel();
        return false;
      }
  } catch (const std::exception& e) {
    layoutFailed(e);
    return true;
  }
  refreshPage();  // the page's own "of" now shows the length
  return true;
}

void ReportViewer::layoutFailed(const std::exception& e) {
  error_ = QString::fromStdString(e.what());
  status_->setText(error_);
  status_->setVisible(true);
}

int ReportViewer::pageCount() const {
  if (!rendered_) return 0;
  try {
    return rendered_->pageCount();
  } catch (const std::exception&) {
    return rendered_->pagesLaidOut();
  }
}

QWidget* ReportViewer::pageWidget() const { return pageView_; }

int ReportViewer::knownPageCount() const { return rendered_ ? rendered_->knownPageCount() : 0; }

void ReportViewer::showPage(int index) {
  if (!rendered_) return;
  int target = std::max(0, index);
  try {
    if (!rendered_->hasPage(target)) target = rendered_->pageCount() - 1;
  } catch (const std::exception& e) {
    layoutFailed(e);
    target = std::min(target, rendered_->pagesLaidOut() - 1);
  }
  if (target < 0) return;
  page_ = target;
  refreshPage();
}

void ReportViewer::setZoom(int percent) {
  zoom_ = std::clamp(percent, 10, 400);
  const int i = zoomBox_->findData(zoom_);
  if (i >= 0) zoomBox_->setCurrentIndex(i);
  refreshPage();
}

QImage ReportViewer::pageImage(int index, double pixelsPerPoint) const {
  try {
    if (!rendered_ || !rendered_->hasPage(index)) return {};
  } catch (const std::exception&) {
    if (index >= rendered_->pagesLaidOut()) return {};
  }
  const QSizeF size = rendered_->pageSize() * pixelsPerPoint;
  QImage img(size.toSize(), QImage::Format_RGB32);
  img.fill(Qt::white);
  QPainter p(&img);
  p.setRenderHint(QPainter::Antialiasing);
  p.setRenderHint(QPainter::TextAntialiasing);
  p.scale(pixelsPerPoint, pixelsPerPoint);
  rendered_->paintPage(p, index);
  return img;
}

void ReportViewer::refreshLabel() {
  const int laid = rendered_ ? rendered_->pagesLaidOut() : 0;
  const int known = rendered_ ? rendered_->knownPageCount() : 0;
  pageCountLabel_->setText(laid ? QStringLiteral("صفحة %1 من %2")
                                      .arg(page_ + 1)
                                      .arg(known >= 0 ? QString::number(known) : QStringLiteral("…"))
                                : QString());
  goTo_->setMaximum(known >= 0 ? std::max(1, known) : 9999999);  // any page, until the length is known
  for (int option : {FirstLastButtons, PrevNextButtons})
    for (QAction* a : actions_[option]) a->setEnabled(laid && (known < 0 || known > 1));
}

void ReportViewer::refreshPage() {
  const int count = rendered_ ? rendered_->pagesLaidOut() : 0;
  // A hidden viewer waiting for its report (a closed window taken for the next one) leaves
  // its toolbar and its page's size as they stand: a report of the same size and length then
  // lays nothing out again when the window shows.
  if (!count && !busy_ && error_.isEmpty() && !isVisible() && pageView_->size() != QSize(0, 0)) return;
  refreshLabel();
  goTo_->setValue(page_ + 1);
  status_->setText(busy_ ? QStringLiteral("جارى إعداد التقرير...") : error_);
  if (!count) {
    pageView_->showText(error_);
    return;
  }
  const double ppp = zoom_ / 100.0 * logicalDpiX() / 72.0;
  pageView_->showPage((rendered_->pageSize() * ppp).toSize());
}

void ReportViewer::paintShownPage(QPainter& p, const QRect& area) {
  p.fillRect(area, Qt::white);
  if (rendered_ && page_ < rendered_->pagesLaidOut()) {
    const double ppp = zoom_ / 100.0 * logicalDpiX() / 72.0;
    p.save();
    p.setRenderHint(QPainter::Antialiasing);
    p.setRenderHint(QPainter::TextAntialiasing);
    p.scale(ppp, ppp);
    try {
      // Only what the window shows of the page: at 1366x768 that is part of it.
      rendered_->paintPage(p, page_, QRectF(area.x() / ppp, area.y() / ppp, area.width() / ppp, area.height() / ppp));
    } catch (const std::exception&) {
      // A page laid out is drawn from what it holds; nothing of it is laid out again here.
    }
    p.restore();
  }
  if (options_[PageFrame]) {
    // The page's edge pixels, filled: a rectangle drawn as lines may leave out its corner
    // when only part of the page is drawn.
    const QRect r = pageView_->rect();
    for (const QRect& edge : {QRect(r.left(), r.top(), r.width(), 1), QRect(r.left(), r.bottom(), r.width(), 1),
                              QRect(r.left(), r.top(), 1, r.height()), QRect(r.right(), r.top(), 1, r.height())})
      p.fillRect(edge, Qt::darkGray);
  }
}

bool ReportViewer::arabicCommandKey(const QKeyEvent* e) {
  if ((e->modifiers() & (Qt::ControlModifier | Qt::AltModifier | Qt::ShiftModifier)) != Qt::ControlModifier) return false;
  // The keys by the letter an Arabic layout gives, or by their place on the keyboard.
  const bool xcb = QGuiApplication::platformName() == QLatin1String("xcb");
  const bool latin = e->key() >= Qt::Key_A && e->key() <= Qt::Key_Z;
  int option = 0;
  if (e->key() == 0x062D || (xcb && !latin && e->nativeScanCode() == 33)) option = PrintButton;
  if (e->key() == 0x0633 || (xcb && !latin && e->nativeScanCode() == 39)) option = ExportButton;
  QAction* a = option ? optionAction(static_cast<DisplayOption>(option)) : nullptr;
  if (!a || !a->isVisible() || !a->isEnabled()) return false;
  a->trigger();
  return true;
}

bool ReportViewer::exportPdf(const QString& file) const {
  if (!rendered_) return false;
  return writePdf(*rendered_, file, report_ ? report_->Title() : QString());
}

void ReportViewer::exportAsked() {
  if (!rendered_) return;
  // The user's documents folder and the report's title as the file proposed, the buttons
  // worded in full: the program's own folder is no place for a user's files.
  QString name = report_ ? report_->Title().trimmed() : QString();
  name.replace(QRegularExpression(QStringLiteral("[\\\\/:*?\"<>|]")), QStringLiteral(" "));
  if (name.isEmpty()) name = QStringLiteral("تقرير");
  QFileDialog dialog(this, QStringLiteral("تصدير إلى PDF"),
                     QDir(QStandardPaths::writableLocation(QStandardPaths::DocumentsLocation)).filePath(name + QStringLiteral(".pdf")),
                     QStringLiteral("PDF (*.pdf)"));
  dialog.setOption(QFileDialog::DontUseNativeDialog);
  dialog.setAcceptMode(QFileDialog::AcceptSave);
  dialog.setDefaultSuffix(QStringLiteral("pdf"));
  dialog.setLabelText(QFileDialog::Accept, QStringLiteral("حفظ"));
  dialog.setLabelText(QFileDialog::Reject, QStringLiteral("إلغاء"));
  dialog.setLabelText(QFileDialog::FileName, QStringLiteral("اسم الملف:"));
  dialog.setLabelText(QFileDialog::FileType, QStringLiteral("نوع الملف:"));
  dialog.setLabelText(QFileDialog::LookIn, QStringLiteral("المجلد:"));
  dialog.resize(std::max(dialog.sizeHint().width(), 760), std::max(dialog.sizeHint().height(), 460));
  const KeyboardBack back(this);
  if (dialog.exec() != QDialog::Accepted || dialog.selectedFiles().isEmpty()) return;
  const QString file = dialog.selectedFiles().constFirst();
  if (file.isEmpty()) return;
  bool done = false;
  {
    forms::Hourglass hourglass;
    done = exportPdf(file.endsWith(QLatin1String(".pdf"), Qt::CaseInsensitive) ? file : file + QStringLiteral(".pdf"));
  }
  if (!done) tellFailure(kExportFailed);
}

bool ReportViewer::print(QPrinter& printer) const {
  if (!rendered_) return false;
  forms::Hourglass hourglass;
  try {
    const std::vector<int> sheets = sheetsFor(printer, rendered_->pageCount());
    if (sheets.empty()) return true;  // a range with none of the report's pages in it
    return rendered_->paintPages(printer, sheets);
  } catch (const std::exception&) {
    return false;
  }
}

void ReportViewer::printAsked() {
  if (!rendered_) return;
  QPrinter printer(QPrinter::HighResolution);
  printer.setPageSize(QPageSize(rendered_->pageSize(), QPageSize::Point));
  printer.setFullPage(true);
  printer.setDocName(report_ ? report_->Title() : QString());
  QPrintDialog dialog(&printer, this);
  dialog.setMinMax(1, pageCount());
  const KeyboardBack back(this);
  if (dialog.exec() != QDialog::Accepted) return;
  if (!print(printer)) tellFailure(kPrintFailed);
}

}  // namespace report
