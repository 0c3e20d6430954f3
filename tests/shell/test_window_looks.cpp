// Looks that hold across windows: every password box shows one "*" per
// character; every settings window captions the read-only names beside its
// numbers; every document line import shows its note on grey and its
// buttons flat.
#include "documents/doc_family_descriptor.h"
#include "documents/doc_import.h"
#include "documents/doc_settings_dialog.h"
#include "login/sp_mmsrjm.h"
#include "login/sp_mmxg.h"
#include "login/sp_mmxg03.h"
#include "login/sp_server.h"
#include "login/sp_userenter.h"
#include "messaging/send_settings_dialog.h"
#include "pos/sp_posxs_czydl.h"
#include "pos/sp_posxs_sp.h"
#include "support/admin_fixture.h"
#include "support/ui.h"

#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QTest>
#include <QToolButton>

#include <functional>
#include <memory>

// Checks widget properties, not pictures, on windows built one at a time. The password test makes
// its windows from a fixed table. The other two first call qv_register_all_windows(), then walk
// qv::docs::registeredFamilies(), taking a family's own dialog maker where it has one and
// otherwise building the common dialog from the family's data. Both walks skip families that have
// no such dialog, so each counts what it checked and ends by requiring a minimum; without that, a
// walk that found nothing would pass.
void qv_register_all_windows();

namespace {

class WindowLooks : public qvtest::AdminDbTest {};

TEST_F(WindowLooks, PasswordBoxesShowAStarPerCharacter)
{
    struct Window {
        const char *name;
        std::function<QWidget *()> make;
        QStringList boxes; ///< its password boxes
    };
    const Window windows[] = {
        {"connection", [] { return new Tsp_server_frm; }, {"Edit1", "Edit4"}},
        {"login", [] { return new Tsp_userenter_frm; }, {"password_EDT"}},
        {"own password", [] { return new Tsp_mmxg_frm; }, {"Edit1", "Edit3", "Edit2"}},
        {"another's password", [] { return new Tsp_mmxg03_frm; }, {"Edit3", "Edit2"}},
        {"new operator's password", [] { return new Tsp_mmsrjm_frm; }, {"Edit1", "Edit2"}},
        {"counter operator", [] { return new Tsp_posxs_czydl_frm; }, {"Edit2"}},
        {"lock screen", [] { return new Tsp_posxs_sp_frm; }, {"Edit1"}},
        {"order mail settings",
         [] { return new qv::messaging::SendSettingsDialog(*qv::messaging::sendSettingsForm(QStringLiteral("cgddgl_fyj"))); },
         {"Edit2"}},
        {"shipment SMS settings",
         [] { return new qv::messaging::SendSettingsDialog(*qv::messaging::sendSettingsForm(QStringLiteral("xschgl_fdx"))); },
         {"Edit2"}},
    };
    for (const Window &w : windows) {
        SCOPED_TRACE(w.name);
        std::unique_ptr<QWidget> window(w.make());
        window->show();
        // Gathered by echo mode, not from the table, so a password box the table lacks fails just
        // as a listed box in plain text does.
        QStringList found;
        for (QLineEdit *e : window->findChildren<QLineEdit *>())
            if (e->echoMode() == QLineEdit::Password)
                found << e->objectName();
        // findChildren() follows the object tree while the table has an order of its own (Edit1,
        // Edit3, Edit2 for the own password), so both lists are sorted before they are compared.
        found.sort();
        QStringList expected = w.boxes;
        expected.sort();
        EXPECT_EQ(found, expected);
        for (const QString &name : w.boxes) {
            auto *e = window->findChild<QLineEdit *>(name);
            ASSERT_NE(e, nullptr) << name.toStdString();
            // Three characters but five bytes in UTF-8, so three stars show that the mask counts
            // characters, not bytes.
            e->setText(QStringLiteral("a1你"));
            EXPECT_EQ(e->displayText(), QStringLiteral("***")) << name.toStdString();
        }
    }
}

// The read-only staff and partner names of every family's settings window
// stand under their captions (the caption's buddy is the box).
TEST_F(WindowLooks, SettingsNameBoxesCarryTheirCaptions)
{
    qv_register_all_windows();
    const QList<const qv::docs::DocFamily *> families = qv::docs::registeredFamilies();
    ASSERT_GE(families.size(), 20);
    int named = 0;
    for (const qv::docs::DocFamily *f : families) {
        // A family with its own maker may leave settings.rows empty, which is why the rows below
        // are read from the finished dialog's config().
        if (f->settings.rows.isEmpty() && !f->makeSettingsDialog)
            continue;
        SCOPED_TRACE(f->kind.code.toStdString());
        std::unique_ptr<qv::docs::DocSettingsDialog> d(f->makeSettingsDialog ? f->makeSettingsDialog(nullptr)
                                                                             : new qv::docs::DocSettingsDialog(*f));
        for (const qv::docs::DocSettingsRow &r : d->config().rows) {
            if (r.nameBox.isEmpty())
                continue;
            auto *box = d->findChild<QLineEdit *>(r.nameBox);
            ASSERT_NE(box, nullptr) << r.nameBox.toStdString();
            QString caption;
            // A label knows its buddy but a line edit has no link back, so the labels are
            // searched. With no label for the box the caption stays empty and the comparison
            // fails.
            for (QLabel *l : d->findChildren<QLabel *>())
                if (l->buddy() == box)
                    caption = l->text();
            // Other rows swap the last two characters of their label for 名称: a label 客户编号 would
            // give 客户名称.
            const QString expected = r.kind == qv::SettingKind::Staff ? QStringLiteral("经办人姓名")
                                                                       : r.label.chopped(2) + QStringLiteral("名称");
            EXPECT_EQ(caption, expected) << r.nameBox.toStdString();
            EXPECT_TRUE(box->isReadOnly());
            ++named;
        }
    }
    EXPECT_GT(named, 20);
}

// Every document line import: the note on the dialog's grey, ▼, 确定 and 退出 flat.
TEST_F(WindowLooks, LineImportsShowTheirNoteOnGreyAndFlatButtons)
{
    qv_register_all_windows();
    int seen = 0;
    for (const qv::docs::DocFamily *f : qv::docs::registeredFamilies()) {
        if (!f->makeImportDialog && f->import.windowName.isEmpty())
            continue;
        SCOPED_TRACE(f->kind.code.toStdString());
        // Held as a plain QDialog because a family's maker may return another class; the cast
        // below then gives null and the family is left out of the count.
        std::unique_ptr<QDialog> made(f->makeImportDialog ? f->makeImportDialog(nullptr)
                                                          : new qv::docs::DocImportDialog(f->import));
        auto *d = qobject_cast<qv::docs::DocImportDialog *>(made.get());
        if (!d)
            continue; // an import of its own kind (the settlement imports)
        // The grey comes from the dialog's own palette, so no shade is fixed here. The check
        // against white keeps a white note on a white dialog from passing as equal.
        const QColor grey = d->palette().color(QPalette::Window);
        EXPECT_EQ(d->Memo1->palette().color(QPalette::Base), grey);
        EXPECT_NE(grey, QColor(Qt::white));
        EXPECT_TRUE(d->Memo1->isReadOnly());
        // autoRaise is Qt's flag for a tool button whose raised frame appears only under the
        // mouse.
        for (QToolButton *b : {d->SpeedButton4, d->SpeedButton1, d->SpeedButton2})
            EXPECT_TRUE(b->autoRaise()) << b->objectName().toStdString();
        ++seen;
    }
    EXPECT_GE(seen, 10);
}

} // namespace
