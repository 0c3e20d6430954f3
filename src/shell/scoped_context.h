#pragma once
// Sets fields of the pickers' shared globals (goods_pick, partner_filter …)
// for one call and gives each back its earlier value when the scope ends,
// also after an exception:
//
//    qv::ScopedContext ctx;
//    ctx.set(partner_filter.wldwlh, QStringLiteral("N"));
//    picker->open(window);   // the fields are back afterwards
#include <functional>
#include <utility>
#include <vector>

namespace qv {

class ScopedContext {
public:
    ScopedContext() = default;
    ScopedContext(const ScopedContext &) = delete;
    ScopedContext &operator=(const ScopedContext &) = delete;
    ~ScopedContext()
    {
        for (auto it = m_restore.rbegin(); it != m_restore.rend(); ++it)
            (*it)();
    }

    template <class T, class V>
    void set(T &field, V &&value)
    {
        m_restore.push_back([&field, old = field] { field = old; });
        field = std::forward<V>(value);
    }

private:
    std::vector<std::function<void()>> m_restore;
};

} // namespace qv
