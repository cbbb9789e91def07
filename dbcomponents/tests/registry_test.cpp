/*
 * Checks a registry kept in a text file that the VANTA_REGISTRY_FILE variable names. Section
 * headings carry the root and key path, and the lines under them hold name=value pairs. Each test
 * writes such a text through the fixture and reads it back with RegReadString or RegKeyExists,
 * which also have to notice that the file has appeared or changed since the last call.
 */
#include "plat/registry.h"

#include <gtest/gtest.h>
#include <stdlib.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>

namespace {

using plat::RegRoot;

// Points the registry at a file of the test's own for the test's duration.
class RegistryFile : public ::testing::Test {
 protected:
  void SetUp() override {
    // The process id keeps test programs that run at the same time from writing to one file.
    path_ = std::filesystem::temp_directory_path() /
            ("registry_test_" + std::to_string(::getpid()) + ".ini");
    const char* old = ::getenv("VANTA_REGISTRY_FILE");
    // The text is copied because setenv below may invalidate the pointer that getenv returned.
    if (old) old_ = old;
    ::setenv("VANTA_REGISTRY_FILE", path_.c_str(), 1);
  }
  void TearDown() override {
    std::filesystem::remove(path_);
    if (old_.empty()) {
      ::unsetenv("VANTA_REGISTRY_FILE");
    } else {
      ::setenv("VANTA_REGISTRY_FILE", old_.c_str(), 1);
    }
  }
  void Write(const std::string& text) {
    // Binary mode keeps the line ends and the byte order mark as given. The temporary stream
    // closes at the end of the statement, so the text is in the file before the next read.
    std::ofstream(path_, std::ios::binary) << text;
  }
  std::filesystem::path path_;
  std::string old_;
};

TEST_F(RegistryFile, ReadsValuesByRootKeyAndName) {
  // The text mixes line ends, long and short root names, a byte order mark and a comment, all of
  // which the parser has to accept.
  Write(
      "\xEF\xBB\xBF; machine settings\r\n"
      "[HKEY_LOCAL_MACHINE\\Software\\Norvane\\Suite 11.0\\Vanta Reports]\r\n"
      "CommonFiles=/opt/norvane/common/\r\n"
      "[HKCU\\Software\\Norvane\\Suite 11.0\\Vanta Reports\\Database]\n"
      "NumberOfYearToShift = 2\n"
      "Padded=\"  kept  \"\n"
      "Arabic=\xD8\xB9\xD8\xB1\xD8\xA8\xD9\x8A\n"
      "@=default\n"
      "Empty=\n");
  const char* key = "Software\\Norvane\\Suite 11.0\\Vanta Reports";
  const char* db = "Software\\Norvane\\Suite 11.0\\Vanta Reports\\Database";

  EXPECT_EQ(plat::RegReadString(RegRoot::LocalMachine, key, "CommonFiles"),
            u"/opt/norvane/common/");
  // Keys and names ignore case, "/" and a trailing separator.
  EXPECT_EQ(plat::RegReadString(RegRoot::LocalMachine,
                                "software/NORVANE/suite 11.0/vanta reports\\", "commonfiles"),
            u"/opt/norvane/common/");
  EXPECT_EQ(plat::RegReadString(RegRoot::CurrentUser, db, "NumberOfYearToShift"), u"2");
  EXPECT_EQ(plat::RegReadString(RegRoot::CurrentUser, db, "Padded"), u"  kept  ");
  EXPECT_EQ(plat::RegReadString(RegRoot::CurrentUser, db, "Arabic"), u"عربي");
  EXPECT_EQ(plat::RegReadString(RegRoot::CurrentUser, db, ""), u"default");
  // An empty value is present and gives an empty string, unlike a missing name, which gives no
  // value.
  EXPECT_EQ(plat::RegReadString(RegRoot::CurrentUser, db, "Empty"), u"");

  // The root is part of the key: the user's value is not the machine's.
  EXPECT_FALSE(plat::RegReadString(RegRoot::LocalMachine, db, "NumberOfYearToShift"));
  EXPECT_FALSE(plat::RegReadString(RegRoot::CurrentUser, key, "CommonFiles"));
  EXPECT_FALSE(plat::RegReadString(RegRoot::LocalMachine, key, "Missing"));
  // A value too long for the caller's room is not read.
  EXPECT_FALSE(plat::RegReadString(RegRoot::LocalMachine, key, "CommonFiles", 5));
  // The path has 20 characters, so a limit of 20 just fits it: the limit does not count a
  // terminator.
  EXPECT_TRUE(plat::RegReadString(RegRoot::LocalMachine, key, "CommonFiles", 20));
}

TEST_F(RegistryFile, KeyExistsForSectionsAndTheirParents) {
  Write("[HKLM\\Software\\Norvane\\Suite 11.0\\Shared]\nCommonFiles=/x/\n");
  EXPECT_TRUE(plat::RegKeyExists(RegRoot::LocalMachine, "Software\\Norvane\\Suite 11.0\\Shared"));
  EXPECT_TRUE(plat::RegKeyExists(RegRoot::LocalMachine, "Software\\Norvane"));
  // Parents count only by whole path parts, so a mere prefix of a part's name is no key.
  EXPECT_FALSE(plat::RegKeyExists(RegRoot::LocalMachine, "Software\\Norv"));
  EXPECT_FALSE(plat::RegKeyExists(RegRoot::LocalMachine, "Software\\Norvane\\Suite 11.0\\CER"));
  EXPECT_FALSE(plat::RegKeyExists(RegRoot::CurrentUser, "Software\\Norvane"));
}

TEST_F(RegistryFile, MissingFileIsAnEmptyRegistryAndChangesAreSeen) {
  EXPECT_FALSE(plat::RegReadString(RegRoot::LocalMachine, "Software", "x"));
  EXPECT_FALSE(plat::RegKeyExists(RegRoot::LocalMachine, "Software"));
  Write("[HKLM\\Software]\nx=1\n");
  EXPECT_EQ(plat::RegReadString(RegRoot::LocalMachine, "Software", "x"), u"1");
  Write("[HKLM\\Software]\nx=2\n");
  // Both texts have the same length and may be written within one clock tick, so a cache that
  // compared only size and coarse file time would still answer 1.
  EXPECT_EQ(plat::RegReadString(RegRoot::LocalMachine, "Software", "x"), u"2");
}

TEST_F(RegistryFile, LinesOutsideSectionsAndMalformedLinesAreIgnored) {
  Write("x=outside\n[broken\ny=1\n[HKLM\\K]\nno equals sign\nz=3\n");
  EXPECT_FALSE(plat::RegReadString(RegRoot::LocalMachine, "", "x"));
  EXPECT_FALSE(plat::RegReadString(RegRoot::LocalMachine, "K", "y"));
  // The line without an equals sign is passed over and does not end its section.
  EXPECT_EQ(plat::RegReadString(RegRoot::LocalMachine, "K", "z"), u"3");
}

}  // namespace
