/*
 * Checks how a search path becomes a loaded library. Environment references are expanded first,
 * then the folders between semicolons are tried from left to right until one loads. Most loader
 * tests pass in a Recorder, which notes the paths and loads nothing, so the order can be checked
 * without real files; one test loads the real query builder. Finding the folder of a module from
 * an address inside it is covered as well.
 */
#include "searchpathloader.h"

#include <gtest/gtest.h>

#include <vector>

#include "plat/text.h"
#include "testsupport.h"

namespace {

using testsupport::ScopedEnv;

TEST(EnvironmentReferences, ExpandAsTheSearchPathNeeds) {
  // SP_W holds a reference itself: %SP_W% first gives %SP_V%-two and then one-two.
  ScopedEnv v("SP_V", "one"), w("SP_W", "%SP_V%-two"), u("SP_UNSET", std::nullopt);
  const struct {
    const char16_t* in;
    const char16_t* out;
  } cases[] = {
      {u"", u""},
      {u"/plain/folder", u"/plain/folder"},
      {u"a%SP_V%b", u"aoneb"},
      {u"%SP_V%;%SP_V%", u"one;one"},
      {u"a%SP_UNSET%b", u"ab"},         // unset: empty text
      {u"x%SP_V", u"xone"},             // no closing "%": the rest is the name
      {u"pre%%post", u"post"},          // empty name drops the text in front of it
      {u"abc%", u""},                   // a last "%" is an empty name too
      {u"%SP_W%", u"one-two"},          // values holding references are expanded again
      {u"/a/%SP_V%/%SP_UNSET%/c", u"/a/one//c"},
  };
  for (const auto& c : cases) {
    const auto got = ExpandEnvironmentReferences(c.in);
    // The result is optional, so a failed expansion differs from one that gives empty text.
    ASSERT_TRUE(got.has_value());
    EXPECT_EQ(*got, c.out);
  }
}

TEST(EnvironmentReferences, SelfReferenceIsBoundedNotEndless) {
  // The cases need different stops: SP_LOOP keeps its length, SP_GROW gains two characters a
  // round, and SP_A and SP_B name only each other. A limit on length alone would miss the first
  // and the last.
  ScopedEnv loop("SP_LOOP", "%SP_LOOP%"), grow("SP_GROW", "x%SP_GROW%x");
  ScopedEnv a("SP_A", "%SP_B%"), b("SP_B", "%SP_A%");
  EXPECT_FALSE(ExpandEnvironmentReferences(u"%SP_LOOP%"));
  EXPECT_FALSE(ExpandEnvironmentReferences(u"%SP_GROW%"));
  // One endless reference fails the whole text, even with a plain folder in front of it.
  EXPECT_FALSE(ExpandEnvironmentReferences(u"/x;%SP_A%"));
}

// Records every path tried and pretends that only `loadable` loads.
struct Recorder {
  std::vector<std::u16string> tried;
  std::u16string loadable;
  LibraryLoader loader() {
    // The function keeps a pointer to this recorder, which must therefore outlive it.
    return [this](const std::u16string& path) -> plat::ModuleHandle {
      tried.push_back(path);
      // The recorder's own address serves as a non-null handle. It is only compared with null and
      // must not be freed as a library.
      return path == loadable ? reinterpret_cast<plat::ModuleHandle>(this) : nullptr;
    };
  }
};

TEST(SearchPathLoader, TriesEachFolderInOrderAndStopsAtTheFirstThatLoads) {
  ScopedEnv x("SP_X", "/opt/x");
  Recorder r;
  r.loadable = u"/opt/y/querybuilder.dll";
  // /opt/x fails and /opt/y loads, so /opt/z must not appear among the tried paths.
  EXPECT_NE(LoadLibraryOnSearchPath(u"querybuilder.dll", u"%SP_X%;/opt/y;/opt/z", r.loader()),
            nullptr);
  EXPECT_EQ(r.tried, (std::vector<std::u16string>{u"/opt/x/querybuilder.dll",
                                                  u"/opt/y/querybuilder.dll"}));
}

TEST(SearchPathLoader, EmptyPartsAreSkippedAndSeparatorsNotDoubled) {
  Recorder r;
  EXPECT_EQ(LoadLibraryOnSearchPath(u"querybuilder.dll", u";;/opt/z/", r.loader()), nullptr);
  EXPECT_EQ(r.tried, std::vector<std::u16string>{u"/opt/z/querybuilder.dll"});

  Recorder w;
  LoadLibraryOnSearchPath(u"q.dll", u"C:\\lib\\;/a", w.loader());
  // A trailing backslash counts as a separator too, so no slash is added after it.
  EXPECT_EQ(w.tried, (std::vector<std::u16string>{u"C:\\lib\\q.dll", u"/a/q.dll"}));
}

TEST(SearchPathLoader, NoFolderLoadsMeansNullAndTheBareNameIsNotTried) {
  Recorder r;
  r.loadable = u"querybuilder.dll";
  EXPECT_EQ(LoadLibraryOnSearchPath(u"querybuilder.dll", u"/nowhere", r.loader()), nullptr);
  EXPECT_EQ(r.tried, std::vector<std::u16string>{u"/nowhere/querybuilder.dll"});

  Recorder e;
  e.loadable = u"querybuilder.dll";
  EXPECT_NE(LoadLibraryOnSearchPath(u"querybuilder.dll", u"", e.loader()), nullptr)
      << "an empty search path loads the name as it is";
  EXPECT_EQ(e.tried, std::vector<std::u16string>{u"querybuilder.dll"});

  ScopedEnv loop("SP_LOOP", "%SP_LOOP%");
  Recorder l;
  // When expansion fails, the answer is null before the loader is called at all.
  EXPECT_EQ(LoadLibraryOnSearchPath(u"q.dll", u"%SP_LOOP%", l.loader()), nullptr);
  EXPECT_TRUE(l.tried.empty());
}

TEST(SearchPathLoader, LoadsOurQueryBuilderBySearchPathAndBySystemSearch) {
  const std::u16string dir = plat::Utf8ToUtf16(DB_STANDIN_LIB_DIR);
  // With no loader given, the real one is used, and the folder that fails must not end the search.
  plat::ModuleHandle m = LoadLibraryOnSearchPath(u"querybuilder.dll", u"/nowhere;" + dir);
  ASSERT_NE(m, nullptr) << plat::LastLibraryError();
  EXPECT_NE(plat::GetProcAddress(m, "QbGenerateQuery"), nullptr);
  plat::FreeLibrary(m);

  // The test program's own library path holds our libraries, as an engine's would.
  m = LoadLibraryOnSearchPath(u"querybuilder.dll", u"");
  ASSERT_NE(m, nullptr) << plat::LastLibraryError();
  plat::FreeLibrary(m);
}

TEST(ModuleFolder, EndsWithSeparatorOrAnswersUnexpected) {
  std::u16string folder;
  static int anchor;
  EXPECT_EQ(GetModuleFolder(&anchor, folder), 0);
  ASSERT_FALSE(folder.empty());
  // The separator at the end lets callers append a file name directly.
  EXPECT_EQ(folder.back(), u'/');
  EXPECT_EQ(GetModuleFolder(nullptr, folder), kHResultUnexpected);
}

}  // namespace
