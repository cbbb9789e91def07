#pragma once
// The program's say in the text of every message box.
#include <QString>
#include <functional>

namespace forms {

// Called with the text of every box before it shows (or a test answerer takes it), and
// answers the text shown: a failure message told more precisely from what the program knows
// of the failure. One at a time; an empty one removes it. Answers the one it replaces.
using MessageText = std::function<QString(const QString& prompt)>;
MessageText SetMessageText(MessageText rewrite);

}  // namespace forms
