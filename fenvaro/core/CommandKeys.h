// The access keys of the commands every window shares: one key per command, the same on
// every window, and none for a delete (a key pressed by mistake must not delete).
#pragma once

#include <QChar>
#include <QString>
#include <optional>

namespace fenvaro::core {

// The key of a command named by the first word of a button's caption as shown ("حفظ" ح,
// "تراجع" ر, "عرض التقارير" ع): a null letter for a delete, nothing for a caption that
// names no shared command. Letters with hamza or madda and signs around the word ("حذف ▲")
// do not make another command.
std::optional<QChar> CommandKey(const QString& caption);

// The letters of those commands: the main window's menus open with none of them.
QString CommandLetters();

// Every window's buttons take their keys from CommandKey (forms::Form's command key rule).
void CommandKeysOnEveryWindow();

}  // namespace fenvaro::core
