/*
 * Feeds the shared flat-register windows with the settings of a register that holds one name
 * column. The classes add no behaviour of their own: their constructors pass the same settings
 * object to the base class, and the settings in turn hold the factories that create the edit and
 * query windows.
 */
#include "registers/sp_jzfs.h"

Tsp_jzfs_frm *sp_jzfs_frm = nullptr;
Tsp_jzfsselect_frm *sp_jzfsselect_frm = nullptr;

const qv::FlatRegisterConfig &jzfsRegisterConfig()
{
    // Built on the first call and kept until the program ends, so the returned reference stays
    // valid. The factories must be stored here, not called, because the windows they create ask
    // for this same object.
    static const qv::FlatRegisterConfig config = [] {
        qv::FlatRegisterConfig s;
        s.unit = QStringLiteral("sp_jzfs");
        s.table = QStringLiteral("sp_jzfsb");
        s.nameColumn = QStringLiteral("jzfs");
        s.label = QStringLiteral("结帐方式");
        s.title = QStringLiteral("结帐方式");
        s.rightsNode = QStringLiteral("03a2f4");
        s.helpGroup = QStringLiteral("基础信息");
        s.helpSub = QStringLiteral("往来单位");
        s.columns = {{s.nameColumn, s.label, 150}};
        s.makeEdit = [](QWidget *parent) { return new Tsp_jzfsadd_frm(parent); };
        s.makeFind = [](QWidget *parent) { return new Tsp_jzfsfind_frm(parent); };
        s.takeChoice = [](qv::Dataset &ds) { return std::any(Tsp_jzfs{ds.str(QStringLiteral("jzfs"))}); };
        return s;
    }();
    return config;
}

Tsp_jzfs_frm::Tsp_jzfs_frm() : qv::FlatListWindow(jzfsRegisterConfig()) {}
Tsp_jzfsadd_frm::Tsp_jzfsadd_frm(QWidget *parent) : qv::FlatEditWindow(jzfsRegisterConfig(), parent) {}
Tsp_jzfsfind_frm::Tsp_jzfsfind_frm(QWidget *parent) : qv::FlatQueryDialog(jzfsRegisterConfig(), parent) {}
Tsp_jzfsselect_frm::Tsp_jzfsselect_frm(QWidget *parent) : qv::FlatPickerOf<Tsp_jzfs>(jzfsRegisterConfig(), parent) {}
