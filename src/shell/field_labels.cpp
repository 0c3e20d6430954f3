#include "shell/field_labels.h"

#include <QHash>
#include <QSet>

#include <map>

namespace qv {

namespace {

// Labels a field carries wherever the tables hold it. A field whose label
// differs by family (yje: 已付总额 or 已收总额; kdrq, ckmc and the partner's
// number by kind) is titled by the family's grid columns or its own list of
// labels, not here.
const QHash<QString, QString> &labels()
{
    static const QHash<QString, QString> t = [] {
        static const char *const pairs[][2] = {
            // who did what when
            {"djbh", "单据编号"}, {"czrq", "操作日期"}, {"jbrbh", "经办人编号"}, {"jbrxm", "经办人"},
            {"czybh", "操作员编号"}, {"czyxm", "操作员"}, {"sfsh", "审核"}, {"shrbh", "审核人编号"},
            {"shrxm", "审核人"}, {"shrq", "审核日期"}, {"sfzf", "作废"}, {"zfrbh", "作废人编号"},
            {"zfrxm", "作废人"}, {"zfrq", "作废日期"}, {"bz", "备注"}, {"syybh", "收银员编号"},
            // the partner, its address and its contact
            {"wldwbh", "往来单位编号"}, {"wldwmc", "往来单位名称"}, {"dz", "地址"}, {"yb", "邮编"},
            {"dh", "座机"}, {"shouji", "手机"}, {"cz", "传真"}, {"lxr_bh", "联系人编号"},
            {"lxr_xm", "联系人"}, {"lxr_bm", "联系人部门"}, {"lxr_lxdh", "联系人座机"},
            {"lxr_shouji", "联系人手机"},
            // the warehouse, department, money and terms
            {"ckbh", "仓库编号"}, {"ckmc", "仓库名称"}, {"bmbh", "部门编号"}, {"bmmc", "部门名称"},
            {"ze", "总额"}, {"hsl", "税率(%)"}, {"jzfs", "结帐方式"}, {"bbmc", "交易币别"},
            {"zffs", "支付方式"}, {"zhmc", "帐户名称"}, {"zk", "折扣"},
            // the partner's salesmen, as the documents copy them
            {"zrbh", "业务员1编号"}, {"kfybh", "业务员2编号"}, {"gdybh", "业务员3编号"}, {"ywybh", "业务员4编号"},
            // a goods line
            {"spbh", "商品编号"}, {"spmc", "商品名称"}, {"spgg", "商品规格"}, {"sptxm", "条码"},
            {"spdwmc", "单位"}, {"spflbh", "分类编号"}, {"spflmc", "分类名称"}, {"sl", "数量"},
            {"dj", "单价"}, {"je", "金额"}, {"wldwlh", "往来单位料号"}, {"yddh", "源单单号"},
            // what later documents executed of a line; a stock row's cost price
            {"thsl", "已退数量"}, {"hhsl", "已换数量"}, {"kcdj", "库存单价"},
        };
        QHash<QString, QString> h;
        for (const auto &p : pairs)
            h.insert(QString::fromLatin1(p[0]), QString::fromUtf8(p[1]));
        return h;
    }();
    return t;
}

/// The families' declarations, by family code, and the labels they gave
/// when last read (each field's label where every family declaring it agrees).
struct FamilyLabels {
    std::map<QString, std::function<QHash<QString, QString>()>> declared;
    QHash<QString, QString> agreed;
    bool read = true;
};

FamilyLabels &familyLabels()
{
    static FamilyLabels families;
    return families;
}

const QHash<QString, QString> &agreedFamilyLabels()
{
    FamilyLabels &f = familyLabels();
    if (f.read)
        return f.agreed;
    QHash<QString, QString> agreed;
    QSet<QString> disputed;
    for (const auto &[code, labelsOf] : f.declared) {
        const QHash<QString, QString> declared = labelsOf ? labelsOf() : QHash<QString, QString>();
        for (auto it = declared.cbegin(); it != declared.cend(); ++it) {
            const QString name = it.key().toLower();
            if (disputed.contains(name) || it.value().isEmpty())
                continue;
            const QString was = agreed.value(name);
            if (was.isEmpty()) {
                agreed.insert(name, it.value());
            } else if (was != it.value()) {
                agreed.remove(name);
                disputed.insert(name);
            }
        }
    }
    f.agreed = agreed;
    f.read = true;
    return f.agreed;
}

} // namespace

QString declaredFieldLabel(const QString &field)
{
    const QString name = field.toLower();
    if (const auto it = labels().constFind(name); it != labels().cend())
        return it.value();
    return agreedFamilyLabels().value(name);
}

void declareFamilyFieldLabels(const QString &family, std::function<QHash<QString, QString>()> labels)
{
    familyLabels().declared[family] = std::move(labels);
    familyLabels().read = false;
}

} // namespace qv
