// The demo database as the program lays it on a new SQLite file, its scripts and its demo's
// rows, made once per build of the libraries and shared by the test programs: laying the rows
// down costs a screen test under the sanitizers more than the test itself, and ctest starts the
// program anew for every test.
#pragma once

#include <QString>

namespace fenvaro::testing {

// The file kept beside the test programs; empty when it could not be made.
QString PreparedDemoFile();

// The SQLite file at `path`, when not there yet, starts as the kept demo database; where that
// could not be made, the program's own opening lays the database down.
void CopyPreparedDemoFile(const QString& path);

}  // namespace fenvaro::testing
