/*
 * Plays a report engine against a database driver loaded as a shared library, and records what the
 * driver answers and what it does wrong. RunScenario loads the driver and runs the optional thread
 * hooks around Engine::run, which initialises, logs on, reads the schema, runs a query, logs off
 * and terminates, in that order. Schema needs the server handle from logon, and the query needs
 * the table record and field names from schema. Ownership follows pointers the driver hands out
 * until they go back, so leaks and double frees end up as failures in Run. ReadScenario fills the
 * Scenario from a text file.
 */
#include "enginesim.h"

#include <dlfcn.h>

#include <cstring>
#include <fstream>
#include <memory>
#include <sstream>

#include "plat/globalmem.h"
#include "plat/text.h"
#include "vantadb.h"

namespace enginesim {

// ---- Ownership ---------------------------------------------------------------------------

void Ownership::received(const std::string& kind, const void* p) {
  // Null means nothing was handed out, so callers can pass an output pointer on without testing
  // it.
  if (!p) return;
  // emplace leaves an existing entry alone, so an address returned twice keeps its first kind and
  // the message can name both.
  auto [it, added] = live_.emplace(p, kind);
  if (!added) failures_.push_back(kind + " returned while still alive as " + it->second);
}

// The answer tells the caller whether to go on and call the driver's free export. On false that
// call is left out, so a double free is reported and does not crash the run.
bool Ownership::released(const std::string& kind, const void* p) {
  if (!p) return true;
  auto it = live_.find(p);
  if (it == live_.end()) {
    failures_.push_back(kind + " freed twice or never handed out");
    return false;
  }
  // The entry stays in live_ on a wrong kind, so the same pointer is also listed later as not
  // freed.
  if (it->second != kind) {
    failures_.push_back(it->second + " freed as " + kind);
    return false;
  }
  live_.erase(it);
  return true;
}

std::vector<std::string> Ownership::outstanding() const {
  std::vector<std::string> kinds;
  for (const auto& [p, kind] : live_) kinds.push_back(kind + " not freed");
  return kinds;
}

// ---- Driver ------------------------------------------------------------------------------

Driver::Driver(const std::string& path) {
  // RTLD_NOW makes an unresolved function fail here and not in the middle of a run. RTLD_LOCAL
  // keeps the driver's symbols from resolving references in libraries loaded later.
  module_ = dlopen(path.c_str(), RTLD_NOW | RTLD_LOCAL);
  if (!module_) {
    // dlerror clears its message when read, so it is called once and the result kept.
    const char* e = dlerror();
    error_ = e ? e : "cannot load " + path;
  }
}

// Does not close the module: the driver's code stays mapped unless unload() is called.
Driver::~Driver() = default;

// Clearing the handle turns a second call into a no-op and makes symbol() answer null. Function
// pointers fetched earlier are no longer valid after this.
void Driver::unload() {
  if (module_) dlclose(module_);
  module_ = nullptr;
}

void* Driver::symbol(const char* name) const { return module_ ? dlsym(module_, name) : nullptr; }

// ---- The run -----------------------------------------------------------------------------

namespace {

// Building a std::u16string from a null pointer is undefined, so null becomes empty text.
std::u16string Text(const char16_t* s) { return s ? std::u16string(s) : std::u16string(); }

// The text of a value as the engine would print it.
std::u16string ValueText(const void* buffer, uint32_t type, uint32_t size) {
  if (!buffer) return u"<null>";
  switch (type) {
    case stringValue:
    case memoValue: {
      const auto* s = static_cast<const char16_t*>(buffer);
      // size counts bytes and a UTF-16 unit takes two. The scan stops at a terminator or after
      // size / 2 units, so text without a terminator is not overrun: 8 bytes give at most 4 units.
      size_t n = 0;
      while (n < size / 2 && s[n]) ++n;
      return std::u16string(s, n);
    }
    case int32sValue: {
      int32_t v;
      // Copied out because the buffer need not be aligned for the type; the cases below do the
      // same.
      std::memcpy(&v, buffer, sizeof v);
      return plat::Utf8ToUtf16(std::to_string(v));
    }
    case numberValue: {
      double v;
      std::memcpy(&v, buffer, sizeof v);
      std::ostringstream out;
      // The stream keeps its default of six significant digits, so 1234567.5 prints as
      // 1.23457e+06. Expected rows must be written that way.
      out << v;
      return plat::Utf8ToUtf16(out.str());
    }
    case int32uValue: {
      uint32_t v;
      std::memcpy(&v, buffer, sizeof v);
      return plat::Utf8ToUtf16(std::to_string(v));
    }
    case booleanValue: {
      uint16_t v;
      std::memcpy(&v, buffer, sizeof v);
      return v ? u"true" : u"false";
    }
    case dateValue:
    case datetimeValue: {
      DbDateTime d;
      std::memcpy(&d, buffer, sizeof d);
      int32_t year = 0, month = 0, day = 0;
      if (!d.getDate(year, month, day)) return u"<no date>";
      char text[40];
      // A negative secondsOfDay marks a value without a time, so a datetime may print as a date
      // alone.
      if (type == dateValue || d.secondsOfDay < 0)
        std::snprintf(text, sizeof text, "%04d-%02d-%02d", year, month, day);
      else
        std::snprintf(text, sizeof text, "%04d-%02d-%02d %02d:%02d:%02d", year, month, day,
                      d.hours(), d.minutes(), d.seconds());
      return plat::Utf8ToUtf16(text);
    }
    case blobValue:
      // A global memory handle, not the bytes.
      return plat::Utf8ToUtf16("<" + std::to_string(plat::globalSize(const_cast<void*>(buffer))) + " bytes>");
    default:
      return plat::Utf8ToUtf16("<type " + std::to_string(type) + ">");
  }
}

// One pass through a scenario. It holds references to the driver, scenario and run, which must
// outlive it, and its stages pass their results on through the members at the end.
class Engine {
 public:
  Engine(const Driver& d, const Scenario& s, Run& r) : d_(d), s_(s), r_(r) {}

  void run();

 private:
  // For exports the run cannot do without: a missing one is recorded as a failure. Optional
  // exports are fetched with d_.get directly, and their step is skipped when they are absent. Both
  // ways give null, so callers still test the result.
  template <typename F>
  F need(const char* name) {
    F f = d_.get<F>(name);
    if (!f) fail(std::string("missing export ") + name);
    return f;
  }
  void fail(const std::string& what) { r_.failures.push_back(what); }
  // A recorded failure does more than report: run() starts schema() and query() only while the
  // list is empty. wanted is for calls whose proper answer is not 0, such as reading past the last
  // record.
  bool check(const char* call, int32_t status, int32_t wanted = 0) {
    if (status == wanted) return true;
    fail(std::string(call) + " answered " + std::to_string(status));
    return false;
  }
  // The pointer is struck off before fn runs, and fn is not called if that was refused. Without a
  // free export the pointer is still struck off, so it does not count as a leak.
  template <typename Fn, typename P>
  void free(const std::string& kind, Fn fn, P p) {
    if (p && own_.released(kind, p) && fn) fn(p);
  }

  // Separate from free() because this export takes the number of entries along with the pointer.
  void freeFields(DbFieldInfo** list, uint32_t count) {
    auto freeList = d_.get<DbFreeFieldListFn>("DbFreeFieldList");
    if (list && own_.released("field list", list) && freeList) freeList(count, list);
  }
  void logon();
  void logonProperties(DbPropertyCollection& c) const;
  void driveDialog(const DbPropertyCollection* tree);
  void schema();
  void query();
  std::unique_ptr<DbQueryDefinition> definition();

  const Driver& d_;
  const Scenario& s_;
  Run& r_;
  Ownership own_;
  // Set by logon() and given back in run() through the logoff call.
  DbServerHandle* server_ = nullptr;
  // Filled by schema() and kept until query() is done, because definition() copies its names.
  DbTableInfo* table_ = nullptr;
  // Names read by schema(), used by definition() when the scenario lists no fields.
  std::vector<std::u16string> tableFields_;
};

// Used for the stored dialog, for the values during dialog steps and for the real logon, so the
// driver sees the same names and values in all three.
void Engine::logonProperties(DbPropertyCollection& c) const {
  for (const auto& [name, value] : s_.logon) {
    DbValue v(stringValue);
    v.setSingleValue(stringValue, const_cast<char16_t*>(value.c_str()), 1);
    c.addProperty(name.c_str(), nullptr, nullptr, stringValue, 0, &v);
  }
}

// Each step: the handler id named on the control or page, called with the scenario's logon
// properties as the dialog's values; every update it answers is recorded by target and kind.
void Engine::driveDialog(const DbPropertyCollection* tree) {
  auto handle = need<DbHandleUIPropertyRequestFn>("DbHandleUIPropertyRequest");
  if (!handle || tree == nullptr) return;
  DbPropertyCollection values;
  logonProperties(values);
  DbPropertyCollection built;  // pages a handler built in place of the tree's
  for (const std::u16string& step : s_.dialogSteps) {
    // A step is "target" or "target|message". Without a bar the whole step is the target; an empty
    // message is later sent as UI_Message_Click.
    const size_t bar = step.find(u'|');
    const std::u16string target = step.substr(0, bar);
    const std::u16string message = bar == std::u16string::npos ? u"" : step.substr(bar + 1);
    // Pages built by earlier steps are searched first, so a rebuilt control wins over the one of
    // the same name in the tree. The order of the steps therefore matters.
    const DbProperty* control = built.findProperty(target.c_str(), 0);
    if (control == nullptr) control = tree->findProperty(target.c_str(), 0);
    const DbProperty* id = control != nullptr && control->childProperties != nullptr
                               ? control->childProperties->findProperty(u"PropInfo_RequestHandler", 1)
                               : nullptr;
    // The step is recorded as failed and the next one still runs, though schema and query will
    // then be skipped.
    if (id == nullptr || id->value == nullptr || id->value->value == nullptr) {
      r_.failures.push_back("dialog: no request handler on " + plat::Utf16ToUtf8(target));
      continue;
    }
    DbPropertyCollection* updates = nullptr;
    DbErrorInfo* error = nullptr;
    const int32_t status =
        handle(nullptr, *static_cast<const uint32_t*>(id->value->value),
               message.empty() ? u"UI_Message_Click" : message.c_str(), nullptr, nullptr, &values,
               &updates, &error);
    // Both are registered before the status is looked at, since a call that fails may still hand
    // out memory that has to go back.
    own_.received("property collection", updates);
    own_.received("error info", error);
    check("DbHandleUIPropertyRequest", status);
    for (uint32_t i = 0; updates != nullptr && i < updates->nProperties; ++i) {
      const DbProperty* u = updates->properties[i];
      const DbProperty* kind = u->childProperties != nullptr
                                   ? u->childProperties->findProperty(u"PropInfo_UpdateMessageType", 1)
                                   : nullptr;
      // Gives lines of the form "target: property=3", or without the "=" part when the update
      // carries no message type.
      std::u16string line = target + u": " + u->propertyName;
      if (kind != nullptr && kind->value != nullptr && kind->value->value != nullptr)
        line += u"=" + plat::Utf8ToUtf16(std::to_string(*static_cast<const uint32_t*>(kind->value->value)));
      r_.dialogUpdates.push_back(line);
      const DbProperty* to = u->childProperties != nullptr
                                 ? u->childProperties->findProperty(u"PropInfo_UpdateToValue", 1)
                                 : nullptr;
      // New pages must be taken over here, before updates goes back to the driver below.
      if (to != nullptr && to->childProperties != nullptr) built.addAll(to->childProperties);
    }
    free("property collection", d_.get<DbFreePropertyCollectionFn>("DbFreePropertyCollection"), updates);
    free("error info", d_.get<DbFreeErrorInfoFn>("DbFreeErrorInfo"), error);
  }
}

void Engine::logon() {
  auto fetchUi = d_.get<DbFetchLogonUIInfoFn>("DbFetchLogonUIInfo");
  auto freeLogon = d_.get<DbFreeLogonInfoFn>("DbFreeLogonInfo");
  // A new report shows an empty dialog; a stored one shows its earlier logon.
  auto fetchDialog = [&](DbServerHandle* server, bool stored) {
    DbLogonInfo previous;
    if (stored) logonProperties(*previous.logonProperties);
    DbLogonInfo* dialog = nullptr;
    // A failing status does not end the step: a null dialog passes through the calls below without
    // effect, and one that was returned is still freed.
    check("DbFetchLogonUIInfo", fetchUi(server, &previous, nullptr, s_.locale.c_str(), &dialog, nullptr));
    own_.received("logon info", dialog);
    // The tree belongs to dialog, so the steps have to run before it is freed.
    if (dialog != nullptr && !s_.dialogSteps.empty()) driveDialog(dialog->logonProperties);
    free("logon info", freeLogon, dialog);
  };
  // "before" shows the dialog with the stored logon and no server, "after" puts it off until a
  // server handle exists, and any other value shows an empty dialog first.
  if (fetchUi && s_.storedDialog != "after") fetchDialog(nullptr, s_.storedDialog == "before");
  DbLogonInfo in;
  logonProperties(*in.logonProperties);
  DbLogonInfo* updated = nullptr;
  auto logonServer = need<DbLogonServerFn>("DbLogonServer");
  if (!logonServer) return;
  const int32_t status =
      logonServer(&in, &updated, nullptr, nullptr, s_.locale.c_str(), &server_, nullptr);
  // Recorded whatever the status: run() goes by server_ and not by the answer, so a handle that
  // comes with an error is still logged off.
  own_.received("server handle", server_);
  own_.received("logon info", updated);
  // Freed ahead of the status check, so that the early return does not leave it outstanding.
  free("logon info", freeLogon, updated);
  if (!check("DbLogonServer", status)) return;
  if (fetchUi && s_.storedDialog == "after") fetchDialog(server_, true);

  if (auto fetchName = d_.get<DbFetchServerNameFn>("DbFetchServerName")) {
    char16_t* name = nullptr;
    check("DbFetchServerName", fetchName(server_, &name, nullptr));
    own_.received("text", name);
    free("text", d_.get<DbFreeStringFn>("DbFreeString"), name);
  }
}

void Engine::schema() {
  auto list = need<DbFetchTableListFn>("DbFetchTableList");
  auto freeList = d_.get<DbFreeTableListFn>("DbFreeTableList");
  DbTableInfo** tables = nullptr;
  uint32_t count = 0;
  DbFetchTableOptions options;
  options.includeBaseTable = options.includeView = 1;
  if (list && check("DbFetchTableList", list(server_, &options, nullptr, 0, &tables, &count, nullptr))) {
    own_.received("table list", tables);
    for (uint32_t i = 0; i < count; ++i)
      r_.tables.push_back(tables[i] ? Text(tables[i]->fullyQualifiedName) : u"<null>");
    // This export takes the address of the count, unlike the field list's, so it is called
    // directly and not through free().
    if (tables && own_.released("table list", tables) && freeList) freeList(&count, tables);
  }

  auto info = need<DbFetchTableInfoFn>("DbFetchTableInfo");
  if (!info || !check("DbFetchTableInfo", info(server_, s_.table.c_str(), &table_, nullptr))) return;
  own_.received("table info", table_);

  auto fields = need<DbFetchTableFieldsFn>("DbFetchTableFields");
  DbFieldInfo** list2 = nullptr;
  // count still holds the number of tables, so it is reset before its second use.
  count = 0;
  if (!fields || !check("DbFetchTableFields",
                        fields(server_, table_, 0, nullptr, nullptr, &count, &list2, nullptr)))
    return;
  own_.received("field list", list2);
  // The names are copied because the strings belong to the list, which is freed below.
  for (uint32_t i = 0; i < count; ++i) tableFields_.push_back(list2[i] ? Text(list2[i]->name) : u"");
  // The run reports the full field list of the table, even when the scenario queries only some of
  // them.
  r_.fields = tableFields_;
  freeFields(list2, count);
}

// Needs a non-null table_, which run() checks before it calls query().
std::unique_ptr<DbQueryDefinition> Engine::definition() {
  auto q = std::make_unique<DbQueryDefinition>();
  const std::vector<std::u16string>& names = s_.fields.empty() ? tableFields_ : s_.fields;
  // The query's table is the engine's own copy of the table record it was given.
  q->nTables = 1;
  q->tables = new DbTableInfo*[1];
  q->tables[0] = new DbTableInfo;
  q->tables[0]->tableName = CopyWideString(table_->tableName);
  q->tables[0]->fullyQualifiedName = CopyWideString(table_->fullyQualifiedName);
  q->nRequiredFields = static_cast<uint32_t>(names.size());
  q->requiredFields = new DbFieldInfo*[names.size()];
  for (size_t i = 0; i < names.size(); ++i) {
    q->requiredFields[i] = new DbFieldInfo;
    q->requiredFields[i]->name = CopyWideString(names[i].c_str());
    // Fields point at the query's own table record and not at table_, so the definition refers
    // only to itself.
    q->requiredFields[i]->table = q->tables[0];
    // Every field is declared as text; the actual type comes with each value read, and ValueText
    // goes by that.
    q->requiredFields[i]->fieldType = stringValue;
  }
  return q;
}

void Engine::query() {
  std::unique_ptr<DbQueryDefinition> q = definition();
  char16_t* command = nullptr;
  // Building a command is optional. Without the export, command stays null and the driver gets
  // only the definition.
  if (auto build = d_.get<DbBuildCommandFn>("DbBuildCommand")) {
    if (!check("DbBuildCommand", build(server_, q.get(), 1, 0, &command, nullptr))) return;
    own_.received("text", command);
  }
  auto execute = need<DbExecuteQueryFn>("DbExecuteQuery");
  if (!execute) return;
  DbRowsetHandle* rowset = nullptr;
  const int32_t status =
      execute(server_, nullptr, q.get(), nullptr, command, nullptr, &rowset, nullptr, nullptr);
  own_.received("rowset", rowset);
  // The command text is needed only for the call above, so it goes back whether or not the query
  // succeeded.
  free("text", d_.get<DbFreeStringFn>("DbFreeString"), command);
  auto close = d_.get<DbCloseRowsetFn>("DbCloseRowset");
  if (check("DbExecuteQuery", status)) {
    if (auto rowsetFields = d_.get<DbFetchRowsetFieldsFn>("DbFetchRowsetFields")) {
      int32_t count = 0;
      DbFieldInfo** list = nullptr;
      // The list itself is not compared with anything; the call checks the status and that the
      // list can be given back.
      check("DbFetchRowsetFields", rowsetFields(rowset, &count, &list, nullptr));
      own_.received("field list", list);
      freeFields(list, static_cast<uint32_t>(count));
    }
    auto bind = need<DbBindToFieldFn>("DbBindToField");
    auto read = need<DbReadRecordFn>("DbReadRecord");
    auto value = need<DbReadFieldValueFn>("DbReadFieldValue");
    auto freeValue = d_.get<DbFreeFieldValueFn>("DbFreeFieldValue");
    auto freeBinding = d_.get<DbFreeFieldBindingFn>("DbFreeFieldBinding");
    std::vector<DbFieldBinding*> bindings;
    for (uint32_t i = 0; bind && i < q->nRequiredFields; ++i) {
      DbFieldBindingInfo info;
      info.bindingMethod = BindFieldByOrdinal;
      // Ordinals start at 1 and follow requiredFields, so the field at index 0 is bound as 1.
      info.fieldOrdinal = i + 1;
      DbFieldBinding* b = nullptr;
      check("DbBindToField", bind(rowset, &info, &b, nullptr));
      // A driver that hands out binding records has them back through its free export.
      if (freeBinding) own_.received("field binding", b);
      bindings.push_back(b);
    }
    if (read && value && bindings.size() == q->nRequiredFields) {
      // The engine's own value buffer, reused for every value.
      std::vector<uint8_t> own(s_.fieldBufferBytes + 2, 0);
      DbReadRecordOptions options;
      options.atStartOfRowset = 0;
      int32_t s = read(rowset, DbRead_FirstRecord, nullptr, &options, nullptr);
      // The guard stops a driver that never reports the end after a million rows. s is then still
      // 0, which the check after the loop records as a failure.
      for (size_t guard = 0; s == 0 && guard < 1000000; ++guard) {
        std::vector<std::u16string> row;
        for (DbFieldBinding* b : bindings) {
          // buffer and size are both input and output, so they are set afresh for each field; the
          // driver may have pointed buffer at memory of its own.
          void* buffer = own.data();
          uint32_t size = s_.fieldBufferBytes;
          uint16_t isNull = 0;
          uint32_t type = unknownValue, owner = 2;
          if (!check("DbReadFieldValue",
                     value(rowset, b, nullptr, s_.fieldBufferBytes, &buffer, &size, &isNull, &type, &owner, nullptr))) {
            // The placeholder keeps the later columns of the row in their places.
            row.push_back(u"<failed>");
            continue;
          }
          // The text has to be taken now, because the buffer may be released just below.
          row.push_back(isNull ? u"<null>" : ValueText(buffer, type, size));
          // Blobs are tested first: their handle differs from own.data() too and would otherwise
          // go to the driver's free export.
          if (!isNull && type == blobValue) {
            // A blob is a global memory block, released with the platform's own function.
            own_.received("global memory", buffer);
            if (own_.released("global memory", buffer)) plat::globalFree(buffer);
          } else if (buffer != own.data()) {
            // A value in a buffer of the driver's own goes back through its free export.
            own_.received("field value", buffer);
            free("field value", freeValue, buffer);
          }
        }
        r_.rows.push_back(std::move(row));
        s = read(rowset, DbRead_NextRecord, nullptr, &options, nullptr);
      }
      // Only the end-of-data answer is a proper finish. Any other status means that reading broke
      // off.
      check("DbReadRecord", s, DbErr_EndOfData);
    }
    // The bindings were made from the rowset, so they go back before it is closed.
    if (freeBinding)
      for (DbFieldBinding* b : bindings) free("field binding", freeBinding, b);
  }
  // Outside the status test, so a rowset that came with a failed query is closed as well.
  if (rowset && own_.released("rowset", rowset) && close) check("DbCloseRowset", close(rowset, nullptr));
}

void Engine::run() {
  auto init = need<DbInitializeFn>("DbInitialize");
  auto terminate = need<DbTerminateFn>("DbTerminate");
  if (!init || !terminate) return;
  DbInitializationInfo info;
  info.dllSearchPath = s_.dllSearchPath.empty() ? nullptr : CopyWideString(s_.dllSearchPath.c_str());
  // Counts the calls that succeeded, so terminate is called just as often: if one of three fails,
  // it runs twice.
  int initialised = 0;
  for (int i = 0; i < s_.initialisations; ++i)
    if (check("DbInitialize", init(&info, s_.locale.c_str(), nullptr))) ++initialised;

  if (auto getInfo = d_.get<DbGetInfoFn>("DbGetInfo")) {
    uint32_t value = 0;
    // Neither status nor value is used; the call only shows that the export can be called.
    getInfo(nullptr, 21, &value, nullptr);
  }
  if (auto threadSafe = d_.get<IsThreadSafeFn>("IsThreadSafe")) threadSafe();
  if (auto type = d_.get<DbFetchDatabaseTypeFn>("DbFetchDatabaseType")) {
    char16_t* text = nullptr;
    check("DbFetchDatabaseType", type(s_.locale.c_str(), &text, nullptr));
    own_.received("text", text);
    free("text", d_.get<DbFreeStringFn>("DbFreeString"), text);
  }

  logon();
  if (server_) {
    // Any failure so far skips these stages, but the table info and the server handle below are
    // still given back.
    if (r_.failures.empty()) schema();
    if (table_ && r_.failures.empty()) query();
    free("table info", d_.get<DbFreeTableInfoFn>("DbFreeTableInfo"), table_);
    auto logoff = need<DbLogoffServerFn>("DbLogoffServer");
    // Logoff gives the handle back and also returns a status to check, so it does not go through
    // free().
    if (own_.released("server handle", server_) && logoff) check("DbLogoffServer", logoff(server_, nullptr));
  }
  for (int i = 0; i < initialised; ++i) check("DbTerminate", terminate(s_.locale.c_str(), nullptr));

  // Ownership problems are copied over only here, so a double free in schema() does not keep
  // query() from running. Leaks can be judged only now, after everything had its chance to go
  // back.
  for (const std::string& f : own_.failures()) fail(f);
  for (const std::string& f : own_.outstanding()) fail(f);
}

// Calls "library:function" on this thread; the library stays loaded for the process.
bool CallNamed(const std::string& spec, Run& run) {
  // An empty entry means that no hook is wanted, which counts as success.
  if (spec.empty()) return true;
  // The last colon separates the two, so the library path may itself contain colons.
  const size_t colon = spec.rfind(':');
  if (colon == std::string::npos) {
    run.failures.push_back("not library:function: " + spec);
    return false;
  }
  // RTLD_GLOBAL, unlike the driver's load, offers the symbols to libraries loaded afterwards.
  void* lib = dlopen(spec.substr(0, colon).c_str(), RTLD_NOW | RTLD_GLOBAL);
  auto fn = lib ? reinterpret_cast<int32_t (*)(void*)>(dlsym(lib, spec.substr(colon + 1).c_str())) : nullptr;
  if (!fn) {
    run.failures.push_back("cannot call " + spec);
    return false;
  }
  // The hook gets a null argument and its result is ignored; only a hook that cannot be found
  // counts as a failure.
  fn(nullptr);
  return true;
}

}  // namespace

Run RunScenario(const std::string& driverPath, const Scenario& scenario) {
  Run run;
  Driver driver(driverPath);
  if (!driver.loaded()) {
    run.failures.push_back(driver.error());
    return run;
  }
  // If the first hook cannot be called, neither the engine nor the closing hook runs.
  if (!CallNamed(scenario.threadInit, run)) return run;
  Engine(driver, scenario, run).run();
  // Runs even when the engine recorded failures, while the driver is still loaded.
  CallNamed(scenario.threadDone, run);
  return run;
}

// Stops at the first bad line and returns false with a message; s then keeps what was read before
// it. Logon, field and dialog entries add up in file order, while for the other keys the last one
// wins.
bool ReadScenario(const std::string& path, Scenario& s, std::string& error) {
  std::ifstream in(path, std::ios::binary);
  if (!in) {
    error = "cannot read " + path;
    return false;
  }
  std::string line, section;
  int number = 0;
  while (std::getline(in, line)) {
    ++number;
    // The file is opened in binary mode, so a Windows line end leaves a carriage return that would
    // otherwise become part of the value.
    if (!line.empty() && line.back() == '\r') line.pop_back();
    if (line.empty() || line[0] == '#' || line[0] == ';') continue;
    if (line.front() == '[' && line.back() == ']') {
      section = line.substr(1, line.size() - 2);
      continue;
    }
    // Only the first '=' splits: "a=b=c" gives the key "a" and the value "b=c". Blanks around
    // either are kept.
    const size_t eq = line.find('=');
    if (eq == std::string::npos) {
      error = path + ":" + std::to_string(number) + ": no '='";
      return false;
    }
    const std::string key = line.substr(0, eq), value = line.substr(eq + 1);
    // Inside [logon] every key is a property name, so a property called "table" is not taken for
    // the setting. Settings that follow need another section header first; its name is not
    // checked.
    if (section == "logon") {
      s.logon.emplace_back(plat::Utf8ToUtf16(key), plat::Utf8ToUtf16(value));
    } else if (key == "table") {
      s.table = plat::Utf8ToUtf16(value);
    } else if (key == "field") {
      s.fields.push_back(plat::Utf8ToUtf16(value));
    } else if (key == "locale") {
      s.locale = plat::Utf8ToUtf16(value);
    } else if (key == "initialisations") {
      s.initialisations = std::stoi(value);
    } else if (key == "buffer") {
      s.fieldBufferBytes = static_cast<uint32_t>(std::stoul(value));
    } else if (key == "thread-init") {
      s.threadInit = value;
    } else if (key == "thread-done") {
      s.threadDone = value;
    } else if (key == "dialog") {
      s.dialogSteps.push_back(plat::Utf8ToUtf16(value));
    } else if (key == "stored-dialog") {
      if (value != "before" && value != "after") {
        error = path + ":" + std::to_string(number) + ": stored-dialog is before or after";
        return false;
      }
      s.storedDialog = value;
    } else if (key == "searchpath") {
      s.dllSearchPath = plat::Utf8ToUtf16(value);
    } else {
      error = path + ":" + std::to_string(number) + ": unknown key " + key;
      return false;
    }
  }
  return true;
}

}  // namespace enginesim
