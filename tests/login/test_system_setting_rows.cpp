// The keys of sp_szb as rows: each declared once; for every key a saved row
// reaches cur_sz at once and a value back at the default deletes the row; the
// module switches of 系统初始设置 show their default on a fresh account set and
// round-trip through their tick boxes.
#include "login/login_state.h"
#include "login/settings_store.h"
#include "login/sp_xtcssz.h"
#include "login/system_settings.h"
#include "platform/db/db.h"
#include "shell/setting_binder.h"
#include "support/harness.h"

#include <QCheckBox>
#include <QSet>

#include <functional>

namespace {

using namespace qv::login;

struct StoredKeyCase {
    const char *key;
    int sz;
    const char *mc;
    std::function<bool(const Tsp_sz &)> applied; ///< the row reached cur_sz
};

const QList<StoredKeyCase> &storedKeyCases()
{
    static const QList<StoredKeyCase> cases = {
        {"sn", 4, "", [](const Tsp_sz &s) { return s.sl == "0.####" && s.z_sl == "0.0000"; }},
        {"dj", 3, "", [](const Tsp_sz &s) { return s.dj == "0.###" && s.z_dj == "0.000"; }},
        {"ze", 1, "", [](const Tsp_sz &s) { return s.je == "0.#" && s.z_je == "0.0"; }},
        {"bbmc", 0, "多种交易币别", [](const Tsp_sz &s) { return s.bbmc == 0; }},
        {"spfkcstx", 0, "商品负库存时提醒", [](const Tsp_sz &s) { return s.spfkcstx == 0; }},
        {"xsyj", 0, "统计销售业绩", [](const Tsp_sz &s) { return s.xsyj == 0; }},
        {"posxs", 0, "统计POS销售", [](const Tsp_sz &s) { return s.posxs == 0; }},
        {"spcbjsfs", 0, "移动平均法", [](const Tsp_sz &s) { return s.spcbjsfs == "移动平均法"; }},
        {"sptp", 0, "", [](const Tsp_sz &s) { return s.sptp == 0; }},
        {"wz", 2, "", [](const Tsp_sz &s) { return s.wz == 2; }},
        {"lj", 0, "/srv/pictures", [](const Tsp_sz &s) { return s.lj == "/srv/pictures/"; }},
        {"rybh", 0, "RY,4", [](const Tsp_sz &s) { return s.rybh == 0 && s.ry_qz == "RY" && s.ry_lshws == 4; }},
        {"wldwbh", 0, "KH,6", [](const Tsp_sz &s) { return s.wldwbh == 0 && s.wldw_qz == "KH" && s.wldw_lshws == 6; }},
        {"spbh", 0, "SP,3", [](const Tsp_sz &s) { return s.spbh == 0 && s.sp_qz == "SP" && s.sp_lshws == 3; }},
        {"gzbh", 0, "GZ,7", [](const Tsp_sz &s) { return s.gzbh == 0 && s.gz_qz == "GZ" && s.gz_lshws == 7; }},
        {"spxjl", 0, "spxjl_mrxsy:kcxx;spxjl_gqt;",
         [](const Tsp_sz &s) {
             return s.spxjl == 0 && s.spxjl_mrxsy == "kcxx" && s.spxjl_gqt == 0 && s.spxjl_spxx == 1;
         }},
        {"jf", 1, "11110;1", [](const Tsp_sz &s) { return s.jf_kqjfgn_k == "Y"; }},
        {"jf_kyyzf", 1, "111100;1.5", [](const Tsp_sz &s) { return s.jf_kyyzf_k == "Y" && s.jf_kyyzf_je == "1.5"; }},
    };
    return cases;
}

class SystemSettingRows : public qvtest::DbTest {
protected:
    void TearDown() override
    {
        cur_sz = Tsp_sz{};
        DbTest::TearDown();
    }
    QStringList stored() { return qvtest::rowsOf(db(), QStringLiteral("select gjz, sz, mc from sp_szb order by gjz")); }
};

TEST_F(SystemSettingRows, EachKeyIsDeclaredOnceAndEveryKeyHasACase)
{
    QSet<QString> declared, cased;
    for (const SystemSetting &d : systemSettings())
        declared.insert(d.key);
    EXPECT_EQ(declared.size(), systemSettings().size());
    for (const StoredKeyCase &c : storedKeyCases())
        cased.insert(QString::fromLatin1(c.key));
    EXPECT_EQ(cased, declared);
}

TEST_F(SystemSettingRows, ASavedRowReachesCurSzAndTheDefaultDeletesIt)
{
    for (const StoredKeyCase &c : storedKeyCases()) {
        SCOPED_TRACE(c.key);
        const QString key = QString::fromLatin1(c.key);
        const SystemSetting *d = systemSetting(key);
        ASSERT_TRUE(d);
        load_global_settings(db());
        ASSERT_FALSE(c.applied(cur_sz)); // the fresh account set's value differs

        saveGlobalSettings(db(), {{key, c.sz, QString::fromUtf8(c.mc), std::nullopt}});
        EXPECT_EQ(stored(), QStringList{QStringLiteral("%1=%2=%3").arg(key).arg(c.sz).arg(QString::fromUtf8(c.mc))});
        // a switch the menus were built from waits for the restart
        EXPECT_EQ(c.applied(cur_sz), !d->restart);

        // the key's default, as its window would save it
        const GlobalSetting back = d->textValue ? GlobalSetting{key, 0, d->defaultValue, std::nullopt}
                                                : GlobalSetting{key, d->defaultValue.toInt(), QString(), std::nullopt};
        saveGlobalSettings(db(), {back});
        EXPECT_EQ(stored(), QStringList{});
        EXPECT_FALSE(c.applied(cur_sz));
    }
}

// Switches changed at another workstation do not reach this one when it
// saves a setting of its own: they stay as its login loaded them.
TEST_F(SystemSettingRows, ASaveKeepsTheRestartSwitchesOfTheLogin)
{
    load_global_settings(db());
    const Tsp_sz login = cur_sz;
    qv::exec(db(), QStringLiteral("insert into sp_szb (gjz, sz, mc) values ('bbmc', 0, '多种交易币别'),"
                                  " ('xsyj', 0, '统计销售业绩'), ('posxs', 0, '统计POS销售')"));
    saveGlobalSettings(db(), {{QStringLiteral("sn"), 4, QString(), std::nullopt}});
    EXPECT_EQ(cur_sz.sl, "0.####");
    EXPECT_EQ(cur_sz.bbmc, login.bbmc);
    EXPECT_EQ(cur_sz.xsyj, login.xsyj);
    EXPECT_EQ(cur_sz.posxs, login.posxs);
    EXPECT_EQ(login.bbmc + login.xsyj + login.posxs, 3); // the fresh account set's: all on
    load_global_settings(db()); // the restart
    EXPECT_EQ(cur_sz.bbmc + cur_sz.xsyj + cur_sz.posxs, 0);
}

TEST_F(SystemSettingRows, TheModuleSwitchesRoundTripThroughTheirTickBoxes)
{
    int switches = 0;
    for (const SystemSetting &d : systemSettings()) {
        if (!d.box)
            continue;
        ++switches;
        SCOPED_TRACE(d.key.toStdString());
        load_global_settings(db());
        const QString box = d.box->options.value(0).name;
        {
            Tsp_xtcssz_frm w;
            QCheckBox *tick = w.findChild<QCheckBox *>(box);
            ASSERT_TRUE(tick);
            EXPECT_TRUE(tick->isChecked());
            EXPECT_EQ(qv::settingValue(&w, *d.box), d.defaultValue);
            tick->setChecked(false);
            rec().clear();
            w.SpeedButton1Click();
            EXPECT_EQ(rec().texts().value(0), QStringLiteral("数据保存成功!"));
        }
        EXPECT_EQ(stored(), QStringList{QStringLiteral("%1=0=%2").arg(d.key, d.box->caption)});
        // a switch that shapes the menus waits for the restart
        EXPECT_EQ(cur_sz.*(d.number), d.restart ? 1 : 0);
        {
            Tsp_xtcssz_frm w;
            QCheckBox *tick = w.findChild<QCheckBox *>(box);
            EXPECT_FALSE(tick->isChecked());
            tick->setChecked(true);
            w.SpeedButton1Click();
        }
        EXPECT_EQ(stored(), QStringList{});
    }
    EXPECT_EQ(switches, 4);
}

} // namespace
