#pragma once
// The caller side of every register picker and chooser: one instance per
// class in its global, created by the first caller that needs it, shown
// modally as often as needed, freed when a calling window closes (by hand, or
// through the window's PickerRegistry). The choice comes back as the
// picker's own record (its class names it `Answer`), nothing on a cancel:
//
//    if (const auto ck = qv::pick(sp_ckselect_frm, this)) edit->setText(ck->ckmc);
//    ...
//    qv::freePicker(sp_ckselect_frm);    // in the caller's close
#include "shell/actionregistry.h"

#include <QPointer>

#include <functional>
#include <optional>
#include <utility>
#include <vector>

namespace qv {

/// The pickers one window opened, freed together when that window closes
/// (its done()) or goes: whoever opens a picker for the window registers the
/// picker's instance here, once, instead of the window listing every picker
/// it might have opened. Freeing deletes the picker and empties its global,
/// so the next opener makes a fresh one.
class PickerRegistry {
public:
    PickerRegistry() = default;
    PickerRegistry(const PickerRegistry &) = delete;
    PickerRegistry &operator=(const PickerRegistry &) = delete;
    ~PickerRegistry() { freeAll(); }

    /// The picker kept in `instance` (a global or shared pointer) is freed by freeAll().
    template <class T> void own(T *&instance)
    {
        add(&instance, [&instance] {
            delete instance;
            instance = nullptr;
        });
    }
    template <class T> void own(QPointer<T> &instance)
    {
        add(&instance, [&instance] {
            delete instance.data();
            instance = nullptr;
        });
    }
    /// Runs `free` at freeAll(); a second registration of `key` is ignored.
    void add(const void *key, std::function<void()> free)
    {
        for (const auto &entry : m_free)
            if (entry.first == key)
                return;
        m_free.emplace_back(key, std::move(free));
    }
    bool owns(const void *key) const
    {
        for (const auto &entry : m_free)
            if (entry.first == key)
                return true;
        return false;
    }
    /// Frees every registered picker, the last registered first, and forgets them.
    void freeAll()
    {
        std::vector<std::pair<const void *, std::function<void()>>> pending;
        pending.swap(m_free);
        for (auto it = pending.rbegin(); it != pending.rend(); ++it)
            it->second();
    }

private:
    std::vector<std::pair<const void *, std::function<void()>>> m_free;
};

/// Creates the picker when its global is empty and shows it (its run()
/// resets the counter first). Returns the dialog's result.
template <class T>
int runPicker(T *&instance)
{
    if (!instance)
        instance = new T(modalParent());
    return instance->run();
}

/// The same, with the picker owned by the window `owner` that opens it: made
/// as its child on first use (or handed to it when another window made it),
/// so it is freed with `owner` at the latest, and the global forgets it then.
template <class T>
int runPicker(T *&instance, QWidget *owner)
{
    if (!owner)
        return runPicker(instance);
    if (!instance || instance->parentWidget() != owner) {
        if (!instance)
            instance = new T(owner);
        else
            instance->setParent(owner, instance->windowFlags());
        T *const picker = instance;
        QObject::connect(picker, &QObject::destroyed, [&instance, picker] {
            if (instance == picker)
                instance = nullptr;
        });
    }
    return instance->run();
}

/// The same, the picker registered with `owner`, which frees it when its window closes.
template <class T> int runPicker(T *&instance, PickerRegistry &owner)
{
    owner.own(instance);
    return runPicker(instance);
}

/// The record a picker class answers.
template <class T> using PickAnswerOf = typename T::Answer;

/// Shows the picker for `owner` (runPicker) and returns what it answered:
/// the chosen record, nothing when the operator chose none.
template <class T> std::optional<typename T::Answer> pick(T *&instance, QWidget *owner = nullptr)
{
    runPicker(instance, owner);
    if (!instance)
        return std::nullopt;
    return instance->template answer<typename T::Answer>();
}

/// The same, the picker registered with `owner`, which frees it when its window closes.
template <class T> std::optional<typename T::Answer> pick(T *&instance, PickerRegistry &owner)
{
    runPicker(instance, owner);
    if (!instance)
        return std::nullopt;
    return instance->template answer<typename T::Answer>();
}

/// Shows a picker the caller made and keeps itself; returns what it answered.
template <class T> std::optional<typename T::Answer> pickWith(T *picker)
{
    picker->run();
    return picker->template answer<typename T::Answer>();
}

template <class T>
void freePicker(T *&instance)
{
    delete instance;
    instance = nullptr;
}

} // namespace qv
