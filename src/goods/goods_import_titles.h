#pragma once
// The sheet titles of the goods import and the template workbook that carries
// them in row 1 (the program folder's excel/, written at build time by
// tools/import_templates). Header-only, so the build tool needs none of the
// windows.
#include <QString>
#include <QStringList>

namespace qv {

inline const QString kGoodsImportTemplate = QStringLiteral("商品信息.xls");

inline QStringList goodsImportTitles()
{
    return {QStringLiteral("商品编号"), QStringLiteral("商品名称"), QStringLiteral("商品规格"), QStringLiteral("分类名称"),
            QStringLiteral("库存单位"), QStringLiteral("成本价"), QStringLiteral("进价"), QStringLiteral("报价"),
            QStringLiteral("最低报价"), QStringLiteral("批发价"), QStringLiteral("零售价"), QStringLiteral("折扣(0到1)"),
            QStringLiteral("不打折"), QStringLiteral("不积分"), QStringLiteral("条码"), QStringLiteral("商品描述"),
            QStringLiteral("备注"), QStringLiteral("库存上限"), QStringLiteral("库存下限"), QStringLiteral("合理库存量"),
            QStringLiteral("默认供应商编号"), QStringLiteral("默认供应商名称")};
}

} // namespace qv
