#pragma once
// MdiChild — the frame of every list, register and report window: an MDI
// child of the main window, one instance per class kept in the class's global
// instance variable.
//
// What the frame does for every child:
//  - showOrActivate(instance) creates the window when its global is empty,
//    adds it to the main window's MDI area and brings it to the front; an open
//    window is only activated.
//  - On every activation it maximises itself and announces
//    "caption=Class|name" to the main window (the tab strip selects or adds
//    its tab).
//  - On close it announces the close (the tab goes), clears its global and is
//    freed. Destroyed without a close (program end), it only clears its global.
//
// A derived window:
//    class Tsp_cgjhgl_frm : public MdiChild {
//        Q_OBJECT   // required: the class name is part of the window's key
//    public:
//        Tsp_cgjhgl_frm() : MdiChild(QStringLiteral("sp_cgjhgl_frm"), QStringLiteral("采购进货管理")) {
//            auto *lay = new QVBoxLayout(body());   // lay the window out on body()
//            ...
//        }
//    };
//    extern Tsp_cgjhgl_frm *sp_cgjhgl_frm;
//    MdiChild::showOrActivate(sp_cgjhgl_frm);
//
// Without a main window (unit tests of a single window) the child shows as a
// plain top-level window and announces nothing.
#include <QMdiSubWindow>

#include <functional>
#include <utility>

class MdiChild : public QMdiSubWindow {
    Q_OBJECT
public:
    /// `name` is the window's component name ("sp_cgjhgl_frm"); `caption` its
    /// caption, which is also its tab text and the last part of its help topic.
    MdiChild(const QString &name, const QString &caption);
    ~MdiChild() override;

    /// The widget the derived window lays its content out on.
    QWidget *body() const { return m_body; }

    /// "Class|name": how the tab strip knows this window. Class is the
    /// declared class name when one was set, else the C++ class name.
    QString key() const;
    /// Names the class the window stands for ("Tsp_lydgl_frm") when one frame
    /// class serves many windows; key() and the announcement then carry it.
    void setDeclaredClass(const QString &className) { m_declaredClass = className; }
    /// "caption=Class|name": the text announced on activation and close.
    QString announcement() const;

    /// Creates the window into `instance` when it is empty, then shows and
    /// activates it. Returns the window. Exceptions of the constructor reach
    /// the caller (the menu actions swallow them: nothing opens).
    template <class T, class... Args>
    static T *showOrActivate(T *&instance, Args &&...args)
    {
        if (!instance) {
            T *w = new T(std::forward<Args>(args)...);
            instance = w;
            w->m_clearInstance = [&instance, w] {
                if (instance == w)
                    instance = nullptr;
            };
            w->attachToMainWindow();
        }
        instance->activateChild();
        return instance;
    }

    /// The open MDI children of the main window, in creation order.
    static QList<MdiChild *> openChildren();
    /// The open child with this key, or null.
    static MdiChild *findByKey(const QString &key);

    /// Brings the window to the front (restoring it when minimised); the
    /// activation then maximises it and selects its tab.
    void activateChild();

    /// Makes Esc in `w` (the window's main grid or tree) close the window.
    void closeOnEscape(QWidget *w);

    /// Declares the window one without border icons: its sub-window shows no
    /// minimise, maximise or close button of its own (the main window's tab
    /// strip and the window's own 退出 close it).
    void withoutBorderIcons();
    /// Whether the sub-window shows its own title-bar buttons.
    bool hasBorderIcons() const;

protected:
    // Hooks for derived windows (the frame's own work runs around them).
    /// After each activation (the window is maximised and announced). Default: nothing.
    virtual void activated() {}
    /// Before a close; false keeps the window open. Default: true.
    virtual bool canClose() { return true; }
    /// While closing, after canClose() agreed and before the window is freed. Default: nothing.
    virtual void closing() {}

    void closeEvent(QCloseEvent *event) override;
    bool event(QEvent *event) override;
    bool eventFilter(QObject *watched, QEvent *event) override;
    /// Placed inside another window as a plain widget (a page), not in an MDI area.
    bool isEmbedded() const;

private:
    void attachToMainWindow();
    void onWindowStateChanged(Qt::WindowStates oldState, Qt::WindowStates newState);
    void announce(int what);

    QWidget *m_body;
    std::function<void()> m_clearInstance;
    QString m_declaredClass;
    QList<QObject *> m_escapeWidgets;
    bool m_closing = false;
};
