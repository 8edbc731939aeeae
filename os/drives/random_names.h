// Names no other file is likely to have, for files and directories the
// program makes for itself (created exclusively all the same).
#ifndef DDZ_OS_DRIVES_RANDOM_NAMES_H_
#define DDZ_OS_DRIVES_RANDOM_NAMES_H_

#include <string>

namespace ddz {

// count letters and digits picked at random.
std::string RandomLetters(int count);

}  // namespace ddz

#endif  // DDZ_OS_DRIVES_RANDOM_NAMES_H_
