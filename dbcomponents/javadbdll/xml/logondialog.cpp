// The logon dialog, described as a property tree the engine draws, and the request handlers
// the engine calls while the user works in it.
#include <new>

#include "resdllmanager.h"
#include "logondialog.h"

// Builds the logon dialog as nested properties and passes the user's actions on to request
// handlers. DbFetchLogonUIInfo lets an XMLLogonUIHandler fill a new property collection, either
// fresh or from earlier properties. The page and control helpers here build such a tree: a page
// holds its controls under PropInfo_TabProperties, and further PropInfo children describe each
// item. DbHandleUIPropertyRequest finds a handler by id in g_uiRequestHandlers and lets it run.
// The Add...Update helpers describe changes to an open dialog in a separate collection, one
// property per change.
UIRequestHandlerMap g_uiRequestHandlers;
// Set by DbFetchLogonUIInfo before it runs the handler: 1 when earlier properties are being
// restored, 0 for a fresh dialog. It is one flag for the whole process, not one per dialog.
std::atomic<uint16_t> g_rebuildingLogonDialog{0};
DbPropertyCollection g_unmatchedLogonProperties;
std::mutex g_logonDialogMutex;

namespace {

constexpr uint32_t kResServer = 5000;
constexpr uint32_t kResUserId = 5001;
constexpr uint32_t kResPassword = 5002;

// Builds the child as a local object and adds it to the parent. The parent must keep a copy, since
// the local dies on return; code that needs the stored child has to fetch it from the parent's
// list, as PageControls does. A null value leaves the child with whatever its constructor gave it.
void AddChild(DbProperty* parent, const char16_t* name, uint32_t type, const DbValue* value) {
  DbProperty child;
  // The name the constructor may have set is released before it is replaced, and the value below
  // is treated the same way; otherwise the old one would leak.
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

}  // namespace

void AddBoolChild(DbProperty* parent, const char16_t* name, bool flag) {
  // The value is built from a pointer to a 16-bit word, so the flag is widened first; the address
  // of a bool would be read past its end.
  uint16_t f = flag ? 1 : 0;
  DbValue v(booleanValue, &f, 1);
  AddChild(parent, name, booleanValue, &v);
}

namespace {

// An update: the name it acts on, its kind and the value it brings.
DbProperty* AddUpdate(DbPropertyCollection* updates, const char16_t* name, uint32_t kind) {
  updates->addProperty(name, nullptr, nullptr, unknownValue, 0, nullptr);
  // addProperty appends, so the new update is the last entry. The kinds used below are 1 for list
  // values, 2 for showing a page, 3 for enabling, 6 for replacing a tab and 7 for the advanced
  // tab.
  DbProperty* update = updates->properties[updates->nProperties - 1];
  AddNumberChild(update, u"PropInfo_UpdateMessageType", kind);
  return update;
}

}  // namespace

void AddUiControlType(DbProperty* control, uint32_t type) {
  AddNumberChild(control, u"PropInfo_UiControlType", type);
}

// DbHandleUIPropertyRequest looks an id up in g_uiRequestHandlers, so the id given here needs a
// handler registered under the same number.
void AddRequestHandler(DbProperty* property, uint32_t id) {
  AddNumberChild(property, u"PropInfo_RequestHandler", id);
}

void AddFileBrowseFilter(DbProperty* control, const char16_t* filter) {
  DbValue v(stringValue, const_cast<char16_t*>(filter), 1);
  AddChild(control, u"PropInfo_FileBrowseFilter", stringValue, &v);
}

// Sends a new set of choices for the named control, as one value that holds a list.
void AddListValuesUpdate(DbPropertyCollection* updates, const char16_t* name,
                         const std::vector<std::u16string>& entries) {
  auto list = std::make_unique<DbValueList>();
  // At least one slot is allocated, also for an empty vector. nValues grows only after an entry
  // has been made, so it counts exactly the filled slots: two entries leave it at 2.
  list->values = new DbValue*[entries.size() ? entries.size() : 1]();
  for (const auto& e : entries)
    list->values[list->nValues++] = new DbValue(stringValue, const_cast<char16_t*>(e.c_str()), 1);
  DbValue v(stringValue);
  // The kind has to be changed together with the pointer, because it tells readers of the value
  // that it points to a DbValueList and not to a text. Only then does the unique_ptr give up the
  // list to v.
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


// Here the new content is a whole page, which hangs below PropInfo_UpdateToValue as a child and
// not as its value.
void AddReplaceTabUpdate(DbPropertyCollection* updates, const char16_t* name,
                         const DbProperty* page) {
  DbProperty* update = AddUpdate(updates, name, 6);
  // Put together by hand because the page has to be inside before this property is added to the
  // update; AddChild would add it without children.
  DbProperty to;
  FreeWideString(to.propertyName);
  to.propertyName = CopyWideString(u"PropInfo_UpdateToValue");
  to.dataType = booleanValue;
  to.addChildProperty(page);
  update->addChildProperty(&to);
}

void AddAdvancedTabUpdate(DbPropertyCollection* updates, const char16_t* name) {
  AddBoolChild(AddUpdate(updates, name, 7), u"PropInfo_UpdateToValue", true);
}

// Gives a request handler an empty collection to fill. False means that there is no place for it
// or no memory, and nothing may be added then. The engine's side releases the collection with
// DbFreePropertyCollection.
bool StartUpdates(DbPropertyCollection** updates) {
  if (updates == nullptr) return false;
  *updates = new (std::nothrow) DbPropertyCollection();
  return *updates != nullptr;
}

// Makes a page with its texts from the resources but without controls; PageControls adds their
// container on first use. PropInfo_Tab is present either way: tabFlag decides whether it carries a
// true value or has no type and no value.
std::unique_ptr<DbProperty> NewPage(const char16_t* name, uint32_t label, uint32_t description,
                                    std::u16string_view locale, bool tabFlag) {
  auto page = std::make_unique<DbProperty>();
  FreeWideString(page->propertyName);
  page->propertyName = CopyWideString(name);
  page->localizedName = CopyWideString(GetResourceString(label, locale).c_str());
  page->description = CopyWideString(GetResourceString(description, locale).c_str());
  if (tabFlag)
    AddBoolChild(page.get(), u"PropInfo_Tab", true);
  else
    AddChild(page.get(), u"PropInfo_Tab", unknownValue, nullptr);
  return page;
}

// Returns the collection that holds the page's controls and creates the missing levels, so it can
// be called repeatedly for the same page. The page keeps ownership of the result.
DbPropertyCollection* PageControls(DbProperty* page) {
  DbProperty* group =
      page->childProperties ? page->childProperties->findProperty(u"PropInfo_TabProperties", 1)
                            : nullptr;
  if (group == nullptr) {
    AddChild(page, u"PropInfo_TabProperties", unknownValue, nullptr);
    // AddChild stored a copy, so the group is taken from the end of the page's list, where it was
    // just appended.
    group = page->childProperties->properties[page->childProperties->nProperties - 1];
  }
  if (group->childProperties == nullptr) group->childProperties = new DbPropertyCollection();
  return group->childProperties;
}

// Appends a control and returns the stored property, so that the caller can add a filter, a
// request handler or other children to it. The collection owns it, and the caller must not delete
// it.
DbProperty* AddControl(DbPropertyCollection* controls, const char16_t* name, uint32_t label,
                       std::u16string_view locale, uint32_t type, uint32_t ctl, uint32_t options,
                       const DbValue* value) {
  const std::u16string text = GetResourceString(label, locale);
  controls->addProperty(name, text.c_str(), nullptr, type, options, value);
  DbProperty* control = controls->properties[controls->nProperties - 1];
  AddUiControlType(control, ctl);
  return control;
}

DbProperty* AddTextControl(DbPropertyCollection* controls, const char16_t* name, uint32_t label,
                           std::u16string_view locale, uint32_t ctl, const std::u16string& text) {
  DbValue v(stringValue, const_cast<char16_t*>(text.c_str()), 1);
  return AddControl(controls, name, label, locale, stringValue, ctl, 0, &v);
}

// The flag becomes the control's boolean value, and ctl alone decides how the choice is drawn.
DbProperty* AddChoiceControl(DbPropertyCollection* controls, const char16_t* name,
                             uint32_t label, std::u16string_view locale, bool flag,
                             uint32_t ctl) {
  uint16_t f = flag ? 1 : 0;
  DbValue v(booleanValue, &f, 1);
  return AddControl(controls, name, label, locale, booleanValue, ctl, 0, &v);
}

// The dialog a data source of no kind of its own shows: a server, a user and a password.
int32_t LogonUIHandler::BuildLogonProperties(DbPropertyCollection* target) {
    DbValue caption(stringValue, const_cast<char16_t*>(u"Default Logon"), 1);
    target->addProperty(u"PropInfo_DialogCaption", nullptr, nullptr, stringValue, 0, &caption);
    target->addProperty(u"Connection", nullptr, nullptr, unknownValue, 0, nullptr);
    DbProperty* page = target->properties[target->nProperties - 1];
    AddChild(page, u"PropInfo_Tab", unknownValue, nullptr);
    AddChild(page, u"PropInfo_TabProperties", unknownValue, nullptr);
    // Reads the last child of the page, so PropInfo_TabProperties has to be the child added last;
    // a child added after it would receive the controls instead.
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
    // The fixed names are what RebuildLogonProperties searches for, while only the labels follow
    // the locale. Renaming one here means renaming it there.
    for (const Control& c : list) {
      const std::u16string label = GetResourceString(c.label, locale_);
      controls->addProperty(c.name, label.c_str(), nullptr, stringValue, c.options, nullptr);
    }
    return 0;
}

// Builds a fresh dialog and then carries earlier entries over, so labels and options come from the
// present locale and code, not from the old collection. An empty earlier collection gives the same
// result as a plain build.
int32_t LogonUIHandler::RebuildLogonProperties(const DbPropertyCollection* previous,
                                               DbPropertyCollection* target) {
    if (previous == nullptr) return DbErr_InvalidArgument;
    const int32_t status = BuildLogonProperties(target);
    if (previous->nProperties == 0) return status;
    // Only the server and the user are carried over. The password is left out, so the user has to
    // enter it again.
    for (const char16_t* name : {u"Server", u"User ID"}) {
      const DbProperty* old = previous->findProperty(name, 0);
      DbProperty* now = target->findProperty(name, 0);
      if (old == nullptr || now == nullptr) continue;
      now->dataType = stringValue;
      now->setStringValue(old->getValueAsString().c_str());
      // Adds one option bit to the server field and keeps the bits it already has.
      if (CompareNoCase(name, u"Server") == 0) now->options |= 1;
    }
    return status;
}

// Returns the dialog in a new DbLogonInfo, which the caller releases with DbFreeLogonInfo. The
// earlier logon information is required even for a first logon; an empty property collection in it
// asks for a fresh dialog.
DRIVER_EXPORT int32_t DbFetchLogonUIInfo(DbServerHandle*, DbLogonInfo* previous, const char16_t*,
                                         const char16_t* localeName, DbLogonInfo** logonInfo,
                                         DbErrorInfo**) {
  ExportFrame frame(__FILE__, u"In DbFetchLogonUIInfo()", u"Leaving DbFetchLogonUIInfo()");
  if (logonInfo == nullptr) return DbErr_InvalidArgument;
  *logonInfo = nullptr;
  if (previous == nullptr || previous->logonProperties == nullptr) return DbErr_InvalidArgument;
  try {
    *logonInfo = new DbLogonInfo();
    XMLLogonUIHandler handler(&g_uiRequestHandlers, localeName ? localeName : u"");
    if (previous->logonProperties->nProperties > 0) {
      // Set before the handler runs, so that code called while the dialog is being built can
      // already see which case it is in.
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

// Passes a user action to the handler registered under the id and returns that handler's status
// unchanged. The handler reads the dialog's present values and may answer with a collection of
// updates.
DRIVER_EXPORT int32_t DbHandleUIPropertyRequest(void*, uint32_t handlerId, const char16_t* message,
                                                void*, void*, DbPropertyCollection* values,
                                                DbPropertyCollection** updates,
                                                DbErrorInfo** errorInfo) {
  ExportFrame frame(__FILE__, u"In DbHandleUIPropertyRequest()",
                    u"Leaving DbHandleUIPropertyRequest()");
  DbUIRequestHandler* handler = nullptr;
  // The map's key is signed, hence the cast. An unknown id and an id registered with a null
  // handler are refused alike.
  if (!g_uiRequestHandlers.find(static_cast<int32_t>(handlerId), handler) || handler == nullptr)
    return DbErr_InvalidArgument;
  return handler->HandleRequest(message, values, updates, errorInfo);
}
