/*
 * Builds the settings dialog of a document family from the rows in m_config and saves what the
 * user enters. The constructor creates the controls and gives each the object name its row holds;
 * the other methods find them again by that name, so a row and its widgets are tied by names
 * alone. The first show runs FormShow, which puts every control at its default and then lays the
 * stored settings over it. 确定 runs validate, gathers one DocSettingWrite per row and writes them
 * all in one transaction. A department box shows a name, so its number is kept beside it in
 * m_codes, by item.
 */
#include "documents/doc_settings_dialog.h"
#include "platform/ui/child_links.h"
#include "platform/ui/bare_dialog.h"

#include "partners/sp_ry.h"
#include "partners/sp_wldw.h"
#include "platform/core/format.h"
#include "platform/core/messages.h"
#include "platform/db/db.h"
#include "platform/db/lock_wait.h"
#include "platform/grid/datagrid.h"
#include "platform/ui/aqua_box.h"
#include "platform/ui/combo_drop_down.h"
#include "registers/sp_bm.h"
#include "shell/cur_sz.h"
#include "shell/dialog_keys.h"
#include "shell/handler_guard.h"
#include "shell/pickers.h"
#include "shell/help_window.h"
#include "shell/setting_binder.h"
#include "shell/query_helpers.h"
#include "shell/sp_doc_settings.h"

#include <QCheckBox>
#include <QComboBox>
#include <QGridLayout>
#include <QGuiApplication>
#include <QHBoxLayout>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QRadioButton>
#include <QScreen>
#include <QSqlQuery>
#include <QToolButton>
#include <QVBoxLayout>

#include <algorithm>

namespace qv::docs {

namespace {

// Asks for the number as well as the name, so that FormShow fills m_codes from the register and
// not from the stored setting.
const QString kSqlDepartment = QStringLiteral("select bmbh, bmmc from sp_bmb where bmbh = :v limit 1");

QString flag(bool on) { return on ? QStringLiteral("Y") : QStringLiteral("N"); }

// Fills the list from the first column of the query. The old entries go before the query runs, so
// a failing query leaves the list empty. Adding to an empty combo selects its first entry; the
// index is therefore reset at the end, or that entry would look like a chosen default.
void fillCombo(QComboBox *box, const QString &sql)
{
    box->clear();
    QSqlQuery q = qv::exec(conn(), sql);
    while (q.next())
        box->addItem(q.value(0).toString());
    box->setCurrentIndex(-1);
    box->setEditText(QString());
}

// The entries as validate hands them to checkListItem, so a typed text is checked against the list
// loaded at show time without another query.
QStringList items(const QComboBox *box)
{
    QStringList out;
    for (int i = 0; i < box->count(); ++i)
        out << box->itemText(i);
    return out;
}

// Splits the rows between two builders: a kind answering true gets its box from the constructor
// inside 默认项, the others go to buildSettingWidget and may bring a group of their own. A new kind
// falls to the second way unless it is added here.
bool hasDefaultBox(SettingKind kind)
{
    switch (kind) {
    case SettingKind::Staff:
    case SettingKind::Partner:
    case SettingKind::Department:
    case SettingKind::Register:
    case SettingKind::Rate:
    case SettingKind::Quantity:
        return true;
    default:
        return false;
    }
}

/// The rows with a box in 默认项, in the order the group shows them: who and
/// where (staff, department, warehouses, partner), then the quantity, then the
/// rest (tax rate, the registers with a required box), each part in row order;
/// a row naming another in `shownAfter` then moves right behind it.
QList<const DocSettingsRow *> defaultsOrder(const QList<DocSettingsRow> &rows)
{
    // Only the first quantity row is taken out of the row order; a further one would stay where it
    // stands.
    const auto quantity = std::find_if(rows.cbegin(), rows.cend(),
                                       [](const DocSettingsRow &r) { return r.kind == SettingKind::Quantity; });
    QList<const DocSettingsRow *> out;
    for (auto it = rows.cbegin(); it != rows.cend(); ++it) {
        if (!hasDefaultBox(it->kind) || it == quantity)
            continue;
        // The quantity goes in right before the first of these rows. Rows Staff, Rate, Quantity,
        // Register with a required box come out as Staff, Quantity, Rate, Register: Rate pulls the
        // quantity in ahead of itself, and the quantity's own turn is skipped.
        const bool rest =
            it->kind == SettingKind::Rate || (it->kind == SettingKind::Register && !it->requiredName.isEmpty());
        if (rest && quantity != rows.cend() && !out.contains(&*quantity))
            out << &*quantity;
        out << &*it;
    }
    // No row of the last part was met, so the quantity closes the list.
    if (quantity != rows.cend() && !out.contains(&*quantity))
        out << &*quantity;
    // A second pass, because the anchor may stand later in the rows than the row naming it. When
    // two rows name the same anchor, the later one ends up directly behind it, ahead of the
    // earlier. The result points into `rows`, which must outlive it unchanged.
    for (const DocSettingsRow &r : rows) {
        if (r.shownAfter.isEmpty() || !out.contains(&r))
            continue;
        // An anchor that has no box in this group leaves the row where it is.
        const auto anchor =
            std::find_if(out.cbegin(), out.cend(), [&r](const DocSettingsRow *o) { return o->item == r.shownAfter; });
        if (anchor == out.cend())
            continue;
        // The pointer is copied before the removal, which makes the iterator useless, and its
        // index is taken afterwards because it may have shifted. With A, B, C and C shown after A:
        // removing C gives A, B, and inserting at 0 + 1 gives A, C, B.
        const DocSettingsRow *after = *anchor;
        out.removeOne(&r);
        out.insert(out.indexOf(after) + 1, &r);
    }
    return out;
}

/// Stacks the groups top to bottom, in the order made (their tab order);
/// groups too tall together for the screen go into two columns, the first
/// groups on the left, so the buttons below them stay on the screen.
void placeGroups(QVBoxLayout *root, const QList<QWidget *> &groups)
{
    // Without a screen there is no limit, and the groups stay in one column.
    const QScreen *screen = QGuiApplication::primaryScreen();
    // the caption, the buttons and the margins
    const int room = screen ? screen->availableGeometry().height() - 120 : QWIDGETSIZE_MAX;
    const int spacing = qMax(0, root->spacing());
    int total = 0;
    // isHidden() is true only for a group hidden explicitly. isVisible() would not do here: the
    // dialog is still being built, so it is false for every group.
    for (const QWidget *g : groups)
        if (!g->isHidden())
            total += g->sizeHint().height() + spacing;
    if (total <= room) {
        for (QWidget *g : groups)
            root->addWidget(g);
        return;
    }
    auto *columns = new QHBoxLayout;
    auto *left = new QVBoxLayout, *right = new QVBoxLayout;
    int height = 0;
    // A group goes left while the height placed before it is under half the total. Heights 300,
    // 200 and 400 make 900: the first (0) and second (300) are under 450 and go left, the third
    // (500) goes right. The height never shrinks, so after the first group on the right none
    // returns to the left.
    for (QWidget *g : groups) {
        const bool first = height < total / 2;
        (first ? left : right)->addWidget(g);
        if (!g->isHidden())
            height += g->sizeHint().height() + spacing;
    }
    // The stretches take up the spare height of the shorter column, so its groups stay at the top
    // instead of spreading out.
    left->addStretch();
    right->addStretch();
    columns->addLayout(left);
    columns->addLayout(right);
    root->addLayout(columns);
}

} // namespace

// Only builds the controls; their values come with the first show. The order of the steps counts:
// widgets are made in the order Tab should visit them, and empty groups are hidden before
// placeGroups measures them.
DocSettingsDialog::DocSettingsDialog(const DocSettingsConfig &config, QWidget *parent)
    : QDialog(parent), m_config(config)
{
    qv::setDialogBorder(this, qv::DialogBorder::CloseOnly);
    setWindowTitle(QStringLiteral("设置"));
    qv::help::setWindowTopic(this, config.helpTopic); // 帮助 and F1
    auto *root = new QVBoxLayout(this);

    auto *requiredGroup = named(new QGroupBox(QStringLiteral("必填项"), this), QStringLiteral("GroupBox1"));
    auto *required = new QGridLayout(requiredGroup);
    auto *defaultsGroup = named(new QGroupBox(QStringLiteral("默认项"), this), QStringLiteral("GroupBox3"));
    auto *defaults = new QGridLayout(defaultsGroup);
    QList<QWidget *> groups{requiredGroup, defaultsGroup};
    int requiredCount = 0, defaultRow = 0;

    // created group by group, top to bottom: the tab order follows
    for (const DocSettingsRow &r : std::as_const(m_config.rows))
        if (!r.requiredName.isEmpty()) {
            auto *requiredBox = named(new QCheckBox(r.requiredCaption, requiredGroup), r.requiredName);
            required->addWidget(requiredBox, requiredCount / 4, requiredCount % 4);
            ++requiredCount;
        }
    for (const DocSettingsRow *row : defaultsOrder(m_config.rows)) {
        const DocSettingsRow &r = *row;
        QWidget *box = nullptr;
        if (r.kind == SettingKind::Register) {
            auto *c = named(new QComboBox(defaultsGroup), r.widget);
            c->setEditable(true);
            c->setInsertPolicy(QComboBox::NoInsert);
            if (m_config.comboDropDownRows > 0)
                qv::dropDownOnTyping(c, m_config.comboDropDownRows);
            box = c;
        } else {
            auto *e = named(new QLineEdit(defaultsGroup), r.widget);
            // The department box shows the name while the save writes the number from m_codes.
            // Typing in it would part the two, so only the picker changes it.
            e->setReadOnly(r.kind == SettingKind::Department);
            box = e;
            if (r.kind == SettingKind::Staff || r.kind == SettingKind::Partner) {
                // The handler holds the item rather than the row; nameLookUp finds the row by it
                // on each call.
                const QString item = r.item;
                connect(e, &QLineEdit::editingFinished, this, [this, item] { nameLookUp(item); });
            }
        }
        auto *label = new QLabel(r.label, defaultsGroup);
        if (!r.labelName.isEmpty())
            label->setObjectName(r.labelName);
        defaults->addWidget(label, defaultRow, 0);
        defaults->addWidget(box, defaultRow, 1);
        if (!r.pickerName.isEmpty()) {
            QToolButton *b = toolButton(defaultsGroup, r.pickerName, QStringLiteral("▼"));
            b->setToolTip(QStringLiteral("选择"));
            const QString item = r.item;
            connect(b, &QToolButton::clicked, this, [this, item] { pickerClick(item); });
            defaults->addWidget(b, defaultRow, 2);
        }
        if (!r.nameBox.isEmpty()) {
            // the picked staff's or partner's name: read-only on aqua, under its caption
            auto *name = qv::aquaBox(named(new QLineEdit(defaultsGroup), r.nameBox));
            auto *caption = new QLabel(r.nameLabel, defaultsGroup);
            caption->setBuddy(name);
            defaults->addWidget(caption, defaultRow, 3);
            defaults->addWidget(name, defaultRow, 4);
        }
        ++defaultRow;
    }
    // a family without required fields or defaults (one option only) shows no empty frame for them
    if (requiredCount == 0)
        requiredGroup->hide();
    if (defaultRow == 0)
        defaultsGroup->hide();
    // These rows follow the two fixed groups in row order. A row for which no widget comes back
    // adds no group. The callback lets the built controls refresh the discount rules when they
    // change.
    for (const DocSettingsRow &r : std::as_const(m_config.rows))
        if (!hasDefaultBox(r.kind))
            if (QWidget *group = buildSettingWidget(r, this, [this] { set_discount_rule_state(); }))
                groups << group;
    placeGroups(root, groups);

    auto *buttons = new QHBoxLayout;
    QToolButton *help = toolButton(this, QStringLiteral("SpeedButton_help"), QStringLiteral("帮助&K"));
    QToolButton *ok = toolButton(this, QStringLiteral("SpeedButton1"), QStringLiteral("确定&Y"));
    QToolButton *quit = toolButton(this, QStringLiteral("SpeedButton2"), QStringLiteral("退出&Q"));
    buttons->addWidget(help);
    buttons->addStretch();
    buttons->addWidget(ok);
    buttons->addWidget(quit);
    root->addLayout(buttons);
    connect(ok, &QToolButton::clicked, this, &DocSettingsDialog::SpeedButton1Click);
    connect(quit, &QToolButton::clicked, this, &DocSettingsDialog::SpeedButton2Click);
    connect(help, &QToolButton::clicked, this, &DocSettingsDialog::SpeedButton_helpClick);
    // The keys run the same actions as the 确定 and 退出 buttons, so the keyboard passes through the
    // same checks before a save.
    new DialogKeys(this, [this] { SpeedButton1Click(); }, [this] { reject(); });
    // The ▼ pickers and the bottom buttons are speed buttons, never a stop of
    // Tab: the cursor goes group by group through the boxes and choices only;
    // a click and Alt+Y / Alt+Q / Alt+K still reach them.
    for (QToolButton *b : findChildren<QToolButton *>())
        b->setFocusPolicy(Qt::NoFocus);
}

DocSettingsDialog::~DocSettingsDialog()
{
    qv::cutChildLinks(this); // its children's handlers end first (docs/window-rules.md)
    // Repeats what done() does, for a dialog destroyed without having been closed through it.
    freePickers();
}

// An empty name would match any child: a row without that widget has none.
QCheckBox *DocSettingsDialog::checkBox(const QString &name) const
{
    return name.isEmpty() ? nullptr : findChild<QCheckBox *>(name);
}
QLineEdit *DocSettingsDialog::lineEdit(const QString &name) const
{
    return name.isEmpty() ? nullptr : findChild<QLineEdit *>(name);
}
QComboBox *DocSettingsDialog::comboBox(const QString &name) const
{
    return name.isEmpty() ? nullptr : findChild<QComboBox *>(name);
}
QRadioButton *DocSettingsDialog::radioButton(const QString &name) const
{
    return name.isEmpty() ? nullptr : findChild<QRadioButton *>(name);
}
QGroupBox *DocSettingsDialog::groupBox(const QString &name) const
{
    return name.isEmpty() ? nullptr : findChild<QGroupBox *>(name);
}

// The first row of the kind, or null when the family has none. The discount steps use it to ask
// whether the family has discount settings at all.
const DocSettingsRow *DocSettingsDialog::row(SettingKind kind) const
{
    for (const DocSettingsRow &r : m_config.rows)
        if (r.kind == kind)
            return &r;
    return nullptr;
}

// Remembers the grids of the list window, which a successful write of the settings adjusts to the
// new discount choice. Either may be null; adjustListGrid passes over it.
void DocSettingsDialog::setListGrids(DataGrid *headers, DataGrid *lines) { m_listGrids = {headers, lines}; }

// Shows or hides the zk column and sets the frozen columns anew. Freezing is lifted first, so the
// visibility changes with no column frozen, and two columns are frozen again only when more than
// three remain visible: four visible columns with zk among them become three once it is hidden,
// and none is frozen.
void DocSettingsDialog::adjustListGrid(DataGrid *grid, bool hideDiscount)
{
    if (!grid)
        return;
    grid->setFrozenColumns(0);
    if (DataGridColumn *zk = grid->columnByField(QStringLiteral("zk")))
        zk->setVisible(!hideDiscount);
    if (grid->visibleColumnCount() > 3)
        grid->setFrozenColumns(2);
}

// A dialog can be shown more than once; only the first show loads the settings, so a later one
// does not overwrite what the user has entered.
void DocSettingsDialog::showEvent(QShowEvent *event)
{
    QDialog::showEvent(event);
    if (!m_shown) {
        m_shown = true;
        FormShow();
    }
}

// accept() and reject() both end here, so the pickers are released whichever way the dialog
// closes.
void DocSettingsDialog::done(int result)
{
    freePickers();
    QDialog::done(result);
}

// The picker forms are shared globals, so only those of kinds this dialog has rows for are
// released. Several rows of one kind, and done() followed by the destructor, repeat the call for
// the same form; freePicker has to bear that.
void DocSettingsDialog::freePickers()
{
    for (const DocSettingsRow &r : std::as_const(m_config.rows)) {
        if (r.kind == SettingKind::Staff)
            freePicker(sp_ryselect_frm);
        else if (r.kind == SettingKind::Partner)
            freePicker(sp_wldwselect_frm);
        else if (r.kind == SettingKind::Department)
            freePicker(sp_bmselect_frm);
    }
}

// A row does not say which widget class its box has, so the combo is tried first and then the line
// edit. A row with neither gives an empty text.
QString DocSettingsDialog::boxText(const DocSettingsRow &r) const
{
    if (QComboBox *c = comboBox(r.widget))
        return c->currentText();
    if (QLineEdit *e = lineEdit(r.widget))
        return e->text();
    return {};
}

void DocSettingsDialog::setBoxText(const DocSettingsRow &r, const QString &text)
{
    if (QComboBox *c = comboBox(r.widget))
        c->setEditText(text);
    else if (QLineEdit *e = lineEdit(r.widget))
        e->setText(text);
}

// Works in three passes: lists and visibility, then defaults, then the stored values. The lists
// must be there before a stored text is put in its box, and the defaults before the stored values,
// since a row with nothing stored keeps its default. A database error in any pass shows a message
// and closes the dialog, so a half-loaded form cannot be saved over the stored settings.
void DocSettingsDialog::FormShow()
{
    m_shown = true;
    try {
        // Lists and hidden currency boxes, then every control at its default.
        for (const DocSettingsRow &r : std::as_const(m_config.rows)) {
            // The row's widgets are hidden but still exist, so the later passes treat them like
            // the rest; validate empties a hidden register box before the save.
            if (r.currency && cur_sz.bbmc != 1) {
                for (QWidget *w : {static_cast<QWidget *>(comboBox(r.widget)), static_cast<QWidget *>(lineEdit(r.widget)),
                                   static_cast<QWidget *>(checkBox(r.requiredName)),
                                   r.labelName.isEmpty() ? nullptr : findChild<QWidget *>(r.labelName)})
                    if (w)
                        w->setVisible(false);
            }
            if (r.kind == SettingKind::Register && r.listSql.isEmpty()) {
                comboBox(r.widget)->clear();
                comboBox(r.widget)->addItems(r.items);
            } else if (r.kind == SettingKind::Register) {
                // A failing query of an optional list leaves that list empty and the loading goes
                // on; for other rows the error goes to the outer handler, which closes the dialog.
                try {
                    fillCombo(comboBox(r.widget), r.listSql);
                } catch (const DbError &) {
                    if (!r.optionalList)
                        throw;
                }
            }
        }
        // Numbers of an earlier load must not survive: a department whose lookup finds nothing
        // below would otherwise be saved with the old one.
        m_codes.clear();
        for (const DocSettingsRow &r : std::as_const(m_config.rows)) {
            if (QCheckBox *b = checkBox(r.requiredName))
                b->setChecked(false);
            if (bindsSetting(r.kind)) {
                showSettingDefault(this, r);
                continue;
            }
            // Also removes the first entry, which addItems() selects in an empty combo.
            setBoxText(r, QString());
            if (QLineEdit *name = lineEdit(r.nameBox))
                name->clear();
        }

        const DocSettings s = DocSettings::load(conn(), m_config.prefix);
        for (const DocSettingsRow &r : std::as_const(m_config.rows)) {
            if (!s.has(r.item))
                continue;
            const DocSettingRow stored = s.row(r.item);
            if (QCheckBox *b = checkBox(r.requiredName))
                b->setChecked(s.required(r.item));
            if (bindsSetting(r.kind)) {
                showStoredSetting(this, r, stored);
                continue;
            }
            switch (r.kind) {
            case SettingKind::Staff:
            case SettingKind::Partner:
                setBoxText(r, stored.sz);
                // setText() does not emit editingFinished, so the name has to be looked up by hand
                // here.
                nameLookUp(r.item);
                break;
            case SettingKind::Department:
                // A stored number no longer in the register leaves both box and m_codes empty; the
                // next save then marks the row to be kept only if its required box is ticked.
                if (!stored.sz.isEmpty()) {
                    QSqlQuery q = qv::exec(conn(), kSqlDepartment, {{"v", stored.sz}});
                    if (q.next()) {
                        m_codes.insert(r.item, q.value(0).toString());
                        setBoxText(r, q.value(1).toString());
                    }
                }
                break;
            case SettingKind::Register:
            case SettingKind::Rate:
                setBoxText(r, stored.sz);
                break;
            default:
                break;
            }
        }
        // Runs once all rows are loaded, so the state is worked out from the stored values and not
        // from the defaults.
        if (row(SettingKind::Discount))
            set_discount_rule_state();
        for (const DocSettingsRow &r : std::as_const(m_config.rows))
            if (QCheckBox *b = checkBox(r.requiredName)) {
                b->setFocus();
                break;
            }
    } catch (const DbError &e) {
        showInfo(qv::failureText(e, QStringLiteral("出现错误,可能是数据库连接中断引起的!")), this);
        reject();
    }
}

// Shows the name belonging to the code in the row's box. An empty code clears the name without a
// query, and an unknown code or a failed read leaves it empty too, so the name of a previous code
// never stays beside a new one. An unknown code brings no message here; validate checks the code
// again at the save.
void DocSettingsDialog::nameLookUp(const QString &item)
{
    auto it = std::find_if(m_config.rows.cbegin(), m_config.rows.cend(),
                           [&item](const DocSettingsRow &r) { return r.item == item; });
    if (it == m_config.rows.cend())
        return;
    QLineEdit *name = lineEdit(it->nameBox);
    if (!name)
        return;
    const QString code = boxText(*it);
    QString found;
    if (!code.isEmpty()) {
        const bool staff = it->kind == SettingKind::Staff;
        const bool read = runReporting(this, m_config.nameLookupFailure, [&] {
            QSqlQuery q = qv::exec(conn(),
                                   staff ? QStringLiteral("select ryxm from sp_ryb where rybh = :v limit 1")
                                         : QStringLiteral("select wldwmc from sp_wldwb where wldwbh = :v limit 1"),
                                   {{"v", code}});
            if (q.next())
                found = q.value(0).toString();
        });
        if (!read)
            found.clear();
    }
    name->setText(found);
}

// Opens the picker of the row's kind and takes over the choice. Setting a box from code does not
// trigger editingFinished, so the name is filled from the picked record directly. A picker left
// without a choice changes nothing.
void DocSettingsDialog::pickerClick(const QString &item)
{
    auto it = std::find_if(m_config.rows.cbegin(), m_config.rows.cend(),
                           [&item](const DocSettingsRow &r) { return r.item == item; });
    if (it == m_config.rows.cend())
        return;
    const DocSettingsRow &r = *it;
    QLineEdit *name = lineEdit(r.nameBox);
    try {
        switch (r.kind) {
        case SettingKind::Staff:
            if (const auto picked = qv::pick(sp_ryselect_frm, this)) {
                setBoxText(r, picked->rybh);
                if (name)
                    name->setText(picked->ryxm);
            }
            break;
        case SettingKind::Partner:
            if (const auto picked = qv::pick(sp_wldwselect_frm, this)) {
                setBoxText(r, picked->wldwbh);
                if (name)
                    name->setText(picked->wldwmc);
            }
            break;
        case SettingKind::Department:
            // The tree's root answers empty: no default.
            if (const auto picked = qv::pick(sp_bmselect_frm, this)) {
                // Number and name are set together, because the save writes the number and the
                // user sees only the name.
                m_codes.insert(r.item, picked->bmbh);
                setBoxText(r, picked->bmmc);
            }
            break;
        default:
            break;
        }
    } catch (const std::exception &) {
        // a failing picker leaves the boxes as they were
    }
}

void DocSettingsDialog::CheckBox33Click() { set_discount_rule_state(); }

void DocSettingsDialog::RadioButton22Click()
{
    // The state comes first, because it decides whether the uniform discount box is enabled, and
    // only an enabled box can take the focus.
    set_discount_rule_state();
    if (QLineEdit *uniform = lineEdit(kUniformDiscountBox); uniform && uniform->isEnabled())
        uniform->setFocus();
}

// Brings the discount controls in line with each other and colours the group's caption: grey when
// showDiscountRuleState reports the discount hidden, blue otherwise. It does nothing for a family
// without a discount row or before the rules group exists, so it may be called at any time.
void DocSettingsDialog::set_discount_rule_state()
{
    const DocSettingsRow *r = row(SettingKind::Discount);
    QGroupBox *rules = groupBox(kDiscountRulesGroup);
    if (!r || !rules)
        return;
    const bool hidden = showDiscountRuleState(this, *r);
    QPalette pal = rules->palette();
    pal.setColor(QPalette::WindowText, hidden ? QColor(Qt::gray) : QColor(Qt::blue));
    rules->setPalette(pal);
}

void DocSettingsDialog::SpeedButton2Click() { reject(); }

void DocSettingsDialog::SpeedButton_helpClick() { openHelpTopic(m_config.helpTopic); }

// Checks the rows in order and stops at the first refusal, with the focus on the box concerned
// where there is one. It also changes controls on the way: names are refreshed and hidden currency
// boxes emptied. A database error is not caught here; SpeedButton1Click reports it.
bool DocSettingsDialog::validate()
{
    auto refuse = [this](const QString &text, QWidget *focus) {
        showInfo(text, this);
        if (focus)
            focus->setFocus();
        return false;
    };
    for (const DocSettingsRow &r : std::as_const(m_config.rows)) {
        QWidget *box = comboBox(r.widget) ? static_cast<QWidget *>(comboBox(r.widget)) : lineEdit(r.widget);
        switch (r.kind) {
        case SettingKind::Staff:
        case SettingKind::Partner: {
            const QString code = boxText(r);
            QString name;
            if (!code.isEmpty()) {
                QSqlRecord partner;
                // The two checks return the name differently: checkStaff through the string,
                // checkPartner in a record from which it is read below. An empty code is not
                // checked, as a default is optional.
                const QString refusal = r.kind == SettingKind::Staff
                                            ? checkStaff(conn(), code, &name)
                                            : checkPartner(conn(), code, m_config.partner, &partner);
                if (!refusal.isEmpty())
                    return refuse(refusal, box);
                if (r.kind == SettingKind::Partner)
                    name = partner.value(QStringLiteral("wldwmc")).toString();
            }
            // The name is written again from the code just checked, so it matches what will be
            // saved; an empty code clears it.
            if (QLineEdit *nameBox = lineEdit(r.nameBox))
                nameBox->setText(name);
            break;
        }
        case SettingKind::Register: {
            // The user cannot see or correct this box, so its text is dropped before it could be
            // refused or saved.
            if (r.currency && cur_sz.bbmc != 1)
                setBoxText(r, QString());
            const QString refusal =
                r.freeText ? QString() : checkListItem(boxText(r), items(comboBox(r.widget)), r.label);
            if (!refusal.isEmpty())
                return refuse(refusal, box);
            // Two rows that must differ are compared without regard to case, so "A" and "a" count
            // as the same. An empty box is not compared, so both may stay empty.
            if (!r.differentFrom.isEmpty() && !boxText(r).isEmpty())
                for (const DocSettingsRow &other : m_config.rows)
                    if (other.item == r.differentFrom
                        && boxText(other).compare(boxText(r), Qt::CaseInsensitive) == 0)
                        return refuse(r.sameRefusal, box);
            break;
        }
        case SettingKind::Rate:
            if (!boxText(r).isEmpty()) {
                const QString refusal = checkRate(boxText(r), r.caption);
                if (!refusal.isEmpty())
                    return refuse(refusal, box);
            }
            break;
        default:
            if (!checkSetting(this, r))
                return false;
            break;
        }
    }
    return true;
}

// Checks, gathers and writes in that order; nothing is written until every row has passed. On a
// refusal or a database error the dialog stays open with the entries in place, and only a
// committed save closes it.
void DocSettingsDialog::SpeedButton1Click()
{
    try {
        if (!validate())
            return;
    } catch (const DbError &e) {
        showInfo(qv::failureText(e, QStringLiteral("保存数据时出现错误!")), this);
        return;
    }

    const QString no = QStringLiteral("N");
    bool hideDiscount = false;
    QList<DocSettingWrite> writes;
    for (const DocSettingsRow &r : std::as_const(m_config.rows)) {
        QCheckBox *requiredBox = checkBox(r.requiredName);
        const bool ticked = requiredBox && requiredBox->isChecked();
        // A row without a required box is written as not required.
        const QString bt = requiredBox ? flag(ticked) : no;
        // keep starts as false; each kind below decides whether its row has anything worth
        // keeping.
        DocSettingWrite w{r.item, false, {r.caption, bt, {}, {}}};
        switch (r.kind) {
        case SettingKind::Staff:
        case SettingKind::Partner:
        case SettingKind::Register:
        case SettingKind::Rate:
            w.row.sz = settingText(boxText(r));
            // A row is kept for its tick or for its value. Ticked with an empty box gives bt Y, an
            // empty sz and keep true; unticked with an empty box gives keep false.
            w.keep = ticked || !w.row.sz.isEmpty();
            break;
        case SettingKind::Department: {
            const QString picked = m_codes.value(r.item);
            // An item without a number in m_codes yields a null string, which is replaced so that
            // sz is not null. Whether the row is kept is still judged by the number itself.
            w.row.sz = picked.isNull() ? QStringLiteral("") : picked;
            w.keep = ticked || !picked.isEmpty();
            break;
        }
        // bt is Y even when the box is not ticked; the tick travels in keep alone.
        case SettingKind::Flag:
            // only the flag: a value stored with the row stays
            w.row.bt = QStringLiteral("Y");
            w.keep = ticked;
            break;
        case SettingKind::Discount:
            // Remembered for the list grids, which are adjusted after the settings are written.
            hideDiscount = checkBox(kHideDiscountBox)->isChecked();
            w = settingWrite(this, r, bt);
            break;
        default:
            w = settingWrite(this, r, bt);
            break;
        }
        writes << w;
    }

    try {
        // All rows go in one transaction, so a failure at one of them does not leave a mix of new
        // and old settings.
        Transaction tx(conn());
        writeDocSettings(conn(), m_config.prefix, writes);
        // Families without a discount row leave the columns of their lists as they are.
        if (row(SettingKind::Discount))
            for (DataGrid *grid : std::as_const(m_listGrids))
                adjustListGrid(grid, hideDiscount);
        tx.commit();
    } catch (const DbError &e) {
        showInfo(qv::failureText(e, QStringLiteral("保存数据时出现错误!")), this);
        return;
    }
    showInfo(QStringLiteral("数据保存成功!"), this);
    accept();
}

} // namespace qv::docs
