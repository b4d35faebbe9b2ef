/*
 * These tests cover the error message table, the text and identification forms of an SError,
 * throwing helpers and the mapping from errno values to codes. They also cover the texts for
 * errors about a named file, and error reporting through an installed reporter function and its
 * context pointer. A reporter is installed with SetErrorReporter and removed at the end of each
 * reporting test.
 */
#include "services/error.h"

#include <cerrno>
#include <gtest/gtest.h>
#include <string>

#include "services/alerts.h"

namespace vh {
namespace {

TEST(ErrorTable, HasSixtyNineEntriesInStrictCodeOrder) {
  ASSERT_EQ(error_message_count(), 69u);
  // Each code must be strictly greater than the one before, so duplicates fail too.
  for (size_t i = 1; i < error_message_count(); ++i)
    EXPECT_LT(error_message_code_at(i - 1), error_message_code_at(i)) << "at " << i;
}

TEST(ErrorTable, EveryEntryIsFoundByItsCode) {
  for (size_t i = 0; i < error_message_count(); ++i) {
    uint32_t code = error_message_code_at(i);
    EXPECT_NE(error_message(code), "") << code;
    // Apart from the unknown entry itself, every listed code has a message different from the
    // unknown one.
    if (code != err::kUnknown) {
      EXPECT_NE(error_message(code), error_message(err::kUnknown)) << code;
    }
  }
}

TEST(ErrorTable, MessagesAreExact) {
  EXPECT_EQ(error_message(131173), "Not enough memory.  Try closing some windows.");
  EXPECT_EQ(error_message(196718), "Volume is read-only (cannot be modified).");
  EXPECT_EQ(error_message(327782), "Failed to open sound input.");
  EXPECT_EQ(error_message(65537), "An unknown error has occurred.");
}

TEST(ErrorTable, UnknownCodesUseTheUnknownMessage) {
  // Codes missing from the table, including 0 and the largest value, fall back to the unknown
  // message.
  for (uint32_t code : {0u, 65536u, 65562u, 131175u, 0x00060001u, 0xFFFFFFFFu})
    EXPECT_EQ(error_message(code), "An unknown error has occurred.") << code;
}

TEST(ErrorText, FourFormats) {
  SError e;
  e.code = 196711;
  EXPECT_EQ(ErrorText(e), "Specified file does not exist. (ID 3/103)");
  e.platform_error = 2;
  EXPECT_EQ(ErrorText(e), "Specified file does not exist. (ID 3/103 [2])");
  e.source_file = "disk.cpp";
  e.line = 42;
  EXPECT_EQ(ErrorText(e), "Specified file does not exist. (ID 3/103 [2] @ disk.cpp #42)");
  e.platform_error = 0;
  EXPECT_EQ(ErrorText(e), "Specified file does not exist. (ID 3/103 @ disk.cpp #42)");
  // An empty file name hides the location part, the same as a null one.
  e.source_file = "";  // an empty file name counts as none
  EXPECT_EQ(ErrorText(e), "Specified file does not exist. (ID 3/103)");
}

TEST(ErrorText, IdentificationFormats) {
  SError e;
  // 0x00060001 is 6 × 65536 + 1, shown as 6/1.
  e.code = 0x00060001;
  EXPECT_EQ(ErrorIdText(e), "ID 6/1");
  EXPECT_EQ(ErrorText(e), "An unknown error has occurred. (ID 6/1)");
  e.platform_error = -5;
  EXPECT_EQ(ErrorIdText(e), "ID 6/1 [-5]");
  e.source_file = "x.cpp";
  e.line = 7;
  EXPECT_EQ(ErrorIdText(e), "ID 6/1 [-5] @ x.cpp #7");
  e.platform_error = 0;
  EXPECT_EQ(ErrorIdText(e), "ID 6/1 @ x.cpp #7");
}

TEST(ErrorText, CapacityCutsAndNullWritesNothing) {
  SError e;
  e.code = 65546;
  char buffer[8];
  // The result is the number of characters written, here all 8, with no room left for a
  // terminator.
  EXPECT_EQ(ErrorText(&e, buffer, sizeof buffer), 8u);
  EXPECT_EQ(std::string(buffer, 8), "Data is ");
  // A null error writes nothing and returns 0.
  EXPECT_EQ(ErrorText(nullptr, buffer, sizeof buffer), 0u);
  EXPECT_EQ(ErrorIdText(nullptr, buffer, sizeof buffer), 0u);
}

TEST(Throwing, ThrowErrorSetsOnlyTheCode) {
  try {
    ThrowError(65548);
    FAIL();
  } catch (const SError& e) {
    EXPECT_EQ(e.code, 65548u);
    EXPECT_EQ(e.source_file, nullptr);
    EXPECT_EQ(e.line, 0u);
    EXPECT_EQ(e.flags, 0u);
    EXPECT_EQ(e.platform_error, 0);
  }
}

TEST(Throwing, OsErrorsKeepTheNumber) {
  try {
    ThrowOsError(ENOSPC);
    FAIL();
  } catch (const SError& e) {
    EXPECT_EQ(e.code, 196720u);
    EXPECT_EQ(e.platform_error, ENOSPC);
  }
  // ThrowLastOsError takes its number from errno.
  errno = EACCES;
  try {
    ThrowLastOsError();
    FAIL();
  } catch (const SError& e) {
    EXPECT_EQ(e.code, 65556u);
    EXPECT_EQ(e.platform_error, EACCES);
  }
}

TEST(OsErrorMapping, Table) {
  struct Case {
    int number;
    uint32_t code;
  } cases[] = {
      {ENOENT, 196711},       {ENOTDIR, 196710},      {ELOOP, 196710},        {EACCES, 65556},
      {EPERM, 65556},         {EBADF, 131174},        {ENOMEM, 131173},       {EBUSY, 196725},
      {ETXTBSY, 196725},      {EEXIST, 196723},       {ENOTEMPTY, 196723},    {EINVAL, 65538},
      {ENOSPC, 196720},       {EDQUOT, 196720},       {ENAMETOOLONG, 196726}, {EROFS, 196718},
      {EIO, 65557},           {EADDRINUSE, 262249},   {EADDRNOTAVAIL, 262249}, {ENETUNREACH, 262255},
      {EHOSTUNREACH, 262255}, {ECONNABORTED, 262253}, {ECONNRESET, 262250},   {ENOBUFS, 262248},
      {ETIMEDOUT, 262252},    {ECONNREFUSED, 262251}, {EXDEV, 65537},         {0, 65537},
      {99999, 65537},         {EISDIR, 196714},
  };
  // Unlisted numbers, 0 included, map to 65537, the unknown error.
  for (const Case& c : cases) EXPECT_EQ(OsErrorToCode(c.number), c.code) << c.number;
}

// An error straight from the system says what happened, where its code's
// message would not: a folder, a loop of links, a file on the way, or the
// system's own description for a number without a code of its own.
TEST(OsErrorText, SaysWhatTheSystemSaid) {
  struct Case {
    int number;
    std::string text;
  } cases[] = {
      {EISDIR, "/d/Vellumhoard.stg: It is a folder, not a file. (ID 3/106 [21])"},
      {ELOOP, "/d/Vellumhoard.stg: It leads through a loop of links. (ID 3/102 [40])"},
      {ENOTDIR, "/d/Vellumhoard.stg: A name on the way to it is not a folder. (ID 3/102 [20])"},
      {EXDEV, "/d/Vellumhoard.stg: Invalid cross-device link. (ID 1/1 [18])"},
      {ENOENT, "/d/Vellumhoard.stg: Specified file does not exist. (ID 3/103 [2])"},
      {EACCES, "/d/Vellumhoard.stg: Access Denied. (ID 1/20 [13])"},
      {ENOSPC, "/d/Vellumhoard.stg: Not enough free space in volume. Try deleting something. (ID 3/112 [28])"},
      {99999, "/d/Vellumhoard.stg: An unknown error has occurred. (ID 1/1 [99999])"},
  };
  for (const Case& c : cases) {
    try {
      // The text starts with the given path and ": ". The number is kept in brackets after the
      // identification.
      ThrowOsErrorAbout(c.number, "/d/Vellumhoard.stg");
    } catch (const SError& e) {
      EXPECT_EQ(ErrorTextAbout(e), c.text) << c.number;
    }
  }
  // A code chosen for an error keeps its message, whatever number came with it.
  SError chosen;
  // The code is set directly, so its own message wins over the one ENOENT would map to.
  chosen.code = 196727;
  chosen.platform_error = ENOENT;
  EXPECT_EQ(ErrorText(chosen), "Access Denied by file system. (ID 3/119 [2])");
}

struct Recorded {
  int calls = 0;
  SError last;
};

// The context is the Recorded passed to SetErrorReporter; each call counts and keeps a copy of the
// error.
void record(void* context, const SError& e) {
  auto* r = static_cast<Recorded*>(context);
  ++r->calls;
  r->last = e;
}

void throwing_reporter(void*, const SError&) { throw 42; }

TEST(Reporting, GoesToTheInstalledReporter) {
  Recorded r;
  SetErrorReporter(record, &r);
  SError e;
  e.code = 65546;
  e.platform_error = 3;
  ReportError(e);
  // r is a local, so the reporter is removed before r goes out of scope.
  SetErrorReporter(nullptr, nullptr);
  EXPECT_EQ(r.calls, 1);
  EXPECT_EQ(r.last.code, 65546u);
  EXPECT_EQ(r.last.platform_error, 3);
}

TEST(Reporting, AFailingReporterIsDropped) {
  SetErrorReporter(throwing_reporter, nullptr);
  SError e;
  e.code = 65537;
  // ReportError absorbs the reporter's throw.
  EXPECT_NO_THROW(ReportError(e));
  SetErrorReporter(nullptr, nullptr);
}

TEST(Reporting, CurrentExceptionBecomesAnError) {
  // Turns whatever the thrower throws into an SError. If nothing is thrown, a default SError is
  // returned.
  auto as_error = [](auto thrower) {
    try {
      thrower();
    } catch (...) {
      return current_exception_as_error();
    }
    return SError{};
  };
  EXPECT_EQ(as_error([] { ThrowError(65550); }).code, 65550u);
  // std::bad_alloc becomes 131173, whose message is "Not enough memory."; any other exception type
  // becomes 65537, the unknown error.
  EXPECT_EQ(as_error([] { throw std::bad_alloc(); }).code, 131173u);
  EXPECT_EQ(as_error([] { throw 1; }).code, 65537u);
}

}  // namespace
}  // namespace vh
