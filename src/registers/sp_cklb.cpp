/*
 * Configures the stock-out category register, whose rows show a single column, the category name.
 * The list, edit, query and picker windows add no behaviour here and differ only in their base
 * class, all reading the same configuration. The chooser is built without that configuration.
 */
#include "registers/sp_cklb.h"

Tsp_cklb_frm *sp_cklb_frm = nullptr;
Tsp_cklbselect_frm *sp_cklbselect_frm = nullptr;

const qv::FlatRegisterConfig &cklbRegisterConfig()
{
    static const qv::FlatRegisterConfig config = [] {
        qv::FlatRegisterConfig s;
        s.unit = QStringLiteral("sp_cklb");
        s.table = QStringLiteral("sp_cklbb");
        s.nameColumn = QStringLiteral("cklb");
        s.label = QStringLiteral("出库类别");
        s.title = QStringLiteral("出库类别");
        s.rightsNode = QStringLiteral("06c1f4");
        s.helpGroup = QStringLiteral("库存管理");
        s.helpSub = QStringLiteral("其它出库");
        // Copies the name column and label, so both must be assigned before this line; otherwise
        // the column would be created with empty texts.
        s.columns = {{s.nameColumn, s.label, 150}};
        s.makeEdit = [](QWidget *parent) { return new Tsp_cklbadd_frm(parent); };
        s.makeFind = [](QWidget *parent) { return new Tsp_cklbfind_frm(parent); };
        // The answer type must stay the one Tsp_cklbselect_frm is instantiated with.
        s.takeChoice = [](qv::Dataset &ds) { return std::any(Tsp_cklb{ds.str(QStringLiteral("cklb"))}); };
        return s;
    }();
    return config;
}

Tsp_cklb_frm::Tsp_cklb_frm() : qv::FlatListWindow(cklbRegisterConfig()) {}
Tsp_cklbadd_frm::Tsp_cklbadd_frm(QWidget *parent) : qv::FlatEditWindow(cklbRegisterConfig(), parent) {}
Tsp_cklbfind_frm::Tsp_cklbfind_frm(QWidget *parent) : qv::FlatQueryDialog(cklbRegisterConfig(), parent) {}
Tsp_cklbselect_frm::Tsp_cklbselect_frm(QWidget *parent) : qv::FlatPickerOf<Tsp_cklb>(cklbRegisterConfig(), parent) {}

Tsp_find_cklb_select_frm *sp_find_cklb_select_frm = nullptr;

// Repeats the table, column and label of cklbRegisterConfig, so the two must be changed together.
Tsp_find_cklb_select_frm::Tsp_find_cklb_select_frm(QWidget *parent)
    : qv::FlatChooser(QStringLiteral("sp_find_cklb_select_frm"), QStringLiteral("选择出库类别"), QStringLiteral("sp_cklbb"),
                      QStringLiteral("cklb"), QStringLiteral("出库类别"), parent)
{
}
