/*
 * Edits one row of sp_szb that packs several choices together: its number says whether the panel
 * is shown, and its text lists the opening page and the hidden pages as markers ending in a
 * semicolon. The first show event runs FormShow, which parses the markers into the controls;
 * SpeedButton1Click checks the controls and builds the text again. While the window is open,
 * changes are also passed to an optional preview made by goodsPreviewFactory, and the methods that
 * use it test for null first. Page numbers 0 to 3 mean the same page in the key and name tables,
 * the tick boxes and the preview.
 */
#include "login/sp_xtcssz_spxjl.h"
#include "platform/ui/bare_dialog.h"

#include "login/goods_preview.h"
#include "login/settings_store.h"
#include "platform/core/messages.h"
#include "platform/db/db.h"
#include "platform/db/lock_wait.h"
#include "shell/query_helpers.h"
#include "shell/sp_grid_public.h"

#include <QCheckBox>
#include <QComboBox>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QSqlQuery>
#include <QTimer>
#include <QToolButton>
#include <QVBoxLayout>

Tsp_xtcssz_spxjl_frm *sp_xtcssz_spxjl_frm = nullptr;

namespace qv::login {
std::function<GoodsPreview *(QWidget *)> &goodsPreviewFactory()
{
    // Being local to the function, the factory is constructed on the first call, so other code can
    // assign it even during static initialisation. It stays empty until then.
    static std::function<GoodsPreview *(QWidget *)> factory;
    return factory;
}
} // namespace qv::login

namespace {
const QString kCaption = QStringLiteral("商品小精灵");
const QString kSqlKey = QStringLiteral("select sz, mc from sp_szb where gjz = 'spxjl' limit 1");
// Pages in the order of the list and of the panel: marker word and caption.
const char *const kPageKeys[4] = {"spxx", "kcxx", "sptxm", "gqt"};
// Both tables, the hides lists and the preview's pages share one index, so a page has to be added
// or moved in all of them together.
const char *const kPageNames[4] = {"商品信息", "库存信息", "条码信息", "高清图"};
} // namespace

Tsp_xtcssz_spxjl_frm::Tsp_xtcssz_spxjl_frm(QWidget *parent)
    : SettingsDialog(QStringLiteral("sp_xtcssz_spxjl_frm"), kCaption, parent)
{
    qv::setDialogBorder(this, qv::DialogBorder::Fixed);
    using qv::toolButton;
    auto box = [this](const char *name, const char *caption) {
        auto *c = new QCheckBox(QString::fromUtf8(caption), this);
        c->setObjectName(QString::fromLatin1(name));
        return c;
    };
    CheckBox1 = box("CheckBox1", "不显示商品小精灵");
    CheckBox3 = box("CheckBox3", "不显示商品信息");
    CheckBox4 = box("CheckBox4", "不显示库存信息");
    CheckBox5 = box("CheckBox5", "不显示条码信息");
    CheckBox6 = box("CheckBox6", "不显示高清图");
    Label120 = new QLabel(QStringLiteral("默认显示页"), this);
    Label120->setObjectName(QStringLiteral("Label120"));
    ComboBox120 = new QComboBox(this);
    ComboBox120->setObjectName(QStringLiteral("ComboBox120"));
    ComboBox120->setEditable(true);
    ComboBox120->setInsertPolicy(QComboBox::NoInsert); // typed text is checked, never added to the list
    // Filled before currentTextChanged is connected, so adding the first entry does not call
    // ComboBox120Change.
    for (const char *n : kPageNames)
        ComboBox120->addItem(QString::fromUtf8(n));
    SpeedButton_wgl = toolButton(this, QStringLiteral("SpeedButton_wgl"), QStringLiteral("库存信息的网格列&T"));
    SpeedButton3 = toolButton(this, QStringLiteral("SpeedButton3"), QStringLiteral("条码信息的网格列&T"));
    Panel99 = new QWidget(this);
    Panel99->setObjectName(QStringLiteral("Panel99"));
    Panel99->setFixedWidth(315);
    auto *pl = new QVBoxLayout(Panel99);
    pl->setContentsMargins(0, 0, 0, 0);
    // The condition tests whether a factory has been set. One that is set must return a non-null
    // adapter, since its widget is used at once.
    if (auto &factory = qv::login::goodsPreviewFactory()) {
        sp_sp01_frm1 = factory(Panel99);
        pl->addWidget(sp_sp01_frm1->widget());
    }

    auto *left = new QVBoxLayout;
    left->addWidget(CheckBox1);
    auto *page = new QHBoxLayout;
    page->addWidget(Label120);
    page->addWidget(ComboBox120);
    left->addLayout(page);
    for (QWidget *w : std::initializer_list<QWidget *>{CheckBox3, CheckBox4, CheckBox5, CheckBox6, SpeedButton_wgl,
                                                       SpeedButton3})
        left->addWidget(w);
    left->addStretch();
    left->addLayout(buttonRow());
    auto *lay = new QHBoxLayout(this);
    lay->addLayout(left);
    lay->addWidget(Panel99);
    resize(640, 420);

    connect(CheckBox1, &QCheckBox::clicked, this, &Tsp_xtcssz_spxjl_frm::applyEnabling);
    const QList<QCheckBox *> hides{CheckBox3, CheckBox4, CheckBox5, CheckBox6};
    for (int i = 0; i < 4; ++i)
        connect(hides[i], &QCheckBox::clicked, this, [this, i](bool on) {
            if (sp_sp01_frm1)
                sp_sp01_frm1->setPageVisible(i, !on);
        });
    connect(ComboBox120, &QComboBox::currentTextChanged, this, &Tsp_xtcssz_spxjl_frm::ComboBox120Change);
    connect(SpeedButton_wgl, &QToolButton::clicked, this, &Tsp_xtcssz_spxjl_frm::SpeedButton_wglClick);
    connect(SpeedButton3, &QToolButton::clicked, this, &Tsp_xtcssz_spxjl_frm::SpeedButton3Click);
}

Tsp_xtcssz_spxjl_frm::~Tsp_xtcssz_spxjl_frm()
{
    // The destructor body runs before Qt deletes the child widgets, so the adapter goes while its
    // widget still exists. Without a preview the pointer is null and delete does nothing.
    delete sp_sp01_frm1; // the adapter; its widget belongs to Panel99
    if (sp_xtcssz_spxjl_frm == this)
        sp_xtcssz_spxjl_frm = nullptr;
}

void Tsp_xtcssz_spxjl_frm::showEvent(QShowEvent *e)
{
    QDialog::showEvent(e);
    // Later show events must not reload the row over choices not yet saved.
    if (!m_shown) {
        m_shown = true;
        FormShow();
    }
}

void Tsp_xtcssz_spxjl_frm::FormShow()
{
    const QList<QCheckBox *> hides{CheckBox3, CheckBox4, CheckBox5, CheckBox6};
    try {
        QSqlQuery q = qv::exec(qv::conn(), kSqlKey);
        // Cleared first because a stored text may name no opening page; the field then stays
        // blank, which the save accepts.
        ComboBox120->setCurrentText(QString());
        for (QCheckBox *c : hides)
            c->setChecked(false);
        if (!q.next()) {
            CheckBox1->setChecked(false);
            ComboBox120->setCurrentText(QString::fromUtf8(kPageNames[0]));
        } else if (q.value(0).toInt() == 0) {
            CheckBox1->setChecked(true);
        } else {
            CheckBox1->setChecked(false);
            const QString mc = q.value(1).toString();
            for (int i = 0; i < 4; ++i) {
                // "spxjl_mrxsy:kcxx;spxjl_sptxm;" opens on 库存信息 and hides 条码信息. The search below
                // for "spxjl_kcxx;" does not match the opening-page marker, because "mrxsy:"
                // stands between the prefix and the key.
                if (mc.contains(QStringLiteral("spxjl_mrxsy:%1;").arg(QLatin1String(kPageKeys[i])))) {
                    ComboBox120->setCurrentText(QString::fromUtf8(kPageNames[i]));
                    break;
                }
            }
            for (int i = 0; i < 4; ++i)
                hides[i]->setChecked(mc.contains(QStringLiteral("spxjl_%1;").arg(QLatin1String(kPageKeys[i]))));
        }
        applyEnabling();
        // setChecked does not emit clicked, so the loaded ticks have to be passed to the preview
        // here.
        if (sp_sp01_frm1)
            for (int i = 0; i < 4; ++i)
                sp_sp01_frm1->setPageVisible(i, !hides[i]->isChecked());
    } catch (const std::exception &e) {
        qv::showInfo(qv::failureText(e, QStringLiteral("出现错误,可能是数据库连接中断引起的!")), this);
        QTimer::singleShot(0, this, &QDialog::reject);
    }
}

void Tsp_xtcssz_spxjl_frm::applyEnabling()
{
    const bool on = !CheckBox1->isChecked();
    // The two grid column buttons are left out on purpose of this list and stay usable when the
    // panel is switched off.
    for (QWidget *w : std::initializer_list<QWidget *>{Label120, ComboBox120, CheckBox3, CheckBox4, CheckBox5, CheckBox6})
        w->setEnabled(on);
    Panel99->setVisible(on);
}

void Tsp_xtcssz_spxjl_frm::ComboBox120Change()
{
    if (!sp_sp01_frm1)
        return;
    // Runs on each change of the text, including half-typed names. Text that matches no page
    // counts as page 0, as does any text while the panel is switched off; if the resulting page is
    // hidden, the preview stays where it is.
    int page = 0;
    for (int i = 0; i < 4; ++i)
        if (ComboBox120->currentText() == QString::fromUtf8(kPageNames[i]))
            page = i;
    if (CheckBox1->isChecked())
        page = 0;
    if (sp_sp01_frm1->isPageVisible(page))
        sp_sp01_frm1->setCurrentPage(page);
}

void Tsp_xtcssz_spxjl_frm::SpeedButton_wglClick()
{
    if (sp_sp01_frm1)
        show_grid_columns(sp_sp01_frm1->stockGrid(), QStringLiteral("spxjl_kcxx"), QStringLiteral("商品小精录-库存信息"));
}

void Tsp_xtcssz_spxjl_frm::SpeedButton3Click()
{
    if (sp_sp01_frm1)
        show_grid_columns(sp_sp01_frm1->barcodeGrid(), QStringLiteral("spxjl_sptxm"), QStringLiteral("商品小精录-条码信息"));
}

void Tsp_xtcssz_spxjl_frm::SpeedButton1Click()
{
    const bool on = !CheckBox1->isChecked();
    const QList<QCheckBox *> hides{CheckBox3, CheckBox4, CheckBox5, CheckBox6};
    const QString page = ComboBox120->currentText();
    // -1 means that no opening page is stored, either because the field is blank or because the
    // panel is switched off.
    int pageIndex = -1;
    if (on && !page.isEmpty()) {
        for (int i = 0; i < 4; ++i)
            if (page == QString::fromUtf8(kPageNames[i]))
                pageIndex = i;
        if (pageIndex < 0) {
            qv::showInfo(QStringLiteral("没有这个默认显示页,请从下拉框中选择!"), this);
            ComboBox120->setFocus();
            return;
        }
        if (hides[pageIndex]->isChecked()) {
            qv::showInfo(QStringLiteral("由于已经选择了不显示") + page + QStringLiteral(",请选择其它的默认显示页!"), this);
            ComboBox120->setFocus();
            return;
        }
    }
    bool allHidden = true;
    for (QCheckBox *c : hides)
        allHidden = allHidden && c->isChecked();
    // Reached with all pages hidden only when the opening page is blank, since a named page that
    // is hidden was refused above.
    if (on && allHidden) {
        qv::showInfo(QStringLiteral("显示商品小精灵,则至少要有一个界面显示!"), this);
        return;
    }
    // Switching the panel off is stored as 0 with empty text, so the page choices are not kept. It
    // is not the default and therefore needs a row.
    qv::login::GlobalSetting row{QStringLiteral("spxjl"), 0, QString(), false};
    if (on) {
        QString mc;
        if (pageIndex >= 0)
            mc += QStringLiteral("spxjl_mrxsy:%1;").arg(QLatin1String(kPageKeys[pageIndex]));
        for (int i = 0; i < 4; ++i)
            if (hides[i]->isChecked())
                mc += QStringLiteral("spxjl_%1;").arg(QLatin1String(kPageKeys[i]));
        // The default is 商品信息 or a blank opening page with nothing hidden. Page 0 alone gives
        // "spxjl_mrxsy:spxx;", which matches; hiding 库存信息 as well gives
        // "spxjl_mrxsy:spxx;spxjl_kcxx;", which does not, so it is saved as a row. A blank choice
        // saved as the default shows 商品信息 when the window is next opened, because FormShow fills
        // that in when there is no row.
        const bool atDefault = pageIndex <= 0 && mc == (pageIndex == 0 ? QStringLiteral("spxjl_mrxsy:spxx;") : QString());
        row = {QStringLiteral("spxjl"), 1, mc, atDefault};
    }
    if (!saveSettings({row}))
        return;
    qv::showInfo(QStringLiteral("数据保存成功!"), this);
    accept();
}

void Tsp_xtcssz_spxjl_frm::keyPressEvent(QKeyEvent *e)
{
    const bool enter = e->key() == Qt::Key_Return || e->key() == Qt::Key_Enter;
    QWidget *f = focusWidget();
    // Enter in the page list or on a tick box saves; on the buttons it keeps QDialog's handling.
    if (enter && (qobject_cast<QCheckBox *>(f) || f == ComboBox120)) {
        SpeedButton1Click();
        return;
    }
    QDialog::keyPressEvent(e);
}
