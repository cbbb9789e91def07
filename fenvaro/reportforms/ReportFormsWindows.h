// The ledger and finance report screens, registered with the screen dispatch under their names so that
// the main menu opens them by screen number (the ledger account statement by name).
#pragma once

namespace fenvaro::reportforms {

void RegisterReportFormsWindows();

}  // namespace fenvaro::reportforms
