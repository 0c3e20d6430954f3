/*
 * Describes the payment methods, a register with one name column, to the shared flat-register
 * windows. The settings carry the factories for the edit and query windows, and the window classes
 * pass the settings back to their bases, so the two depend on each other.
 */
#include "registers/sp_zffs.h"

Tsp_zffs_frm *sp_zffs_frm = nullptr;
Tsp_zffsselect_frm *sp_zffsselect_frm = nullptr;

const qv::FlatRegisterConfig &zffsRegisterConfig()
{
    static const qv::FlatRegisterConfig config = [] {
        // Runs once, on the first call of the function. The window constructors call that function
        // too, so no window may be created in here: the static would be entered again while still
        // being initialised.
        qv::FlatRegisterConfig s;
        s.unit = QStringLiteral("sp_zffs");
        s.table = QStringLiteral("sp_zffsb");
        s.nameColumn = QStringLiteral("zffs");
        s.label = QStringLiteral("支付方式");
        s.title = QStringLiteral("支付方式");
        s.rightsNode = QStringLiteral("03a5f1");
        s.helpGroup = QStringLiteral("基础信息");
        s.helpSub = QStringLiteral("财务");
        s.columns = {{s.nameColumn, s.label, 150}};
        s.makeEdit = [](QWidget *parent) { return new Tsp_zffsadd_frm(parent); };
        s.makeFind = [](QWidget *parent) { return new Tsp_zffsfind_frm(parent); };
        s.takeChoice = [](qv::Dataset &ds) { return std::any(Tsp_zffs{ds.str(QStringLiteral("zffs"))}); };
        return s;
    }();
    return config;
}

Tsp_zffs_frm::Tsp_zffs_frm() : qv::FlatListWindow(zffsRegisterConfig()) {}
Tsp_zffsadd_frm::Tsp_zffsadd_frm(QWidget *parent) : qv::FlatEditWindow(zffsRegisterConfig(), parent) {}
Tsp_zffsfind_frm::Tsp_zffsfind_frm(QWidget *parent) : qv::FlatQueryDialog(zffsRegisterConfig(), parent) {}
Tsp_zffsselect_frm::Tsp_zffsselect_frm(QWidget *parent) : qv::FlatPickerOf<Tsp_zffs>(zffsRegisterConfig(), parent) {}
