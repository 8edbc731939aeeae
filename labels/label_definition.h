// Label design: the menu "Etiketten-Definieren" and its screens for the
// size, the content lines and the print defaults of a label, and deleting
// a label. Every screen starts from the definition files and leaves them
// closed.
#ifndef DDZ_LABELS_LABEL_DEFINITION_H_
#define DDZ_LABELS_LABEL_DEFINITION_H_

#include <string>

#include "labels/label_list.h"
#include "labels/label_state.h"
#include "ui/session.h"

namespace ddz {

// The help viewer the menu shows its topic "EtDef1" with: context, text
// colour, background, frame colour.
using HelpViewer = void (*)(Session& s, const std::string& context, int text_fg,
                            int bg, int frame_fg);

// The colours the main menu starts label design with: White, BrightWhite,
// Black, Blue, Cyan, Red, Yellow.
LabelColours LabelDesignColours(const Palette& p);

// The six-item menu; returns on "Zurück" or Esc.
void LabelDefinitionMenu(Session& s, LabelState& state, const LabelColours& c,
                         HelpViewer show_help);

// "Etiketten-Größe": chooses a label (or a new one, up to 3) and edits its
// name, length (2 to 19 cm), width (2 to 9 cm) and margins; F10 stores the
// record. The built-in label is shown but not changed.
void EditLabelSize(Session& s, LabelState& state, const LabelColours& c);
// The empty size screen: the label with its margins and the key line.
void DrawLabelSizeScreen(Session& s, const LabelColours& c);

// "Etikett-Löschen": deletes a label's record, content and print defaults
// after the question.
void DeleteLabel(Session& s, LabelState& state, const LabelColours& c);

// "Etiketten-Inhalt": one line per text row of the label box; F10 stores
// the lines, F3 removes them, Esc leaves them as they were.
void EditLabelContent(Session& s, LabelState& state, const LabelColours& c);

// "Druckvorgaben": the merge catalogue, the spacing and two type styles per
// content line.
void EditPrintDefaults(Session& s, LabelState& state, const LabelColours& c);

}  // namespace ddz

#endif  // DDZ_LABELS_LABEL_DEFINITION_H_
