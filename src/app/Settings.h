#pragma once

#include <functional>
#include <map>
#include <string>
#include <string_view>

namespace varnel {

// The player's settings.ini: a small INI file of known settings (see
// SettingSpecs), read with a parser that refuses nothing as a whole. A line
// that is not "[section]", "name = value", a comment (# or ;) or blank, a
// setting the game does not know, a value it does not allow or a setting
// named a second time is skipped with one line on standard error naming it;
// the rest is applied. Settings not in the file keep their defaults.
//
// The typed API: Int("audio.music"), Text("player2.device"); Set checks the
// value against the key's declaration and refuses (false) what the file could not hold.
class Settings {
 public:
  // Reads the file; a missing file gives the defaults quietly, anything else
  // that cannot be read gives the defaults with a line on standard error.
  static Settings Load(const std::string& path);
  // The same, saying nothing: for a look before the form reads the file
  // (and reports on it) itself.
  static Settings LoadQuietly(const std::string& path);
  // Parses text; `report` gets each skipped line's message (source names the
  // file in them).
  static Settings Parse(std::string_view text, const std::string& source,
                        const std::function<void(const std::string&)>& report);

  int Int(std::string_view key) const;
  const std::string& Text(std::string_view key) const;
  bool Set(std::string_view key, const std::string& value);
  bool SetInt(std::string_view key, int value) { return Set(key, std::to_string(value)); }

  // The whole file: every known setting, by section, with a heading comment.
  std::string Format() const;
  // Writes the file atomically (a temporary file beside it, then a rename),
  // making the folder if need be; on failure says why in *error and leaves
  // the old file as it was.
  bool Save(const std::string& path, std::string* error) const;
  // Saves for an instance that read (or last saved) `base` and now has
  // `mine`: under a lock on the folder the file is read again, the settings
  // this instance changed since `base` go over what is there, and that is
  // written and given back in *merged. So another instance's changes in
  // between are kept, and two saving at once lose neither's. A symbolic
  // link is written through.
  static bool SaveChanges(const std::string& path, const Settings& base, const Settings& mine,
                          Settings* merged, std::string* error);

  friend bool operator==(const Settings& a, const Settings& b) { return a.values_ == b.values_; }

  // Files larger than this are read only up to it.
  static constexpr size_t kMaxFileBytes = 256 * 1024;

  // Every setting at its default.
  Settings();

 private:
  std::map<std::string, std::string, std::less<>> values_;
};

// The folder of settings.ini: --config DIR if given, else
// $XDG_CONFIG_HOME/varnel, else ~/.config/varnel; "" when none can be found.
// The result ends with a separator.
std::string ConfigFolder(const std::string& configOption);

}  // namespace varnel
