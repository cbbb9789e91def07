#pragma once

#include <optional>
#include <QPoint>
// A window of the program. A screen derives from Form, holds its controls as members
// named as the screen names them, and overrides the event procedures it handles
// (Form_Load, Form_QueryUnload, ...). Placement lives in a compact layout text
// (Container::Arrange), behaviour in the methods.
#include <QMainWindow>
#include <QMdiSubWindow>
#include <QPointer>
#include <QString>
#include <functional>
#include <initializer_list>
#include <memory>
#include <string_view>
#include <utility>
#include <vector>

#include "forms/Event.h"

class QWidget;
class QMainWindow;
class QMdiArea;
class QMdiSubWindow;
class QGridLayout;
class QEventLoop;

namespace forms {

class Control;
class CommandButton;
class Form;
class MenuItem;

// Where controls are placed: a form, a frame, a page of a tab control.
class Container {
 public:
  virtual ~Container() = default;
  virtual QWidget* Body() const = 0;
  virtual Form& OwnerForm() = 0;

  // Lays the named controls out in rows, one row per line; right to left, the first
  // name of a line is the rightmost. Tab then walks the window's controls in reading order. A token is a control name, optionally with ":n"
  // to span n columns; "." leaves a cell empty. A line starting with ">" packs its
  // controls side by side (a button bar); a line "~" takes the spare height, and so does
  // a line of controls ending with "~".
  // Controls not named stay where Move puts them (floating over others).
  void Arrange(std::string_view layout);

  // The focus chain of the given controls in the given order, where a window that its load
  // gives no focus finds its first box. A control that takes the focus and that the list
  // does not name follows the one before it in reading order (row by row from the top, right
  // to left along a row, a frame's controls where it stands); one that reads between two
  // listed controls comes after the list's run, never splitting it. Tab itself always walks
  // the window as it reads (Form::TabStops).
  void TabOrder(std::initializer_list<Control*> controls);
  // The widgets that take the focus, in reading order of the arranged layout.
  std::vector<QWidget*> ReadingOrder() const;
};

enum class FormStyle {
  MdiChild,   // inside the main window when there is one, else on its own
  TopLevel,   // a window of its own
  MdiParent,  // the multi-document main window
};

// QueryUnload's UnloadMode.
enum UnloadMode : int {
  vbFormControlMenu = 0,  // the user closed the window
  vbFormCode = 1,         // Unload from code
  vbAppWindows = 2,
  vbAppTaskManager = 3,
  vbFormMDIForm = 4,  // the main window is closing
};

enum WindowState : int { vbNormal = 0, vbMinimized = 1, vbMaximized = 2 };

class Form : public Container {
 public:
  explicit Form(QString name, FormStyle style = FormStyle::MdiChild);
  ~Form() override;
  Form(const Form&) = delete;
  Form& operator=(const Form&) = delete;

  const QString& Name() const { return name_; }
  FormStyle Style() const { return style_; }
  QWidget* Body() const override;
  Form& OwnerForm() override { return *this; }
  QWidget* Window() const;  // the outermost widget: the sub-window in the main window, else the form's own
  QMainWindow* MainWindow() const { return main_; }
  QMdiArea* MdiArea() const { return mdiArea_; }  // MdiParent only

  QString Caption() const;
  void SetCaption(const QString& caption);
  QString Tag() const { return tag_; }
  void SetTag(const QString& tag) { tag_ = tag; }

  // Placement in pixels, of the outer window.
  int Left() const;
  int Top() const;
  int Width() const;
  int Height() const;
  void Move(int left, int top, int width = -1, int height = -1);
  void Resize(int width, int height);
  WindowState State() const;
  void SetState(WindowState state);
  bool Enabled() const;
  void SetEnabled(bool enabled);
  // The window's background picture (for the main window, behind its child windows);
  // answers false and keeps the old one when the file cannot be read.
  bool SetPicture(const QString& file);
  bool HasPicture() const { return hasPicture_; }

  // A window without a title bar or border (the splash window).
  void SetBorderless(bool on);

  // Keys: with KeyPreview the form sees every key before the control does.
  bool KeyPreview() const { return keyPreview_; }
  void SetKeyPreview(bool on) { keyPreview_ = on; }
  // Enter (not swallowed by the handlers) moves the focus on to the next box (FocusNextBox).
  void SetEnterMovesFocus(bool on) { enterMovesFocus_ = on; }
  bool EnterMovesFocus() const { return enterMovesFocus_; }
  // Esc (not swallowed by the handlers) unloads the window.
  void SetEscCloses(bool on) { escCloses_ = on; }
  bool EscCloses() const { return escCloses_; }
  // Moves the keyboard on as Tab does (back as Shift+Tab does): to the next of TabStops,
  // after the last to the first.
  void FocusNext(bool forward = true);
  // Moves the keyboard on as Enter does where it walks the window: to the next of TabStops
  // that is no button (a "..." beside a box, the window's commands) and no part read with a
  // box (ReadAsPartOf), after the last to the first.
  void FocusNextBox();
  // `part` (a list shown under a box while typing in it) reads as part of `whole`: it takes
  // no place of its own among TabStops but comes right after `whole`, so that Tab from it
  // goes where Tab from `whole` goes.
  void ReadAsPartOf(Control& part, Control& whole);
  // The shown, enabled widgets that Tab stops at, as the window reads: top to bottom, right
  // to left along a row, a frame's (a page's) widgets together where the frame stands. Taken
  // from where the widgets stand as Tab is pressed, so that a box shown or moved meanwhile
  // is where it is seen.
  std::vector<QWidget*> TabStops() const;

  // Life cycle. Load runs Form_Load once; Show loads, shows and brings to the front.
  void Load();
  // Runs `hook` on every form as it loads, before its Form_Load (the program's own rules for
  // every window's controls). Hooks added run in the order added.
  static void AddLoadHook(std::function<void(Form&)> hook);
  bool IsLoaded() const { return loaded_; }
  // True while the window's first activation since it was loaded runs (its loading brings it
  // to the front): what Form_Load has just read need not be read again on it.
  bool FirstActivation() const { return activations_ == 1; }
  void Show();
  // Shows the form modally and returns when it is hidden or unloaded. Under a test
  // answerer the queued modal handler acts on it; headless it never waits for a person.
  void ShowModal();
  bool IsModal() const { return loop_ != nullptr; }
  void Hide();
  bool IsVisible() const;
  void BringToFront();
  // Asks Form_QueryUnload and Form_Unload; answers false when the form refused.
  bool Unload(UnloadMode mode = vbFormCode);
  // Asks Form_QueryUnload alone, as Unload would, and leaves the form loaded: true when it
  // would let itself be unloaded. Lets a caller ask every window before it closes any.
  bool QueryUnload(UnloadMode mode);
  // Form::Unload of every open window, newest first (closing the program). Stops and
  // answers false at the first window that refuses.
  static bool UnloadAll(UnloadMode mode = vbFormCode);
  // What the program asks before a window that the user closes (its close box, Ctrl+F4),
  // or that goes with the main window or with its user, drops what it holds: answers false
  // to keep the window open. Asked of every window before its own Form_QueryUnload; an
  // unload from code asks nothing. Answers the question it replaces.
  using CloseQuestion = std::function<bool(Form&)>;
  static CloseQuestion SetCloseQuestion(CloseQuestion question);

  // The controls, in the order they were declared.
  const std::vector<Control*>& Controls() const { return controls_; }
  Control* ControlByName(const QString& name) const;
  // The enabled, visible button that Enter presses (SetDefault), nullptr when none.
  CommandButton* DefaultButton() const;
  // Alt and a letter: whether a shown, enabled button has it as access key ("&حفظ"), and
  // pressing it (with several such buttons, the focus moves to the next of them instead).
  bool HasAccessKey(QChar letter) const;
  bool PressAccessKey(QChar letter);
  // The access key of every button of the window (null: none), in the order declared.
  std::vector<std::pair<CommandButton*, QChar>> AccessKeys() const;
  // The program's own keys for the commands every window shares: given a button's caption
  // as shown, the letter that presses it, a null letter for a command no key may press, or
  // nothing for a caption that is no such command (its "&" or its first free letter then).
  using CommandKeyRule = std::function<std::optional<QChar>(const QString& caption)>;
  static void SetCommandKeyRule(CommandKeyRule rule);

  // The open (loaded) forms, oldest first.
  static std::vector<Form*> OpenForms();
  static Form* Find(const QString& name);
  template <class F>
  static F* Find() {
    for (Form* f : OpenForms())
      if (auto* t = dynamic_cast<F*>(f)) return t;
    return nullptr;
  }
  // The screen's single instance: the open one, or a new one owned by the runtime
  // (deleted after it is unloaded). Show/ShowModal on it as needed.
  template <class F>
  static F& Instance() {
    if (F* f = Find<F>()) return *f;
    if (F* f = FindCreated<F>()) return *f;
    auto* f = new F();
    f->ownedByRuntime_ = true;
    return *f;
  }
  // Opens the screen: the same window again, brought forward, when it is open.
  template <class F>
  static F& Open() {
    F& f = Instance<F>();
    f.Show();
    return f;
  }
  // A window of which several may be open (a report viewer): a new one each time, owned
  // by the runtime and deleted after it is unloaded.
  template <class F, class... A>
  static F& New(A&&... args) {
    auto* f = new F(std::forward<A>(args)...);
    f->ownedByRuntime_ = true;
    return *f;
  }
  // The main window when there is one.
  static Form* MdiParentForm();
  // Ends the program at once: every window closes without its unload events, and the
  // event loop stops. Under a test answerer the end is recorded instead of stopping the
  // test program.
  static void End(int exitCode = 0);

  Event<> Loaded;     // after Form_Load, the window still loaded
  Event<> Activated;  // after Form_Activate
  Event<> Unloaded;   // after the form was unloaded

  // Expires when the form is deleted (see HeldForm).
  std::weak_ptr<const void> Life() const { return life_; }

  // The window's menu entries, and entries added from a table (the owner keeps them).
  MenuItem* Menu(const QString& name) const;
  const std::vector<MenuItem*>& Menus() const { return menus_; }
  MenuItem& AddMenu(const QString& name, const QString& parentName, const QString& caption,
                    bool visible = true);

  // Used by controls.
  void RegisterMenu(MenuItem* m) { menus_.push_back(m); }
  void UnregisterMenu(MenuItem* m);
  void RegisterControl(Control* c);
  void UnregisterControl(Control* c);
  bool DispatchKeyDown(Control* source, int& keyCode, int shift);
  bool DispatchKeyPress(Control* source, int& keyAscii);
  bool DispatchKeyUp(Control* source, int& keyCode, int shift);
  void HandleCloseRequest(bool& accept);
  void HandleActivate();
  void HandleResize();

 protected:
  // The screen's event procedures.
  virtual void Form_Load() {}
  virtual void Form_Activate() {}
  virtual void Form_Deactivate() {}
  virtual void Form_Resize() {}
  virtual void Form_KeyDown(int& /*KeyCode*/, int /*Shift*/) {}
  virtual void Form_KeyPress(int& /*KeyAscii*/) {}
  virtual void Form_KeyUp(int& /*KeyCode*/, int /*Shift*/) {}
  virtual void Form_QueryUnload(int& /*Cancel*/, int /*UnloadMode*/) {}
  virtual void Form_Unload(int& /*Cancel*/) {}

 private:
  template <class F>
  static F* FindCreated() {
    for (Form* f : Created())
      if (auto* t = dynamic_cast<F*>(f)) return t;
    return nullptr;
  }
  static std::vector<Form*>& Created();
  void Attach();
  void Detach();
  // Keeps the whole window inside the main window's work area (a child window) or the
  // screen's (a window of its own).
  void KeepInWorkArea();
  void StandInMiddleOfScreen();
  void Finish();
  void WalkOn(bool forward, bool boxesOnly);

  QString name_;
  FormStyle style_;
  QString tag_;
  QPointer<QMainWindow> main_;
  QWidget* body_ = nullptr;
  QMdiArea* mdiArea_ = nullptr;
  QPointer<QMdiSubWindow> sub_;
  // Where Form_Load placed a child window before it had its frame in the main window.
  std::optional<QPoint> placedAt_;
  std::vector<Control*> controls_;
  std::vector<MenuItem*> menus_;
  std::vector<std::pair<QPointer<QWidget>, QPointer<QWidget>>> partsOf_;  // part, whole
  std::vector<std::unique_ptr<MenuItem>> ownedMenus_;
  QEventLoop* loop_ = nullptr;
  bool loaded_ = false;
  int activations_ = 0;  // since the window was loaded
  bool unloading_ = false;
  bool asking_ = false;
  bool keyPreview_ = false;
  bool enterMovesFocus_ = false;
  bool escCloses_ = false;
  bool ownedByRuntime_ = false;
  bool deletePending_ = false;
  bool hasPicture_ = false;
  bool placed_ = false;  // moved by the screen (its load, CenterForm)
  std::shared_ptr<const int> life_ = std::make_shared<const int>(0);
};

// A form held across an event turn (DoEvents, a modal window). The user may close the
// window meanwhile, and a window the runtime owns is then deleted: Get() answers the form
// while it is still loaded and nullptr once it was unloaded or deleted, so that what was
// meant for the window is left undone rather than done to a window no longer there.
template <class F>
class HeldForm {
 public:
  explicit HeldForm(F& form) : form_(&form), life_(form.Life()) {}
  F* Get() const { return !life_.expired() && form_->IsLoaded() ? form_ : nullptr; }

 private:
  F* form_;
  std::weak_ptr<const void> life_;
};

// The keyboard to `w` again: its child window the active one, its window the active
// window, and the box itself where it can still take the keyboard.
void ReturnKeyboard(QWidget* w);

}  // namespace forms
