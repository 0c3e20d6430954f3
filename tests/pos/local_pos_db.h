#pragma once
// This computer's local POS database in a test's data folder: opened with its
// scripts applied (no identity yet), given a shop and POS number, closed.
#include "platform/db/db.h"
#include "shell/localdb.h"
#include "shell/sp_public_unit.h"

namespace qvtest {

inline void openLocalPos(const QString &home)
{
    access_pos = {};
    qv::openSqlite(qv::kConnLocalPos, home + QStringLiteral("/sp_data.pdb"));
    qv::applyLocalScripts(qv::conn(qv::kConnLocalPos), QStringLiteral(QV_SOURCE_DIR "/db/local"));
}

inline void closeLocalPos()
{
    access_pos = {};
    qv::closeConnection(qv::kConnLocalPos);
}

/// The identity rows: shop `shop` (its name, warehouse 01 `warehouse`, the
/// evening shift) and POS number `pos`.
inline void setLocalPosIdentity(const QString &shop, const QString &shopName, const QString &warehouse,
                                const QString &pos)
{
    qv::exec(qv::conn(qv::kConnLocalPos),
             QStringLiteral("insert into sp_pos_szb (bs, nr01, nr02, nr03, nr04, nr05, nr06, nr07, nr08, nr09, nr10)"
                            " values ('sdxx', :s, :m, '01', :w, '晚班', '20:00:00', '02:00:00', '', '', ''),"
                            " ('posjh', :p, '', '', '', '', '', '', '', '', '')"),
             {{"s", shop}, {"m", shopName}, {"w", warehouse}, {"p", pos}});
}

} // namespace qvtest
