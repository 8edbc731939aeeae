/*
 * Holds the single set of subsystem states, created on the first call.
 */
#include "app/subsystem_states.h"

namespace ddz {

SubsystemStates& States() {
  static SubsystemStates states;
  return states;
}

}  // namespace ddz
