#pragma once
// The answers of an operator at a window: the questions of a save or a step
// (doc_questions.h) as the message boxes the windows have always shown.
#include "documents/doc_questions.h"

class QWidget;

namespace qv::docs {

/// Asks with the boxes of `parent`: a question as 是/否, a notice as a
/// message, the goods left below zero in the warning window
/// Tsp_spfkcstx_frm (built only for rows that came back).
DocAnswerer windowAnswerer(QWidget *parent);

} // namespace qv::docs
