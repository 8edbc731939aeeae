// Knowing without a system call whether input may have arrived: the kernel
// raises a signal when bytes arrive on a descriptor set up for it (O_ASYNC),
// and the handler only notes that it did. The signal is SIGURG rather than
// SIGIO: a terminal may send it to its whole foreground process group
// before the owner is set, and SIGURG, unlike SIGIO, ends no process that
// does not expect it. A reader clears the note just
// before it looks at its descriptors, so that bytes arriving after the look
// are noted again. One note serves the whole process.
#ifndef DDZ_OS_TERMINAL_INPUT_SIGNAL_H_
#define DDZ_OS_TERMINAL_INPUT_SIGNAL_H_

namespace ddz {

// Sets up the signal for fd; false when the system refuses (then input may
// always have arrived).
bool ArmInputSignal(int fd);
// Whether input may have arrived since the last ClearInputSignal: true
// unless every armed descriptor has been quiet since then (and always true
// before the first ArmInputSignal or after one that failed).
bool InputSignalled();
// Called just before the descriptors are read or polled.
void ClearInputSignal();

}  // namespace ddz

#endif  // DDZ_OS_TERMINAL_INPUT_SIGNAL_H_
