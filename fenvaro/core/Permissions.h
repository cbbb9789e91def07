// The kinds of right a user holds on a screen, and the screen numbers rights are set under.
#pragma once

#include <QString>
#include <optional>
#include <span>

namespace fenvaro::core {

// The code of a kind is also the zero-based position of its field in a row of
// VWJunkUsersScreens, so the check reads the right by position.
enum class PermissionKind : int {
  LogIn = 3,      // enter the screen
  NewRec = 4,     // add a record
  EditRec = 5,    // change a record
  DeleteRec = 6,  // delete a record
  PrintRec = 7,   // print
  FindRec = 8,    // search
  AuthDep = 9,    // work on any department or home, not only the user's own
};

inline constexpr int kFirstPermissionKind = 3;
inline constexpr int kLastPermissionKind = 9;

bool IsPermissionKind(int kind);

// The message a refusal of this kind shows.
QString PermissionDeniedMessage(PermissionKind kind);

// The column of tblJunkUsersScreens that stores this kind.
const char* PermissionColumn(PermissionKind kind);

// The screen number whose rights gate the accounts-guide report; it has no window.
inline constexpr int kAccountsGuideScreen = 81;

// One screen number and the window that shows it.
struct ScreenInfo {
  int id;
  const char* window;  // nullptr for 81, which opens no window
  const char* role;
  bool topLevel;       // true: a window of its own, outside the main window
};

// The 86 screen numbers: 1 to 46, 55 to 92, 98 and 99, in ascending order.
std::span<const ScreenInfo> ScreenTable();

// The screen of a number, or nullptr for a number that is not a screen.
const ScreenInfo* FindScreen(int screenId);

// How a stored right reads: Null (no value) refuses, any other value is a Boolean
// where any non-zero number grants.
bool RightGranted(const std::optional<double>& stored);

}  // namespace fenvaro::core
