/*
 * Describes the partner sources, a register with one name column, to the shared flat-register
 * windows. One settings object serves the list, edit, query and picker windows, whose constructors
 * do nothing but pass it on.
 */
#include "registers/sp_wldwly.h"

Tsp_wldwly_frm *sp_wldwly_frm = nullptr;
Tsp_wldwlyselect_frm *sp_wldwlyselect_frm = nullptr;

const qv::FlatRegisterConfig &wldwlyRegisterConfig()
{
    // The lambda fills the object once, on the first call, and later calls return the same one. It
    // can be const because nothing needs setting after that.
    static const qv::FlatRegisterConfig config = [] {
        qv::FlatRegisterConfig s;
        s.unit = QStringLiteral("sp_wldwly");
        s.table = QStringLiteral("sp_wldwlyb");
        s.nameColumn = QStringLiteral("wldwly");
        s.label = QStringLiteral("往来单位来源");
        s.title = QStringLiteral("往来单位来源");
        s.rightsNode = QStringLiteral("03a2f6");
        s.helpGroup = QStringLiteral("基础信息");
        s.helpSub = QStringLiteral("往来单位");
        s.columns = {{s.nameColumn, s.label, 150}};
        s.makeEdit = [](QWidget *parent) { return new Tsp_wldwlyadd_frm(parent); };
        s.makeFind = [](QWidget *parent) { return new Tsp_wldwlyfind_frm(parent); };
        // Reads the name from the row the dataset stands on; the literal has to match nameColumn.
        s.takeChoice = [](qv::Dataset &ds) { return std::any(Tsp_wldwly{ds.str(QStringLiteral("wldwly"))}); };
        return s;
    }();
    return config;
}

Tsp_wldwly_frm::Tsp_wldwly_frm() : qv::FlatListWindow(wldwlyRegisterConfig()) {}
Tsp_wldwlyadd_frm::Tsp_wldwlyadd_frm(QWidget *parent) : qv::FlatEditWindow(wldwlyRegisterConfig(), parent) {}
Tsp_wldwlyfind_frm::Tsp_wldwlyfind_frm(QWidget *parent) : qv::FlatQueryDialog(wldwlyRegisterConfig(), parent) {}
Tsp_wldwlyselect_frm::Tsp_wldwlyselect_frm(QWidget *parent) : qv::FlatPickerOf<Tsp_wldwly>(wldwlyRegisterConfig(), parent) {}
