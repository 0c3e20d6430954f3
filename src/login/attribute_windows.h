#pragma once
/// Registers the special-attribute list on the action "xtsz_tssx" (opened
/// modally by the system-settings hub, or through qv::actionOpener).
void qv_register_attribute_windows();
