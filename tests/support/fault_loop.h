// The fault loop for file writers: runs a writer once for every call it
// makes to the host file system, with that call failing, once more for
// every call with the machine crashing there (unsynced bytes and directory
// changes lost), and once for every write it makes with the storage tearing
// that write, so that a test can assert after each run that the file is
// the old one or the new one byte for byte.
//
//   ForEachFault(
//       files,
//       [&] { WriteFile("T.DAT", old_bytes); },             // setup
//       [&] { files.Append("T.DAT", more); },               // action
//       [&](const FaultCase& c) {                           // check
//         EXPECT_TRUE(IsOldOrNew(c, ReadFile("T.DAT"), old_bytes,
//                                old_bytes + more));
//       });
//
// The run without a fault is made twice, the second time with the power
// lost after the action returned (every byte and directory entry not yet
// synced is lost), and is checked like the first.
//
// setup runs on the real file system before each run; action runs on the
// faulty one, so it must open the files it writes itself (a file opened in
// setup would bypass the faults). check runs after each run, also once after
// a run without a fault (call 0). The loop itself expects the clean run to
// succeed, every armed call to be reached, and a failing run to report the
// DOS error of the injected errno (61 for the default ENOSPC), or
// expected_error where it is not 0 (a printer's 25).
#ifndef DDZ_TESTS_SUPPORT_FAULT_LOOP_H_
#define DDZ_TESTS_SUPPORT_FAULT_LOOP_H_

#include <gtest/gtest.h>

#include <cerrno>
#include <functional>
#include <string>
#include <string_view>

#include "os/files/dos_files.h"

namespace ddz {

struct FaultCase {
  int call = 0;        // the failing call or the call the crash came at; 0 none
  bool crash = false;  // a crash rather than a failing call
  bool torn = false;   // the crash tore write number call
  // A run without a fault after which the machine lost power: what the
  // action reported as done must have survived.
  bool power_lost_after = false;
  int error = 0;  // the run-time error number the action threw, or 0
  // A failing run must leave no temporary file; after a crash one may stay
  // behind (the next rewrite replaces it).
  bool MayLeaveTemporaryFiles() const { return crash; }
};

// Runs the loop; gives the number of host calls of the clean run.
int ForEachFault(DosFiles& files, const std::function<void()>& setup,
                 const std::function<void()>& action,
                 const std::function<void(const FaultCase&)>& check,
                 int errno_value = ENOSPC, int expected_error = 0);

// The bytes of a record file as the program finds it when it opens the
// file again (after a crash: with an interrupted write put back); "" when
// it is missing.
std::string ReadAfterReopening(const DosFiles& files, std::string_view name);

// Whether actual is one of the allowed versions of a file, with a short
// description of the difference when it is none.
::testing::AssertionResult IsOneOf(
    std::string_view actual, std::initializer_list<std::string_view> allowed);

// The verdict for most writers: after a crash the old or the new version,
// after a failure the old one, after a run without error the new one.
::testing::AssertionResult IsOldOrNew(const FaultCase& c,
                                      std::string_view actual,
                                      std::string_view old_bytes,
                                      std::string_view new_bytes);

}  // namespace ddz

#endif  // DDZ_TESTS_SUPPORT_FAULT_LOOP_H_
