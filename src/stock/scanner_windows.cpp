#include "stock/sp_sppdgladd_cpdqdrsz.h"
#include "stock/sp_sppdgladd_dcdpdq.h"
#include "stock/stocktake_scanner_menu.h"

#include "documents/doc_edit_window.h"
#include "documents/doc_lines.h"
#include "documents/doc_lines_run.h"
#include "platform/core/messages.h"
#include "platform/db/db.h"
#include "platform/ui/flow_layout.h"
#include "platform/ui/tool_button.h"
#include "shell/sp_jdt.h"
#include "shell/sp_main.h"

#include <QEvent>
#include <QHBoxLayout>
#include <QMenu>
#include <QToolButton>

#include <memory>

namespace {

/// The progress dialog of one run, created when the run knows its length;
/// the grid of `shown` (the lines the run adds to) follows at its showings.
struct DialogProgress {
    const qv::ShownRows *shown = nullptr;
    std::unique_ptr<qv::ProgressRun> bar;
    qv::stock::ScannerProgress progress()
    {
        return {[this](int maximum) {
                    bar.reset(); // the count's bar goes before the reading's comes
                    bar = std::make_unique<qv::ProgressRun>(maximum);
                    if (shown)
                        shown->follow(*bar);
                },
                [this] { return !bar || bar->step(); }};
    }
};

} // namespace

Tsp_sppdgladd_cpdqdrsz_frm::Tsp_sppdgladd_cpdqdrsz_frm(QWidget *parent)
    : ScannerSettingsWindow(qv::stock::ScannerFile::Import, parent)
{
}

qv::stock::ScannerRun Tsp_sppdgladd_cpdqdrsz_frm::pd_dr(const qv::docs::PickTarget &target)
{
    if (target.lines.isNull())
        return {};
    // the grid follows the lines at the progress's rate, not at every line
    const qv::ShownRows shown(target.lines.data());
    DialogProgress progress;
    progress.shown = &shown;
    return qv::stock::pd_dr(qv::conn(), settings(), target.lines.data(), target.stocktakeWarehouse,
                            target.pricing.priceSource, progress.progress());
}

Tsp_sppdgladd_dcdpdq_frm::Tsp_sppdgladd_dcdpdq_frm(QWidget *parent)
    : ScannerSettingsWindow(qv::stock::ScannerFile::Export, parent)
{
}

qv::stock::ScannerRun Tsp_sppdgladd_dcdpdq_frm::pd_dc(const QString &ckbh, const QString &priceSource)
{
    DialogProgress progress;
    return qv::stock::pd_dc(qv::conn(), settings(), ckbh, priceSource, progress.progress());
}

namespace qv::stock {

namespace {

/// An error of a scanner run, shown by the program's general error display.
void showFailure(const std::exception &e)
{
    if (sp_main_frm)
        sp_main_frm->ApplicationEvents1Exception(e);
    else
        qv::showInfo(QString::fromUtf8(e.what()));
}

/// Keeps the 盘点枪 button enabled exactly while 导入 is.
class FollowEnabled : public QObject {
public:
    FollowEnabled(QWidget *leader, QWidget *follower) : QObject(follower), m_follower(follower)
    {
        leader->installEventFilter(this);
        follower->setEnabled(leader->isEnabled());
    }
    bool eventFilter(QObject *watched, QEvent *event) override
    {
        if (event->type() == QEvent::EnabledChange)
            m_follower->setEnabled(static_cast<QWidget *>(watched)->isEnabled());
        return false;
    }

private:
    QWidget *m_follower;
};

} // namespace

void addScannerMenu(docs::DocEditWindow *window)
{
    docs::DocLines *lines = window->lines();
    if (!lines)
        return;
    QWidget *bar = lines->lineBar();
    QToolButton *button = qv::toolBarButton(bar, QStringLiteral("SpeedButton3"), QStringLiteral("盘点枪&E"));
    auto *menu = new QMenu(button);
    menu->setObjectName(QStringLiteral("PopupMenu1"));
    const auto item = [menu](const char *name, const char *caption) {
        QAction *a = menu->addAction(QString::fromUtf8(caption));
        a->setObjectName(QString::fromLatin1(name));
        return a;
    };
    QAction *exportSettings = item("N4", "导出到盘点枪设置");
    QAction *exportFile = item("N5", "导出到盘点枪");
    menu->addSeparator();
    QAction *importSettings = item("MenuItem1", "从盘点枪导入设置");
    QAction *importFile = item("N1", "从盘点枪导入");
    if (auto *layout = dynamic_cast<qv::FlowLayout *>(bar->layout())) {
        QWidget *more = bar->findChild<QWidget *>(QStringLiteral("SpeedButton111"));
        layout->insertWidget(more ? layout->indexOf(more) + 1 : layout->count(), button);
    }
    if (QWidget *import = bar->findChild<QWidget *>(QStringLiteral("SpeedButton34")))
        new FollowEnabled(import, button);
    QObject::connect(button, &QToolButton::clicked, button, [button, menu] {
        menu->popup(button->mapToGlobal(QPoint(0, button->height())));
    });

    QObject::connect(exportSettings, &QAction::triggered, window, [window] {
        try {
            Tsp_sppdgladd_dcdpdq_frm w(window);
            if (w.loaded())
                qv::showModal(&w);
        } catch (const std::exception &) {
            // a failure of the settings window is dropped
        }
    });
    QObject::connect(importSettings, &QAction::triggered, window, [window] {
        try {
            Tsp_sppdgladd_cpdqdrsz_frm w(window);
            if (w.loaded())
                qv::showModal(&w);
        } catch (const std::exception &) {
        }
    });
    QObject::connect(exportFile, &QAction::triggered, window, [window, lines] {
        if (!lines->commitPendingEdit(true))
            return;
        const docs::PickTarget target = lines->pickTarget(4);
        ScannerRun run;
        try {
            auto w = std::make_unique<Tsp_sppdgladd_dcdpdq_frm>(window);
            if (w->loaded())
                run = w->pd_dc(target.stocktakeWarehouse, target.pricing.priceSource);
        } catch (const std::exception &e) {
            showFailure(e); // after the instance is freed
            return;
        }
        if (!run.message.isEmpty())
            qv::showInfo(run.message, window);
    });
    QObject::connect(importFile, &QAction::triggered, window, [window, lines] {
        if (!lines->commitPendingEdit(true))
            return;
        qv::Dataset *ds = lines->lines();
        // The clearing belongs to the run: a run that does not read its file
        // to the end gives back the lines it cleared as well.
        docs::LinesRun clearing(ds);
        // No keeps the lines; the file's records come after them, one line each
        if (ds->recordCount() > 0 && qv::askYesNo(QStringLiteral("目前网格中有数据,是否清空目前的数据?"), window))
            ds->removeAll();
        ScannerRun run;
        try {
            auto w = std::make_unique<Tsp_sppdgladd_cpdqdrsz_frm>(window);
            if (w->loaded())
                run = w->pd_dr(lines->pickTarget(4));
        } catch (const std::exception &e) {
            clearing.end(false);
            showFailure(e);
            return;
        }
        clearing.end(run.completed);
        ds->first();
        if (!run.message.isEmpty())
            qv::showInfo(run.message, window);
    });
}

} // namespace qv::stock
