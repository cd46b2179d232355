// Rectangles only: the windows apply them, the tests check them.
#include "ui/placement.h"

#include <algorithm>
#include <array>

namespace zentavo::ui {

namespace {

QSize boundedSize(const QSize &wanted, const QSize &room, const QSize &minimum)
{
    return wanted.boundedTo(room).expandedTo(minimum);
}

QRect clientOf(const QRect &frame)
{
    return frame.marginsRemoved(kFrameAllowance);
}

}  // namespace

QRect fittedToScreen(const QRect &stored, const QRect &available, const QSize &minimum)
{
    const QRect room = clientOf(available);
    const QSize size = boundedSize(stored.size(), room.size(), minimum);
    const int x = std::clamp(stored.x(), room.left(), std::max(room.left(), room.right() + 1 - size.width()));
    const int y = std::clamp(stored.y(), room.top(), std::max(room.top(), room.bottom() + 1 - size.height()));
    return {QPoint(x, y), size};
}

QRect placeBeside(const QRect &available, const QRect &mainFrame, const QRect &keepVisible, const QSize &wanted,
                  const QSize &minimum)
{
    if (mainFrame.isEmpty() || !available.intersects(mainFrame)) {
        const QSize size = boundedSize(wanted, clientOf(available).size(), minimum);
        QRect centred({}, size);
        centred.moveCenter(available.center());
        return fittedToScreen(centred, available, minimum);
    }
    struct Region {
        QRect frame;
        Qt::Edge towards;  // the side facing the main window
    };
    const QRect a = available;
    const std::array<Region, 6> regions{{
        {QRect(QPoint(mainFrame.right() + 1, a.top()), a.bottomRight()), Qt::LeftEdge},
        {QRect(a.topLeft(), QPoint(mainFrame.left() - 1, a.bottom())), Qt::RightEdge},
        {QRect(QPoint(a.left(), mainFrame.bottom() + 1), a.bottomRight()), Qt::TopEdge},
        {QRect(a.topLeft(), QPoint(a.right(), mainFrame.top() - 1)), Qt::BottomEdge},
        // Over the schematic, not the fields: for screens too small for either side.
        {QRect(a.topLeft(), QPoint(keepVisible.left() - 1, a.bottom())), Qt::RightEdge},
        {QRect(QPoint(keepVisible.right() + 1, a.top()), a.bottomRight()), Qt::LeftEdge},
    }};
    // Whole beside the main window; else beside it where half the size fits,
    // the largest such; else over its free side; else the largest room.
    const auto sizeIn = [&](const Region &region) { return wanted.boundedTo(clientOf(region.frame).size()); };
    const auto usable = [&](const Region &region) {
        const QRect room = clientOf(region.frame);
        return room.width() > 0 && room.height() > 0;
    };
    const auto area = [&](const Region &region) {
        const QSize size = sizeIn(region);
        return qint64(size.width()) * size.height();
    };
    const QSize half = (wanted / 2).expandedTo(minimum);
    const auto largest = [&](auto begin, auto end, auto fits) {
        const Region *found = nullptr;
        for (auto it = begin; it != end; ++it)
            if (usable(*it) && fits(*it) && (!found || area(*it) > area(*found)))
                found = &*it;
        return found;
    };
    const auto beside = regions.begin() + 4;
    const Region *best = nullptr;
    for (auto it = regions.begin(); it != beside && !best; ++it)
        if (usable(*it) && sizeIn(*it) == wanted)
            best = &*it;
    if (!best)
        best = largest(regions.begin(), beside, [&](const Region &r) {
            const QSize size = sizeIn(r);
            return size.width() >= half.width() && size.height() >= half.height();
        });
    if (!best)
        best = largest(beside, regions.end(), [](const Region &) { return true; });
    if (!best)
        best = largest(regions.begin(), regions.end(), [](const Region &) { return true; });
    if (!best)
        return placeBeside(available, {}, {}, wanted, minimum);
    const QRect room = clientOf(best->frame);
    const QSize size = sizeIn(*best).expandedTo(minimum);
    QRect place({}, size);
    // Next to the main window, level with its top where the room allows.
    switch (best->towards) {
    case Qt::LeftEdge: place.moveTopLeft({room.left(), mainFrame.top() + kFrameAllowance.top()}); break;
    case Qt::RightEdge: place.moveTopRight({room.right(), mainFrame.top() + kFrameAllowance.top()}); break;
    case Qt::TopEdge: place.moveTopLeft({mainFrame.left() + kFrameAllowance.left(), room.top()}); break;
    case Qt::BottomEdge: place.moveBottomLeft({mainFrame.left() + kFrameAllowance.left(), room.bottom()}); break;
    }
    const int x = std::clamp(place.x(), room.left(), std::max(room.left(), room.right() + 1 - size.width()));
    const int y = std::clamp(place.y(), room.top(), std::max(room.top(), room.bottom() + 1 - size.height()));
    return {QPoint(x, y), size};
}

}  // namespace zentavo::ui
