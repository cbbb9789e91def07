// The report parameter screens, registered with the screen dispatch under their names so
// that the main menu opens them by screen number.
#pragma once

namespace fenvaro::reports {

void RegisterReportScreens();

}  // namespace fenvaro::reports
