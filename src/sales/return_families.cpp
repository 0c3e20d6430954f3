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
    docs::SourcePickerConfig c;
    const DocKind &kind = shipmentKind();
    c.windowName = QStringLiteral("sp_xschglselect_frm");
    c.caption = QStringLiteral("销售出货管理");
    c.headerTable = kind.headerTable;
    c.lineTable = kind.lineTable;
    c.numberPattern = kind.numberPattern(); // returns and exchanges share the table
    c.executedColumn = QStringLiteral("thsl");
    c.layoutKey = QStringLiteral("sp_xschgl_frm");
    c.settingsPrefix = kind.settingsPrefix;
    // shared with the exchange's shipment picker
    c.iniSection = QStringLiteral("xschgl");
    c.approveRight = kind.approveRight;
    c.headerColumns = shipmentPickerHeaderColumns(false);
    c.lineColumns = docs::lineColumns("客户料号", "thsl", "已退数量", true);
    c.headerAmounts = QStringLiteral("yje"); // formatted, not shown
    c.negativeLines = docs::SourcePickerConfig::NegativeLines::Refuse;
    c.headerColumnRules = shipmentFamily().list.headerColumnRules;
    c.stepKind = &kind; // 审核 is the shipment list's approval
    c.look = [](Dataset *header, Dataset *lines) {
        if (shipmentKind().openEditWindow)
            shipmentKind().openEditWindow(QStringLiteral("look"), header, lines, nullptr);
    };
    c.makeQueryDialog = [](docs::SourcePicker *picker) -> QDialog * {
        return new Tsp_xschglselectfind_frm(
            [picker](const QString &sql, const QVariantMap &params) { picker->reopenHeaders(sql, params); }, picker);
    };
    return c;
}

const DocFamily &returnFamily()
{
    static const DocFamily f = [] {
        DocFamily f;
        f.kind = returnKind();
        f.listName = QStringLiteral("sp_xsthgl_frm");
        f.listCaption = QStringLiteral("销售退货管理");
        f.menuAction = QStringLiteral("xsgl_xsthgl");
        f.headerColumns = shipmentTableHeaderColumns(ShipmentTableWords::refunded(), false);
        f.lineColumns = shipmentLineColumns();
        f.list.headerAmountFields = QStringLiteral("yje");
        f.list.lineCommonFields = QStringLiteral("jf");
        // the shipment's rules: points column, salesmen; a customer without prices
        f.list.headerColumnRules = shipmentFamily().list.headerColumnRules;
        f.list.emptiedMemos = shipmentFamily().list.emptiedMemos;
        f.edit = returnEditConfig;
        f.queryName = QStringLiteral("sp_xsthglfind_frm");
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
