#pragma once
// The line actions of an edit window's lines that post the line being typed
// before they act, and the family's word on which of them end quietly when
// the line's rules refuse that post.
#include <QFlags>

namespace qv::docs {

/// A line action that posts the line being typed before it acts. A family
/// declares which of them end without a word when the line rules refuse that
/// post (DocEditConfig::quietPendingRefusal); the others tell the refusal.
/// Either way the action opens nothing and the line stays in edit.
enum class LineAction : unsigned {
    Ellipsis = 0x1,        ///< the goods-number (document-number) column's ellipsis
    SourceDocuments = 0x2, ///< the source-document and copy items of 其它信息; a voucher's document picker
    GoodsPicker = 0x4,     ///< 商品信息
    StockPicker = 0x8,     ///< 商品库存信息
    Import = 0x10,         ///< 导入
    OwnItems = 0x20,       ///< the family's own items of 其它信息 (商品构造表--组装 …)
};
Q_DECLARE_FLAGS(LineActions, LineAction)

} // namespace qv::docs

Q_DECLARE_OPERATORS_FOR_FLAGS(qv::docs::LineActions)
