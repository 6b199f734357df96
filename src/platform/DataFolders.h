#pragma once

#include <string>
#include <vector>

namespace varnel::platform {

// A file the game reads but never writes, and where it was looked for.
struct Located {
  // The file to read: the first found; else the name where it has always
  // been looked for, so the reader reports it as missing there.
  std::string path;
  bool found = false;
  // Every folder looked in, in order, each with its trailing separator.
  std::vector<std::string> tried;

  // "" when found; else "; it is in none of A, B, C", for the line that
  // tells the player the file is missing.
  std::string NoneOf() const;
};

// Where the game finds the files it only reads (the tune, save.dat), from
// wherever it was started: the build folder, an install under any prefix,
// a package. The install's data folder is found relative to the executable,
// so an install that is moved still finds its own files.
class DataFolders {
 public:
  // startFolder: the folder the process started in (its working folder,
  // which a bare name is read from); executableFolder: the
  // running executable's ("" unknown), and configFolder the user's settings
  // folder ("" none), each with its trailing separator; xdgDataDirs as the
  // environment gives it ("" when unset).
  DataFolders(std::string startFolder, std::string executableFolder, std::string configFolder,
              std::string xdgDataDirs);

  // The same, for this process: its working folder and $XDG_DATA_DIRS.
  static DataFolders OfThisProcess(const std::string& executableFolder, const std::string& configFolder);

  // The data folder of the install the executable belongs to.
  std::string InstallFolder() const;

  // The tune: the start folder first (found there, the bare name is read,
  // as it always was), then the install's data folder, then $XDG_DATA_DIRS.
  Located Tune(const std::string& name) const;
  // save.dat: the user's own copy in the config folder, then beside the
  // executable (where it has always been), the install's data folder and
  // $XDG_DATA_DIRS.
  Located Save(const std::string& name) const;

 private:
  // Each folder of $XDG_DATA_DIRS (its default when unset) with "varnel/".
  std::vector<std::string> SharedFolders() const;

  std::string start_, executable_, config_, xdgDataDirs_;
};

}  // namespace varnel::platform
