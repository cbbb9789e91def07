// Several processes working on one database file at the same moment: each copy is a child
// process of the test that prepares (its own connection), waits until every copy is
// prepared, and then does its work; so the copies' writes meet. Needs nothing of the program.
#pragma once

#include <sys/wait.h>
#include <unistd.h>

#include <functional>
#include <vector>

namespace fenvaro::testing {

// What a copy answers when its preparation or its work threw.
constexpr int kCopyBroke = 250;

// How long a copy's connection waits for another's write lock, in seconds (as long as a
// command may run). The copies test what the rules let through, not how long a save may
// queue: eight copies' saves, one after another on a loaded machine, outlast what the
// program waits (ten seconds on the server, time-out 0), and the last copies would fail
// before the rule was asked.
constexpr int kCopyLockWaitSeconds = 300;

// Runs `copies` copies; copy i runs prepare(i), then work(i) once all are prepared, and
// exits with what work answers (0..249). Answers each copy's exit status, kCopyBroke for a
// copy that threw or did not end normally. The caller closes its own connection first: no
// connection crosses into a copy.
inline std::vector<int> RunCopiesAtOnce(int copies, const std::function<void(int)>& prepare,
                                        const std::function<int(int)>& work) {
  int ready[2], go[2];
  if (pipe(ready) != 0 || pipe(go) != 0) return std::vector<int>(copies, kCopyBroke);
  std::vector<pid_t> pids;
  for (int copy = 0; copy < copies; ++copy) {
    const pid_t pid = fork();
    if (pid == 0) {
      close(ready[0]);
      close(go[1]);
      int status = kCopyBroke;
      bool prepared = false;
      try {
        prepare(copy);
        prepared = true;
      } catch (...) {
      }
      const char one = 1;
      (void)!write(ready[1], &one, 1);
      // Blocks until the test lets every copy go at once (it closes its end of the pipe).
      char none;
      (void)!read(go[0], &none, 1);
      if (prepared) {
        try {
          status = work(copy);
        } catch (...) {
          status = kCopyBroke;
        }
      }
      _exit(status);
    }
    pids.push_back(pid);
  }
  close(ready[1]);
  close(go[0]);
  // Every copy says once that it is prepared; a copy that died early closes its end, so the
  // wait ends also then.
  char byte;
  for (int said = 0; said < copies && read(ready[0], &byte, 1) == 1; ++said) {
  }
  close(go[1]);
  close(ready[0]);
  std::vector<int> statuses;
  for (pid_t pid : pids) {
    int status = 0;
    if (pid < 0 || waitpid(pid, &status, 0) != pid || !WIFEXITED(status))
      statuses.push_back(kCopyBroke);
    else
      statuses.push_back(WEXITSTATUS(status));
  }
  return statuses;
}

}  // namespace fenvaro::testing
