#pragma once
// sp_public_unit — the process-wide records: the chosen company, the server in
// use, this computer's POS identity, scratch texts and the special-attribute
// fragments, with the operator (cur_user.h), the global settings (cur_sz.h)
// and the goods pickers' context (picker_context.h), which most code
// includes alone. They live on the user-interface thread for the whole run;
// nothing locks them. A restart of the program starts again from these
// initial values.
//
// Pickers answer their caller with their own record (qv::pick, shell/pickers.h);
// pickers that write lines into a document get the document as one value
// (qv::docs::PickTarget).
#include "shell/cur_sz.h"
#include "shell/cur_user.h"
#include "shell/picker_context.h"

#include <QDateTime>
#include <QPointer>
#include <QString>

#include <array>

class QThread;

// ---------------------------------------------------------------------------
// Company, server, POS identity

/// Tsp_gsxx — the company chosen at login.
struct Tsp_gsxx {
    QString gsmc; ///< company name
    QString gsdz; ///< address
    QString lxdh; ///< telephone
    QString gscz; ///< fax
};

/// Tserver — the database server in use (connection window, first-window choice).
struct Tserver {
    QString DataSource; ///< server name or address
    QString dlm;        ///< login name
    QString Password;   ///< scrambled with encrypt; readers use decrypt
    QString dkh;        ///< port
    /// For a server on a Unix socket: the system user it runs as, accepted
    /// when the connection was made (required of the socket's peer after)
    QString serverUser;
    int efficient = 0;  ///< not used
};

/// Taccess_pos — this computer's POS identity (load_pos_settings fills it).
struct Taccess_pos {
    QString sdbh, sdmc, ckbh, ckmc;
    QString bcmc01, kssj01, jssj01;
    QString bcmc02, kssj02, jssj02;
    QString bcmc03, kssj03, jssj03;
    QString bcmc04, kssj04, jssj04;
    QString posjh; ///< till number
};

// ---------------------------------------------------------------------------
// Scratch strings

/// Tlszfc — scratch texts of the query dialogs and the required-attribute check.
struct Tlszfc {
    QString ls_str01; ///< special-attribute condition being built (starts " 1=1 ")
    QString ls_str02; ///< table alias of the attribute being added
    QString ls_str03; ///< message naming the first empty required attribute
    QString ls_str04;
};

// ---------------------------------------------------------------------------
// The variables

extern Tsp_gsxx cur_company;
extern Tserver cur_server;
extern Taccess_pos access_pos;
extern Tlszfc lszfc;

// Window handshakes
extern QString design_report_id;      ///< Name of the window whose report template is being designed
extern QString design_report_caption; ///< that window's caption
extern QPointer<QObject> picture_thread; ///< the last picture download started (only written)

/// Special-attribute SQL fragments built at login (index 0 to 7); all empty
/// when no special attribute is defined.
extern std::array<QString, 8> tssx_sql;
