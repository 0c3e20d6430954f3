#pragma once
// The one refusal of the program: a step stopped with a message for the
// operator (a document approved meanwhile, a goods that is gone, a failed
// write named for the operator). Thrown inside a transaction scope and caught
// after the scope has ended, so the message is shown with nothing left open.
//
// A refusal of a check may point at what it refuses: `field` names the box
// (the header field's object name, "Edit1"), `line` the row of the lines
// (0-based; -1: none). A window shows the text and puts the focus there; a
// caller without a window reads them. An empty text means the operator
// declined a question and nothing is left to show.
#include <QString>

#include <stdexcept>

namespace qv {

class Refusal : public std::runtime_error {
public:
    explicit Refusal(const QString &operatorText, const QString &pointsAt = {}, int lineRow = -1)
        : std::runtime_error(operatorText.toStdString()), text(operatorText), field(pointsAt), line(lineRow)
    {
    }
    QString text;
    QString field;
    int line = -1;
};

} // namespace qv
