// The home's receipt printer: an Epson, found by its name, its description or its make.
#pragma once

#include <QStringList>

namespace fenvaro::sponsorship {

// The installed printers that speak of Epson (any letter case) in their name, description
// or make and model, in the order the system lists them.
QStringList EpsonPrinters();

// Makes the first of them the program's current printer; false when there is none.
bool FindReceiptPrinter();

}  // namespace fenvaro::sponsorship
