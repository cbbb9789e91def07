// driversoak THREADS ROUNDS REPORTS DRIVER SCENARIO [DRIVER SCENARIO ...]
// Several engine threads at once on the drivers, all loaded in this one process, as a report
// server runs them: each scenario is first run alone for the rows it must read; then THREADS
// threads each run every scenario ROUNDS times, in turn, every run a whole session. Every run
// must be clean and read exactly those rows, once each. REPORTS is the folder the sanitizer of
// this process and of the data servers it starts write their reports to: any report there
// fails the soak. Exits with 0 when all was well.
#include <atomic>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

#include "enginesim.h"
#include "plat/text.h"

namespace {

struct Job {
  std::string driver;
  enginesim::Scenario scenario;
  std::vector<std::vector<std::u16string>> rows;  // what a run alone read
};

std::string Describe(const enginesim::Run& run) {
  std::string out;
  for (const auto& f : run.failures) out += " [" + f + "]";
  return out;
}

// The sanitizer reports written so far, whole.
std::vector<std::string> Reports(const std::filesystem::path& folder) {
  std::vector<std::string> found;
  std::error_code ec;
  for (const auto& entry : std::filesystem::directory_iterator(folder, ec)) {
    std::ifstream in(entry.path(), std::ios::binary);
    found.emplace_back(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
  }
  return found;
}

}  // namespace

int main(int argc, char** argv) {
  if (argc < 6 || (argc - 4) % 2 != 0) {
    std::cerr << "usage: driversoak THREADS ROUNDS REPORTS DRIVER SCENARIO [DRIVER SCENARIO ...]\n";
    return 2;
  }
  const int threads = std::stoi(argv[1]);
  const int rounds = std::stoi(argv[2]);
  // Reports of an earlier soak are not this one's.
  const std::filesystem::path reports = argv[3];
  std::filesystem::remove_all(reports);
  std::filesystem::create_directories(reports);
  std::vector<Job> jobs;
  for (int i = 4; i + 1 < argc; i += 2) {
    Job job;
    job.driver = argv[i];
    std::string error;
    if (!enginesim::ReadScenario(argv[i + 1], job.scenario, error)) {
      std::cerr << error << "\n";
      return 2;
    }
    const enginesim::Run alone = enginesim::RunScenario(job.driver, job.scenario);
    if (!alone.ok() || alone.rows.empty()) {
      std::cout << "FAILED\talone on " << job.driver << ":" << Describe(alone) << "\n";
      return 1;
    }
    job.rows = alone.rows;
    jobs.push_back(std::move(job));
  }

  std::mutex outLock;
  std::atomic<int> runs{0}, bad{0};
  std::vector<std::thread> pool;
  for (int t = 0; t < threads; ++t) {
    pool.emplace_back([&, t] {
      for (int round = 0; round < rounds; ++round) {
        for (size_t k = 0; k < jobs.size(); ++k) {
          // The threads start on different drivers, so both are busy at every moment.
          const Job& job = jobs[(k + static_cast<size_t>(t)) % jobs.size()];
          const enginesim::Run run = enginesim::RunScenario(job.driver, job.scenario);
          ++runs;
          if (run.ok() && run.rows == job.rows) continue;
          if (++bad <= 10) {
            std::lock_guard<std::mutex> lock(outLock);
            std::cout << "FAILED\tthread " << t << " round " << round << " on " << job.driver
                      << ": " << run.rows.size() << " of " << job.rows.size() << " rows"
                      << Describe(run) << "\n";
          }
        }
      }
    });
  }
  for (auto& th : pool) th.join();

  const std::vector<std::string> found = Reports(reports);
  for (const auto& report : found) std::cout << "REPORT\n" << report << "\n";
  std::cout << runs << " sessions, " << bad << " failed, " << found.size()
            << " sanitizer reports\n";
  const bool ok = bad == 0 && found.empty();
  std::cout << (ok ? "ok" : "not ok") << "\n";
  return ok ? 0 : 1;
}
