#pragma once
// The questions of the steps of a document whose steps only set its flags
// (a quotation, a points-exchange offer): nothing else moves, so they name
// no stock and no money.
#include <QString>

namespace qvtest {

inline const QString kApprove = QStringLiteral("审核过后,单据将不能修改与删除,真的要审核吗?");
inline const QString kReverse = QStringLiteral("反审过后,单据将可以修改与删除,真的要反审吗?");
inline const QString kVoid = QStringLiteral("作废过后,单据将不能反审与删除,真的要作废吗?");
inline const QString kDelete = QStringLiteral("真的要删除这条数据吗?");

} // namespace qvtest
