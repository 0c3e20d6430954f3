#pragma once
// The sheet titles of the staff and partner imports, and the template
// workbooks that carry them in row 1 (the program folder's excel/, written
// at build time by tools/import_templates). Header-only, so the build tool
// needs none of the windows.
#include <QString>
#include <QStringList>

namespace qv {

inline const QString kStaffImportTemplate = QStringLiteral("人员信息.xls");
inline const QString kPartnerImportTemplate = QStringLiteral("往来单位信息.xls");

inline QStringList staffImportTitles()
{
    return {QStringLiteral("人员编号"), QStringLiteral("人员姓名"), QStringLiteral("所在部门"), QStringLiteral("职位名称"),
            QStringLiteral("备注")};
}

inline QStringList partnerImportTitles()
{
    return {QStringLiteral("往来单位编号"), QStringLiteral("往来单位名称"), QStringLiteral("分类名称"), QStringLiteral("邮编"),
            QStringLiteral("地址"), QStringLiteral("座机"), QStringLiteral("手机"), QStringLiteral("传真"),
            QStringLiteral("企业性质"), QStringLiteral("企业规模"), QStringLiteral("大概人数"), QStringLiteral("注册资金"),
            QStringLiteral("所在地区"), QStringLiteral("所属行业"), QStringLiteral("往来单位来源"), QStringLiteral("交易状态"),
            QStringLiteral("结帐方式"), QStringLiteral("税率(%)"), QStringLiteral("交易币别"), QStringLiteral("旺旺"),
            QStringLiteral("E_mail"), QStringLiteral("会员卡号"), QStringLiteral("会员等级"), QStringLiteral("折扣(0到1)"),
            QStringLiteral("销售出货从客户余额扣除"), QStringLiteral("销售出货允许透支交易"), QStringLiteral("POS销售允许透支交易"),
            QStringLiteral("出货单不打印单价与金额"), QStringLiteral("出生日期"), QStringLiteral("经营产品"), QStringLiteral("备注"),
            QStringLiteral("联系人姓名"), QStringLiteral("联系人部门"), QStringLiteral("联系人职位"), QStringLiteral("联系人性别"),
            QStringLiteral("联系人座机"), QStringLiteral("联系人手机"), QStringLiteral("联系人旺旺"), QStringLiteral("联系人E_mail"),
            QStringLiteral("联系人备注")};
}

} // namespace qv
