// Facts about the host machine that the main screen's info field shows in
// place of the PC's BIOS values.
#ifndef DDZ_OS_MACHINE_FACTS_H_
#define DDZ_OS_MACHINE_FACTS_H_

#include <string>

namespace ddz {

// The machine's installed memory in KB ("MemTotal" of /proc/meminfo, else
// the page count times the page size); 0 when neither can be read.
long long InstalledMemoryKB();

// The hardware name the kernel reports ("x86_64", "aarch64", ...); empty
// when it cannot be read.
std::string MachineName();

}  // namespace ddz

#endif  // DDZ_OS_MACHINE_FACTS_H_
