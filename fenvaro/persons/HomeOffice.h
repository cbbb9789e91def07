// The call centre's office of a home, and the calls it still has waiting for a person's
// phones: saving a donor or sponsor cancels them, since the person has been reached.
#pragma once

#include <QString>

namespace fenvaro::persons {

// The office of the home last chosen on a register or a receipt screen, as text; empty
// when that home has no office. The receipt screens hand it to the call centre.
extern QString HomeOfficeID;

// The office number of a home, 0 when the home has none. Throws ado::Error.
long OfficeOfHome(long home);

// Sets HomeOfficeID from the home's office (empty for a home without one). A home key of
// 0 or below changes nothing; a failing query leaves the value as it was.
void LoadHomeOfficeId(long home);

// Marks cancelled the calls waiting at the office of `home` (office 0 when the home has
// none) for the home phone and for the mobile; an empty number cancels nothing. Runs on
// the program's connection, inside the caller's transaction; throws ado::Error.
void CancelOldCalls(long home, const QString& phoneHome, const QString& mobile);

}  // namespace fenvaro::persons
