/*
 * Builds ordered lists of candidate folders and settles on the first one that holds the wanted
 * file. Folder names end in '/', so a path is plain concatenation and equal folders compare equal
 * as text. The folders looked in are recorded on the way, and NoneOf turns that record into words
 * when the search fails.
 */
#include "platform/DataFolders.h"

#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>

// The install's data folder as seen from its executable's folder; the build
// sets it from the install layout it writes.
#ifndef VARNEL_DATA_FROM_BIN
#define VARNEL_DATA_FROM_BIN "../share/varnel"
#endif

namespace varnel::platform {
namespace {

std::string WithSeparator(std::string folder) {
  // An empty folder means unknown or none and stays empty; a separator would turn it into the root
  // folder.
  if (!folder.empty() && folder.back() != '/') folder += '/';
  return folder;
}

// Anything of that name counts, a broken file too: the player then hears
// what is wrong with it rather than getting another one in silence.
bool Present(const std::string& path) {
  struct stat s;
  // lstat does not follow links, so a link to nothing counts as present too.
  return ::lstat(path.c_str(), &s) == 0;
}

void AddOnce(std::vector<std::string>& folders, const std::string& folder) {
  // A repeated folder keeps its earliest place, and with it its priority.
  if (std::find(folders.begin(), folders.end(), folder) == folders.end()) folders.push_back(folder);
}

}  // namespace

std::string Located::NoneOf() const {
  if (found) return "";
  std::string list;
  for (const std::string& folder : tried) list += (list.empty() ? "" : ", ") + folder;
  return "; it is in none of " + list;
}

DataFolders::DataFolders(std::string startFolder, std::string executableFolder, std::string configFolder,
                         std::string xdgDataDirs)
    : start_(WithSeparator(std::move(startFolder))),
      executable_(WithSeparator(std::move(executableFolder))),
      config_(WithSeparator(std::move(configFolder))),
      xdgDataDirs_(std::move(xdgDataDirs)) {}

DataFolders DataFolders::OfThisProcess(const std::string& executableFolder, const std::string& configFolder) {
  std::error_code error;
  std::string start = std::filesystem::current_path(error).string();
  const char* dirs = std::getenv("XDG_DATA_DIRS");
  // The error_code overload does not throw; if the working folder cannot be named, "./" still
  // reaches it.
  return DataFolders(error ? "./" : start, executableFolder, configFolder, dirs ? dirs : "");
}

std::string DataFolders::InstallFolder() const {
  if (executable_.empty()) return "";
  // Worked out on the text alone, without looking at the disk: "/opt/v/bin/" with
  // "../share/varnel" gives "/opt/v/share/varnel/".
  return WithSeparator(
      (std::filesystem::path(executable_) / VARNEL_DATA_FROM_BIN).lexically_normal().generic_string());
}

std::vector<std::string> DataFolders::SharedFolders() const {
  // Unset or empty means the default; relative entries are not valid there.
  const std::string dirs = xdgDataDirs_.empty() ? "/usr/local/share/:/usr/share/" : xdgDataDirs_;
  std::vector<std::string> folders;
  size_t begin = 0;
  // The last entry has no ':' after it, so end is clamped to the size and begin then steps past
  // it, which ends the loop. "/a:b:/c/" gives "/a/varnel/" and "/c/varnel/".
  while (begin <= dirs.size()) {
    size_t end = std::min(dirs.find(':', begin), dirs.size());
    std::string entry = dirs.substr(begin, end - begin);
    if (!entry.empty() && entry.front() == '/') AddOnce(folders, WithSeparator(entry) + "varnel/");
    begin = end + 1;
  }
  return folders;
}

Located DataFolders::Tune(const std::string& name) const {
  Located l;
  l.tried.push_back(start_);
  if (Present(start_ + name)) {
    l.path = name;
    l.found = true;
    return l;
  }
  std::vector<std::string> rest;
  if (!executable_.empty()) rest.push_back(InstallFolder());
  for (const std::string& folder : SharedFolders()) rest.push_back(folder);
  for (const std::string& folder : rest) {
    // The game may be started from its own data folder, which must not be tried or listed twice.
    if (std::find(l.tried.begin(), l.tried.end(), folder) != l.tried.end()) continue;
    l.tried.push_back(folder);
    if (Present(folder + name)) {
      l.path = folder + name;
      l.found = true;
      return l;
    }
  }
  l.path = name;
  return l;
}

Located DataFolders::Save(const std::string& name) const {
  std::vector<std::string> folders;
  if (!config_.empty()) folders.push_back(config_);
  AddOnce(folders, executable_);
  // InstallFolder is "" without an executable folder, so it is asked only when there is one.
  if (!executable_.empty()) AddOnce(folders, InstallFolder());
  for (const std::string& folder : SharedFolders()) AddOnce(folders, folder);
  Located l;
  for (const std::string& folder : folders) {
    l.tried.push_back(folder);
    if (Present(folder + name)) {
      l.path = folder + name;
      l.found = true;
      return l;
    }
  }
  l.path = executable_ + name;
  return l;
}

}  // namespace varnel::platform
