#pragma once
// The login in use as one value: the operator, the account set's settings
// and number formats, and how far the server's clock is from this
// computer's. The login makes it; the document model (saves, checks, steps,
// the counter's save) is handed one and reads nothing process-wide, so two
// documents saved in one process under two logins each keep their own
// operator and rounding.
//
// The windows reach the login in use through currentLogin(); the old names
// cur_user and cur_sz (shell/cur_user.h, shell/cur_sz.h) are its parts.
#include <QDateTime>
#include <QString>

/// Tsp_user — the logged-in operator (filled by the login).
struct Tsp_user {
    QString czybh; ///< operator number; "00000" is the administrator
    QString czyxm; ///< operator name
    QString czyqx; ///< rights string tested by has_right
};

/// Tsp_sz — the account set's global settings, loaded from sp_szb at login.
/// The initial values are the ones a missing sp_szb row gives, so number
/// formats are usable before (and without) a login. `lj` is set by the login
/// (the program folder when no shared folder is configured).
struct Tsp_sz {
    QString common = QStringLiteral("0.#####");      ///< general numbers
    QString sl = QStringLiteral("0.##");             ///< quantities
    QString dj = QStringLiteral("0.##");             ///< prices
    QString je = QStringLiteral("0.##");             ///< amounts
    QString z_sl = QStringLiteral("0.00");           ///< quantities, fixed decimals
    QString z_dj = QStringLiteral("0.00");           ///< prices, fixed decimals
    QString z_je = QStringLiteral("0.00");           ///< amounts, fixed decimals
    int bbmc = 1;                                    ///< 1: several trading currencies
    int spfkcstx = 1;                                ///< 1: warn before stock goes negative
    int xsyj = 1;                                    ///< 1: staff-performance columns shown
    int posxs = 1;                                   ///< 1: POS module on
    QString spcbjsfs = QStringLiteral("商品成本价"); ///< goods cost method
    int rybh = 1;                                    ///< staff numbers generated automatically
    QString ry_qz;                                   ///< staff number prefix
    int ry_lshws = 5;                                ///< width of the staff running number
    int wldwbh = 1;
    QString wldw_qz;
    int wldw_lshws = 5;
    int spbh = 1;
    QString sp_qz;
    int sp_lshws = 5;
    int gzbh = 1;
    QString gz_qz;
    int gz_lshws = 5;
    int sdbh = 0; ///< shop numbers: set by the shop windows, not by the login
    QString sd_qz;
    int sd_lshws = 0;
    int sptp = 1;        ///< 1: goods pictures on
    int wz = 0;          ///< picture storage: 0 database, 1 web addresses, 2 shared folder
    QString lj;          ///< shared picture folder, with its trailing separator
    int spxjl = 1;       ///< goods wizard shown
    QString spxjl_mrxsy; ///< first page of the goods wizard ("spxx", "kcxx", "sptxm", "gqt" or empty)
    int spxjl_spxx = 1;
    int spxjl_kcxx = 1;
    int spxjl_sptxm = 1;
    int spxjl_gqt = 1;
    // points-earning rule
    QString jf_kqjfgn_k = QStringLiteral("N");
    QString jf_kqjfgn_lb = QStringLiteral("0");
    QString jf_kqjfgn_jf = QStringLiteral("1");
    QString jf_kqjfgn_je = QStringLiteral("1");
    QString jf_kqjfgn_xschb = QStringLiteral("Y");
    QString jf_kqjfgn_posb = QStringLiteral("Y");
    // points-payment rule
    QString jf_kyyzf_k = QStringLiteral("N");
    QString jf_kyyzf_jf = QStringLiteral("1");
    QString jf_kyyzf_je = QStringLiteral("1");
    QString jf_kyyzf_xschb = QStringLiteral("Y");
    QString jf_kyyzf_posb = QStringLiteral("Y");
};

namespace qv {

struct LoginContext {
    Tsp_user user;   ///< the operator: number, name, rights
    Tsp_sz settings; ///< the account set's settings and number formats (sp_szb)
    /// The server's clock less this computer's, in milliseconds, as measured
    /// at login (0 before a login).
    qint64 clockOffsetMs = 0;

    /// The server's time now, by this computer's clock and the offset.
    QDateTime serverNow() const { return QDateTime::currentDateTime().addMSecs(clockOffsetMs); }
};

/// The login in use; before a login, an operator with no number and the
/// settings a missing sp_szb row gives. The windows hand it to the model.
const LoginContext &currentLogin();
/// The login in use, for the login to fill (and tests to set up).
LoginContext &currentLoginForUpdate();

} // namespace qv
