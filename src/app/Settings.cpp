/*
 * Keeps the value of each known setting as text and moves it between memory and the settings file.
 * A Settings object starts from the defaults in SettingSpecs; Parse lays the accepted lines of a
 * file over them, and Load and LoadQuietly differ only in whether problems are reported. Format
 * writes the whole table back, which Save does with this object's values alone and SaveChanges
 * after merging them with the file on disk. A value from Parse or Set enters the table only once
 * its SettingSpec accepts it.
 */
#include "app/Settings.h"

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <set>

#include "app/BindingRules.h"
#include "app/SettingSpecs.h"
#include "platform/AtomicFile.h"

namespace varnel {
namespace {

// Also drops a '\r' at the end, so files with CRLF line ends read the same.
std::string_view Trim(std::string_view s) {
  while (!s.empty() && (s.front() == ' ' || s.front() == '\t')) s.remove_prefix(1);
  while (!s.empty() && (s.back() == ' ' || s.back() == '\t' || s.back() == '\r')) s.remove_suffix(1);
  return s;
}

// A line as it may appear in a message: at most 60 bytes, control bytes as "?".
std::string Shown(std::string_view line) {
  std::string out;
  for (char c : line.substr(0, 60)) out += static_cast<unsigned char>(c) < 0x20 ? '?' : c;
  if (line.size() > 60) out += "...";
  return out;
}

void ReportToStderr(const std::string& line) {
  std::fprintf(stderr, "varnel: %s\n", line.c_str());
}

}  // namespace

// Giving every known key a value here means that lookups of known keys succeed and Format has
// something to write for each row.
Settings::Settings() {
  for (const SettingSpec& s : SettingSpecs()) values_[s.key] = s.defaultValue;
}

Settings Settings::Parse(std::string_view text, const std::string& source,
                         const std::function<void(const std::string&)>& report) {
  Settings settings;
  std::set<std::string, std::less<>> seen;
  // The bindings the file set, with their lines, for the controls' rules.
  std::map<std::string, int> bindingLines;
  std::map<std::string, std::string> shownLines;
  std::string section;
  int number = 0;
  while (!text.empty()) {
    size_t end = text.find('\n');
    std::string_view raw = text.substr(0, end);
    text.remove_prefix(end == std::string_view::npos ? text.size() : end + 1);
    ++number;
    // A byte-order mark would otherwise hide the first line's '[' or '#'.
    if (number == 1 && raw.starts_with("\xEF\xBB\xBF")) raw.remove_prefix(3);
    std::string_view line = Trim(raw);
    if (line.empty() || line.front() == '#' || line.front() == ';') continue;
    auto skip = [&](const std::string& why) {
      report(source + " line " + std::to_string(number) + ": " + why + " (\"" + Shown(line) + "\"); skipped");
    };
    if (line.front() == '[') {
      // The size test catches "[]", which names no section.
      if (line.back() != ']' || line.size() < 3) {
        skip("not a section heading");
        section = "\n";  // the settings under a broken heading belong nowhere
        continue;
      }
      section = std::string(Trim(line.substr(1, line.size() - 2)));
      continue;
    }
    // The first '=' splits the line, so a value may contain more of them: "name = a=b" gives
    // "a=b".
    size_t eq = line.find('=');
    if (eq == std::string_view::npos || Trim(line.substr(0, eq)).empty()) {
      skip("not a setting");
      continue;
    }
    // A setting above the first heading gets a key such as ".music", which matches no spec and is
    // skipped as unknown.
    std::string key = section + "." + std::string(Trim(line.substr(0, eq)));
    std::string value(Trim(line.substr(eq + 1)));
    const SettingSpec* spec = FindSettingSpec(key);
    if (!spec) {
      skip("unknown setting");
    } else if (seen.count(key)) {
      skip("the setting is already given above");
    } else if (!spec->Accepts(value)) {
      // A refused value still uses up its key. With "music = 105" and later "music = 50" under
      // [audio], the first is out of range, the second counts as already given, and the default of
      // 100 stays.
      seen.insert(key);
      skip("a value the setting does not allow");
    } else {
      seen.insert(key);
      settings.values_[key] = value;
      if (key.starts_with("player") && !key.ends_with(".device")) {
        bindingLines[key] = number;
        shownLines[key] = Shown(line);
      }
    }
  }
  // Runs after the last line, so the bindings are judged together whatever their order in the
  // file. The remembered line numbers and texts let a message point at the line that set a key.
  CheckFileBindings(settings, bindingLines, [&](const std::string& key, const std::string& why) {
    report(source + " line " + std::to_string(bindingLines[key]) + ": " + why + " (\"" + shownLines[key] +
           "\"); skipped");
  });
  return settings;
}

namespace {

// Whatever goes wrong, the caller gets usable settings: the defaults, or the defaults with the
// readable lines laid over them.
Settings LoadReporting(const std::string& path, const std::function<void(const std::string&)>& report) {
  std::error_code error;
  if (path.empty()) return Settings();
  // exists follows links, so a link to nothing counts as missing and is told apart further down.
  if (!std::filesystem::exists(path, error)) {
    // Missing is the usual first start; a loop of links or a config folder
    // that is a file is a mistake worth a word.
    const std::filesystem::path folder = std::filesystem::path(path).parent_path();
    std::error_code folderError;
    if (!folder.empty() && std::filesystem::exists(folder, folderError) &&
        !std::filesystem::is_directory(folder, folderError))
      report("the config folder " + folder.string() +
             " is not a folder; the settings cannot be read or kept there");
    else if (error && error != std::errc::no_such_file_or_directory)
      report("cannot read " + path + ": " + error.message() + "; using the default settings");
    else if (std::filesystem::is_symlink(std::filesystem::symlink_status(path, error)))
      report(path + " is a link to nothing; using the default settings");
    return Settings();
  }
  // Checked before opening, since opening a named pipe could block until something writes to it.
  if (!std::filesystem::is_regular_file(path, error)) {
    report(path + " is not a file; using the default settings");
    return Settings();
  }
  std::ifstream in(path, std::ios::binary);
  if (!in) {
    report("cannot read " + path + "; using the default settings");
    return Settings();
  }
  // One byte more than the limit tells a file of exactly the limit, which is read whole, from a
  // larger one, which is cut back to its last line break. If it has none, nothing is kept and the
  // defaults apply.
  std::string text(Settings::kMaxFileBytes + 1, '\0');
  in.read(text.data(), static_cast<std::streamsize>(text.size()));
  text.resize(static_cast<size_t>(in.gcount()));
  if (text.size() > Settings::kMaxFileBytes) {
    report(path + " is larger than " + std::to_string(Settings::kMaxFileBytes / 1024) +
           " KiB; only its beginning is read");
    // The cut line is not read at all.
    text.resize(text.rfind('\n', Settings::kMaxFileBytes) == std::string::npos
                    ? 0
                    : text.rfind('\n', Settings::kMaxFileBytes));
  }
  return Settings::Parse(text, path, report);
}

}  // namespace

Settings Settings::Load(const std::string& path) {
  return LoadReporting(path, ReportToStderr);
}

Settings Settings::LoadQuietly(const std::string& path) {
  return LoadReporting(path, [](const std::string&) {});
}

// Meant for Integer settings. Text that does not start with a number gives 0, as "auto" does for
// display.scale, and so does an unknown key.
int Settings::Int(std::string_view key) const {
  auto it = values_.find(key);
  return it == values_.end() ? 0 : std::atoi(it->second.c_str());
}

const std::string& Settings::Text(std::string_view key) const {
  // Static, so the reference returned for an unknown key stays valid after the call.
  static const std::string kNone;
  auto it = values_.find(key);
  return it == values_.end() ? kNone : it->second;
}

// On refusal the old value stays. Only the single value is checked here; the rules between
// bindings that Parse applies are not run.
bool Settings::Set(std::string_view key, const std::string& value) {
  const SettingSpec* spec = FindSettingSpec(key);
  if (!spec || !spec->Accepts(value)) return false;
  values_[spec->key] = value;
  return true;
}

std::string Settings::Format() const {
  std::string out =
      "# Varnel settings, written by the game when a setting is applied.\n"
      "# Lines the game cannot use are skipped (it says which on standard error).\n";
  std::string section;
  for (const SettingSpec& s : SettingSpecs()) {
    const size_t dot = s.key.find('.');
    const std::string group = s.key.substr(0, dot);
    // A heading is written when the section changes, so the specs of one section must stand
    // together or the heading would appear twice.
    if (group != section) {
      out += "\n[" + group + "]\n";
      section = group;
    }
    out += s.key.substr(dot + 1) + " = " + Text(s.key) + "\n";
  }
  return out;
}

// Replaces the whole file, including its comments and any values another instance saved;
// SaveChanges keeps the latter. A folder that could not be created is not reported here, and the
// result of the write decides.
bool Settings::Save(const std::string& path, std::string* error) const {
  std::error_code ec;
  const std::filesystem::path folder = std::filesystem::path(path).parent_path();
  if (!folder.empty()) std::filesystem::create_directories(folder, ec);
  return platform::WriteFileAtomically(path, Format(), {}, error) == platform::WriteResult::kWritten;
}

bool Settings::SaveChanges(const std::string& path, const Settings& base, const Settings& mine,
                           Settings* merged, std::string* error) {
  std::error_code ec;
  const std::filesystem::path folder = std::filesystem::path(path).parent_path();
  if (!folder.empty()) std::filesystem::create_directories(folder, ec);
  std::optional<std::filesystem::path> target = platform::WriteTarget(path, error);
  if (!target) return false;
  // Held until the file is replaced: another instance's save waits, then
  // reads what this one wrote.
  platform::FolderLock lock(target->parent_path());
  // Lines that Parse skips are dropped without a message, because the new file is formatted from
  // known settings only.
  Settings next = LoadQuietly(path);
  // Only what differs between base and mine is carried over. If mine changed audio.music from 100
  // to 50 while the file now has audio.cues at 30, the result holds 50 and 30. When both changed
  // the same key, mine wins.
  for (const auto& [key, value] : mine.values_)
    if (base.Text(key) != value) next.values_[key] = value;
  if (platform::WriteFileAtomically(path, next.Format(), {}, error) != platform::WriteResult::kWritten)
    return false;
  // Filled only after the write succeeded, so a failed save leaves the caller's copy as it was.
  if (merged) *merged = std::move(next);
  return true;
}

// A given option is used as it stands, without adding "varnel"; then come XDG_CONFIG_HOME and
// HOME. The result ends in '/' so that a file name can be appended, or is empty when no folder is
// known.
std::string ConfigFolder(const std::string& configOption) {
  std::string folder = configOption;
  if (folder.empty()) {
    const char* xdg = std::getenv("XDG_CONFIG_HOME");
    const char* home = std::getenv("HOME");
    // The base directory rules: a relative XDG path is to be ignored.
    if (xdg && xdg[0] == '/')
      folder = std::string(xdg) + "/varnel";
    else if (home && home[0])
      folder = std::string(home) + "/.config/varnel";
    else
      return "";
  }
  // back() needs a non-empty string, which holds here because the empty case has already returned.
  if (folder.back() != '/') folder += '/';
  return folder;
}

}  // namespace varnel
