// Every kind of register picker answers the window that opened it: a choice
// comes back as the picker's record, a cancel as nothing, and two windows
// with their pickers open at once each get their own choice.
#include "registers_fixture.h"

#include "partners/sp_ry.h"
#include "partners/sp_wldw.h"
#include "registers/sp_bm.h"
#include "registers/sp_ck.h"
#include "registers/sp_hydj.h"
#include "registers/sp_wldwfl.h"
#include "registers/sp_zffs.h"
#include "shell/pickers.h"

#include <QRadioButton>

#include <map>
#include <optional>

namespace {

/// How one kind of picker is driven: `pick` opens a fresh picker of the kind
/// for `owner` through qv::pick and renders its answer as text; `choose`
/// makes the choice of `row` in the shown picker.
struct PickerKind {
    const char *what;
    const char *seed;
    QString first, second;         ///< the rows the two windows choose
    QString firstText, secondText; ///< what their callers receive
    std::function<std::optional<QString>(QWidget *owner)> pick;
    std::function<void(QDialog *, const QString &row)> choose;
};

template <class Picker>
std::function<std::optional<QString>(QWidget *)> pickAs(std::function<QString(const typename Picker::Answer &)> text)
{
    return [text](QWidget *owner) -> std::optional<QString> {
        Picker *instance = nullptr;
        const auto answer = qv::pick(instance, owner);
        delete instance;
        if (!answer)
            return std::nullopt;
        return text(*answer);
    };
}

/// Chooses the row whose `column` holds `row` in a flat or browser picker.
template <class Picker> std::function<void(QDialog *, const QString &)> chooseRow(const QString &column)
{
    return [column](QDialog *d, const QString &row) {
        auto *p = qobject_cast<Picker *>(d);
        ASSERT_NE(p, nullptr);
        ASSERT_TRUE(p->frame()->ADOQuery1.locate(column, {row})) << row.toStdString();
        p->SpeedButton10Click();
    };
}

template <class Picker> std::function<void(QDialog *, const QString &)> chooseNode()
{
    return [](QDialog *d, const QString &code) {
        auto *p = qobject_cast<Picker *>(d);
        ASSERT_NE(p, nullptr);
        ASSERT_TRUE(p->frame()->selectCode(code)) << code.toStdString();
        p->SpeedButton6Click();
    };
}

std::function<void(QDialog *, const QString &)> tickName(const QString &column)
{
    return [column](QDialog *d, const QString &name) {
        auto *p = qobject_cast<qv::FlatChooser *>(d);
        ASSERT_NE(p, nullptr);
        p->SpeedButton4Click();
        ASSERT_TRUE(p->ClientDataSet1.locate(column, {name})) << name.toStdString();
        p->ClientDataSet1.setValue(QStringLiteral("checkbox"), true);
        p->include->setChecked(true);
        p->SpeedButton1Click();
    };
}

const PickerKind kPickerKinds[] = {
    {"flat register, one name", "insert into sp_zffsb (zffs) values ('现金'), ('刷卡')", "现金", "刷卡", "现金", "刷卡",
     pickAs<Tsp_zffsselect_frm>([](const Tsp_zffs &r) { return r.zffs; }), chooseRow<Tsp_zffsselect_frm>("zffs")},
    {"flat register, code and name", "insert into sp_ckb (ckbh, ckmc) values ('CK0001', '一号库'), ('CK0002', '二号库')",
     "一号库", "二号库", "CK0001/一号库", "CK0002/二号库",
     pickAs<Tsp_ckselect_frm>([](const Tsp_ck &r) { return r.ckbh + '/' + r.ckmc; }), chooseRow<Tsp_ckselect_frm>("ckmc")},
    {"flat register with a formatted column", "insert into sp_hydjb (hydj, zk) values ('金卡', 0.85), ('银卡', null)",
     "金卡", "银卡", "金卡/0.85", "银卡/",
     pickAs<Tsp_hydjselect_frm>([](const Tsp_hydj &r) { return r.hydj + '/' + r.zk; }),
     chooseRow<Tsp_hydjselect_frm>("hydj")},
    {"tree register", "insert into sp_bmb (bmbh, bmmc) values ('00000001', '销售部'), ('000000010001', '门店')",
     "000000010001", "0000", "000000010001/门店", "/",
     pickAs<Tsp_bmselect_frm>([](const Tsp_bm &r) { return r.bmbh + '/' + r.bmmc; }), chooseNode<Tsp_bmselect_frm>()},
    {"tree register of partner categories", "insert into sp_wldwflb (flbh, flmc) values ('00000001', '零售'), ('00000002', '批发')",
     "00000002", "00000001", "00000002/批发", "00000001/零售",
     pickAs<Tsp_wldwflselect_frm>([](const Twldw_fl &r) { return r.flbh + '/' + r.flmc; }),
     chooseNode<Tsp_wldwflselect_frm>()},
    {"partners", "insert into sp_wldwb (wldwbh, wldwmc, zk) values ('K1', '甲', 0.9), ('K2', '乙', null)", "K2", "K1",
     "K2/乙/", "K1/甲/0.9",
     pickAs<Tsp_wldwselect_frm>([](const Twldw &r) { return r.wldwbh + '/' + r.wldwmc + '/' + r.zk; }),
     chooseRow<Tsp_wldwselect_frm>("wldwbh")},
    {"staff", "insert into sp_ryb (rybh, ryxm, ryty) values ('R01', '李四', 'N'), ('R02', '王五', 'N')", "R01", "R02",
     "R01/李四", "R02/王五", pickAs<Tsp_ryselect_frm>([](const Tsp_ry &r) { return r.rybh + '/' + r.ryxm; }),
     chooseRow<Tsp_ryselect_frm>("rybh")},
    {"multi-choice chooser", "insert into sp_ckb (ckbh, ckmc) values ('CK0001', '一号库'), ('CK0002', '二号库')",
     "二号库", "一号库", "/二号库/", "/一号库/", pickAs<Tsp_find_ck_select_frm>([](const QString &r) { return r; }),
     tickName("ckmc")},
};

class RegisterPickers : public RegisterTest, public ::testing::WithParamInterface<PickerKind> {
protected:
    /// The script of each picker's modal showing, by the window it was opened for.
    void scriptFor(QWidget *owner, std::function<int(QDialog *)> script) { m_scripts[owner] = std::move(script); }
    void SetUp() override
    {
        RegisterTest::SetUp();
        rec().onModal = [this](QDialog *d) {
            const auto it = m_scripts.find(d->parentWidget());
            EXPECT_NE(it, m_scripts.end()) << "a picker shown for an unknown window";
            return it == m_scripts.end() ? 0 : it->second(d);
        };
    }

private:
    std::map<QWidget *, std::function<int(QDialog *)>> m_scripts;
};

TEST_P(RegisterPickers, AnswerTheirOwnWindow)
{
    const PickerKind &k = GetParam();
    run(QString::fromUtf8(k.seed));
    QWidget first, second;

    // a cancel answers nothing
    scriptFor(&first, [](QDialog *) { return 0; });
    EXPECT_EQ(k.pick(&first), std::nullopt);

    // the second window's picker opens and answers while the first's is shown
    std::optional<QString> secondAnswer;
    scriptFor(&first, [&](QDialog *d) {
        secondAnswer = k.pick(&second);
        k.choose(d, k.first);
        return d->result();
    });
    scriptFor(&second, [&](QDialog *d) {
        k.choose(d, k.second);
        return d->result();
    });
    EXPECT_EQ(k.pick(&first), k.firstText);
    EXPECT_EQ(secondAnswer, k.secondText);
    EXPECT_TRUE(rec().texts().isEmpty()) << rec().texts().join('|').toStdString();
}

INSTANTIATE_TEST_SUITE_P(Kinds, RegisterPickers, ::testing::ValuesIn(kPickerKinds),
                         [](const ::testing::TestParamInfo<PickerKind> &info) {
                             return std::to_string(info.index);
                         });

} // namespace
