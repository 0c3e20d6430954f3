#pragma once
// The running rule of documents with a validity period (ksrq … jsrq, either
// end open when NULL): approved, not void and the server's clock inside the
// period. "Now" is clock_timestamp() inside the statement, never this
// computer's clock, so every workstation sees the same offers running. The
// pickers over such documents, the query dialogs' state group and the
// running-now lists all take their conditions from here.
#include <QString>

namespace qv::docs {

/// The state of a dated document against the server's clock.
enum class RunningState {
    Any,        ///< no condition
    Running,    ///< 进行中: approved, not void, ksrq NULL or ≤ now, jsrq NULL or ≥ now
    Expired,    ///< 已过期: approved, not void, jsrq < now (an open end never expires)
    NotStarted, ///< 未进行: approved, not void, ksrq > now (an open start has always started)
};

/// The condition of `state` (without a leading "where"/"and"; empty for
/// Any), its columns prefixed by `alias` + "." when `alias` is not empty.
QString runningCondition(RunningState state = RunningState::Running, const QString &alias = {});

} // namespace qv::docs
