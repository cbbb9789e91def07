/*
 * Checks the platform layer under the driver: library names and loading, paths, locks, locale
 * data, text conversion and environment variables. The tests are independent of each other;
 * environment changes are held in ScopedEnv objects and files in temporary folders, so each test
 * brings its own surroundings. Name and path rules are checked as plain text pairs, whereas the
 * lock tests use a second thread or a second lock object to create real contention.
 */
#include <gtest/gtest.h>

#include <atomic>
#include <thread>

#include "plat/env.h"
#include "plat/filelock.h"
#include "plat/library.h"
#include "plat/locale.h"
#include "plat/paths.h"
#include "plat/sync.h"
#include "plat/text.h"
#include "testsupport.h"

namespace {

// A .dll ending in any case is swapped for .so and the file name gains "lib", while the folder
// part is kept with either kind of slash. Names without that ending, and a bare ".dll" with no
// stem, pass through unchanged.
TEST(LibraryNames, DllNamesMapToSharedObjectsInOnePlace) {
  const struct {
    const char* in;
    const char* out;
  } cases[] = {
      {"querybuilder.dll", "libquerybuilder.so"},
      {"/opt/common/vantalogger.DLL", "/opt/common/libvantalogger.so"},
      {"C:\\x\\morlibw-2-6.dll", "C:\\x\\libmorlibw-2-6.so"},
      {"libz.so.1", "libz.so.1"},
      {"/usr/lib/thing", "/usr/lib/thing"},
      {".dll", ".dll"},
  };
  for (const auto& c : cases) EXPECT_EQ(plat::MapLibraryName(c.in), c.out) << c.in;
}

TEST(LibraryNames, FailedLoadIsNullWithAReason) {
  EXPECT_EQ(plat::LoadLibrary(std::string_view("/nonexistent/none.dll")), nullptr);
  // The reason names the mapped file, libnone.so, which shows that the mapping is applied before
  // the load is tried.
  EXPECT_NE(plat::LastLibraryError().find("libnone.so"), std::string::npos);
  EXPECT_EQ(plat::LoadLibrary(std::string_view("")), nullptr);
  EXPECT_EQ(plat::GetProcAddress(nullptr, "x"), nullptr);
  EXPECT_FALSE(plat::FreeLibrary(nullptr));
}

TEST(LibraryNames, ModuleFolderEndsWithSeparatorAndHoldsTheModule) {
  // A static lives inside this binary's image, so its address identifies the module; a local on
  // the stack would not.
  static int anchor = 0;
  const auto folder = plat::ModuleFolder(&anchor);
  const auto file = plat::ModuleFileName(&anchor);
  ASSERT_TRUE(folder && file);
  EXPECT_EQ(folder->back(), '/');
  // rfind with position 0 can match only at the start, so this tests that the file name begins
  // with the folder.
  EXPECT_EQ(file->rfind(*folder, 0), 0u);
  EXPECT_TRUE(plat::PathExists(*file));
  EXPECT_FALSE(plat::ModuleFolder(nullptr));
}

TEST(Paths, SeparatorsAndParents) {
  EXPECT_EQ(plat::AppendSlashToDir("/a/b"), "/a/b/");
  EXPECT_EQ(plat::AppendSlashToDir("/a/b/"), "/a/b/");
  EXPECT_EQ(plat::AppendSlashToDir("C:\\x\\"), "C:\\x\\");
  EXPECT_EQ(plat::AppendSlashToDir(""), "/");
  EXPECT_EQ(plat::AppendSlashToDir(std::u16string_view(u"/a")), u"/a/");
  // A trailing slash does not count as a level: both spellings of /a/b/c lead to /a/b/. A bare
  // name has no parent and gives an empty text.
  EXPECT_EQ(plat::GetParentLevelDir("/a/b/c/"), "/a/b/");
  EXPECT_EQ(plat::GetParentLevelDir("/a/b/c"), "/a/b/");
  EXPECT_EQ(plat::GetParentLevelDir("c"), "");
  EXPECT_EQ(plat::FolderOf("/a/b/file.ior"), "/a/b/");
  EXPECT_EQ(plat::FolderOf("file.ior"), "");
}

TEST(Paths, TempFolderHasTrailingSeparatorAndShortNamesNeedAnExistingPath) {
  {
    testsupport::ScopedEnv t("TMPDIR", "/var/tmp");
    EXPECT_EQ(plat::TempFolder(), "/var/tmp/");
  }
  {
    // All three variables are cleared, since a value in one of them could hide the final fallback
    // to /tmp/.
    testsupport::ScopedEnv t("TMPDIR", std::nullopt), a("TMP", std::nullopt),
        b("TEMP", std::nullopt);
    EXPECT_EQ(plat::TempFolder(), "/tmp/");
  }
  EXPECT_EQ(plat::ShortPathName("/tmp"), "/tmp");
  EXPECT_FALSE(plat::ShortPathName("/no/such/folder"));
}

TEST(EnteredLock, ReleaseWithoutAcquireIsHarmlessAndReentryIsCounted) {
  plat::EnteredLock lock;
  lock.release();  // never entered: nothing to leave
  lock.acquire();
  lock.acquire();
  lock.release();
  // Two acquires and one release leave a count of one, so this thread still owns the lock. The
  // stray release at the top must not have lowered the count below zero.
  EXPECT_TRUE(lock.isHeldByMe());
  std::atomic<bool> otherGotIt{false};
  std::thread t([&] {
    plat::ScopedLock<plat::EnteredLock> g(lock);
    otherGotIt = true;
  });
  // Gives the other thread time to reach the lock. If it starts late, the next check still passes,
  // so the delay cannot cause a false failure.
  std::this_thread::sleep_for(std::chrono::milliseconds(20));
  EXPECT_FALSE(otherGotIt);  // still held once by this thread
  lock.release();
  t.join();
  EXPECT_TRUE(otherGotIt);
  EXPECT_FALSE(lock.isHeldByMe());
}

TEST(EnteredLock, DestroyedWhileHeldLeavesFirst) {
  auto* lock = new plat::EnteredLock;
  lock->acquire();
  lock->acquire();
  delete lock;  // a held std::recursive_mutex destroyed would be undefined behaviour
  SUCCEED();
}

TEST(FileLock, SecondHolderIsRefusedUntilTheFirstLetsGo) {
  testsupport::TempDir dir("filelock");
  const std::string path = (dir.path() / "vantadb_javaserver_1.lck").string();
  plat::FileLock first;
  plat::FileLock second;
  EXPECT_EQ(first.lock(path), 0);
  // Both holders are in one process, so the lock must conflict between lock objects. Classic fcntl
  // record locks belong to the process and would let the second one in.
  EXPECT_NE(second.lock(path), 0);
  EXPECT_TRUE(plat::IsLockedByOther(path));
  first.unlock();
  EXPECT_FALSE(plat::IsLockedByOther(path));
  EXPECT_EQ(second.lock(path), 0);
  EXPECT_EQ(plat::FileLock().lock(""), EINVAL);
}

TEST(Locale, Rfc1766NamesToLocaleIds) {
  // Case and the choice of dash or underscore do not matter, and an encoding suffix is ignored. A
  // language alone gets its default country, so "ar" gives 1025. An unknown name, or a known
  // language with an unknown country, gives 1033.
  const struct {
    const char* name;
    uint32_t lcid;
  } cases[] = {
      {"", 1033},      {"en-US", 1033}, {"EN-us", 1033}, {"en_GB", 2057},
      {"ar-SA", 1025}, {"ar-EG", 3073}, {"ar", 1025},    {"ar_SA.UTF-8", 1025},
      {"fr-FR", 1036}, {"de", 1031},    {"xx-YY", 1033}, {"en-ZZ", 1033},
  };
  for (const auto& c : cases) EXPECT_EQ(plat::Rfc1766ToLcid(c.name), c.lcid) << c.name;
  EXPECT_EQ(plat::Rfc1766ToLcid(std::u16string_view(u"ar-EG")), 3073u);
  EXPECT_EQ(plat::LcidToRfc1766(1025), u"ar-SA");
  // In this direction there is no fallback: an unknown id gives an empty text.
  EXPECT_EQ(plat::LcidToRfc1766(1), u"");
}

TEST(Locale, DateAndTimeTexts) {
  // 1033 puts the month first without padding, while 1025 puts the day first with two digits.
  // Impossible dates and hour 24 give an empty text and are not normalized.
  EXPECT_EQ(plat::FormatDate(2024, 3, 5, 1024, 1033), u"3/5/2024");
  EXPECT_EQ(plat::FormatDate(2024, 3, 5, 1024, 1025), u"05/03/2024");
  EXPECT_EQ(plat::FormatDate(1582, 10, 15, 1024, 1033), u"10/15/1582");
  EXPECT_EQ(plat::FormatDate(2023, 2, 29, 1024, 1033), u"");
  EXPECT_EQ(plat::FormatDate(2024, 2, 29, 1024, 1033), u"2/29/2024");
  EXPECT_EQ(plat::FormatTime(7, 5, 9, 250, 1024, 1033), u"07:05:09");
  EXPECT_EQ(plat::FormatTime(24, 0, 0, 0, 1024, 1033), u"");
  testsupport::ScopedEnv lc("LC_ALL", "ar_EG.UTF-8");
  EXPECT_EQ(plat::UserDefaultLcid(), 3073u);
}

TEST(Text, Utf8AndUtf16RoundTripAndFoldCase) {
  const std::string utf8 = "Vanta \xD8\xB9\xD8\xB1\xD8\xA8\xD9\x8A \xF0\x9F\x98\x80";
  EXPECT_EQ(plat::Utf16ToUtf8(plat::Utf8ToUtf16(utf8)), utf8);
  // The lead byte C3 expects a continuation byte but meets "(". Only the lead byte is replaced, so
  // the bracket survives.
  EXPECT_EQ(plat::Utf8ToUtf16("a\xC3(b"), u"a\uFFFD(b");     // cut sequence
  EXPECT_EQ(plat::Utf8ToUtf16("\xC0\xAF"), u"\uFFFD\uFFFD");  // overlong "/"
  EXPECT_TRUE(plat::EqualsNoCase(u"CommonFiles", u"COMMONFILES"));
  EXPECT_TRUE(plat::EqualsNoCase(u"\u00C9t\u00C9", u"\u00E9t\u00E9"));
  EXPECT_LT(plat::CompareNoCase(u"abc", u"ABD"), 0);
  EXPECT_GT(plat::CompareNoCase(u"abcd", u"ABC"), 0);
}

TEST(Env, UnsetIsNothingAndValuesAreUtf16) {
  testsupport::ScopedEnv a("DRV_ENV_TEST", "\xD9\x85x"), b("DRV_ENV_UNSET", std::nullopt);
  EXPECT_EQ(plat::GetEnv(std::string_view("DRV_ENV_TEST")), u"\u0645x");
  EXPECT_EQ(plat::GetEnv(std::u16string_view(u"DRV_ENV_TEST")), u"\u0645x");
  EXPECT_FALSE(plat::GetEnv(std::string_view("DRV_ENV_UNSET")));
  // An equals sign cannot be part of a variable name, so this is treated as unset.
  EXPECT_FALSE(plat::GetEnv(std::string_view("A=B")));
  EXPECT_EQ(plat::GetEnvOrEmpty(u"DRV_ENV_UNSET"), u"");
}

}  // namespace
