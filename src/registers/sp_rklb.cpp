/*
 * Sets up the stock-in categories as a flat register with one name column, and adds a chooser over
 * the same table. List, edit, query and picker windows take their behaviour from the shared base
 * classes and differ from other registers only by the settings passed in.
 */
#include "registers/sp_rklb.h"

Tsp_rklb_frm *sp_rklb_frm = nullptr;
Tsp_rklbselect_frm *sp_rklbselect_frm = nullptr;

const qv::FlatRegisterConfig &rklbRegisterConfig()
{
    static const qv::FlatRegisterConfig config = [] {
        qv::FlatRegisterConfig s;
        s.unit = QStringLiteral("sp_rklb");
        s.table = QStringLiteral("sp_rklbb");
        s.nameColumn = QStringLiteral("rklb");
        s.label = QStringLiteral("入库类别");
        s.title = QStringLiteral("入库类别");
        s.rightsNode = QStringLiteral("06b9f4");
        s.helpGroup = QStringLiteral("库存管理");
        s.helpSub = QStringLiteral("其它入库");
        s.columns = {{s.nameColumn, s.label, 150}};
        s.makeEdit = [](QWidget *parent) { return new Tsp_rklbadd_frm(parent); };
        s.makeFind = [](QWidget *parent) { return new Tsp_rklbfind_frm(parent); };
        // A std::any gives its value back only as the exact type put in, so the type built here
        // has to stay the one named in the picker's FlatPickerOf.
        s.takeChoice = [](qv::Dataset &ds) { return std::any(Tsp_rklb{ds.str(QStringLiteral("rklb"))}); };
        return s;
    }();
    return config;
}

Tsp_rklb_frm::Tsp_rklb_frm() : qv::FlatListWindow(rklbRegisterConfig()) {}
Tsp_rklbadd_frm::Tsp_rklbadd_frm(QWidget *parent) : qv::FlatEditWindow(rklbRegisterConfig(), parent) {}
Tsp_rklbfind_frm::Tsp_rklbfind_frm(QWidget *parent) : qv::FlatQueryDialog(rklbRegisterConfig(), parent) {}
Tsp_rklbselect_frm::Tsp_rklbselect_frm(QWidget *parent) : qv::FlatPickerOf<Tsp_rklb>(rklbRegisterConfig(), parent) {}

Tsp_find_rklb_select_frm *sp_find_rklb_select_frm = nullptr;

// The chooser does not use rklbRegisterConfig(); its table and column must be kept equal to those
// above by hand.
Tsp_find_rklb_select_frm::Tsp_find_rklb_select_frm(QWidget *parent)
    : qv::FlatChooser(QStringLiteral("sp_find_rklb_select_frm"), QStringLiteral("选择入库类别"), QStringLiteral("sp_rklbb"),
                      QStringLiteral("rklb"), QStringLiteral("入库类别"), parent)
{
}
