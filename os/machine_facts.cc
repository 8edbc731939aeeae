#include "os/machine_facts.h"

#include <fcntl.h>
#include <sys/utsname.h>
#include <unistd.h>

#include <cstdlib>
#include <string>
#include <string_view>

namespace ddz {
namespace {

// The start of /proc/meminfo, read plainly: a file stream would set up the
// C++ locale machinery for one number, which costs the main menu memory.
std::string MeminfoStart() {
  std::string text(4096, '\0');
  const int fd = ::open("/proc/meminfo", O_RDONLY | O_CLOEXEC);
  if (fd < 0) return {};
  const ssize_t n = ::read(fd, text.data(), text.size() - 1);
  ::close(fd);
  text.resize(n > 0 ? static_cast<std::size_t>(n) : 0);
  return text;
}

}  // namespace

long long InstalledMemoryKB() {
  const std::string meminfo = MeminfoStart();
  constexpr std::string_view kTotal = "MemTotal:";
  const std::size_t at = meminfo.find(kTotal);
  if (at != std::string::npos && (at == 0 || meminfo[at - 1] == '\n')) {
    const long long kb =
        std::strtoll(meminfo.c_str() + at + kTotal.size(), nullptr, 10);
    if (kb > 0) return kb;
  }
  const long pages = ::sysconf(_SC_PHYS_PAGES);
  const long page_size = ::sysconf(_SC_PAGESIZE);
  if (pages <= 0 || page_size <= 0) return 0;
  return static_cast<long long>(pages) * (page_size / 1024);
}

std::string MachineName() {
  utsname names{};
  if (::uname(&names) != 0) return {};
  return names.machine;
}

}  // namespace ddz
