#include "platform/agent/desktop/character/ui/ChangedArea.h"

#include <gtest/gtest.h>

#include <functional>

namespace parlovox::platform::desktop {
namespace {

QImage Picture(const std::function<void(QImage&)>& change = {}) {
    QImage picture(40, 30, QImage::Format_ARGB32_Premultiplied);
    picture.fill(qRgba(10, 20, 30, 255));
    if (change) change(picture);
    return picture;
}

struct AreaCase {
    const char* Name;
    std::function<void(QImage&)> Change;
    QRect Expected;
};

class ChangedAreaCases : public ::testing::TestWithParam<AreaCase> {};

TEST_P(ChangedAreaCases, IsTheSmallestRectangleAroundEveryChangedPixel) {
    const AreaCase& c = GetParam();
    EXPECT_EQ(ChangedArea(Picture(), Picture(c.Change)), c.Expected);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, ChangedAreaCases,
    ::testing::Values(
        AreaCase{"Same", {}, QRect()},
        AreaCase{"OnePixel", [](QImage& p) { p.setPixel(7, 5, 0); }, QRect(7, 5, 1, 1)},
        AreaCase{"Corners",
                 [](QImage& p) {
                     p.setPixel(39, 0, 0);
                     p.setPixel(0, 29, 0);
                 },
                 QRect(0, 0, 40, 30)},
        AreaCase{"TwoApart",
                 [](QImage& p) {
                     p.setPixel(30, 3, 0);  // right and top
                     p.setPixel(4, 20, 0);  // left and bottom
                 },
                 QRect(QPoint(4, 3), QPoint(30, 20))},
        AreaCase{"OnlyTheAlpha", [](QImage& p) { p.setPixel(12, 9, qRgba(10, 20, 30, 0)); },
                 QRect(12, 9, 1, 1)}),
    [](const auto& info) { return std::string(info.param.Name); });

TEST(ChangedArea, IsTheWholePictureWithoutAPictureOfTheSameKindBefore) {
    const QImage next = Picture();
    EXPECT_EQ(ChangedArea(QImage(), next), next.rect());
    EXPECT_EQ(ChangedArea(next.scaled(20, 15), next), next.rect());
    EXPECT_EQ(ChangedArea(next.convertToFormat(QImage::Format_RGB888), next), next.rect());
    EXPECT_EQ(ChangedArea(next, next), QRect()) << "a shared picture";
}

}  // namespace
}  // namespace parlovox::platform::desktop
