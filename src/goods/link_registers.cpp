// The two partner-goods link registers: what differs between suppliers and
// customers, and their window classes.
#include "goods/sp_gys_spglselect.h"
#include "goods/sp_gys_spglselectadd.h"
#include "goods/sp_gys_spglselectfind.h"
#include "goods/sp_kh_spglselect.h"
#include "goods/sp_kh_spglselectadd.h"
#include "goods/sp_kh_spglselectfind.h"

// One pointer per role, reached through the configuration's shared field. A QPointer turns null by
// itself when its window is destroyed, so it must be tested before use.
QPointer<qv::goods::LinkRegisterWindow> sp_gys_spglselect_frm;
QPointer<qv::goods::LinkRegisterWindow> sp_kh_spglselect_frm;

namespace qv::goods {

// The configuration is built on the first call and lives until the program ends. The dialogs keep
// only a reference to it, so this must go on returning the static object, not a temporary or a
// copy.
const LinkRegisterConfig &LinkRegisterConfig::supplier()
{
    static const LinkRegisterConfig c = [] {
        LinkRegisterConfig r;
        // Also the key by which ofTable finds this configuration, so the two roles need different
        // tables.
        r.table = QStringLiteral("sp_sp_gysb");
        r.partnerColumn = QStringLiteral("gysbh");
        // The query dialog joins this into the SQL text as it stands, giving b.gyslh, so it must
        // be a plain column name and never operator input.
        r.itemNoColumn = QStringLiteral("gyslh");
        r.windowName = QStringLiteral("sp_gys_spglselect_frm");
        r.editName = QStringLiteral("sp_gys_spglselectadd_frm");
        r.queryName = QStringLiteral("sp_gys_spglselectfind_frm");
        r.caption = QStringLiteral("供应商--商品关联");
        r.partnerCaption = QStringLiteral("供应商编号");
        r.partnerNameCaption = QStringLiteral("供应商名称");
        r.itemNoCaption = QStringLiteral("供应商料号");
        r.emptyPartner = QStringLiteral("供应商编号不能为空!");
        r.duplicateQuestion = QStringLiteral("此供应商已经与这个商品关联过了,是否还要关联?");
        r.notFound = QStringLiteral("供应商信息中没有这个供应商编号!");
        r.stopped = QStringLiteral("这个供应商编号已经被停用,不能再用!");
        r.lookupError = QStringLiteral("查询供应商时出现错误!");
        r.iniSection = QStringLiteral("gys_spgl");
        // Set for suppliers only; customer() leaves the field at its default.
        r.stockUnitButton = true;
        // The address is stored, not the current value: no window need exist yet, and whoever
        // reads through it later sees the window of that moment.
        r.shared = &sp_gys_spglselect_frm;
        // The factories are only stored here. The window classes' constructors call supplier()
        // themselves, so running a factory inside this initialiser would re-enter the unfinished
        // static, which C++ leaves undefined.
        r.newWindow = [](const QString &partner) -> LinkRegisterWindow * {
            return new Tsp_gys_spglselect_frm(partner);
        };
        r.newEditDialog = [](const QString &partner, QWidget *parent) -> LinkEditDialog * {
            return new Tsp_gys_spglselectadd_frm(partner, parent);
        };
        // Takes no partner, unlike the other two factories; the dialog reads it from wldwbh, which
        // has to be set before 确定 is used.
        r.newQueryDialog = [](QWidget *parent) -> LinkQueryDialog * { return new Tsp_gys_spglselectfind_frm(parent); };
        return r;
    }();
    return c;
}

// Same pattern as supplier(). A field added to the configuration needs a value in both functions
// unless its default suits the role left out.
const LinkRegisterConfig &LinkRegisterConfig::customer()
{
    static const LinkRegisterConfig c = [] {
        LinkRegisterConfig r;
        r.table = QStringLiteral("sp_sp_khb");
        r.partnerColumn = QStringLiteral("khbh");
        r.itemNoColumn = QStringLiteral("khlh");
        r.windowName = QStringLiteral("sp_kh_spglselect_frm");
        r.editName = QStringLiteral("sp_kh_spglselectadd_frm");
        r.queryName = QStringLiteral("sp_kh_spglselectfind_frm");
        r.caption = QStringLiteral("客户--商品关联");
        r.partnerCaption = QStringLiteral("客户编号");
        r.partnerNameCaption = QStringLiteral("客户名称");
        r.itemNoCaption = QStringLiteral("客户料号");
        r.emptyPartner = QStringLiteral("客户编号不能为空!");
        r.duplicateQuestion = QStringLiteral("此客户已经与这个商品关联过了,是否还要关联?");
        r.notFound = QStringLiteral("客户信息中没有这个客户编号!");
        r.stopped = QStringLiteral("这个客户编号已经被停用,不能再用!");
        r.lookupError = QStringLiteral("查询客户时出现错误!");
        r.iniSection = QStringLiteral("kh_spgl");
        // A pointer of its own, so a supplier register and a customer register can be open side by
        // side.
        r.shared = &sp_kh_spglselect_frm;
        r.newWindow = [](const QString &partner) -> LinkRegisterWindow * { return new Tsp_kh_spglselect_frm(partner); };
        r.newEditDialog = [](const QString &partner, QWidget *parent) -> LinkEditDialog * {
            return new Tsp_kh_spglselectadd_frm(partner, parent);
        };
        r.newQueryDialog = [](QWidget *parent) -> LinkQueryDialog * { return new Tsp_kh_spglselectfind_frm(parent); };
        return r;
    }();
    return c;
}

// Finds the role by its link table, ignoring case: SP_SP_KHB fails against sp_sp_gysb, then
// matches sp_sp_khb and yields the customer configuration. Any other name, an empty one included,
// gives null, which the caller must check. The pointer stays valid because both configurations are
// static.
const LinkRegisterConfig *LinkRegisterConfig::ofTable(const QString &table)
{
    for (const LinkRegisterConfig *c : {&supplier(), &customer()})
        if (c->table.compare(table, Qt::CaseInsensitive) == 0)
            return c;
    return nullptr;
}

} // namespace qv::goods

using qv::goods::LinkRegisterConfig;

// These classes only bind a role to the shared base. The configuration passed here must be the one
// whose factory creates the class, or the window would work on the other role's table.
Tsp_gys_spglselect_frm::Tsp_gys_spglselect_frm(const QString &partner, QWidget *parent)
    : LinkRegisterWindow(LinkRegisterConfig::supplier(), partner, parent)
{
}

Tsp_gys_spglselectadd_frm::Tsp_gys_spglselectadd_frm(const QString &partner, QWidget *parent)
    : LinkEditDialog(LinkRegisterConfig::supplier(), partner, parent)
{
}

Tsp_gys_spglselectfind_frm::Tsp_gys_spglselectfind_frm(QWidget *parent)
    : LinkQueryDialog(LinkRegisterConfig::supplier(), parent)
{
}

Tsp_kh_spglselect_frm::Tsp_kh_spglselect_frm(const QString &partner, QWidget *parent)
    : LinkRegisterWindow(LinkRegisterConfig::customer(), partner, parent)
{
}

Tsp_kh_spglselectadd_frm::Tsp_kh_spglselectadd_frm(const QString &partner, QWidget *parent)
    : LinkEditDialog(LinkRegisterConfig::customer(), partner, parent)
{
}

Tsp_kh_spglselectfind_frm::Tsp_kh_spglselectfind_frm(QWidget *parent)
    : LinkQueryDialog(LinkRegisterConfig::customer(), parent)
{
}
