/*
 * Derives the table, function, window, option and right names of a document family from a few
 * strings by fixed patterns. Fields not set here keep their defaults, so a family adds its
 * behaviour to the returned value.
 */
#include "shell/doc_kind.h"

namespace qv {

DocKind kindOf(const KindConventions &c)
{
    DocKind k;
    k.code = c.code;
    k.name = c.name;
    k.prefix = c.prefix;
    // With tables set to xsch the header table is sp_xschb, while functions, windows and options
    // still follow the family's own code.
    const QString tables = c.tables.isEmpty() ? c.code : c.tables;
    k.headerTable = QStringLiteral("sp_%1b").arg(tables);
    k.lineTable = QStringLiteral("sp_%1jlb").arg(tables);
    if (c.posted) {
        k.approveProc = c.code + QStringLiteral("_sh");
        k.reverseProc = c.code + QStringLiteral("_fs");
        k.voidProc = c.code + QStringLiteral("_zf");
    }
    k.settingsPrefix = c.code + QStringLiteral("gl_");
    k.listWindow = QStringLiteral("Tsp_%1gl_frm").arg(c.code);
    k.editWindow = QStringLiteral("Tsp_%1gladd_frm").arg(c.code);
    k.importWindow = QStringLiteral("Tsp_djdr_%1_frm").arg(c.code);
    k.rightsNode = c.rights;
    k.approveRight = c.rights + QStringLiteral("k5z");
    k.printRight = c.rights + QStringLiteral("k8z");
    k.linesLayoutKey = QStringLiteral("sp_%1gl_frmmx").arg(c.code);
    k.helpTopic = QStringLiteral("%1\\%2\\%2管理").arg(c.module, c.name);
    k.documentWord = c.documentWord.isEmpty() ? c.name : c.documentWord;
    return k;
}

} // namespace qv
