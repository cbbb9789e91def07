// Request handlers of the logon dialog and the registry that hands out their ids.
#pragma once

#include <cstdint>
#include <map>
#include <string>

#include "plat/sync.h"
#include "vantadb.h"

class UIRequestHandlerMap;

class DbUIRequestHandler {
 public:
  DbUIRequestHandler(UIRequestHandlerMap* map, std::u16string localeName)
      : map_(map), localeName_(std::move(localeName)) {}
  virtual ~DbUIRequestHandler() = default;
  // message: the user's action (null when the driver calls); current: the dialog's values
  // now; updates and error: filled by the handler.
  virtual int32_t HandleRequest(const char16_t* message, const DbPropertyCollection* current,
                                DbPropertyCollection** updates, DbErrorInfo** error) = 0;

 protected:
  UIRequestHandlerMap* map_;
  std::u16string localeName_;
};

// At most one handler of each class is held; ids start at 0.
class UIRequestHandlerMap {
 public:
  UIRequestHandlerMap() = default;
  UIRequestHandlerMap(const UIRequestHandlerMap&) = delete;
  UIRequestHandlerMap& operator=(const UIRequestHandlerMap&) = delete;
  ~UIRequestHandlerMap();

  bool find(int32_t id, DbUIRequestHandler*& handler);
  // Takes `handler` over. When one of its class is already held, the new one is destroyed,
  // `handler` cleared and the held one's id answered.
  void add(DbUIRequestHandler*& handler, int32_t& id);

 private:
  plat::CriticalSection lock_;
  std::map<int32_t, DbUIRequestHandler*> handlers_;
  int32_t nextId_ = 0;
};
