/*
 * Decides whether the current user may act on a screen and opens the window that the screen table
 * names for it. CheckPermission reads the right through ReadRight and, for a granted LogIn, hands
 * the number to OpenScreen, which looks up the window name with FindScreen and passes it to
 * ShowWindow. ShowWindow finds the form in a registry keyed by name, so a window must be
 * registered under the table's exact spelling before a check can open it.
 */
#include "ModUserPermsion.h"

#include <map>

#include "LoginState.h"
#include "ModDataBase.h"
#include "ado/recordset.h"
#include "forms/MsgBox.h"
#include "vb/functions.h"

namespace fenvaro::core {

bool AccountsGuideRequested = false;

namespace {

// Built on the first call, so a registration made while another file's static objects are being
// set up already finds a working map.
std::map<QString, WindowInstance>& Registry() {
  static std::map<QString, WindowInstance> registry;
  return registry;
}

// The stored right of the current user, read at the kind's position of his row for the
// screen; nullopt when the rights cannot be read (the check then refuses silently).
std::optional<bool> ReadRight(int kind, int screenId) {
  try {
    const QString sql = QStringLiteral("select * from VWJunkUsersScreens where user_Id=") +
                        QString::number(static_cast<long long>(vb::Val(CurrentUserID))) +
                        QStringLiteral(" and ScreenID =") + QString::number(screenId);
    ado::Recordset rs;
    rs.Open(sql, Conn, ado::adOpenForwardOnly, ado::adLockReadOnly);
    // A user without a row for the screen has no right. This differs from nullopt: the refusal
    // shows its message unless the caller asked for silence.
    if (rs.Eof()) return false;
    const vb::Variant value = rs.Fields(kind).Value();
    return !value.isNull() && value.toBool();
  } catch (...) {
    return std::nullopt;
  }
}

}  // namespace

bool CheckPermission(int kind, int screenId, bool silent) {
  // The built-in user passes before any query, so he still gets in when the rights cannot be read.
  if (vb::Val(CurrentUserID) == kBuiltInUser) {
    if (kind == static_cast<int>(PermissionKind::LogIn)) OpenScreen(screenId);
    return true;
  }
  const std::optional<bool> right = ReadRight(kind, screenId);
  if (!right) return false;
  if (*right) {
    if (kind == static_cast<int>(PermissionKind::LogIn)) OpenScreen(screenId);
    return true;
  }
  if (!silent) ShowPermissionDenied(kind);
  return false;
}

bool CheckPermission(PermissionKind kind, int screenId, bool silent) {
  return CheckPermission(static_cast<int>(kind), screenId, silent);
}

void ShowPermissionDenied(int kind) {
  if (!IsPermissionKind(kind)) return;
  forms::MsgBox(PermissionDeniedMessage(static_cast<PermissionKind>(kind)),
                forms::vbOKOnly | forms::vbMsgBoxRight | forms::vbMsgBoxRtlReading);
}

void OpenScreen(int screenId) {
  if (screenId == kAccountsGuideScreen) {
    AccountsGuideRequested = true;
    return;
  }
  const ScreenInfo* screen = FindScreen(screenId);
  if (screen == nullptr || screen->window == nullptr) return;
  ShowWindow(QString::fromLatin1(screen->window));
}

void RegisterWindow(const QString& name, WindowInstance instance) { Registry()[name] = std::move(instance); }

bool IsWindowRegistered(const QString& name) { return Registry().count(name) != 0; }

QStringList RegisteredWindows() {
  QStringList names;
  for (const auto& entry : Registry()) names << entry.first;
  return names;
}

void UnregisterWindowsForTest() { Registry().clear(); }

forms::Form* WindowInstanceOf(const QString& name) {
  auto it = Registry().find(name);
  if (it == Registry().end()) return nullptr;
  return &it->second();
}

bool ShowWindow(const QString& name, bool bringToFront) {
  forms::Form* form = WindowInstanceOf(name);
  if (form == nullptr) return false;
  // Taken before Show, which may load the form. A window that was already open is not unloaded
  // below, even when reads fail meanwhile.
  const bool opening = !form->IsLoaded();
  const long long failuresBefore = ReadFailuresSoFar();
  try {
    form->Show();
    if (bringToFront) form->BringToFront();
  } catch (...) {
  }
  // A window whose reading met a held or unreachable database would stand empty, its buttons
  // waiting on rows it never got: it closes, and the user is told why.
  if (opening && ReadFailuresSoFar() != failuresBefore) {
    try {
      form->Unload();
    } catch (...) {
    }
    TellReadFailureNow();
  }
  // True says that the window is registered, not that it is showing: an exception from Show and
  // the unloading above both end here too.
  return true;
}

bool ShowWindowModal(const QString& name) {
  forms::Form* form = WindowInstanceOf(name);
  if (form == nullptr) return false;
  try {
    form->ShowModal();
  } catch (...) {
  }
  return true;
}

}  // namespace fenvaro::core
