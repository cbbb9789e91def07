/*
 * Owns the handlers until the map is destroyed, so a pointer got from find must not outlive the
 * map.
 */
#include "uirequesthandler.h"

#include <typeinfo>

UIRequestHandlerMap::~UIRequestHandlerMap() {
  // Runs without the lock, so no other thread may still be using the map.
  for (auto& [id, handler] : handlers_) delete handler;
  handlers_.clear();
}

bool UIRequestHandlerMap::find(int32_t id, DbUIRequestHandler*& handler) {
  plat::ScopedLock guard(lock_);
  const auto it = handlers_.find(id);
  if (it == handlers_.end()) return false;
  handler = it->second;
  return true;
}

void UIRequestHandlerMap::add(DbUIRequestHandler*& handler, int32_t& id) {
  if (handler == nullptr) return;
  plat::ScopedLock guard(lock_);
  for (const auto& [heldId, held] : handlers_) {
    // Dereferencing makes typeid compare the runtime classes; a subclass does not match its base.
    if (typeid(*held) == typeid(*handler)) {
      delete handler;
      handler = nullptr;
      id = heldId;
      return;
    }
  }
  while (handlers_.count(nextId_) != 0) ++nextId_;
  handlers_[nextId_] = handler;
  id = nextId_;
  ++nextId_;
}
