#pragma once
// The four promotion kinds the counter reads — gifts (赠品, PZ), shopping
// vouchers (购物卷, PG), special-price goods (特价商品, PT) and goods
// promotions (商品促销, PC) — as configurations of the document frames. Each
// is a header with a description and an optional validity period (date and
// time, either end open) over goods lines. Nothing posts them: approval,
// reversal and void are the state service's conditional flag updates, and
// approval is what puts a promotion into force at the counter. The kinds are
// twins: a table of what differs (promotion_families.cpp) and one builder
// of the rest.
#include "documents/doc_family.h"

namespace qv::promotions {

/// sp_zpb / sp_zpjlb, "PZ", rights "05b4f1k1p…".
const DocKind &giftKind();
/// sp_gwjb / sp_gwjjlb, "PG", rights "05b4f2k1p…".
const DocKind &voucherKind();
/// sp_tjspb / sp_tjspjlb, "PT", rights "05b4f3k1p…".
const DocKind &specialPriceKind();
/// sp_spcxb / sp_spcxjlb, "PC", rights "05b4f4k1p…".
const DocKind &goodsPromotionKind();

/// 赠品管理 (Tsp_zpgl_frm, action xsgl_zpgl) with its edit and settings windows.
const docs::DocFamily &giftFamily();
/// 购物卷管理 (Tsp_gwjgl_frm, action xsgl_gwjgl).
const docs::DocFamily &voucherFamily();
/// 特价商品管理 (Tsp_tjspgl_frm, action xsgl_tjspgl).
const docs::DocFamily &specialPriceFamily();
/// 商品促销管理 (Tsp_spcxgl_frm, action xsgl_spcxgl), as the special prices.
const docs::DocFamily &goodsPromotionFamily();

/// The gift's edit window: description, the two dated period fields, number,
/// 起步金额 (an amount without limit, je), 叠加赠送 (flag djzs), remark; the
/// lines a quantity each (default "1").
docs::DocEditConfig giftEditConfig();
/// The voucher's: as the gift's without 起步金额 and 叠加赠送, each line a face
/// value mz in the price format.
docs::DocEditConfig voucherEditConfig();

/// The special price's edit window: description, period, number, remark;
/// the lines at a special price 特价 beside their regular price
/// (DocLinesConfig::specialPriced), price source "1"–"7" (default "6").
docs::DocEditConfig specialPriceEditConfig();
/// The goods promotion's: the special price's with 促销价 / 促销金额, the
/// kind 促销类型 (GroupBox4: 单品促销, 固定组合, 随意组合 → cxlx) and 组合数量
/// (Edit30) shown for 随意组合, which also hides sl, je, yje and yhe; the
/// kind rules at the save (promotionKindRefusal).
docs::DocEditConfig goodsPromotionEditConfig();

/// The goods promotion's kind rules on a draft whose lines passed their
/// checks: 单品促销 one line, 固定组合 several, each of quantity above 0
/// (zsl, ze the lines' sums); 随意组合 several lines of one price (in the
/// price format) and a combination quantity above 0 (Edit30, rewritten in
/// the quantity format): zsl that quantity, ze zsl × the price, every line's
/// sl, je, yje and yhe 0. Sets draft.columns zsl and ze; the refusal, or nothing.
std::optional<qv::Refusal> promotionKindRefusal(docs::DocDraft &draft);

/// The line imports (导入 of the edit windows): the kind's titles, no
/// warehouse, the unit and barcode cells replacing the goods' own. Special
/// prices and goods promotions: 数量 (any sign), 原价 and 特价 / 促销价
/// from the sheet under the option 原价/特价从Excel表导入 (an empty cell 0),
/// else both the system price; the line posted, given its regular price and
/// posted again. Gifts: 数量 never negative, empty the default quantity.
/// Vouchers: 面值 never negative, empty 0. Neither has the price option.
docs::DocImportConfig specialPriceImport();
docs::DocImportConfig goodsPromotionImport();
docs::DocImportConfig giftImport();
docs::DocImportConfig voucherImport();

/// The list's tool bar: the frame's buttons and menu items under the kind's
/// rights node ("05b4f1k1") by the promotions' pairs p1 … p9, q1 … q4.
QList<docs::ListTool> promotionTools();

/// Registers the four families (their list actions).
void registerPromotionFamilies();

} // namespace qv::promotions
