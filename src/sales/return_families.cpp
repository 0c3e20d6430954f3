#include "sales/return_families.h"

#include "sales/shipment_approval.h"
#include "sales/shipment_dialogs.h"
#include "sales/shipment_edit.h"
#include "sales/shipment_families.h"
#include "sales/shipment_kinds.h"
#include "sales/sp_djdr_xsch.h"
#include "sales/sp_xschglselect.h"
#include "sales/sp_xsthgl.h"
#include "sales/sp_xsthglfind.h"
#include "sales/sp_xsthglsz.h"

QPointer<Tsp_xschglselect_frm> sp_xschglselect_frm;

Tsp_xschglselect_frm::Tsp_xschglselect_frm(QWidget *parent)
    : SourcePicker(qv::sales::returnShipmentPickerConfig(), parent)
{
}

namespace qv::sales {

using docs::DocFamily;

docs::DocEditConfig returnEditConfig()
{
    // the shipment's window, worded for goods coming back and money paid back
    docs::DocEditConfig c = shipmentEditConfig();
    c.kind = returnKind();
    c.captionAdd = QStringLiteral("添加销售退货");
    c.captionUpdate = QStringLiteral("修改销售退货");
    c.captionLook = QStringLiteral("查看销售退货");
    c.fields = shipmentTableHeader(ShipmentTableWords::refunded());
    c.paymentCaption = QStringLiteral("付款管理");
    c.lines.kind = c.kind;
    c.lines.negativeAllowed = false; // a return takes goods back, never gives them
    c.lineSources = {docs::LineSource::sourceDocuments("销售出货", "N1"), docs::LineSource::links(),
                     docs::LineSource::recent("N2"), docs::LineSource::stock("N3"),
                     docs::LineSource::waiting("积分兑换", "N4")};
    c.askNegative = false;
    c.member.storedValue = docs::MemberOptions::StoredValue::Credit;
    return c;
}

docs::DocQueryConfig returnQuery()
{
    return shipmentTableQuery(returnKind(), ShipmentTableWords::refunded());
}

docs::DocSettingsConfig returnSettings()
{
    return shipmentTableSettings(returnKind(), ShipmentTableWords::refunded());
}

docs::VoucherPolicy returnRefundPolicy()
{
    docs::VoucherPolicy p = shipmentReceiptPolicy();
    p.sign = -1;
    p.settledAtLeastTotal = true;
    return p;
}

docs::SourcePickerConfig returnShipmentPickerConfig()
{
    // the shipment family's picker, counting what was returned and refusing negative lines
    docs::SourcePickerConfig c = docs::sourcePickerOf(shipmentFamily());
    c.executedColumn = QStringLiteral("thsl");
    c.headerColumns = shipmentPickerHeaderColumns(false);
    c.lineColumns = docs::lineColumns("客户料号", "thsl", "已退数量", true);
    c.doneColumn = QStringLiteral("sfone");
    c.negativeLines = docs::SourcePickerConfig::NegativeLines::Refuse;
    c.makeQueryDialog = docs::pickerQueryOf<Tsp_xschglselectfind_frm>();
    return c;
}

const DocFamily &returnFamily()
{
    static const DocFamily f = [] {
        DocFamily f = docs::familyOf(returnKind(), QStringLiteral("xsgl_xsthgl"));
        f.headerColumns = shipmentTableHeaderColumns(ShipmentTableWords::refunded(), false);
        f.lineColumns = shipmentLineColumns();
        f.list.headerAmountFields = QStringLiteral("yje");
        f.list.lineCommonFields = QStringLiteral("jf");
        // the shipment's rules: points column, salesmen; a customer without prices
        f.list.headerColumnRules = shipmentFamily().list.headerColumnRules;
        f.list.emptiedMemos = shipmentFamily().list.emptiedMemos;
        f.edit = returnEditConfig;
        f.query = returnQuery();
        f.settings = returnSettings();
        f.import = returnImportConfig();
        f.openList = docs::mdiWindowOf(sp_xsthgl_frm);
        f.makeQueryDialog = docs::queryDialogOf<Tsp_xsthglfind_frm>();
        f.makeSettingsDialog = docs::settingsDialogOf<Tsp_xsthglsz_frm>();
        f.makeImportDialog = docs::importDialogOf<Tsp_djdr_xsth_frm>();
        return f;
    }();
    return f;
}

} // namespace qv::sales
