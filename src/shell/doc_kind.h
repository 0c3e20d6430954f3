#pragma once
// A document family described once: its number prefix and series, its header
// and line tables, its posting functions, the prefix of its option rows, its
// rights and window names. The document frames (edit window, list window,
// approval, pickers) read these instead of carrying the family in code.
#include "shell/sp_numbering.h"

#include <QString>

namespace qv {

struct DocKind {
    QString code;          ///< "cgjh"
    QString name;          ///< "采购进货": also the series name in sp_lsh
    QString prefix;        ///< "CJ": document numbers and reads of shared tables
    QString headerTable;   ///< "sp_cgjhb"
    QString lineTable;     ///< "sp_cgjhjlb"
    QString approveProc;   ///< "cgjh_sh"; empty: approval only sets the header
    QString reverseProc;   ///< "cgjh_fs"
    QString voidProc;      ///< "cgjh_zf"
    QString settingsPrefix; ///< "cgjhgl_": option rows in sp_kdszb
    QString listWindow;    ///< "Tsp_cgjhgl_frm"
    QString editWindow;    ///< "Tsp_cgjhgladd_frm"
    QString importWindow;  ///< "Tsp_djdr_cgjh_frm"
    QString approveRight;  ///< right code of 审核
    QString printRight;    ///< right code of 打印
    QString linesLayoutKey; ///< grid layout key of the edit window's lines
    QString helpTopic;     ///< "采购管理\采购进货\采购进货管理"
    QString documentWord;  ///< "采购进货单": "上一笔不是采购进货单!"

    /// A LIKE pattern that selects this family's rows in shared tables ("CJ%").
    QString numberPattern() const { return prefix + QLatin1Char('%'); }
    /// Draws the next document number (prefix, yymmdd, four digits) inside the
    /// caller's transaction; empty on failure.
    QString drawNumber(QSqlDatabase db, const QDateTime &when = QDateTime()) const
    {
        return next_doc_number(2, 4, prefix, prefix, name, headerTable, QStringLiteral("djbh"), when, db);
    }
};

} // namespace qv
