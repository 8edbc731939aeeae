// The disk utilities: the Hilfsprogramme menu's directory display,
// formatter, rename and delete, and the envelope inserts of the Drucken
// menu. Each is a modal screen of its own in the colours of the session's
// palette; nothing of it is kept once it returns.
#ifndef DDZ_UTILITIES_COMMANDS_H_
#define DDZ_UTILITIES_COMMANDS_H_

#include "ui/session.h"

namespace ddz {

// "Hilfsprogramme" - "Verzeichnis": the subdirectories and files of drive
// A, B or C, eight names a page.
void ShowDirectory(Session& s);
// "Hilfsprogramme" - "Formatieren": drive, diskette and confirmation, then
// the formatter's command line through the command interpreter, again
// until "Formatieren beenden".
void FormatDiskettes(Session& s);
// "Hilfsprogramme" - "Umbenennen": gives a file a new name that no other
// file has.
void RenameFile(Session& s);
// "Hilfsprogramme" - "Löschen": deletes one file.
void DeleteFile(Session& s);
// "Drucken" - "Einstecker": for one diskette after another, an envelope
// insert with the disk name, a comment and the diskette's directory.
void PrintEnvelopeInserts(Session& s);

}  // namespace ddz

#endif  // DDZ_UTILITIES_COMMANDS_H_
