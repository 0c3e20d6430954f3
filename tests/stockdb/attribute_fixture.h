#pragma once
// A main window (not shown) whose ClientDataSet_all the special-attribute
// routines read, with the end of the message loop recorded instead of run.
#include "shell/sp_public_unit.h"
#include "support/harness.h"
#include "support/ui.h"

#include "login/login_state.h"
#include "shell/sp_main.h"

class AttributeFixture : public qvtest::DbTest {
protected:
  void SetUp() override {
    DbTest::SetUp();
    m_end = Tsp_main_frm::endApplication;
    Tsp_main_frm::endApplication = [this] { ++ended; };
    m_sz = cur_sz;
    m_lszfc = lszfc;
    m_tssx_sql = tssx_sql;
    main = new Tsp_main_frm;
    sp_main_frm = main;
  }
  void TearDown() override {
    delete main;
    sp_main_frm = nullptr;
    qvtest::pump();
    Tsp_main_frm::endApplication = m_end;
    cur_sz = m_sz;
    lszfc = m_lszfc;
    tssx_sql = m_tssx_sql; // login() loads the attribute fragments of this test's database
    DbTest::TearDown();
  }

  /// A definition row only (no physical column), as the window stores it.
  void define(const QString &zdbh, const QString &zdmc, const QString &nx,
              const QString &sjlrfs, const QString &bt = QStringLiteral("N"),
              const QString &cyz = {}, const QVariant &px = {}) {
    static const QHash<QString, QPair<QString, int>> types{
        {QStringLiteral("数字"), {QStringLiteral("float"), 8}},
        {QStringLiteral("文字(100以内)"), {QStringLiteral("nvarchar"), 100}},
        {QStringLiteral("文字(1000以内)"), {QStringLiteral("nvarchar"), 1000}},
        {QStringLiteral("日期"), {QStringLiteral("datetime"), 8}},
    };
    qv::exec(
        db(),
        QStringLiteral("insert into sp_sp_columnb (zdbh, zdmc, nx, zdnx, zdcd, "
                       "xskd, bt, cyz, px, sjlrfs)"
                       " values (:a, :m, :n, :t, :l, 90, :bt, :cyz, :px, :s)"),
        {{"a", zdbh},
         {"m", zdmc},
         {"n", nx},
         {"t", types.value(nx).first},
         {"l", types.value(nx).second},
         {"bt", bt},
         {"cyz", cyz},
         {"px", px.isValid() ? px : QVariant(QMetaType(QMetaType::Int))},
         {"s", sjlrfs}});
  }

  /// What a login does with the definitions.
  void login() {
    qv::login::load_special_attributes(db(), main->ClientDataSet_all);
  }

  Tsp_main_frm *main = nullptr;
  int ended = 0;

private:
  std::function<void()> m_end;
  Tsp_sz m_sz;
  Tlszfc m_lszfc;
  std::array<QString, 8> m_tssx_sql;
};
