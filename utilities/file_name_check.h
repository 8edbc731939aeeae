// The name check of the rename and delete dialogues.
#ifndef DDZ_UTILITIES_FILE_NAME_CHECK_H_
#define DDZ_UTILITIES_FILE_NAME_CHECK_H_

#include <string_view>

namespace ddz {

// A name is taken when it holds no blank and the part after its last full
// stop has at most 3 characters; a name without a full stop counts as that
// part as a whole, so it is taken only up to 3 characters.
bool IsAcceptedFileName(std::string_view name);

}  // namespace ddz

#endif  // DDZ_UTILITIES_FILE_NAME_CHECK_H_
