/*
 * Expands one menu description into a row table, derives the list of actions and a name index from
 * it, and turns an action name into the name of the window it opens. The tables are function-local
 * statics, each built from the one before on first use, so the first look-up by name builds all
 * three. They are const afterwards, which keeps the references and pointers handed out valid. The
 * window rule reads none of them and works on the string alone.
 */
#include "shell/menutable.h"

#include "shell/sp_main_menu.h"

#include <QHash>

namespace qv {

const QList<MenuRow> &mainMenuRows()
{
// Each macro fills the five MenuRow fields in their declared order; #name turns the menu's
// identifier itself into the action string.
#define QV_ROW_A(path, name, caption, kind) {MenuRow::Action, path, #name, caption, ActionKind::kind},
#define QV_ROW_B(path, name) {MenuRow::Binding, path, #name, nullptr, ActionKind::Mdi},
#define QV_ROW_S(path) {MenuRow::Separator, path, nullptr, nullptr, ActionKind::Mdi},
#define QV_ROW_W(path) {MenuRow::WindowMenu, path, nullptr, nullptr, ActionKind::Mdi},
    static const QList<MenuRow> rows = {QV_MAIN_MENU(QV_ROW_A, QV_ROW_B, QV_ROW_S, QV_ROW_W)};
#undef QV_ROW_A
#undef QV_ROW_B
#undef QV_ROW_S
#undef QV_ROW_W
    return rows;
}

const QList<ActionInfo> &mainActions()
{
    static const QList<ActionInfo> actions = [] {
        QList<ActionInfo> out;
        for (const MenuRow &r : mainMenuRows()) {
            if (r.type != MenuRow::Action)
                continue;
            const QString name = QString::fromLatin1(r.action);
            // The category is the part before the first underscore: "cggl_cgjhgl" gives "cggl". A
            // name without one is its own category.
            out.append({name, QString::fromUtf8(r.caption), name.section(QLatin1Char('_'), 0, 0), r.kind});
        }
        return out;
    }();
    return actions;
}

const ActionInfo *findMainAction(const QString &name)
{
    static const QHash<QString, qsizetype> index = [] {
        QHash<QString, qsizetype> h;
        const QList<ActionInfo> &all = mainActions();
        // Positions are stored, not copies, so the result points into the static list; of two
        // equal names the later would win.
        for (qsizetype i = 0; i < all.size(); ++i)
            h.insert(all.at(i).name, i);
        return h;
    }();
    const auto it = index.constFind(name);
    return it == index.constEnd() ? nullptr : &mainActions().at(*it);
}

QString windowClassFor(const QString &action)
{
    // The registers whose action ends in "xx", and three named apart.
    static const QHash<QString, QString> named = {
        {QStringLiteral("jcxx_ryxx"), QStringLiteral("ry")},     {QStringLiteral("jcxx_bmxx"), QStringLiteral("bm")},
        {QStringLiteral("jcxx_wldwxx"), QStringLiteral("wldw")}, {QStringLiteral("jcxx_dqxx"), QStringLiteral("dq")},
        {QStringLiteral("jcxx_hyxx"), QStringLiteral("hy")},     {QStringLiteral("jcxx_spxx"), QStringLiteral("sp")},
        {QStringLiteral("jcxx_spflxx"), QStringLiteral("fl")},   {QStringLiteral("jcxx_spdwxx"), QStringLiteral("dw")},
        {QStringLiteral("jcxx_ckxx"), QStringLiteral("ck")},     {QStringLiteral("kcgl_spgzb"), QStringLiteral("spgz")},
        {QStringLiteral("xsgl_jflslsb"), QStringLiteral("jflsls")}, {QStringLiteral("xsgl_khczgl"), QStringLiteral("khcz")},
    };
    // Stock document kinds whose detail and summary reports drop the final "b".
    static const QStringList stockKinds = {
        QStringLiteral("kctz"), QStringLiteral("lyd"),   QStringLiteral("lyghd"), QStringLiteral("lld"),
        QStringLiteral("llghd"), QStringLiteral("jrd"),  QStringLiteral("jrghd"), QStringLiteral("jcd"),
        QStringLiteral("jcghd"), QStringLiteral("zsd"),  QStringLiteral("hzd"),   QStringLiteral("wfjgrk"),
        QStringLiteral("wfjgck"), QStringLiteral("zzycx"), QStringLiteral("sprk"), QStringLiteral("spck"),
        QStringLiteral("scrk"), QStringLiteral("sppd")};

    QString x = named.value(action);
    if (x.isEmpty()) {
        const qsizetype us = action.indexOf(QLatin1Char('_'));
        // Only the first prefix goes; a name without an underscore is used whole.
        x = us < 0 ? action : action.mid(us + 1);
        // An action "kcgl_lydmxb" leaves "lydmxb", whose kind "lyd" is listed, so the window is
        // "Tsp_lydmx_frm". An unlisted kind keeps its "b".
        if (x.endsWith(QLatin1String("mxb")) || x.endsWith(QLatin1String("hzb"))) {
            const QString kind = x.left(x.size() - 3);
            if (stockKinds.contains(kind))
                x.chop(1);
        }
    }
    return QStringLiteral("Tsp_") + x + QStringLiteral("_frm");
}

QString windowInstanceFor(const QString &action) { return windowClassFor(action).mid(1); }

} // namespace qv
