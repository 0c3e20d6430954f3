#include "sales/sp_xschglselect_xsch.h"

#include "goods/recent_lines_picker.h"
#include "sales/sales_pickers.h"
#include "sales/shipment_families.h"
#include "sales/shipment_kinds.h"
#include "sales/sp_xsddglselect.h"

QPointer<Tsp_xschglselect_xsch_frm> sp_xschglselect_xsch_frm;

namespace {

qv::docs::SourcePickerConfig shipmentCopyConfig()
{
    using namespace qv::docs;
    SourcePickerConfig c;
    const qv::DocKind &kind = qv::sales::shipmentKind();
    c.windowName = QStringLiteral("sp_xschglselect_xsch_frm");
    c.caption = QStringLiteral("销售出货管理");
    c.headerTable = kind.headerTable;
    c.lineTable = kind.lineTable;
    // returns and exchanges share the table and are never offered
    c.numberPattern = kind.numberPattern();
    c.copy = true;
    c.layoutKey = QStringLiteral("sp_xschgl_frm");
    c.settingsPrefix = kind.settingsPrefix;
    c.iniSection = QStringLiteral("xschgl");
    c.headerColumns = qv::sales::shipmentPickerHeaderColumns(true);
    c.lineColumns = qv::sales::shipmentLineColumns();
    c.headerAmounts = QStringLiteral("yje"); // formatted, not shown
    c.doneColumn.clear(); // never green
    c.headerColumnRules = qv::sales::shipmentFamily().list.headerColumnRules;
    c.makeQueryDialog = [](SourcePicker *picker) -> QDialog * {
        return new Tsp_xschglselect_xschfind_frm(
            [picker](const QString &sql, const QVariantMap &params) { picker->reopenHeaders(sql, params); }, picker);
    };
    return c;
}

} // namespace

namespace qv::sales {

void openShipmentCopy(qv::docs::DocEditWindow *window)
{
    openLinePicker(sp_xschglselect_xsch_frm, window);
}

void freeShipmentPickers()
{
    delete sp_xsddglselect_frm.data();
    sp_xsddglselect_frm = nullptr;
    delete sp_xschglselect_xsch_frm.data();
    sp_xschglselect_xsch_frm = nullptr;
    qv::goods::freeRecentLines(qv::goods::RecentLinesConfig::customer());
}

} // namespace qv::sales

Tsp_xschglselect_xsch_frm::Tsp_xschglselect_xsch_frm(QWidget *parent) : SourcePicker(shipmentCopyConfig(), parent) {}
