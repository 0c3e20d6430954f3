#pragma once
// The one refusal of the program: a step stopped with a message for the
// operator (a document approved meanwhile, a goods that is gone, a failed
// write named for the operator). Thrown inside a transaction scope and caught
// after the scope has ended, so the message is shown with nothing left open.
#include <QString>

#include <stdexcept>

namespace qv {

class Refusal : public std::runtime_error {
public:
    explicit Refusal(const QString &operatorText) : std::runtime_error(operatorText.toStdString()), text(operatorText)
    {
    }
    QString text;
};

} // namespace qv
