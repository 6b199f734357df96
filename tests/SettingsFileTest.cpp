// save.dat: the number rule, line breaks, Shift-JIS and UTF-8 names, missing
// files and lines, and what start-up makes of it.
#include <gtest/gtest.h>
#include <iconv.h>

#include <filesystem>
#include <fstream>
#include <iterator>

#include "app/Cp932.h"
#include "app/Cp932Table.h"
#include "app/MainForm.h"
#include "app/SettingsFile.h"
#include "app/TMenuPanel.h"
#include "support/NullPlatform.h"
#include "support/RunGame.h"

namespace varnel {
namespace {

namespace fs = std::filesystem;

// "プレイヤー" in Shift-JIS and in UTF-8.
const std::string kSjisName = "\x83\x76\x83\x8C\x83\x43\x83\x84\x81\x5B";
const std::string kName = "プレイヤー";

std::string WriteFile(const std::string& test, const std::string& bytes) {
  fs::path dir = testing::TempDir(test);
  std::ofstream(dir / "save.dat", std::ios::binary) << bytes;
  return (dir / "save.dat").string();
}

std::string ReadFile(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

TEST(SettingsNumberTest, LinesReadAsSignedEightBitLimits) {
  struct Case {
    const char* line;
    int expected;
  };
  const Case cases[] = {
      {"3", 3},           {"  3", 3},         {"\t3", 3},
      {"3 ", 0},          {"three", 0},       {"", 0},
      {" ", 0},           {"-", 0},           {"+2", 2},
      {"-1", -1},         {"007", 7},         {"258", 2},
      {"259", 3},         {"200", -56},       {"-129", 127},
      {"2147483647", -1}, {"2147483648", 0},  {"-2147483648", 0},
      {"-2147483649", 0}, {"99999999999", 0}, {"$10", 16},
      {"$ff", -1},        {"x1F", 31},        {"X1f", 31},
      {"0x03", 3},        {"0X102", 2},       {"-$2", -2},
      {"$FFFFFFFF", -1},  {"$100000000", 0},  {"$", 0},
      {"0x", 0},          {"$1G", 0},         {"3.0", 0},
      {"1e2", 0},         {"３", 0},
  };
  for (const Case& c : cases) EXPECT_EQ(ReadWeaponLimit(c.line), c.expected) << '"' << c.line << '"';
  // The full 32-bit value before the cut: the range ends are numbers.
  int32_t value = 0;
  EXPECT_TRUE(ParseSettingsInteger("-2147483648", value));
  EXPECT_EQ(value, INT32_MIN);
  EXPECT_FALSE(ParseSettingsInteger("2147483648", value));
}

TEST(SettingsFileTest, LineBreaksOfEveryKindReadTheSame) {
  const std::vector<std::string> expected = {"0", "3", "0", "2", "0", "Ann B"};
  const char* files[] = {
      "0\r\n3\r\n0\r\n2\r\n0\r\nAnn B\r\n",  // CR LF
      "0\n3\n0\n2\n0\nAnn B\n",              // LF
      "0\r3\r0\r2\r0\rAnn B\r",              // CR
      "0\r\n3\n0\r2\r\n0\nAnn B",            // mixed, last line without a break
  };
  for (const char* bytes : files) EXPECT_EQ(LoadSaveList(WriteFile("breaks", bytes)), expected) << bytes;
  // An empty line is a line: the name stays line 5 even when it is empty.
  EXPECT_EQ(LoadSaveList(WriteFile("breaks", "1\r\n\r\n2\r\n\r\n3\r\n\r\n")),
            (std::vector<std::string>{"1", "", "2", "", "3", ""}));
}

TEST(SettingsFileTest, LinesPastTheNameChangeNothing) {
  auto lines = LoadSaveList(WriteFile("seventh", "1\n2\n1\n0\n1\n  Name with blanks  \n99\n-5\n"));
  ASSERT_GE(lines.size(), 6u);
  EXPECT_EQ(lines[5], "  Name with blanks  ");
  EXPECT_EQ(ReadWeaponLimit(lines[1]), 2);
  EXPECT_EQ(ReadWeaponLimit(lines[3]), 0);
}

TEST(SettingsFileTest, NameIsDecodedFromShiftJisOrTakenAsUtf8) {
  struct Case {
    const char* what;
    std::string start, name;
  };
  const Case cases[] = {
      {"Shift-JIS", "", kSjisName},
      {"UTF-8", "", kName},
      {"UTF-8 with a byte-order mark", "\xEF\xBB\xBF", kName},
  };
  for (const Case& c : cases) {
    auto lines = LoadSaveList(WriteFile("names", c.start + "0\r\n3\r\n0\r\n2\r\n0\r\n" + c.name + "\r\n"));
    ASSERT_EQ(lines.size(), 6u) << c.what;
    EXPECT_EQ(lines[0], "0") << c.what;
    EXPECT_EQ(lines[5], kName) << c.what;
  }
}

TEST(SettingsFileTest, MissingFileOrLinesTakeTheDeliveredValuesAndSaySo) {
  struct Case {
    const char* what;
    const char* bytes;  // nullptr: no file
    std::vector<std::string> expected;
    const char* message;
  };
  const Case cases[] = {
      {"no file", nullptr, {"0", "3", "0", "2", "0", ""}, "not found"},
      {"empty file", "", {"0", "3", "0", "2", "0", ""}, "has 0 of its 6 lines"},
      {"two lines", "5\r\n1\r\n", {"5", "1", "0", "2", "0", ""}, "lines 2 to 5"},
      {"no name", "0\n1\n0\n1\n0\n", {"0", "1", "0", "1", "0", ""}, "line 5 takes"},
  };
  for (const Case& c : cases) {
    std::string path =
        c.bytes ? WriteFile("short", c.bytes) : (testing::TempDir("none") / "save.dat").string();
    ::testing::internal::CaptureStderr();
    auto lines = LoadSaveList(path);
    std::string err = ::testing::internal::GetCapturedStderr();
    EXPECT_EQ(lines, c.expected) << c.what;
    EXPECT_NE(err.find(c.message), std::string::npos) << c.what << ": " << err;
    EXPECT_NE(err.find(path), std::string::npos) << c.what;
    EXPECT_EQ(std::count(err.begin(), err.end(), '\n'), 1) << c.what;
  }
  ::testing::internal::CaptureStderr();
  LoadSaveList(WriteFile("full", "0\n3\n0\n2\n0\n\n"));
  EXPECT_EQ(::testing::internal::GetCapturedStderr(), "");
}

// Start-up reads the file beside the executable, whatever the current
// directory, and leaves it as it was.
TEST(SettingsFileTest, StartUpReadsLimitsAndNameAndNeverWritesTheFile) {
  std::string bytes = "  3\r\n258\r\n0x10\r\n200\r\nthree\r\n" + kSjisName + "\r\n";
  std::string path = WriteFile("startup", bytes);
  testing::NullPlatform np(fs::path(path).parent_path().string() + "/");
  {
    auto form = np.Start();
    EXPECT_EQ(WeaponLimit, (std::array<int8_t, 5>{3, 2, 16, -56, 0}));
    EXPECT_EQ(form->PlayerName, kName);
    // The settings page shows it, and applying it keeps it.
    form->ConfigButtonClick();
    EXPECT_EQ(form->MenuMode->NameEdit->Text(), kName);
    form->SaveButtonClick();
    EXPECT_EQ(form->PlayerName, kName);
    form->FormClose();
  }
  EXPECT_EQ(ReadFile(path), bytes);
}

// 設定を保存 keeps the name and full screen in settings.ini, even when
// nothing else was changed; the next start takes the name over save.dat's
// and opens in full screen. A name left empty falls back to save.dat's.
TEST(SettingsFileTest, TheSaveButtonKeepsTheNameAndFullScreenForTheNextStart) {
  std::string path = WriteFile("kept", "0\n3\n0\n2\n0\n" + kSjisName + "\n");
  fs::path config = testing::TempDir("kept-config");
  testing::NullPlatform np(fs::path(path).parent_path().string() + "/");
  np.p.configFolder = config.string() + "/";
  {
    auto form = np.Start();
    EXPECT_FALSE(np.video.fullScreen);
    form->ConfigButtonClick();
    form->MenuMode->NameEdit->SetText("剣士");
    form->MenuMode->FullScreen->Checked = true;
    form->SaveButtonClick();
    EXPECT_TRUE(np.video.fullScreen);
    form->FormClose();
  }
  const std::string ini = ReadFile((config / "settings.ini").string());
  EXPECT_NE(ini.find("name = 剣士"), std::string::npos) << ini;
  EXPECT_NE(ini.find("full_screen = on"), std::string::npos) << ini;
  {
    auto form = np.Start();
    EXPECT_EQ(form->PlayerName, "剣士");
    EXPECT_TRUE(np.video.fullScreen);
    EXPECT_TRUE(form->IsFullScreen);
    form->ConfigButtonClick();
    EXPECT_EQ(form->MenuMode->NameEdit->Text(), "剣士");
    EXPECT_TRUE(form->MenuMode->FullScreen->Checked);
    // Back to a window and no name of its own.
    form->MenuMode->NameEdit->SetText("");
    form->MenuMode->FullScreen->Checked = false;
    form->SaveButtonClick();
    EXPECT_FALSE(np.video.fullScreen);
    form->FormClose();
  }
  {
    auto form = np.Start();
    EXPECT_EQ(form->PlayerName, kName);
    EXPECT_FALSE(np.video.fullScreen);
    form->FormClose();
  }
}

TEST(Cp932Test, DecodesTheCodePageLikeTheSystemConverter) {
  struct Case {
    std::string sjis, utf8;
  };
  const Case cases[] = {
      {"abc\\~", "abc\\~"},            // ASCII as it is, backslash included
      {"\x82\xA0\x88\x9F", "あ亜"},    // hiragana, first kanji
      {"\xB1\xDF", "ｱﾟ"},              // half-width katakana
      {"\x87\x40\xFA\x40", "①ⅰ"},      // NEC and IBM extensions
      {"\x81\x60", "～"},              // the code page's wave dash
      {"\x83", "\xEF\xBF\xBD"},        // a lead byte at the end
      {"\x83\x0A", "\xEF\xBF\xBD\n"},  // a lead byte before a line break keeps the break
      {"\x80\xA0\xFD", "\xEF\xBF\xBD\xEF\xBF\xBD\xEF\xBF\xBD"},
  };
  for (const Case& c : cases) EXPECT_EQ(Cp932ToUtf8(c.sjis), c.utf8);
}

// The committed table against the C library's converter, pair by pair.
TEST(Cp932Test, TableMatchesTheSystemConverter) {
  iconv_t cd = iconv_open("UTF-8", "CP932");
  if (cd == reinterpret_cast<iconv_t>(-1)) GTEST_SKIP() << "the C library has no CP932 converter";
  int checked = 0;
  auto convert = [&](std::string in) {
    iconv(cd, nullptr, nullptr, nullptr, nullptr);
    char out[16];
    char* inPtr = in.data();
    char* outPtr = out;
    size_t inLeft = in.size(), outLeft = sizeof out;
    if (iconv(cd, &inPtr, &inLeft, &outPtr, &outLeft) == static_cast<size_t>(-1) || inLeft)
      return std::string();
    return std::string(out, outPtr);
  };
  for (int lead = 0x80; lead <= 0xFF; ++lead) {
    std::string one(1, static_cast<char>(lead));
    std::string want = convert(one);
    if (cp932::LeadRow(static_cast<uint8_t>(lead)) < 0) {
      EXPECT_EQ(Cp932ToUtf8(one), want.empty() ? "\xEF\xBF\xBD" : want) << std::hex << lead;
      continue;
    }
    for (int trail = cp932::kTrailFirst; trail <= cp932::kTrailLast; ++trail) {
      if (trail == 0x7F) continue;
      std::string pair = {static_cast<char>(lead), static_cast<char>(trail)};
      std::string expected = convert(pair);
      ASSERT_EQ(Cp932ToUtf8(pair), expected.empty() ? "\xEF\xBF\xBD" : expected)
          << std::hex << lead << ' ' << trail;
      ++checked;
    }
  }
  iconv_close(cd);
  EXPECT_EQ(checked, 60 * 188);
}

TEST(Cp932Test, Utf8ValidityDecidesTheEncoding) {
  struct Case {
    std::string bytes;
    bool valid;
  };
  const Case cases[] = {
      {"", true},
      {"plain", true},
      {kName, true},
      {"\xF0\x9F\x97\xA1", true},
      {kSjisName, false},
      {"\xC0\xAF", false},
      {"\xE0\x80\xAF", false},
      {"\xED\xA0\x80", false},
      {"\xF4\x90\x80\x80", false},
      {"\xE3\x83", false},
      {"\x80", false},
      {"\xFF", false},
  };
  for (const Case& c : cases) EXPECT_EQ(IsValidUtf8(c.bytes), c.valid) << ::testing::PrintToString(c.bytes);
}

}  // namespace
}  // namespace varnel
