#pragma once
// The application object of the forms runtime: program title, per-user settings, the
// program folder, the clipboard, the mouse pointer and the printers.
#include <QString>
#include <QStringList>

class QApplication;
class QWidget;
class QImage;
class QLocale;

namespace forms {

// Sets up the Qt application the way every window of the program expects it: right to
// left, an Arabic font, Arabic texts on the standard buttons. Create one in main().
class Application {
 public:
  Application(int& argc, char** argv);
  ~Application();
  Application(const Application&) = delete;
  Application& operator=(const Application&) = delete;
  int Exec();
  QApplication& qt();

 private:
  QApplication* app_;
  bool owned_;
};

// The program's locale: Arabic month and day names, the week from Saturday.
QLocale ProgramLocale();

// Makes sure a Qt application exists (tests create one on demand) and is set up as
// Application does it.
void EnsureApplication();

// The settings root every value lives under.
inline constexpr const char* kSettingsApp = "Vavedidezo Project";

struct App {
  // The program title: the caption of every message box that names none.
  static QString Title();
  static void SetTitle(const QString& title);

  // The program folder (no trailing separator). Defaults to the executable's folder.
  static QString Path();
  static void SetPath(const QString& folder);

  // A file or folder under the program folder, given with either kind of separator
  // ("Graphic\\DeskTop.bmp"); each part is matched without regard to letter case.
  // Answers the path as given (joined to the folder) when nothing matches.
  static QString FindPath(const QString& relative);
  // Same, under any base folder.
  static QString FindPathUnder(const QString& base, const QString& relative);

  // Pending window events are processed (paint, timers, queued events).
  static void DoEvents();

  // Application-wide hourglass pointer; nested calls are counted.
  static void BeginHourglass();
  static void EndHourglass();
  static void ResetPointer();  // back to the normal pointer whatever the nesting
  static bool IsHourglass();

  // The system clipboard.
  static void ClipboardClear();
  static QString ClipboardText();
  static void SetClipboardText(const QString& text);

  // Tests point the settings at a folder of their own.
  static void SetSettingsFolder(const QString& folder);
};

// Per-user settings: section and key under "Vavedidezo Project".
QString GetSetting(const QString& section, const QString& key, const QString& fallback = {});
void SaveSetting(const QString& section, const QString& key, const QString& value);
void DeleteSetting(const QString& section, const QString& key = {});

// RAII hourglass for a block of work.
class Hourglass {
 public:
  Hourglass() { App::BeginHourglass(); }
  ~Hourglass() { App::EndHourglass(); }
  Hourglass(const Hourglass&) = delete;
  Hourglass& operator=(const Hourglass&) = delete;
};

}  // namespace forms
