/*
 * Runs one document's edit window: it builds a tool bar, header and lines from a DocEditConfig,
 * then adds, changes or shows one document modally. runDocEditWindow sets the mode and the
 * opener's datasets, and run() calls FormShow, which fills the lists, settings and data before the
 * window appears. A save takes a DocDraft snapshot of the boxes and lines, hands it to saveDraft,
 * writes the settled values back and closes the entry until a new document is started. The enabled
 * state of 保存 doubles as the mark of unsaved work, so the slots that set it also decide whether
 * leaving asks a question. Approving and printing are handed to the opener's list, once it stands
 * on the shown document.
 */
#include "documents/doc_edit_window.h"
#include "platform/ui/child_links.h"


#include "documents/doc_draft.h"
#include "documents/doc_edit_lines_area.h"
#include "documents/doc_family_descriptor.h"
#include "documents/doc_header_groups.h"
#include "documents/doc_header_panel.h"
#include "documents/doc_lines.h"
#include "documents/doc_lookups.h"
#include "documents/doc_save.h"
#include "documents/doc_state.h"
#include "documents/doc_window_answers.h"
#include "goods/sp_sp01.h"
#include "platform/core/messages.h"
#include "platform/core/phase_clock.h"
#include "platform/dataset/dataset.h"
#include "platform/db/db.h"
#include "platform/db/lock_wait.h"
#include "platform/db/text_lengths.h"
#include "platform/grid/editor_commit.h"
#include "platform/ui/combo_drop_down.h"
#include "platform/ui/header_scroll_area.h"
#include "platform/ui/tool_button.h"
#include "platform/ui/text_bound.h"
#include "platform/ui/window_placement.h"
#include "shell/cur_sz.h"
#include "shell/cur_user.h"
#include "shell/handler_guard.h"
#include "shell/help_window.h"
#include "shell/pickers.h"
#include "shell/query_helpers.h"
#include "shell/sp_doc_settings.h"
#include "shell/sp_grid_public.h"
#include "shell/sp_rights.h"

#include <memory>
#include <QComboBox>
#include <QDateEdit>
#include <QDebug>
#include <QEvent>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QSqlRecord>
#include <QToolButton>
#include <QVBoxLayout>

#include <optional>

namespace qv::docs {

namespace {

const QString kLoadFailTail = QStringLiteral(",可能是数据库连接中断引起的!");

} // namespace

// Member order matters: C++ initialises in declaration order, and header, partner and money are
// constructed from config, header and look. Those three must therefore stay declared before the
// members that take them.
struct DocEditWindow::Private {
    explicit Private(const DocEditConfig &c) : config(c), header(config.fields), partner(config, header, look),
                                               money(config, header) {}
    DocEditConfig config;
    // Look-ups the window made already (settings, staff, partner, contacts,
    // register codes); the save's checks reuse them instead of reading the
    // registers again.
    DocLookups look;
    DocHeaderPanel header;   ///< the header boxes and the money group
    DocPartnerGroup partner; ///< staff, partner and contact look-ups
    DocMoneyGroup money;     ///< the points payment
    DocEditLinesArea area; ///< the lines below the header
    QWidget *toolBar = nullptr, *navPanel = nullptr;
    // Set by buildToolBars, which build() runs before the lines are made, because the lines'
    // handlers switch btnSave. btnSources alone starts null: it is searched for in the line bar
    // and may not be found.
    QToolButton *btnNew, *btnSave, *btnApprove, *btnPrint, *btnHelp, *btnQuit;
    QToolButton *btnPrior, *btnNext, *btnLookQuit, *btnSources = nullptr;
    // What afterSaved does next: "1" starts a new document (add mode only), "2" prints, and
    // another value such as "3" leaves the saved document on screen.
    QString afterSave = QStringLiteral("3");
    // The code behind the department's name. No box shows it, so whatever changes the name must
    // change this too: draft() sends it along with the name.
    QString deptCode;
    // True from a successful save until a new document starts. While it is true, a change in the
    // line count must not enable 保存 again.
    bool saved = false;
    qv::PickerRegistry pickers; ///< every picker the window opened, freed when it closes

    QString text(const HeaderField &f) const { return header.text(f); }
    void setText(const HeaderField &f, const QString &value) const { header.setText(f, value); }
    const HeaderField *byKind(FieldKind kind) const { return fieldOfKind(config.fields, kind); }
    const HeaderField *byColumn(const QString &column) const { return fieldOfColumn(config.fields, column); }
    const HeaderField *byRole(FieldRole role) const { return findRole(config.fields, role); }
};

DocEditWindow::DocEditWindow(const DocEditConfig &config, const QString &mode, QWidget *parent)
    : QDialog(parent), d(new Private(config))
{
    // These changes go to the window's own copy of the configuration and must be done before
    // build(), which makes the lines from it. An empty lineTable means the lines declare no kind
    // of their own, so they take the document's.
    if (d->config.lines.kind.lineTable.isEmpty())
        d->config.lines.kind = config.kind;
    d->config.lines.itemTable = config.party.itemTable;
    d->config.lines.itemKey = config.party.itemKey;
    d->config.lines.itemColumn = config.party.itemColumn;
    d->config.lines.itemCaption = config.party.itemCaption;
    d->config.lines.fallbackItemTable = config.party.fallbackItemTable;
    d->config.lines.fallbackItemKey = config.party.fallbackItemKey;
    d->config.lines.fallbackItemColumn = config.party.fallbackItemColumn;
    setObjectName(config.kind.editWindow.mid(1)); // "sp_cgjhgladd_frm"
    qv::help::setWindowTopic(this, config.kind.helpTopic); // 帮助 and F1
    // Must be set before build(): mode() is worked out from lx, and buildFormCreate already
    // chooses the visible bar and buttons by it.
    lx = mode;
    build();
    d->area.addSources(this, d->config);
}

DocEditWindow::~DocEditWindow()
{
    // The child widgets outlive d, as the base class destructor deletes them after this body. A
    // handler still connected then would reach the freed Private, so the links have to go before
    // the delete.
    qv::cutChildLinks(this); // its children's handlers end first (docs/window-rules.md)
    delete d;
}

const qv::DocKind &DocEditWindow::kind() const { return d->config.kind; }
EditMode DocEditWindow::mode() const { return editModeFrom(lx); }
const DocEditConfig &DocEditWindow::config() const { return d->config; }
DocLines *DocEditWindow::lines() const { return d->area.lines; }
DocLines *DocEditWindow::lines2() const { return d->area.lines2; }
// Outside a running import this falls back to the goods lines, so a caller gets the first set
// unless the second one's import has set area.importing.
DocLines *DocEditWindow::importingLines() const { return d->area.importing ? d->area.importing : d->area.lines; }
DocLinesPart *DocEditWindow::linesPart() const { return d->area.part; }
qv::PickerRegistry &DocEditWindow::pickers() const { return d->pickers; }
QLabel *DocEditWindow::captionOf(const QString &field) const { return d->header.caption(field); }

// Looks the field up by its database column, whereas captionOf and isRequired go by the field's
// name. Null when the configuration has no field for that column.
QWidget *DocEditWindow::headerWidget(const QString &column) const
{
    const HeaderField *f = d->byColumn(column);
    return f ? d->header.box(f->name) : nullptr;
}

QString DocEditWindow::headerValue(const QString &column) const
{
    const HeaderField *f = d->byColumn(column);
    return f ? d->header.value(*f).trimmed() : QString();
}

// Returns false and changes nothing when no header field has this column, so a caller can offer a
// value without knowing the family's fields.
bool DocEditWindow::setHeaderValue(const QString &column, const QString &value)
{
    const HeaderField *f = d->byColumn(column);
    if (!f)
        return false;
    d->header.setValue(*f, value);
    return true;
}
bool DocEditWindow::isRequired(const QString &field) const { return d->header.isRequired(field); }
QString DocEditWindow::afterSaveAction() const { return d->afterSave; }
QString DocEditWindow::deptCode() const { return d->deptCode; }
void DocEditWindow::setDeptCode(const QString &code) { d->deptCode = code; }

// --- building --------------------------------------------------------------------

void DocEditWindow::build()
{
    // The order gives the layout from top to bottom and also follows what each step needs: the
    // lines' handlers use the tool bar's buttons, setContext reads the finished header, and
    // buildFormCreate prepares grids that must exist.
    auto *main = new QVBoxLayout(this);
    buildToolBars(main);
    buildHeader(main);
    buildLines(main);
    if (d->area.lines)
        d->area.setContext(d->config, d->header, &d->pickers);
    else
        d->area.goodsPanel->hide();
    buildFormCreate();
}

// Makes both bars in each mode; buildFormCreate then shows one of them. The buttons start disabled
// where they depend on a document, and showMode sets them by mode.
void DocEditWindow::buildToolBars(QVBoxLayout *main)
{
    // Tool bar (add, update) and navigation panel (look).
    auto bar = [this, main](const QString &name) {
        auto *w = new QWidget(this);
        w->setObjectName(name);
        auto *l = new QHBoxLayout(w);
        l->setContentsMargins(0, 0, 0, 0);
        main->addWidget(w);
        return w;
    };
    auto button = [this](QWidget *bar, const QString &name, const QString &caption, void (DocEditWindow::*click)()) {
        QToolButton *b = qv::toolBarButton(bar, name, caption);
        // The cast holds because bar() gives each bar a QHBoxLayout. A bar made in another way
        // would need one before buttons are added.
        static_cast<QHBoxLayout *>(bar->layout())->addWidget(b);
        connect(b, &QToolButton::clicked, this, [this, click] { (this->*click)(); });
        return b;
    };
    d->toolBar = bar(QStringLiteral("ToolBar22"));
    d->btnNew = button(d->toolBar, QStringLiteral("SpeedButton1"), QStringLiteral("开新单&N"), &DocEditWindow::SpeedButton1Click);
    d->btnSave = button(d->toolBar, QStringLiteral("SpeedButton2"), QStringLiteral("保存&S"), &DocEditWindow::SpeedButton2Click);
    d->btnApprove =
        button(d->toolBar, QStringLiteral("SpeedButton60"), QStringLiteral("审核&W"), &DocEditWindow::SpeedButton60Click);
    d->btnPrint = button(d->toolBar, QStringLiteral("SpeedButton9"), QStringLiteral("打印&P"), &DocEditWindow::SpeedButton9Click);
    d->btnHelp = button(d->toolBar, QStringLiteral("SpeedButton_help"), QStringLiteral("帮助&K"),
                        &DocEditWindow::SpeedButton_helpClick);
    d->btnQuit = button(d->toolBar, QStringLiteral("SpeedButton4"), QStringLiteral("退出&Q"), &DocEditWindow::SpeedButton4Click);
    static_cast<QHBoxLayout *>(d->toolBar->layout())->addStretch();
    d->btnSave->setEnabled(false);
    d->btnApprove->setEnabled(false);
    d->btnPrint->setEnabled(false);

    d->navPanel = bar(QStringLiteral("Panel23"));
    d->btnPrior = button(d->navPanel, QStringLiteral("SpeedButton57"), QStringLiteral("上一笔&F"), &DocEditWindow::SpeedButton57Click);
    d->btnNext = button(d->navPanel, QStringLiteral("SpeedButton58"), QStringLiteral("下一笔&N"), &DocEditWindow::SpeedButton58Click);
    d->btnLookQuit =
        button(d->navPanel, QStringLiteral("SpeedButton59"), QStringLiteral("退出&Q"), &DocEditWindow::SpeedButton59Click);
    static_cast<QHBoxLayout *>(d->navPanel->layout())->addStretch();
}

void DocEditWindow::buildHeader(QVBoxLayout *main)
{
    // the header's rows scroll on a screen too short for them and the lines' least height
    auto *rows = new QWidget;
    rows->setObjectName(QStringLiteral("Panel_header"));
    auto *rowsLay = new QVBoxLayout(rows);
    rowsLay->setContentsMargins(0, 0, 0, 0);
    auto *area = new qv::HeaderScrollArea(rows, this);
    area->setObjectName(QStringLiteral("ScrollBox_header"));
    main->addWidget(area);
    // Both calls read area.part, which is null until buildLines has run. The header may therefore
    // run this callback only once the lines exist, not while it is being built.
    d->header.build(rows, rowsLay, d->config.paymentCaption, d->config.hints, this, [this] {
        updateShownFields();
        applyColumnRules();
    });
    // the boxes typed into take at most their header column's length (a
    // contact's box holds "name[id]", longer than its column: not bound)
    for (const HeaderField &f : d->config.fields)
        if (!f.column.isEmpty() && !f.numeric
            && (f.kind == FieldKind::Text || f.kind == FieldKind::Staff || f.kind == FieldKind::Party
                || f.kind == FieldKind::Register))
            qv::boundToColumn(d->header.box(f.name), d->config.kind.headerTable, f.column);
    if (d->config.comboDropDownRows > 0)
        for (const HeaderField &f : d->config.fields)
            if (QComboBox *c = d->header.combo(f.name))
                qv::dropDownOnTyping(c, d->config.comboDropDownRows);
    // Staff and partner buttons have their own slots because their choice fills in more than one
    // box. The rest share pickerClick, which finds the field again by the button's name; the name
    // is copied into the handler since the loop variable is gone by the time of a click.
    for (const HeaderField &f : d->config.fields) {
        QToolButton *b = d->header.button(f.button);
        if (!b)
            continue;
        const QString name = f.button;
        if (f.kind == FieldKind::Staff)
            connect(b, &QToolButton::clicked, this, [this] { SpeedButton5Click(); });
        else if (f.kind == FieldKind::Party)
            connect(b, &QToolButton::clicked, this, [this] { SpeedButton6Click(); });
        else
            connect(b, &QToolButton::clicked, this, [this, name] { pickerClick(name); });
    }
    d->partner.connectContact(this, [this] { ComboBox51Change(); });
    // the worth of the customer's points is shown in the document's currency
    d->money.connectCurrency(this, [this] { jf_k(); });
    // conditional fields follow the fields they name
    for (const HeaderField &f : d->config.fields)
        for (const FieldCondition &c : f.shownWhen) {
            // Only a FieldIs condition names another box to watch. Conditions that depend on
            // whether there are lines are refreshed by lineCountChanged, connected in buildLines.
            if (c.test != FieldCondition::Test::FieldIs)
                continue;
            // A combo box or a line edit is watched; with another kind of box, or none, neither
            // cast succeeds and the field is not followed from here.
            QWidget *w = d->header.box(c.field);
            if (auto *combo = qobject_cast<QComboBox *>(w))
                connect(combo, &QComboBox::currentTextChanged, this, [this] { updateShownFields(); });
            else if (auto *e = qobject_cast<QLineEdit *>(w))
                connect(e, &QLineEdit::textChanged, this, [this] { updateShownFields(); });
        }
}

void DocEditWindow::buildLines(QVBoxLayout *main)
{
    d->area.build(this, this, d->config, main);
    if (QGroupBox *money = d->header.moneyGroup()) {
        // A widget given a new parent leaves its old layout's area, so the group has to be added
        // to the main layout right after this.
        money->setParent(this); // below the lines, out of the header's scroll area
        main->addWidget(money);
    }

    // the line bar drops PopupMenu4 itself; SpeedButton111Click does the same for callers
    d->btnSources = d->area.part->lineBar()->findChild<QToolButton *>(QStringLiteral("SpeedButton111"));
    // Keeps 保存 in step with the lines. With one goods set, removing the last line gives any =
    // false and disables it. With a family's own lines area.lines is null, so it stays enabled at
    // zero lines. With two sets `any` is ignored and ready() wants a line in each.
    connect(d->area.part, &DocLinesPart::lineCountChanged, this, [this](bool any) {
        // a document started from a choice keeps 保存 from its start to its
        // save: its own checks say whether it may be saved without lines
        if (!d->saved && mode() != EditMode::Look && !d->config.newDocument)
            d->btnSave->setEnabled(d->area.lines2 ? d->area.ready() : any || !d->area.lines);
        updateShownFields();
    });
    // The second set's own flag is not used: its line alone is not enough, so ready() looks at
    // both sets again.
    if (d->area.lines2)
        connect(d->area.lines2, &DocLinesPart::lineCountChanged, this, [this](bool) {
            if (!d->saved && mode() != EditMode::Look)
                d->btnSave->setEnabled(d->area.ready());
        });
    // Esc in either line set's boxes or grid closes the window
    for (DocLinesPart *part : {static_cast<DocLinesPart *>(d->area.part), static_cast<DocLinesPart *>(d->area.lines2)})
        if (part)
            connect(part, &DocLinesPart::closeRequested, this, [this] { reject(); });
}

void DocEditWindow::buildFormCreate()
{
    // FormCreate: rights, tool bar by mode, attribute columns, layout.
    if ((mode() == EditMode::Add || mode() == EditMode::Update) && cur_user.czybh != QLatin1String("00000")) {
        d->btnApprove->setVisible(has_right(cur_user.czyqx, d->config.kind.editApproveRight()));
        d->btnPrint->setVisible(mayPrint(d->config.kind));
    }
    d->toolBar->setVisible(mode() != EditMode::Look);
    d->navPanel->setVisible(mode() == EditMode::Look);
    // A new document can be started only in add mode, and not where the header is read-only. Such
    // a family loses the approve button too, whatever the right above allowed.
    d->btnNew->setVisible(mode() == EditMode::Add && !d->config.readOnlyHeader);
    if (d->config.readOnlyHeader)
        d->btnApprove->setVisible(false);
    // A failed step is reported, but the window still opens. This differs from FormShow, where a
    // failure keeps it from being shown.
    if (const QString failed = d->area.prepare(); !failed.isEmpty())
        qv::showInfo(failed + kLoadFailTail, this);
}

// --- showing ------------------------------------------------------------------------

int DocEditWindow::run()
{
    if (!FormShow())
        return QDialog::Rejected;
    if (mode() != EditMode::Look)
        qv::openMaximised(this);
    return qv::showModal(this);
}

// Lets a DbError through. fillLists turns it into a message naming the register, and pickerClick
// reports it itself, so a new caller needs a catch of its own.
void DocEditWindow::fillRegister(const HeaderField &f) { d->header.setItems(f, d->look.readRegister(qv::conn(), f)); }

// Fills the window in a fixed order: lists, settings and data, mode, then sorting and footers. It
// returns false as soon as a step fails.
bool DocEditWindow::FormShow()
{
    auto fail = [this](const QString &text) {
        qv::showInfo(text + kLoadFailTail, this);
        // Queued so that reject() does not run while FormShow is still on the stack. If the window
        // is deleted first, Qt drops the call with it.
        QMetaObject::invokeMethod(this, &QDialog::reject, Qt::QueuedConnection);
        return false;
    };
    if (const QString failed = fillLists(); !failed.isEmpty())
        return fail(failed);

    // The order differs by mode. A new document is emptied first, because get_dj_sz then fills in
    // the default staff and partner, which clearing would wipe out. A stored one gets its settings
    // first and its data last.
    if (mode() == EditMode::Add) {
        try {
            clear_dj_data();
        } catch (const qv::DbError &e) {
            return fail(qv::failureText(e, QStringLiteral("加载单据信息时出现错误")));
        }
        try {
            get_dj_sz();
        } catch (const qv::DbError &e) {
            return fail(qv::failureText(e, QStringLiteral("加载默认信息时出现错误")));
        }
    } else {
        try {
            get_dj_sz();
        } catch (const qv::DbError &e) {
            return fail(qv::failureText(e, QStringLiteral("加载默认信息时出现错误")));
        }
        bool found = false;
        try {
            found = get_data();
        } catch (const qv::DbError &e) {
            return fail(qv::failureText(e, QStringLiteral("加载单据信息时出现错误")));
        }
        // get_data has already told the user that the document is gone, so this leaves without a
        // second message.
        if (!found) {
            QMetaObject::invokeMethod(this, &QDialog::reject, Qt::QueuedConnection);
            return false;
        }
    }
    // Has to follow the data. clear_dj_data opens the header and lines for entry, and showMode
    // closes them again for a family that waits for 开新单; in look mode the step buttons need the
    // dataset's position.
    showMode();
    if (!d->area.part->setupGrid() || (d->area.lines2 && !d->area.lines2->setupGrid()))
        return fail(QStringLiteral("设置排序时出现错误"));
    if (!d->area.part->setupFooters() || (d->area.lines2 && !d->area.lines2->setupFooters()))
        return fail(QStringLiteral("设置合计时出现错误"));
    showOptionalFields();
    return true;
}

// Returns the message for the step that failed, or an empty string. `step` is renamed before each
// register is read because the catch is outside the loops: a failing register captioned 币种 gives
// 添加币种时出现错误, and FormShow adds the connection hint to it.
QString DocEditWindow::fillLists()
{
    QString step = QStringLiteral("打开时出现错误");
    try {
        // The goods view needs both the login's setting and goods lines; a family with its own
        // lines keeps the panel hidden whatever the setting says.
        d->area.goodsPanel->setVisible(cur_sz.spxjl != 0 && d->area.lines);
        if (!d->area.part->setFormats() || (d->area.lines2 && !d->area.lines2->setFormats()))
            return QStringLiteral("设置小数点位数时出现错误");
        // Look mode skips the registers without a codeColumn and the unit lists, as nothing is
        // chosen there. Registers with a codeColumn are read further down in each mode.
        if (mode() != EditMode::Look) {
            // settlement, currency, units, then the payment group's lists
            auto lists = [&](bool inMoneyGroup) {
                for (const HeaderField &f : d->config.fields)
                    if (f.kind == FieldKind::Register && f.codeColumn.isEmpty()
                        && DocHeaderPanel::inMoneyGroup(f) == inMoneyGroup) {
                        step = QStringLiteral("添加") + f.caption + QStringLiteral("时出现错误");
                        fillRegister(f);
                    }
            };
            lists(false);
            for (DocLines *l : d->area.editors())
                if (!l->fillUnitList())
                    return QStringLiteral("添加单位时出现错误");
            lists(true);
        }
        step = QStringLiteral("出现错误");
        for (const HeaderField &f : d->config.fields)
            if (f.kind == FieldKind::Register && !f.codeColumn.isEmpty())
                fillRegister(f);
    } catch (const qv::DbError &) {
        return step;
    }
    return {};
}

void DocEditWindow::showMode()
{
    if (mode() == EditMode::Add) {
        setWindowTitle(d->config.captionAdd);
        d->btnNew->setEnabled(false);
        // Without goods lines there is no first line to wait for, so 保存 is enabled at once;
        // lineCountChanged takes over where there are goods lines.
        d->btnSave->setEnabled(!d->area.lines); // goods lines: with the first line
        d->btnApprove->setEnabled(false);
        d->btnPrint->setEnabled(false);
        if (d->config.newDocument) { // blank until 开新单 starts a document
            enableEntry(false);
            d->btnNew->setEnabled(true);
        }
    } else if (mode() == EditMode::Update) {
        setWindowTitle(d->config.captionUpdate);
        d->area.setEditable(true); // the lines start read-only until a mode opens them
        if (d->config.readOnlyHeader)
            d->header.setEnabled(false);
        // Enabled from the start, so done() asks before closing an update even when nothing was
        // changed.
        d->btnSave->setEnabled(true);
        d->btnApprove->setEnabled(false);
        d->btnPrint->setEnabled(false);
    } else {
        setWindowTitle(d->config.captionLook);
        // Comes before the navigation buttons are set, so that whatever it does to the window's
        // controls is overridden for them by the lines below.
        set_form_readonly(this);
        d->area.part->setLookMode();
        if (d->area.lines2)
            d->area.lines2->setLookMode();
        d->btnLookQuit->setEnabled(true);
        // Rows count from 0. With five documents, row 0 disables 上一笔 and enables 下一笔 (0 + 1 < 5),
        // and row 4 does the reverse (4 + 1 is not below 5). Without a dataset both are disabled.
        d->btnPrior->setEnabled(ADOQuery_gd_temp && ADOQuery_gd_temp->currentRow() > 0);
        d->btnNext->setEnabled(ADOQuery_gd_temp &&
                               ADOQuery_gd_temp->currentRow() + 1 < ADOQuery_gd_temp->recordCount());
    }
}

// Applies login-wide settings to the header: the staff performance fields show only when xsyj is
// 1, and the currency gives its place away unless bbmc is 1.
void DocEditWindow::showOptionalFields()
{
    for (const HeaderField &f : d->config.fields)
        if (f.staffPerformance) {
            d->header.caption(f.name)->setVisible(cur_sz.xsyj == 1);
            d->header.box(f.name)->setVisible(cur_sz.xsyj == 1);
        }
    // currencies off: the remark takes the currency's place and its width, and 28 pixels more
    if (cur_sz.bbmc != 1)
        for (const HeaderField &f : d->config.fields)
            if (f.currency)
                d->header.hideGivingWidth(f, 28);
    d->money.showPointsField();
}

// --- settings, empty document, stored document -------------------------------------

void DocEditWindow::get_dj_sz()
{
    const bool add = mode() == EditMode::Add;
    // The blue pass comes before the settings are read, and the red pass below marks the required
    // fields. Without it a caption turned red by an earlier call would stay red after the setting
    // was switched off. Fields that are always required are left as they are.
    for (const HeaderField &f : d->config.fields)
        if (!f.item.isEmpty() && !f.alwaysRequired)
            d->header.setCaptionColour(f.name, Qt::blue);
    if (QWidget *entry = d->area.part->entryBox(); entry && entry->isEnabled())
        entry->setFocus();
    // These values stand if readSettings throws: nothing happens after a save, and the payment
    // group is visible.
    d->afterSave = QStringLiteral("3");
    if (QGroupBox *money = d->header.moneyGroup())
        money->show();

    const qv::DocSettings &settings = d->look.readSettings(qv::conn(), d->config);
    for (const HeaderField &f : d->config.fields)
        if (!f.item.isEmpty() && settings.required(f.item))
            d->header.setCaptionColour(f.name, Qt::red);

    // Defaults are for new documents only, since a stored one brings its own staff and partner.
    // The two callbacks run the same look-ups as leaving the boxes by hand.
    if (add)
        d->partner.applyDefaults(settings, d->deptCode, [this] { Edit1Exit(); }, [this] { Edit3Exit(); });

    d->afterSave = settings.afterSave();
    if (QGroupBox *money = d->header.moneyGroup())
        money->setVisible(settings.paymentOn());
    updateShownFields();
    // What follows works on goods lines. A family with its own lines stops here, with its focus
    // already on the entry box.
    if (!d->area.lines)
        return;
    d->area.lines->applySettings(settings);
    if (d->area.lines2)
        d->area.lines2->applySettings(settings);
    const bool discount = settings.discountShown();
    if (const HeaderField *f = d->byRole(FieldRole::PartnerDiscount)) {
        d->header.caption(f->name)->setVisible(discount);
        d->header.box(f->name)->setVisible(discount);
    }
    // "2" starts the cursor in the barcode box and another value in the code box. If the chosen
    // box is disabled the other is not tried, and the focus stays where the entry box step above
    // put it.
    if (settings.cursorStart() == QLatin1String("2")) {
        if (d->area.lines->barcodeBox()->isEnabled())
            d->area.lines->barcodeBox()->setFocus();
    } else if (d->area.lines->codeBox()->isEnabled()) {
        d->area.lines->codeBox()->setFocus();
    }
}

// Turns the window into an empty, editable document, both for the first one and after a save. It
// sets no defaults: get_dj_sz must follow to fill them in.
void DocEditWindow::clear_dj_data()
{
    // Raised for the whole clearing, because until the last box is emptied the window holds a
    // mixture of the old document and the new one. The conditional fields are worked out only
    // after it is lowered.
    d->header.loading = true;
    d->area.part->openEmpty();
    if (d->area.lines2)
        d->area.lines2->openEmpty();
    if (d->area.goodsView) // the previous document's goods go with its lines
        d->area.goodsView->setGoods(QString());
    d->header.clear(QDate::currentDate());
    // These values have no box that would show them left over. draft() sends deptCode and
    // partyCodes with a save, so without this the new document would carry the previous one's
    // codes.
    d->deptCode.clear();
    d->money.resetPoints();
    d->partner.partyCodes.clear();
    if (d->area.lines) {
        for (DocLines *l : d->area.editors()) {
            l->codeBox()->clear();
            l->barcodeBox()->clear();
        }
    } else if (auto *entry = qobject_cast<QLineEdit *>(d->area.part->entryBox())) {
        entry->clear();
    }
    d->header.loading = false;
    // Lets lineCountChanged enable 保存 again with the first line. The header and lines are opened
    // again below, since afterSaved closed them.
    d->saved = false;
    // a family that starts its documents from a choice keeps 开新单 while
    // one is entered: it asks before dropping the unsaved one
    d->btnNew->setEnabled(bool(d->config.newDocument));
    d->btnSave->setEnabled(!d->area.lines);
    d->btnApprove->setEnabled(false);
    d->btnPrint->setEnabled(false);
    d->header.setEnabled(true);
    d->area.setEditable(true);
    updateShownFields();
}

// Reads the header row afresh by the number the opener stands on and fills the window from it.
// Returns false, after telling the user, when the row no longer exists; a DbError goes to the
// caller. Used for the first display and for each step to a neighbouring document.
bool DocEditWindow::get_data()
{
    const QString djbh = ADOQuery_gd_temp ? ADOQuery_gd_temp->str(QStringLiteral("djbh")) : QString();
    const std::optional<QSqlRecord> row = storedHeader(qv::conn(), d->config.kind, djbh);
    if (!row) { // deleted since the list read it: nothing to show or to save
        qv::showInfo(QStringLiteral("无此单据,可能已被删除,请重新打开试试!"), this);
        return false;
    }
    const QString stored = row->value(QStringLiteral("djbh")).toString();
    // Look mode shows the lines the opener already holds, rewound to the first. In update mode
    // runDocEditWindow passes no line dataset, so they are read by the stored number instead.
    if (mode() == EditMode::Look && ADOQuery_mx_temp) {
        ADOQuery_mx_temp->first();
        d->area.part->openFrom(ADOQuery_mx_temp);
    } else {
        d->area.part->openDocument(stored);
    }
    if (d->area.lines2) {
        if (mode() == EditMode::Look && ADOQuery_mx2_temp) {
            ADOQuery_mx2_temp->first();
            d->area.lines2->openFrom(ADOQuery_mx2_temp);
        } else {
            d->area.lines2->openDocument(stored);
        }
    }

    d->header.loading = true;
    d->header.load(*row, QDate::currentDate(), d->partner.partyCodes, d->deptCode);
    d->partner.loadContact(*row, mode() == EditMode::Update);
    d->header.loading = false;
    // a conditional field hidden by the stored document shows nothing
    updateShownFields();
    applyColumnRules();
    // Must come after updateShownFields, which decides what is hidden. isHidden() is tested rather
    // than isVisible(), because on the first load the window itself is not yet on screen and
    // isVisible() would be false for each box.
    for (const HeaderField &f : d->config.fields)
        if (!f.shownWhen.isEmpty() && d->header.box(f.name)->isHidden())
            d->setText(f, QString());
    jf_k();
    // a goods view following a line goes on with a line of the document now
    // shown (上一笔, 下一笔): never a goods of the document before
    if (d->area.goodsView && d->area.lines && !d->area.goodsView->currentGoods().isEmpty())
        d->area.lines->followCurrentLine();
    return true;
}

// Gives fieldShown the two things a condition may test: whether the main set has a line, and the
// text of another field. A name the configuration does not have counts as empty text.
bool DocEditWindow::fieldShownNow(const HeaderField &f) const
{
    const qv::Dataset *lines = d->area.part->lines();
    const bool any = lines && lines->isOpen() && !lines->isEmpty();
    return fieldShown(f, any, [this](const QString &name) {
        const HeaderField *other = findField(d->config.fields, name);
        return other ? d->text(*other) : QString();
    });
}

void DocEditWindow::updateShownFields()
{
    for (const HeaderField &f : d->config.fields) {
        // Fields without conditions are skipped, so the visibility set by showOptionalFields or
        // the settings is not overwritten.
        if (f.shownWhen.isEmpty())
            continue;
        d->header.showField(f, fieldShownNow(f));
    }
}

// Hides a rule's columns while its field shows the rule's value, and shows them otherwise, also
// when the field is not in the header. Each rule sets the visibility outright, so the later one
// wins where two name the same column. The second line set is not touched.
void DocEditWindow::applyColumnRules()
{
    for (const LineColumnRule &rule : d->config.lineColumnRules) {
        const HeaderField *f = findField(d->config.fields, rule.field);
        const bool hide = f && d->text(*f) == rule.value;
        for (const QString &column : rule.columns)
            if (qv::DataGridColumn *c = d->area.part->grid()->columnByField(column))
                c->setVisible(!hide);
    }
}

// --- look-ups -----------------------------------------------------------------------

bool DocEditWindow::eventFilter(QObject *watched, QEvent *event)
{
    // the staff and partner numbers are looked up when their box is left, and on Enter in it
    const HeaderField *f = d->header.fieldOfBox(watched);
    const bool looks = f && (f->kind == FieldKind::Staff || f->kind == FieldKind::Party);
    // The cast is valid only for a key press; other events get key 0, which matches neither Enter
    // key.
    const int key = event->type() == QEvent::KeyPress ? static_cast<QKeyEvent *>(event)->key() : 0;
    const bool enter = key == Qt::Key_Return || key == Qt::Key_Enter;
    if (looks && (enter || event->type() == QEvent::FocusOut)) {
        f->kind == FieldKind::Staff ? Edit1Exit() : Edit3Exit();
        // Enter is swallowed, otherwise it would travel on to QDialog, which uses it to press a
        // default button. A focus change is passed on, since the box has to handle it as well.
        if (enter)
            return true;
    }
    return QDialog::eventFilter(watched, event);
}

void DocEditWindow::Edit1Exit() { d->partner.staffLeft(this); }

void DocEditWindow::Edit3Exit()
{
    const HeaderField *supplier = d->byKind(FieldKind::Party);
    if (!supplier)
        return;
    QLineEdit *box = d->header.edit(supplier->name);
    // A closed box does not look up: in look mode, or after a save, leaving it must not change the
    // partner of the document on screen.
    if (!box->isEnabled() || box->isReadOnly())
        return;
    // This runs from event handlers, and an exception must not pass through Qt's event loop, so it
    // ends here.
    try {
        supplierLookup();
    } catch (const qv::DbError &e) {
        qv::reportUncaught(e, this); // not caught here: the error display
    }
}

// The look-up without the catch, for callers that handle DbError themselves. The points follow
// because they belong to the partner just found.
void DocEditWindow::supplierLookup()
{
    d->partner.lookUpPartner();
    jf_k();
}

void DocEditWindow::ComboBox51Change() { d->partner.contactChosen(this); }

// --- pickers --------------------------------------------------------------------------

namespace {
/// A header picker, and what its choice fills in, ends without a word when
/// something fails: the header keeps what it had.
const qv::OnFailure kPickerFailure = qv::OnFailure::ignored();
} // namespace

void DocEditWindow::SpeedButton5Click()
{
    if (beginAction())
        qv::runReporting(this, kPickerFailure, [&] { d->partner.pickStaff(this, d->pickers); });
}

void DocEditWindow::SpeedButton6Click()
{
    if (beginAction())
        qv::runReporting(this, kPickerFailure, [&] {
            // The points are read again only after an actual choice; a cancelled picker leaves the
            // partner and the points as they were.
            if (d->partner.pickPartner(this, d->pickers))
                jf_k();
        });
}

// Serves the pickers other than staff and partner. A field with pickIn lets that function do the
// choosing and ends there; one with pick gets a name and a code; one with neither does nothing.
void DocEditWindow::pickerClick(const QString &button)
{
    if (!beginAction())
        return;
    const HeaderField *field = nullptr;
    for (const HeaderField &f : d->config.fields)
        if (f.button == button)
            field = &f;
    if (field && field->pickIn) {
        QString value;
        qv::runReporting(this, kPickerFailure, [&] {
            if (field->pickIn(this, value))
                d->setText(*field, value);
        });
        return;
    }
    if (!field || !field->pick)
        return;
    QString name, code;
    qv::runReporting(this, kPickerFailure, [&] {
        if (field->pick(d->pickers, name, code)) {
            // Stored together with the name, so that draft() does not pair the new department with
            // the old code.
            if (field->kind == FieldKind::Department)
                d->deptCode = code;
            d->setText(*field, name);
        }
    });
    // Reached after a cancelled picker too, because entries may have been added before it was
    // cancelled.
    if (field->kind != FieldKind::Register)
        return;
    // the picker may have added entries: every box of the same register
    // (both warehouses of a transfer) reads its list again
    try {
        for (const HeaderField &f : d->config.fields)
            if (f.kind == FieldKind::Register && f.table == field->table && f.tableColumn == field->tableColumn)
                fillRegister(f);
    } catch (const qv::DbError &e) {
        qv::showInfo(qv::failureText(e, QStringLiteral("查询数据时出现错误!")), this);
    }
}

// --- tool bar ---------------------------------------------------------------------------

bool DocEditWindow::beginAction()
{
    // Posts the line being typed before an action reads or replaces the lines. If the first set
    // refuses, the second is not tried; on false the caller must give up the action, as the
    // operator still has a line to correct.
    return d->area.part->commitPendingEdit() && (!d->area.lines2 || d->area.lines2->commitPendingEdit());
}

void DocEditWindow::SpeedButton1Click()
{
    if (!beginAction())
        return;
    const DocEditConfig::NewDocument &fresh = d->config.newDocument;
    // An enabled 保存 stands for an unsaved document here. Straight after a save it is disabled, so
    // no question is asked; a family without a question text is not asked either.
    if (fresh && d->btnSave->isEnabled() && !fresh.unsavedQuestion.isEmpty()
        && !qv::askYesNo(fresh.unsavedQuestion, this))
        return;
    try {
        if (fresh) {
            // `saved` is cleared only if a document really started. After a cancelled choice the
            // saved document stays on screen, and its line count must still not enable 保存.
            if (fresh.start(this))
                d->saved = false;
            return;
        }
        // Same order as for add mode in FormShow: clearing after the settings would remove the
        // defaults.
        clear_dj_data();
        get_dj_sz();
    } catch (const qv::DbError &) {
        qv::showInfo(QStringLiteral("出现错误") + kLoadFailTail, this);
    }
}

// Opens or closes the whole entry together with 保存. Opening also disables approve and print, since
// a document being entered is not stored yet; closing leaves those two as they are.
void DocEditWindow::enableEntry(bool on)
{
    d->header.setEnabled(on);
    d->area.setEditable(on);
    d->btnSave->setEnabled(on);
    if (on) {
        d->btnApprove->setEnabled(false);
        d->btnPrint->setEnabled(false);
    }
}

void DocEditWindow::SpeedButton2Click()
{
    if (mode() != EditMode::Add && mode() != EditMode::Update)
        return;
    if (!beginAction())
        return;
    // a date being typed is taken over before the values are read
    for (QDateTimeEdit *de : findChildren<QDateTimeEdit *>())
        de->interpretText();
    // Taken only after the pending line is posted and the dates are interpreted, because the save
    // works from this snapshot and not from the boxes.
    DocDraft draft = this->draft();
    {
        // The inner block ends the timing before afterSaved, which may start a new document or
        // print and would otherwise count as saving time.
        qv::PhaseTimer timer("save");
        if (!saveShown(draft))
            return;
    }
    afterSaved();
}

// Copies the window into plain values, so the checks and the save need no widgets. Values are
// keyed by field name; codes holds the hidden counterpart of a shown text, such as the
// department's code or the contact's id.
DocDraft DocEditWindow::draft() const
{
    DocDraft out;
    out.mode = mode();
    const HeaderField *numberField = d->byKind(FieldKind::Number);
    // A new document goes without a number, even if its box shows text; the box gets the number
    // from the save's record afterwards.
    out.djbh = mode() == EditMode::Add || !numberField ? QString() : d->text(*numberField);
    for (const HeaderField &f : d->config.fields) {
        out.values.insert(f.name, d->header.value(f));
        if (f.kind == FieldKind::Department)
            out.codes.insert(f.name, d->deptCode);
        else if (f.kind == FieldKind::PartyCopy && !f.codeColumn.isEmpty())
            out.codes.insert(f.name, d->partner.partyCodes.value(f.name));
        else if (f.kind == FieldKind::Contact) // the id of the list item the text names, if any
            if (const QString id = d->partner.chosenContactId(f); !id.isEmpty())
                out.codes.insert(f.name, id);
    }
    out.lines = d->area.part->lineRows();
    if (d->area.lines2)
        out.lines2 = d->area.lines2->lineRows();
    return out;
}

/// Writes into the boxes what the checks settled in `after` (the values
/// that differ from `before`) and the hidden numbers of the partner's copies.
void DocEditWindow::applyDraft(const DocDraft &before, const DocDraft &after)
{
    for (const HeaderField &f : d->config.fields) {
        const QString v = after.values.value(f.name);
        if (v != before.values.value(f.name))
            d->setText(f, v);
        // Written without comparing, because no box shows these codes and a stale one would not be
        // noticed.
        if (f.kind == FieldKind::PartyCopy && !f.codeColumn.isEmpty())
            d->partner.partyCodes.insert(f.name, after.codes.value(f.name));
    }
}

// Hands the save's checks what is on screen, so they judge by the lists the operator chose from.
// It must run before each attempt, as the lists may have been read again since the last one.
void DocEditWindow::lookupsShown()
{
    // what the window shows: the drop-downs, the contact list, the required attribute columns
    d->look.lists.clear();
    for (const HeaderField &f : d->config.fields)
        if (f.kind == FieldKind::Register && d->header.combo(f.name))
            d->look.lists.insert(f.name, d->header.items(f));
    // Reset first so that a header without a contact field leaves this unset, which is not the
    // same as an empty contact list.
    d->look.contactItems.reset();
    if (const HeaderField *c = d->byKind(FieldKind::Contact))
        d->look.contactItems = d->header.items(*c);
    if (d->area.lines)
        d->look.requiredAttributes = d->area.lines->requiredAttributes();
    // Drops the points of an earlier attempt, so that showPointsRead afterwards gets only what
    // this attempt read.
    d->look.points.reset();
}

// Saves and sorts the outcome by run.checked. While it is false the checks were still running: a
// refusal goes to its field or line, and an error is reported as a failed look-up. Once it is true
// the save itself failed, and saveFailed takes the number back. Only a true result lets the caller
// go on to afterSaved.
bool DocEditWindow::saveShown(DocDraft &draft)
{
    lookupsShown();
    // saveDraft changes the draft in place. This copy lets applyDraft tell which boxes differ and
    // leave the others alone.
    const DocDraft before = draft;
    DraftSaveRun run;
    run.linesTotal = d->area.part->total();
    std::optional<qv::Refusal> refusal;
    try {
        refusal = saveDraft(qv::conn(), qv::currentLogin(), d->config, draft, windowAnswerer(this), &d->look, &run);
    } catch (const qv::DbError &e) {
        // Done on failure too, so the boxes show what the checks had settled before the error.
        applyDraft(before, draft);
        if (!run.checked) { // a check's look-up: not caught by the save
            qv::reportUncaught(e, this);
            return false;
        }
        d->money.showPointsRead(d->look.points);
        qWarning().noquote() << "save failed:" << e.message << e.sqlState << e.statement;
        if (e.connectionLost())
            qv::ensureConnected(); // for the next attempt
        return saveFailed(qv::saveFailureText(e, QStringLiteral("保存数据时出现错误!")));
    }
    applyDraft(before, draft);
    d->money.showPointsRead(d->look.points);
    if (refusal && run.checked)
        return saveFailed(refusal->text);
    if (refusal) {
        showRefusal(*refusal);
        return false;
    }
    // the transaction has ended: the window shows what was stored
    if (const HeaderField *numberField = d->byKind(FieldKind::Number))
        d->setText(*numberField, run.record.djbh);
    // Must come before commitChanges: the lines first take the saved values, then count as stored.
    // The other way round, these values would look like new changes.
    if (d->config.savedLinesShown && d->area.lines)
        d->area.showSaved(draft.lines);
    d->area.commitChanges();
    if (list) {
        qv::PhaseTimer timer("refresh");
        list->showSaved(run.record.djbh, run.record.stored, mode() == EditMode::Add);
    }
    return true;
}

// Always returns false, so that saveShown can return its result directly. An update keeps its
// number, since that document exists already; an empty message shows nothing.
bool DocEditWindow::saveFailed(const QString &message)
{
    const HeaderField *numberField = d->byKind(FieldKind::Number);
    if (mode() == EditMode::Add && numberField)
        d->setText(*numberField, QString()); // drawn again by the next attempt
    if (!message.isEmpty())
        qv::showInfo(message, this);
    return false;
}

void DocEditWindow::showRefusal(const qv::Refusal &refusal)
{
    if (!refusal.text.isEmpty())
        qv::showInfo(refusal.text, this);
    if (QWidget *w = d->header.box(refusal.field))
        w->setFocus();
    // A refusal names the second set by its grid's name. For another field, a line of 0 or more
    // belongs to the first set; a negative line means no particular line, and the cursor stays
    // where it is.
    if (d->area.lines2 && refusal.field == d->config.lines2.lines.names.grid) {
        if (refusal.line >= 0)
            d->area.lines2->lines()->moveTo(refusal.line);
        d->area.lines2->grid()->setFocus();
    } else if (refusal.line >= 0) {
        d->area.part->lines()->moveTo(refusal.line);
    }
}

DocRecord DocEditWindow::documentRecord(double total) const
{
    return recordOf(qv::conn(), qv::currentLogin(), d->config, draft(), total, d->look);
}

// Closes the entry and then does what the settings ask for. The buttons must be set first:
// SpeedButton1Click asks about unsaved work while 保存 is enabled, and the printing branch tests
// btnPrint, which needs both a list and the print right.
void DocEditWindow::afterSaved()
{
    d->saved = true;
    if (mode() == EditMode::Add)
        d->btnNew->setEnabled(true);
    d->btnSave->setEnabled(false);
    d->btnApprove->setEnabled(bool(list)); // the list's 审核 on the saved document
    // printing after the save needs the print right as the button does
    d->btnPrint->setEnabled(bool(list) && mayPrint(d->config.kind));
    d->header.setEnabled(false);
    d->area.setEditable(false);
    if (d->afterSave == QLatin1String("1") && mode() == EditMode::Add)
        SpeedButton1Click();
    else if (d->afterSave == QLatin1String("2") && d->btnPrint->isEnabled())
        SpeedButton9Click();
}

// Puts the opener's list on the document and returns false if it finds none. `list` must not be
// null, and a DbError goes to the caller. Numbers are compared in upper case, so a1 and A1 are the
// same. A list already standing there is not read again and keeps its rows.
bool DocEditWindow::listOnShown(const QString &djbh)
{
    qv::Dataset *header = list->headerQuery();
    const bool standing = header && header->isOpen() && !header->isEmpty() && header->currentRow() >= 0
                          && header->str(QStringLiteral("djbh")).toUpper() == djbh.toUpper();
    if (standing)
        return true;
    list->reopenHeader(storedHeaderStatement(d->config.kind), {{QStringLiteral("djbh"), djbh}});
    header = list->headerQuery();
    return header && !header->isEmpty();
}

void DocEditWindow::SpeedButton60Click()
{
    if (!list || !beginAction())
        return;
    // the list's own 审核 on the document shown: its checks, question and
    // messages, in its order
    const HeaderField *numberField = d->byKind(FieldKind::Number);
    const QString djbh = numberField ? d->text(*numberField) : QString();
    if (djbh.isEmpty()) {
        qv::showInfo(noDataText(DocStep::Approve), this);
        return;
    }
    try {
        listOnShown(djbh); // a document gone leaves the list empty: its 审核 says so
    } catch (const qv::DbError &) {
        qv::showInfo(failureText(DocStep::Approve), this);
        return;
    }
    list->stepCurrent(DocStep::Approve);
    if (!list)
        return; // the list closed meanwhile
    // The step reports no result, and its question may have been declined. The list's row is
    // therefore read again, and the button is disabled only if the list still stands on this
    // document and sfsh is now Y.
    const qv::Dataset *header = list->headerQuery();
    if (header && header->isOpen() && !header->isEmpty() && header->currentRow() >= 0
        && header->str(QStringLiteral("djbh")).toUpper() == djbh.toUpper()
        && header->str(QStringLiteral("sfsh")) == QLatin1String("Y"))
        d->btnApprove->setEnabled(false);
}

void DocEditWindow::SpeedButton9Click()
{
    if (!list || !beginAction())
        return;
    const HeaderField *numberField = d->byKind(FieldKind::Number);
    const QString djbh = numberField ? d->text(*numberField) : QString();
    try {
        if (!listOnShown(djbh)) {
            qv::showInfo(QStringLiteral("无此单据,可能已被删除,请重新打开试试!"), this);
            return;
        }
    } catch (const qv::DbError &e) {
        qv::showInfo(qv::failureText(e, QStringLiteral("查询出现错误,可能是数据库连接中断引起的!")), this);
        return;
    }
    // Works on the list's current document, which is why listOnShown had to succeed first.
    list->N60Click();
}

void DocEditWindow::SpeedButton111Click()
{
    // the line being typed stays pending: the item chosen posts it
    QToolButton *b = d->btnSources;
    if (!b || !d->area.lines)
        return;
    d->area.lines->sourceMenu()->popup(b->mapToGlobal(QPoint(0, b->height())));
}

void DocEditWindow::SpeedButton_helpClick()
{
    if (beginAction())
        qv::openHelpTopic(d->config.kind.helpTopic);
}

// reject() ends in done(), so the question about unsaved work is asked there and need not be
// repeated in the buttons.
void DocEditWindow::SpeedButton4Click() { reject(); }
void DocEditWindow::SpeedButton59Click() { reject(); }

void DocEditWindow::SpeedButton57Click() { stepDocument(false); }

void DocEditWindow::SpeedButton58Click() { stepDocument(true); }

/// 上一笔 / 下一笔: moves the opener's header dataset and shows its document;
/// a row of another family sharing the tables closes the window.
void DocEditWindow::stepDocument(bool forward)
{
    if (!ADOQuery_gd_temp || !beginAction())
        return;
    // Both are enabled for the move and set by the new position at the end. When there is nowhere
    // to move, no data is read and only the buttons are corrected.
    d->btnPrior->setEnabled(true);
    d->btnNext->setEnabled(true);
    try {
        const bool canMove = forward ? ADOQuery_gd_temp->currentRow() + 1 < ADOQuery_gd_temp->recordCount()
                                     : ADOQuery_gd_temp->currentRow() > 0;
        if (canMove) {
            if (forward)
                ADOQuery_gd_temp->next();
            else
                ADOQuery_gd_temp->prior();
            // Checked after the move, as the number is known only then. The dataset belongs to the
            // opener, so it stays on the foreign row when the window closes.
            if (!numberHasPrefix(ADOQuery_gd_temp->str(QStringLiteral("djbh")), d->config.kind.prefix)) {
                qv::showInfo((forward ? QStringLiteral("下一笔不是") : QStringLiteral("上一笔不是")) +
                                 d->config.kind.documentWord + QStringLiteral("!"),
                             this);
                reject();
                return;
            }
            if (!get_data()) {
                reject();
                return;
            }
        }
    } catch (const qv::DbError &) {
        qv::showInfo(QStringLiteral("出现错误") + kLoadFailTail, this);
        reject();
        return;
    }
    d->btnPrior->setEnabled(ADOQuery_gd_temp->currentRow() > 0);
    d->btnNext->setEnabled(ADOQuery_gd_temp->currentRow() + 1 < ADOQuery_gd_temp->recordCount());
}

// The single way out for the buttons, Esc and the window's close, so the question about unsaved
// work sits here. Returning without calling QDialog::done keeps the window open. Look mode has
// nothing to lose and skips the question.
void DocEditWindow::done(int result)
{
    if (mode() == EditMode::Add || mode() == EditMode::Update) {
        // 退出, Esc and the window's close: the typed cell counts for the
        // question; a line its rules refuse goes with the window if the
        // operator wants to leave, so it keeps nothing open
        d->area.part->commitPendingEdit(false);
        if (d->area.lines2)
            d->area.lines2->commitPendingEdit(false);
        // a text its cell refused stays out of the question: it goes with
        // the window, or with the editor if the operator stays
        qv::discardGridEditors(this);
        // only an enabled 保存 is unsaved work: a new document's header
        // without a line leaves 保存 disabled and closes without a question
        const bool unsaved = d->btnSave->isEnabled() && d->btnSave->isVisibleTo(this);
        if (unsaved && !qv::askYesNo(QStringLiteral("数据没有保存,真的要退出吗?"), this))
            return;
    }
    // Freed only once leaving is certain; a window that stays open still needs its pickers.
    d->pickers.freeAll();
    QDialog::done(result);
}

// --- stored value and points ------------------------------------------------------------

bool DocEditWindow::jf_k() { return d->money.showPoints(); }

// Takes ownership of the window and deletes it when run() returns or something throws, so the
// caller must not use it afterwards. The bars were laid out by the constructor's mode, so `mode`
// has to agree with it.
void runDocEditWindow(DocEditWindow *window, const QString &mode, qv::Dataset *header, qv::Dataset *lines,
                      DocListLink *list)
{
    const std::unique_ptr<DocEditWindow> owned(window); // freed also when it fails
    // These members have to be set before run(): FormShow reads the mode and the datasets at once.
    // The line datasets are passed in look mode only; left null, they make get_data read the lines
    // from the database.
    window->lx = mode;
    window->ADOQuery_gd_temp = header;
    window->ADOQuery_mx_temp = editModeFrom(mode) == EditMode::Look ? lines : nullptr;
    // look mode: the list's second lines of the document too
    window->ADOQuery_mx2_temp = editModeFrom(mode) == EditMode::Look && list ? list->secondLinesQuery() : nullptr;
    window->list = list;
    if (editModeFrom(mode) == EditMode::Look) {
        // the screen less 100 wide and 50 high, title bar and borders
        // included, centred; its header keeps its rows in that height
        qv::fitToScreenLess(window, QSize(100, 50));
    }
    window->run();
}

} // namespace qv::docs
