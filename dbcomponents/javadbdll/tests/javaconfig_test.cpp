/*
 * Checks how the configuration file, the registry and the environment become the start values of
 * the Java server. The fixture points VantaConfig11 at a file in a temporary folder; a test writes
 * that file, or leaves it out, and then reads it through JavaServerConfig or CIniHelper. Values
 * that are missing, unreadable or out of range have to come back as usable defaults, so the tests
 * mostly compare the resulting texts. The last test works directly on the two text helpers for
 * environment references and path lists.
 */
#include "javaconfig.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include "plat/paths.h"
#include "plat/text.h"
#include "javatestsupport.h"

namespace {

using javatest::WriteText;
using testsupport::ScopedEnv;
using testsupport::TempDir;
using testsupport::TempRegistry;

std::string U8(const std::u16string& s) { return plat::Utf16ToUtf8(s); }
// The reference file is named after the reading process, so the expected paths need this test's
// own pid.
std::string Pid() { return std::to_string(::getpid()); }

// Drops a trailing slash so that the expected paths can be joined with "/"; the length check
// leaves a bare root folder alone.
std::string TempFolder() {
  std::string t = plat::TempFolder();
  if (t.size() > 1 && t.back() == '/') t.pop_back();
  return t;
}

class JavaConfig : public ::testing::Test {
 protected:
  // A configuration file holding `common` inside "DataDriverCommon" (and `rest` after it).
  JavaServerConfig Read(const std::string& common, const std::string& rest = "") {
    // `rest` lands beside the common group, still inside the root element. Each call returns a new
    // configuration object, so nothing carries over from an earlier read.
    WriteText(dir_.path() / "VantaConfig.xml",
              "<?xml version=\"1.0\"?><Javaserver-configuration><DataDriverCommon>" + common +
                  "</DataDriverCommon>" + rest + "</Javaserver-configuration>");
    JavaServerConfig config;
    config.read();
    return config;
  }

  TempDir dir_{"javaconfig"};
  TempRegistry registry_{""};
  // Declared after dir_ because its initialiser uses the folder; members are built in declaration
  // order and destroyed in reverse.
  ScopedEnv config_{"VantaConfig11", (dir_.path() / "VantaConfig.xml").string()};
};

TEST_F(JavaConfig, WithoutFileOrRegistryTheServerGetsTheFixedDefaults) {
  // Unsets the variable that the fixture has set, so no file is named at all. That differs from
  // naming a file that does not exist, where a class path is still built.
  ScopedEnv none("VantaConfig11", std::nullopt);
  JavaServerConfig config;
  config.read();
  EXPECT_EQ(U8(config.javaExecutable), "java");
  EXPECT_EQ(U8(config.classPath), "");
  EXPECT_EQ(U8(config.timeout), "1800");
  EXPECT_EQ(U8(config.threads), "100");
  EXPECT_EQ(U8(config.minHeap), "32000000");
  EXPECT_EQ(U8(config.maxHeap), "64000000");
  EXPECT_EQ(U8(config.iorFile), TempFolder() + "/" + Pid() + ".IOR");

  // The group "XML" is not read either: every slot stays empty, and its users get defaults.
  CIniHelper xml;
  xml.readXmlSection();
  // The slot itself stays empty; the default appears only through the accessor.
  EXPECT_TRUE(xml.CacheRowSetSize.empty());
  EXPECT_EQ(xml.batchSize(), 100u);
  EXPECT_EQ(xml.preReadBytes(), 5000u);
}

TEST_F(JavaConfig, AMissingFileBuildsTheDefaultClassPathUnderItsFolder) {
  JavaServerConfig config;
  config.read();  // the named file does not exist
  // The jars are looked for under the folder of the named file, although the file itself is
  // missing.
  const std::string lib = dir_.path().string() + "/lib/";
  EXPECT_EQ(U8(config.classPath),
            lib + "vantalovexternal.jar;" + lib + "VANTADBJavaServerCommon.jar;" + lib +
                "VANTADBJavaServer.jar;" + lib + "VANTADBJDBCServer.jar;" + lib +
                "VANTADBXMLServer.jar;" + lib + "VANTADBJavabeansServer.jar;" + lib +
                "external/VANTADBXMLExternal.jar");
  EXPECT_EQ(U8(config.javaExecutable), "java");
}

// A timeout that is positive but below 60 is raised to 60, while 0 or a word gives the default
// 1800. A thread count that is empty or negative gives 100. The heap sizes have floors of 32000000
// and 64000000, and the maximum never ends below the minimum: 16000000 becomes 100000000 beside a
// minimum of 100000000, but 64000000 beside one of 40000000.
TEST_F(JavaConfig, NumbersAreHeldToTheirLimits) {
  struct Case {
    std::string common;
    std::string timeout, threads, minHeap, maxHeap;
  } cases[] = {
      {"<JavaServerTimeout>30</JavaServerTimeout>", "60", "100", "32000000", "64000000"},
      {"<JavaServerTimeout>0</JavaServerTimeout>", "1800", "100", "32000000", "64000000"},
      {"<JavaServerTimeout>soon</JavaServerTimeout>", "1800", "100", "32000000", "64000000"},
      {"<JavaServerTimeout>61</JavaServerTimeout>", "61", "100", "32000000", "64000000"},
      {"<NumberOfThreads>-5</NumberOfThreads>", "1800", "100", "32000000", "64000000"},
      {"<NumberOfThreads></NumberOfThreads>", "1800", "100", "32000000", "64000000"},
      {"<NumberOfThreads>8</NumberOfThreads>", "1800", "8", "32000000", "64000000"},
      {"<JVMMinHeap>1000</JVMMinHeap>", "1800", "100", "32000000", "64000000"},
      {"<JVMMinHeap>100000000</JVMMinHeap><JVMMaxHeap>16000000</JVMMaxHeap>", "1800", "100",
       "100000000", "100000000"},
      {"<JVMMinHeap>40000000</JVMMinHeap><JVMMaxHeap>16000000</JVMMaxHeap>", "1800", "100",
       "40000000", "64000000"},
      {"<JVMMaxHeap>128000000</JVMMaxHeap>", "1800", "100", "32000000", "128000000"},
      // Names that differ only in letter case are found.
      {"<javaservertimeout>90</javaservertimeout><NUMBEROFTHREADS>7</NUMBEROFTHREADS>", "90", "7",
       "32000000", "64000000"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.common);
    const JavaServerConfig config = Read(c.common);
    EXPECT_EQ(U8(config.timeout), c.timeout);
    EXPECT_EQ(U8(config.threads), c.threads);
    EXPECT_EQ(U8(config.minHeap), c.minHeap);
    EXPECT_EQ(U8(config.maxHeap), c.maxHeap);
  }
}

TEST_F(JavaConfig, ClassPathIsExpandedAndNormalised) {
  ScopedEnv home("VANTA_TEST_HOME", "/opt/vanta");
  ScopedEnv none("VANTA_TEST_UNDEFINED", std::nullopt);
  // The blank entry is dropped, the path with a space gains quotes, the undefined reference stays
  // as written, and the JavaBeans class path is appended at the end.
  const JavaServerConfig config =
      Read("<Classpath>${VANTA_TEST_HOME}/a.jar;   ;/my jars/b.jar</Classpath>",
           "<JavaBeans><JavaBeansClassPath>${VANTA_TEST_UNDEFINED}/c.jar</JavaBeansClassPath>"
           "</JavaBeans>");
  EXPECT_EQ(U8(config.classPath),
            "/opt/vanta/a.jar;\"/my jars/b.jar\";${VANTA_TEST_UNDEFINED}/c.jar");
}

TEST_F(JavaConfig, FoldersFallBackWhenTheyDoNotExist) {
  const std::string folder = dir_.path().string();
  // The trailing slash must not be doubled in the result. The folder holds no `java`, yet it is
  // used: only the existence of the folder counts.
  JavaServerConfig config = Read("<IORFileLocation>" + folder + "/</IORFileLocation><JavaDir>" +
                                 folder + "</JavaDir>");
  EXPECT_EQ(U8(config.iorFile), folder + "/" + Pid() + ".IOR");
  EXPECT_EQ(U8(config.javaExecutable), folder + "/java");

  config = Read("<IORFileLocation>" + folder + "/missing</IORFileLocation>"
                "<JavaDir>" + folder + "/missing</JavaDir>");
  EXPECT_EQ(U8(config.iorFile), TempFolder() + "/" + Pid() + ".IOR");
  EXPECT_EQ(U8(config.javaExecutable), "java");
}

TEST_F(JavaConfig, ARepeatedReadKeepsAClassPathTheFileNoLongerHas) {
  JavaServerConfig config = Read("<Classpath>/a.jar</Classpath>");
  WriteText(dir_.path() / "VantaConfig.xml",
            "<Javaserver-configuration><DataDriverCommon/></Javaserver-configuration>");
  // The same object is read again, which the fixture's Read would not do. The file has lost its
  // class path entry, and the earlier value stays.
  config.read();
  EXPECT_EQ(U8(config.classPath), "/a.jar");
}

// The group is found although the configuration element sits one level below the root.
TEST_F(JavaConfig, TheXmlGroupKeepsTextsAndRefusesNonPositiveNumbers) {
  WriteText(dir_.path() / "VantaConfig.xml",
            "<root><Javaserver-configuration><XML>"
            "<CacheRowSetSize>0</CacheRowSetSize><PreReadNBytes>7000</PreReadNBytes>"
            "<XMLLocalURL>/data/a.xml</XMLLocalURL><SchemaHttpURL>https://x/s.xsd</SchemaHttpURL>"
            "</XML></Javaserver-configuration></root>");
  CIniHelper xml;
  xml.readXmlSection();
  // A number that is present but not positive is replaced in the slot itself, unlike a missing
  // one, whose slot stays empty.
  EXPECT_EQ(U8(xml.CacheRowSetSize), "100");
  EXPECT_EQ(U8(xml.PreReadNBytes), "7000");
  EXPECT_EQ(U8(xml.XMLLocalURL), "/data/a.xml");
  EXPECT_EQ(U8(xml.SchemaHttpURL), "https://x/s.xsd");
  EXPECT_TRUE(xml.SchemaLocalURL.empty());
  EXPECT_EQ(xml.batchSize(), 100u);
  EXPECT_EQ(xml.preReadBytes(), 7000u);
}

// The elements are never closed, so the file does not parse. The outcome matches that of a missing
// file, including the class path built from its folder.
TEST_F(JavaConfig, ABrokenFileCountsAsNoFile) {
  WriteText(dir_.path() / "VantaConfig.xml", "<Javaserver-configuration><DataDriverCommon>");
  JavaServerConfig config;
  config.read();
  EXPECT_EQ(U8(config.javaExecutable), "java");
  EXPECT_NE(U8(config.classPath).find("/lib/vantalovexternal.jar"), std::string::npos);
}

TEST(PathTexts, ExpansionAndNormalisation) {
  ScopedEnv a("VANTA_TEST_A", "x");
  // Each expansion yields the same reference again plus one "!", so without a limit the
  // replacement would never finish.
  ScopedEnv self("VANTA_TEST_SELF", "${VANTA_TEST_SELF}!");
  struct Case {
    // An undefined name stays as written without stopping the references after it, and a reference
    // with no closing brace is plain text.
    std::u16string in, expanded;
  } expansions[] = {
      {u"${VANTA_TEST_A}/${VANTA_TEST_A}", u"x/x"},
      {u"${VANTA_TEST_NONE}/${VANTA_TEST_A}", u"${VANTA_TEST_NONE}/x"},
      {u"${VANTA_TEST_A", u"${VANTA_TEST_A"},
      {u"", u""},
  };
  for (const auto& c : expansions) {
    std::u16string text = c.in;
    ExpandEnvReferences(text);
    EXPECT_EQ(U8(text), U8(c.expanded));
  }
  // A variable that names itself ends, cut to the work buffer.
  std::u16string looping = u"${VANTA_TEST_SELF}";
  ExpandEnvReferences(looping);
  EXPECT_LE(looping.size(), kConfigBufferChars);

  // Entries are trimmed and blank ones dropped, so the five pieces of the first list become three.
  // Quotes stay only where a space needs them: "b c" keeps them and "x" loses them.
  struct Norm {
    std::u16string in, out;
  } lists[] = {
      {u" a ; ;\"b c\";;d", u"a;\"b c\";d"},
      {u";;", u""},
      {u"\"x\"", u"x"},
  };
  for (const auto& c : lists) {
    std::u16string text = c.in;
    NormalizePathList(text, u';');
    EXPECT_EQ(U8(text), U8(c.out));
  }
}

}  // namespace
