/*
 * Configures the goods-unit register, a single-column list of unit names. Its four windows are
 * thin constructors that pass the same configuration, built on first use, to their flat-register
 * base classes.
 */
#include "registers/sp_dw.h"

Tsp_dw_frm *sp_dw_frm = nullptr;
Tsp_dwselect_frm *sp_dwselect_frm = nullptr;

const qv::FlatRegisterConfig &dwRegisterConfig()
{
    static const qv::FlatRegisterConfig config = [] {
        qv::FlatRegisterConfig s;
        s.unit = QStringLiteral("sp_dw");
        s.table = QStringLiteral("sp_dwb");
        s.nameColumn = QStringLiteral("dwmc");
        s.label = QStringLiteral("单位名称");
        s.title = QStringLiteral("商品单位信息");
        s.rightsNode = QStringLiteral("03a3f7");
        s.helpGroup = QStringLiteral("基础信息");
        s.helpSub = QStringLiteral("商品");
        // Reuses nameColumn and label, so it has to follow their assignments.
        s.columns = {{s.nameColumn, s.label, 150}};
        s.makeEdit = [](QWidget *parent) { return new Tsp_dwadd_frm(parent); };
        s.makeFind = [](QWidget *parent) { return new Tsp_dwfind_frm(parent); };
        // The answer is a Tsp_spdwxx, not a type named after this unit, and it must match the
        // template argument of Tsp_dwselect_frm.
        s.takeChoice = [](qv::Dataset &ds) { return std::any(Tsp_spdwxx{ds.str(QStringLiteral("dwmc"))}); };
        return s;
    }();
    return config;
}

Tsp_dw_frm::Tsp_dw_frm() : qv::FlatListWindow(dwRegisterConfig()) {}
Tsp_dwadd_frm::Tsp_dwadd_frm(QWidget *parent) : qv::FlatEditWindow(dwRegisterConfig(), parent) {}
Tsp_dwfind_frm::Tsp_dwfind_frm(QWidget *parent) : qv::FlatQueryDialog(dwRegisterConfig(), parent) {}
Tsp_dwselect_frm::Tsp_dwselect_frm(QWidget *parent) : qv::FlatPickerOf<Tsp_spdwxx>(dwRegisterConfig(), parent) {}
