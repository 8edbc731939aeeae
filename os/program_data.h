// Where the program's own read-only data (the help texts and the demo set)
// lies: in share/dororedidiz beside the directory of the running program,
// which is PREFIX/share/dororedidiz for a program installed in PREFIX/bin
// and build/share/dororedidiz in a build tree (the build puts it there).
// Found from the program's own location, so that an installed program
// works under whatever prefix it was installed, and no path of the build
// machine is compiled in.
#ifndef DDZ_OS_PROGRAM_DATA_H_
#define DDZ_OS_PROGRAM_DATA_H_

#include <filesystem>
#include <vector>

namespace ddz {

// The data directory's name below share/.
inline constexpr const char* kDataDirName = "dororedidiz";

// The places the data directory is looked for, for a program at
// executable: PREFIX/share/dororedidiz for PREFIX/bin/program, then
// share/dororedidiz beside the program.
std::vector<std::filesystem::path> DataDirectoriesOf(
    const std::filesystem::path& executable);

// The same for the running program (none when its location is unknown).
std::vector<std::filesystem::path> ProgramDataDirectories();

}  // namespace ddz

#endif  // DDZ_OS_PROGRAM_DATA_H_
