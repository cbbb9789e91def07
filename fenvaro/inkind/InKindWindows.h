#pragma once

namespace fenvaro::inkind {

// Makes the in-kind windows known to the screen dispatch by their names.
void RegisterInKindWindows();

}  // namespace fenvaro::inkind
