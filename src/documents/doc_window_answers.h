#pragma once
// The answers of an operator at a window: the questions of a save or a step
// (doc_questions.h) as the message boxes the windows have always shown.
#include "documents/doc_questions.h"
#include "documents/doc_state.h"

class QWidget;
namespace qv {
class Dataset;
}

namespace qv::docs {

/// Asks with the boxes of `parent`: a question as 是/否, a notice as a
/// message, the goods left below zero in the warning window
/// Tsp_spfkcstx_frm (built only for rows that came back).
DocAnswerer windowAnswerer(QWidget *parent);

/// Runs a step on the current row of `header` (rows of kind.headerTable) as
/// the windows do: the questions as message boxes of `parent`, a refusal
/// shown, the row read again. True when it went through; the row then shows
/// the stored state (a deleted row leaves the list).
bool runDocStep(const qv::DocKind &kind, DocStep step, qv::Dataset *header, QWidget *parent);

} // namespace qv::docs
