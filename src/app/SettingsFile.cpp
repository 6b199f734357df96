#include "app/SettingsFile.h"

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string_view>

#include "app/Cp932.h"

namespace varnel {
namespace {

// The values of the save.dat delivered with the game: every sword and every
// magic weapon selectable, no name.
constexpr const char* kDelivered[6] = {"0", "3", "0", "2", "0", ""};

std::vector<std::string> SplitLines(std::string_view text) {
  std::vector<std::string> lines;
  size_t start = 0;
  for (size_t i = 0; i < text.size(); ++i) {
    if (text[i] != '\r' && text[i] != '\n') continue;
    lines.emplace_back(text.substr(start, i - start));
    if (text[i] == '\r' && i + 1 < text.size() && text[i + 1] == '\n') ++i;
    start = i + 1;
  }
  if (start < text.size()) lines.emplace_back(text.substr(start));
  return lines;
}

int HexDigit(char c) {
  if (c >= '0' && c <= '9') return c - '0';
  if (c >= 'a' && c <= 'f') return c - 'a' + 10;
  if (c >= 'A' && c <= 'F') return c - 'A' + 10;
  return -1;
}

}  // namespace

// --- Numbers ----------------------------------------------------------------------

bool ParseSettingsInteger(const std::string& line, int32_t& value) {
  size_t i = 0;
  while (i < line.size() && (line[i] == ' ' || line[i] == '\t')) ++i;
  bool negative = false;
  if (i < line.size() && (line[i] == '+' || line[i] == '-')) negative = line[i++] == '-';
  bool hex = false;
  if (i < line.size() && (line[i] == '$' || line[i] == 'x' || line[i] == 'X')) {
    hex = true;
    ++i;
  } else if (i + 1 < line.size() && line[i] == '0' && (line[i + 1] == 'x' || line[i + 1] == 'X')) {
    hex = true;
    i += 2;
  }
  if (i == line.size()) return false;
  // Decimal must fit a signed 32-bit value; hexadecimal may use all 32 bits
  // ("$FFFFFFFF" is -1), as the game's number reader always allowed.
  const uint64_t limit = hex ? 0xFFFFFFFFull : (negative ? 0x80000000ull : 0x7FFFFFFFull);
  uint64_t magnitude = 0;
  for (; i < line.size(); ++i) {
    int digit = hex ? HexDigit(line[i]) : (line[i] >= '0' && line[i] <= '9' ? line[i] - '0' : -1);
    if (digit < 0) return false;
    magnitude = magnitude * (hex ? 16 : 10) + static_cast<uint64_t>(digit);
    if (magnitude > limit) return false;
  }
  uint32_t bits = static_cast<uint32_t>(magnitude);
  if (negative) bits = 0u - bits;
  value = static_cast<int32_t>(bits);
  return true;
}

int8_t ReadWeaponLimit(const std::string& line) {
  int32_t value = 0;
  if (!ParseSettingsInteger(line, value)) return 0;
  return static_cast<int8_t>(static_cast<uint8_t>(value & 0xFF));
}

// --- The file ---------------------------------------------------------------------

std::vector<std::string> LoadSaveList(const std::string& path) {
  std::error_code error;
  std::ifstream in;
  // A directory of that name would open but read nothing.
  if (std::filesystem::is_regular_file(path, error)) in.open(path, std::ios::binary);
  bool found = in.is_open();
  std::string bytes;
  if (found) bytes.assign(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());

  std::string text;
  if (IsValidUtf8(bytes)) {
    std::string_view view(bytes);
    if (view.starts_with("\xEF\xBB\xBF")) view.remove_prefix(3);
    text = view;
  } else {
    text = Cp932ToUtf8(bytes);
  }

  std::vector<std::string> lines = SplitLines(text);
  size_t read = lines.size();
  for (size_t i = read; i < 6; ++i) lines.emplace_back(kDelivered[i]);
  if (!found)
    std::fprintf(stderr, "varnel: %s not found; using the delivered settings (limits 3 and 2, no name)\n",
                 path.c_str());
  else if (read == 5)
    std::fprintf(stderr, "varnel: %s has 5 of its 6 lines; line 5 takes the delivered value (no name)\n",
                 path.c_str());
  else if (read < 5)
    std::fprintf(stderr, "varnel: %s has %zu of its 6 lines; lines %zu to 5 take the delivered values\n",
                 path.c_str(), read, read);
  return lines;
}

}  // namespace varnel
