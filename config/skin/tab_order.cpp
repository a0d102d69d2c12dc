/*
 * Rebuilds a window's Tab chain from where its controls sit: controls are gathered with rectangles
 * in the window's coordinates, sorted by top, cut into rows, each row sorted by left, then chained
 * pairwise with setTabOrder.
 */
#include "config/skin/tab_order.hpp"

#include <algorithm>
#include <vector>

namespace zr::skin {
namespace {

struct Placed {
    QWidget* widget;
    QRect rect;  // in the window's coordinates
};

// A control of the window itself, not of a popup or dialog that it owns.
bool inWindow(const QWidget& widget, const QWidget& window) {
    // The walk starts at the widget itself, so a control that is its own window is left out too.
    for (const QWidget* up = &widget; up != nullptr && up != &window; up = up->parentWidget())
        if (up->isWindow()) return false;
    return true;
}

}  // namespace

void ArrangeTabOrder(QWidget& window) {
    std::vector<Placed> controls;
    for (QWidget* widget : window.findChildren<QWidget*>()) {
        if ((widget->focusPolicy() & Qt::TabFocus) == 0 || !inWindow(*widget, window)) continue;
        controls.push_back({widget, QRect(widget->mapTo(&window, QPoint(0, 0)), widget->size())});
    }
    std::stable_sort(controls.begin(), controls.end(),
                     [](const Placed& a, const Placed& b) { return a.rect.top() < b.rect.top(); });
    std::vector<Placed> ordered;
    ordered.reserve(controls.size());
    for (std::size_t start = 0; start < controls.size();) {
        const QRect& first = controls[start].rect;
        std::size_t end = start + 1;
        while (end < controls.size() && controls[end].rect.center().y() <= first.bottom()) ++end;
        std::stable_sort(controls.begin() + static_cast<std::ptrdiff_t>(start),
                         controls.begin() + static_cast<std::ptrdiff_t>(end),
                         [](const Placed& a, const Placed& b) { return a.rect.left() < b.rect.left(); });
        ordered.insert(ordered.end(), controls.begin() + static_cast<std::ptrdiff_t>(start),
                       controls.begin() + static_cast<std::ptrdiff_t>(end));
        start = end;
    }
    for (std::size_t i = 1; i < ordered.size(); ++i) QWidget::setTabOrder(ordered[i - 1].widget, ordered[i].widget);
}

}  // namespace zr::skin
