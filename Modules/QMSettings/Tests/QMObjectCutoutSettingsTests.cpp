#include <QMSettings/Look/AdvancedColorRuntimeState.h>
#include <QMSettings/Viewer/QMObjectCutoutSettings.h>
#include <gtest/gtest.h>
#include <unordered_set>

TEST(QMObjectCutoutSettings, DefaultsAreOffWithEverySubject) {
    const QMObjectCutoutSettings settings;
    EXPECT_FALSE(settings.enabled);
    EXPECT_EQ(settings.subject, QMObjectCutoutSubject::all());
    EXPECT_EQ(settings.subject.kind(), QMObjectCutoutSubject::Kind::all);
    EXPECT_EQ(settings.selectionRevision, 0U);
    EXPECT_FALSE(settings.isSelecting);
    EXPECT_FALSE(settings.inverted);
}

TEST(QMObjectCutoutSettings, SubjectPointsAreEqualWhenBothCoordinatesAre) {
    const auto point = QMObjectCutoutSubject::point(0.25F, 0.75F);
    EXPECT_EQ(point.kind(), QMObjectCutoutSubject::Kind::point);
    EXPECT_EQ(point.x(), 0.25F);
    EXPECT_EQ(point.y(), 0.75F);
    EXPECT_EQ(point, QMObjectCutoutSubject::point(0.25F, 0.75F));
    EXPECT_NE(point, QMObjectCutoutSubject::point(0.25F, 0.5F));
    EXPECT_NE(point, QMObjectCutoutSubject::point(0.5F, 0.75F));
    EXPECT_NE(QMObjectCutoutSubject::point(0.0F, 0.0F), QMObjectCutoutSubject::all());
}

TEST(QMObjectCutoutSettings, EqualityAndHashingCoverEveryField) {
    const QMObjectCutoutSettings base;
    const QMObjectCutoutSettings variants[] = {
        {.enabled = true},        {.subject = QMObjectCutoutSubject::point(0.5F, 0.5F)},
        {.selectionRevision = 1}, {.isSelecting = true},
        {.inverted = true},
    };
    std::unordered_set<std::size_t> hashes{std::hash<QMObjectCutoutSettings>{}(base)};
    for (const auto& variant : variants) {
        EXPECT_NE(variant, base);
        hashes.insert(std::hash<QMObjectCutoutSettings>{}(variant));
    }
    EXPECT_EQ(hashes.size(), std::size(variants) + 1);
}

TEST(AdvancedColorRuntimeState, CasesInOrder) {
    const auto all = AdvancedColorRuntimeState::allCases();
    ASSERT_EQ(all.size(), 4U);
    EXPECT_EQ(all[0], AdvancedColorRuntimeState::disabled);
    EXPECT_EQ(all[1], AdvancedColorRuntimeState::compiling);
    EXPECT_EQ(all[2], AdvancedColorRuntimeState::ready);
    EXPECT_EQ(all[3], AdvancedColorRuntimeState::unsupported);
}
