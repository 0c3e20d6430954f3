#pragma once
// The operator's message boxes: information with 确定, questions with 是/否.
#include <QString>

#include <memory>

class QMessageBox;
class QWidget;

namespace qv {

/// Makes Qt message boxes the program's message service (and its default,
/// see qv::setDefaultMessageService). Called once a QApplication exists.
void useMessageBoxes();

/// The box the service shows: `text` under `caption`, with 确定 or (a
/// `question`) 是 and 否; never narrower than its caption needs in the
/// title bar (titleWidth).
std::unique_ptr<QMessageBox> makeMessageBox(const QString &text, const QString &caption, bool question,
                                            QWidget *parent);

} // namespace qv
