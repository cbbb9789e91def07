// enginesim DRIVER SCENARIO: runs a scenario file against a driver library as the report
// engine would, prints the tables, fields and records it read, and every failure. Exits with
// 0 when the run was clean.
#include <cstdio>
#include <iostream>

#include "enginesim.h"
#include "plat/text.h"

int main(int argc, char** argv) {
  if (argc != 3) {
    std::cerr << "usage: enginesim DRIVER SCENARIO\n";
    return 2;
  }
  enginesim::Scenario scenario;
  std::string error;
  if (!enginesim::ReadScenario(argv[2], scenario, error)) {
    std::cerr << error << "\n";
    return 2;
  }
  const enginesim::Run run = enginesim::RunScenario(argv[1], scenario);
  for (const auto& u : run.dialogUpdates) std::cout << "dialog\t" << plat::Utf16ToUtf8(u) << "\n";
  for (const auto& t : run.tables) std::cout << "table\t" << plat::Utf16ToUtf8(t) << "\n";
  for (const auto& f : run.fields) std::cout << "field\t" << plat::Utf16ToUtf8(f) << "\n";
  for (const auto& row : run.rows) {
    std::cout << "record";
    for (const auto& v : row) std::cout << "\t" << plat::Utf16ToUtf8(v);
    std::cout << "\n";
  }
  for (const auto& f : run.failures) std::cout << "FAILED\t" << f << "\n";
  std::cout << (run.ok() ? "ok" : "not ok") << "\n";
  return run.ok() ? 0 : 1;
}
