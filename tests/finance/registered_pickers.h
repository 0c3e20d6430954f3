#pragma once
// The settlement pickers and imports the program registers with the finance
// windows, registered for one test's scope: the other tests of the program see
// the windows as they are without them.
#include "documents/doc_lines.h"
#include "finance/offset_side.h"
#include "finance/payment_kind.h"
#include "finance/receipt_kind.h"
#include "finance/voucher_family.h"
#include "finance/voucher_pickers.h"

namespace qvtest {

struct RegisteredVoucherPickers {
    RegisteredVoucherPickers() { qv::finance::registerVoucherLinePickers(); }
    ~RegisteredVoucherPickers()
    {
        for (const qv::finance::VoucherSide *s : {&qv::finance::receiptSide(), &qv::finance::paymentSide()}) {
            qv::docs::registerLinePicker(s->picker, {});
            qv::docs::registerLinePicker(s->importer, {});
        }
        for (const qv::finance::OffsetSide *s : {&qv::finance::offsetPaymentSide(), &qv::finance::offsetReceiptSide()})
            qv::docs::registerLinePicker(s->importer(), {});
    }
    RegisteredVoucherPickers(const RegisteredVoucherPickers &) = delete;
    RegisteredVoucherPickers &operator=(const RegisteredVoucherPickers &) = delete;
};

} // namespace qvtest
