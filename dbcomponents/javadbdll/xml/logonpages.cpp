// The pages of the XML logon dialog, the handlers of its radio buttons, check box and schema
// page, and the rebuild of the dialog from an earlier logon.
#include <new>

#include "javaconfig.h"
#include "logondialog.h"
#include "resdllmanager.h"

namespace {

// Builds the XML logon dialog as a tree of pages and controls, and answers the requests its
// controls send while the user works in it. BuildLogonProperties makes the pages and ties handlers
// to controls through the map. Each handler reads the current values and returns a list of updates
// that enable controls or show, hide or replace pages. RebuildLogonProperties builds the same
// dialog first, then has the schema handler fill its page, clears the defaults and puts the
// earlier values back. Controls are found by name throughout, so a name has to be spelled alike
// wherever it is used.
const char16_t kPagesTabGroup[] = u"PropInfo_TabProperties";
const char16_t kSchemaPage[] = u"Page Schema Type";
const char16_t kUseHttpSchema[] = u"Use Http(s) Schema ";  // the trailing blank is the name's

// The controls that hold a choice; a reset gives them false rather than no value.
constexpr const char16_t* kChoiceControls[] = {
    u"Specify Schema",       u"Use Local DataSource", u"Use Http(s) DataSource",
    u"Use WebService DataSource", u"Use Local Schema", kUseHttpSchema,
    u"Use Local WebService", u"Use Http(s) WebService"};

bool IsChoice(std::u16string_view name) {
  for (const char16_t* c : kChoiceControls)
    if (name == c) return true;
  return false;
}

// A missing collection counts as a cleared flag, so handlers can pass on a null current list.
bool Flag(const DbPropertyCollection* c, const char16_t* name) {
  return c != nullptr && GetBoolFromDbProperty(c->findProperty(name, 0)) != 0;
}

// The type is set to boolean before the value, so the control ends up as a boolean whatever it
// held before. A name the dialog lacks is passed over, since not every choice exists in every
// state of the dialog.
void SetChoice(DbPropertyCollection* dialog, const char16_t* name, bool flag) {
  DbProperty* control = dialog->findProperty(name, 0);
  if (control == nullptr) return;
  control->dataType = booleanValue;
  control->setBoolValue(flag ? 1 : 0);
}

// The unique_ptr still owns the page here and frees it on return. Controls and handlers must
// therefore be attached before this call, and neither the page nor its control list may be used
// after it.
void AddPage(DbPropertyCollection* target, std::unique_ptr<DbProperty> page) {
  target->addProperty(page.get());
}

// Used alike by the three security pages. The user name goes in before the password, and just the
// password control gets the extra last argument.
void AddCredentials(DbProperty* page, std::u16string_view locale, const char16_t* user,
                    uint32_t userLabel, const char16_t* password, uint32_t passwordLabel) {
  DbPropertyCollection* controls = PageControls(page);
  AddControl(controls, user, userLabel, locale, stringValue, 1);
  AddControl(controls, password, passwordLabel, locale, stringValue, 1, 8);
}

// Every page after the first except "Http(s) Parameters", which XMLRadioRequestHandler shows or
// hides itself. A new page that depends on the data source has to be added here, or it stays
// visible when the source changes.
const char16_t* const kHiddenPages[] = {
    u"Page XML Http(s) URL Security", kSchemaPage, u"Page Schema Http(s) URL Security",
    u"Page WebService Location", u"Page WebService Http(s) Security",
    u"Page WebService Port Method"};

// Nothing is hidden at once; one hide update per page is added to the list. Callers add their show
// updates for the same pages afterwards, so this has to come first.
bool HideAllPagesButFirst(DbPropertyCollection* updates) {
  for (const char16_t* page : kHiddenPages) AddShowPageUpdate(updates, page, false);
  return true;
}

bool ShowWebServicePages(DbPropertyCollection* updates) {
  AddShowPageUpdate(updates, u"Page WebService Location", true);
  // Stays hidden at this point; WebServiceRadioRequestHandler shows it once an HTTP location is
  // chosen on the location page.
  AddShowPageUpdate(updates, u"Page WebService Http(s) Security", false);
  AddShowPageUpdate(updates, u"Page WebService Port Method", true);
  return true;
}

// A location property also selects the choices that lead to it.
struct ImpliedChoice {
  // The name of the location is compared exactly with the name of the restored property. The
  // second choice is null where one radio button is enough, as for the two XML data locations.
  const char16_t* location;
  const char16_t* first;
  const char16_t* second;
} const kImpliedChoices[] = {
    {u"Local XML File", u"Use Local DataSource", nullptr},
    {u"Http(s) XML URL", u"Use Http(s) DataSource", nullptr},
    {u"Local Schema File", u"Use Local Schema", u"Specify Schema"},
    {u"Http(s) Schema URL", kUseHttpSchema, u"Specify Schema"},
    {u"Local WebService File", u"Use Local WebService", u"Use WebService DataSource"},
    {u"Http WebService URL", u"Use Http(s) WebService", u"Use WebService DataSource"},
};

// Brings one control back to an unset state without removing it from its page. A control that
// isn't in the dialog is ignored.
void ResetControlValue(const char16_t* name, DbPropertyCollection* dialog) {
  DbProperty* control = dialog->findProperty(name, 0);
  if (control == nullptr) return;
  // A choice must always answer true or false, so it gets an explicit 0 and leaves before its
  // value object would be replaced.
  if (IsChoice(control->propertyName)) {
    control->dataType = booleanValue;
    control->setBoolValue(0);
    return;
  }
  // The old value is owned by the control and is freed before the pointer is overwritten. The new
  // one has the control's own type and no content.
  delete control->value;
  control->value = new DbValue(control->dataType);
}

// Clears what BuildLogonProperties preselected. Without it an earlier logon over HTTP would find
// "Use Local DataSource" still on, and two radio buttons of one group would be set after the
// restore.
void ResetAllControlValues(DbPropertyCollection* dialog, const DbPropertyCollection* previous) {
  for (const char16_t* n :
       {u"Use Local DataSource", u"Use Http(s) DataSource", u"Use WebService DataSource"})
    ResetControlValue(n, dialog);
  // Just the group that belongs to the earlier source is cleared: the web-service pair for a web
  // service, otherwise the schema pair. The other pair keeps the selection it was built with.
  if (GetXmlSourceKind(previous) == XMLDataSourceType_FromWebService) {
    ResetControlValue(u"Use Local WebService", dialog);
    ResetControlValue(u"Use Http(s) WebService", dialog);
  } else {
    ResetControlValue(u"Use Local Schema", dialog);
    ResetControlValue(kUseHttpSchema, dialog);
  }
  for (const char16_t* n :
       {u"Local XML File", u"Http(s) XML URL", u"Local Schema File", u"Http(s) Schema URL",
        u"Local WebService File", u"Http WebService URL", u"UserID Http(s) XML",
        u"Password Http(s) XML", u"UserID Http(s) Schema", u"Password Http(s) Schema",
        u"UserID Http(s) WebService", u"Password Http(s) WebService"})
    ResetControlValue(n, dialog);
}

// Puts one earlier value into the control of the same name. A property without a control goes to
// the unmatched list and selects nothing, because the function returns before the implied choices
// are looked at.
void RestoreControlValue(const DbProperty* previous, DbPropertyCollection* dialog,
                         DbPropertyCollection* unmatched) {
  DbProperty* control = dialog->findProperty(previous->propertyName, 0);
  if (control == nullptr) {
    unmatched->addProperty(previous);
    return;
  }
  // Controls with the lowest option bit set keep their present value, and so does a control whose
  // earlier property has no single value.
  if ((control->options & 1u) == 0 && previous->value != nullptr &&
      previous->value->hasSingleValue()) {
    // The control's type decides, not the type of the earlier value, so a boolean stored in
    // another form is converted to 0 or 1 and everything else is carried over as text.
    if (control->dataType == booleanValue) {
      control->setBoolValue(GetBoolFromDbProperty(previous) != 0 ? 1 : 0);
    } else {
      control->setStringValue(previous->getValueAsString().c_str());
    }
  }
  // An earlier logon may hold a location without the buttons that lead to it. "Http(s) Schema
  // URL", for instance, turns on both the HTTP schema button and "Specify Schema", so that the
  // page with the URL can be reached.
  const std::u16string_view name = previous->propertyName;
  for (const ImpliedChoice& c : kImpliedChoices) {
    if (name != c.location) continue;
    SetChoice(dialog, c.first, true);
    if (c.second != nullptr) SetChoice(dialog, c.second, true);
  }
}

}  // namespace

uint32_t GetXmlSourceKind(const DbPropertyCollection* values) { return DataSourceType(values); }
// The schema handlers read 0 as a local file and 1 as an HTTP URL; GetWebServiceSourceKind is read
// the same way.
uint32_t GetSchemaSourceKind(const DbPropertyCollection* values) {
  return SchemaLocationType(values);
}
uint32_t GetWebServiceSourceKind(const DbPropertyCollection* values) {
  return WebServiceLocationType(values);
}

// ---- The pages -------------------------------------------------------------------------------

int32_t XMLLogonUIHandler::BuildLogonProperties(DbPropertyCollection* target) {
  // The caption goes in first, then the pages in the order the blocks below add them. Each block
  // finishes its page before AddPage gives it up. Handlers are tied to controls through map_, from
  // which RebuildLogonProperties later fetches the one for the schema page.
  const std::u16string caption = GetResourceString(kResDatabaseType, locale_);
  DbValue captionValue(stringValue, const_cast<char16_t*>(caption.c_str()), 1);
  target->addProperty(u"PropInfo_DialogCaption", nullptr, nullptr, stringValue, 0, &captionValue);

  {  // Where the XML data comes from.
    auto page = NewPage(u"Page XML DataSource Type", 36, 37, locale_, true);
    DbPropertyCollection* c = PageControls(page.get());
    AttachHandler<XMLRadioRequestHandler>(
        AddChoiceControl(c, u"Use Local DataSource", 21, locale_, true), map_, locale_);
    // A path from the ini settings is offered as the initial text. When none is set the control is
    // created without a value, rather than with an empty text.
    DbProperty* local = g_iniHelper.XMLLocalURL.empty()
                            ? AddControl(c, u"Local XML File", 29, locale_, stringValue, 7)
                            : AddTextControl(c, u"Local XML File", 29, locale_, 7,
                                             g_iniHelper.XMLLocalURL);
    AddFileBrowseFilter(local, GetResourceString(16, locale_).c_str());
    AttachHandler<XMLRadioRequestHandler>(
        AddChoiceControl(c, u"Use Http(s) DataSource", 22, locale_, false), map_, locale_);
    AddControl(c, u"Http(s) XML URL", 30, locale_, stringValue, 1);
    // Preselected, like the local data source. It has a handler of its own because ticking it
    // affects the schema page alone, whereas the radio buttons rearrange all pages.
    DbProperty* specify = AddChoiceControl(c, u"Specify Schema", 26, locale_, true, 6);
    AttachHandler<XMLCheckBoxRequestHandler>(specify, map_, locale_);
    AttachHandler<XMLRadioRequestHandler>(
        AddChoiceControl(c, u"Use WebService DataSource", 24, locale_, false), map_, locale_);
    AddPage(target, std::move(page));
  }
  {
    auto page = NewPage(u"Page XML Http(s) URL Security", 38, 39, locale_, true);
    AddCredentials(page.get(), locale_, u"UserID Http(s) XML", 46, u"Password Http(s) XML", 47);
    AddPage(target, std::move(page));
  }
  {  // The schema page's controls come from its handler, which knows the current choices.
    auto page = NewPage(kSchemaPage, 40, 41, locale_, true);
    // Just the handler is attached here, so the page has no radio buttons or paths until a request
    // runs SchemaTabCreationRequestHandler.
    AttachHandler<SchemaTabCreationRequestHandler>(page.get(), map_, locale_);
    AddPage(target, std::move(page));
  }
  {
    auto page = NewPage(u"Page Schema Http(s) URL Security", 42, 43, locale_, true);
    AddCredentials(page.get(), locale_, u"UserID Http(s) Schema", 65, u"Password Http(s) Schema",
                   66);
    AddPage(target, std::move(page));
  }
  {
    auto page = NewPage(u"Page WebService Location", 50, 51, locale_, true);
    DbPropertyCollection* c = PageControls(page.get());
    AttachHandler<WebServiceRadioRequestHandler>(
        AddChoiceControl(c, u"Use Local WebService", 69, locale_, true), map_, locale_);
    AddFileBrowseFilter(AddControl(c, u"Local WebService File", 61, locale_, stringValue, 7),
                        GetResourceString(18, locale_).c_str());
    AttachHandler<WebServiceRadioRequestHandler>(
        AddControl(c, u"Use Http(s) WebService", 70, locale_, booleanValue, 12), map_, locale_);
    AddControl(c, u"Http WebService URL", 62, locale_, stringValue, 1);
    AddPage(target, std::move(page));
  }
  {
    auto page = NewPage(u"Page WebService Http(s) Security", 52, 53, locale_, true);
    AddCredentials(page.get(), locale_, u"UserID Http(s) WebService", 68,
                   u"Password Http(s) WebService", 67);
    AddPage(target, std::move(page));
  }
  {
    auto page = NewPage(u"Page WebService Port Method", 54, 55, locale_, true);
    AttachHandler<WSTabCreateRequestHandler>(page.get(), map_, locale_);
    AddPage(target, std::move(page));
  }
  {  // The advanced page: no "PropInfo_Tab", its own mark instead.
    auto page = std::make_unique<DbProperty>();
    // The name made by the constructor is released first, because the next line overwrites the
    // pointer.
    FreeWideString(page->propertyName);
    page->propertyName = CopyWideString(u"Http(s) Parameters");
    page->localizedName = CopyWideString(GetResourceString(48, locale_).c_str());
    page->description = CopyWideString(GetResourceString(49, locale_).c_str());
    AddBoolChild(page.get(), u"PropInfo_AdvanceTab", true);
    AttachHandler<AdvancedTabRequestHandler>(page.get(), map_, locale_);
    AddPage(target, std::move(page));
  }
  return DbErr_NoError;
}

// Builds the dialog anew and fills it from an earlier logon. A null list is refused. An empty one
// builds no pages and adds just the active page mark, while a failure in BuildLogonProperties is
// returned before anything is restored.
int32_t XMLLogonUIHandler::RebuildLogonProperties(const DbPropertyCollection* previous,
                                                  DbPropertyCollection* target) {
  if (previous == nullptr) return DbErr_InvalidArgument;
  // The previous values as one flat list, whether stored as a dialog or as a plain list.
  DbPropertyCollection flat;
  // For a stored dialog the controls are collected from the tab groups of all pages. If that finds
  // nothing, the list is taken to be plain and copied as it is. All later steps work on this list,
  // so they needn't know which form they were given.
  previous->mergeChildrenOf(&flat, kPagesTabGroup);
  if (flat.nProperties == 0) flat.addAll(previous);

  if (previous->nProperties > 0) {
    if (const int32_t status = BuildLogonProperties(target)) return status;

    // The schema page has no controls yet, so its handler is called directly, as if the dialog had
    // asked for the page. Without this the earlier schema path and buttons would find no control
    // and end up as unmatched.
    DbProperty* schemaPage = target->findProperty(kSchemaPage, 1);
    const DbProperty* idProperty =
        schemaPage && schemaPage->childProperties
            ? schemaPage->childProperties->findProperty(u"PropInfo_RequestHandler", 1)
            : nullptr;
    DbUIRequestHandler* handler = nullptr;
    // The handler id is stored as an unsigned number in the property's value. A missing id or an
    // id unknown to the map skips the step and leaves the schema page without controls.
    if (idProperty != nullptr && idProperty->value != nullptr &&
        map_->find(static_cast<int32_t>(*static_cast<const uint32_t*>(idProperty->value->value)),
                   handler)) {
      DbPropertyCollection* updates = nullptr;
      DbErrorInfo* error = nullptr;
      // The flat list stands in for the current dialog values. Success is judged by the updates
      // that come back, not by the returned status, and any error details are freed and dropped.
      handler->HandleRequest(nullptr, &flat, &updates, &error);
      DbFreeErrorInfo(error);
      const DbProperty* to =
          updates != nullptr ? updates->findProperty(u"PropInfo_UpdateToValue", 0) : nullptr;
      for (uint32_t i = 0; to != nullptr && to->childProperties != nullptr &&
                           i < to->childProperties->nProperties;
           ++i) {
        const DbProperty* built = to->childProperties->properties[i];
        // Of the properties in the update just those marked as a tab are pages; the rest are
        // skipped.
        if (built->childProperties == nullptr ||
            built->childProperties->findProperty(u"PropInfo_Tab", 1) == nullptr)
          continue;
        const DbProperty* group = built->childProperties->findProperty(kPagesTabGroup, 1);
        DB_ASSERT(group != NULL);
        // Just the group of controls is added to the page that already stands in the target, so
        // that page keeps its place and its handler.
        if (group != nullptr) schemaPage->addChildProperty(group);
      }
      // The group and the properties read above lie inside this tree, so it is deleted only when
      // the loop is done with them.
      delete updates;
    }

    // Has to run after the schema page got its controls, or they would be missed, and before the
    // restore, which would otherwise be wiped out.
    ResetAllControlValues(target, &flat);
    // Runs ahead of the loop, so whatever it takes out of the list is neither restored nor kept as
    // unmatched.
    RemovePreQEProp(&flat);
    // Gathered apart and put in place at once: other engine threads read the list meanwhile.
    DbPropertyCollection unmatched;
    for (uint32_t i = 0; i < flat.nProperties; ++i)
      RestoreControlValue(flat.properties[i], target, &unmatched);
    std::lock_guard<std::mutex> lock(g_logonDialogMutex);
    g_unmatchedLogonProperties.clear();
    g_unmatchedLogonProperties.addAll(&unmatched);
  }
  // The dialog opens on the first page, whichever page was active before.
  uint32_t first = 0;
  DbValue active(int32uValue, &first, 1);
  target->addProperty(u"PropInfo_ActivePage", nullptr, nullptr, int32uValue, 0, &active);
  return DbErr_NoError;
}

// ---- The handlers of page 1, the schema page and the web-service location page ---------------

int32_t XMLRadioRequestHandler::HandleRequest(const char16_t*, const DbPropertyCollection* current,
                                              DbPropertyCollection** updates, DbErrorInfo**) {
  // Works out the whole page layout from the selected data source. With HTTP chosen and "Specify
  // Schema" ticked, the URL field is enabled, the XML security, schema and parameter pages are
  // shown, and the local file field and the web-service pages are off.
  if (!StartUpdates(updates)) return DbErr_OutOfMemory;
  DbPropertyCollection* u = *updates;
  const uint32_t k = GetXmlSourceKind(current);
  AddEnableUpdate(u, u"Local XML File", k == XMLDataSourceType_FromLocal);
  AddEnableUpdate(u, u"Http(s) XML URL", k == XMLDataSourceType_FromHttp);
  // A web service leaves no separate schema to choose, so the check box is disabled for it; its
  // own pages take the place of the schema page.
  AddEnableUpdate(u, u"Specify Schema", k != XMLDataSourceType_FromWebService);
  AddShowPageUpdate(u, u"Http(s) Parameters", k == XMLDataSourceType_FromHttp);
  // Starts from a known state, so each branch below only has to name the pages it wants. Moved
  // further down, these updates would follow the show updates and contradict them.
  HideAllPagesButFirst(u);
  if (k == XMLDataSourceType_FromWebService) {
    ShowWebServicePages(u);
    // Leaves before the schema page could be shown again, since "Specify Schema" may still be
    // ticked though it is disabled.
    return DbErr_NoError;
  }
  AddShowPageUpdate(u, u"Page XML Http(s) URL Security", k == XMLDataSourceType_FromHttp);
  AddShowPageUpdate(u, kSchemaPage, Flag(current, u"Specify Schema"));
  // Off until SchemaRadioRequestHandler finds an HTTP schema chosen on the schema page.
  AddShowPageUpdate(u, u"Page Schema Http(s) URL Security", false);
  return DbErr_NoError;
}

// Shows or hides the schema page to match the check box and leaves every other page as it is.
int32_t XMLCheckBoxRequestHandler::HandleRequest(const char16_t*,
                                                 const DbPropertyCollection* current,
                                                 DbPropertyCollection** updates, DbErrorInfo**) {
  if (!StartUpdates(updates)) return DbErr_OutOfMemory;
  AddShowPageUpdate(*updates, kSchemaPage, Flag(current, u"Specify Schema"));
  return DbErr_NoError;
}

// Keeps one of the two location fields enabled. Kind 0 enables the file and hides the security
// page; kind 1 enables the URL and shows it; any other kind disables both fields.
int32_t SchemaRadioRequestHandler::HandleRequest(const char16_t*,
                                                 const DbPropertyCollection* current,
                                                 DbPropertyCollection** updates, DbErrorInfo**) {
  if (!StartUpdates(updates)) return DbErr_OutOfMemory;
  const uint32_t k = GetSchemaSourceKind(current);
  AddEnableUpdate(*updates, u"Local Schema File", k == 0);
  AddEnableUpdate(*updates, u"Http(s) Schema URL", k == 1);
  AddShowPageUpdate(*updates, u"Page Schema Http(s) URL Security", k == 1);
  return DbErr_NoError;
}

// The counterpart of SchemaRadioRequestHandler for the location page: kind 1 enables the URL and
// shows the security page that ShowWebServicePages had hidden.
int32_t WebServiceRadioRequestHandler::HandleRequest(const char16_t*,
                                                     const DbPropertyCollection* current,
                                                     DbPropertyCollection** updates,
                                                     DbErrorInfo**) {
  if (!StartUpdates(updates)) return DbErr_OutOfMemory;
  const uint32_t k = GetWebServiceSourceKind(current);
  AddEnableUpdate(*updates, u"Local WebService File", k == 0);
  AddEnableUpdate(*updates, u"Http WebService URL", k == 1);
  AddShowPageUpdate(*updates, u"Page WebService Http(s) Security", k == 1);
  return DbErr_NoError;
}

// Makes a complete new schema page and sends it as a replacement for the present one. It serves
// the open dialog and also RebuildLogonProperties, which takes the controls out of the update.
int32_t SchemaTabCreationRequestHandler::HandleRequest(const char16_t*,
                                                       const DbPropertyCollection* current,
                                                       DbPropertyCollection** updates,
                                                       DbErrorInfo**) {
  if (!StartUpdates(updates)) return DbErr_OutOfMemory;
  auto page = NewPage(kSchemaPage, 40, 41, localeName_, true);
  // Default for a user who hasn't chosen yet: the schema is expected where the data is, so HTTP
  // data suggests an HTTP schema and anything else a local file.
  const bool http = Flag(current, u"Use Http(s) DataSource");
  bool localFlag = false;
  bool httpFlag = false;
  std::u16string localPath;
  std::u16string url;
  auto has = [&](const char16_t* name) {
    return current != nullptr && current->findProperty(name, 0) != nullptr;
  };
  // During a rebuild the kind and the location come from the earlier logon, and the ini defaults
  // aren't consulted. The location goes into the file field for kind 0 and into the URL field
  // otherwise.
  if (g_rebuildingLogonDialog == 1) {
    std::u16string location;
    uint32_t k = 0;
    GetAndCheckScheamFile(current, location, k);
    localFlag = k == 0;
    httpFlag = k == 1;
    (localFlag ? localPath : url) = location;
  } else {
    // A choice already present in the dialog wins over the default, even if it is false. Presence
    // and value are tested apart because Flag gives false for both a missing and a cleared choice.
    localFlag = has(u"Use Local Schema") ? Flag(current, u"Use Local Schema") : !http;
    httpFlag = has(kUseHttpSchema) ? Flag(current, kUseHttpSchema) : http;
    if (httpFlag) {
      // Again presence decides: a field the user emptied stays empty and doesn't fall back to the
      // ini setting. Just the field of the selected kind gets a text.
      url = has(u"Http(s) Schema URL") ? GetStringValueByProperty(current, u"Http(s) Schema URL")
                                       : g_iniHelper.SchemaHttpURL;
    } else {
      localPath = has(u"Local Schema File")
                      ? GetStringValueByProperty(current, u"Local Schema File")
                      : g_iniHelper.SchemaLocalURL;
    }
  }
  DbPropertyCollection* c = PageControls(page.get());
  AttachHandler<SchemaRadioRequestHandler>(
      AddChoiceControl(c, u"Use Local Schema", 63, localeName_, localFlag), map_, localeName_);
  AddFileBrowseFilter(AddTextControl(c, u"Local Schema File", 44, localeName_, 7, localPath),
                      GetResourceString(17, localeName_).c_str());
  AttachHandler<SchemaRadioRequestHandler>(
      AddChoiceControl(c, kUseHttpSchema, 64, localeName_, httpFlag), map_, localeName_);
  AddTextControl(c, u"Http(s) Schema URL", 45, localeName_, 1, url);
  // Has to come after all controls are in place; the page itself is freed when this function
  // returns.
  AddReplaceTabUpdate(*updates, kSchemaPage, page.get());
  return DbErr_NoError;
}
