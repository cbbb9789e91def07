// The program's own life: its title, and ending it at once where nothing more can be done.
#pragma once

#include <QString>
#include <functional>

namespace fenvaro::core {

// The title every message box carries as its caption ("Fenvaro " with its blank).
inline const QString kProgramTitle = QStringLiteral("Fenvaro ");

// Ends the program at once: no window event runs after it. Tests replace the ending with
// a handler of their own; the caller returns right after the call either way.
void EndProgram();
void SetEndProgramHandler(std::function<void()> handler);  // empty: the real ending

// "حدث خطأ يرجى اعادة تشغيل البرنامج" and the end, for a closed connection that holds errors.
void EndWithRestartMessage();

}  // namespace fenvaro::core

namespace forms {
class Form;
}

namespace fenvaro::core {

// Window looks the start-up and login windows ask for, beyond what every window has.
void CenterOnScreen(forms::Form& form);
void MakeBorderless(forms::Form& form);    // no border, no caption, white
void MakeFixedDialog(forms::Form& form);   // fixed size, caption but no close box
void FillScreen(forms::Form& form);        // the whole work area of the screen

// The program's icon on every window, from "Graphic\Fenvaro.png" beside the program.
void SetProgramIcon();

}  // namespace fenvaro::core
