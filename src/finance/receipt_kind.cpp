#include "finance/receipt_kind.h"

#include "documents/doc_family.h"
#include "finance/sp_skdgladd.h"

namespace qv::finance {

const qv::DocKind &receiptVoucherKind()
{
    static const qv::DocKind k = [] {
        qv::DocKind k;
        k.code = QStringLiteral("skd");
        k.name = QStringLiteral("收款单");
        k.prefix = QStringLiteral("YS");
        k.headerTable = QStringLiteral("sp_skdb");
        k.lineTable = QStringLiteral("sp_skdjlb");
        k.approveProc = QStringLiteral("skd_sh");
        k.reverseProc = QStringLiteral("skd_fs");
        k.voidProc = QStringLiteral("skd_zf");
        k.settingsPrefix = QStringLiteral("skdgl_");
        k.listWindow = QStringLiteral("Tsp_skdgl_frm");
        k.editWindow = QStringLiteral("Tsp_skdgladd_frm");
        k.approveRight = QStringLiteral("07a1f1k5z");
        k.printRight = QStringLiteral("07a1f1k8z");
        k.linesLayoutKey = QStringLiteral("sp_skdgl_frmmx");
        k.helpTopic = QStringLiteral("财务管理\\收款单\\收款单管理");
        k.documentWord = QStringLiteral("收款单");
        k.openEditWindow = qv::docs::editWindowOf(sp_skdgladd_frm);
        k.ownStep = qv::docs::settlementStep(
            k.lineTable, {QStringLiteral("审核过后,销售单据的已收金额将会相应的增加,单据将不能修改与删除,真的要审核吗?"),
                          QStringLiteral("反审过后,销售单据的已收金额将会相应的减少,单据将可以修改与删除,真的要反审吗?"),
                          QStringLiteral("作废过后,销售单据的已收金额将会相应的减少,单据将不能反审与删除,真的要作废吗?")});
        return k;
    }();
    return k;
}

qv::docs::SettlementConfig receiptSettlement()
{
    qv::docs::SettlementConfig c;
    c.documentTable = QStringLiteral("sp_xschb");
    c.negatedPrefixes = {QStringLiteral("XT")};
    qv::docs::SettlementTexts &t = c.texts;
    t.empty = QStringLiteral("销售单据不能为空!");
    t.duplicate = QStringLiteral("收款单中已经添加了这个销售单据,不能重复添加!");
    t.missingTyped = QStringLiteral("无此销售单据!");
    t.missingPosted = QStringLiteral("没有这个销售单据!");
    t.otherPartner = QStringLiteral("此销售单据不是属于此往来单位的!");
    t.notApproved = QStringLiteral("此销售单据没有审核,不能使用!");
    t.isVoid = QStringLiteral("此销售单据已经作废,不能使用!");
    t.advanceAdd = QStringLiteral("收款类型为预收款的,不用添加销售单据!");
    t.advancePick = QStringLiteral("收款类型为预收款的,不用选择销售单据!");
    t.advanceImport = QStringLiteral("收款类型为预收款的,不用导入销售单据!");
    return c;
}

} // namespace qv::finance
