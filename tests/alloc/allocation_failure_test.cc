// Memory running out inside a command: the program's allocation fails, and
// the error handler reports error 7 ("Speicherkapazität reicht nicht aus")
// and the program goes on. This binary replaces the global operator new, so
// that a test can make the next large allocation fail.
#include <gtest/gtest.h>

#include <cstddef>
#include <cstdlib>
#include <new>
#include <string>

#include "app/startup.h"
#include "records/label_record.h"
#include "support/screen_test.h"

namespace {

// When not 0, the first allocation of at least this many bytes fails (once).
std::size_t fail_from_size = 0;

void* Allocate(std::size_t size) {
  if (fail_from_size != 0 && size >= fail_from_size) {
    fail_from_size = 0;
    throw std::bad_alloc();
  }
  if (void* p = std::malloc(size == 0 ? 1 : size)) return p;
  throw std::bad_alloc();
}

}  // namespace

void* operator new(std::size_t size) { return Allocate(size); }
void* operator new[](std::size_t size) { return Allocate(size); }
void operator delete(void* p) noexcept { std::free(p); }
void operator delete[](void* p) noexcept { std::free(p); }
void operator delete(void* p, std::size_t) noexcept { std::free(p); }
void operator delete[](void* p, std::size_t) noexcept { std::free(p); }

namespace ddz {
namespace {

class AllocationFailureTest : public ScreenTest {};

TEST_F(AllocationFailureTest, ACommandOutOfMemoryShowsError7AndTheRunGoesOn) {
  // A catalogue large enough that the record list reads it in blocks of
  // 256 records (47,872 bytes): that allocation fails.
  WriteFile("T.ETT", std::string(300 * kLabelRecordLength, 'x'));
  // Title, Etikett, Etiketten-Liste, the catalogue; then a key for the
  // error, and the main screen opens the Etikett menu again with "e".
  Keys({"CR", "e", "DOWN", "DOWN", "CR", "CR", "x", "e"});
  bool error_shown = false;
  backend_.on_present = [&](const CellScreen&) {
    if (Row(11).find("ERR 7  Speicherkapazität reicht nicht aus") !=
        std::string::npos)
      error_shown = true;
  };
  fail_from_size = 40000;
  EXPECT_THROW(RunProgram(s()), ScriptExhausted);
  EXPECT_EQ(fail_from_size, 0u) << "no allocation failed";
  EXPECT_TRUE(error_shown);
  EXPECT_EQ(s().error_flag, 1);
  EXPECT_EQ(Text(4, 3, 22), " Etiketten-Eingabe    ");
}

}  // namespace
}  // namespace ddz
