#include "sales/sp_xsbjgladd.h"

#include "documents/doc_lines.h"
#include "sales/quotation_edit.h"
#include "sales/quotation_kind.h"

Tsp_xsbjgladd_frm *sp_xsbjgladd_frm = nullptr;

Tsp_xsbjgladd_frm::Tsp_xsbjgladd_frm(const QString &mode, QWidget *parent)
    : DocEditWindow(qv::sales::quotationEditConfig(), mode, parent)
{
    qv::docs::DocLines *l = lines();
    l->addLinkPickerSource();
    l->setImporter([this] {
        if (kind().importLines)
            kind().importLines(this);
    });
}
