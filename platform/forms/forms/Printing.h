#pragma once
// The printers of the machine, the printer the program prints on, and printing a
// window's image or a drawn page on it.
#include <QImage>
#include <QString>
#include <QStringList>
#include <functional>

class QPainter;
class QRectF;
class QWidget;

namespace forms {

class Form;

struct Printer {
  // Names of the installed printers.
  static QStringList Printers();
  // The printer used from now on; answers false (and keeps the current one) when no
  // printer has that name.
  static bool SetCurrent(const QString& name);
  static QString Current();  // "" when there is none
  // The first printer whose name contains the text, ignoring letter case; "" for none.
  static QString FindContaining(const QString& text);

  // One page holding the window's image. Answers false when there is no printer or the
  // printer refused the job.
  static bool PrintForm(Form& form);
  static bool PrintImage(const QImage& image);
  // One page drawn by the caller; rect is the printable area in device pixels.
  static bool PrintPage(const std::function<void(QPainter&, const QRectF&)>& draw);

  // Tests: a made-up list of printers, and jobs written as PNG files into a folder
  // instead of going to a device.
  static void SetTestPrinters(const QStringList& names, const QString& outputFolder);
  static void ClearTestPrinters();
  static int TestPagesPrinted();
};

}  // namespace forms
