#include "app/SettingsFile.h"

#include <cstdio>
#include <string_view>

#include "app/Cp932.h"
#include "platform/FileRead.h"

namespace varnel {
namespace {

// The values of the save.dat delivered with the game: every sword and every
// magic weapon selectable, no name.
constexpr const char* kDelivered[6] = {"0", "3", "0", "2", "0", ""};

// Far more than six lines ever need; a huge file costs no more than this.
constexpr size_t kSaveLimit = 64 * 1024;

// Drops a UTF-8 sequence cut short at the end, so text that was valid
// before the cut stays valid.
void DropPartialUtf8Tail(std::string& bytes) {
  size_t lead = bytes.size();
  for (int back = 0; back < 4 && lead > 0; ++back) {
    unsigned char c = static_cast<unsigned char>(bytes[--lead]);
    if ((c & 0xC0) == 0x80) continue;
    size_t length = (c & 0xE0) == 0xC0 ? 2 : (c & 0xF0) == 0xE0 ? 3 : (c & 0xF8) == 0xF0 ? 4 : 1;
    if (bytes.size() - lead < length) bytes.resize(lead);
    return;
  }
}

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

std::vector<std::string> LoadSaveList(const std::string& path, const std::string& elsewhere) {
  platform::FileRead file = platform::ReadRegularFile(path, kSaveLimit, true);
  bool found = file.ok;
  std::string& bytes = file.bytes;
  if (file.cut) {
    // Six short lines need far less; the cut must not leave half a character.
    DropPartialUtf8Tail(bytes);
    std::fprintf(stderr, "varnel: %s is larger than %s; only its first %s is read\n", path.c_str(),
                 platform::SizeName(kSaveLimit).c_str(), platform::SizeName(kSaveLimit).c_str());
  }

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
    std::fprintf(stderr, "varnel: %s %s; using the delivered settings (limits 3 and 2, no name)\n",
                 path.c_str(), file.missing ? ("not found" + elsewhere).c_str() : file.why.c_str());
  else if (read == 5)
    std::fprintf(stderr, "varnel: %s has 5 of its 6 lines; line 5 takes the delivered value (no name)\n",
                 path.c_str());
  else if (read < 5)
    std::fprintf(stderr, "varnel: %s has %zu of its 6 lines; lines %zu to 5 take the delivered values\n",
                 path.c_str(), read, read);
  return lines;
}

}  // namespace varnel
