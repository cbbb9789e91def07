#pragma once
// Answers message boxes and modal windows in place of a person, and records what was
// shown. Install one for the duration of a test; while one is installed no box and no
// modal window ever waits for input.
#include <QString>
#include <QStringList>
#include <deque>
#include <functional>
#include <vector>

#include "forms/MsgBox.h"

namespace forms {

class Form;

struct ShownMessage {
  QString text;
  QString caption;
  int style = 0;
  int icon = 0;     // vbCritical, vbQuestion, vbExclamation, vbInformation or 0
  int buttons = 0;  // vbOKOnly, vbOKCancel, vbYesNo, ...
  MsgBoxResult answer = vbOK;
  bool rightToLeft() const { return (style & vbMsgBoxRtlReading) != 0; }
  bool rightAligned() const { return (style & vbMsgBoxRight) != 0; }
};

class TestAnswerer {
 public:
  using ModalHandler = std::function<void(Form&)>;

  TestAnswerer();  // installs itself (answerers nest: the newest one answers)
  ~TestAnswerer();
  TestAnswerer(const TestAnswerer&) = delete;
  TestAnswerer& operator=(const TestAnswerer&) = delete;

  // Message boxes take the queued answers in order; with the queue empty a box gets its
  // default button.
  TestAnswerer& Answer(MsgBoxResult result);
  const std::vector<ShownMessage>& Messages() const { return messages_; }
  QStringList Texts() const;
  const ShownMessage& Last() const;  // the latest box; fails the process when none was shown
  bool Empty() const { return messages_.empty(); }
  void Clear() { messages_.clear(); }

  // Modal windows: when the next one opens, the handler runs inside its modal loop (the
  // window is shown and loaded); it may fill controls, press buttons, answer nested boxes.
  // When the handler returns and the window is still open, it is unloaded. A modal window
  // that opens with no handler queued is recorded and unloaded at once.
  TestAnswerer& OnModal(ModalHandler handler);
  const QStringList& ModalsShown() const { return modals_; }
  int PendingModalHandlers() const { return static_cast<int>(modalHandlers_.size()); }

  // Whether the program ended (Form::End) while this answerer was installed, and how.
  bool ProgramEnded() const { return ended_; }
  int ExitCode() const { return exitCode_; }

  static TestAnswerer* Current();
  void NoteProgramEnd(int exitCode) {
    ended_ = true;
    exitCode_ = exitCode;
  }

  // Used by the runtime.
  MsgBoxResult TakeAnswer(ShownMessage shown);
  ModalHandler TakeModalHandler(const QString& formName);

 private:
  TestAnswerer* previous_;
  std::deque<MsgBoxResult> answers_;
  std::deque<ModalHandler> modalHandlers_;
  std::vector<ShownMessage> messages_;
  QStringList modals_;
  bool ended_ = false;
  int exitCode_ = 0;
};

}  // namespace forms
