#include "sales/shipment_families.h"

#include "platform/dataset/dataset.h"
#include "platform/db/db.h"
#include "platform/grid/datagrid.h"
#include "sales/shipment_dialogs.h"
#include "sales/shipment_edit.h"
#include "sales/shipment_kinds.h"
#include "sales/sp_djdr_xsch.h"
#include "sales/sp_xschgl.h"
#include "sales/sp_xschglfind.h"
#include "sales/sp_xschglsz.h"
#include "shell/sp_grid_public.h"
#include "shell/sp_public_unit.h"
#include "shell/sp_report_services.h"

namespace qv::sales {

using docs::ColumnFormat;
using docs::DocFamily;

namespace {

const QString kCustomerNoPrices = QStringLiteral("select bdr from sp_wldwb where wldwbh = :wldwbh limit 1");

} // namespace

docs::DocColumns shipmentTableHeaderColumns(const ShipmentTableWords &words, bool mailing)
{
    docs::DocColumns c = docs::DocColumns{{"djbh", "单据编号", 88},
                                          {"kdrq", words.date, 70},
                                          {"ckmc", words.warehouse, 80},
                                          {"wldwbh", "客户编号", 85},
                                          {"wldwmc", "客户名称", 120},
                                          {"ze", "总额", 70, ColumnFormat::Amount, true},
                                          {"bbmc", "交易币别", 60},
                                          {"hsl", "税率(%)", 50, ColumnFormat::Common},
                                          {"jzfs", "结帐方式", 60},
                                          {"wldwdh", "客户单号", 88},
                                          {"fkqx", words.due, 70},
                                          {"zffs", "支付方式", 60},
                                          {"zhmc", "帐户名称", 60},
                                          {"cxyje", words.money, 70, ColumnFormat::Amount, true},
                                          {"jfzfje", "积分支付金额", 70, ColumnFormat::Amount, true},
                                          {"cwdh", "收款单号", 88},
                                          {"hysyje", "客户余额", 90, ColumnFormat::Amount, true},
                                          {"czkh", "从客户余额扣除", 90},
                                          {"xsch_y", "允许透支交易", 90}}
                          + docs::addressColumns();
    if (mailing)
        c << docs::DocColumn{"e_mail", "E_mail", 80};
    c << docs::DocColumns{{"zk", "折扣", 40, ColumnFormat::Common}, {"cz", "传真", 100}} << docs::salesmenColumns()
      << docs::contactColumns();
    if (mailing)
        c << docs::DocColumns{{"fyj", "发邮件", 40}, {"fdx", "发短信", 40}};
    return c + docs::stateColumns();
}

docs::DocColumns shipmentPickerHeaderColumns(bool mailing)
{
    docs::DocColumns header = shipmentTableHeaderColumns(ShipmentTableWords::shipment(), mailing);
    // the pickers also show the done flag, after the currency
    int at = 0;
    while (at < header.size() && qstrcmp(header.at(at).field, "bbmc") != 0)
        ++at;
    header.insert(qMin(at + 1, int(header.size())), docs::DocColumn{"sfone", "已完成", 50});
    return header;
}

const docs::DocColumns &shipmentHeaderColumns()
{
    static const docs::DocColumns c = shipmentTableHeaderColumns(ShipmentTableWords::shipment(), true);
    return c;
}

const docs::DocColumns &shipmentLineColumns()
{
    static const docs::DocColumns c = docs::lineColumns("客户料号", nullptr, nullptr, true);
    return c;
}

const DocFamily &shipmentFamily()
{
    static const DocFamily f = [] {
        DocFamily f = docs::familyOf(shipmentKind(), QStringLiteral("xsgl_xschgl"));
        f.headerColumns = shipmentHeaderColumns();
        f.lineColumns = shipmentLineColumns();
        f.list.headerAmountFields = QStringLiteral("yje");
        f.list.lineCommonFields = QStringLiteral("jf");
        // l3 and l4 belong to the mailing buttons
        f.list.mailAction = QStringLiteral("Tsp_xschgl_fyj_frm");
        f.list.smsAction = QStringLiteral("Tsp_xschgl_fdx_frm");
        f.list.settingsPair = QStringLiteral("l5");
        f.list.gridPair = QStringLiteral("l6");
        f.list.headerColumnRules = [](DataGrid *headers) {
            if (cur_sz.jf_kyyzf_xschb == QLatin1String("Y"))
                if (DataGridColumn *c = headers->columnByField(QStringLiteral("jfzfje")))
                    c->setVisible(false);
            hide_staff_columns(headers);
        };
        f.list.printsCompanyContact = true;
        // a customer who gets delivery notes without prices
        f.list.emptiedMemos = [](qv::Dataset *header) {
            const QString wldwbh = header->value(QStringLiteral("wldwbh")).toString();
            if (wldwbh.isEmpty())
                return QStringList();
            const QVariant bdr = scalar(qv::conn(), kCustomerNoPrices, {{"wldwbh", wldwbh}});
            if (bdr.toString() != QLatin1String("Y"))
                return QStringList();
            return QStringList{QStringLiteral("YMemo30"), QStringLiteral("YMemo31"), QStringLiteral("YMemo41"),
                               QStringLiteral("YMemo88")};
        };
        f.edit = shipmentEditConfig;
        f.query = shipmentQuery();
        f.settings = shipmentSettings();
        f.import = shipmentImportConfig();
        f.openList = docs::mdiWindowOf(sp_xschgl_frm);
        f.makeQueryDialog = docs::queryDialogOf<Tsp_xschglfind_frm>();
        f.makeSettingsDialog = docs::settingsDialogOf<Tsp_xschglsz_frm>();
        f.makeImportDialog = docs::importDialogOf<Tsp_djdr_xsch_frm>();
        return f;
    }();
    return f;
}

} // namespace qv::sales
