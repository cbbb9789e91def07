#pragma once
// The viewer of a report: its pages one at a time, zoom, first/previous/next/last page,
// print through the print dialog and export to PDF. It takes a report, lays out its first
// page when asked to view it (busy meanwhile, with the hourglass) and says whether it is
// still busy; the other pages are laid out as they are asked for, and meanwhile counted a
// slice at a time while the window waits for its reader ("صفحة 1 من …" until known).
#include <QImage>
#include <QWidget>
#include <map>
#include <memory>

#include "report/Engine.h"

class QAction;
class QComboBox;
class QKeyEvent;
class QPrinter;
class QLabel;
class QPainter;
class QScrollArea;
class QSpinBox;
class QTimer;
class QToolBar;

namespace report {

class PageView;

// The display options a launcher sets by number, and the parts of the viewer they show.
enum DisplayOption : int {
  PrintButton = 252,
  RefreshButton = 253,
  ExportButton = 254,
  ZoomControl = 256,
  FirstLastButtons = 257,
  Toolbar = 258,
  PrevNextButtons = 260,
  PageCountLabel = 261,
  GoToPageBox = 263,
  CloseButton = 340,
  StatusBar = 342,
  PageFrame = 365,
};

class ReportViewer : public QWidget {
 public:
  explicit ReportViewer(QWidget* parent = nullptr);
  ~ReportViewer() override;

  void setReportSource(std::shared_ptr<EngineReport> report);
  // Lets the report, its pages and its rows go with a window that closes, leaving the
  // toolbar and the page's size as they stand for the next report the window shows.
  void releaseReport();
  std::shared_ptr<EngineReport> reportSource() const { return report_; }
  // Lays the report's first page out and shows it; false (with errorText) when the report
  // could not be laid out. Busy until it returns.
  bool viewReport();
  bool isBusy() const { return busy_; }
  QString errorText() const { return error_; }

  // Unknown numbers answer false and change nothing.
  bool setDisplayOption(int option, bool on);
  bool displayOption(int option) const;
  QAction* optionAction(DisplayOption option) const;

  // Every page laid out: the report's length.
  int pageCount() const;
  // The length where already known, else -1.
  int knownPageCount() const;
  // Lays out the pages still to count, a slice at a time; true once all are.
  bool countSomePages();
  int currentPage() const { return page_; }  // 0-based
  void showPage(int index);
  void showFirstPage() { showPage(0); }
  void showPreviousPage() { showPage(page_ - 1); }
  void showNextPage() { showPage(page_ + 1); }
  void showLastPage() { showPage(pageCount() - 1); }
  int zoom() const { return zoom_; }  // percent
  void setZoom(int percent);

  std::shared_ptr<RenderedReport> rendered() const { return rendered_; }
  // The widget the current page is drawn on, inside the scrolling area.
  QWidget* pageWidget() const;
  // A page as an image, pixelsPerPoint pixels for each point of paper.
  QImage pageImage(int index, double pixelsPerPoint) const;
  bool exportPdf(const QString& file) const;
  // The pages the printer was set up for (all of them, or the range chosen), as many copies
  // as were asked for where the printer cannot make copies itself; false when the printer
  // refused the job. The hourglass shows while the pages go out.
  bool print(QPrinter& printer) const;
  // The toolbar's commands: ask for a file name or a printer first; a failure is told in a
  // message.
  void exportAsked();
  void printAsked();

 private:
  // Ctrl and the letter of an Arabic layout on the P or S key (ح, س): the print and export keys,
  // which the shortcuts, matched on Latin letters, do not know. True when it was one.
  bool arabicCommandKey(const QKeyEvent* e);
  void buildToolbar();
  void refreshPage();
  void refreshLabel();
  void applyOptions();
  void applyOption(int option);
  // The layout failed part way: the reason is shown, the pages laid out stay readable.
  void layoutFailed(const std::exception& e);
  // Draws the current page onto the page widget, the part it is asked for.
  void paintShownPage(QPainter& p, const QRect& area);

  std::shared_ptr<EngineReport> report_;
  std::shared_ptr<RenderedReport> rendered_;
  bool busy_ = false;
  QString error_;
  int page_ = 0;
  int zoom_ = 100;
  std::map<int, bool> options_;
  QToolBar* toolbar_ = nullptr;
  std::map<int, std::vector<QAction*>> actions_;
  QLabel* pageCountLabel_ = nullptr;
  QSpinBox* goTo_ = nullptr;
  QComboBox* zoomBox_ = nullptr;
  QScrollArea* scroll_ = nullptr;
  PageView* pageView_ = nullptr;
  QLabel* status_ = nullptr;
  QTimer* counting_ = nullptr;
  bool countAfterPaint_ = false;  // the pages are counted once the first one shows
};

}  // namespace report
