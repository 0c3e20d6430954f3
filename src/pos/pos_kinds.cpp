/*
 * Builds the two constant descriptions of counter documents, the sale and the member recharge. A
 * shared helper derives a kind from its code and blanks the window and settings names; each
 * accessor then sets its own tables, list window and help topic. Both results are function-local
 * statics, built once on first use and handed out as const references, so a caller that needs a
 * variant must copy one.
 */
#include "pos/pos_kinds.h"

namespace qv::pos {

namespace {

// The counter's kinds keep the names the conventions cannot give them: their
// tables, lists and rights follow the POS windows, not the code.
DocKind counterKind(const char *code, const char *name, const char *prefix, const char *rights)
{
    DocKind k = kindOf({.code = code, .name = name, .prefix = prefix, .module = "销售管理", .rights = rights,
                        .documentWord = {}, .tables = {}, .posted = true});
    k.editWindow.clear();   // stored by the counter's payment dialogs, never edited
    k.importWindow.clear();
    k.settingsPrefix.clear();
    // The rights text is the stem of both names: 05b3f9 gives 05b3f9k3z here and 05b3f9k6z below.
    k.approveRight = QString::fromLatin1(rights) + QStringLiteral("k3z");
    k.printRight = QString::fromLatin1(rights) + QStringLiteral("k6z");
    return k;
}

} // namespace

const DocKind &saleKind()
{
    static const DocKind k = [] {
        DocKind k = counterKind("posxs", "POS销售", "XP", "05b3f9");
        k.headerTable = QStringLiteral("sp_posb");
        k.lineTable = QStringLiteral("sp_posjlb");
        k.paymentTable = QStringLiteral("sp_posskb");
        k.listWindow = QStringLiteral("Tsp_posgl_frm");
        k.linesLayoutKey = QStringLiteral("sp_posgl_frmmx");
        k.helpTopic = QStringLiteral("销售管理\\POS管理\\本机POS销售单");
        k.documentWord = QStringLiteral("POS销售单");
        k.movesStock = true;
        k.stockSign = -1;
        return k;
    }();
    return k;
}

const DocKind &rechargeKind()
{
    static const DocKind k = [] {
        DocKind k = counterKind("posxs_hycz", "POS会员充值", "XY", "05b3g1");
        k.headerTable = QStringLiteral("sp_pos_hyczjlb");
        // Cleared so that no line table derived from the code is left on a document without lines.
        k.lineTable.clear();
        k.paymentTable = QStringLiteral("sp_pos_hyczjlskb");
        k.listWindow = QStringLiteral("Tsp_poshyczgl_frm");
        k.linesLayoutKey = QStringLiteral("sp_poshyczgl_frmmx");
        k.helpTopic = QStringLiteral("销售管理\\POS管理\\本机POS充值单");
        k.documentWord = QStringLiteral("POS充值单");
        return k;
    }();
    return k;
}

} // namespace qv::pos
