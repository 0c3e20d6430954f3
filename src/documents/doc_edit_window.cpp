#include "documents/doc_edit_window.h"

#include <QScopeGuard>

#include "documents/doc_checks.h"
#include "documents/doc_draft.h"
#include "documents/doc_family_descriptor.h"
#include "documents/doc_lines.h"
#include "documents/doc_member.h"
#include "documents/doc_pickers.h"
#include "documents/doc_save.h"
#include "documents/doc_state.h"
#include "documents/doc_window_answers.h"
#include "goods/sp_sp01.h"
#include "platform/core/format.h"
#include "platform/core/messages.h"
#include "platform/core/phase_clock.h"
#include "platform/dataset/dataset.h"
#include "platform/db/db.h"
#include "platform/grid/datagrid.h"
#include "shell/checked_date_edit.h"
#include "shell/cur_sz.h"
#include "shell/cur_user.h"
#include "shell/handler_guard.h"
#include "shell/pickers.h"
#include "shell/help_window.h"
#include "shell/query_helpers.h"
#include "shell/sp_doc_settings.h"
#include "shell/sp_grid_public.h"
#include "shell/sp_rights.h"

#include <QAction>
#include <QCheckBox>
#include <QComboBox>
#include <QDateEdit>
#include <QTimeEdit>
#include <QDebug>
#include <QEvent>
#include <QGroupBox>
#include <QGuiApplication>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QRadioButton>
#include <QScreen>
#include <QSet>
#include <QSqlQuery>
#include <QSqlRecord>
#include <QToolButton>
#include <QVBoxLayout>

#include <optional>
#include <stdexcept>
#include <tuple>

namespace qv::docs {

namespace {

const QString kLoadFailTail = QStringLiteral(",可能是数据库连接中断引起的!");

QString numberText(const QVariant &v, const QString &mask)
{
    if (v.isNull() || !v.isValid())
        return {};
    return qv::formatFloat(mask, v.toDouble());
}

/// Replaces the items of an editable drop-down and keeps its text.
void setItemsKeepingText(QComboBox *box, const QStringList &items)
{
    const QSignalBlocker block(box);
    const QString text = box->currentText();
    box->clear();
    box->addItems(items);
    box->setCurrentIndex(-1);
    box->setEditText(text);
}

QStringList comboItems(const QComboBox *box)
{
    QStringList out;
    for (int i = 0; i < box->count(); ++i)
        out << box->itemText(i);
    return out;
}

QString maskOf(const HeaderField &f)
{
    return f.kind == FieldKind::Money || f.kind == FieldKind::Balance ? cur_sz.je : cur_sz.common;
}

/// The chosen item of a Choice group box, empty while none is chosen.
QString chosenItem(const QGroupBox *group)
{
    for (const QRadioButton *b : group->findChildren<QRadioButton *>())
        if (b->isChecked())
            return b->text();
    return {};
}

/// Chooses the radio button reading `item`; none when no button does.
void chooseItem(QGroupBox *group, const QString &item)
{
    for (QRadioButton *b : group->findChildren<QRadioButton *>()) {
        // a checked button of an exclusive group cannot be unchecked alone
        b->setAutoExclusive(false);
        b->setChecked(!item.isEmpty() && b->text() == item);
        b->setAutoExclusive(true);
    }
}

} // namespace

struct DocEditWindow::Private {
    DocEditConfig config;
    DocLinesPart *part = nullptr; ///< the lines below the header: the goods lines or the family's own
    DocLines *lines = nullptr;    ///< the goods lines; null for a document without goods lines
    DocLines *lines2 = nullptr;   ///< the second line set (DocEditConfig::lines2); null without one
    DocLines *importing = nullptr; ///< the set whose 导入 runs now
    /// Every goods line editor: the goods lines, then the second set.
    QList<DocLines *> editors() const
    {
        QList<DocLines *> out;
        for (DocLines *l : {lines, lines2})
            if (l)
                out << l;
        return out;
    }
    /// 保存 may be pressed as far as the lines go: goods lines need a line,
    /// two line sets a line in each; other lines need none.
    bool linesReady() const
    {
        if (!lines)
            return true;
        for (DocLines *l : editors())
            if (!l->lines()->isOpen() || l->lines()->isEmpty())
                return false;
        return true;
    }
    QHash<QString, QLabel *> captions;
    QHash<QString, QWidget *> boxes;
    QHash<QString, QToolButton *> buttons; // picker buttons by name
    QHash<QString, QTimeEdit *> times;     // the time boxes of DateTime fields, by field name
    QWidget *toolBar = nullptr, *navPanel = nullptr, *goodsPanel = nullptr;
    QGroupBox *payment = nullptr;
    Tsp_sp01_frm *goodsView = nullptr;
    QToolButton *btnNew, *btnSave, *btnApprove, *btnPrint, *btnHelp, *btnQuit;
    QToolButton *btnPrior, *btnNext, *btnLookQuit, *btnSources = nullptr;
    QString afterSave = QStringLiteral("3");
    QString deptCode;
    bool saved = false;
    bool loading = false;
    /// A new document's header as its settings left it: typed values the
    /// close would lose differ from it.
    QHash<QString, QString> cleanHeader;

    // Look-ups the window made already (settings, staff, partner, contacts,
    // register codes); the save's checks reuse them instead of reading the
    // registers again.
    DocLookups look;
    QHash<QString, QString> partyCodes; ///< PartyCopy field -> its hidden number (salesman, department)
    qv::PickerRegistry pickers; ///< every picker the window opened, freed when it closes

    /// A field's box as the draft takes it: dates yyyy-MM-dd (unticked: empty), texts as typed.
    QString fieldValue(const HeaderField &f) const;
    /// Every header field's value by its object name.
    QHash<QString, QString> headerValues() const
    {
        QHash<QString, QString> out;
        for (const HeaderField &f : config.fields)
            out.insert(f.name, fieldValue(f));
        return out;
    }
    QLineEdit *edit(const QString &name) const { return qobject_cast<QLineEdit *>(boxes.value(name)); }
    QComboBox *combo(const QString &name) const { return qobject_cast<QComboBox *>(boxes.value(name)); }
    QString text(const HeaderField &f) const
    {
        QWidget *w = boxes.value(f.name);
        if (auto *e = qobject_cast<QLineEdit *>(w))
            return e->text().trimmed();
        if (auto *c = qobject_cast<QComboBox *>(w))
            return c->currentText().trimmed();
        if (auto *g = qobject_cast<QGroupBox *>(w))
            return chosenItem(g);
        return {};
    }
    void setText(const HeaderField &f, const QString &value) const
    {
        QWidget *w = boxes.value(f.name);
        if (auto *e = qobject_cast<QLineEdit *>(w))
            e->setText(value);
        else if (auto *c = qobject_cast<QComboBox *>(w))
            c->setEditText(value);
        else if (auto *b = qobject_cast<QCheckBox *>(w))
            b->setChecked(value.compare(QLatin1String("Y"), Qt::CaseInsensitive) == 0);
        else if (auto *g = qobject_cast<QGroupBox *>(w))
            chooseItem(g, value);
    }
    const HeaderField *byKind(FieldKind kind) const { return fieldOfKind(config.fields, kind); }
    const HeaderField *byColumn(const QString &column) const { return fieldOfColumn(config.fields, column); }
    const HeaderField *byRole(FieldRole role) const { return findRole(config.fields, role); }
    /// The field whose box is `box`, or null.
    const HeaderField *byBox(const QObject *box) const
    {
        for (const HeaderField &f : config.fields)
            if (boxes.value(f.name) == box)
                return &f;
        return nullptr;
    }
    std::optional<QString> registerCode(const HeaderField &f, const QString &name) const
    {
        return qv::docs::registerCode(qv::conn(), f, name, look);
    }
    PartnerLookup lookUpParty(QSqlDatabase db, const QString &code) const
    {
        return lookUpPartner(db, code, config.party.table, config.party.keyColumn);
    }
    /// The partner's copies (names, address, salesmen with their numbers …)
    /// from its row; an empty row empties them.
    void setPartyCopies(const QSqlRecord &row, bool found)
    {
        for (const HeaderField &f : config.fields) {
            if (f.kind != FieldKind::PartyCopy)
                continue;
            const QVariant v = found ? row.value(f.source) : QVariant();
            setText(f, f.numeric ? numberText(v, cur_sz.common) : v.toString());
            if (!f.codeColumn.isEmpty())
                partyCodes.insert(f.name, found ? row.value(f.codeColumn).toString() : QString());
        }
    }
    /// The field of the points payment, or null.
    const HeaderField *pointsField() const { return pointsPaymentField(config.fields); }
    /// The points payment box is in use: shown (its group too) and not barred.
    bool pointsShown(const HeaderField &f) const
    {
        QWidget *box = boxes.value(f.name);
        return box && !box->isHidden() && (!inPayment(f) || paymentShown());
    }
    bool paymentShown() const { return payment && !payment->isHidden(); }
    bool inPayment(const HeaderField &f) const { return f.row == 0; }
};

DocEditWindow::DocEditWindow(const DocEditConfig &config, const QString &mode, QWidget *parent)
    : QDialog(parent), d(new Private)
{
    d->config = config;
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
    lx = mode;
    build();
    addLineSources();
}

void DocEditWindow::addLineSources()
{
    if (!d->lines)
        return; // the other lines take their documents their own way
    const auto hook = [this](std::function<void(DocEditWindow *)> open) -> std::function<void()> {
        if (!open)
            return {};
        return [this, open] { open(this); };
    };
    // each line set its own menu: the goods lines the declared sources, the
    // second set those of its declaration
    for (DocLines *l : d->editors())
    for (const LineSource &s : l == d->lines ? d->config.lineSources : d->config.lines2.sources) {
        std::function<void()> handler;
        switch (s.from) {
        case LineSource::From::Links: {
            // the register of another role than the lines' partner speaks its own words ("客户编号不能为空!")
            const bool own = s.linkTable.isEmpty() || s.linkTable == l->config().itemTable;
            l->addLinkPickerSource(s.name.isEmpty() ? QStringLiteral("MenuItem2") : s.name, s.linkTable, s.mode,
                                   own ? d->config.party.word + QStringLiteral("编号不能为空!") : QString());
            continue;
        }
        case LineSource::From::Recent:
            l->addRecentLinesSource(s.name);
            continue;
        case LineSource::From::Alarm:
            s.name.isEmpty() ? l->addAlarmPickerSource() : l->addAlarmPickerSource(s.name);
            continue;
        case LineSource::From::Stock:
            l->addStockPickerSource(s.name.isEmpty() ? QStringLiteral("N3") : s.name, s.mode);
            continue;
        case LineSource::From::SourceDocuments:
            handler = hook(kind().sourceLines);
            break;
        case LineSource::From::Copy:
            handler = hook(kind().copyLines);
            break;
        case LineSource::From::Own:
            handler = hook(s.open);
            break;
        }
        if (handler)
            l->addSource(s.caption, s.name, handler);
        else
            l->addWaitingSource(s.caption, s.name, s.caption);
    }
    if (kind().importLines)
        for (DocLines *l : d->editors())
            l->setImporter([this, l] {
                d->importing = l;
                const auto done = qScopeGuard([this] { d->importing = nullptr; });
                kind().importLines(this);
            });
}

DocEditWindow::~DocEditWindow() { delete d; }

const qv::DocKind &DocEditWindow::kind() const { return d->config.kind; }
EditMode DocEditWindow::mode() const { return editModeFrom(lx); }
const DocEditConfig &DocEditWindow::config() const { return d->config; }
DocLines *DocEditWindow::lines() const { return d->lines; }
DocLines *DocEditWindow::lines2() const { return d->lines2; }
DocLines *DocEditWindow::importingLines() const { return d->importing ? d->importing : d->lines; }
DocLinesPart *DocEditWindow::linesPart() const { return d->part; }
qv::PickerRegistry &DocEditWindow::pickers() const { return d->pickers; }
QLabel *DocEditWindow::captionOf(const QString &field) const { return d->captions.value(field); }

QWidget *DocEditWindow::headerWidget(const QString &column) const
{
    const HeaderField *f = d->byColumn(column);
    return f ? d->boxes.value(f->name) : nullptr;
}

QString DocEditWindow::headerValue(const QString &column) const
{
    const HeaderField *f = d->byColumn(column);
    return f ? d->fieldValue(*f).trimmed() : QString();
}

bool DocEditWindow::setHeaderValue(const QString &column, const QString &value)
{
    const HeaderField *f = d->byColumn(column);
    if (!f)
        return false;
    QWidget *w = d->boxes.value(f->name);
    if (auto *cd = dynamic_cast<qv::CheckedDateEdit *>(w)) {
        const QDate date = QDate::fromString(value.left(10), Qt::ISODate);
        cd->setChecked(date.isValid());
        if (date.isValid())
            cd->setDate(date);
    } else if (auto *de = qobject_cast<QDateEdit *>(w)) {
        de->setDate(QDate::fromString(value.left(10), Qt::ISODate));
    } else {
        d->setText(*f, value);
    }
    return true;
}
bool DocEditWindow::isRequired(const QString &field) const
{
    QLabel *l = d->captions.value(field);
    return l && l->property("required").toBool();
}
QString DocEditWindow::afterSaveAction() const { return d->afterSave; }
QString DocEditWindow::deptCode() const { return d->deptCode; }
void DocEditWindow::setDeptCode(const QString &code) { d->deptCode = code; }

// --- building --------------------------------------------------------------------

void DocEditWindow::build()
{
    auto *main = new QVBoxLayout(this);

    // Tool bar (add, update) and navigation panel (look).
    d->toolBar = new QWidget(this);
    d->toolBar->setObjectName(QStringLiteral("ToolBar22"));
    auto *tl = new QHBoxLayout(d->toolBar);
    tl->setContentsMargins(0, 0, 0, 0);
    d->btnNew = qv::toolButton(d->toolBar, QStringLiteral("SpeedButton1"), QStringLiteral("开新单&N"));
    d->btnSave = qv::toolButton(d->toolBar, QStringLiteral("SpeedButton2"), QStringLiteral("保存&S"));
    d->btnApprove = qv::toolButton(d->toolBar, QStringLiteral("SpeedButton60"), QStringLiteral("审核&W"));
    d->btnPrint = qv::toolButton(d->toolBar, QStringLiteral("SpeedButton9"), QStringLiteral("打印&P"));
    d->btnHelp = qv::toolButton(d->toolBar, QStringLiteral("SpeedButton_help"), QStringLiteral("帮助&K"));
    d->btnQuit = qv::toolButton(d->toolBar, QStringLiteral("SpeedButton4"), QStringLiteral("退出&Q"));
    for (QToolButton *b : {d->btnNew, d->btnSave, d->btnApprove, d->btnPrint, d->btnHelp, d->btnQuit})
        tl->addWidget(b);
    tl->addStretch();
    d->btnSave->setEnabled(false);
    d->btnApprove->setEnabled(false);
    d->btnPrint->setEnabled(false);
    connect(d->btnNew, &QToolButton::clicked, this, [this] { SpeedButton1Click(); });
    connect(d->btnSave, &QToolButton::clicked, this, [this] { SpeedButton2Click(); });
    connect(d->btnApprove, &QToolButton::clicked, this, [this] { SpeedButton60Click(); });
    connect(d->btnPrint, &QToolButton::clicked, this, [this] { SpeedButton9Click(); });
    connect(d->btnHelp, &QToolButton::clicked, this, [this] { SpeedButton_helpClick(); });
    connect(d->btnQuit, &QToolButton::clicked, this, [this] { SpeedButton4Click(); });
    main->addWidget(d->toolBar);

    d->navPanel = new QWidget(this);
    d->navPanel->setObjectName(QStringLiteral("Panel23"));
    auto *nl = new QHBoxLayout(d->navPanel);
    nl->setContentsMargins(0, 0, 0, 0);
    d->btnPrior = qv::toolButton(d->navPanel, QStringLiteral("SpeedButton57"), QStringLiteral("上一笔&F"));
    d->btnNext = qv::toolButton(d->navPanel, QStringLiteral("SpeedButton58"), QStringLiteral("下一笔&N"));
    d->btnLookQuit = qv::toolButton(d->navPanel, QStringLiteral("SpeedButton59"), QStringLiteral("退出&Q"));
    for (QToolButton *b : {d->btnPrior, d->btnNext, d->btnLookQuit})
        nl->addWidget(b);
    nl->addStretch();
    connect(d->btnPrior, &QToolButton::clicked, this, [this] { SpeedButton57Click(); });
    connect(d->btnNext, &QToolButton::clicked, this, [this] { SpeedButton58Click(); });
    connect(d->btnLookQuit, &QToolButton::clicked, this, [this] { SpeedButton59Click(); });
    main->addWidget(d->navPanel);

    // Header rows: the boxes are direct children of the window, so a look-up
    // by name finds them before the goods view's own boxes of the same names.
    QHBoxLayout *rows[5] = {};
    d->payment = nullptr;
    for (const HeaderField &f : d->config.fields)
        if (f.row == 0 && !d->payment) {
            d->payment = new QGroupBox(d->config.paymentCaption, this);
            d->payment->setObjectName(QStringLiteral("GroupBox53"));
            rows[0] = new QHBoxLayout(d->payment);
        }
    for (int r = 1; r <= 4; ++r) {
        rows[r] = new QHBoxLayout;
        main->addLayout(rows[r]);
    }
    for (const HeaderField &f : d->config.fields) {
        QWidget *host = f.row == 0 ? static_cast<QWidget *>(d->payment) : this;
        auto *cell = new QVBoxLayout;
        cell->setSpacing(1);
        auto *label = new QLabel(f.caption, host);
        label->setObjectName(f.label.isEmpty() ? QStringLiteral("Label_") + f.name : f.label);
        d->captions.insert(f.name, label);
        cell->addWidget(label);
        auto *line = new QHBoxLayout;
        QWidget *box = nullptr;
        switch (f.kind) {
        case FieldKind::Date: {
            auto *de = new QDateEdit(host);
            de->setCalendarPopup(true);
            de->setDisplayFormat(QStringLiteral("yyyy'年'M'月'd'日'"));
            box = de;
            break;
        }
        case FieldKind::CheckedDate:
            box = new qv::CheckedDateEdit(f.name, host);
            break;
        case FieldKind::DateTime: {
            auto *cd = new qv::CheckedDateEdit(f.name, host);
            auto *te = new QTimeEdit(host);
            te->setObjectName(f.timeName);
            te->setDisplayFormat(QStringLiteral("HH:mm:ss"));
            te->setEnabled(false);
            d->times.insert(f.name, te);
            // the time counts only with its date: enabled while the date is ticked
            connect(cd->checkBox(), &QCheckBox::toggled, te,
                    [te, cd](bool on) { te->setEnabled(on && cd->isEnabled()); });
            box = cd;
            break;
        }
        case FieldKind::Flag: {
            // the box carries its caption; the label above stays empty
            box = new QCheckBox(f.caption, host);
            label->setText(QString());
            break;
        }
        case FieldKind::Choice: {
            // the group carries the caption; one radio button per item
            auto *g = new QGroupBox(f.caption, host);
            label->setText(QString());
            auto *gl = new QVBoxLayout(g);
            for (qsizetype i = 0; i < f.items.size(); ++i) {
                auto *b = new QRadioButton(f.items.at(i), g);
                b->setObjectName(f.choiceNames.value(i));
                gl->addWidget(b);
                connect(b, &QRadioButton::toggled, this, [this](bool) {
                    if (!d->loading) {
                        updateShownFields();
                        applyColumnRules();
                    }
                });
            }
            box = g;
            break;
        }
        case FieldKind::Contact:
        case FieldKind::Register: {
            auto *c = new QComboBox(host);
            c->setEditable(true);
            c->setInsertPolicy(QComboBox::NoInsert);
            box = c;
            break;
        }
        default: {
            auto *e = new QLineEdit(host);
            if (f.upperCase)
                connect(e, &QLineEdit::textEdited, e, [e](const QString &t) {
                    if (t != t.toUpper()) {
                        const int at = e->cursorPosition();
                        e->setText(t.toUpper());
                        e->setCursorPosition(at);
                    }
                });
            const bool readOnly = f.readOnly || f.kind == FieldKind::Number || f.kind == FieldKind::StaffName ||
                                  f.kind == FieldKind::PartyCopy || f.kind == FieldKind::ContactCopy ||
                                  f.kind == FieldKind::Department || f.kind == FieldKind::Balance;
            e->setReadOnly(readOnly);
            if (f.kind == FieldKind::Number)
                e->setStyleSheet(QStringLiteral("QLineEdit { color: blue; font-weight: bold; }"));
            else if (readOnly)
                e->setStyleSheet(QStringLiteral("QLineEdit { background: aqua; }"));
            if (f.kind == FieldKind::Staff || f.kind == FieldKind::Party)
                e->installEventFilter(this);
            box = e;
            break;
        }
        }
        box->setObjectName(f.name);
        box->setMinimumWidth(f.width);
        d->boxes.insert(f.name, box);
        if (f.hidden) {
            label->hide();
            box->hide();
        }
        line->addWidget(box, 1);
        if (QTimeEdit *te = d->times.value(f.name))
            line->addWidget(te);
        if (!f.button.isEmpty()) {
            auto *b = new QToolButton(host);
            b->setObjectName(f.button);
            b->setText(QStringLiteral("▼"));
            b->setToolTip(QStringLiteral("选择"));
            d->buttons.insert(f.button, b);
            line->addWidget(b);
            const QString name = f.button;
            if (f.kind == FieldKind::Staff)
                connect(b, &QToolButton::clicked, this, [this] { SpeedButton5Click(); });
            else if (f.kind == FieldKind::Party)
                connect(b, &QToolButton::clicked, this, [this] { SpeedButton6Click(); });
            else
                connect(b, &QToolButton::clicked, this, [this, name] { pickerClick(name); });
        }
        cell->addLayout(line);
        rows[qBound(0, f.row, 4)]->addLayout(cell);
        if (f.alwaysRequired)
            setCaptionColour(f.name, Qt::red);
    }
    for (const HeaderHint &h : d->config.hints) {
        auto *label = new QLabel(h.text, this);
        label->setObjectName(h.name);
        rows[qBound(1, h.row, 4)]->addWidget(label);
    }
    for (int r = 1; r <= 4; ++r)
        rows[r]->addStretch();
    if (const HeaderField *contact = d->byKind(FieldKind::Contact))
        connect(d->combo(contact->name), &QComboBox::currentTextChanged, this, [this] {
            if (!d->loading)
                ComboBox51Change();
        });
    // the worth of the customer's points is shown in the document's currency
    if (d->config.member.on)
        for (const HeaderField &f : d->config.fields)
            if (f.currency)
                if (QComboBox *box = d->combo(f.name))
                    connect(box, &QComboBox::currentTextChanged, this, [this] {
                        if (!d->loading)
                            jf_k();
                    });

    // Lines with the goods view beside them, or the family's own lines.
    if (d->config.otherLines) {
        d->part = d->config.otherLines.make(this);
    } else {
        d->lines = new DocLines(d->config.lines, this);
        d->part = d->lines;
        if (d->config.lines2.on)
            d->lines2 = new DocLines(d->config.lines2.lines, this);
    }
    auto *middle = new QHBoxLayout;
    auto *linesBox = new QVBoxLayout;
    if (d->lines2) {
        // two line sets, each with its bar in its group box
        const DocSecondLines &second = d->config.lines2;
        for (auto [set, name, caption] : {std::tuple<DocLinesPart *, QString, QString>{d->lines, second.firstGroup,
                                                                                        second.firstCaption},
                                          std::tuple<DocLinesPart *, QString, QString>{d->lines2, second.group,
                                                                                        second.caption}}) {
            auto *group = new QGroupBox(caption, this);
            group->setObjectName(name);
            auto *groupLay = new QVBoxLayout(group);
            set->lineBar()->setParent(group);
            set->grid()->setParent(group);
            groupLay->addWidget(set->lineBar());
            groupLay->addWidget(set->grid(), 1);
            linesBox->addWidget(group, 1);
        }
    } else {
        linesBox->addWidget(d->part->lineBar());
        linesBox->addWidget(d->part->grid(), 1);
    }
    middle->addLayout(linesBox, 1);
    d->goodsPanel = new QWidget(this);
    d->goodsPanel->setObjectName(QStringLiteral("Panel99"));
    if (cur_sz.spxjl != 0 && d->lines) {
        auto *gl = new QVBoxLayout(d->goodsPanel);
        gl->setContentsMargins(0, 0, 0, 0);
        d->goodsView = new Tsp_sp01_frm(d->goodsPanel);
        d->goodsView->setObjectName(QStringLiteral("sp_sp01_frm1"));
        gl->addWidget(d->goodsView);
    }
    middle->addWidget(d->goodsPanel);
    main->addLayout(middle, 1);
    if (d->payment)
        main->addWidget(d->payment);

    // the line bar drops PopupMenu4 itself; SpeedButton111Click does the same for callers
    d->btnSources = d->part->lineBar()->findChild<QToolButton *>(QStringLiteral("SpeedButton111"));
    connect(d->part, &DocLinesPart::lineCountChanged, this, [this](bool any) {
        if (!d->saved && mode() != EditMode::Look)
            d->btnSave->setEnabled(d->lines2 ? d->linesReady() : any || !d->lines);
        updateShownFields();
    });
    if (d->lines2)
        connect(d->lines2, &DocLinesPart::lineCountChanged, this, [this](bool) {
            if (!d->saved && mode() != EditMode::Look)
                d->btnSave->setEnabled(d->linesReady());
        });
    connect(d->part, &DocLinesPart::closeRequested, this, [this] { reject(); });
    // conditional fields follow the fields they name
    for (const HeaderField &f : d->config.fields)
        for (const FieldCondition &c : f.shownWhen) {
            if (c.test != FieldCondition::Test::FieldIs)
                continue;
            QWidget *w = d->boxes.value(c.field);
            if (auto *combo = qobject_cast<QComboBox *>(w))
                connect(combo, &QComboBox::currentTextChanged, this, [this] { updateShownFields(); });
            else if (auto *e = qobject_cast<QLineEdit *>(w))
                connect(e, &QLineEdit::textChanged, this, [this] { updateShownFields(); });
        }
    if (!d->lines) {
        d->goodsPanel->hide();
        buildFormCreate();
        return;
    }

    // each editor reads the warehouse of its own field: the goods lines the
    // first warehouse field, a second line set the one it declares
    auto readWarehouse = [this](DocLinesContext &c, const HeaderField *field) {
        const std::optional<HeaderField> f = field ? std::optional<HeaderField>(*field) : std::nullopt;
        c.warehouse = [this, f] { return f ? d->text(*f) : QString(); };
        c.warehouseCode = [this, f]() -> QString {
            const QString name = f ? d->text(*f) : QString();
            if (name.isEmpty())
                return {};
            try {
                return registerCode(qv::conn(), *f, name, DocLookups{}).value_or(QString());
            } catch (const qv::DbError &) {
                return {};
            }
        };
    };
    const HeaderField *firstWarehouse = nullptr;
    for (const HeaderField &f : d->config.fields)
        if (f.kind == FieldKind::Register && !f.codeColumn.isEmpty()) {
            firstWarehouse = &f;
            break;
        }
    DocLinesContext ctx;
    readWarehouse(ctx, firstWarehouse);
    ctx.partyCode = [this] {
        const HeaderField *f = d->byKind(FieldKind::Party);
        return f ? d->text(*f) : QString();
    };
    ctx.documentNumber = [this] {
        const HeaderField *f = d->byKind(FieldKind::Number);
        return f ? d->text(*f) : QString();
    };
    if (const HeaderField *discount = d->byRole(FieldRole::PartnerDiscount))
        ctx.headerDiscount = d->edit(discount->name);
    ctx.goodsView = d->goodsView;
    ctx.pickers = &d->pickers;
    d->lines->setContext(ctx);
    if (d->lines2) {
        readWarehouse(ctx, findField(d->config.fields, d->config.lines2.warehouseField));
        d->lines2->setContext(ctx);
    }
    buildFormCreate();
}

void DocEditWindow::buildFormCreate()
{
    // FormCreate: rights, tool bar by mode, attribute columns, layout.
    if ((mode() == EditMode::Add || mode() == EditMode::Update) && cur_user.czybh != QLatin1String("00000")) {
        d->btnApprove->setVisible(has_right(cur_user.czyqx, d->config.kind.approveRight));
        d->btnPrint->setVisible(has_right(cur_user.czyqx, d->config.kind.printRight));
    }
    d->toolBar->setVisible(mode() != EditMode::Look);
    d->navPanel->setVisible(mode() == EditMode::Look);
    d->btnNew->setVisible(mode() == EditMode::Add && !d->config.readOnlyHeader);
    if (d->config.readOnlyHeader)
        d->btnApprove->setVisible(false);
    if (!d->lines) {
        if (!d->part->loadLayout())
            qv::showInfo(QStringLiteral("加载网格列时出现错误") + kLoadFailTail, this);
        return;
    }
    for (DocLines *l : d->editors()) {
        if (!l->addAttributeColumns()) {
            qv::showInfo(QStringLiteral("加载商品列时出现错误") + kLoadFailTail, this);
            return;
        }
        if (!l->markRequired()) {
            qv::showInfo(QStringLiteral("加载必填标红色时出现错误") + kLoadFailTail, this);
            return;
        }
    }
    for (DocLines *l : d->editors())
        if (!l->loadLayout()) {
            qv::showInfo(QStringLiteral("加载网格列时出现错误") + kLoadFailTail, this);
            return;
        }
}

void DocEditWindow::setCaptionColour(const QString &field, const QColor &colour)
{
    QLabel *l = d->captions.value(field);
    if (!l)
        return;
    l->setProperty("required", colour == QColor(Qt::red));
    QPalette p = l->palette();
    p.setColor(QPalette::WindowText, colour);
    l->setPalette(p);
}

// --- showing ------------------------------------------------------------------------

int DocEditWindow::run()
{
    if (!FormShow())
        return QDialog::Rejected;
    if (mode() != EditMode::Look)
        setWindowState(windowState() | Qt::WindowMaximized);
    return qv::showModal(this);
}

bool DocEditWindow::fillRegister(const HeaderField &f)
{
    if (!f.items.isEmpty()) { // fixed choices
        setItemsKeepingText(d->combo(f.name), f.items);
        return true;
    }
    QStringList items;
    const QString code = f.codeColumn.isEmpty() ? QStringLiteral("null")
                         : qv::quoteIdent(f.registerCodeColumn.isEmpty() ? f.codeColumn : f.registerCodeColumn);
    QSqlQuery q = qv::exec(qv::conn(), QStringLiteral("select %1, %3 from %2 order by %1")
                                           .arg(qv::quoteIdent(f.tableColumn), qv::quoteIdent(f.table), code));
    QHash<QString, QString> codes;
    while (q.next()) {
        items << q.value(0).toString();
        if (!f.codeColumn.isEmpty() && !codes.contains(q.value(0).toString().toLower()))
            codes.insert(q.value(0).toString().toLower(), q.value(1).toString());
    }
    if (!f.codeColumn.isEmpty())
        d->look.registerCodes.insert(f.name, codes);
    setItemsKeepingText(d->combo(f.name), items);
    return true;
}

bool DocEditWindow::FormShow()
{
    const bool look = mode() == EditMode::Look;
    QString step = QStringLiteral("打开时出现错误");
    auto fail = [this](const QString &text) {
        qv::showInfo(text + kLoadFailTail, this);
        QMetaObject::invokeMethod(this, &QDialog::reject, Qt::QueuedConnection);
        return false;
    };
    try {
        d->goodsPanel->setVisible(cur_sz.spxjl != 0 && d->lines);
        if (!d->part->setFormats() || (d->lines2 && !d->lines2->setFormats()))
            return fail(QStringLiteral("设置小数点位数时出现错误"));
        if (!look) {
            // settlement, currency, units, then the payment group's lists
            for (const HeaderField &f : d->config.fields)
                if (f.kind == FieldKind::Register && f.codeColumn.isEmpty() && !d->inPayment(f)) {
                    step = QStringLiteral("添加") + f.caption + QStringLiteral("时出现错误");
                    fillRegister(f);
                }
            for (DocLines *l : d->editors())
                if (!l->fillUnitList())
                    return fail(QStringLiteral("添加单位时出现错误"));
            for (const HeaderField &f : d->config.fields)
                if (f.kind == FieldKind::Register && f.codeColumn.isEmpty() && d->inPayment(f)) {
                    step = QStringLiteral("添加") + f.caption + QStringLiteral("时出现错误");
                    fillRegister(f);
                }
        }
        step = QStringLiteral("出现错误");
        for (const HeaderField &f : d->config.fields)
            if (f.kind == FieldKind::Register && !f.codeColumn.isEmpty())
                fillRegister(f);
    } catch (const qv::DbError &) {
        return fail(step);
    }

    if (mode() == EditMode::Add) {
        try {
            clear_dj_data();
        } catch (const qv::DbError &) {
            return fail(QStringLiteral("加载单据信息时出现错误"));
        }
        try {
            get_dj_sz();
        } catch (const qv::DbError &) {
            return fail(QStringLiteral("加载默认信息时出现错误"));
        }
    } else {
        try {
            get_dj_sz();
        } catch (const qv::DbError &) {
            return fail(QStringLiteral("加载默认信息时出现错误"));
        }
        bool found = false;
        try {
            found = get_data();
        } catch (const qv::DbError &) {
            return fail(QStringLiteral("加载单据信息时出现错误"));
        }
        if (!found) {
            QMetaObject::invokeMethod(this, &QDialog::reject, Qt::QueuedConnection);
            return false;
        }
    }

    if (mode() == EditMode::Add) {
        setWindowTitle(d->config.captionAdd);
        d->btnNew->setEnabled(false);
        d->btnSave->setEnabled(!d->lines); // goods lines: with the first line
        d->btnApprove->setEnabled(false);
        d->btnPrint->setEnabled(false);
        if (d->config.newDocument) { // blank until 开新单 starts a document
            enableEntry(false);
            d->btnNew->setEnabled(true);
        }
    } else if (mode() == EditMode::Update) {
        setWindowTitle(d->config.captionUpdate);
        d->part->setEditable(true); // the lines start read-only until a mode opens them
        if (d->lines2)
            d->lines2->setEditable(true);
        if (d->config.readOnlyHeader)
            setHeaderEnabled(false);
        d->btnSave->setEnabled(true);
        d->btnApprove->setEnabled(false);
        d->btnPrint->setEnabled(false);
    } else {
        setWindowTitle(d->config.captionLook);
        set_form_readonly(this);
        d->part->setLookMode();
        if (d->lines2)
            d->lines2->setLookMode();
        d->btnLookQuit->setEnabled(true);
        d->btnPrior->setEnabled(ADOQuery_gd_temp && ADOQuery_gd_temp->currentRow() > 0);
        d->btnNext->setEnabled(ADOQuery_gd_temp &&
                               ADOQuery_gd_temp->currentRow() + 1 < ADOQuery_gd_temp->recordCount());
    }
    if (!d->part->setupGrid() || (d->lines2 && !d->lines2->setupGrid()))
        return fail(QStringLiteral("设置排序时出现错误"));
    if (!d->part->setupFooters() || (d->lines2 && !d->lines2->setupFooters()))
        return fail(QStringLiteral("设置合计时出现错误"));
    for (const HeaderField &f : d->config.fields)
        if (f.staffPerformance) {
            d->captions.value(f.name)->setVisible(cur_sz.xsyj == 1);
            d->boxes.value(f.name)->setVisible(cur_sz.xsyj == 1);
        }
    if (cur_sz.bbmc != 1)
        for (const HeaderField &f : d->config.fields)
            if (f.currency) {
                d->captions.value(f.name)->hide();
                d->boxes.value(f.name)->hide();
                if (QToolButton *b = d->buttons.value(f.button))
                    b->hide();
            }
    if (const HeaderField *points = d->pointsField()) {
        const bool barred = d->config.member.pointsBarred && d->config.member.pointsBarred();
        d->captions.value(points->name)->setVisible(!barred);
        d->boxes.value(points->name)->setVisible(!barred);
    }
    return true;
}

// --- settings, empty document, stored document -------------------------------------

void DocEditWindow::get_dj_sz()
{
    const bool add = mode() == EditMode::Add;
    const auto clean = qScopeGuard([this, add] {
        if (add)
            d->cleanHeader = d->headerValues();
    });
    for (const HeaderField &f : d->config.fields)
        if (!f.item.isEmpty() && !f.alwaysRequired)
            setCaptionColour(f.name, Qt::blue);
    if (QWidget *entry = d->part->entryBox(); entry && entry->isEnabled())
        entry->setFocus();
    d->afterSave = QStringLiteral("3");
    if (d->payment)
        d->payment->show();

    d->look.settings =
        qv::DocSettings::load(qv::conn(), d->config.kind.settingsPrefix, d->config.lines.defaultPriceSource);
    const qv::DocSettings &settings = *d->look.settings;
    for (const HeaderField &f : d->config.fields)
        if (!f.item.isEmpty() && settings.required(f.item))
            setCaptionColour(f.name, Qt::red);

    if (add) {
        // The supplier first: its look-up fills tax rate, settlement method and
        // currency, and their own defaults, applied after it, win.
        QList<const HeaderField *> order;
        for (const QString &item : {QStringLiteral("wldw"), QStringLiteral("hsl"), QStringLiteral("jzfs"),
                                    QStringLiteral("bbmc")})
            for (const HeaderField &f : d->config.fields)
                if (f.item == item)
                    order << &f;
        for (const HeaderField &f : d->config.fields)
            if (!f.item.isEmpty() && !order.contains(&f))
                order << &f;
        for (const HeaderField *f : order) {
            const QString value = settings.value(f->item);
            if (value.isEmpty())
                continue;
            switch (f->kind) {
            case FieldKind::Staff:
                d->setText(*f, value);
                Edit1Exit();
                break;
            case FieldKind::Party:
                d->setText(*f, value);
                Edit3Exit();
                break;
            case FieldKind::Rate:
            case FieldKind::Register:
                d->setText(*f, value);
                break;
            case FieldKind::Department: {
                QSqlQuery q = qv::exec(qv::conn(), QStringLiteral("select bmbh, bmmc from sp_bmb where bmbh = :b limit 1"),
                                       {{"b", value}});
                if (q.next()) {
                    d->deptCode = q.value(0).toString();
                    d->setText(*f, q.value(1).toString());
                }
                break;
            }
            default:
                break;
            }
        }
    }

    d->afterSave = settings.afterSave();
    if (d->payment)
        d->payment->setVisible(settings.paymentOn());
    updateShownFields();
    if (!d->lines)
        return;
    d->lines->applySettings(settings);
    if (d->lines2)
        d->lines2->applySettings(settings);
    const bool discount = settings.discountShown();
    if (const HeaderField *f = d->byRole(FieldRole::PartnerDiscount)) {
        d->captions.value(f->name)->setVisible(discount);
        d->boxes.value(f->name)->setVisible(discount);
    }
    if (settings.cursorStart() == QLatin1String("2")) {
        if (d->lines->barcodeBox()->isEnabled())
            d->lines->barcodeBox()->setFocus();
    } else if (d->lines->codeBox()->isEnabled()) {
        d->lines->codeBox()->setFocus();
    }
}

void DocEditWindow::clear_dj_data()
{
    d->loading = true;
    d->part->openEmpty();
    if (d->lines2)
        d->lines2->openEmpty();
    if (d->goodsView) // the previous document's goods go with its lines
        d->goodsView->setGoods(QString());
    const QDate today = QDate::currentDate();
    for (const HeaderField &f : d->config.fields) {
        QWidget *w = d->boxes.value(f.name);
        if (auto *de = qobject_cast<QDateEdit *>(w)) {
            de->setDate(today);
        } else if (auto *cd = dynamic_cast<qv::CheckedDateEdit *>(w)) {
            cd->setDate(today);
            cd->setChecked(false);
            if (QTimeEdit *te = d->times.value(f.name))
                te->setTime(f.defaultTime);
        } else if (auto *c = qobject_cast<QComboBox *>(w)) {
            c->setEditText(QString());
            if (f.kind == FieldKind::Contact)
                c->clear();
        } else if (auto *e = qobject_cast<QLineEdit *>(w)) {
            e->clear();
        } else if (auto *b = qobject_cast<QCheckBox *>(w)) {
            b->setChecked(false);
        } else if (auto *g = qobject_cast<QGroupBox *>(w)) {
            chooseItem(g, QString());
        }
    }
    d->deptCode.clear();
    if (const HeaderField *points = d->pointsField())
        d->captions.value(points->name)->setText(points->caption);
    d->partyCodes.clear();
    if (d->lines) {
        for (DocLines *l : d->editors()) {
            l->codeBox()->clear();
            l->barcodeBox()->clear();
        }
    } else if (auto *entry = qobject_cast<QLineEdit *>(d->part->entryBox())) {
        entry->clear();
    }
    d->loading = false;
    d->saved = false;
    d->btnNew->setEnabled(false);
    d->btnSave->setEnabled(!d->lines);
    d->btnApprove->setEnabled(false);
    d->btnPrint->setEnabled(false);
    setHeaderEnabled(true);
    d->part->setEditable(true);
    if (d->lines2)
        d->lines2->setEditable(true);
    updateShownFields();
}

bool DocEditWindow::get_data()
{
    const QString djbh = ADOQuery_gd_temp ? ADOQuery_gd_temp->str(QStringLiteral("djbh")) : QString();
    QSqlQuery q = qv::exec(qv::conn(),
                           QStringLiteral("select * from %1 where djbh = :djbh limit 1")
                               .arg(qv::quoteIdent(d->config.kind.headerTable)),
                           {{"djbh", djbh}});
    const bool found = q.next();
    if (!found) { // deleted since the list read it: nothing to show or to save
        qv::showInfo(QStringLiteral("无此单据,可能已被删除,请重新打开试试!"), this);
        return false;
    }
    const QSqlRecord r = q.record();
    auto value = [&](const QString &column) { return found ? r.value(column) : QVariant(); };

    if (mode() == EditMode::Look && ADOQuery_mx_temp) {
        ADOQuery_mx_temp->first();
        d->part->openFrom(ADOQuery_mx_temp);
    } else {
        d->part->openDocument(value(QStringLiteral("djbh")).toString());
    }
    if (d->lines2) {
        if (mode() == EditMode::Look && ADOQuery_mx2_temp) {
            ADOQuery_mx2_temp->first();
            d->lines2->openFrom(ADOQuery_mx2_temp);
        } else {
            d->lines2->openDocument(value(QStringLiteral("djbh")).toString());
        }
    }

    d->loading = true;
    const QDate today = QDate::currentDate();
    for (const HeaderField &f : d->config.fields) {
        QWidget *w = d->boxes.value(f.name);
        const QVariant v = f.column.isEmpty() ? QVariant() : value(f.column);
        switch (f.kind) {
        case FieldKind::Date:
            static_cast<QDateEdit *>(w)->setDate(v.isNull() ? today : v.toDateTime().date());
            break;
        case FieldKind::CheckedDate: {
            auto *cd = static_cast<qv::CheckedDateEdit *>(w);
            cd->setDate(v.isNull() ? today : v.toDateTime().date());
            cd->setChecked(!v.isNull());
            break;
        }
        case FieldKind::DateTime: {
            auto *cd = static_cast<qv::CheckedDateEdit *>(w);
            cd->setDate(v.isNull() ? today : v.toDateTime().date());
            cd->setChecked(!v.isNull());
            d->times.value(f.name)->setTime(v.isNull() ? f.defaultTime : v.toDateTime().time());
            break;
        }
        case FieldKind::PositiveNumber:
            d->setText(f, numberText(v, cur_sz.common));
            break;
        case FieldKind::Contact:
            break; // below, after the list
        case FieldKind::Department:
            d->deptCode = value(f.codeColumn).toString();
            d->setText(f, v.toString());
            break;
        case FieldKind::Money:
        case FieldKind::Rate:
        case FieldKind::Balance:
            d->setText(f, numberText(v, maskOf(f)));
            break;
        case FieldKind::PartyCopy:
            if (!f.codeColumn.isEmpty())
                d->partyCodes.insert(f.name, value(f.codeColumn).toString());
            d->setText(f, f.numeric ? numberText(v, cur_sz.common) : v.toString());
            break;
        default:
            d->setText(f, f.numeric ? numberText(v, cur_sz.common) : v.toString());
            break;
        }
    }
    if (const HeaderField *c = d->byKind(FieldKind::Contact)) {
        QComboBox *box = d->combo(c->name);
        box->clear();
        d->loading = false;
        if (mode() == EditMode::Update)
            fillContacts();
        d->loading = true;
        const QString name = value(c->column).toString();
        box->setEditText(name.isEmpty() ? QString()
                                        : name + QLatin1Char('[') + value(c->codeColumn).toString() +
                                              QLatin1Char(']'));
        for (const HeaderField &f : d->config.fields)
            if (f.kind == FieldKind::ContactCopy)
                d->setText(f, name.isEmpty() ? QString() : value(f.column).toString());
    }
    d->loading = false;
    // a conditional field hidden by the stored document shows nothing
    updateShownFields();
    applyColumnRules();
    for (const HeaderField &f : d->config.fields)
        if (!f.shownWhen.isEmpty() && d->boxes.value(f.name)->isHidden())
            d->setText(f, QString());
    jf_k();
    return true;
}

bool DocEditWindow::fieldShownNow(const HeaderField &f) const
{
    const qv::Dataset *lines = d->part->lines();
    const bool any = lines && lines->isOpen() && !lines->isEmpty();
    return fieldShown(f, any, [this](const QString &name) {
        const HeaderField *other = findField(d->config.fields, name);
        return other ? d->text(*other) : QString();
    });
}

void DocEditWindow::updateShownFields()
{
    for (const HeaderField &f : d->config.fields) {
        if (f.shownWhen.isEmpty())
            continue;
        const bool on = fieldShownNow(f);
        d->captions.value(f.name)->setVisible(on);
        d->boxes.value(f.name)->setVisible(on);
        if (QToolButton *b = d->buttons.value(f.button))
            b->setVisible(on);
    }
}

void DocEditWindow::applyColumnRules()
{
    for (const LineColumnRule &rule : d->config.lineColumnRules) {
        const HeaderField *f = findField(d->config.fields, rule.field);
        const bool hide = f && d->text(*f) == rule.value;
        for (const QString &column : rule.columns)
            if (qv::DataGridColumn *c = d->part->grid()->columnByField(column))
                c->setVisible(!hide);
    }
}

void DocEditWindow::setHeaderEnabled(bool on)
{
    for (const HeaderField &f : d->config.fields) {
        const bool input = f.kind != FieldKind::Number && f.kind != FieldKind::StaffName &&
                           f.kind != FieldKind::PartyCopy && f.kind != FieldKind::ContactCopy &&
                           f.kind != FieldKind::Department && f.kind != FieldKind::Balance;
        if (f.readOnly) // a drop-down set by the family is never opened
            d->boxes.value(f.name)->setEnabled(!qobject_cast<QComboBox *>(d->boxes.value(f.name)));
        else if (input)
            d->boxes.value(f.name)->setEnabled(on);
        if (QTimeEdit *te = d->times.value(f.name))
            te->setEnabled(on && static_cast<qv::CheckedDateEdit *>(d->boxes.value(f.name))->isChecked());
        // a picker button whose picker is not there yet stays disabled
        const bool picks = !f.readOnly && (f.kind == FieldKind::Staff || f.kind == FieldKind::Party || bool(f.pick)
                                           || bool(f.pickIn));
        if (QToolButton *b = d->buttons.value(f.button))
            b->setEnabled(on && picks);
    }
}

// --- look-ups -----------------------------------------------------------------------

bool DocEditWindow::eventFilter(QObject *watched, QEvent *event)
{
    if (event->type() == QEvent::KeyPress) {
        // Enter in the staff or partner number looks it up as leaving the box does
        const int key = static_cast<QKeyEvent *>(event)->key();
        const HeaderField *f = d->byBox(watched);
        if (f && (key == Qt::Key_Return || key == Qt::Key_Enter)
            && (f->kind == FieldKind::Staff || f->kind == FieldKind::Party)) {
            if (f->kind == FieldKind::Staff)
                Edit1Exit();
            else
                Edit3Exit();
            return true;
        }
    }
    if (event->type() == QEvent::FocusOut) {
        // the staff and partner numbers are looked up when their box is left
        if (const HeaderField *f = d->byBox(watched)) {
            if (f->kind == FieldKind::Staff)
                Edit1Exit();
            else if (f->kind == FieldKind::Party)
                Edit3Exit();
        }
    }
    return QDialog::eventFilter(watched, event);
}

void DocEditWindow::Edit1Exit()
{
    const HeaderField *staff = d->byKind(FieldKind::Staff);
    const HeaderField *name = d->byKind(FieldKind::StaffName);
    if (!staff || !name)
        return;
    QLineEdit *box = d->edit(staff->name);
    if (!box->isEnabled() || box->isReadOnly())
        return;
    if (box->text().trimmed().isEmpty()) {
        d->setText(*name, QString());
        return;
    }
    try {
        const QString code = box->text().trimmed();
        d->look.staff = lookUpStaff(qv::conn(), code);
        d->setText(*name, d->look.staff->name);
    } catch (const qv::DbError &e) {
        qv::showInfo(e.message, this);
    }
}

void DocEditWindow::Edit3Exit()
{
    const HeaderField *supplier = d->byKind(FieldKind::Party);
    if (!supplier)
        return;
    QLineEdit *box = d->edit(supplier->name);
    if (!box->isEnabled() || box->isReadOnly())
        return;
    try {
        supplierLookup();
    } catch (const qv::DbError &e) {
        qv::showInfo(e.message, this);
    }
}

void DocEditWindow::supplierLookup()
{
    const HeaderField *supplier = d->byKind(FieldKind::Party);
    const QString code = d->text(*supplier);
    QSqlRecord row;
    bool found = false;
    if (!code.isEmpty()) {
        d->look.partner = d->lookUpParty(qv::conn(), code);
        found = d->look.partner->found;
        row = d->look.partner->row;
        if (found && d->config.party.afterLookup)
            d->config.party.afterLookup(row);
    }
    if (!d->look.settings)
        d->look.settings =
            qv::DocSettings::load(qv::conn(), d->config.kind.settingsPrefix, d->config.lines.defaultPriceSource);
    const qv::DocSettings &settings = *d->look.settings;
    d->loading = true;
    d->setPartyCopies(row, found);
    for (const HeaderField &f : d->config.fields)
        if (f.kind == FieldKind::Balance)
            d->setText(f, found ? memberBalanceText(qv::conn(), qv::currentLogin(), code) : QString());
    d->loading = false;
    if (found) {
        fillContacts();
    } else if (const HeaderField *c = d->byKind(FieldKind::Contact)) {
        d->loading = true;
        d->combo(c->name)->clear();
        d->combo(c->name)->setEditText(QString());
        for (const HeaderField &f : d->config.fields)
            if (f.kind == FieldKind::ContactCopy)
                d->setText(f, QString());
        d->loading = false;
    }
    d->loading = true;
    for (const HeaderField &f : d->config.fields) {
        if (!f.fromSupplier)
            continue;
        QString v;
        if (found && !row.value(f.column).isNull())
            v = f.numeric ? numberText(row.value(f.column), cur_sz.common) : row.value(f.column).toString();
        if (v.isEmpty())
            v = settings.value(f.item);
        d->setText(f, v);
    }
    d->loading = false;
    jf_k();
}

void DocEditWindow::fillContacts()
{
    const HeaderField *c = d->byKind(FieldKind::Contact);
    const HeaderField *supplier = d->byKind(FieldKind::Party);
    if (!c || !supplier)
        return;
    QStringList items;
    QVariantList ids;
    QSqlQuery q = qv::exec(qv::conn(), QStringLiteral("select id, xm from sp_wldw_lxrb where wldwbh = :b order by xm"),
                           {{"b", d->text(*supplier)}});
    d->look.contactsOf = d->text(*supplier);
    d->look.contactIds.clear();
    while (q.next()) {
        d->look.contactIds.insert(q.value(0).toLongLong());
        items << q.value(1).toString() + QLatin1Char('[') + q.value(0).toString() + QLatin1Char(']');
        ids << q.value(0).toLongLong();
    }
    QComboBox *box = d->combo(c->name);
    setItemsKeepingText(box, items);
    // each item keeps its contact's id: the text is only what the operator reads
    for (int i = 0; i < ids.size(); ++i)
        box->setItemData(i, ids.at(i));
    if (!box->currentText().isEmpty() && !items.contains(box->currentText())) {
        d->loading = true;
        box->setEditText(QString());
        for (const HeaderField &f : d->config.fields)
            if (f.kind == FieldKind::ContactCopy)
                d->setText(f, QString());
        d->loading = false;
    }
}

void DocEditWindow::ComboBox51Change()
{
    const HeaderField *c = d->byKind(FieldKind::Contact);
    if (!c)
        return;
    QComboBox *box = d->combo(c->name);
    const QString text = box->currentText();
    auto clearCopies = [this] {
        for (const HeaderField &f : d->config.fields)
            if (f.kind == FieldKind::ContactCopy)
                d->setText(f, QString());
    };
    const int item = box->findText(text);
    if (item < 0) {
        clearCopies();
        return;
    }
    // the id the item keeps, else the one its text ends with
    const QVariant kept = box->itemData(item);
    std::optional<qlonglong> id;
    if (!kept.isValid()) {
        id = contactIdOfText(text);
    } else {
        bool ok = false;
        const qlonglong v = kept.toLongLong(&ok);
        if (ok)
            id = v;
    }
    if (!id) {
        qv::showInfo(QStringLiteral("分解联系人编号时出现错误!"), this);
        return;
    }
    try {
        QSqlQuery q = qv::exec(qv::conn(), QStringLiteral("select * from sp_wldw_lxrb where id = :id limit 1"),
                               {{"id", *id}});
        const bool found = q.next();
        for (const HeaderField &f : d->config.fields)
            if (f.kind == FieldKind::ContactCopy)
                d->setText(f, found ? q.record().value(f.source).toString() : QString());
    } catch (const qv::DbError &e) {
        qv::showInfo(e.message, this);
    }
}

// --- pickers --------------------------------------------------------------------------

void DocEditWindow::SpeedButton5Click()
{
    if (!beginAction())
        return;
    const HeaderField *staff = d->byKind(FieldKind::Staff);
    const HeaderField *name = d->byKind(FieldKind::StaffName);
    if (!staff)
        return;
    qv::runGuarded(this, [&] {
        if (const std::optional<Tsp_ry> chosen = pickStaff(this, &d->pickers)) {
            d->setText(*staff, chosen->rybh);
            if (name)
                d->setText(*name, chosen->ryxm);
        }
    });
}

void DocEditWindow::SpeedButton6Click()
{
    if (!beginAction())
        return;
    const HeaderField *supplier = d->byKind(FieldKind::Party);
    if (!supplier)
        return;
    qv::runGuarded(this, [&] {
        if (const std::optional<Twldw> chosen = pickPartner(this, &d->pickers)) {
            d->setText(*supplier, chosen->wldwbh);
            supplierLookup();
        }
    });
}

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
        qv::runGuarded(this, [&] {
            if (field->pickIn(this, value))
                d->setText(*field, value);
        });
        return;
    }
    if (!field || !field->pick)
        return;
    QString name, code;
    qv::runGuarded(this, [&] {
        if (field->pick(d->pickers, name, code)) {
            if (field->kind == FieldKind::Department)
                d->deptCode = code;
            d->setText(*field, name);
        }
    });
    if (field->kind != FieldKind::Register)
        return;
    // the picker may have added entries: every box of the same register
    // (both warehouses of a transfer) reads its list again
    try {
        for (const HeaderField &f : d->config.fields)
            if (f.kind == FieldKind::Register && f.table == field->table && f.tableColumn == field->tableColumn)
                fillRegister(f);
    } catch (const qv::DbError &) {
        qv::showInfo(QStringLiteral("查询数据时出现错误!"), this);
    }
}

// --- tool bar ---------------------------------------------------------------------------

bool DocEditWindow::beginAction()
{
    return d->part->commitPendingEdit() && (!d->lines2 || d->lines2->commitPendingEdit());
}

void DocEditWindow::SpeedButton1Click()
{
    if (!beginAction())
        return;
    const DocEditConfig::NewDocument &fresh = d->config.newDocument;
    if (fresh && d->btnSave->isEnabled() && !fresh.unsavedQuestion.isEmpty()
        && !qv::askYesNo(fresh.unsavedQuestion, this))
        return;
    try {
        if (fresh) {
            if (fresh.start(this))
                d->saved = false;
            return;
        }
        clear_dj_data();
        get_dj_sz();
    } catch (const qv::DbError &) {
        qv::showInfo(QStringLiteral("出现错误") + kLoadFailTail, this);
    }
}

void DocEditWindow::enableEntry(bool on)
{
    setHeaderEnabled(on);
    d->part->setEditable(on);
    if (d->lines2)
        d->lines2->setEditable(on);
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
    double total = d->part->total();
    // a date being typed is taken over before the values are read
    for (QDateTimeEdit *de : findChildren<QDateTimeEdit *>())
        de->interpretText();
    DocDraft draft = this->draft();
    {
        qv::PhaseTimer timer("save checks");
        if (!saveChecks(draft, total))
            return;
    }
    total = documentTotal(qv::currentLogin(), d->config, draft, total); // a typed total where there are no lines
    {
        qv::PhaseTimer timer("save");
        if (!saveTransaction(draft, total))
            return;
    }
    afterSaved();
}

QString DocEditWindow::Private::fieldValue(const HeaderField &f) const
{
    QWidget *w = boxes.value(f.name);
    if (QTimeEdit *te = times.value(f.name)) {
        auto *cd = static_cast<qv::CheckedDateEdit *>(w);
        return cd->isChecked() ? QDateTime(cd->date(), te->time()).toString(Qt::ISODate) : QString();
    }
    if (auto *cd = dynamic_cast<qv::CheckedDateEdit *>(w))
        return cd->isChecked() ? cd->date().toString(Qt::ISODate) : QString();
    if (auto *de = qobject_cast<QDateEdit *>(w))
        return de->date().toString(Qt::ISODate);
    if (auto *e = qobject_cast<QLineEdit *>(w))
        return e->text();
    if (auto *c = qobject_cast<QComboBox *>(w))
        return c->currentText();
    if (auto *b = qobject_cast<QCheckBox *>(w))
        return b->isChecked() ? QStringLiteral("Y") : QStringLiteral("N");
    if (auto *g = qobject_cast<QGroupBox *>(w))
        return chosenItem(g);
    return {};
}

DocDraft DocEditWindow::draft() const
{
    DocDraft out;
    out.mode = mode();
    const HeaderField *numberField = d->byKind(FieldKind::Number);
    out.djbh = mode() == EditMode::Add || !numberField ? QString() : d->text(*numberField);
    for (const HeaderField &f : d->config.fields) {
        out.values.insert(f.name, d->fieldValue(f));
        if (f.kind == FieldKind::Department)
            out.codes.insert(f.name, d->deptCode);
        else if (f.kind == FieldKind::PartyCopy && !f.codeColumn.isEmpty())
            out.codes.insert(f.name, d->partyCodes.value(f.name));
        else if (f.kind == FieldKind::Contact) {
            // the id of the list item the text names, if any
            const QComboBox *box = d->combo(f.name);
            if (const int item = box->findText(box->currentText()); item >= 0 && box->itemData(item).isValid())
                out.codes.insert(f.name, box->itemData(item).toString());
        }
    }
    out.lines = d->part->lineRows();
    if (d->lines2)
        out.lines2 = d->lines2->lineRows();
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
        if (f.kind == FieldKind::PartyCopy && !f.codeColumn.isEmpty())
            d->partyCodes.insert(f.name, after.codes.value(f.name));
    }
}

bool DocEditWindow::saveChecks(DocDraft &draft, double total)
{
    // what the window shows: the drop-downs, the contact list, the required attribute columns
    d->look.lists.clear();
    for (const HeaderField &f : d->config.fields)
        if (f.kind == FieldKind::Register)
            if (QComboBox *box = d->combo(f.name))
                d->look.lists.insert(f.name, comboItems(box));
    d->look.contactItems.reset();
    if (const HeaderField *c = d->byKind(FieldKind::Contact))
        d->look.contactItems = comboItems(d->combo(c->name));
    if (d->lines)
        d->look.requiredAttributes = d->lines->requiredAttributes();
    d->look.points.reset();

    const DocDraft before = draft;
    std::optional<qv::Refusal> refusal;
    try {
        refusal = checkDocument(qv::conn(), qv::currentLogin(), d->config, draft, total, windowAnswerer(this), d->look);
    } catch (const qv::DbError &e) {
        applyDraft(before, draft);
        qv::showInfo(e.message, this);
        return false;
    }
    applyDraft(before, draft);
    if (const HeaderField *points = d->pointsField(); points && d->look.points)
        d->captions.value(points->name)->setText(d->look.points->caption);
    if (!refusal)
        return true;
    if (!refusal->text.isEmpty())
        qv::showInfo(refusal->text, this);
    if (QWidget *w = d->boxes.value(refusal->field))
        w->setFocus();
    if (d->lines2 && refusal->field == d->config.lines2.lines.names.grid) {
        if (refusal->line >= 0)
            d->lines2->lines()->moveTo(refusal->line);
        d->lines2->grid()->setFocus();
    } else if (refusal->line >= 0) {
        d->part->lines()->moveTo(refusal->line);
    }
    return false;
}

DocRecord DocEditWindow::documentRecord(double total) const
{
    return recordOf(qv::conn(), qv::currentLogin(), d->config, draft(), total, d->look);
}

bool DocEditWindow::saveTransaction(const DocDraft &draft, double total)
{
    const EditMode editMode = mode();
    const HeaderField *numberField = d->byKind(FieldKind::Number);
    DocRecord record;
    QString message;
    try {
        // no ping first: the save opens a broken connection again itself
        if (d->config.writeDocument) {
            d->config.writeDocument(qv::conn(), draft);
            record.djbh = draft.djbh;
        } else {
            record = recordOf(qv::conn(), qv::currentLogin(), d->config, draft, total, d->look);
            saveDocument(qv::conn(), d->config.kind, record, editMode);
        }
    } catch (const qv::Refusal &r) {
        message = r.text;
    } catch (const qv::DbError &e) {
        qWarning().noquote() << "save failed:" << e.message << e.sqlState << e.statement;
        if (e.connectionLost())
            qv::ensureConnected(); // for the next attempt
        message = QStringLiteral("保存数据时出现错误!");
    }
    // the transaction has ended: the message waits on nothing
    if (!message.isEmpty()) {
        if (editMode == EditMode::Add && numberField)
            d->setText(*numberField, QString()); // drawn again by the next attempt
        qv::showInfo(message, this);
        return false;
    }
    if (numberField)
        d->setText(*numberField, record.djbh);
    if (d->config.savedLinesShown && d->lines)
        showSavedLines(draft.lines);
    d->part->commitChanges();
    if (d->lines2)
        d->lines2->commitChanges();
    if (list) {
        qv::PhaseTimer timer("refresh");
        list->showSaved(record.djbh, record.stored, editMode == EditMode::Add);
    }
    return true;
}

void DocEditWindow::showSavedLines(const QList<QVariantMap> &saved)
{
    qv::Dataset *ds = d->lines->lines();
    const int current = ds->currentRow();
    for (int row = 0; row < saved.size() && row < ds->recordCount(); ++row) {
        const QVariantMap &line = saved.at(row);
        // the checks change numbers only: a line differs by a number
        bool differs = false;
        for (auto it = line.cbegin(); it != line.cend() && !differs; ++it)
            if (const qv::Field *f = ds->field(it.key()); f && f->type() == qv::FieldType::Float)
                differs = ds->valueAt(row, f->index()).toDouble() != it.value().toDouble();
        if (!differs)
            continue;
        ds->moveTo(row);
        ds->edit();
        for (auto it = line.cbegin(); it != line.cend(); ++it)
            if (const qv::Field *f = ds->field(it.key());
                f && f->type() == qv::FieldType::Float && !f->isReadOnly()
                && ds->num(it.key()) != it.value().toDouble())
                ds->setValue(it.key(), it.value().toDouble());
        ds->post();
    }
    if (current >= 0 && current < ds->recordCount())
        ds->moveTo(current);
}

void DocEditWindow::afterSaved()
{
    d->saved = true;
    if (mode() == EditMode::Add)
        d->btnNew->setEnabled(true);
    d->btnSave->setEnabled(false);
    d->btnApprove->setEnabled(true); // the state service needs only the number
    d->btnPrint->setEnabled(bool(list));
    setHeaderEnabled(false);
    d->part->setEditable(false);
    if (d->lines2)
        d->lines2->setEditable(false);
    if (d->afterSave == QLatin1String("1") && mode() == EditMode::Add)
        SpeedButton1Click();
    else if (d->afterSave == QLatin1String("2") && d->btnPrint->isEnabled())
        SpeedButton9Click();
}

void DocEditWindow::SpeedButton60Click()
{
    if (!beginAction())
        return;
    // the state service on the saved document, asking through this window;
    // the list (when the window has one) shows the row as stored
    const HeaderField *numberField = d->byKind(FieldKind::Number);
    const QString djbh = numberField ? d->text(*numberField) : QString();
    if (djbh.isEmpty()) {
        qv::showInfo(noDataText(DocStep::Approve), this);
        return;
    }
    const DocStepResult r =
        runStep(qv::conn(), qv::currentLogin(), d->config.kind, DocStep::Approve, djbh, windowAnswerer(this));
    if (!r.message.isEmpty())
        qv::showInfo(r.message, this);
    if (list && (r.done || r.rolledBack))
        list->showStepped(djbh, r.done ? r.row : QVariantMap());
    if (r.row.value(QStringLiteral("sfsh")).toString() == QLatin1String("Y"))
        d->btnApprove->setEnabled(false);
}

void DocEditWindow::SpeedButton9Click()
{
    if (!list || !beginAction())
        return;
    const HeaderField *numberField = d->byKind(FieldKind::Number);
    const QString djbh = numberField ? d->text(*numberField) : QString();
    try {
        qv::Dataset *header = list->headerQuery();
        const bool standing = header && header->isOpen() && !header->isEmpty() &&
                              header->str(QStringLiteral("djbh")).toUpper() == djbh.toUpper();
        if (!standing) {
            list->reopenHeader(QStringLiteral("select * from %1 where djbh = :djbh limit 1")
                                   .arg(qv::quoteIdent(d->config.kind.headerTable)),
                               {{QStringLiteral("djbh"), djbh}});
            header = list->headerQuery();
            if (!header || header->isEmpty()) {
                qv::showInfo(QStringLiteral("无此单据,可能已被删除,请重新打开试试!"), this);
                return;
            }
        }
    } catch (const qv::DbError &) {
        qv::showInfo(QStringLiteral("查询出现错误,可能是数据库连接中断引起的!"), this);
        return;
    }
    list->N60Click();
}

void DocEditWindow::SpeedButton111Click()
{
    QToolButton *b = d->btnSources;
    if (!b || !d->lines || !beginAction())
        return;
    d->lines->sourceMenu()->popup(b->mapToGlobal(QPoint(0, b->height())));
}

void DocEditWindow::SpeedButton_helpClick()
{
    if (beginAction())
        qv::openHelpTopic(d->config.kind.helpTopic);
}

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

void DocEditWindow::done(int result)
{
    if (mode() == EditMode::Add || mode() == EditMode::Update) {
        // 退出, Esc and the window's close: the typed cell counts for the question
        if (!beginAction())
            return;
        // an enabled 保存 is unsaved work, and so is a new document's typed
        // header while its lines are still empty and 保存 waits for them
        const bool unsaved = (d->btnSave->isEnabled() && d->btnSave->isVisibleTo(this))
                             || (mode() == EditMode::Add && !d->saved && d->btnSave->isVisibleTo(this)
                                 && d->headerValues() != d->cleanHeader);
        if (unsaved && !qv::askYesNo(QStringLiteral("数据没有保存,真的要退出吗?"), this))
            return;
    }
    d->pickers.freeAll();
    QDialog::done(result);
}

// --- stored value and points ------------------------------------------------------------

bool DocEditWindow::jf_k()
{
    const HeaderField *points = d->pointsField();
    if (!d->config.member.on || !points)
        return true;
    QLabel *label = d->captions.value(points->name);
    label->setText(points->caption);
    const HeaderField *party = d->byKind(FieldKind::Party);
    QString currency;
    for (const HeaderField &f : d->config.fields)
        if (f.currency)
            currency = d->text(f);
    try {
        const MemberPoints shown = memberPoints(qv::conn(), qv::currentLogin(), points->caption,
                                                party ? d->text(*party) : QString(), currency);
        label->setText(shown.caption);
        return true;
    } catch (const std::exception &) {
        return false;
    }
}

void runDocEditWindow(DocEditWindow *window, const QString &mode, qv::Dataset *header, qv::Dataset *lines,
                      DocListLink *list)
{
    window->lx = mode;
    window->ADOQuery_gd_temp = header;
    window->ADOQuery_mx_temp = editModeFrom(mode) == EditMode::Look ? lines : nullptr;
    // look mode: the list's second lines of the document too
    window->ADOQuery_mx2_temp = editModeFrom(mode) == EditMode::Look && list ? list->secondLinesQuery() : nullptr;
    window->list = list;
    if (editModeFrom(mode) == EditMode::Look) {
        if (QScreen *screen = QGuiApplication::primaryScreen()) {
            const QRect area = screen->geometry();
            window->resize(area.width() - 100, area.height() - 50);
            window->move(area.center() - window->rect().center());
        }
    }
    window->run();
    delete window;
}

} // namespace qv::docs
