// Command 1326 "Contest rules": the open module's rules document, a path relative to the program
// folder as the module names it ("Rules\Cqww.rtf"); the program ships one for each module that names
// one, with the sponsor's rules page. The path is found without regard to case, so a document
// installed as "rules/CQWW.RTF" is shown too; a ".txt" document opens in the text viewer titled
// "Contest Rules", any other in the shared rich-text viewer.
#pragma once

#include <QString>

namespace vexta {

// The document's path in the program folder, each part matched without regard to case; without one
// there, the document that ships with the program (its data folder's Rules); with neither, the path in
// the program folder, a part that does not exist named as given.
QString RulesDocumentPath(const QString& rulesFile);

// Shows the document; nothing for an empty name; a missing document says which file was looked for.
void ShowContestRules(const QString& rulesFile);

}  // namespace vexta
