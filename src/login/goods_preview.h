#pragma once
// The goods-wizard settings window shows a live goods panel, which belongs to
// the goods module (built after this one): the goods module installs a
// factory here when it registers its windows.
#include <QWidget>

#include <functional>

namespace qv {
class DataGrid;
}

namespace qv::login {

/// What the settings window needs of the goods panel.
class GoodsPreview {
public:
    virtual ~GoodsPreview() = default;
    virtual QWidget *widget() = 0;
    /// Pages by index: 0 商品信息, 1 库存信息, 2 条码信息, 3 高清图.
    virtual void setPageVisible(int page, bool visible) = 0;
    virtual bool isPageVisible(int page) const = 0;
    virtual void setCurrentPage(int page) = 0;
    virtual int currentPage() const = 0;
    virtual qv::DataGrid *stockGrid() = 0;
    virtual qv::DataGrid *barcodeGrid() = 0;
};

/// The installed factory (empty until the goods module registers it).
std::function<GoodsPreview *(QWidget *parent)> &goodsPreviewFactory();

} // namespace qv::login
