/*
 * Prints one page at a time on a printer picked by name. A window becomes an image, the image a
 * drawing callback, and the callback runs in PrintPage, which asks Current for the printer at the
 * moment of printing. A list of test printers, when set, stands in for the machine's list and
 * turns pages into PNG files. That list and the chosen name are static, so they are shared by the
 * whole process.
 */
#include "forms/Printing.h"

#include <QDir>
#include <QMainWindow>
#include <QPainter>
#include <QPrinter>
#include <QPrinterInfo>
#include <optional>

#include "forms/Form.h"

namespace forms {
namespace {

struct TestPrinters {
  QStringList names;
  QString folder;
  int pages = 0;
};
std::optional<TestPrinters>& Test() {
  static std::optional<TestPrinters> t;
  return t;
}
QString& CurrentName() {
  static QString name;
  return name;
}

}  // namespace

QStringList Printer::Printers() {
  if (Test()) return Test()->names;
  return QPrinterInfo::availablePrinterNames();
}

bool Printer::SetCurrent(const QString& name) {
  if (!Printers().contains(name)) return false;
  CurrentName() = name;
  return true;
}

QString Printer::Current() {
  const QStringList all = Printers();
  // The chosen name is looked up again because a printer may have gone since SetCurrent accepted
  // it; the default printer, then the first in the list, takes over.
  if (!CurrentName().isEmpty() && all.contains(CurrentName())) return CurrentName();
  if (Test()) return all.value(0);
  const QString def = QPrinterInfo::defaultPrinterName();
  return def.isEmpty() ? all.value(0) : def;
}

QString Printer::FindContaining(const QString& text) {
  for (const QString& n : Printers())
    if (n.contains(text, Qt::CaseInsensitive)) return n;
  return {};
}

bool Printer::PrintPage(const std::function<void(QPainter&, const QRectF&)>& draw) {
  const QString name = Current();
  if (name.isEmpty()) return false;
  if (Test()) {
    QImage page(827, 1169, QImage::Format_RGB32);  // A4 at 100 dots per inch
    page.fill(Qt::white);
    {
      // The inner block ends the painter before the image is saved.
      QPainter p(&page);
      draw(p, QRectF(page.rect()));
    }
    // Counted before saving, so the first file is page1.png and a failed save still counts.
    const int n = ++Test()->pages;
    return page.save(QDir(Test()->folder).filePath(QStringLiteral("page%1.png").arg(n)));
  }
  QPrinter printer(QPrinterInfo::printerInfo(name), QPrinter::HighResolution);
  if (!printer.isValid()) return false;
  QPainter p;
  if (!p.begin(&printer)) return false;
  draw(p, printer.pageRect(QPrinter::DevicePixel));
  return p.end();
}

bool Printer::PrintImage(const QImage& image) {
  if (image.isNull()) return false;
  return PrintPage([&](QPainter& p, const QRectF& area) {
    // Scaled by the tighter side, up or down: a 1000x500 image on an 827x1169 area becomes
    // 827x413.5, at the top left.
    const QSizeF size = QSizeF(image.size()).scaled(area.size(), Qt::KeepAspectRatio);
    p.drawImage(QRectF(area.topLeft(), size), image);
  });
}

bool Printer::PrintForm(Form& form) {
  QMainWindow* w = form.MainWindow();
  if (w->isVisible()) return PrintImage(w->grab().toImage());
  // A hidden print form is laid out as if shown, without reaching the screen.
  const bool wasOff = w->testAttribute(Qt::WA_DontShowOnScreen);
  w->setAttribute(Qt::WA_DontShowOnScreen, true);
  w->show();
  const QImage image = w->grab().toImage();
  w->hide();
  w->setAttribute(Qt::WA_DontShowOnScreen, wasOff);
  return PrintImage(image);
}

void Printer::SetTestPrinters(const QStringList& names, const QString& outputFolder) {
  Test() = TestPrinters{names, outputFolder, 0};
  CurrentName().clear();
}
void Printer::ClearTestPrinters() {
  Test().reset();
  CurrentName().clear();
}
int Printer::TestPagesPrinted() { return Test() ? Test()->pages : 0; }

}  // namespace forms
