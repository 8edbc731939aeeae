// The one error handler of the run.
#ifndef DDZ_APP_ERROR_HANDLER_H_
#define DDZ_APP_ERROR_HANDLER_H_

#include <string>

#include "ui/session.h"

namespace ddz {

// The German message of a run-time error of the handler's list, or "".
std::string ErrorMessage(int number);

// Shows the error window for the number and waits for a key; the caller
// then continues at the resume point. An error of the list sets ErrorFlag,
// so that the resume point goes straight back to the main screen.
void ErrorHandler(Session& s, int number);

}  // namespace ddz

#endif  // DDZ_APP_ERROR_HANDLER_H_
