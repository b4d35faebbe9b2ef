// The command-line companion under bad input and hostile use: mistyped
// arguments, odd names, full disks, pipes, signals and two runs at once.
#include <gtest/gtest.h>

#include <algorithm>
#include <csignal>
#include <cstdio>
#include <fcntl.h>
#include <poll.h>
#include <spawn.h>
#include <string>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>
#include <vector>

#include "support/cli_runner.h"
#include "support/temp_tree.h"

extern char** environ;

namespace vh {
namespace {

using test::cli;
using test::Result;
using test::shell;

bool contains(const std::string& text, const std::string& part) { return text.find(part) != std::string::npos; }

// A run in the background whose standard error is read as it comes.
class Background {
 public:
  // `runner`: words put before the program (another user's identity, say).
  explicit Background(const std::vector<std::string>& args, const std::string& runner = "") {
    int fds[2];
    if (pipe(fds) != 0) return;
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_adddup2(&actions, fds[1], 2);
    posix_spawn_file_actions_addopen(&actions, 1, "/dev/null", O_WRONLY, 0);
    posix_spawn_file_actions_addclose(&actions, fds[0]);
    std::vector<std::string> words;
    for (size_t at = 0; at < runner.size();) {
      size_t end = std::min(runner.find(' ', at), runner.size());
      if (end > at) words.push_back(runner.substr(at, end - at));
      at = end + 1;
    }
    words.push_back(VH_CLI_PATH);
    words.insert(words.end(), args.begin(), args.end());
    std::vector<char*> argv;
    for (std::string& w : words) argv.push_back(w.data());
    argv.push_back(nullptr);
    posix_spawnp(&pid_, argv[0], &actions, nullptr, argv.data(), environ);
    posix_spawn_file_actions_destroy(&actions);
    ::close(fds[1]);
    err_ = fds[0];
  }
  ~Background() {
    if (err_ >= 0) ::close(err_);
    if (pid_ > 0 && !waited_) {
      kill(pid_, SIGKILL);
      waitpid(pid_, nullptr, 0);
    }
  }
  // Reads standard error until `text` appears (or it closes, or nothing
  // more came for 20 seconds: a run that never says it fails the test
  // instead of hanging it).
  bool wait_for(const std::string& text) {
    char buffer[512];
    while (!contains(seen_, text)) {
      pollfd p{err_, POLLIN, 0};
      if (::poll(&p, 1, 20'000) != 1) return false;
      ssize_t n = ::read(err_, buffer, sizeof buffer);
      if (n <= 0) return false;
      seen_.append(buffer, static_cast<size_t>(n));
    }
    return true;
  }
  void signal(int s) { kill(pid_, s); }
  pid_t pid() const { return pid_; }
  // The exit status, or 128 + the signal that ended it.
  int finish() {
    int status = 0;
    waitpid(pid_, &status, 0);
    waited_ = true;
    char buffer[512];
    ssize_t n;
    while ((n = ::read(err_, buffer, sizeof buffer)) > 0) seen_.append(buffer, static_cast<size_t>(n));
    return WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
  }
  const std::string& seen() const { return seen_; }

 private:
  pid_t pid_ = -1;
  int err_ = -1;
  bool waited_ = false;
  std::string seen_;
};

class CliRobustness : public ::testing::Test {
 protected:
  test::TempDir dir;
  std::string cats() const { return "--catalogs '" + dir / "cats" + "'"; }
  std::string at(const std::string& relative) const { return "'" + dir / relative + "'"; }
  void SetUp() override {
    dir.write("Photos/beach.jpg", "12345");
    dir.write("Photos/Summer/sun.png", "1");
    ASSERT_EQ(cli(cats() + " add " + at("Photos")).status, 0);
  }
  // A folder of `n` empty files, for scans that take a moment.
  void many_files(const std::string& folder, int n) {
    dir.mkdir(folder);
    for (int i = 0; i < n; ++i) ::close(::open((dir / (folder + "/f" + std::to_string(i))).c_str(), O_CREAT | O_WRONLY, 0644));
  }
};

TEST_F(CliRobustness, ArgumentsAreNeverSilentlyMisread) {
  struct Case {
    std::string arguments;
    std::string message;
  } cases[] = {
      {"find " + std::string(256, 'w'), "longer than 255"},
      {"find x --max abc", "--max \"abc\" is not a positive whole number"},
      {"find x --max 0", "--max \"0\""},
      {"find x --max=-3", "--max \"-3\""},
      {"find --size-min abc", "--size-min \"abc\" is not a size"},
      {"find --size-max 12k", "--size-max \"12k\""},
      {"find --modified-from yesterdayish", "--modified-from \"yesterdayish\" is not a date"},
      {"find --created-to 2003-02-30", "--created-to \"2003-02-30\""},
      {"find --modified-from 2003-13-01", "--modified-from \"2003-13-01\""},
      {"find x --json -0", "choose --json or --null"},
      {"find --bogus", "unknown option --bogus"},
      {"find --phrase=yes x", "--phrase takes no value"},
      {"find x --max", "--max needs a value"},
      {"list extra", "list takes no arguments"},
      {"show", "show needs a catalog"},
      {"add --replace --rename x", "not both"},
  };
  for (const Case& c : cases) {
    Result r = cli(cats() + " " + c.arguments);
    EXPECT_EQ(r.status, 2) << c.arguments << "\n" << r.out;
    EXPECT_TRUE(contains(r.out, c.message)) << c.arguments << "\n" << r.out;
  }
  EXPECT_EQ(cli("--catalogs '' list").status, 2);
  EXPECT_EQ(cli("--catalogs").status, 2);
  EXPECT_EQ(cli("--frobnicate list").status, 2);
}

TEST_F(CliRobustness, OptionFormsAndDates) {
  EXPECT_EQ(cli("--catalogs=" + at("cats") + " find --max=1 beach").status, 0);
  Result h = cli("-h");
  EXPECT_EQ(h.status, 0);
  EXPECT_TRUE(contains(h.out, "usage: vellumhoard-cli"));
  Result v = cli("--version");
  EXPECT_EQ(v.status, 0);
  EXPECT_TRUE(contains(v.out, "vellumhoard-cli 1."));
  // After "--" an operand may begin with "-".
  dir.write("Dashes/-odd-.txt", "x");
  ASSERT_EQ(cli(cats() + " add " + at("Dashes")).status, 0);
  Result dashed = cli(cats() + " find -- -odd-");
  EXPECT_EQ(dashed.status, 0) << dashed.out;
  EXPECT_TRUE(contains(dashed.out, "Dashes\t-odd-.txt\t1\t"));
  // ISO dates, with and without a time; a to-date without a time takes in
  // its whole day.
  for (const char* dates : {"--modified-from 2000-01-01", "--modified-from=2000-01-01T00:00",
                            "--modified-from '2000-01-01 08:30:15' --modified-to 2999-12-31"}) {
    Result r = cli(cats() + " find beach " + dates);
    EXPECT_EQ(r.status, 0) << dates << "\n" << r.out;
  }
  EXPECT_EQ(cli(cats() + " find beach --modified-to 2000-01-01").status, 1);
}

// A date option that is no date is refused, naming the option and the
// text, never read as some day and searched.
TEST_F(CliRobustness, DateOptionsThatAreNoDateAreRefused) {
  for (const char* text : {"0", "99", "1/2", "Feb 30", "32 Jan 2030", "12345678901234567890"}) {
    for (const char* option : {"--modified-from", "--created-to"}) {
      Result r = cli(cats() + " find beach " + option + " '" + text + "'");
      EXPECT_EQ(r.status, 2) << option << " " << text << "\n" << r.out;
      EXPECT_TRUE(contains(r.out, std::string(option) + " \"" + text + "\" is not a date")) << r.out;
    }
  }
  // The forms --help names.
  for (const char* text : {"2003-03-05", "2003-03-05T14:30", "5 Mar 2003", "2003/3/5"}) {
    Result r = cli(cats() + " find beach --modified-from '" + text + "'");
    EXPECT_EQ(r.status, 0) << text << "\n" << r.out;
    EXPECT_TRUE(contains(r.out, "Photos\tbeach.jpg\t5\t")) << text << "\n" << r.out;
  }
}

TEST_F(CliRobustness, TheCatalogsFolderMustExist) {
  Result missing = cli("--catalogs " + at("no-such-folder") + " list");
  EXPECT_EQ(missing.status, 1);
  EXPECT_TRUE(contains(missing.out, dir / "no-such-folder")) << missing.out;
  EXPECT_NE(::access((dir / "no-such-folder").c_str(), F_OK), 0);  // not created silently
  // add creates it, but only inside an existing folder.
  EXPECT_EQ(cli("--catalogs " + at("fresh") + " add " + at("Photos")).status, 0);
  EXPECT_EQ(test::entries_in(dir / "fresh"), 1u);
  EXPECT_EQ(cli("--catalogs " + at("a/b/c") + " add " + at("Photos")).status, 1);
  // A file is not a catalogs folder.
  EXPECT_EQ(cli("--catalogs " + at("Photos/beach.jpg") + " list").status, 1);
}

// A data folder or a catalogs folder may be a link to a folder kept
// elsewhere: the catalogs are read and written through it.
TEST_F(CliRobustness, LinkedDataAndCatalogsFoldersWork) {
  dir.mkdir("elsewhere");
  dir.symlink(dir / "elsewhere", "home-link");
  dir.mkdir("home");
  dir.symlink(dir / "cats", "home/Catalogs");
  dir.symlink(dir / "cats", "cats-link");
  struct Case {
    const char* what;
    std::string prefix;  // the environment and options that name the folder
    std::string real_catalogs;
  };
  std::string cli_path = VH_CLI_PATH;
  for (const Case& c : {Case{"linked data folder", "env VELLUMHOARD_HOME=" + at("home-link") + " " + cli_path,
                             dir / "elsewhere/Catalogs"},
                        Case{"linked Catalogs in the data folder", "env VELLUMHOARD_HOME=" + at("home") + " " + cli_path,
                             dir / "cats"},
                        Case{"--catalogs naming a link", cli_path + " --catalogs " + at("cats-link"), dir / "cats"}}) {
    SCOPED_TRACE(c.what);
    Result add = shell(c.prefix + " add --rename " + at("Photos"));
    EXPECT_EQ(add.status, 0) << add.out;
    Result list = shell(c.prefix + " list");
    EXPECT_EQ(list.status, 0) << list.out;
    EXPECT_TRUE(contains(list.out, "Photos")) << list.out;
    EXPECT_FALSE(contains(list.out, "Expected folder")) << list.out;
    EXPECT_EQ(shell(c.prefix + " find beach").status, 0);
    EXPECT_GE(test::entries_in(c.real_catalogs), 1u);
  }
  // The data folder's catalogs folder holds the original and the two added
  // through the links to it.
  EXPECT_EQ(test::entries_in(dir / "cats"), 3u);
  // A link to nothing is no catalogs folder.
  dir.symlink(dir / "gone", "dangling");
  Result dangling = cli("--catalogs " + at("dangling") + " list");
  EXPECT_EQ(dangling.status, 1);
  EXPECT_TRUE(contains(dangling.out, dir / "dangling")) << dangling.out;
}

// A data folder named by VELLUMHOARD_HOME that is not there yet is made,
// parents and all; one that cannot be made is reported naming the setting.
TEST_F(CliRobustness, AMissingDataFolderIsMadeOrTheSettingIsNamed) {
  std::string cli_path = VH_CLI_PATH;
  Result add = shell("env VELLUMHOARD_HOME=" + at("new/data") + " " + cli_path + " add " + at("Photos"));
  EXPECT_EQ(add.status, 0) << add.out;
  EXPECT_EQ(test::entries_in(dir / "new/data/Catalogs"), 1u);
  dir.write("plain-file", "x");
  Result refused = shell("env VELLUMHOARD_HOME=" + at("plain-file/data") + " " + cli_path + " list");
  EXPECT_EQ(refused.status, 1);
  EXPECT_TRUE(contains(refused.out, "VELLUMHOARD_HOME (" + dir / "plain-file")) << refused.out;
}

TEST_F(CliRobustness, NamesFromDisksNeverReachTheTerminalRaw) {
  std::string odd = "esc\x1b[31mred\tt\nnl\x7f\xff.txt";  // ESC, TAB, LF, DEL, an invalid byte
  dir.write("Odd/" + odd, "abc");
  ASSERT_EQ(cli(cats() + " add " + at("Odd")).status, 0);
  Result human = cli(cats() + " find red", false);
  EXPECT_EQ(human.status, 0);
  EXPECT_EQ(human.out, "Odd\tesc\\x1b[31mred\\tt\\nnl\\x7f\\xff.txt\t3\ttext/plain\t" +
                           human.out.substr(human.out.rfind('\t') + 1));
  Result json = cli(cats() + " find red --json", false);
  EXPECT_EQ(json.status, 0);
  EXPECT_EQ(json.out.substr(0, json.out.find(",\"modified\"")),
            "{\"catalog\":\"Odd\",\"path\":\"esc\\u001b[31mred\\tt\\nnl\\u007f\\udcff.txt\",\"folder\":false,"
            "\"size\":3,\"type\":\"text/plain\"");
  EXPECT_EQ(json.out.back(), '\n');
  Result nul = cli(cats() + " find red -0", false);
  std::vector<std::string> fields;
  size_t start = 0;
  for (size_t z; (z = nul.out.find('\0', start)) != std::string::npos; start = z + 1)
    fields.push_back(nul.out.substr(start, z - start));
  ASSERT_EQ(fields.size(), 5u);
  EXPECT_EQ(fields[0], "Odd");
  EXPECT_EQ(fields[1], odd);  // the name exactly as it is on the disk
  EXPECT_EQ(fields[2], "3");
  // show and list have the same forms.
  Result show = cli(cats() + " show Odd --null", false);
  EXPECT_EQ(show.out.substr(0, odd.size() + 1), odd + std::string(1, '\0'));
  Result list = cli(cats() + " list --json", false);
  EXPECT_TRUE(contains(list.out, "{\"name\":\"Odd\",\"size\":3,\"items\":1,\"cataloged\":\"")) << list.out;
}

// A name cannot turn the rest of a terminal line around: the direction
// controls in it are shown as escapes, in every human listing.
TEST_F(CliRobustness, DirectionControlsInNamesAreShownEscaped) {
  std::string name = "invoice\xE2\x80\xAE" "fdp.exe";  // U+202E: "invoiceexe.pdf" on screen
  dir.write("Turned/" + name, "abc");
  dir.mkdir("Turned/in\xE2\x81\xA7side");
  ASSERT_EQ(cli(cats() + " add " + at("Turned")).status, 0);
  Result found = cli(cats() + " find invoice", false);
  EXPECT_EQ(found.status, 0);
  EXPECT_TRUE(contains(found.out, "Turned\tinvoice\\u202efdp.exe\t3\t")) << found.out;
  Result shown = cli(cats() + " show Turned", false);
  EXPECT_EQ(shown.status, 0);
  EXPECT_TRUE(contains(shown.out, "invoice\\u202efdp.exe")) << shown.out;
  EXPECT_TRUE(contains(shown.out, "in\\u2067side")) << shown.out;
  for (const Result& r : {found, shown}) {
    EXPECT_EQ(r.out.find("\xE2\x80\xAE"), std::string::npos) << r.out;
    EXPECT_EQ(r.out.find("\xE2\x81\xA7"), std::string::npos) << r.out;
  }
  // Machine output keeps the name as it is.
  Result json = cli(cats() + " find invoice --json", false);
  EXPECT_TRUE(contains(json.out, name)) << json.out;
}

TEST_F(CliRobustness, WriteErrorsOnStandardOutputFail) {
  for (const char* command : {"list", "find beach", "show Photos", "export Photos -", "list --json"}) {
    Result r = cli(cats() + " " + command + " 2>&1 >/dev/full", false);
    EXPECT_EQ(r.status, 1) << command;
    EXPECT_TRUE(contains(r.out, "Not enough free space")) << command << "\n" << r.out;
  }
}

TEST_F(CliRobustness, ExportNeverDestroysWhatItWritesOver) {
  // Onto a catalog file: refused, the catalog stays.
  std::string catalog = test::read_whole(dir / "cats/Photos");
  Result onto = cli(cats() + " export Photos " + at("cats/Photos"));
  EXPECT_EQ(onto.status, 1);
  EXPECT_EQ(test::read_whole(dir / "cats/Photos"), catalog);
  EXPECT_EQ(cli(cats() + " export Photos " + at("cats/new.txt")).status, 1);
  EXPECT_EQ(test::entries_in(dir / "cats"), 1u);
  // Onto an existing file: replaced whole, permissions kept.
  dir.write("kept.txt", "old");
  ::chmod((dir / "kept.txt").c_str(), 0604);
  ASSERT_EQ(cli(cats() + " export Photos " + at("kept.txt")).status, 0);
  struct stat st {};
  ::stat((dir / "kept.txt").c_str(), &st);
  EXPECT_EQ(st.st_mode & 07777, 0604u);
  std::string text = test::read_whole(dir / "kept.txt");
  EXPECT_EQ(text.rfind("Photos/\t", 0), 0u);
  // Through a link: the target gets the text, the link stays a link.
  dir.symlink("kept.txt", "link.txt");
  ASSERT_EQ(cli(cats() + " export Photos " + at("link.txt")).status, 0);
  struct stat lst {};
  ::lstat((dir / "link.txt").c_str(), &lst);
  EXPECT_TRUE(S_ISLNK(lst.st_mode));
  // Into a pipe: written into, not replaced by a file.
  ASSERT_EQ(::mkfifo((dir / "fifo").c_str(), 0644), 0);
  Result through_pipe = shell("sh -c 'cat " + at("fifo") + " > " + at("from-fifo.txt") + " & " +
                            std::string(VH_CLI_PATH) + " " + cats() + " export Photos " + at("fifo") +
                            "; s=$?; wait; exit $s'");
  EXPECT_EQ(through_pipe.status, 0) << through_pipe.out;
  struct stat fst {};
  ::lstat((dir / "fifo").c_str(), &fst);
  EXPECT_TRUE(S_ISFIFO(fst.st_mode));
  EXPECT_EQ(test::read_whole(dir / "from-fifo.txt"), text);
  // Standard output, and a full device.
  Result out = cli(cats() + " export Photos -", false);
  EXPECT_EQ(out.out, text);
  Result full = cli(cats() + " export Photos /dev/full");
  EXPECT_EQ(full.status, 1);
  EXPECT_TRUE(contains(full.out, "/dev/full: Not enough free space")) << full.out;
  // A folder is not a file; and a failure names the path, not "unknown".
  Result folder = cli(cats() + " export Photos " + at("Photos"));
  EXPECT_EQ(folder.status, 1);
  EXPECT_FALSE(contains(folder.out, "unknown error")) << folder.out;
  EXPECT_TRUE(contains(folder.out, dir / "Photos")) << folder.out;
}

TEST_F(CliRobustness, PipesAndLinksAreHandled) {
  ASSERT_EQ(::mkfifo((dir / "fifo").c_str(), 0644), 0);
  Result add_fifo = cli(cats() + " add " + at("fifo"));
  EXPECT_EQ(add_fifo.status, 1);  // refused at once, not hung
  EXPECT_TRUE(contains(add_fifo.out, "Expected folder")) << add_fifo.out;
  dir.symlink("../fifo", "cats/piped");
  Result list = cli(cats() + " list");
  EXPECT_EQ(list.status, 0);
  EXPECT_TRUE(contains(list.out, "catalog file \"piped\" could not be read")) << list.out;
  // A link to a folder and "." catalogue the folder, named after it.
  dir.symlink("Photos", "PhotoLink");
  Result linked = cli(cats() + " add --rename " + at("PhotoLink"));
  EXPECT_EQ(linked.status, 0);
  EXPECT_TRUE(contains(linked.out, "Catalog \"Photos2\": 3 items")) << linked.out;
  Result dot = shell("sh -c 'cd " + at("Photos/Summer") + " && " + VH_CLI_PATH + " " + cats() + " add .'");
  EXPECT_EQ(dot.status, 0);
  EXPECT_TRUE(contains(dot.out, "Catalog \"Summer\"")) << dot.out;
}

TEST_F(CliRobustness, AnUnreadableSourceIsAnErrorAndReplacesNothing) {
  dir.write("Secret/x.txt", "x");
  ::chmod((dir / "Secret").c_str(), 0700);
  ::chmod(dir.path().c_str(), 0777);
  ::chmod((dir / "cats").c_str(), 0777);
  ::chmod((dir / "cats/Photos").c_str(), 0666);
  std::string as_nobody = "setpriv --reuid=nobody --regid=nogroup --clear-groups ";
  std::string catalog = test::read_whole(dir / "cats/Photos");
  // "Secret" would be a new catalog; under the name "Photos" it would
  // replace the good one.
  ASSERT_EQ(::rename((dir / "Secret").c_str(), (dir / "Photos2").c_str()), 0);
  dir.mkdir("link-home");
  Result r = shell(as_nobody + VH_CLI_PATH + " " + cats() + " update Photos " + at("Photos2"));
  EXPECT_EQ(r.status, 1) << r.out;
  EXPECT_TRUE(contains(r.out, dir / "Photos2" + ": Access Denied")) << r.out;
  EXPECT_EQ(test::read_whole(dir / "cats/Photos"), catalog);
  EXPECT_EQ(test::entries_in(dir / "cats"), 1u);
  // Folders inside that cannot be read are recorded empty and counted.
  dir.write("Mixed/open/a", "a");
  dir.write("Mixed/closed/b", "b");
  ::chmod((dir / "Mixed/closed").c_str(), 0700);
  Result mixed = shell(as_nobody + VH_CLI_PATH + " " + cats() + " add " + at("Mixed"));
  EXPECT_EQ(mixed.status, 0) << mixed.out;
  EXPECT_TRUE(contains(mixed.out, "1 folder could not be read.")) << mixed.out;
}

TEST_F(CliRobustness, InterruptedRunsWriteNothing) {
  many_files("Big", 60'000);
  struct Case {
    int signal;
    int status;
    bool replace;
  } cases[] = {{SIGINT, 130, false}, {SIGTERM, 143, false}, {SIGINT, 130, true}};
  for (const Case& c : cases) {
    std::string big;
    if (c.replace) {
      ASSERT_EQ(cli(cats() + " add " + at("Big")).status, 0);
      big = test::read_whole(dir / "cats/Big");
    }
    std::vector<std::string> args = {"--catalogs", dir / "cats", "add", dir / "Big"};
    if (c.replace) args.insert(args.begin() + 3, "--replace");
    Background run(args);
    ASSERT_TRUE(run.wait_for("Cataloging"));
    // Stopped at once, so the signal surely arrives mid-scan.
    run.signal(SIGSTOP);
    run.signal(c.signal);
    run.signal(SIGCONT);
    EXPECT_EQ(run.finish(), c.status) << run.seen();
    EXPECT_TRUE(contains(run.seen(), "Interrupted: nothing was written.")) << run.seen();
    EXPECT_EQ(test::entries_in(dir / "cats"), c.replace ? 2u : 1u);
    if (c.replace) {
      EXPECT_TRUE(test::read_whole(dir / "cats/Big") == big) << "the old catalog changed";
    }
  }
}

TEST_F(CliRobustness, RunsOfTheSameNameTakeTurns) {
  many_files("Big", 30'000);
  for (bool replace : {false, true}) {
    if (replace) {
      ASSERT_EQ(cli(cats() + " add " + at("Big")).status, 0);
    }
    std::vector<std::string> args = {"--catalogs", dir / "cats", "add", dir / "Big"};
    if (replace) args.insert(args.begin() + 3, "--replace");
    Background first(args);
    ASSERT_TRUE(first.wait_for("Cataloging"));
    first.signal(SIGSTOP);  // holds the name while stopped
    Background second(args);
    // It names the run it waits for.
    ASSERT_TRUE(second.wait_for("Waiting for \"Big\": the catalogs folder's lock on it is held by process " +
                                std::to_string(first.pid()) + " (vellumhoard-cli)...\n"))
        << second.seen();
    first.signal(SIGCONT);
    EXPECT_EQ(first.finish(), 0) << first.seen();
    // Without --replace the second finds the first's catalog and refuses;
    // with it, it replaces it. Never "Big2".
    EXPECT_EQ(second.finish(), replace ? 0 : 1) << second.seen();
    EXPECT_EQ(test::entries_in(dir / "cats"), 2u);
    EXPECT_EQ(::access((dir / "cats/Big").c_str(), F_OK), 0);
    EXPECT_NE(::access((dir / "cats/Big2").c_str(), F_OK), 0);
    if (!replace) {
      ASSERT_EQ(cli(cats() + " delete Big").status, 0);
    }
  }
}

// A lock held by a process of another user: the run cannot tell what it
// is, and says so without claiming it is a run cataloguing the name.
TEST_F(CliRobustness, ALockHeldByAnotherUsersProcessIsNotTakenForARun) {
  many_files("Big", 30'000);
  ::chmod(dir.path().c_str(), 0755);
  ::chmod((dir / "cats").c_str(), 0777);  // shared with everyone
  std::vector<std::string> args = {"--catalogs", dir / "cats", "add", dir / "Big"};
  Background first(args);
  ASSERT_TRUE(first.wait_for("Cataloging"));
  first.signal(SIGSTOP);
  Background second(std::vector<std::string>{"--catalogs", dir / "cats", "add", dir / "Big"},
                    "setpriv --reuid=nobody --regid=nogroup --clear-groups");
  ASSERT_TRUE(second.wait_for("Waiting for \"Big\": the catalogs folder's lock on it is held by another program...\n"))
      << second.seen();
  EXPECT_FALSE(contains(second.seen(), "process")) << second.seen();
  first.signal(SIGCONT);
  EXPECT_EQ(first.finish(), 0) << first.seen();
  EXPECT_EQ(second.finish(), 1) << second.seen();  // the name is taken by then
}

TEST_F(CliRobustness, UpdateAndCheck) {
  dir.write("Photos/later.gif", "gif");
  Result update = cli(cats() + " update photos " + at("Photos"));
  EXPECT_EQ(update.status, 0) << update.out;
  EXPECT_TRUE(contains(update.out, "Catalog \"Photos\": 4 items")) << update.out;
  EXPECT_EQ(test::entries_in(dir / "cats"), 1u);
  EXPECT_EQ(cli(cats() + " update Nothing " + at("Photos")).status, 1);
  Result good = cli(cats() + " check");
  EXPECT_EQ(good.status, 0);
  EXPECT_TRUE(contains(good.out, "1 catalog checked, 0 damaged")) << good.out;
  dir.write("cats/Broken", "%ViZ and then nothing that makes sense at all");
  std::string damaged = test::read_whole(dir / "cats/Photos");
  damaged[damaged.size() - 1] ^= 0x40;  // the last index offset points elsewhere
  dir.write("cats/Bent", damaged);
  Result bad = cli(cats() + " check");
  EXPECT_EQ(bad.status, 1);
  EXPECT_TRUE(contains(bad.out, "catalog file \"Broken\" could not be read")) << bad.out;
  EXPECT_TRUE(contains(bad.out, "catalog file \"Bent\" is damaged: item")) << bad.out;
  EXPECT_TRUE(contains(bad.out, "3 catalogs checked, 2 damaged")) << bad.out;
}

// A failure names the file it is about and says what really happened.
TEST_F(CliRobustness, ErrorsNameTheFileAndTheRealReason) {
  dir.symlink("loop-b", "loop-a");
  dir.symlink("loop-a", "loop-b");
  struct Case {
    std::string arguments;
    std::vector<std::string> said;
  } cases[] = {
      {" export Photos /proc/version", {"/proc/version (no new file can be made in /proc)", "Access Denied"}},
      {" export Photos " + at("loop-a"), {dir / "loop-a", "loop of links"}},
      {" export Photos " + at("loop-a/x.txt"), {dir / "loop-a", "loop of links"}},
      {" export Photos " + at("Photos/beach.jpg/x.txt"), {dir / "Photos/beach.jpg", "not a folder"}},
      {" add " + at("loop-a"), {dir / "loop-a", "loop of links"}},
  };
  for (const Case& c : cases) {
    Result r = cli(cats() + c.arguments);
    EXPECT_EQ(r.status, 1) << c.arguments << "\n" << r.out;
    for (const std::string& part : c.said) EXPECT_TRUE(contains(r.out, part)) << c.arguments << "\n" << r.out;
    EXPECT_FALSE(contains(r.out, "does not exist")) << c.arguments << "\n" << r.out;
    EXPECT_FALSE(contains(r.out, "unknown error")) << c.arguments << "\n" << r.out;
  }
  Result looped = cli("--catalogs " + at("loop-a") + " list");
  EXPECT_EQ(looped.status, 1);
  EXPECT_TRUE(contains(looped.out, dir / "loop-a" + ": It leads through a loop of links.")) << looped.out;
}

// A catalog file the system will not let us read may be whole: check calls
// it unreadable, not damaged.
TEST_F(CliRobustness, CheckTellsUnreadableFromDamaged) {
  dir.write("cats/Locked", test::read_whole(dir / "cats/Photos"));
  ::chmod((dir / "cats/Locked").c_str(), 0);
  ::chmod(dir.path().c_str(), 0755);
  ::chmod((dir / "cats").c_str(), 0755);
  std::string as_nobody = "setpriv --reuid=nobody --regid=nogroup --clear-groups ";
  Result r = shell(as_nobody + VH_CLI_PATH + " " + cats() + " check");
  EXPECT_EQ(r.status, 1) << r.out;
  EXPECT_TRUE(contains(r.out, "catalog file \"Locked\" is unreadable: Access Denied.")) << r.out;
  EXPECT_TRUE(contains(r.out, "2 catalogs checked, 0 damaged, 1 unreadable")) << r.out;
  // Damaged and unreadable together.
  dir.write("cats/Broken", "%ViZ and then nothing that makes sense at all");
  Result both = shell(as_nobody + VH_CLI_PATH + " " + cats() + " check");
  EXPECT_EQ(both.status, 1) << both.out;
  EXPECT_TRUE(contains(both.out, "3 catalogs checked, 1 damaged, 1 unreadable")) << both.out;
}

TEST_F(CliRobustness, NamesOutsideWindows1252PrintAsTheyAre) {
  std::string omega = "\xCE\xA9mega";  // "Ωmega"
  dir.write("x/" + omega + "/file.txt", "1");
  ASSERT_EQ(cli(cats() + " add " + at("x/" + omega)).status, 0);
  Result again = cli(cats() + " add " + at("x/" + omega));
  EXPECT_EQ(again.status, 1);
  EXPECT_TRUE(contains(again.out, "There is already a catalog named \"" + omega + "\"")) << again.out;
  Result list = cli(cats() + " list");
  EXPECT_TRUE(contains(list.out, omega + " ")) << list.out;
}

TEST_F(CliRobustness, RenameKeepsNamesUniqueIgnoringCase) {
  ASSERT_EQ(cli(cats() + " add --rename " + at("Photos")).status, 0);  // Photos2
  Result clash = cli(cats() + " rename Photos2 PHOTOS");
  EXPECT_EQ(clash.status, 1);
  EXPECT_TRUE(contains(clash.out, "already exists")) << clash.out;
  EXPECT_EQ(cli(cats() + " rename Photos2 photos2").status, 0);  // its own name, another case
  Result list = cli(cats() + " list");
  EXPECT_TRUE(contains(list.out, "photos2 ")) << list.out;
  EXPECT_EQ(cli(cats() + " delete photos").status, 0);
  EXPECT_NE(::access((dir / "cats/Photos").c_str(), F_OK), 0);
  EXPECT_EQ(::access((dir / "cats/photos2").c_str(), F_OK), 0);
}

}  // namespace
}  // namespace vh
