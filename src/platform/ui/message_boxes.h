#pragma once
// The operator's message boxes: information with 确定, questions with 是/否.

namespace qv {

/// Makes Qt message boxes the program's message service (and its default,
/// see qv::setDefaultMessageService). Called once a QApplication exists.
void useMessageBoxes();

} // namespace qv
