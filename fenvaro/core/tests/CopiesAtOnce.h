// Several copies of the program working on one database at the same moment: each copy
// is a child process of the test that prepares (its own connection, its own screen), waits
// until every copy is prepared, and then does its work; so the copies' saves meet.
#pragma once

#include <QString>
#include <algorithm>
#include <functional>
#include <memory>
#include <vector>

#include "ModDataBase.h"
#include "forms/MsgBox.h"
#include "RunCopies.h"
#include "TestDatabase.h"

namespace fenvaro::testing {

// A copy's own connection of the program on the database the connection string names,
// waiting for the others' write locks kCopyLockWaitSeconds.
inline void OpenCopyConnection(const QString& connection) {
  core::Conn = ado::Connection();
  core::Conn.setCommandTimeout(kCopyLockWaitSeconds);
  core::Conn.Open(connection);
}

// Copies of the program on the test database at `path`, each on its own connection of the
// program: the test's connection is closed before and open again after. Copy i prepares its
// screen (`prepare(i)`) and then saves (`save(i)` answers how the save ended); the answers
// come back sorted, so that "one stored, the others refused" reads {1, 2, 2, ...}.
inline std::vector<int> SortedSavesAtOnce(int copies, const QString& path, const std::function<void(int)>& prepare,
                                          const std::function<int(int)>& save) {
  const QString connection = ConnectionStringOf(path);
  core::Conn.Close();
  std::vector<int> statuses = RunCopiesAtOnce(
      copies,
      [&](int copy) {
        OpenCopyConnection(connection);
        prepare(copy);
      },
      save);
  core::Conn = ado::Connection();
  core::Conn.Open(connection);
  std::sort(statuses.begin(), statuses.end());
  return statuses;
}

// In a copy: from now on a message box shown while the copy holds its write transaction
// sets the flag answered. A copy's own test failures never reach the test, so its answer
// has to tell: every other copy would wait on the person reading that box.
inline std::shared_ptr<const bool> NoteBoxesInTransaction() {
  auto seen = std::make_shared<bool>(false);
  forms::SetMessageBoxCheck([seen](const QString&) {
    if (core::Conn.InTransaction()) *seen = true;
  });
  return seen;
}

// One stored (1) and every other copy refused (2).
inline std::vector<int> OneStoredOthersRefused(int copies) {
  std::vector<int> expected(copies, 2);
  expected[0] = 1;
  return expected;
}

}  // namespace fenvaro::testing
