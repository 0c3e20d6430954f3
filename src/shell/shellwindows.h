#pragma once
/// Registers the shell's own windows with the menu's actions (the contact dialog).
void qv_register_shell_windows();
