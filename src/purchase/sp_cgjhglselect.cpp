/*
 * Provides the two pickers that offer receipt lines to returns and exchanges, with their query
 * dialogs. Both come from the receipt family and differ in the quantity column they work with,
 * thsl or hhsl, and in their flag column.
 */
#include "purchase/sp_cgjhglselect.h"

#include "purchase/purchase_families.h"

// QPointer becomes null by itself when the picker is destroyed, for example by its parent, so no
// stale pointer remains.
QPointer<Tsp_cgjhglselect_frm> sp_cgjhglselect_frm;
QPointer<Tsp_cgjhglselect02_frm> sp_cgjhglselect02_frm;

namespace qv::purchase {

docs::SourcePickerConfig receiptAnswerPickerConfig(bool exchange)
{
    // one RedEZ.ini section (cgjhgl) for both pickers, as the family gives it
    if (!exchange) {
        docs::SourcePickerConfig c = docs::answerPickerOf(receiptFamily(), "供应商料号", "thsl", "已退数量", "sfone");
        c.makeQueryDialog = docs::pickerQueryOf<Tsp_cgjhglselectfind_frm>();
        return c;
    }
    docs::SourcePickerConfig c = docs::answerPickerOf(receiptFamily(), "供应商料号", "hhsl", "已换数量", "sftwo");
    // Gives the exchange picker its own window name; the return picker keeps the one
    // answerPickerOf set.
    c.windowName = QStringLiteral("sp_cgjhglselect02_frm");
    c.makeQueryDialog = docs::pickerQueryOf<Tsp_cgjhglselect02find_frm>();
    return c;
}

} // namespace qv::purchase

Tsp_cgjhglselect_frm::Tsp_cgjhglselect_frm(QWidget *parent)
    : SourcePicker(qv::purchase::receiptAnswerPickerConfig(false), parent)
{}

Tsp_cgjhglselect02_frm::Tsp_cgjhglselect02_frm(QWidget *parent)
    : SourcePicker(qv::purchase::receiptAnswerPickerConfig(true), parent)
{}

// The flag column must match the one given to the return picker above: sfone here, sftwo for
// exchanges.
Tsp_cgjhglselectfind_frm::Tsp_cgjhglselectfind_frm(Run run, QWidget *parent)
    : DocQueryDialog(qv::purchase::receiptFamily(), QStringLiteral("sp_cgjhglselectfind_frm"), QStringLiteral("sfone"),
                     std::move(run), parent)
{}

Tsp_cgjhglselect02find_frm::Tsp_cgjhglselect02find_frm(Run run, QWidget *parent)
    : DocQueryDialog(qv::purchase::receiptFamily(), QStringLiteral("sp_cgjhglselect02find_frm"),
                     QStringLiteral("sftwo"), std::move(run), parent)
{}
