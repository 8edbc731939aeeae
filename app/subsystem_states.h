// The state each subsystem keeps for the whole run. The subsystems define
// their own state structs; the application owns one of each and hands it to
// the commands that need it.
#ifndef DDZ_APP_SUBSYSTEM_STATES_H_
#define DDZ_APP_SUBSYSTEM_STATES_H_

#include "filecat/filecat_state.h"
#include "labels/label_state.h"

namespace ddz {

struct SubsystemStates {
  FileCatalogueState filecat;
  LabelState labels;
};

// The one set of subsystem states of this run.
SubsystemStates& States();

}  // namespace ddz

#endif  // DDZ_APP_SUBSYSTEM_STATES_H_
