// The permission check and the screen dispatch: whether the logged-in user holds a right
// on a screen, the refusal message, and the opening of a screen by its number.
#pragma once

#include <QString>
#include <QStringList>
#include <functional>

#include "Permissions.h"

namespace forms {
class Form;
}

namespace fenvaro::core {

// Set by OpenScreen for screen 81; the accounts-guide command reads and clears it.
extern bool AccountsGuideRequested;

// True when the logged-in user holds the right of this kind on the screen. For kind 3 a
// granted check opens the screen. A refusal shows the kind's message unless silent. A
// check that cannot read the rights refuses without a message.
bool CheckPermission(int kind, int screenId, bool silent);
bool CheckPermission(PermissionKind kind, int screenId, bool silent);

// The refusal message of a kind, in a box with the program title as caption.
void ShowPermissionDenied(int kind);

// Shows the window of a screen number modeless and brings it forward; a window already
// open keeps its contents. 81 only sets AccountsGuideRequested; a number whose window is
// not built opens nothing.
void OpenScreen(int screenId);

// Windows by name. Each area registers the windows it builds, giving the window's single
// instance; a window nobody registered is not built yet and opens nothing.
using WindowInstance = std::function<forms::Form&()>;
void RegisterWindow(const QString& name, WindowInstance instance);
bool IsWindowRegistered(const QString& name);
// The names of every registered window, in name order.
QStringList RegisteredWindows();
void UnregisterWindowsForTest();

template <class F>
void RegisterWindow(const QString& name);

// The single instance of a registered window, nullptr when it is not built.
forms::Form* WindowInstanceOf(const QString& name);

// Shows a registered window modeless and, unless told otherwise, brings it forward.
// Answers false when the window is not built. Failures of the window's own loading are
// passed over, as a screen's loading handles its own errors.
bool ShowWindow(const QString& name, bool bringToFront = true);

// Shows a registered window modally; answers false when it is not built.
bool ShowWindowModal(const QString& name);

}  // namespace fenvaro::core

#include "forms/Form.h"

template <class F>
void fenvaro::core::RegisterWindow(const QString& name) {
  RegisterWindow(name, []() -> forms::Form& { return forms::Form::Instance<F>(); });
}
