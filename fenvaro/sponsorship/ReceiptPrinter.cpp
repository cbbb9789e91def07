#include "ReceiptPrinter.h"

#include <QPrinterInfo>

#include "forms/Printing.h"

namespace fenvaro::sponsorship {

QStringList EpsonPrinters() {
  const QString epson = QStringLiteral("epson");
  QStringList found;
  for (const QString& name : forms::Printer::Printers()) {
    bool matches = name.contains(epson, Qt::CaseInsensitive);
    if (!matches) {
      // A print queue is often named after its place ("reception"); its description or
      // make still tells an Epson.
      const QPrinterInfo info = QPrinterInfo::printerInfo(name);
      matches = !info.isNull() && (info.description().contains(epson, Qt::CaseInsensitive) ||
                                   info.makeAndModel().contains(epson, Qt::CaseInsensitive));
    }
    if (matches) found << name;
  }
  return found;
}

bool FindReceiptPrinter() {
  const QStringList epsons = EpsonPrinters();
  return !epsons.isEmpty() && forms::Printer::SetCurrent(epsons.first());
}

}  // namespace fenvaro::sponsorship
