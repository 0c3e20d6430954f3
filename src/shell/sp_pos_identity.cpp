/*
 * Resets the global access_pos and refills it from two rows of sp_pos_szb, one spread over sixteen
 * numbered columns and one holding a single value. A DbError from either read becomes a false
 * result instead of reaching the caller.
 */
#include "shell/sp_pos_identity.h"
#include "shell/sp_public_unit.h"

#include <QSqlQuery>

bool load_pos_settings(QSqlDatabase db)
{
    access_pos = Taccess_pos{};
    try {
        {
            // The inner block ends this query before the next one runs on the same connection.
            QSqlQuery q = qv::exec(db,
                                   QStringLiteral("select nr01, nr02, nr03, nr04, nr05, nr06, nr07, nr08,"
                                                  " nr09, nr10, nr11, nr12, nr13, nr14, nr15, nr16"
                                                  " from sp_pos_szb where bs = :bs"),
                                   {{"bs", QStringLiteral("sdxx")}});
            if (q.next()) {
                // The order must match the select list: nr01 goes to sdbh, nr05 to bcmc01 and nr16
                // to jssj04.
                QString *const fields[16] = {
                    &access_pos.sdbh,   &access_pos.sdmc,   &access_pos.ckbh,   &access_pos.ckmc,
                    &access_pos.bcmc01, &access_pos.kssj01, &access_pos.jssj01, &access_pos.bcmc02,
                    &access_pos.kssj02, &access_pos.jssj02, &access_pos.bcmc03, &access_pos.kssj03,
                    &access_pos.jssj03, &access_pos.bcmc04, &access_pos.kssj04, &access_pos.jssj04};
                for (int i = 0; i < 16; ++i)
                    *fields[i] = q.value(i).toString();
            }
        }
        const QVariant till = qv::scalar(db, QStringLiteral("select nr01 from sp_pos_szb where bs = :bs"),
                                         {{"bs", QStringLiteral("posjh")}});
        // Without a valid value posjh keeps the empty text from the reset.
        if (till.isValid())
            access_pos.posjh = till.toString();
        return true;
    } catch (const qv::DbError &) {
        return false;
    }
}
