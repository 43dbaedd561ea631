// The panic printout on standard error, in fresh processes: whether the
// hook lets it through, its text, and the backtrace style.
#include <gmock/gmock.h>
#include <gtest/gtest.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdlib>
#include <optional>
#include <regex>
#include <string>
#include <vector>

namespace {

struct ChildResult {
  int status = 0;
  std::string out;
  std::string err;
};

std::string read_all(int fd) {
  std::string text;
  char buf[4096];
  ssize_t n;
  while ((n = ::read(fd, buf, sizeof buf)) > 0) text.append(buf, static_cast<size_t>(n));
  ::close(fd);
  return text;
}

// Runs the child with RUST_BACKTRACE set to backtrace (unset when absent).
ChildResult run_child(std::optional<std::string> backtrace, std::vector<std::string> steps) {
  int out[2], err[2];
  if (::pipe(out) != 0 || ::pipe(err) != 0) std::abort();
  pid_t pid = ::fork();
  if (pid == 0) {
    ::dup2(out[1], 1);
    ::dup2(err[1], 2);
    ::close(out[0]);
    ::close(err[0]);
    if (backtrace) {
      ::setenv("RUST_BACKTRACE", backtrace->c_str(), 1);
    } else {
      ::unsetenv("RUST_BACKTRACE");
    }
    std::vector<char*> argv = {const_cast<char*>(PRINTOUT_CHILD)};
    for (auto& s : steps) argv.push_back(s.data());
    argv.push_back(nullptr);
    ::execv(PRINTOUT_CHILD, argv.data());
    ::_exit(127);
  }
  ::close(out[1]);
  ::close(err[1]);
  ChildResult r;
  r.err = read_all(err[0]);
  r.out = read_all(out[0]);
  ::waitpid(pid, &r.status, 0);
  return r;
}

int count(const std::string& text, const std::string& what) {
  int n = 0;
  for (size_t at = text.find(what); at != std::string::npos; at = text.find(what, at + 1)) ++n;
  return n;
}

const std::string kNote =
    "note: run with `RUST_BACKTRACE=1` environment variable to display a backtrace\n";
const std::string kShortNote =
    "note: Some details are omitted, run with `RUST_BACKTRACE=full` for a verbose backtrace.\n";

// The start of a printout from the child's thread.
std::string header(const ChildResult& r) {
  std::string tid = r.out.substr(0, r.out.find('\n'));
  return "\nthread '<unnamed>' (" + tid + ") panicked at ";
}

TEST(PrintoutTest, FirstRequestDecidesWhetherPanicsInMacrosShow) {
  struct Case {
    std::vector<std::string> steps;
    int printouts;
  };
  const Case cases[] = {
      {{"0:panic", "1:panic", "0:panic"}, 0},
      {{"1:panic", "0:panic", "0:panic"}, 3},
      {{"0:ok", "1:panic"}, 0},
      // Only bit 0 of the flag byte is read.
      {{"2:panic", "1:panic"}, 0},
      {{"3:panic", "2:panic"}, 2},
      // Failing before the macro runs is always shown.
      {{"0:short", "0:panic", "0:short"}, 2},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(::testing::PrintToString(c.steps));
    ChildResult r = run_child(std::nullopt, c.steps);
    ASSERT_TRUE(WIFEXITED(r.status) && WEXITSTATUS(r.status) == 0) << r.err;
    EXPECT_EQ(count(r.err, "panicked at "), c.printouts) << r.err;
  }
}

TEST(PrintoutTest, TextOfOnePrintout) {
  ChildResult r = run_child(std::nullopt, {"1:panic"});
  std::regex place(
      "\nthread '<unnamed>' \\(\\d+\\) panicked at "
      "src/lib/bridge/tests/printout_child.cpp:\\d+:\\d+:\nboom\n");
  EXPECT_TRUE(std::regex_search(r.err, place)) << r.err;
  EXPECT_EQ(r.err.rfind(header(r), 0), 0u) << r.err;
  EXPECT_TRUE(r.err.ends_with("boom\n" + kNote)) << r.err;

  r = run_child(std::nullopt, {"1:any"});
  EXPECT_THAT(r.err, ::testing::HasSubstr(":\nBox<dyn Any>\n"));

  r = run_child(std::nullopt, {"0:short"});
  EXPECT_THAT(r.err, ::testing::HasSubstr(
                         ":\nrange end index 4 out of range for slice of length 2\n" + kNote));
}

TEST(PrintoutTest, BacktraceStyleFromTheEnvironment) {
  struct Case {
    std::optional<std::string> value;
    int notes;        // "note: run with" lines
    int backtraces;   // "stack backtrace:" blocks
    int short_notes;  // closing notes of the short form
  };
  const Case cases[] = {
      {std::nullopt, 1, 0, 0}, {"0", 1, 0, 0},   {"1", 0, 2, 2},
      {"", 0, 2, 2},           {"yes", 0, 2, 2}, {"full", 0, 2, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.value ? "RUST_BACKTRACE=\"" + *c.value + "\"" : "RUST_BACKTRACE unset");
    ChildResult r = run_child(c.value, {"1:panic", "1:panic"});
    EXPECT_EQ(count(r.err, "panicked at "), 2) << r.err;
    EXPECT_EQ(count(r.err, kNote), c.notes) << r.err;
    EXPECT_EQ(count(r.err, "stack backtrace:\n"), c.backtraces) << r.err;
    EXPECT_EQ(count(r.err, kShortNote), c.short_notes) << r.err;
  }
}

TEST(PrintoutTest, PanicInADestructorDuringUnwindingAborts) {
  const std::string abort_tail =
      ":\npanic in a destructor during cleanup\nthread caused non-unwinding panic. aborting.\n";
  // Hidden panics stay hidden; the abort is printed, without a backtrace.
  ChildResult r = run_child(std::nullopt, {"0:dtor"});
  ASSERT_TRUE(WIFSIGNALED(r.status) && WTERMSIG(r.status) == SIGABRT) << r.err;
  EXPECT_EQ(count(r.err, "panicked at "), 1) << r.err;
  EXPECT_TRUE(r.err.ends_with(abort_tail)) << r.err;

  // Shown: the second panic, raised while the first is in progress, gets the
  // full backtrace whatever the variable says.
  r = run_child(std::nullopt, {"1:dtor"});
  ASSERT_TRUE(WIFSIGNALED(r.status) && WTERMSIG(r.status) == SIGABRT) << r.err;
  EXPECT_THAT(r.err, ::testing::HasSubstr(":\nboom\n" + kNote));
  EXPECT_THAT(r.err, ::testing::HasSubstr(":\nin drop\nstack backtrace:\n"));
  EXPECT_EQ(count(r.err, kShortNote), 0) << r.err;
  EXPECT_TRUE(r.err.ends_with(abort_tail)) << r.err;
}

}  // namespace
