// Sanitizer settings of every test program. Set here rather than through ctest's
// ENVIRONMENT property, which gtest_discover_tests flattens to its first entry.
// Leaks are not checked: Qt and fontconfig keep process-lifetime caches.
extern "C" const char* __asan_default_options() { return "detect_leaks=0:abort_on_error=0"; }
extern "C" const char* __ubsan_default_options() { return "print_stacktrace=1"; }
