#pragma once
// What windows outside the documents keep for their goods pickers, and what
// the document lines learn from the pickers that write into them.
#include <QString>

/// Tsp_spbs — what windows outside the documents keep for their pickers (a
/// document hands its pickers a PickTarget instead).
struct Tsp_spbs {
    int sp_select_bs = 0;    ///< the goods-copy picker (Tsp_spselect02_frm) answers only in mode 0
    int sp_kd_select_bs = 0; ///< not used
    int sp_spmx = 0;         ///< not used
    QString sp_dj;           ///< the barcode register's label price source, "1" to "7"
    QString sp_sl;           ///< not used
    QString sp_zk;           ///< not used
    QString sp_zkcs;         ///< not used
};

/// Tgl_bs — what the document lines learn from the partner-goods pickers
/// (the partner and mode those pickers work for come in their PickTarget).
struct Tgl_bs {
    /// "N" while a picker that writes the partner's article numbers itself is
    /// open from a document window: the lines look none up for the lines it adds.
    QString wldwlh = QStringLiteral("Y");
};

extern Tsp_spbs goods_pick;
extern Tgl_bs partner_filter;