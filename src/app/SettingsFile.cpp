#include "app/SettingsFile.h"

#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <iterator>

namespace varnel {

// Placeholder reader; the settings-file work replaces it.
std::vector<std::string> LoadSaveList(const std::string& path) {
  std::vector<std::string> lines;
  std::ifstream in(path, std::ios::binary);
  std::string text((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  std::string cur;
  for (size_t i = 0; i < text.size(); ++i) {
    char c = text[i];
    if (c == '\r' || c == '\n') {
      lines.push_back(cur);
      cur.clear();
      if (c == '\r' && i + 1 < text.size() && text[i + 1] == '\n') ++i;
    } else {
      cur += c;
    }
  }
  if (!cur.empty()) lines.push_back(cur);
  static const char* kDefaults[6] = {"0", "3", "0", "2", "0", ""};
  for (size_t i = lines.size(); i < 6; ++i) lines.push_back(kDefaults[i]);
  return lines;
}

int8_t ReadWeaponLimit(const std::string& line) { return static_cast<int8_t>(std::atoi(line.c_str())); }

}  // namespace varnel
