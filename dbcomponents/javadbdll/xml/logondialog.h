// The pieces of the logon dialog shared by the page builders and the request handlers.
#pragma once

#include <memory>
#include <mutex>
#include <string>
#include <vector>

#include "uirequesthandler.h"
#include "xmldriver.h"

// The previous logon properties that matched no control at the last rebuild. Several engine
// threads open dialogs at once: every read and write holds g_logonDialogMutex.
extern DbPropertyCollection g_unmatchedLogonProperties;
// Guards the dialog's process-wide state: g_unmatchedLogonProperties and the last parameters
// of the web-service page.
extern std::mutex g_logonDialogMutex;

// The dialog a data source of no kind of its own shows: a server, a user and a password.
class LogonUIHandler {
 public:
  LogonUIHandler(UIRequestHandlerMap* map, std::u16string localeName)
      : map_(map), locale_(std::move(localeName)) {}
  virtual ~LogonUIHandler() = default;
  virtual int32_t BuildLogonProperties(DbPropertyCollection* target);
  virtual int32_t RebuildLogonProperties(const DbPropertyCollection* previous,
                                         DbPropertyCollection* target);

 protected:
  UIRequestHandlerMap* map_;
  std::u16string locale_;
};

// The dialog of an XML source: its eight pages and their rebuild from an earlier logon.
class XMLLogonUIHandler : public LogonUIHandler {
 public:
  using LogonUIHandler::LogonUIHandler;
  int32_t BuildLogonProperties(DbPropertyCollection* target) override;
  int32_t RebuildLogonProperties(const DbPropertyCollection* previous,
                                 DbPropertyCollection* target) override;
};

// A page: name, label and description from the resources, and "PropInfo_Tab" (true, or no
// value when `tabFlag` is false).
std::unique_ptr<DbProperty> NewPage(const char16_t* name, uint32_t label, uint32_t description,
                                    std::u16string_view locale, bool tabFlag);
// The page's "PropInfo_TabProperties" group, made on first use.
DbPropertyCollection* PageControls(DbProperty* page);
// Appends a control with its control type; answers it.
DbProperty* AddControl(DbPropertyCollection* controls, const char16_t* name, uint32_t label,
                       std::u16string_view locale, uint32_t type, uint32_t ctl,
                       uint32_t options = 0, const DbValue* value = nullptr);
DbProperty* AddTextControl(DbPropertyCollection* controls, const char16_t* name, uint32_t label,
                           std::u16string_view locale, uint32_t ctl, const std::u16string& text);
DbProperty* AddChoiceControl(DbPropertyCollection* controls, const char16_t* name,
                             uint32_t label, std::u16string_view locale, bool flag,
                             uint32_t ctl = 12);
void AddBoolChild(DbProperty* parent, const char16_t* name, bool flag);

// Makes a handler of class H, registers it and names its id on `property`; a handler that
// cannot be made leaves the property without one.
template <class H>
void AttachHandler(DbProperty* property, UIRequestHandlerMap* map, std::u16string_view locale) {
  DbUIRequestHandler* handler = new (std::nothrow) H(map, std::u16string(locale));
  if (handler == nullptr) return;
  int32_t id = -1;
  map->add(handler, id);
  AddRequestHandler(property, static_cast<uint32_t>(id));
}

// Stores a fresh update collection in `*updates`; false when it cannot be made.
bool StartUpdates(DbPropertyCollection** updates);

void AddReplaceTabUpdate(DbPropertyCollection* updates, const char16_t* name,
                         const DbProperty* page);
void AddAdvancedTabUpdate(DbPropertyCollection* updates, const char16_t* name);

uint32_t GetXmlSourceKind(const DbPropertyCollection* values);
uint32_t GetSchemaSourceKind(const DbPropertyCollection* values);
uint32_t GetWebServiceSourceKind(const DbPropertyCollection* values);

#define DECLARE_UI_HANDLER(Name)                                                              \
  class Name : public DbUIRequestHandler {                                                    \
   public:                                                                                    \
    using DbUIRequestHandler::DbUIRequestHandler;                                             \
    int32_t HandleRequest(const char16_t* message, const DbPropertyCollection* current,       \
                          DbPropertyCollection** updates, DbErrorInfo** error) override;      \
  };

DECLARE_UI_HANDLER(XMLRadioRequestHandler)
DECLARE_UI_HANDLER(XMLCheckBoxRequestHandler)
DECLARE_UI_HANDLER(SchemaTabCreationRequestHandler)
DECLARE_UI_HANDLER(SchemaRadioRequestHandler)
DECLARE_UI_HANDLER(WebServiceRadioRequestHandler)
DECLARE_UI_HANDLER(AdvancedTabRequestHandler)
DECLARE_UI_HANDLER(WSServiceListRequestHandler)
DECLARE_UI_HANDLER(WSPortListRequestHandler)
DECLARE_UI_HANDLER(WSMethodListRequestHandler)
#undef DECLARE_UI_HANDLER

class WSTabCreateRequestHandler : public DbUIRequestHandler {
 public:
  using DbUIRequestHandler::DbUIRequestHandler;
  int32_t HandleRequest(const char16_t* message, const DbPropertyCollection* current,
                        DbPropertyCollection** updates, DbErrorInfo** error) override;
  // The parameters the page was last built for; one handler serves every thread's dialog,
  // so it is read and written under g_logonDialogMutex only.
  std::u16string lastParameters;
};
