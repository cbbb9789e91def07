// A stand-in for the report engine, for testing database drivers: it loads a driver by path
// and calls its `Db` exports in the engine's order, then checks that every result the driver
// handed out came back through the matching free export exactly once.
//
// Order of a run: DbInitialize (as many times as asked); DbGetInfo, IsThreadSafe,
// DbFetchDatabaseType; the logon dialog (DbFetchLogonUIInfo, where the driver has it); DbLogonServer;
// DbFetchServerName; DbFetchTableList; DbFetchTableInfo and DbFetchTableFields of the scenario's
// table; DbBuildCommand (where the driver has it); DbExecuteQuery; DbFetchRowsetFields (where the
// driver has it); DbBindToField per field; DbReadRecord (first, then next) with DbReadFieldValue
// per field until status 500; DbCloseRowset; DbLogoffServer; one DbTerminate per DbInitialize.
// Each result is freed as soon as the engine is done with it.
#pragma once

#include <cstdint>
#include <map>
#include <set>
#include <string>
#include <utility>
#include <vector>

namespace enginesim {

// Every result a driver returns, by kind and address, from its return to its free.
class Ownership {
 public:
  void received(const std::string& kind, const void* p);
  // False (and a failure recorded) when `p` is not a live result of that kind: a double free,
  // or something never handed out.
  bool released(const std::string& kind, const void* p);
  std::vector<std::string> outstanding() const;
  const std::vector<std::string>& failures() const { return failures_; }

 private:
  std::map<const void*, std::string> live_;
  std::vector<std::string> failures_;
};

// A loaded driver and its exports. Like the engine, it keeps a driver loaded for the rest of
// the process unless told to unload it.
class Driver {
 public:
  explicit Driver(const std::string& path);
  ~Driver();
  Driver(const Driver&) = delete;
  Driver& operator=(const Driver&) = delete;

  bool loaded() const { return module_ != nullptr; }
  void unload();
  const std::string& error() const { return error_; }
  void* symbol(const char* name) const;
  template <typename F>
  F get(const char* name) const {
    return reinterpret_cast<F>(symbol(name));
  }

 private:
  void* module_ = nullptr;
  std::string error_;
};

struct Scenario {
  std::vector<std::pair<std::u16string, std::u16string>> logon;  // logon properties, in order
  std::u16string locale;
  std::u16string table;                // the full name of the table to read
  std::vector<std::u16string> fields;  // empty: every field of the table
  int initialisations = 1;
  uint32_t fieldBufferBytes = 256;     // the engine's own buffer for a value
  // A function the engine calls on its thread before the run (and its partner after it), for
  // drivers that rely on the engine's per-thread set-up: "library:function".
  std::string threadInit;
  std::string threadDone;
  // The folders the driver looks for its companion libraries in (the engine's search path).
  std::u16string dllSearchPath;
  // The logon dialog's scripted sequence: each step names a control or page whose request
  // handler the engine calls, with the scenario's logon properties as the dialog's values
  // ("dialog=Use Http(s) DataSource" or "dialog=List Services|UI_Message_DropDown").
  std::vector<std::u16string> dialogSteps;
  // The logon dialog of a stored report: fetched with the scenario's logon properties as the
  // earlier logon, "before" the logon or, for drivers that need the server handle for it,
  // "after" it. Empty: a new report's empty dialog before the logon.
  std::string storedDialog;
};

struct Run {
  std::vector<std::string> failures;  // calls that failed, ownership faults, results not freed
  std::vector<std::u16string> tables;
  std::vector<std::u16string> fields;
  std::vector<std::vector<std::u16string>> rows;
  // What the dialog's handlers answered, one "step: target=kind" per update.
  std::vector<std::u16string> dialogUpdates;
  bool ok() const { return failures.empty(); }
};

Run RunScenario(const std::string& driverPath, const Scenario& scenario);

// A scenario file: "[logon]" lines "name=value", "[query]" lines "table=", "field=" (repeated),
// "dialog=" (repeated), "stored-dialog=", "locale=", "initialisations=", "buffer=", "thread-init=", "thread-done=", "searchpath=".
// UTF-8.
bool ReadScenario(const std::string& path, Scenario& scenario, std::string& error);

}  // namespace enginesim
