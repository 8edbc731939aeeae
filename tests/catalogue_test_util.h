// Small label catalogues for the tests of the catalogue screens.
#ifndef DDZ_TESTS_CATALOGUE_TEST_UTIL_H_
#define DDZ_TESTS_CATALOGUE_TEST_UTIL_H_

#include <signal.h>
#include <sys/resource.h>

#include <initializer_list>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "os/cp437.h"
#include "records/label_record.h"
#include "support/screen_test.h"

namespace ddz::testing_catalogue {

// A fake clock that keeps a copy of the screen at every pause, so that a
// test can read the short notes that are blanked after their pause.
class PauseRecordingClock : public FakeClock {
 public:
  struct Pause {
    double seconds;
    CellScreen screen;
    std::string Text(int row, int col, int length) const {
      return Cp437ToUtf8(screen.TextAt(row, col, length));
    }
  };
  void Sleep(double seconds) override {
    if (screen != nullptr) pauses.push_back({seconds, *screen});
    FakeClock::Sleep(seconds);
  }
  const CellScreen* screen = nullptr;
  std::vector<Pause> pauses;
};

// The screen fixture with a machine on the pause-recording clock.
class CatalogueScreenTest : public ScreenTest {
 protected:
  CatalogueScreenTest() {
    DriveMap drives;
    drives.Map('A', drive_a_);
    drives.Map('B', drive_b_);
    drives.Map('C', work_dir_);
    session_.reset();
    machine_ = std::make_unique<Machine>(backend_, pause_clock_,
                                         DosFiles(work_dir_, drives), printer_,
                                         interpreter_);
    session_ = std::make_unique<Session>(*machine_);
    session_->DetectDisplayMode();
    pause_clock_.screen = &machine_->screen();
  }
  const std::vector<PauseRecordingClock::Pause>& pauses() const {
    return pause_clock_.pauses;
  }

  PauseRecordingClock pause_clock_;
};

// The 187 bytes of a record whose fields 1, 2, ... hold the UTF-8 values.
inline std::string Record(std::initializer_list<std::string_view> fields) {
  LabelRecord record;
  int n = 1;
  for (std::string_view field : fields) record.Set(n++, Utf8ToCp437(field));
  return record.ToBytes();
}

// Record i of a numbered fixture: DiskNr "i", DiskBox "B<i>", ProgrammName
// "PROG<i>", Version "V<i>", DiskName "NAME<i>", Kategorie "KAT<i>", the
// comments "K1-<i>" and so on.
inline std::string Numbered(int i) {
  const std::string n = std::to_string(i);
  return Record({n, "B" + n, "PROG" + n, "V" + n, "NAME" + n, "KAT" + n, "3",
                 "1", "2", "K1-" + n, "K2-" + n, "K3-" + n});
}

// A catalogue of count numbered records.
inline std::string NumberedCatalogue(int count) {
  std::string bytes;
  for (int i = 1; i <= count; ++i) bytes += Numbered(i);
  return bytes;
}

// The file size limit makes every write behind it fail like a full disk.
class FileSizeLimit {
 public:
  explicit FileSizeLimit(rlim_t bytes) {
    ::signal(SIGXFSZ, SIG_IGN);
    ::getrlimit(RLIMIT_FSIZE, &old_);
    rlimit limit = old_;
    limit.rlim_cur = bytes;
    ::setrlimit(RLIMIT_FSIZE, &limit);
  }
  ~FileSizeLimit() { ::setrlimit(RLIMIT_FSIZE, &old_); }

 private:
  rlimit old_{};
};

}  // namespace ddz::testing_catalogue

#endif  // DDZ_TESTS_CATALOGUE_TEST_UTIL_H_
