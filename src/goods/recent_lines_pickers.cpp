// The two recent-prices pickers: what differs between the supplier's receipts
// and the customer's shipments, and their window classes.
#include "goods/sp_gysspzjjhjlselect.h"
#include "goods/sp_khspzjjhjlselect.h"

// Both pointers turn null by themselves when the window they hold is destroyed. Each configuration
// below stores the address of its variable, not of a window, so code that has just the
// configuration can reach the current instance.
QPointer<qv::goods::RecentLinesPicker> sp_gysspzjjhjlselect_frm;
QPointer<qv::goods::RecentLinesPicker> sp_khspzjjhjlselect_frm;

namespace qv::goods {

const RecentLinesConfig &RecentLinesConfig::supplier()
{
    // The lambda runs at the first call and its result lives until the program ends. Later calls
    // return the same object, which is why ofLineTable() can hand out a plain pointer to it.
    static const RecentLinesConfig c = [] {
        RecentLinesConfig r;
        r.headerTable = QStringLiteral("sp_cgjhb");
        r.lineTable = QStringLiteral("sp_cgjhjlb");
        r.numberPrefix = QStringLiteral("CJ");
        r.partnerColumn = QStringLiteral("wldwbh");
        r.windowName = QStringLiteral("sp_gysspzjjhjlselect_frm");
        r.queryName = QStringLiteral("sp_gysspzjjhjlselect_find_frm");
        r.caption = QStringLiteral("供应商--商品最近进货记录");
        r.iniSection = QStringLiteral("gysspzjjhjl");
        r.emptyPartner = QStringLiteral("供应商编号不能为空!");
        r.itemNoTitle = "供应商料号";
        r.dateTitle = "最近进货日期";
        r.shared = &sp_gysspzjjhjlselect_frm;
        // Creates the window through its own class while the caller sees the base type. No parent
        // is passed, so the window has no Qt owner and must be deleted explicitly.
        r.newWindow = [](const QString &partner) -> RecentLinesPicker * {
            return new Tsp_gysspzjjhjlselect_frm(partner);
        };
        // Unlike the window, the query dialog takes a parent. The callback is moved on, so run
        // must not be used after this.
        r.newQueryDialog = [](std::function<void(const qv::SqlWhere &)> run,
                              QWidget *parent) -> RecentLinesQueryDialog * {
            return new Tsp_gysspzjjhjlselect_find_frm(std::move(run), parent);
        };
        return r;
    }();
    return c;
}

const RecentLinesConfig &RecentLinesConfig::customer()
{
    static const RecentLinesConfig c = [] {
        RecentLinesConfig r;
        r.headerTable = QStringLiteral("sp_xschb");
        r.lineTable = QStringLiteral("sp_xschjlb");
        r.numberPrefix = QStringLiteral("XC");
        r.partnerColumn = QStringLiteral("wldwbh");
        r.windowName = QStringLiteral("sp_khspzjjhjlselect_frm");
        r.queryName = QStringLiteral("sp_khspzjjhjlselect_find_frm");
        r.caption = QStringLiteral("客户--商品最近出货记录");
        r.iniSection = QStringLiteral("khspzjjhjl");
        r.emptyPartner = QStringLiteral("客户编号不能为空!");
        r.itemNoTitle = "客户料号";
        r.dateTitle = "最近出货日期";
        // Set just here; the supplier configuration leaves queryFailure at its initial value.
        r.queryFailure = QStringLiteral("查询过程中出现错误!");
        r.shared = &sp_khspzjjhjlselect_frm;
        r.newWindow = [](const QString &partner) -> RecentLinesPicker * {
            return new Tsp_khspzjjhjlselect_frm(partner);
        };
        r.newQueryDialog = [](std::function<void(const qv::SqlWhere &)> run,
                              QWidget *parent) -> RecentLinesQueryDialog * {
            return new Tsp_khspzjjhjlselect_find_frm(std::move(run), parent);
        };
        return r;
    }();
    return c;
}

// The whole name is compared, ignoring case: "SP_XSCHJLB" gives the customer configuration, while
// the header table "sp_xschb" matches neither and gives nullptr. Callers have to test for that.
const RecentLinesConfig *RecentLinesConfig::ofLineTable(const QString &lineTable)
{
    for (const RecentLinesConfig *c : {&supplier(), &customer()})
        if (c->lineTable.compare(lineTable, Qt::CaseInsensitive) == 0)
            return c;
    return nullptr;
}

} // namespace qv::goods

using qv::goods::RecentLinesConfig;

// This constructor and the three below add nothing to their base classes but the configuration
// they pass. Building that configuration stores a function that makes this window without running
// it, so the call cannot recurse.
Tsp_gysspzjjhjlselect_frm::Tsp_gysspzjjhjlselect_frm(const QString &supplier, QWidget *parent)
    : RecentLinesPicker(RecentLinesConfig::supplier(), supplier, parent)
{}

Tsp_gysspzjjhjlselect_find_frm::Tsp_gysspzjjhjlselect_find_frm(std::function<void(const qv::SqlWhere &)> run,
                                                               QWidget *parent)
    : RecentLinesQueryDialog(RecentLinesConfig::supplier(), std::move(run), parent)
{}

Tsp_khspzjjhjlselect_frm::Tsp_khspzjjhjlselect_frm(const QString &customer, QWidget *parent)
    : RecentLinesPicker(RecentLinesConfig::customer(), customer, parent)
{}

Tsp_khspzjjhjlselect_find_frm::Tsp_khspzjjhjlselect_find_frm(std::function<void(const qv::SqlWhere &)> run,
                                                             QWidget *parent)
    : RecentLinesQueryDialog(RecentLinesConfig::customer(), std::move(run), parent)
{}
