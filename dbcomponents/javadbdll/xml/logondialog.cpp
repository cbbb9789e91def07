// The logon dialog, described as a property tree the engine draws, and the request handlers
// the engine calls while the user works in it.
#include <new>

#include "resdllmanager.h"
#include "uirequesthandler.h"
#include "xmldriver.h"

UIRequestHandlerMap g_uiRequestHandlers;
std::atomic<uint16_t> g_rebuildingLogonDialog{0};

namespace {

constexpr uint32_t kResServer = 5000;
constexpr uint32_t kResUserId = 5001;
constexpr uint32_t kResPassword = 5002;

void AddChild(DbProperty* parent, const char16_t* name, uint32_t type, const DbValue* value) {
  DbProperty child;
  FreeWideString(child.propertyName);
  child.propertyName = CopyWideString(name);
  child.dataType = type;
  if (value != nullptr) {
    delete child.value;
    child.value = new DbValue(*value);
  }
  parent->addChildProperty(&child);
}

void AddNumberChild(DbProperty* parent, const char16_t* name, uint32_t number) {
  DbValue v(int32uValue, &number, 1);
  AddChild(parent, name, int32uValue, &v);
}

void AddBoolChild(DbProperty* parent, const char16_t* name, bool flag) {
  uint16_t f = flag ? 1 : 0;
  DbValue v(booleanValue, &f, 1);
  AddChild(parent, name, booleanValue, &v);
}

// An update: the name it acts on, its kind and the value it brings.
DbProperty* AddUpdate(DbPropertyCollection* updates, const char16_t* name, uint32_t kind) {
  updates->addProperty(name, nullptr, nullptr, unknownValue, 0, nullptr);
  DbProperty* update = updates->properties[updates->nProperties - 1];
  AddNumberChild(update, u"PropInfo_UpdateMessageType", kind);
  return update;
}

}  // namespace

void AddUiControlType(DbProperty* control, uint32_t type) {
  AddNumberChild(control, u"PropInfo_UiControlType", type);
}

void AddRequestHandler(DbProperty* property, uint32_t id) {
  AddNumberChild(property, u"PropInfo_RequestHandler", id);
}

void AddFileBrowseFilter(DbProperty* control, const char16_t* filter) {
  DbValue v(stringValue, const_cast<char16_t*>(filter), 1);
  AddChild(control, u"PropInfo_FileBrowseFilter", stringValue, &v);
}

void AddListValuesUpdate(DbPropertyCollection* updates, const char16_t* name,
                         const std::vector<std::u16string>& entries) {
  auto list = std::make_unique<DbValueList>();
  list->values = new DbValue*[entries.size() ? entries.size() : 1]();
  for (const auto& e : entries)
    list->values[list->nValues++] = new DbValue(stringValue, const_cast<char16_t*>(e.c_str()), 1);
  DbValue v(stringValue);
  v.valueKind = DbMultipleValuesKind;
  v.value = list.release();
  AddChild(AddUpdate(updates, name, 1), u"PropInfo_UpdateToValue", stringValue, &v);
}

void AddShowPageUpdate(DbPropertyCollection* updates, const char16_t* name, bool show) {
  AddBoolChild(AddUpdate(updates, name, 2), u"PropInfo_UpdateToValue", show);
}

void AddEnableUpdate(DbPropertyCollection* updates, const char16_t* name, bool enable) {
  AddBoolChild(AddUpdate(updates, name, 3), u"PropInfo_UpdateToValue", enable);
}

// The dialog a data source of no kind of its own shows: a server, a user and a password.
class LogonUIHandler {
 public:
  explicit LogonUIHandler(std::u16string localeName) : locale_(std::move(localeName)) {}
  virtual ~LogonUIHandler() = default;

  virtual int32_t BuildLogonProperties(DbPropertyCollection* target) {
    DbValue caption(stringValue, const_cast<char16_t*>(u"Default Logon"), 1);
    target->addProperty(u"PropInfo_DialogCaption", nullptr, nullptr, stringValue, 0, &caption);
    target->addProperty(u"Connection", nullptr, nullptr, unknownValue, 0, nullptr);
    DbProperty* page = target->properties[target->nProperties - 1];
    AddChild(page, u"PropInfo_Tab", unknownValue, nullptr);
    AddChild(page, u"PropInfo_TabProperties", unknownValue, nullptr);
    DbPropertyCollection* controls =
        page->childProperties->properties[page->childProperties->nProperties - 1]->childProperties;
    if (controls == nullptr) {
      page->childProperties->properties[page->childProperties->nProperties - 1]->childProperties =
          controls = new DbPropertyCollection();
    }
    struct Control {
      const char16_t* name;
      uint32_t label;
      uint32_t options;
    } const list[] = {{u"Server", kResServer, 0}, {u"User ID", kResUserId, 0},
                      {u"Password", kResPassword, 8}};
    for (const Control& c : list) {
      const std::u16string label = GetResourceString(c.label, locale_);
      controls->addProperty(c.name, label.c_str(), nullptr, stringValue, c.options, nullptr);
    }
    return 0;
  }

  virtual int32_t RebuildLogonProperties(const DbPropertyCollection* previous,
                                         DbPropertyCollection* target) {
    if (previous == nullptr) return DbErr_InvalidArgument;
    const int32_t status = BuildLogonProperties(target);
    if (previous->nProperties == 0) return status;
    for (const char16_t* name : {u"Server", u"User ID"}) {
      const DbProperty* old = previous->findProperty(name, 0);
      DbProperty* now = target->findProperty(name, 0);
      if (old == nullptr || now == nullptr) continue;
      now->dataType = stringValue;
      now->setStringValue(old->getValueAsString().c_str());
      if (CompareNoCase(name, u"Server") == 0) now->options |= 1;
    }
    return status;
  }

 protected:
  std::u16string locale_;
};

DRIVER_EXPORT int32_t DbFetchLogonUIInfo(DbServerHandle*, DbLogonInfo* previous, const char16_t*,
                                         const char16_t* localeName, DbLogonInfo** logonInfo,
                                         DbErrorInfo**) {
  ExportFrame frame(__FILE__, u"In DbFetchLogonUIInfo()", u"Leaving DbFetchLogonUIInfo()");
  if (logonInfo == nullptr) return DbErr_InvalidArgument;
  *logonInfo = nullptr;
  if (previous == nullptr || previous->logonProperties == nullptr) return DbErr_InvalidArgument;
  try {
    *logonInfo = new DbLogonInfo();
    LogonUIHandler handler(localeName ? localeName : u"");
    if (previous->logonProperties->nProperties > 0) {
      g_rebuildingLogonDialog = 1;
      handler.RebuildLogonProperties(previous->logonProperties, (*logonInfo)->logonProperties);
    } else {
      g_rebuildingLogonDialog = 0;
      handler.BuildLogonProperties((*logonInfo)->logonProperties);
    }
    return DbErr_NoError;
  } catch (const std::bad_alloc&) {
    return DbErr_OutOfMemory;
  }
}

DRIVER_EXPORT int32_t DbHandleUIPropertyRequest(void*, uint32_t handlerId, const char16_t* message,
                                                void*, void*, DbPropertyCollection* values,
                                                DbPropertyCollection** updates,
                                                DbErrorInfo** errorInfo) {
  ExportFrame frame(__FILE__, u"In DbHandleUIPropertyRequest()",
                    u"Leaving DbHandleUIPropertyRequest()");
  DbUIRequestHandler* handler = nullptr;
  if (!g_uiRequestHandlers.find(static_cast<int32_t>(handlerId), handler) || handler == nullptr)
    return DbErr_InvalidArgument;
  return handler->HandleRequest(message, values, updates, errorInfo);
}
