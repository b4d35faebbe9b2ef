// Raising errors, mapping errno, the text forms of an error and the
// reporting sink.
#include "services/error.h"

#include <cerrno>
#include <cstring>
#include <new>

#include "services/alerts.h"
#include "services/error_messages.h"
#include "services/format.h"

namespace vh {

void ThrowError(uint32_t code) {
  SError e;
  e.code = code;
  throw e;
}

void ThrowOsError(int number) {
  SError e;
  e.code = OsErrorToCode(number);
  e.platform_error = number;
  throw e;
}

// errno is read at the call, so nothing that may change it can run between the failing call and
// this one.
void ThrowLastOsError() { ThrowOsError(errno); }

void ThrowErrorAbout(uint32_t code, std::string_view subject) {
  SError e;
  e.code = code;
  e.subject = subject;
  throw e;
}

void ThrowOsErrorAbout(int number, std::string_view subject) {
  SError e;
  e.code = OsErrorToCode(number);
  e.platform_error = number;
  e.subject = subject;
  throw e;
}

void ThrowLastOsErrorAbout(std::string_view subject) { ThrowOsErrorAbout(errno, subject); }

// Only a missing subject is filled in, so the subject set nearest the failure survives later
// rethrows by outer callers.
void rethrow_about(std::string_view subject) {
  SError e = current_exception_as_error();
  if (e.subject.empty()) e.subject = subject;
  throw e;
}

// Several errno values share a code: ENOTDIR and ELOOP both give 196710. Only platform_error keeps
// them apart, which os_error_message relies on. Anything unlisted becomes 65537.
uint32_t OsErrorToCode(int number) {
  switch (number) {
    case ENOENT: return err::kNoSuchFile;
    case ENOTDIR:
    case ELOOP: return err::kNoSuchItemFs;
    case EISDIR: return err::kExpectedFile;
    case EACCES:
    case EPERM: return err::kAccessDenied;
    case EBADF: return err::kBadMemoryBlock;
    case ENOMEM: return err::kOutOfMemory;
    case EBUSY:
    case ETXTBSY: return err::kFileBusy;
    case EEXIST:
    case ENOTEMPTY: return err::kAlreadyExists;
    case EINVAL: return err::kInvalidValue;
    case ENOSPC:
    case EDQUOT: return err::kVolumeFull;
    case ENAMETOOLONG: return err::kInvalidName;
    case EROFS: return err::kReadOnlyVolume;
    case EIO: return err::kHardware;
    case EADDRINUSE:
    case EADDRNOTAVAIL: return err::kNetAddressInUse;
    case ENETUNREACH:
    case EHOSTUNREACH: return err::kNetNoRoute;
    case ECONNABORTED: return err::kNetAborted;
    case ECONNRESET: return err::kNetRemoteClosed;
    case ENOBUFS: return err::kNetNoResources;
    case ETIMEDOUT: return err::kNetTimedOut;
    case ECONNREFUSED: return err::kNetRefused;
    default: return err::kUnknown;
  }
}

std::string_view os_error_message(int number) {
  switch (number) {
    case EISDIR: return "It is a folder, not a file.";
    case ELOOP: return "It leads through a loop of links.";
    case ENOTDIR: return "A name on the way to it is not a folder.";
    default: break;
  }
  // The codes without a message of their own: the system's description.
  if (OsErrorToCode(number) != err::kUnknown) return {};
  const char* description = number > 0 ? ::strerrordesc_np(number) : nullptr;
  return description ? std::string_view(description) : std::string_view();
}

std::string_view error_message(uint32_t code) {
  // A binary search, which holds only while kErrorMessages stays sorted by ascending code.
  size_t low = 0, high = kErrorMessageCount;
  while (low < high) {
    size_t middle = (low + high) / 2;
    uint32_t here = kErrorMessages[middle].code;
    if (here == code) return kErrorMessages[middle].message;
    if (here < code) low = middle + 1;
    else high = middle;
  }
  return kErrorMessages[0].message;  // err::kUnknown, the unknown error
}

size_t error_message_count() { return kErrorMessageCount; }
// `index` is not checked and must be below error_message_count().
uint32_t error_message_code_at(size_t index) { return kErrorMessages[index].code; }

namespace {

// The four text forms differ by whether a source file and a platform number
// are present; `with_message` adds the message and the parentheses.
size_t format_error(const SError* e, char* buffer, size_t capacity, bool with_message) {
  if (!e) return 0;
  // An error straight from the system says what the system said, where the
  // code's message would say less ("does not exist" for a loop of links).
  std::string_view os_message = e->platform_error && e->code == OsErrorToCode(e->platform_error)
                                    ? os_error_message(e->platform_error)
                                    : std::string_view();
  // A description without a final period gets one, so every message ends the same way.
  std::string os_text = os_message.empty() || os_message.back() == '.' ? std::string(os_message)
                                                                        : std::string(os_message) + ".";
  std::string_view message = os_text.empty() ? error_message(e->code) : std::string_view(os_text);
  // The message is passed to format_text for %#s as a count byte followed by its characters. The
  // count has to fit in that one byte, so the message is cut at 255 characters.
  unsigned char prefixed[256];
  size_t n = message.size() > 255 ? 255 : message.size();
  prefixed[0] = static_cast<unsigned char>(n);
  for (size_t i = 0; i < n; ++i) prefixed[i + 1] = static_cast<unsigned char>(message[i]);

  int group = static_cast<int>(e->group());
  int number = static_cast<int>(e->number());
  long platform = e->platform_error;
  unsigned long line = e->line;
  // An empty source file name counts as absent, the same as a null one.
  bool has_file = e->source_file && e->source_file[0];
  bool has_platform = e->platform_error != 0;
  if (with_message) {
    if (!has_file && !has_platform)
      return format_text(buffer, capacity, "%#s (ID %i/%i)", prefixed, group, number);
    if (!has_file)
      return format_text(buffer, capacity, "%#s (ID %i/%i [%li])", prefixed, group, number, platform);
    if (!has_platform)
      return format_text(buffer, capacity, "%#s (ID %i/%i @ %s #%lu)", prefixed, group, number,
                        e->source_file, line);
    return format_text(buffer, capacity, "%#s (ID %i/%i [%li] @ %s #%lu)", prefixed, group, number,
                      platform, e->source_file, line);
  }
  if (!has_file && !has_platform) return format_text(buffer, capacity, "ID %i/%i", group, number);
  if (!has_file) return format_text(buffer, capacity, "ID %i/%i [%li]", group, number, platform);
  if (!has_platform)
    return format_text(buffer, capacity, "ID %i/%i @ %s #%lu", group, number, e->source_file, line);
  return format_text(buffer, capacity, "ID %i/%i [%li] @ %s #%lu", group, number, platform,
                    e->source_file, line);
}

std::string unlimited(const SError& e, bool with_message) {
  // The text is formatted into 4096 characters and the string is then trimmed to the count
  // format_text returns.
  std::string out(4096, '\0');
  out.resize(format_error(&e, out.data(), out.size(), with_message));
  return out;
}

// While no reporter is set, ReportError shows an alert instead.
ErrorReporter g_reporter = nullptr;
void* g_reporter_context = nullptr;

}  // namespace

size_t ErrorText(const SError* error, char* buffer, size_t capacity) {
  return format_error(error, buffer, capacity, true);
}

size_t ErrorIdText(const SError* error, char* buffer, size_t capacity) {
  return format_error(error, buffer, capacity, false);
}

std::string ErrorText(const SError& error) { return unlimited(error, true); }
std::string ErrorIdText(const SError& error) { return unlimited(error, false); }

std::string ErrorTextAbout(const SError& error) {
  std::string text = ErrorText(error);
  return error.subject.empty() ? text : error.subject + ": " + text;
}

void SetErrorReporter(ErrorReporter reporter, void* context) {
  g_reporter = reporter;
  g_reporter_context = context;
}

void ReportError(const SError& error) {
  // The sink and the alert receive a copy, so they never work on the caller's record.
  SError copy = error;
  try {
    // A reporter that throws cannot let the exception escape: the catch below swallows anything.
    if (g_reporter) g_reporter(g_reporter_context, copy);
    else ShowErrorAlert(&copy);
  } catch (...) {
    // A failure while reporting is dropped: reporting never raises.
  }
}

SError current_exception_as_error() {
  SError e;
  try {
    // This rethrows the exception being handled. With none active, `throw;` calls std::terminate,
    // hence the rule to call this only inside a catch block.
    throw;
  } catch (const SError& caught) {
    // A caught SError is kept whole, subject and platform number included. The other two branches
    // fill only the code.
    e = caught;
  } catch (const std::bad_alloc&) {
    e.code = err::kOutOfMemory;
  } catch (...) {
    e.code = err::kUnknown;
  }
  return e;
}

}  // namespace vh
