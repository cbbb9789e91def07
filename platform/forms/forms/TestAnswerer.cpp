/*
 * Keeps queues of answers and handlers that stand in for a user, and a record of what was shown.
 * Installed answerers form a stack through previous_: the constructor puts the new one on top and
 * the destructor restores the one below, so they must be destroyed in reverse order of creation.
 */
#include "forms/TestAnswerer.h"

#include <cstdio>
#include <cstdlib>

#include "forms/Application.h"

namespace forms {
namespace {
TestAnswerer*& Top() {
  static TestAnswerer* top = nullptr;
  return top;
}
}  // namespace

TestAnswerer::TestAnswerer() : previous_(Top()) {
  EnsureApplication();
  Top() = this;
}

TestAnswerer::~TestAnswerer() { Top() = previous_; }

TestAnswerer* TestAnswerer::Current() { return Top(); }

TestAnswerer& TestAnswerer::Answer(MsgBoxResult result) {
  answers_.push_back(result);
  return *this;
}

QStringList TestAnswerer::Texts() const {
  QStringList out;
  for (const auto& m : messages_) out << m.text;
  return out;
}

const ShownMessage& TestAnswerer::Last() const {
  if (messages_.empty()) {
    std::fprintf(stderr, "TestAnswerer::Last: no message box was shown\n");
    std::abort();
  }
  return messages_.back();
}

MsgBoxResult TestAnswerer::TakeAnswer(ShownMessage shown) {
  // The answer is stored in the record too, so Messages shows what each box was given.
  if (answers_.empty()) {
    shown.answer = DefaultAnswer(shown.style);
  } else {
    shown.answer = answers_.front();
    answers_.pop_front();
  }
  messages_.push_back(shown);
  return shown.answer;
}

TestAnswerer& TestAnswerer::OnModal(ModalHandler handler) {
  modalHandlers_.push_back(std::move(handler));
  return *this;
}

TestAnswerer::ModalHandler TestAnswerer::TakeModalHandler(const QString& formName) {
  modals_ << formName;
  // The name is recorded even with no handler queued; the empty function tells the caller so.
  if (modalHandlers_.empty()) return {};
  ModalHandler h = std::move(modalHandlers_.front());
  modalHandlers_.pop_front();
  return h;
}

}  // namespace forms
