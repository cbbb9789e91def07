// The report screens of sponsorship, donors, visits, calls and receipt-book control,
// registered with the screen dispatch under their names.
#pragma once

namespace fenvaro::reportforms {

void RegisterOperationsReportWindows();

}  // namespace fenvaro::reportforms
