#pragma once
#include "shell/cur_sz.h"
// The numbering of the registers (staff, partners, goods, shops, goods structures): one row of
// sp_szb per register ("rybh", "wldwbh", "spbh", "sdbh") mirrored in cur_sz, and the
// type-1 series of sp_lsh the automatic numbers are drawn from.

#include <QString>

namespace qv {

struct RegisterNumbering {
    QString key;    ///< sp_szb.gjz: "rybh"
    QString series; ///< sp_lsh.dh: "RYBH"
    QString name;   ///< series name: "人员编号"
    QString table;  ///< "sp_ryb"
    QString checkCaption; ///< "自动生成人员编号"
    int Tsp_sz::*on;
    QString Tsp_sz::*prefix;
    int Tsp_sz::*width;

    bool automatic() const { return cur_sz.*on == 1; }
    /// The next number inside the caller's transaction; empty on failure.
    QString draw() const;
    /// Reads the register's sp_szb row into cur_sz again: no row is automatic
    /// numbering without prefix and width 5; "prefix,width" in mc. Throws DbError.
    void reload() const;
};

const RegisterNumbering &staffNumbering();
const RegisterNumbering &partnerNumbering();
const RegisterNumbering &goodsNumbering();
const RegisterNumbering &shopNumbering();
/// The goods structures' numbers (sp_szb row "gzbh", series "GZBH").
const RegisterNumbering &structureNumbering();

} // namespace qv
