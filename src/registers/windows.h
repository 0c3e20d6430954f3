#pragma once
/// Registers the windows of the master-data registers with the action table.
void qv_register_registers_windows();
