/*
 * Repeats a file-writing action under injected faults and judges the file it leaves. A first run
 * without a fault counts the host calls and writes, and these counts are the bounds of the loops
 * that follow. Every run takes the same path: setup on the real host, arming the fault, the action
 * on the faulty host, back to the real host, then the check. The action therefore has to make the
 * same calls in the same order each time.
 */
#include "support/fault_loop.h"

#include "os/runtime_error.h"
#include "os/testing/dos_files_testing.h"
#include "os/testing/faulty_host_fs.h"
#include "support/screen_test.h"

namespace ddz {
namespace {

// The order of the tests matters: a power loss also has call 0, and a torn write also has crash
// set, so the special cases are asked first.
std::string Describe(const FaultCase& c) {
  if (c.power_lost_after) return "power lost after a run without a fault";
  if (c.call == 0) return "run without a fault";
  if (c.torn) return "write " + std::to_string(c.call) + " torn";
  return (c.crash ? "crash at host call " : "failing host call ") +
         std::to_string(c.call);
}

}  // namespace

int ForEachFault(DosFiles& files, const std::function<void()>& setup,
                 const std::function<void()>& action,
                 const std::function<void(const FaultCase&)>& check,
                 int errno_value, int expected_error) {
  HostFs& real = files.Host();
  FaultyHostFs faulty(real);
  auto run = [&](FaultCase c) {
    SCOPED_TRACE(Describe(c));
    setup();
    // Comes after setup and before arming, so that neither the counts nor the fault of the run
    // before carry over.
    faulty.Reset();
    if (c.torn) {
      faulty.TearWrite(c.call);
    } else if (c.crash) {
      faulty.CrashAtCall(c.call);
    } else if (c.call > 0) {
      faulty.FailCall(c.call, errno_value);
    }
    UseHost(files, faulty);
    try {
      c.error = ErrorNumberOf(action);
    } catch (...) {
      // faulty is a local of ForEachFault, so files must be given the real host again before an
      // unexpected exception leaves the function.
      UseHost(files, real);
      throw;
    }
    UseHost(files, real);
    // Done before check, which is then to find only what was synced.
    if (c.power_lost_after) faulty.PowerOff();
    if (c.call > 0) {
      EXPECT_TRUE(faulty.fault_hit()) << "the call was not made";
    } else {
      EXPECT_EQ(c.error, 0);
    }
    // After a crash the error number is left to check. A failing call that the action got over
    // without an error passes here, and IsOldOrNew then asks for the new version.
    if (!c.crash && c.error != 0) {
      EXPECT_EQ(c.error, expected_error != 0
                             ? expected_error
                             : ErrorNumberFromErrno(errno_value));
    }
    check(c);
    return std::pair(faulty.calls(), faulty.writes());
  };
  // With 7 calls and 2 writes there are 18 runs: 2 without a fault, 7 failing, 7 crashing and 2
  // torn.
  const auto [calls, writes] = run(FaultCase{});
  EXPECT_GT(calls, 0) << "the action made no host call";
  run(FaultCase{.power_lost_after = true});
  for (bool crash : {false, true}) {
    for (int n = 1; n <= calls; ++n) run(FaultCase{.call = n, .crash = crash});
  }
  for (int n = 1; n <= writes; ++n)
    run(FaultCase{.call = n, .crash = true, .torn = true});
  return calls;
}

std::string ReadAfterReopening(const DosFiles& files, std::string_view name) {
  // A missing and an empty file give the same result; a test that has to tell them apart must ask
  // Exists.
  if (!files.Exists(name)) return {};
  RecordFile file = files.OpenRecordsForReading(name, 1);
  return file.file().ReadAt(0, static_cast<std::size_t>(file.Size()));
}

::testing::AssertionResult IsOneOf(
    std::string_view actual, std::initializer_list<std::string_view> allowed) {
  std::string sizes;
  for (std::string_view version : allowed) {
    if (actual == version) return ::testing::AssertionSuccess();
    sizes += " " + std::to_string(version.size());
  }
  auto result = ::testing::AssertionFailure()
                << "the file (" << actual.size()
                << " bytes) is none of the allowed versions (" << sizes
                << " bytes)";
  for (std::string_view version : allowed) {
    // The length of the common beginning, which is also the offset of the first difference counted
    // from 0: "ABCD" and "ABXD" give 2.
    std::size_t same = 0;
    while (same < actual.size() && same < version.size() &&
           actual[same] == version[same])
      ++same;
    result << "; differs from the " << version.size()
           << "-byte version at byte " << same;
  }
  return result;
}

::testing::AssertionResult IsOldOrNew(const FaultCase& c,
                                      std::string_view actual,
                                      std::string_view old_bytes,
                                      std::string_view new_bytes) {
  // Torn writes come here too, as the loop sets crash for them. A power loss after a clean run
  // does not: there only the new version will do.
  if (c.crash) return IsOneOf(actual, {old_bytes, new_bytes});
  return IsOneOf(actual, {c.error != 0 ? old_bytes : new_bytes});
}

}  // namespace ddz
