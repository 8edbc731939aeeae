#include "app/error_handler.h"

namespace ddz {

std::string ErrorMessage(int) { return {}; }

void ErrorHandler(Session& s, int) { s.error_flag = 1; }

}  // namespace ddz
