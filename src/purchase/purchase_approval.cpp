#include "purchase/purchase_approval.h"

#include "documents/doc_state.h"
#include "documents/doc_voucher.h"

namespace qv::purchase {

// The family's steps come from its descriptor: the questions and stock checks
// of a receipt, the payment voucher of a receipt or an order.
bool approveCurrent(const qv::DocKind &kind, qv::Dataset *header, QWidget *parent)
{
    using namespace qv::docs;
    return runDocStep(kind, DocStep::Approve, header, parent, docStepHooks(kind, DocStep::Approve));
}

bool reverseCurrent(const qv::DocKind &kind, qv::Dataset *header, QWidget *parent)
{
    using namespace qv::docs;
    return runDocStep(kind, DocStep::Reverse, header, parent, docStepHooks(kind, DocStep::Reverse));
}

bool voidCurrent(const qv::DocKind &kind, qv::Dataset *header, QWidget *parent)
{
    using namespace qv::docs;
    return runDocStep(kind, DocStep::Void, header, parent, docStepHooks(kind, DocStep::Void));
}

} // namespace qv::purchase
