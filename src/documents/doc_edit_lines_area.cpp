#include "documents/doc_edit_lines_area.h"

#include "documents/doc_draft.h"
#include "documents/doc_header_panel.h"
#include "documents/doc_lines.h"
#include "goods/sp_sp01.h"
#include "platform/dataset/dataset.h"
#include "platform/grid/datagrid.h"
#include "platform/db/db.h"
#include "shell/cur_sz.h"
#include "shell/pickers.h"

#include <QGroupBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLineEdit>
#include <QScopeGuard>
#include <QScrollArea>
#include <QScrollBar>
#include <QToolButton>
#include <QVBoxLayout>

#include <optional>
#include <tuple>

namespace qv::docs {

int gridHeightForRows(const qv::DataGrid *grid, int rows)
{
    const QHeaderView *titles = grid->horizontalHeader();
    const int titleHeight = titles->isHidden() ? 0 : qMax(titles->minimumHeight(), titles->sizeHint().height());
    const int footer = grid->footerRowCount() * (grid->rowHeightPx() + 1);
    const int sideways = grid->horizontalScrollBar()->sizeHint().height();
    return 2 * grid->frameWidth() + titleHeight + footer + sideways + rows * grid->rowHeightPx();
}

QList<qv::DataGrid *> DocEditLinesArea::grids() const
{
    QList<qv::DataGrid *> out{part->grid()};
    if (lines2)
        out << lines2->grid();
    return out;
}

QList<DocLines *> DocEditLinesArea::editors() const
{
    QList<DocLines *> out;
    for (DocLines *l : {lines, lines2})
        if (l)
            out << l;
    return out;
}

bool DocEditLinesArea::ready() const
{
    if (!lines)
        return true;
    for (DocLines *l : editors())
        if (!l->lines()->isOpen() || l->lines()->isEmpty())
            return false;
    return true;
}

void DocEditLinesArea::setEditable(bool on) const
{
    part->setEditable(on);
    if (lines2)
        lines2->setEditable(on);
}

void DocEditLinesArea::commitChanges() const
{
    part->commitChanges();
    if (lines2)
        lines2->commitChanges();
}

void DocEditLinesArea::build(DocEditWindow *window, QWidget *host, const DocEditConfig &config, QVBoxLayout *main)
{
    // Lines with the goods view beside them, or the family's own lines.
    if (config.otherLines) {
        part = config.otherLines.make(window);
        part->setQuietPendingRefusal(config.quietPendingRefusal);
    } else {
        lines = new DocLines(config.lines, host);
        part = lines;
        if (config.lines2.on)
            lines2 = new DocLines(config.lines2.lines, host);
        for (DocLines *l : editors())
            l->setQuietPendingRefusal(config.quietPendingRefusal);
    }
    auto *middle = new QHBoxLayout;
    auto *linesBox = new QVBoxLayout;
    if (lines2) {
        // two line sets, each with its bar in its group box
        const DocSecondLines &second = config.lines2;
        for (auto [set, name, caption] :
             {std::tuple<DocLinesPart *, QString, QString>{lines, second.firstGroup, second.firstCaption},
              std::tuple<DocLinesPart *, QString, QString>{lines2, second.group, second.caption}}) {
            auto *group = new QGroupBox(caption, host);
            group->setObjectName(name);
            auto *groupLay = new QVBoxLayout(group);
            set->lineBar()->setParent(group);
            set->grid()->setParent(group);
            groupLay->addWidget(set->lineBar());
            groupLay->addWidget(set->grid(), 1);
            linesBox->addWidget(group, 1);
        }
    } else {
        linesBox->addWidget(part->lineBar());
        linesBox->addWidget(part->grid(), 1);
    }
    middle->addLayout(linesBox, 1);
    goodsPanel = new QWidget(host);
    goodsPanel->setObjectName(QStringLiteral("Panel99"));
    if (cur_sz.spxjl != 0 && lines) {
        auto *gl = new QVBoxLayout(goodsPanel);
        gl->setContentsMargins(0, 0, 0, 0);
        // the goods view scrolls rather than hold the lines taller than
        // their working height: the header keeps its rows in view
        auto *scroll = new QScrollArea(goodsPanel);
        scroll->setObjectName(QStringLiteral("ScrollBox_goods"));
        scroll->setFrameShape(QFrame::NoFrame);
        scroll->setWidgetResizable(true);
        scroll->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
        goodsView = new Tsp_sp01_frm(scroll);
        goodsView->setObjectName(QStringLiteral("sp_sp01_frm1"));
        scroll->setWidget(goodsView);
        scroll->setMinimumWidth(goodsView->minimumSizeHint().width() + scroll->verticalScrollBar()->sizeHint().width());
        scroll->setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Ignored);
        gl->addWidget(scroll);
    }
    middle->addWidget(goodsPanel);
    main->addLayout(middle, 1);
}

void DocEditLinesArea::setContext(const DocEditConfig &config, const DocHeaderPanel &header,
                                  qv::PickerRegistry *pickers)
{
    // each editor reads the warehouse of its own field: the goods lines the
    // first warehouse field, a second line set the one it declares
    const DocHeaderPanel *h = &header;
    auto readWarehouse = [h](DocLinesContext &c, const HeaderField *field) {
        const std::optional<HeaderField> f = field ? std::optional<HeaderField>(*field) : std::nullopt;
        c.warehouse = [h, f] { return f ? h->text(*f) : QString(); };
        c.warehouseCode = [h, f]() -> QString {
            // a stored document's read-only warehouse is its stored code,
            // whatever the register calls it now
            if (f && f->readOnly)
                if (const QString stored = h->storedCode(*f); !stored.isEmpty())
                    return stored;
            const QString name = f ? h->text(*f) : QString();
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
    for (const HeaderField &f : config.fields)
        if (f.kind == FieldKind::Register && !f.codeColumn.isEmpty()) {
            firstWarehouse = &f;
            break;
        }
    DocLinesContext ctx;
    readWarehouse(ctx, firstWarehouse);
    const QList<HeaderField> *fields = &config.fields;
    ctx.partyCode = [h, fields] {
        const HeaderField *f = fieldOfKind(*fields, FieldKind::Party);
        return f ? h->text(*f) : QString();
    };
    ctx.documentNumber = [h, fields] {
        const HeaderField *f = fieldOfKind(*fields, FieldKind::Number);
        return f ? h->text(*f) : QString();
    };
    if (const HeaderField *discount = findRole(config.fields, FieldRole::PartnerDiscount))
        ctx.headerDiscount = header.edit(discount->name);
    ctx.goodsView = goodsView;
    ctx.pickers = pickers;
    lines->setContext(ctx);
    if (lines2) {
        readWarehouse(ctx, findField(config.fields, config.lines2.warehouseField));
        lines2->setContext(ctx);
    }
}

void DocEditLinesArea::addSources(DocEditWindow *window, const DocEditConfig &config)
{
    if (!lines)
        return; // the other lines take their documents their own way
    const auto hook = [window](std::function<void(DocEditWindow *)> open) -> std::function<void()> {
        if (!open)
            return {};
        return [window, open] { open(window); };
    };
    // each line set its own menu: the goods lines the declared sources, the
    // second set those of its declaration
    for (DocLines *l : editors())
        for (const LineSource &s : l == lines ? config.lineSources : config.lines2.sources) {
            std::function<void()> handler;
            switch (s.from) {
            case LineSource::From::Links: {
                // the register of another role than the lines' partner speaks its own words ("客户编号不能为空!")
                const bool own = s.linkTable.isEmpty() || s.linkTable == l->config().itemTable;
                l->addLinkPickerSource(s.name.isEmpty() ? QStringLiteral("MenuItem2") : s.name, s.linkTable, s.mode,
                                       own ? config.party.word + QStringLiteral("编号不能为空!") : QString());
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
                handler = hook(config.kind.sourceLines);
                break;
            case LineSource::From::Copy:
                handler = hook(config.kind.copyLines);
                break;
            case LineSource::From::Own:
                handler = hook(s.open);
                break;
            }
            // a pending line the rules refuse: told, unless the family's
            // source-document and copy items, or its own items, drop it
            const bool tell = l->tellsPendingRefusal(s.from == LineSource::From::Own ? LineAction::OwnItems
                                                                                     : LineAction::SourceDocuments);
            if (handler)
                l->addSource(s.caption, s.name, handler, tell);
            else
                l->addWaitingSource(s.caption, s.name, s.caption, tell);
        }
    if (const auto import = config.kind.importLines)
        for (DocLines *l : editors())
            l->setImporter([this, l, window, import] {
                importing = l;
                const auto done = qScopeGuard([this] { importing = nullptr; });
                import(window);
            });
}

QString DocEditLinesArea::prepare() const
{
    // the grids give up height to the header down to their working rows, no
    // further (a row height of the grid's layout counts); their height is
    // the room left (no natural height of their own: a box layout would hold
    // a grid under a tool row that wraps at that height, not at its working one)
    const auto holdWorkingRows = qScopeGuard([this] {
        const QList<qv::DataGrid *> all = grids();
        for (qv::DataGrid *g : all) {
            g->setMinimumHeight(gridHeightForRows(g, (kLinesWorkingRows + int(all.size()) - 1) / int(all.size())));
            g->setSizePolicy(g->sizePolicy().horizontalPolicy(), QSizePolicy::Ignored);
        }
    });
    if (!lines)
        return part->loadLayout() ? QString() : QStringLiteral("加载网格列时出现错误");
    for (DocLines *l : editors()) {
        if (!l->addAttributeColumns())
            return QStringLiteral("加载商品列时出现错误");
        if (!l->markRequired())
            return QStringLiteral("加载必填标红色时出现错误");
    }
    for (DocLines *l : editors())
        if (!l->loadLayout())
            return QStringLiteral("加载网格列时出现错误");
    return {};
}

void DocEditLinesArea::showSaved(const QList<QVariantMap> &saved) const
{
    qv::Dataset *ds = lines->lines();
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

} // namespace qv::docs
