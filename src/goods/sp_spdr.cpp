/*
 * Checks goods rows from a sheet against the database and inserts the accepted ones into sp_spb,
 * on top of the shared import dialog. execute creates the dialog and lends it the list's dataset;
 * beginRun must come before the rows, since it takes the run's time and empties the renumbering
 * list. importRow then throws qv::Refusal for bad data, returns false for a row the user chose to
 * leave out, and returns true after the insert. Sheet numbers replaced by automatic ones gather in
 * m_renumbered, from which successText builds its closing list.
 */
#include "goods/sp_spdr.h"
#include "goods/goods_import_titles.h"

#include "partners/register_numbering.h"
#include "platform/core/format.h"
#include "platform/core/messages.h"
#include "shell/cur_sz.h"
#include "shell/cur_user.h"
#include "shell/sp_goods_picture.h"
#include "shell/sp_register_rows.h"

#include <QSqlQuery>

// execute sets this pointer, and its guard sets it back to null when the dialog has closed.
Tsp_spdr_frm *sp_spdr_frm = nullptr;

using qv::ImportRow;

namespace {

// The look-ups of a row; each answers its first row or none.
const QString kSqlGoodsByNumber = QStringLiteral("select 1 from sp_spb where spbh = :v limit 1");
// A name may exist more than once; one hit is enough, as the result only decides whether the
// duplicate question is asked.
const QString kSqlGoodsByName = QStringLiteral("select 1 from sp_spb where spmc = :v limit 1");
// If several categories share a name, the order makes the lowest flbh win, so repeated imports
// pick the same one.
const QString kSqlCategory = QStringLiteral("select flbh from sp_flb where flmc = :v order by flbh limit 1");
const QString kSqlUnit = QStringLiteral("select dwmc from sp_dwb where dwmc = :v limit 1");
const QString kSqlSupplier = QStringLiteral("select wldwmc from sp_wldwb where wldwbh = :v limit 1");

// Covers both an empty drawn number and one that cannot serve as a folder name.
const QString kNumberFailed = QStringLiteral("生成编号时出现错误!");

/// A price or stock quantity of the sheet: empty counts as 0, else a number
/// not below zero; the value as the mask rounds it (bound as its decimal text,
/// as the goods edit window stores it).
double amount(const QString &text, const QString &n, const QString &what, const QString &mask)
{
    if (text.isEmpty())
        return 0;
    return qv::roundByMask(qv::importNumber(text, n, what), mask);
}

} // namespace

Tsp_spdr_frm::Tsp_spdr_frm(QWidget *parent)
    : ExcelImportDialog(QStringLiteral("导入商品信息"), QStringLiteral("名称重复提示"),
                        {QStringLiteral("1.标准的Excel格式在本系统目录的excel文件夹里面,名"),
                         QStringLiteral("称为:商品信息.xls,请按里面格式填写相关信息。"),
                         QStringLiteral("2.选择名称重复提示,本系统已经存在相同名称时将提"), QStringLiteral("示是否导入。"),
                         QStringLiteral("3.部分没有导入进来的资料可以用系统的修改功能来修"), QStringLiteral("改。")},
                        parent)
{
    // Pairs text titles with their sp_spb columns. The price, stock, discount and flag titles are
    // not listed, because importRow checks those values itself.
    boundTitles(QStringLiteral("sp_spb"), {{"商品编号", "spbh"},
                                           {"商品名称", "spmc"},
                                           {"商品规格", "spgg"},
                                           {"分类名称", "spflmc"},
                                           {"库存单位", "spdwmc"},
                                           {"条码", "sptxm"},
                                           {"商品描述", "spms"},
                                           {"备注", "spbz"},
                                           {"默认供应商编号", "mrgysbh"},
                                           {"默认供应商名称", "mrgysmc"}});
    skipWhenEmpty({QStringLiteral("商品编号"), QStringLiteral("商品名称")});
}

void Tsp_spdr_frm::execute(qv::Dataset *goods, QWidget *parent)
{
    if (!sp_spdr_frm)
        sp_spdr_frm = new Tsp_spdr_frm(parent);
    // The guard's destructor also runs when an exception leaves showModal, so the pointer can
    // never be left pointing at a deleted dialog, and the next call starts with a fresh one.
    struct Free {
        ~Free()
        {
            delete sp_spdr_frm;
            sp_spdr_frm = nullptr;
        }
    } free;
    // The dataset is only borrowed: importRow shows new rows in it, so it must outlive the modal
    // run, and the dialog's deletion here does not free it.
    sp_spdr_frm->ADOQuery_gd_temp = goods;
    qv::showModal(sp_spdr_frm);
}

QStringList Tsp_spdr_frm::titles() const { return qv::goodsImportTitles(); }

void Tsp_spdr_frm::beginRun(QSqlDatabase db)
{
    m_now = qv::serverNow(db);
    // The same dialog can run more than one import, and pairs from the run before must not appear
    // in the next message.
    m_renumbered.clear();
}

QString Tsp_spdr_frm::successText() const
{
    QString text = ExcelImportDialog::successText();
    if (m_renumbered.isEmpty())
        return text;
    // With 12 renumbered goods the text lists 10 pairs and then a line with the total of 12; with
    // exactly 10 there is no total line.
    constexpr int kShown = 10; // the box stays readable for a long sheet
    text += QStringLiteral("\n商品编号为自动编号,Excel表中的商品编号没有使用,新商品的编号如下:");
    // The two-argument form of arg fills both places in one pass, so a sheet number that itself
    // contains "%2" is not mistaken for a place marker.
    for (int i = 0; i < m_renumbered.size() && i < kShown; ++i)
        text += QStringLiteral("\n%1 → %2").arg(m_renumbered[i].first, m_renumbered[i].second);
    if (m_renumbered.size() > kShown)
        text += QStringLiteral("\n……共%1个商品").arg(m_renumbered.size());
    return text;
}

// Checks one sheet row and inserts it. The number and name come first because the later messages
// quote the name; the insert stands last, so a refused row writes nothing to sp_spb.
bool Tsp_spdr_frm::importRow(QSqlDatabase db, const ImportRow &row)
{
    auto v = [&row](const char *title) { return row.value(QString::fromUtf8(title)); };
    QString number = v("商品编号");
    const QString name = v("商品名称");
    // the sheet's values are quoted shortened, so each message keeps its wording
    const QString n = QStringLiteral("商品名称为:") + qv::messageValue(name);
    const qv::RegisterNumbering &numbering = qv::goodsNumbering();
    // Only hand-given numbers are checked here. With automatic numbering the sheet's number may be
    // empty or already in use, since it is not stored.
    if (!numbering.automatic()) {
        if (number.isEmpty())
            throw qv::Refusal(n + QStringLiteral("的商品编号不能为空!"));
        if (qv::importFound(db, kSqlGoodsByNumber, number))
            throw qv::Refusal(QStringLiteral("系统已经存在一个商品编号为:") + qv::messageValue(number)
                              + QStringLiteral("的信息了!"));
        // The number names the goods' picture folder, as in the goods edit window.
        if (!qv::goodsNumberIsSafePath(number))
            throw qv::Refusal(n + QStringLiteral("的商品编号不能含有/或\\,也不能是.或..!"));
    }
    if (name.isEmpty())
        throw qv::Refusal(QStringLiteral("商品编号为:") + qv::messageValue(number) + QStringLiteral("的商品名称不能为空!"));
    // The order of the conditions matters: with the question switched off there is no query, and
    // goods of the same name are imported without asking. Agreeing to the question skips the row;
    // declining it carries on with the import.
    if (duplicateQuestionOn() && qv::importFound(db, kSqlGoodsByName, name)
        && askSkipDuplicate(QStringLiteral("系统已经存在一个商品名称为:") + qv::messageValue(name)
                            + QStringLiteral("的信息了,系统将省略这条商品信息,确定吗?")))
        return false;
    // Drawn only after the name checks, so a row refused or skipped there uses up no number.
    if (numbering.automatic()) {
        const QString sheetNumber = number;
        number = numbering.draw();
        if (number.isEmpty() || !qv::goodsNumberIsSafePath(number))
            throw qv::Refusal(kNumberFailed);
        // For example, sheet number A7 with drawn number 1001 is recorded, while an empty sheet
        // number is not, as nothing the user typed was replaced.
        if (!sheetNumber.isEmpty() && sheetNumber != number)
            m_renumbered.append({sheetNumber, number});
    }

    const QString flmc = v("分类名称");
    QString flbh;
    // A category is optional; a given one must exist, and both its number and its name are stored
    // in the goods row.
    if (!flmc.isEmpty()) {
        bool ok = false;
        flbh = qv::importLookup(db, kSqlCategory, flmc, &ok);
        if (!ok)
            throw qv::Refusal(n + QStringLiteral("的分类名称:") + qv::messageValue(flmc) +
                                QStringLiteral("不存在,请先将此分类名称加到商品分类信息界面中去!"));
    }
    const QString unit = v("库存单位");
    if (unit.isEmpty())
        throw qv::Refusal(n + QStringLiteral("的库存单位不能为空!"));
    if (!qv::importFound(db, kSqlUnit, unit))
        throw qv::Refusal(n + QStringLiteral("的库存单位:") + qv::messageValue(unit) +
                            QStringLiteral("不存在,请先将此库存单位加到商品单位信息界面中去!"));

    QVariantMap values;
    // Each pair gives a sheet title and its column. An empty price cell becomes 0, and the title
    // also goes to amount as the name of the value being read.
    const std::pair<const char *, const char *> prices[] = {{"成本价", "spcbj"}, {"进价", "spjj"},   {"报价", "spbj"},
                                                            {"最低报价", "spzdbj"}, {"批发价", "sppfj"}, {"零售价", "spsj"}};
    for (const auto &[title, col] : prices)
        values.insert(QString::fromLatin1(col),
                      qv::decimalText(amount(v(title), n, QString::fromUtf8(title), cur_sz.dj)));
    const double upper = amount(v("库存上限"), n, QStringLiteral("库存上限"), cur_sz.sl);
    const double lower = amount(v("库存下限"), n, QStringLiteral("库存下限"), cur_sz.sl);
    // An upper limit of 0 means the goods has none.
    if (lower > upper && upper > 0)
        throw qv::Refusal(n + QStringLiteral("的库存下限不能大于库存上限!"));
    const double reasonable = amount(v("合理库存量"), n, QStringLiteral("合理库存量"), cur_sz.sl);

    const QString mrgysbh = v("默认供应商编号");
    QString mrgysmc;
    if (!mrgysbh.isEmpty()) {
        bool ok = false;
        // The stored supplier name is the one found in sp_wldwb, so number and name agree; the
        // sheet's own supplier name is not read in this method.
        mrgysmc = qv::importLookup(db, kSqlSupplier, mrgysbh, &ok);
        if (!ok)
            throw qv::Refusal(n + QStringLiteral("的默认供应商编号:") + qv::messageValue(mrgysbh) +
                                QStringLiteral("不存在,请先将此供应商编号加到往来单位信息界面中去!"));
    }
    // Stays a null value when the cell is empty, unlike the prices, where empty becomes 0. Here 0
    // would be a real discount.
    QVariant spzk;
    const QString discount = v("折扣(0到1)");
    if (!discount.isEmpty()) {
        bool ok = false;
        const double z = qv::parseNumber(discount, &ok);
        if (!ok)
            throw qv::Refusal(n + QStringLiteral("的折扣(0到1)不是小数类型!"));
        if (z < 0)
            throw qv::Refusal(n + QStringLiteral("的折扣(0到1)不能小于零!"));
        // Both ends are allowed, so 0 and 1 pass, while 80 meant as a percentage is refused.
        if (z > 1)
            throw qv::Refusal(n + QStringLiteral("的折扣(0到1)不能大于1!"));
        spzk = qv::decimalText(z); // as typed, not rounded by a mask
    }
    const QString spbdz = qv::importFlag(v("不打折"), n, QStringLiteral("不打折"));
    const QString spbjf = qv::importFlag(v("不积分"), n, QStringLiteral("不积分"));

    values.insert(QStringLiteral("spkcsx"), qv::decimalText(upper));
    values.insert(QStringLiteral("spkcxx"), qv::decimalText(lower));
    values.insert(QStringLiteral("sphlkcl"), qv::decimalText(reasonable));
    values.insert(QStringLiteral("spbh"), number);
    values.insert(QStringLiteral("spmc"), name);
    values.insert(QStringLiteral("spgg"), v("商品规格"));
    values.insert(QStringLiteral("spflbh"), flbh);
    values.insert(QStringLiteral("spflmc"), flmc);
    values.insert(QStringLiteral("spdwmc"), unit);
    values.insert(QStringLiteral("spzk"), spzk);
    values.insert(QStringLiteral("spbdz"), spbdz);
    values.insert(QStringLiteral("spbjf"), spbjf);
    values.insert(QStringLiteral("sptxm"), v("条码"));
    values.insert(QStringLiteral("spms"), v("商品描述"));
    values.insert(QStringLiteral("spbz"), v("备注"));
    values.insert(QStringLiteral("mrgysbh"), mrgysbh);
    values.insert(QStringLiteral("mrgysmc"), mrgysmc);
    values.insert(QStringLiteral("spty"), QStringLiteral("N"));
    values.insert(QStringLiteral("cj_rbh"), cur_user.czybh);
    values.insert(QStringLiteral("cj_rxm"), cur_user.czyxm);
    // Creation and change columns get the same user and time, so a newly imported goods shows no
    // later change.
    values.insert(QStringLiteral("cj_rq"), m_now);
    values.insert(QStringLiteral("xg_rbh"), cur_user.czybh);
    values.insert(QStringLiteral("xg_rxm"), cur_user.czyxm);
    values.insert(QStringLiteral("xg_rq"), m_now);
    const QVariantMap stored = qv::insertRow(db, QStringLiteral("sp_spb"), values);
    // The list gets the row as insertRow returned it, not the map built above.
    qv::showStoredRow(ADOQuery_gd_temp, stored, true);
    return true;
}
