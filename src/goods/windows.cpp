// The goods folder's hooks into the shell and the settings windows. The menu
// action 商品信息 (jcxx_spxx) belongs to the goods list window, an MDI child;
// it is registered with that window.
#include "goods/sp_sp.h"
#include "goods/sp_sp01.h"
#include "goods/sp_spkc.h"
#include "goods/sp_txm.h"
#include "shell/actionregistry.h"
#include "login/goods_preview.h"

#include <QTabWidget>

namespace {

// The goods panel as the goods-wizard settings window previews it.
class Sp01Preview : public qv::login::GoodsPreview {
public:
    explicit Sp01Preview(QWidget *parent) : m_frame(new Tsp_sp01_frm(parent)) {}
    QWidget *widget() override { return m_frame; }
    QWidget *page(int i) const
    {
        QWidget *pages[4] = {m_frame->TabSheet1, m_frame->TabSheet3, m_frame->TabSheet4, m_frame->TabSheet2};
        return pages[qBound(0, i, 3)];
    }
    void setPageVisible(int i, bool visible) override { m_frame->setPageVisible(page(i), visible); }
    bool isPageVisible(int i) const override
    {
        return m_frame->PageControl1->isTabVisible(m_frame->PageControl1->indexOf(page(i)));
    }
    void setCurrentPage(int i) override { m_frame->PageControl1->setCurrentWidget(page(i)); }
    int currentPage() const override
    {
        for (int i = 0; i < 4; ++i)
            if (m_frame->PageControl1->currentWidget() == page(i))
                return i;
        return 0;
    }
    qv::DataGrid *stockGrid() override { return m_frame->DBGridEh9; }
    qv::DataGrid *barcodeGrid() override { return m_frame->DBGridEh20; }

private:
    Tsp_sp01_frm *m_frame;
};

} // namespace

void qv_register_goods_windows()
{
    qv::registerMdiWindow(QStringLiteral("jcxx_spxx"), sp_sp_frm);
    qv::registerMdiWindow(QStringLiteral("kcgl_spkc"), sp_spkc_frm);
    qv::registerMdiWindow(QStringLiteral("jcxx_txm"), sp_txm_frm);
    qv::login::goodsPreviewFactory() = [](QWidget *parent) -> qv::login::GoodsPreview * {
        return new Sp01Preview(parent);
    };
}
