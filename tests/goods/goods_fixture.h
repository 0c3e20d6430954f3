#pragma once
// A logged-in account set for the goods windows: units, a category, partners
// (one disabled), the operator, the number formats and helpers to open the
// goods edit window and make JPEG files.
#include "shell/cur_sz.h"
#include "shell/cur_user.h"
#include "stockdb/attribute_fixture.h"

#include "goods/sp_spadd.h"
#include "platform/dataset/dataset.h"
#include "shell/sp_goods_picture.h"
#include "shell/sp_tssx_public.h"

#include <QBuffer>
#include <QComboBox>
#include <QDir>
#include <QFile>
#include <QImage>
#include <QLineEdit>
#include <QSqlQuery>
#include <QUrl>

/// Picture addresses as anyone with the shared login may store them, and what
/// a double click on one hands to the desktop: a web page's address, or
/// nothing ("").
struct StoredAddressCase {
    const char *stored;
    const char *opened;
};
inline const StoredAddressCase kStoredAddressCases[] = {
    {"http://127.0.0.1:9/a.jpg", "http://127.0.0.1:9/a.jpg"},
    {"HTTPS://example.com/b.png", "https://example.com/b.png"},
    {"www.example.com/c.jpg", "http://www.example.com/c.jpg"}, // read as the picture download reads it
    {"file:///tmp/evil.desktop", ""},
    {"FILE:///tmp/evil.desktop", ""},
    {"file://localhost/tmp/evil.desktop", ""},
    {"/tmp/evil.desktop", ""},
    {"smb://server/share/evil.desktop", ""},
    {"ftp://example.com/c.jpg", ""},
    {"javascript:alert(1)", ""},
    {"mailto:a@example.com", ""},
    {"data:text/html,<b>x</b>", ""},
    {"http:/tmp/evil.desktop", ""}, // no host
};
/// Every scheme the cases name: the desktop sink takes them all.
inline QStringList storedAddressSchemes()
{
    return {QStringLiteral("http"), QStringLiteral("https"), QStringLiteral("file"), QStringLiteral("smb"),
            QStringLiteral("ftp"),  QStringLiteral("javascript"), QStringLiteral("mailto"), QStringLiteral("data")};
}
/// What the desktop must have been handed for kStoredAddressCases, in order.
inline QStringList storedAddressesOpened()
{
    QStringList out;
    for (const StoredAddressCase &c : kStoredAddressCases)
        if (*c.opened)
            out << QString::fromLatin1(c.opened);
    return out;
}
/// `urls` as text, to compare with storedAddressesOpened.
inline QStringList addressTexts(const QList<QUrl> &urls)
{
    QStringList out;
    for (const QUrl &u : urls)
        out << u.toString();
    return out;
}

class GoodsFixture : public AttributeFixture {
protected:
    void SetUp() override
    {
        AttributeFixture::SetUp();
        m_user = cur_user;
        cur_user = {QStringLiteral("00001"), QStringLiteral("张三"), QString()};
        cur_sz.dj = QStringLiteral("0.00");
        cur_sz.sl = QStringLiteral("0.00");
        cur_sz.common = QStringLiteral("0.#####");
        cur_sz.spbh = 1;
        cur_sz.sp_qz = QStringLiteral("SP");
        cur_sz.sp_lshws = 4;
        cur_sz.sptp = 1;
        cur_sz.wz = 0;
        cur_sz.lj = m_home + QStringLiteral("/share/");
        m_chooser = qv::pictureOpenChooser;
        qv::execScript(db(), QStringLiteral(
            "insert into sp_dwb (dwmc) values ('个'), ('箱'), ('KG');"
            "insert into sp_flb (flbh, flmc) values ('00000001', '饮料');"
            "insert into sp_wldwb (wldwbh, wldwmc, ty) values ('G01', '供应商甲', 'N'), ('K01', '客户乙', 'N'),"
            " ('X01', '停用单位', 'Y');"));
    }
    void TearDown() override
    {
        delete win;
        win = nullptr;
        qv::pictureOpenChooser = m_chooser;
        cur_user = m_user;
        AttributeFixture::TearDown();
    }

    /// The items a grid cell's pick-list editor offers, in order.
    static QStringList comboItems(const QComboBox *combo)
    {
        QStringList items;
        for (int i = 0; i < combo->count(); ++i)
            items << combo->itemText(i);
        return items;
    }

    /// Opens the edit window in `mode` over `rows` (nullptr: its own empty set).
    Tsp_spadd_frm *open(const QString &mode, qv::Dataset *rows = nullptr)
    {
        delete win;
        win = new Tsp_spadd_frm;
        sp_spadd_frm = win;
        win->lx = mode;
        win->ADOQuery_gd_temp = rows;
        win->show();
        return win;
    }

    /// The opener's result set over sp_spb, standing on the goods `spbh`.
    qv::Dataset *goodsRows(const QString &spbh = {})
    {
        rows.open(db(), QStringLiteral("select * from sp_spb order by id desc"));
        if (!spbh.isEmpty())
            rows.locate(QStringLiteral("spbh"), {spbh});
        return &rows;
    }

    /// The minimum a new goods needs.
    void fillHeader(const QString &name = QStringLiteral("可乐"))
    {
        win->Edit2->setText(name);
        win->ComboBox1->setCurrentText(QStringLiteral("个"));
    }

    static QByteArray jpeg(int w = 20, int h = 10, QColor c = Qt::red)
    {
        QImage img(w, h, QImage::Format_RGB32);
        img.fill(c);
        QByteArray out;
        QBuffer buf(&out);
        buf.open(QIODevice::WriteOnly);
        img.save(&buf, "JPEG", 90);
        return out;
    }
    QString writeFile(const QString &name, const QByteArray &bytes)
    {
        const QString path = m_home + QLatin1Char('/') + name;
        QFile f(path);
        f.open(QIODevice::WriteOnly);
        f.write(bytes);
        return path;
    }
    QVariant value(const QString &sql, qv::Params params = {}) { return qv::scalar(db(), sql, params); }
    int count(const QString &table)
    {
        return qv::scalar(db(), QStringLiteral("select count(*) from ") + table).toInt();
    }

    Tsp_spadd_frm *win = nullptr;
    qv::Dataset rows;

private:
    Tsp_user m_user;
    std::function<QString(QWidget *)> m_chooser;
};
