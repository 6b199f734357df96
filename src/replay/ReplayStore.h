#pragma once

#include <cstddef>
#include <ctime>
#include <filesystem>
#include <map>
#include <mutex>
#include <optional>
#include <ostream>
#include <string>
#include <thread>
#include <vector>

#include "replay/BoutReplay.h"

namespace varnel::replay {

// A replay file as the replays page lists it: its header when it reads,
// else why it does not.
struct ReplayEntry {
  std::filesystem::path path;
  std::optional<ReplayHeader> header;
  uint32_t ticks = 0;
  std::string error;
};

// The folder of saved bouts. Each bout is one file named by its date and
// time (UTC, so names sort as the bouts were played) and both weapons, e.g.
// 20261218-170019_sword1_magic0.vrp. After a save only the kKeep newest of
// the files the game wrote are kept: a regular file (never a link) of that
// name with a valid header, newest by its time on the disk (names can be
// wrong: a clock once ahead), and never the one just saved. Other files in
// the folder are never touched.
class ReplayStore {
 public:
  static constexpr size_t kKeep = 200;

  explicit ReplayStore(std::filesystem::path folder) : folder_(std::move(folder)) {}

  // $XDG_DATA_HOME/varnel/replays when that is an absolute path, else
  // $HOME/.local/share/varnel/replays; empty when neither is known.
  static std::filesystem::path DefaultFolder(const char* xdgDataHome, const char* home);
  static std::filesystem::path DefaultFolder();

  const std::filesystem::path& Folder() const { return folder_; }

  // Writes the replay atomically (making the folder if need be), then
  // removes the oldest beyond kKeep. Returns the new file, or nothing with
  // *error saying why.
  std::optional<std::filesystem::path> Save(const BoutReplay& replay, std::string* error) const;
  // Save for the end of a bout: a failure costs the replay and one line on
  // `err`, nothing else.
  std::optional<std::filesystem::path> SaveOrReport(const BoutReplay& replay, std::ostream& err) const;

  // The folder's replay files (by name, regular files, not links), newest
  // name first.
  std::vector<std::filesystem::path> Files() const;
  // The newest `limit` of them, each by its header only.
  std::vector<ReplayEntry> List(size_t limit) const;
  // Removes one of the folder's replay files (nothing else).
  bool Remove(const std::filesystem::path& file, std::string* error) const;
  // A kept replay is never pruned and does not count against kKeep. The mark
  // is in the name ("_kept" before ".vrp"), so it survives a copy of the
  // folder and any other reader sees it. Keep renames one of the folder's
  // replay files to or from its kept name (never over another file) and
  // returns the new path, or nothing with *error saying why.
  static bool IsKept(const std::filesystem::path& file);
  std::optional<std::filesystem::path> Keep(const std::filesystem::path& file, bool kept,
                                            std::string* error) const;

 private:
  void Prune(const std::filesystem::path& saved) const;

  std::filesystem::path folder_;
};

// The file name (without folder) for a replay's header; `copy` > 1 makes a
// second name for bouts of the same second.
std::string ReplayFileName(const ReplayHeader& header, int copy = 1);
// Whether a file name is one the store makes.
bool IsReplayFileName(const std::string& name);

// Reads and decodes a replay file, refusing anything that is not a regular
// file of at most kMaxFileBytes. *error starts with the path.
std::optional<BoutReplay> LoadReplayFile(const std::filesystem::path& path, std::string* error);

// A replay file's header (and tick count) from its first bytes only,
// following no link. The entry's error says why when it does not read.
ReplayEntry ReadReplayEntry(const std::filesystem::path& path);

// The replays page's list, fast at any size of file: each file's header is
// read once and kept by its path, size and time on the disk, so showing the
// list again costs a look at the folder. Warm reads the headers on a thread
// of its own (as the title shows), and List waits for it, so what a list
// shows never depends on how far the thread got.
class ReplayListing {
 public:
  ReplayListing() = default;
  ~ReplayListing();
  ReplayListing(const ReplayListing&) = delete;
  ReplayListing& operator=(const ReplayListing&) = delete;

  void Warm(const ReplayStore& store, size_t limit);
  std::vector<ReplayEntry> List(const ReplayStore& store, size_t limit);

 private:
  struct Kept {
    uintmax_t size = 0;
    timespec mtime{};
    ReplayEntry entry;
  };
  std::vector<ReplayEntry> Read(const ReplayStore& store, size_t limit);

  std::mutex mutex_;
  std::thread warming_;
  std::map<std::filesystem::path, Kept> kept_;
};

}  // namespace varnel::replay
