// The POS settings as rows: each key declared once across page 初始设置 and
// the two button-size dialogs, and for every row a fresh account set shows its
// default, a changed value is stored under its key and shown again, and the
// default deletes the row again (the sizes keep theirs).
#include "support/admin_fixture.h"

#include "pos/sp_qbpossz.h"
#include "shell/setting_binder.h"

#include <QCheckBox>
#include <QSet>

#include <functional>
#include <memory>

namespace {

struct PosSettingsWindow {
    const char *name;
    QList<qv::SettingRow> rows;
    std::function<std::unique_ptr<QDialog>()> open; ///< built and loaded
    std::function<void(QDialog *)> save;
};

QList<PosSettingsWindow> posSettingsWindows()
{
    const auto sizes = [](Tsp_qbpossz_andx_frm::Kind kind, const char *name) {
        return PosSettingsWindow{name, Tsp_qbpossz_andx_frm::rows(kind),
                                 [kind] {
                                     auto w = std::make_unique<Tsp_qbpossz_andx_frm>(kind);
                                     EXPECT_TRUE(w->load());
                                     return std::unique_ptr<QDialog>(std::move(w));
                                 },
                                 [](QDialog *w) { static_cast<Tsp_qbpossz_andx_frm *>(w)->SpeedButton1Click(); }};
    };
    return {
        {"初始设置", Tsp_qbpossz_frm::rows(),
         [] {
             auto w = std::make_unique<Tsp_qbpossz_frm>();
             w->FormShow();
             return std::unique_ptr<QDialog>(std::move(w));
         },
         [](QDialog *w) { static_cast<Tsp_qbpossz_frm *>(w)->SpeedButton10Click(); }},
        sizes(Tsp_qbpossz_andx_frm::Buttons, "按钮大小"),
        sizes(Tsp_qbpossz_andx_frm::PaymentTypes, "收款类别大小"),
    };
}

// What a missing row shows: the discount's first rule, else the row's default.
QString shownByDefault(const qv::SettingRow &r)
{
    return r.kind == qv::SettingKind::Discount ? r.options.value(0).code : r.defaultValue;
}

// A value other than the default that the row's widgets can show: the last
// option (the discount's uniform rule would want its rate too).
QString changedValue(const qv::SettingRow &r)
{
    switch (r.kind) {
    case qv::SettingKind::Quantity:
        return QStringLiteral("3");
    case qv::SettingKind::Whole:
        return QString::number((r.minimum + r.maximum) / 2);
    default:
        if (!r.options.isEmpty() && r.options.last().code != shownByDefault(r))
            return r.options.last().code;
        return r.options.value(0).code;
    }
}

class PosSettingRowsTest : public qvtest::AdminDbTest {
protected:
    /// sz of the stored row of `item`, or nothing.
    std::optional<QString> stored(const QString &item)
    {
        const QStringList found = qvtest::rowsOf(db(), QStringLiteral("select sz from sp_pos_kdszb where gjz = :k"),
                                                 {{"k", QStringLiteral("pos_") + item}});
        if (found.isEmpty())
            return std::nullopt;
        return found.first();
    }
};

TEST_F(PosSettingRowsTest, EachKeyIsDeclaredOnce)
{
    QSet<QString> items;
    int count = 0;
    for (const PosSettingsWindow &w : posSettingsWindows())
        for (const qv::SettingRow &r : w.rows) {
            items.insert(r.item);
            ++count;
        }
    EXPECT_EQ(items.size(), count);
    EXPECT_GE(count, 11);
}

TEST_F(PosSettingRowsTest, EveryRowShowsItsDefaultRoundTripsAndDropsItsRowAtTheDefault)
{
    for (const PosSettingsWindow &win : posSettingsWindows()) {
        for (const qv::SettingRow &r : win.rows) {
            SCOPED_TRACE(std::string(win.name) + " " + r.item.toStdString());
            run(QStringLiteral("delete from sp_pos_kdszb where gjz like 'pos!_%' escape '!'"));
            const QString changed = changedValue(r);
            ASSERT_FALSE(changed.isEmpty());
            ASSERT_NE(changed, shownByDefault(r));
            {
                auto w = win.open();
                EXPECT_EQ(qv::settingValue(w.get(), r), shownByDefault(r));
                if (r.kind == qv::SettingKind::Discount) {
                    EXPECT_FALSE(w->findChild<QCheckBox *>(QStringLiteral("CheckBox33"))->isChecked());
                }
                qv::showSettingValue(w.get(), r, changed);
                rec().clear();
                win.save(w.get());
                EXPECT_EQ(rec().texts().size(), 1) << rec().texts().join(QLatin1Char('|')).toStdString();
            }
            EXPECT_EQ(stored(r.item), std::optional<QString>(changed));
            {
                auto w = win.open();
                EXPECT_EQ(qv::settingValue(w.get(), r), changed);
                qv::showSettingValue(w.get(), r, shownByDefault(r));
                win.save(w.get());
            }
            // the sizes are written whatever they are; every other row goes
            const bool sizeRow = r.kind == qv::SettingKind::Whole;
            EXPECT_EQ(stored(r.item), sizeRow ? std::optional<QString>(r.defaultValue) : std::nullopt);
        }
    }
}

TEST_F(PosSettingRowsTest, TheRangesRefuseWithTheirTexts)
{
    struct Case {
        const char *item, *typed, *message;
    };
    const Case cases[] = {
        {"sl", "x", "您输入的不是小数类型的默认数量!"},
        {"sl", "1000001", "输入的默认数量太大了!"},
        {"sl", "-1000001", "输入的默认数量太小了!"},
        {"ansz_w", "", "按钮长度不能为空!"},
        {"ansz_w", "24", "按钮长度不能小于25!"},
        {"ansz_h", "301", "按钮宽度不能大于300!"},
        {"sklb_h", "1.5", "您输入的不是整数类型的按钮宽度!"},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.message);
        bool found = false;
        for (const PosSettingsWindow &win : posSettingsWindows())
            for (const qv::SettingRow &r : win.rows) {
                if (r.item != QLatin1String(c.item))
                    continue;
                found = true;
                auto w = win.open();
                qv::showSettingValue(w.get(), r, QString::fromUtf8(c.typed));
                rec().clear();
                win.save(w.get());
                EXPECT_EQ(rec().texts(), QStringList{QString::fromUtf8(c.message)});
            }
        EXPECT_TRUE(found);
    }
    EXPECT_EQ(qvtest::rowsOf(db(), QStringLiteral("select gjz from sp_pos_kdszb where gjz like 'pos!_%' escape '!'")),
              QStringList{});
}

} // namespace
