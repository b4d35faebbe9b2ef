// Error codes and the SError record that carries them.
//
// Every failure is an error code (group in the high 16 bits, number in the
// low 16 bits) travelling in an SError thrown by value. This header also holds
// the message table lookup, the text forms of an error and the reporting sink
// that event edges hand caught errors to.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

namespace vh {

// Every error code by name, one for each entry of the message table
// (error_messages.cpp), which gives their texts.
namespace err {
// General.
inline constexpr uint32_t kUnknown = 65537;              // 1/1
inline constexpr uint32_t kInvalidValue = 65538;         // 1/2
inline constexpr uint32_t kProtocolBreach = 65539;       // 1/3
inline constexpr uint32_t kUnimplemented = 65540;        // 1/4
inline constexpr uint32_t kUnsupported = 65541;          // 1/5
inline constexpr uint32_t kTimedOut = 65542;             // 1/6
inline constexpr uint32_t kAborted = 65543;              // 1/7
inline constexpr uint32_t kBadVersion = 65544;           // 1/8
inline constexpr uint32_t kBadFormat = 65545;            // 1/9
inline constexpr uint32_t kCorrupt = 65546;              // 1/10
inline constexpr uint32_t kOutOfRange = 65547;           // 1/11
inline constexpr uint32_t kNoSuchItem = 65548;           // 1/12
inline constexpr uint32_t kDuplicateId = 65549;          // 1/13
inline constexpr uint32_t kLimitExceeded = 65550;        // 1/14
inline constexpr uint32_t kLockedObject = 65551;         // 1/15
inline constexpr uint32_t kMissingDataFile = 65552;      // 1/16
inline constexpr uint32_t kMissingResource = 65553;      // 1/17
inline constexpr uint32_t kNoSuchProcess = 65554;        // 1/18
inline constexpr uint32_t kMessageQueueFull = 65555;     // 1/19
inline constexpr uint32_t kAccessDenied = 65556;         // 1/20
inline constexpr uint32_t kHardware = 65557;             // 1/21
inline constexpr uint32_t kHardwareBusy = 65558;         // 1/22
inline constexpr uint32_t kUnknownViewClass = 65559;     // 1/23
inline constexpr uint32_t kNoSuchView = 65560;           // 1/24
inline constexpr uint32_t kInvalidObject = 65561;        // 1/25
// Memory.
inline constexpr uint32_t kMemoryUnknown = 131172;       // 2/100
inline constexpr uint32_t kOutOfMemory = 131173;         // 2/101
inline constexpr uint32_t kBadMemoryBlock = 131174;      // 2/102
// Files, folders and volumes.
inline constexpr uint32_t kFsUnknown = 196708;           // 3/100
inline constexpr uint32_t kInvalidFsReference = 196709;  // 3/101
inline constexpr uint32_t kNoSuchItemFs = 196710;        // 3/102
inline constexpr uint32_t kNoSuchFile = 196711;          // 3/103
inline constexpr uint32_t kNoSuchFolder = 196712;        // 3/104
inline constexpr uint32_t kNoSuchAlias = 196713;         // 3/105
inline constexpr uint32_t kExpectedFile = 196714;        // 3/106
inline constexpr uint32_t kExpectedFolder = 196715;      // 3/107
inline constexpr uint32_t kExpectedAlias = 196716;       // 3/108
inline constexpr uint32_t kAliasTargetMissing = 196717;  // 3/109
inline constexpr uint32_t kReadOnlyVolume = 196718;      // 3/110
inline constexpr uint32_t kVolumeClosed = 196719;        // 3/111
inline constexpr uint32_t kVolumeFull = 196720;          // 3/112
inline constexpr uint32_t kVolumeLimit = 196721;         // 3/113
inline constexpr uint32_t kWrongPassphrase = 196722;     // 3/114
inline constexpr uint32_t kAlreadyExists = 196723;       // 3/115
inline constexpr uint32_t kUnexpectedEof = 196724;       // 3/116
inline constexpr uint32_t kFileBusy = 196725;            // 3/117
inline constexpr uint32_t kInvalidName = 196726;         // 3/118
inline constexpr uint32_t kDeniedByFileSystem = 196727;  // 3/119
// Network.
inline constexpr uint32_t kNetUnknown = 262244;          // 4/100
inline constexpr uint32_t kNetInvalidReference = 262245; // 4/101
inline constexpr uint32_t kNetInvalidState = 262246;     // 4/102
inline constexpr uint32_t kNetInvalidAddress = 262247;   // 4/103
inline constexpr uint32_t kNetNoResources = 262248;      // 4/104
inline constexpr uint32_t kNetAddressInUse = 262249;     // 4/105
inline constexpr uint32_t kNetRemoteClosed = 262250;     // 4/106
inline constexpr uint32_t kNetRefused = 262251;          // 4/107
inline constexpr uint32_t kNetTimedOut = 262252;         // 4/108
inline constexpr uint32_t kNetAborted = 262253;          // 4/109
inline constexpr uint32_t kNetDisconnected = 262254;     // 4/110
inline constexpr uint32_t kNetNoRoute = 262255;          // 4/111
inline constexpr uint32_t kNetBadLogin = 262256;         // 4/112
inline constexpr uint32_t kNetUnknownProtocol = 262257;  // 4/113
inline constexpr uint32_t kNetRemoteTooOld = 262258;     // 4/114
inline constexpr uint32_t kNetRemoteTooNew = 262259;     // 4/115
inline constexpr uint32_t kNetInvalidData = 262260;      // 4/116
inline constexpr uint32_t kNetLimitExceeded = 262261;    // 4/117
// Sound.
inline constexpr uint32_t kSoundUnknown = 327780;        // 5/100
inline constexpr uint32_t kSoundOutputFailed = 327781;   // 5/101
inline constexpr uint32_t kSoundInputFailed = 327782;    // 5/102
}  // namespace err

// Bits of SError::flags.
inline constexpr uint32_t kErrorFatal = 0x40;
inline constexpr uint32_t kErrorSilent = 0x80;

// The error record. Raising operations fill only the code and, for errors
// that came from the operating system, the platform error number.
struct SError {
  uint32_t code = 0;
  const char* source_file = nullptr;
  uint32_t line = 0;
  uint32_t flags = 0;
  int32_t platform_error = 0;
  // What the failing operation was working on, when it knew: a full path
  // (UTF-8, as the file system spells it) or a catalog's name. Shown before
  // the message: "/media/x/Photos: Access denied ...".
  std::string subject;

  uint32_t group() const { return code >> 16; }
  uint32_t number() const { return code & 0xFFFF; }
};

// Throws an SError with the code and every other field 0.
[[noreturn]] void ThrowError(uint32_t code);
// Throws an SError whose code is OsErrorToCode(number), keeping the number.
[[noreturn]] void ThrowOsError(int number);
// Throws for the calling thread's errno, as ThrowOsError does.
[[noreturn]] void ThrowLastOsError();
// The same with the path or name the failing call was working on.
[[noreturn]] void ThrowErrorAbout(uint32_t code, std::string_view subject);
[[noreturn]] void ThrowOsErrorAbout(int number, std::string_view subject);
[[noreturn]] void ThrowLastOsErrorAbout(std::string_view subject);
// Sets the subject of an error in flight when it has none yet, and raises it
// again. Call only inside a catch block.
[[noreturn]] void rethrow_about(std::string_view subject);
// Maps an errno value to an error code.
uint32_t OsErrorToCode(int number);
// What the text of an error says instead of its code's message when the
// error came straight from the system with this errno value and the code's
// message would not say what happened: a folder where a file was expected,
// a loop of links, a file on the way; for values without a code of their
// own, the system's description. Empty otherwise.
std::string_view os_error_message(int number);

// The message of a code, or of 65537 when the code is not in the table.
std::string_view error_message(uint32_t code);
// Number of entries in the message table, and the entry at an index, so the
// table's order can be checked.
size_t error_message_count();
uint32_t error_message_code_at(size_t index);

// Writes the full error text, at most `capacity` characters, and returns the
// count written. A null error writes nothing.
size_t ErrorText(const SError* error, char* buffer, size_t capacity);
// Writes only the identification part ("ID 3/103 [2]").
size_t ErrorIdText(const SError* error, char* buffer, size_t capacity);
// Convenience forms without a length limit.
std::string ErrorText(const SError& error);
std::string ErrorIdText(const SError& error);
// The full text preceded by the subject when there is one: "SUBJECT: TEXT".
// The subject is kept as it is (UTF-8); the rest is Windows-1252.
std::string ErrorTextAbout(const SError& error);

// The reporting sink for errors caught at the edge of an event.
using ErrorReporter = void (*)(void* context, const SError& error);
void SetErrorReporter(ErrorReporter reporter, void* context);
void ReportError(const SError& error);
// Turns the exception in flight into an SError (std::bad_alloc becomes
// 131173, anything else unknown 65537). Call only inside a catch block.
SError current_exception_as_error();

}  // namespace vh
