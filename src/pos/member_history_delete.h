#pragma once
// The batch deletes of the member histories: points, and recharge and
// spending (the shell's history batch delete over their tables).
#include "shell/history_batch_delete.h"

class Tsp_jflslsdel_frm : public qv::HistoryBatchDelete {
    Q_OBJECT
public:
    explicit Tsp_jflslsdel_frm(QWidget *parent = nullptr);
};

class Tsp_khczyxflslsbdel_frm : public qv::HistoryBatchDelete {
    Q_OBJECT
public:
    explicit Tsp_khczyxflslsbdel_frm(QWidget *parent = nullptr);
};
