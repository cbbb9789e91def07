// The pages of the logon dialog filled at run time: the web service's service, port and method
// lists, asked of the data server, and the HTTP parameters of an http(s) source.
#include <algorithm>
#include <new>

#include "logondialog.h"
#include "morlib.h"
#include "resdllmanager.h"

namespace {

// Used both to build the page and to name the tab in the replace-tab update, so the two uses have
// to agree.
const char16_t kPortMethodPage[] = u"Page WebService Port Method";
// Indexed by depth: 0 services, 1 ports, 2 methods. The request names in HandleListRequest follow
// the same order, so an entry moved here must move there too. The names also serve as property
// names when selections are read or carried over.
const char16_t* const kLists[] = {u"List Services", u"List Ports", u"List Methods"};

// The request text of a list: the server type, the web-service items, then the service and the
// port the list depends on.
std::u16string ListRequest(const DbPropertyCollection* current, const std::u16string* service,
                           const std::u16string* port) {
  std::u16string parameters;
  BuildWebServiceParameters(current, parameters);
  std::u16string text = u"JavaServerType=XML";
  text += kItemEnd;
  text += parameters;
  // A null pointer leaves the item out, while an empty string still sends "Service=" with no
  // value. For service S and port P the text ends with "Service=S" and "Port=P", each closed by
  // kItemEnd.
  if (service != nullptr) text += u"Service=" + *service + kItemEnd;
  if (port != nullptr) text += u"Port=" + *port + kItemEnd;
  return text;
}

// Asks the data server for a list; the names come back in the server's order. A remote
// failure answers 202 with the error chain in `error`.
int32_t RemoteList(const char16_t* request, const std::u16string& text,
                   const std::u16string& locale, std::vector<std::u16string>& names,
                   DbErrorInfo** error) {
  // Cleared before the call, so a failed request leaves an empty list rather than the names of an
  // earlier one.
  names.clear();
  CORBA::WString_var reply;
  zdb::DbErrorInfo_var record;
  try {
    CORBA::WString_var busRequest = objectbus::ToBusText(request);
    CORBA::WString_var busText = objectbus::ToBusText(text);
    CORBA::WString_var busEmpty = objectbus::ToBusText(u"");
    CORBA::WString_var busLocale = objectbus::ToBusText(locale);
    CallJavaServer(
        [&](ZUV::ZUVjavaserver::JavaServer_ptr s, zdb::DbErrorInfo_out e) {
          return s->DbHandleUIPropertyRequest(0xFFFFFFFFu, 0xFFFFFFFFu, busRequest.in(),
                                              busText.in(), busEmpty.in(), busLocale.in(),
                                              reply.out(), e);
        },
        record);
  } catch (const std::bad_alloc&) {
    return DbErr_OutOfMemory;
  }
  // The record may be null after the call, so the pointer is tested before errCode is read; a
  // record with code 0 also counts as success.
  if (record.operator->() != nullptr && record->errCode != 0) {
    const ErrorArray errors = PushError(objectbus::FromBusText(record->errmsg.in()),
                                        static_cast<int32_t>(record->nativeCode));
    LogErrorArray(errors);
    return ErrorArrayToErrorInfo(error, DbErr_LogonFailed, errors, locale);
  }
  std::u16string answer = objectbus::FromBusText(reply.in());
  // Each name ends with kItemEnd. Writing that as "|", the reply "A|B|" gives A, then B, and stops
  // when no terminator is left. Text after the last terminator is not taken as a name, and an
  // empty reply gives an empty list with success.
  for (size_t end = answer.find(kItemEnd); end != std::u16string::npos;
       end = answer.find(kItemEnd)) {
    names.push_back(answer.substr(0, end));
    // The extra 1 removes the terminator as well. Without it the next search would find the same
    // terminator at position 0 and the loop would never end.
    answer.erase(0, end + 1);
  }
  return DbErr_NoError;
}

// The first name of a list in sorted order, or empty.
int32_t FetchFirst(const char16_t* request, const std::u16string& text,
                   const std::u16string& locale, std::u16string& first, DbErrorInfo** error) {
  std::vector<std::u16string> names;
  if (const int32_t status = RemoteList(request, text, locale, names, error)) return status;
  // The order ignores case, so "alpha" comes before "Port", which a plain comparison of character
  // codes would reverse. Only this default choice is sorted; HandleListRequest passes the names on
  // in the server's order.
  std::sort(names.begin(), names.end(), [](const std::u16string& a, const std::u16string& b) {
    return Morlib206::compareNoCase(a, b) < 0;
  });
  // An empty list is not an error: the name becomes empty, and the fetches that depend on it then
  // skip their requests.
  first = names.empty() ? std::u16string() : names.front();
  return DbErr_NoError;
}

// Services depend on no other list, so the request carries only the web-service items.
int32_t FetchFirstService(const DbPropertyCollection* c, const std::u16string& locale,
                          std::u16string& service, DbErrorInfo** error) {
  return FetchFirst(u"WEBSERVICES", ListRequest(c, nullptr, nullptr), locale, service, error);
}

int32_t FetchFirstPort(const DbPropertyCollection* c, const std::u16string& locale,
                       const std::u16string& service, std::u16string& port, DbErrorInfo** error) {
  // Without a service there is nothing to ask about; this returns success and leaves `port` as the
  // caller set it.
  if (service.empty()) return DbErr_NoError;
  return FetchFirst(u"PORTS", ListRequest(c, &service, nullptr), locale, port, error);
}

int32_t FetchFirstMethod(const DbPropertyCollection* c, const std::u16string& locale,
                         const std::u16string& service, const std::u16string& port,
                         std::u16string& method, DbErrorInfo** error) {
  // A method list needs both names, so one missing name is enough to skip the call to the server.
  if (service.empty() || port.empty()) return DbErr_NoError;
  return FetchFirst(u"METHODS", ListRequest(c, &service, &port), locale, method, error);
}

// One drop-down list handler: the list named `list`, asked with `request`.
int32_t HandleListRequest(const char16_t* message, const DbPropertyCollection* current,
                          DbPropertyCollection** updates, DbErrorInfo** error,
                          const std::u16string& locale, int depth) {
  if (message == nullptr) return DbErr_InvalidArgument;
  // Other messages succeed without creating an update collection or contacting the server; the
  // list is fetched only when the user opens it.
  if (std::u16string_view(message) != u"UI_Message_DropDown") return DbErr_NoError;
  if (!StartUpdates(updates)) return DbErr_OutOfMemory;
  const std::u16string service = GetStringValueByProperty(current, u"List Services");
  const std::u16string port = GetStringValueByProperty(current, u"List Ports");
  static const char16_t* const requests[] = {u"WEBSERVICES", u"PORTS", u"METHODS"};
  // Depth decides how much of the current selection is sent: 0 sends neither name, 1 the service,
  // 2 the service and the port.
  const std::u16string text = ListRequest(current, depth >= 1 ? &service : nullptr,
                                          depth >= 2 ? &port : nullptr);
  std::vector<std::u16string> names;
  if (const int32_t status = RemoteList(requests[depth], text, locale, names, error))
    return status;
  AddListValuesUpdate(*updates, kLists[depth], names);
  return DbErr_NoError;
}

// The replace-tab update, but with the lists keeping the choices the dialog holds now.
void AddReplaceTabKeepingSelections(DbPropertyCollection* updates, const char16_t* name,
                                    const DbProperty* page, const DbPropertyCollection* current) {
  DbProperty copy(*page);
  // With no current properties the page goes out with the values it was built with.
  if (current != nullptr && current->nProperties > 0 && copy.childProperties != nullptr) {
    for (const char16_t* list : kLists) {
      const DbProperty* chosen = current->findProperty(list, 0);
      DbProperty* control = copy.childProperties->findProperty(list, 0);
      // A choice is carried over only when both the dialog and the new page have the list; it
      // replaces the first name fetched as default.
      if (chosen != nullptr && control != nullptr)
        control->setStringValue(chosen->getValueAsString().c_str());
    }
  }
  AddReplaceTabUpdate(updates, name, &copy);
}

}  // namespace

// Depth 0: lists the services, whatever is selected in the dialog.
int32_t WSServiceListRequestHandler::HandleRequest(const char16_t* message,
                                                   const DbPropertyCollection* current,
                                                   DbPropertyCollection** updates,
                                                   DbErrorInfo** error) {
  return HandleListRequest(message, current, updates, error, localeName_, 0);
}

// Depth 1: lists the ports of the service now selected.
int32_t WSPortListRequestHandler::HandleRequest(const char16_t* message,
                                                const DbPropertyCollection* current,
                                                DbPropertyCollection** updates,
                                                DbErrorInfo** error) {
  return HandleListRequest(message, current, updates, error, localeName_, 1);
}

// Depth 2: lists the methods of the service and port now selected.
int32_t WSMethodListRequestHandler::HandleRequest(const char16_t* message,
                                                  const DbPropertyCollection* current,
                                                  DbPropertyCollection** updates,
                                                  DbErrorInfo** error) {
  return HandleListRequest(message, current, updates, error, localeName_, 2);
}

// Builds the page with the first service, port and method as defaults, attaches a handler to each
// list for later drop-downs, then decides whether the user's earlier choices survive by comparing
// the web-service parameters with those of the previous call.
int32_t WSTabCreateRequestHandler::HandleRequest(const char16_t*,
                                                 const DbPropertyCollection* current,
                                                 DbPropertyCollection** updates,
                                                 DbErrorInfo** error) {
  if (!StartUpdates(updates)) return DbErr_OutOfMemory;
  auto page = NewPage(kPortMethodPage, 54, 55, localeName_, false);
  // A failed fetch leaves its name empty, and the lists after it are not asked.
  std::u16string service, port, method;
  // The order matters, as each call uses the names found before it. The statuses are not checked,
  // so the page is still built when the server gives no answer.
  FetchFirstService(current, localeName_, service, error);
  FetchFirstPort(current, localeName_, service, port, error);
  FetchFirstMethod(current, localeName_, service, port, method, error);
  DbPropertyCollection* c = PageControls(page.get());
  AttachHandler<WSServiceListRequestHandler>(
      AddTextControl(c, u"List Services", 58, localeName_, 5, service), map_, localeName_);
  AttachHandler<WSPortListRequestHandler>(
      AddTextControl(c, u"List Ports", 59, localeName_, 5, port), map_, localeName_);
  AttachHandler<WSMethodListRequestHandler>(
      AddTextControl(c, u"List Methods", 60, localeName_, 5, method), map_, localeName_);

  std::u16string parameters;
  if (const int32_t status = BuildWebServiceParameters(current, parameters)) return status;
  bool sameParameters = false;
  {
    // Comparing and storing happen under one lock, so another thread cannot change lastParameters
    // in between. The block ends before the updates are built, which releases the mutex early.
    std::lock_guard<std::mutex> lock(g_logonDialogMutex);
    sameParameters = Morlib206::compareNoCase(parameters, lastParameters) == 0;
    // Stored only after the comparison; the other way round, the parameters would always look
    // unchanged.
    lastParameters = parameters;
  }
  // Choices are kept only for the same, non-empty parameters. Opening the page for source A, then
  // A again, keeps the selected port; going on to source B brings back the defaults, since A's
  // names need not exist there.
  if (current == nullptr || current->nProperties == 0 || parameters.empty() || !sameParameters) {
    AddReplaceTabUpdate(*updates, kPortMethodPage, page.get());
  } else {
    AddReplaceTabKeepingSelections(*updates, kPortMethodPage, page.get(), current);
  }
  return DbErr_NoError;
}

int32_t AdvancedTabRequestHandler::HandleRequest(const char16_t*,
                                                 const DbPropertyCollection* current,
                                                 DbPropertyCollection** updates, DbErrorInfo**) {
  // Checked before the updates are started, because the source kind can only be read from the
  // current properties.
  if (current == nullptr) return DbErr_Unexpected;
  const uint32_t k = GetXmlSourceKind(current);
  if (!StartUpdates(updates)) return DbErr_OutOfMemory;
  AddAdvancedTabUpdate(*updates, u"Http(s) Parameters");
  DbProperty entries;
  // The name set by the constructor is released before the pointer is overwritten, otherwise it
  // would leak.
  FreeWideString(entries.propertyName);
  entries.propertyName = CopyWideString(u"PropInfo_TabProperties");
  entries.childProperties = new DbPropertyCollection();
  // For other source kinds the child collection stays empty but is still sent with the update.
  if (k == XMLDataSourceType_FromHttp) {
    // While the dialog is being rebuilt, the entries come from the saved unmatched logon
    // properties instead of the URL; the lock covers the copying of that shared collection.
    if (g_rebuildingLogonDialog == 1) {
      std::lock_guard<std::mutex> lock(g_logonDialogMutex);
      entries.childProperties->addAll(&g_unmatchedLogonProperties);
    } else {
      const std::u16string url = GetStringValueByProperty(current, u"Http(s) XML URL");
      // Each pair becomes a text property: name "id" with value "5" gives a property "id" holding
      // "5". The loop keeps the returned pairs alive, so the pointers into them stay valid during
      // each addProperty call.
      for (const auto& [name, value] : GetUrlParameters(url)) {
        DbValue v(stringValue, const_cast<char16_t*>(value.c_str()), 1);
        entries.childProperties->addProperty(name.c_str(), name.c_str(), nullptr, stringValue, 0,
                                             &v);
      }
    }
  }
  (*updates)->addProperty(&entries);
  return DbErr_NoError;
}
