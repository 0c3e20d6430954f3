/*
 * Sets up the stock-adjustment reasons as a flat register with one name column, and adds a chooser
 * over the same table. The register windows share one settings object, while the chooser gets its
 * table, column and captions directly.
 */
#include "registers/sp_kctzyy.h"

Tsp_kctzyy_frm *sp_kctzyy_frm = nullptr;
Tsp_kctzyyselect_frm *sp_kctzyyselect_frm = nullptr;

const qv::FlatRegisterConfig &kctzyyRegisterConfig()
{
    static const qv::FlatRegisterConfig config = [] {
        qv::FlatRegisterConfig s;
        s.unit = QStringLiteral("sp_kctzyy");
        s.table = QStringLiteral("sp_kctzyyb");
        s.nameColumn = QStringLiteral("kctzyy");
        s.label = QStringLiteral("库存调整原因");
        s.title = QStringLiteral("库存调整原因");
        s.rightsNode = QStringLiteral("06a9f4");
        s.helpGroup = QStringLiteral("库存管理");
        s.helpSub = QStringLiteral("库存调整");
        // Copies nameColumn and label, so both must be set before this line; set later, the column
        // would carry empty texts.
        s.columns = {{s.nameColumn, s.label, 150}};
        s.makeEdit = [](QWidget *parent) { return new Tsp_kctzyyadd_frm(parent); };
        s.makeFind = [](QWidget *parent) { return new Tsp_kctzyyfind_frm(parent); };
        s.takeChoice = [](qv::Dataset &ds) { return std::any(Tsp_kctzyy{ds.str(QStringLiteral("kctzyy"))}); };
        return s;
    }();
    return config;
}

Tsp_kctzyy_frm::Tsp_kctzyy_frm() : qv::FlatListWindow(kctzyyRegisterConfig()) {}
Tsp_kctzyyadd_frm::Tsp_kctzyyadd_frm(QWidget *parent) : qv::FlatEditWindow(kctzyyRegisterConfig(), parent) {}
Tsp_kctzyyfind_frm::Tsp_kctzyyfind_frm(QWidget *parent) : qv::FlatQueryDialog(kctzyyRegisterConfig(), parent) {}
Tsp_kctzyyselect_frm::Tsp_kctzyyselect_frm(QWidget *parent) : qv::FlatPickerOf<Tsp_kctzyy>(kctzyyRegisterConfig(), parent) {}

Tsp_find_kctzyy_select_frm *sp_find_kctzyy_select_frm = nullptr;

// Table and column are written out again here and not read from kctzyyRegisterConfig(), so a
// change of either has to be made in both places.
Tsp_find_kctzyy_select_frm::Tsp_find_kctzyy_select_frm(QWidget *parent)
    : qv::FlatChooser(QStringLiteral("sp_find_kctzyy_select_frm"), QStringLiteral("选择库存调整原因"),
                      QStringLiteral("sp_kctzyyb"), QStringLiteral("kctzyy"), QStringLiteral("库存调整原因"), parent)
{
}
