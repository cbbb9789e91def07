// The general ledger's windows, registered with the screen dispatch by name.
#pragma once

namespace fenvaro::ledger {

// The journal entry (screen 43) and the accounts tree (screen 44).
void RegisterLedgerWindows();

}  // namespace fenvaro::ledger
