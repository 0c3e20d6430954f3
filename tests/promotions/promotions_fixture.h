#pragma once
// An account set for the promotions: goods A12, B12 and D4 with their own
// barcodes, the stopped goods C3, an extra barcode of A12 that is also D4's
// own, the four promotion families registered, and a helper that writes a
// promotion document as its save does.
#include "shell/cur_sz.h"
#include "support/admin_fixture.h"
#include "support/ui.h"

#include "documents/doc_list_window.h"
#include "platform/db/db.h"
#include "promotions/promotion_families.h"

#include <QDialog>
#include <QString>
#include <QStringList>

#include <functional>

/// One promotion kind as the tests walk them: its tables and its list window.
struct PromotionKindCase {
    const char *code;       ///< "zp"
    const char *header;     ///< "sp_zpb"
    const char *lines;      ///< "sp_zpjlb"
    const char *value;      ///< the lines' number column ("sl", "mz")
    const char *editWindow; ///< the edit window's class, empty: none yet
    const char *node;       ///< "05b4f1k1"
    std::function<qv::docs::DocListWindow *()> open;
};

class PromotionsDb : public qvtest::AdminDbTest {
protected:
    void SetUp() override
    {
        AdminDbTest::SetUp();
        cur_sz.spxjl = 0;
        cur_sz.sl = QStringLiteral("0.##");
        cur_sz.dj = QStringLiteral("0.00");
        cur_sz.je = QStringLiteral("0.00");
        cur_sz.common = QStringLiteral("0.##");
        run(QStringLiteral(
            "insert into sp_spb (spbh, spmc, spdwmc, sptxm, spsj, spty) values"
            " ('A12', '可乐', '瓶', '6901', 3.5, 'N'), ('B12', '雪碧', '瓶', '6902', 2.5, 'N'),"
            " ('C3', '停用品', '个', '6903', 1, 'Y'), ('D4', '芬达', '瓶', '7777', 2, 'N');"
            "insert into sp_sp_sptxmb (spbh, sptxm) values ('A12', '7777'), ('C3', '8888');"
            "insert into sp_dwb (dwmc) values ('瓶'), ('个');"));
        qv::promotions::registerPromotionFamilies();
    }

    QString value(const QString &sql) { return qv::scalar(db(), sql).toString(); }

    /// A document `djbh` of `c` in state `flags` (sfsh sfzf) with one line of
    /// A12 whose number column holds `v`.
    void document(const PromotionKindCase &c, const QString &djbh, const QString &flags, const QString &v = "2")
    {
        qv::exec(db(),
                 QStringLiteral("insert into %1 (djbh, sm, sfsh, sfzf, czybh, czyxm) values (:d, '促销', :h, :z,"
                                " '00000', '管理员')")
                     .arg(QLatin1String(c.header)),
                 {{"d", djbh}, {"h", flags.left(1)}, {"z", flags.mid(1, 1)}});
        qv::exec(db(),
                 QStringLiteral("insert into %1 (djbh, spbh, spmc, spdwmc, %2) select :d, spbh, spmc, spdwmc,"
                                " cast(:v as numeric) from sp_spb where spbh = 'A12'")
                     .arg(QLatin1String(c.lines), QLatin1String(c.value)),
                 {{"d", djbh}, {"v", v}});
    }
};
