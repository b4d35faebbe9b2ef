/*
 * These tests check how errors become alerts: the message text and its break before the
 * identification, fatal exits, silent errors, reporting when no reporter is installed, fallbacks
 * when presenting fails, and debug messages. SetUp installs capturing hooks for the presenter,
 * process ender, exit hook and beeper. The hooks record into file-level globals, so each test
 * reads what was shown and what ran without ever ending the process. TearDown uninstalls every
 * hook again.
 */
#include "services/alerts.h"

#include <gtest/gtest.h>

#include <vector>

namespace vh {
namespace {

// The hooks write what they see into these globals; SetUp clears them before each test, so counts
// start at zero.
std::vector<AlertRequest> g_shown;
std::vector<int> g_endings;
int g_exit_hooks = 0;
int g_beeps = 0;
int g_fail_presenting = 0;  // how many next presentations throw

// Acts as the presenter: it records the request, or throws while g_fail_presenting is above zero.
void capture(const AlertRequest& request) {
  if (g_fail_presenting > 0) {
    --g_fail_presenting;
    // A throw makes the presentation fail, which drives the fallback path checked in
    // FailedAlertFallsBackToDebugMessageThenBeep.
    throw 1;
  }
  g_shown.push_back(request);
}

class AlertsTest : public ::testing::Test {
 protected:
  void SetUp() override {
    g_shown.clear();
    g_endings.clear();
    g_exit_hooks = 0;
    g_beeps = 0;
    g_fail_presenting = 0;
    set_alert_presenter(capture);
    set_process_ender([](int status) { g_endings.push_back(status); });
    set_exit_hook([] { ++g_exit_hooks; });
    set_beeper([] { ++g_beeps; });
  }
  // Also clears the quit-loop runner and the error reporter, which only some tests install, so no
  // hook outlives its test.
  void TearDown() override {
    set_alert_presenter(nullptr);
    set_process_ender(nullptr);
    set_exit_hook(nullptr);
    set_beeper(nullptr);
    set_quit_loop_runner(nullptr);
    SetErrorReporter(nullptr, nullptr);
  }
};

SError error_of(uint32_t code, uint32_t flags = 0) {
  SError e;
  e.code = code;
  e.flags = flags;
  return e;
}

TEST_F(AlertsTest, ErrorAlertBreaksLineBeforeTheIdentification) {
  // 196718 is 3 × 65536 + 110, which the identification shows as 3/110.
  SError e = error_of(196718);
  ShowErrorAlert(&e);
  ASSERT_EQ(g_shown.size(), 1u);
  const AlertRequest& a = g_shown[0];
  // Only the last "(" is broken, not the one inside the message.
  EXPECT_EQ(a.message, "Volume is read-only (cannot be modified).\r(ID 3/110)");
  EXPECT_EQ(a.title, "Error");
  EXPECT_EQ(a.picture_kind, AlertPicture::kError);
  EXPECT_TRUE(a.beep);
  EXPECT_EQ(a.flags, 0);
  EXPECT_EQ(a.button_titles[0], "");  // reads "OK"
  EXPECT_EQ(a.commands[0], 1000u);
  EXPECT_FALSE(a.on_choose);
}

TEST_F(AlertsTest, SilentErrorsAreNeverShown) {
  SError e = error_of(65537, kErrorSilent);
  ShowErrorAlert(&e);
  ReportError(e);  // without a reporter it goes to the alert
  ShowErrorAlert(nullptr);
  EXPECT_TRUE(g_shown.empty());
}

TEST_F(AlertsTest, ReportErrorWithoutReporterShowsTheAlert) {
  ReportError(error_of(65546));
  ASSERT_EQ(g_shown.size(), 1u);
  EXPECT_EQ(g_shown[0].message, "Data is corrupt.\r(ID 1/10)");
}

TEST_F(AlertsTest, FatalErrorAlertExitsThroughTheExitHook) {
  SError e = error_of(131173, kErrorFatal);
  ShowErrorAlert(&e);
  ASSERT_EQ(g_shown.size(), 1u);
  EXPECT_EQ(g_shown[0].button_titles[0], "Exit");
  ASSERT_TRUE(g_shown[0].on_choose);
  EXPECT_TRUE(g_endings.empty());
  // Choosing the Exit button (item 1, command 1000) is what ends the process: the exit hook runs,
  // then the ender with status 0.
  g_shown[0].on_choose(1, 1000);
  EXPECT_EQ(g_exit_hooks, 1);
  EXPECT_EQ(g_endings, std::vector<int>{0});
}

TEST_F(AlertsTest, AlertTextIsCutAt255) {
  SError e = error_of(65537);
  // A 300-character source file name pushes the identification well past 255 characters, so the
  // text is cut.
  std::string file(300, 'f');
  e.source_file = file.c_str();
  e.line = 1;
  std::string text = error_alert_text(e).text;
  EXPECT_EQ(text.size(), 255u);
  // The cut removed the closing parenthesis but the break still happened.
  EXPECT_EQ(text.substr(0, 35), "An unknown error has occurred.\r(ID ");
}

TEST_F(AlertsTest, FailedAlertFallsBackToDebugMessageThenBeep) {
  // With one failure, the error alert fails and the fallback "Debug Message" alert is shown
  // instead.
  g_fail_presenting = 1;
  SError e = error_of(0x00010019);
  ShowErrorAlert(&e);
  ASSERT_EQ(g_shown.size(), 1u);
  EXPECT_EQ(g_shown[0].title, "Debug Message");
  EXPECT_EQ(g_shown[0].message, "Error 0x00010019");
  EXPECT_EQ(g_shown[0].picture_kind, AlertPicture::kCaution);

  // Two failures defeat both the alert and its debug-message fallback, so nothing is recorded and
  // the beeper sounds once.
  g_fail_presenting = 2;
  ShowErrorAlert(&e);
  EXPECT_EQ(g_shown.size(), 1u);
  EXPECT_EQ(g_beeps, 1);
}

TEST_F(AlertsTest, DebugMessageFormatsLengthPrefixedTexts) {
  const unsigned char id[] = {6, 'I', 'D', ' ', '1', '/', '2'};
  DebugMessageF("Error drawing view (%#s)", id);
  ASSERT_EQ(g_shown.size(), 1u);
  EXPECT_EQ(g_shown[0].message, "Error drawing view (ID 1/2)");
  EXPECT_EQ(g_shown[0].button_titles[0], "");
  std::string long_text(400, 'x');
  // A 400-character text is cut to 255 characters in the shown message.
  DebugMessageF("%s", long_text.c_str());
  EXPECT_EQ(g_shown[1].message.size(), 255u);
}

int g_loop_runs = 0;

void record_reporter(void*, const SError&) {}

TEST_F(AlertsTest, FatalErrorClearsReporterRunsLoopAndEnds) {
  g_loop_runs = 0;
  set_quit_loop_runner([] { ++g_loop_runs; });
  SetErrorReporter(record_reporter, nullptr);
  SError e = error_of(196711);
  // The alert is shown, then the quit loop runs once, then the process ends with status 0, all
  // through the hooks.
  ShowFatalError(&e);
  ASSERT_EQ(g_shown.size(), 1u);
  EXPECT_EQ(g_shown[0].flags, 0x100);
  EXPECT_EQ(g_shown[0].button_titles[0], "Exit");
  EXPECT_EQ(g_shown[0].message, "Specified file does not exist.\r(ID 3/103)");
  EXPECT_EQ(g_loop_runs, 1);
  EXPECT_EQ(g_endings, std::vector<int>{0});
  // The reporter was cleared: a reported error now shows the alert.
  ReportError(error_of(65546));
  EXPECT_EQ(g_shown.size(), 2u);

  // With no error, the given text is shown unchanged as the message.
  ShowFatalError(nullptr, "Ready message");
  EXPECT_EQ(g_shown.back().message, "Ready message");
}

}  // namespace
}  // namespace vh
