// The folder of saved bouts: where it is, what files are called, the newest
// 200 kept, and a folder that cannot take the replay costing only the
// replay and one line.
#include <fcntl.h>
#include <gtest/gtest.h>
#include <sched.h>
#include <sys/mount.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <fstream>
#include <functional>
#include <sstream>

#include "platform/AtomicFile.h"
#include "replay/ReplayReader.h"
#include "replay/ReplayStore.h"
#include "replay/ReplayWriter.h"
#include "support/RunGame.h"
#include "support/ToyBout.h"

namespace varnel::replay {
namespace {

namespace fs = std::filesystem;
using testing::RecordToyBout;
using testing::SampleHeader;

BoutReplay Sample(int64_t date = SampleHeader().date) {
  ReplayHeader h = SampleHeader();
  h.date = date;
  return RecordToyBout(h, 200, 5);
}

std::vector<std::string> Names(const fs::path& dir) {
  std::vector<std::string> names;
  for (const auto& e : fs::directory_iterator(dir)) names.push_back(e.path().filename().string());
  std::sort(names.begin(), names.end());
  return names;
}

// Runs `body` in a child process with a fresh tmpfs of `size` bytes mounted
// at dir in its own mount namespace, so nothing of it outlives the test.
// Returns what the body returned, or nothing where no tmpfs can be mounted.
std::optional<std::string> InTmpfs(const fs::path& dir, size_t size, bool readOnly,
                                   const std::function<std::string()>& body) {
  int pipeFds[2];
  if (pipe(pipeFds) != 0) return std::nullopt;
  pid_t pid = fork();
  if (pid == 0) {
    close(pipeFds[0]);
    uid_t uid = getuid();
    gid_t gid = getgid();
    bool ok = unshare(CLONE_NEWNS) == 0;
    if (!ok && unshare(CLONE_NEWUSER | CLONE_NEWNS) == 0) {
      // Unprivileged: be root of a user namespace of our own.
      std::ofstream("/proc/self/setgroups") << "deny";
      std::ofstream("/proc/self/uid_map") << "0 " << uid << " 1";
      std::ofstream("/proc/self/gid_map") << "0 " << gid << " 1";
      ok = true;
    }
    std::string options = "size=" + std::to_string(size);
    ok = ok && mount("none", "/", nullptr, MS_REC | MS_PRIVATE, nullptr) == 0 &&
         mount("tmpfs", dir.c_str(), "tmpfs", readOnly ? MS_RDONLY : 0, options.c_str()) == 0;
    std::string result = ok ? "+" + body() : "-";
    ssize_t written = write(pipeFds[1], result.data(), result.size());
    _exit(written == static_cast<ssize_t>(result.size()) ? 0 : 1);
  }
  close(pipeFds[1]);
  std::string result;
  char buffer[512];
  for (ssize_t n; (n = read(pipeFds[0], buffer, sizeof buffer)) > 0;) result.append(buffer, size_t(n));
  close(pipeFds[0]);
  int status = 0;
  waitpid(pid, &status, 0);
  if (result.empty() || result[0] != '+') return std::nullopt;
  return result.substr(1);
}

TEST(ReplayStoreTest, TheFolderFollowsTheDataHome) {
  struct Case {
    const char *xdg, *home, *expected;
  };
  const Case cases[] = {
      {"/data", "/home/p", "/data/varnel/replays"},
      {"relative/data", "/home/p", "/home/p/.local/share/varnel/replays"},  // only absolute paths count
      {"", "/home/p", "/home/p/.local/share/varnel/replays"},
      {nullptr, "/home/p", "/home/p/.local/share/varnel/replays"},
      {nullptr, nullptr, ""},
      {"", "", ""},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(ReplayStore::DefaultFolder(c.xdg, c.home), fs::path(c.expected))
        << (c.xdg ? c.xdg : "(unset)") << " " << (c.home ? c.home : "(unset)");
  }
  std::string error;
  EXPECT_FALSE(ReplayStore("").Save(Sample(), &error));
  EXPECT_NE(error.find("neither XDG_DATA_HOME nor HOME"), std::string::npos);
}

TEST(ReplayStoreTest, FilesAreNamedByTimeAndWeaponsAndListedNewestFirst) {
  fs::path dir = testing::TempDir("replay-names") / "replays";
  ReplayStore store(dir);
  std::string error;
  // Made on demand; two bouts in one second keep two files.
  std::optional<fs::path> first = store.Save(Sample(), &error);
  ASSERT_TRUE(first) << error;
  EXPECT_EQ(first->filename(), "20261218-170019_sword1_magic0.vrp");
  std::optional<fs::path> second = store.Save(Sample(), &error);
  ASSERT_TRUE(second) << error;
  EXPECT_EQ(second->filename(), "20261218-170019_sword1_magic0_2.vrp");
  BoutReplay knife = Sample(SampleHeader().date + 3600);
  knife.header.side[1].weapon = {3, -1};
  ASSERT_TRUE(store.Save(knife, &error)) << error;
  std::ofstream(dir / "20261218-180020_sword0_sword0.vrp") << "not a replay";
  std::ofstream(dir / "notes.txt") << "mine";

  std::vector<ReplayEntry> entries = store.List(10);
  ASSERT_EQ(entries.size(), 4u);
  EXPECT_EQ(entries[0].path.filename(), "20261218-180020_sword0_sword0.vrp");
  EXPECT_FALSE(entries[0].header);
  EXPECT_NE(entries[0].error.find("not a Varnel replay"), std::string::npos);
  EXPECT_EQ(entries[1].path.filename(), "20261218-180019_sword1_knife-1.vrp");
  ASSERT_TRUE(entries[1].header);
  EXPECT_EQ(entries[1].header->side[1].weapon, (ReplayWeapon{3, -1}));
  EXPECT_EQ(entries[1].ticks, 200u);
  EXPECT_EQ(entries[2].path, *second);
  EXPECT_EQ(entries[3].path, *first);
  EXPECT_EQ(store.List(2).size(), 2u);

  // Only the store's own files can be removed through it.
  EXPECT_TRUE(store.Remove(*first, &error)) << error;
  EXPECT_FALSE(store.Remove(dir / "notes.txt", &error));
  EXPECT_FALSE(store.Remove(*first, &error));
  EXPECT_EQ(Names(dir), (std::vector<std::string>{"20261218-170019_sword1_magic0_2.vrp",
                                                  "20261218-180019_sword1_knife-1.vrp",
                                                  "20261218-180020_sword0_sword0.vrp", "notes.txt"}));
}

TEST(ReplayStoreTest, TheNewestTwoHundredAreKept) {
  fs::path dir = testing::TempDir("replay-keep");
  ReplayStore store(dir);
  std::string bytes = EncodeReplay(Sample());
  const int64_t day = 86400;
  for (int i = 0; i < 205; ++i) {
    ReplayHeader h = SampleHeader();
    h.date -= (i + 1) * day;  // all older than the bout saved below
    std::ofstream(dir / ReplayFileName(h), std::ios::binary) << bytes;
    fs::last_write_time(dir / ReplayFileName(h),
                        fs::file_time_type::clock::now() - std::chrono::hours(24 * (i + 1)));
  }
  std::ofstream(dir / "keep-me.vrp") << "a file of the player's";
  std::string error;
  std::optional<fs::path> saved = store.Save(Sample(), &error);
  ASSERT_TRUE(saved) << error;

  std::vector<fs::path> files = store.Files();
  ASSERT_EQ(files.size(), ReplayStore::kKeep);
  EXPECT_EQ(files.front(), *saved);
  ReplayHeader oldestKept = SampleHeader();
  oldestKept.date -= 199 * day;
  EXPECT_EQ(files.back().filename(), ReplayFileName(oldestKept));
  EXPECT_TRUE(fs::exists(dir / "keep-me.vrp"));
  EXPECT_EQ(Names(dir).size(), ReplayStore::kKeep + 1);
}

// A kept replay (marked in its name) is never pruned and takes none of the
// 200 places; the mark comes off again to the same name, and never by
// renaming over another file.
TEST(ReplayStoreTest, KeptReplaysAreNeverPrunedAndDoNotCountAgainstTheLimit) {
  fs::path dir = testing::TempDir("replay-kept");
  ReplayStore store(dir);
  const std::string bytes = EncodeReplay(Sample());
  const auto now = fs::file_time_type::clock::now();
  std::vector<fs::path> old;
  for (int i = 0; i < 205; ++i) {
    ReplayHeader h = SampleHeader();
    h.date -= (i + 1) * 86400;
    old.push_back(dir / ReplayFileName(h));
    std::ofstream(old.back(), std::ios::binary) << bytes;
    fs::last_write_time(old.back(), now - std::chrono::hours(24 * (i + 1)));
  }
  // The three oldest kept.
  std::string error;
  std::vector<fs::path> kept;
  for (int i = 202; i < 205; ++i) {
    std::optional<fs::path> k = store.Keep(old[i], true, &error);
    ASSERT_TRUE(k) << error;
    EXPECT_TRUE(ReplayStore::IsKept(*k));
    EXPECT_FALSE(fs::exists(old[i]));
    EXPECT_EQ(k->filename().string(), old[i].stem().string() + "_kept.vrp");
    kept.push_back(*k);
  }
  ASSERT_TRUE(store.Save(Sample(), &error)) << error;
  for (const fs::path& k : kept) EXPECT_TRUE(fs::exists(k)) << k;
  // 200 unkept: the new one and the 199 newest others.
  EXPECT_EQ(store.Files().size(), ReplayStore::kKeep + kept.size());
  EXPECT_TRUE(fs::exists(old[198]));
  EXPECT_FALSE(fs::exists(old[199]));

  // Unkept, the file has its first name again, and prunes as any other.
  std::optional<fs::path> back = store.Keep(kept[0], false, &error);
  ASSERT_TRUE(back) << error;
  EXPECT_EQ(*back, old[202]);
  EXPECT_FALSE(ReplayStore::IsKept(*back));
  // Never over another file, nor a file outside the folder.
  std::ofstream(dir / (old[203].stem().string() + ".vrp"), std::ios::binary) << bytes;
  EXPECT_FALSE(store.Keep(kept[1], false, &error));
  EXPECT_NE(error.find("cannot rename"), std::string::npos) << error;
  EXPECT_TRUE(fs::exists(kept[1]));
  EXPECT_FALSE(store.Keep(testing::TempDir("replay-kept-outside") / old[0].filename(), true, &error));
}

// The limit goes by the files' real age and only by files the game wrote:
// names from a clock once ahead, a text file and links named like replays
// never make it delete the wrong file, least of all the one just saved.
TEST(ReplayStoreTest, TheLimitDeletesOnlyTheOldestOfTheGamesOwnFiles) {
  fs::path dir = testing::TempDir("replay-prune");
  ReplayStore store(dir);
  const std::string bytes = EncodeReplay(Sample());
  const auto now = fs::file_time_type::clock::now();
  // 200 replays named 2099 (written by a clock far ahead), older on disk
  // than the bout saved below; the first two the oldest.
  std::vector<fs::path> ahead;
  for (int i = 0; i < 200; ++i) {
    ReplayHeader h = SampleHeader();
    h.date = 4070908800 + i;  // 2099-01-01 on
    ahead.push_back(dir / ReplayFileName(h));
    std::ofstream(ahead.back(), std::ios::binary) << bytes;
    fs::last_write_time(ahead.back(), now - std::chrono::hours(300 - i));
  }
  // Named like replays but not the game's: a note, a link to a replay
  // elsewhere, a link to nothing; all older than anything.
  const fs::path note = dir / "20000101-000000_notes.vrp";
  std::ofstream(note) << "my notes";
  fs::last_write_time(note, now - std::chrono::hours(9999));
  const fs::path outside = testing::TempDir("replay-prune-outside") / "mine.vrp";
  std::ofstream(outside, std::ios::binary) << bytes;
  fs::create_symlink(outside, dir / "20000101-000001_sword1_magic0.vrp");
  fs::create_symlink("gone.vrp", dir / "20000101-000002_sword1_magic0.vrp");

  std::string error;
  std::optional<fs::path> saved = store.Save(Sample(), &error);
  ASSERT_TRUE(saved) << error;
  EXPECT_TRUE(fs::exists(*saved));
  EXPECT_FALSE(fs::exists(ahead[0]));  // the oldest on disk goes
  for (size_t i = 1; i < ahead.size(); ++i) EXPECT_TRUE(fs::exists(ahead[i])) << i;
  EXPECT_TRUE(fs::exists(note));
  EXPECT_TRUE(fs::is_symlink(dir / "20000101-000001_sword1_magic0.vrp"));
  EXPECT_TRUE(fs::is_symlink(dir / "20000101-000002_sword1_magic0.vrp"));
  EXPECT_TRUE(fs::exists(outside));

  // A second save: the next oldest goes, again not the new one.
  BoutReplay later = Sample(SampleHeader().date + 60);
  std::optional<fs::path> second = store.Save(later, &error);
  ASSERT_TRUE(second) << error;
  EXPECT_TRUE(fs::exists(*second));
  EXPECT_TRUE(fs::exists(*saved));
  EXPECT_FALSE(fs::exists(ahead[1]));
  EXPECT_TRUE(fs::exists(ahead[2]));
  // The links are not listed as replays.
  for (const fs::path& f : store.Files()) EXPECT_FALSE(fs::is_symlink(f)) << f;
}

// The list reads headers only: a replay cut after its header lists as
// whole, a file that is not a replay says why, and a listing shown again
// reads a file again only once it changed (its size or time).
TEST(ReplayStoreTest, TheListReadsHeadersOnlyAndKeepsThemUntilAFileChanges) {
  fs::path dir = testing::TempDir("replay-heads");
  ReplayStore store(dir);
  std::string error;
  std::optional<fs::path> whole = store.Save(Sample(), &error);
  ASSERT_TRUE(whole) << error;
  const std::string bytes = EncodeReplay(Sample(SampleHeader().date + 60));
  ReplayHeader h = SampleHeader();
  h.date += 60;
  const fs::path cut = dir / ReplayFileName(h);
  // Its marks and checksum cut off: not a file to watch, but its header reads.
  ASSERT_FALSE(DecodeReplay(bytes.substr(0, bytes.size() - 12), nullptr));
  std::ofstream(cut, std::ios::binary) << bytes.substr(0, bytes.size() - 12);
  h.date += 60;
  const fs::path junk = dir / ReplayFileName(h);
  std::ofstream(junk, std::ios::binary) << "junk";

  ReplayListing listing;
  listing.Warm(store, 10);
  std::vector<ReplayEntry> entries = listing.List(store, 10);
  ASSERT_EQ(entries.size(), 3u);
  EXPECT_EQ(entries[0].path, junk);
  EXPECT_FALSE(entries[0].header);
  EXPECT_NE(entries[0].error.find("not a Varnel replay"), std::string::npos) << entries[0].error;
  EXPECT_EQ(entries[1].path, cut);
  ASSERT_TRUE(entries[1].header);
  EXPECT_EQ(entries[1].header->date, SampleHeader().date + 60);
  EXPECT_EQ(entries[1].ticks, 200u);
  ASSERT_TRUE(entries[2].header);
  EXPECT_EQ(entries[2].header->side[0].name, SampleHeader().side[0].name);
  EXPECT_EQ(store.List(10).size(), 3u);

  // A file of the same size and time is not read again (its bytes
  // swapped behind the listing's back keep the row it had)...
  const auto when = fs::last_write_time(cut);
  const std::string same(fs::file_size(cut), 'x');
  std::ofstream(cut, std::ios::binary) << same;
  fs::last_write_time(cut, when);
  entries = listing.List(store, 10);
  ASSERT_TRUE(entries[1].header) << entries[1].error;
  // ...while a file whose time changed is read again.
  fs::last_write_time(cut, when + std::chrono::seconds(5));
  std::ofstream(junk, std::ios::binary) << bytes;
  entries = listing.List(store, 10);
  EXPECT_FALSE(entries[1].header);
  ASSERT_TRUE(entries[0].header) << entries[0].error;
}

std::vector<std::string> NamesIfAny(const fs::path& dir) {
  std::error_code ec;
  return fs::is_directory(dir, ec) ? Names(dir) : std::vector<std::string>{};
}

// What a save into a folder that cannot take it leaves: the one line it
// writes, or what went otherwise (saved, more lines, files changed).
std::string FailedSave(const fs::path& dir) {
  std::vector<std::string> before = NamesIfAny(dir);
  ReplayStore store(dir);
  std::ostringstream err;
  bool saved = store.SaveOrReport(Sample(), err).has_value();
  std::string line = err.str();
  if (saved) return "saved";
  if (std::count(line.begin(), line.end(), '\n') != 1) return "not one line: " + line;
  if (NamesIfAny(dir) != before) return "files changed";
  return line;
}

TEST(ReplayStoreTest, AFolderThatCannotBeWrittenCostsTheReplayAndOneLine) {
  fs::path base = testing::TempDir("replay-unwritable");
  // A file where a folder must be: fails for root as for anyone.
  std::ofstream(base / "file") << "x";
  std::string line = FailedSave(base / "file" / "replays");
  EXPECT_NE(line.find("varnel: the bout's replay was not saved: cannot make the folder"), std::string::npos)
      << line;
  EXPECT_NE(line.find("Not a directory"), std::string::npos) << line;

  // A read-only file system: also for root.
  fs::create_directories(base / "ro");
  std::optional<std::string> readOnly =
      InTmpfs(base / "ro", 65536, true, [&] { return FailedSave(base / "ro"); });
  if (readOnly) {
    EXPECT_NE(readOnly->find("cannot create"), std::string::npos) << *readOnly;
    EXPECT_NE(readOnly->find("Read-only file system"), std::string::npos) << *readOnly;
  }

  // A folder without write permission: root writes there all the same.
  if (geteuid() != 0) {
    fs::create_directories(base / "locked");
    fs::permissions(base / "locked", fs::perms::owner_read | fs::perms::owner_exec);
    line = FailedSave(base / "locked");
    fs::permissions(base / "locked", fs::perms::owner_all);
    EXPECT_NE(line.find("Permission denied"), std::string::npos) << line;
  }
  if (!readOnly) GTEST_SKIP() << "no tmpfs could be mounted; the read-only case did not run";
}

TEST(ReplayStoreTest, AFullDiskCostsTheReplayAndOneLine) {
  std::string error;
  // /dev/full refuses every write with "no space".
  int fd = open("/dev/full", O_WRONLY | O_CLOEXEC);
  if (fd >= 0) {
    EXPECT_FALSE(platform::WriteAll(fd, EncodeReplay(Sample()), &error));
    EXPECT_NE(error.find("No space left on device"), std::string::npos) << error;
    close(fd);
  }

  // A tiny file system already holding a replay, with less room than a
  // second needs: the save fails, no temporary file stays, the first is
  // untouched.
  fs::path dir = testing::TempDir("replay-full");
  std::optional<std::string> result = InTmpfs(dir, 8192, false, [&]() -> std::string {
    ReplayStore store(dir);
    std::string why;
    std::optional<fs::path> first = store.Save(Sample(SampleHeader().date - 60), &why);
    if (!first) return "first save failed: " + why;
    std::ofstream(dir / "filler", std::ios::binary) << std::string(8192, 'f');  // fills what is left
    std::string line = FailedSave(dir);
    std::vector<std::string> names = Names(dir);
    std::string left;
    for (const std::string& n : names) left += n + " ";
    std::optional<BoutReplay> kept = LoadReplayFile(*first, &why);
    return line + "|" + left + "|" + (kept ? "kept" : why);
  });
  if (!result) GTEST_SKIP() << "no tmpfs could be mounted";
  EXPECT_NE(result->find("varnel: the bout's replay was not saved: cannot write"), std::string::npos)
      << *result;
  EXPECT_NE(result->find("No space left on device"), std::string::npos) << *result;
  EXPECT_NE(result->find("|20261218-165919_sword1_magic0.vrp filler |kept"), std::string::npos) << *result;
}

}  // namespace
}  // namespace varnel::replay
