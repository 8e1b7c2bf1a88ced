#include <QMSettings/SceneList/ScreenplaySceneList.h>
#include <gtest/gtest.h>
#include <string>

namespace {

ScriptScene makeScene(std::optional<std::string> number, std::string slug,
                      std::vector<std::string> characters = {}) {
    ScriptScene scene;
    scene.id = QMUUID::random();
    scene.number = std::move(number);
    scene.slug = std::move(slug);
    scene.characters = std::move(characters);
    return scene;
}

// Scenes numbered 1 to count, headed "INT. ROOM n".
ScreenplaySceneList numberedList(int count) {
    ScreenplaySceneList list;
    for (int i = 1; i <= count; ++i) {
        list.scenes.push_back(makeScene(std::to_string(i), "INT. ROOM " + std::to_string(i)));
    }
    return list;
}

std::optional<std::string> firstNumber(const BoundedScriptScenePage& page) {
    return page.scenes.empty() ? std::nullopt : page.scenes.front().number;
}

} // namespace

TEST(ScreenplaySceneListPaging, EmptyListGivesEmptyPages) {
    const ScreenplaySceneList list;
    for (const BoundedScriptScenePage& page :
         {list.scenePage(0), list.nearbyScenePage(QMUUID::random()), list.nearbyScenePage(std::nullopt),
          list.sceneSearchPage("int")}) {
        EXPECT_TRUE(page.scenes.empty());
        EXPECT_EQ(page.totalCount, 0);
        EXPECT_EQ(page.offset, 0);
        EXPECT_FALSE(page.hasPrevious());
        EXPECT_FALSE(page.hasNext());
    }
}

TEST(ScreenplaySceneListPaging, PlainPagesClampOffsetAndLimit) {
    const ScreenplaySceneList list = numberedList(230);
    struct Case {
        std::int64_t offset;
        std::int64_t limit;
        std::int64_t expectedOffset;
        std::size_t expectedCount;
        bool hasPrevious;
        bool hasNext;
    };
    const Case cases[] = {
        {250, 100, 200, 30, true, false}, {-5, 100, 0, 100, false, true}, {7, 100, 7, 100, true, true},
        {0, 500, 0, 100, false, true},    {0, 0, 0, 0, false, true},      {0, -3, 0, 0, false, true},
        {230, 50, 200, 30, true, false},  {229, 10, 229, 1, true, false}, {130, 100, 130, 100, true, false},
    };
    for (const Case& c : cases) {
        const BoundedScriptScenePage page = list.scenePage(c.offset, c.limit);
        EXPECT_EQ(page.totalCount, 230) << c.offset << "/" << c.limit;
        EXPECT_EQ(page.offset, c.expectedOffset) << c.offset << "/" << c.limit;
        EXPECT_EQ(page.scenes.size(), c.expectedCount) << c.offset << "/" << c.limit;
        EXPECT_EQ(page.hasPrevious(), c.hasPrevious) << c.offset << "/" << c.limit;
        EXPECT_EQ(page.hasNext(), c.hasNext) << c.offset << "/" << c.limit;
        if (c.expectedCount > 0) {
            EXPECT_EQ(firstNumber(page), std::to_string(c.expectedOffset + 1));
        }
    }
    EXPECT_EQ(list.scenePage(0).scenes.size(), 100u);
}

TEST(ScreenplaySceneListPaging, NearbyPageCentresOnTheAnchor) {
    const ScreenplaySceneList list = numberedList(2000);
    EXPECT_EQ(list.nearbyScenePage(list.scenes[500].id).offset, 450);
    EXPECT_EQ(list.nearbyScenePage(list.scenes[500].id).scenes.back().number, "550");
    EXPECT_EQ(list.nearbyScenePage(list.scenes[1990].id).offset, 1900);
    EXPECT_EQ(list.nearbyScenePage(list.scenes[1990].id).scenes.size(), 100u);
    EXPECT_EQ(list.nearbyScenePage(list.scenes[10].id).offset, 0);
    EXPECT_EQ(list.nearbyScenePage(list.scenes[10].id, 10).offset, 5);
    EXPECT_EQ(list.nearbyScenePage(QMUUID::random()).offset, 0);
    EXPECT_EQ(list.nearbyScenePage(std::nullopt).scenes.size(), 100u);
    EXPECT_TRUE(list.nearbyScenePage(list.scenes[10].id, 0).scenes.empty());
    EXPECT_EQ(list.nearbyScenePage(list.scenes[10].id, 0).totalCount, 2000);
}

TEST(ScreenplaySceneListPaging, SearchIsTrimmedAndLoose) {
    ScreenplaySceneList list;
    list.scenes = {
        makeScene("1", "INT. KITCHEN - NIGHT"), makeScene("2", "Int. hall"),
        makeScene("3", "EXT. ROAD", {"JOSÉ"}),  makeScene(std::nullopt, "int. cellar"),
        makeScene("12A", "EXT. FIELD"),
    };
    list.scenes[4].page = "int."; // pages are never searched
    const auto numbers = [](const std::vector<ScriptScene>& scenes) {
        std::vector<std::string> out;
        for (const ScriptScene& scene : scenes) {
            out.push_back(scene.number.value_or("-"));
        }
        return out;
    };
    EXPECT_EQ(numbers(list.scenesMatching("  int.  ")), (std::vector<std::string>{"1", "2", "-"}));
    EXPECT_EQ(numbers(list.scenesMatching("jose")), (std::vector<std::string>{"3"}));
    EXPECT_EQ(numbers(list.scenesMatching("12a")), (std::vector<std::string>{"12A"}));
    EXPECT_EQ(list.scenesMatching(" \n ").size(), 5u);
    EXPECT_TRUE(list.scenesMatching("zebra").empty());

    const BoundedScriptScenePage page = list.sceneSearchPage("\tINT.\n");
    EXPECT_EQ(numbers(page.scenes), (std::vector<std::string>{"1", "2", "-"}));
    EXPECT_EQ(page.totalCount, 3);
    // An empty query pages through every scene.
    EXPECT_EQ(list.sceneSearchPage("  ", 1, 2).scenes.size(), 2u);
    EXPECT_EQ(list.sceneSearchPage("  ", 1, 2).totalCount, 5);
}

TEST(ScreenplaySceneListPaging, SearchPastTheLastMatchGivesTheLastPage) {
    const ScreenplaySceneList list = numberedList(300); // "ROOM 1" matches 1, 10-19, 100-199: 111 scenes
    const BoundedScriptScenePage page = list.sceneSearchPage("room 1", 500);
    EXPECT_EQ(page.totalCount, 111);
    EXPECT_EQ(page.offset, 100);
    EXPECT_EQ(page.scenes.size(), 11u);
    EXPECT_TRUE(page.hasPrevious());
    EXPECT_FALSE(page.hasNext());

    const BoundedScriptScenePage middle = list.sceneSearchPage("room 1", 5, 10);
    EXPECT_EQ(middle.offset, 5);
    EXPECT_EQ(middle.scenes.size(), 10u);
    EXPECT_EQ(firstNumber(middle), "14");

    const BoundedScriptScenePage zeroLimit = list.sceneSearchPage("room 1", 500, 0);
    EXPECT_TRUE(zeroLimit.scenes.empty());
    EXPECT_EQ(zeroLimit.totalCount, 111);
    EXPECT_EQ(zeroLimit.offset, 110);
    EXPECT_EQ(list.sceneSearchPage("room 1", 3, 0).offset, 3);

    const BoundedScriptScenePage none = list.sceneSearchPage("zebra", 40);
    EXPECT_TRUE(none.scenes.empty());
    EXPECT_EQ(none.totalCount, 0);
    EXPECT_EQ(none.offset, 40);
}

TEST(ScreenplaySceneListValidation, ExactNumbersAndTheSelectedScene) {
    ScreenplaySceneList list;
    list.scenes = {makeScene("12A", "A"), makeScene("5", "B"), makeScene("5", "C"),
                   makeScene(std::nullopt, "D"), makeScene("Ä1", "E")};
    EXPECT_EQ(list.exactScene(" 12a ")->slug, "A");
    EXPECT_EQ(list.exactScene("12"), std::nullopt);
    EXPECT_EQ(list.exactScene("012A"), std::nullopt);
    EXPECT_EQ(list.exactScene("   "), std::nullopt);
    EXPECT_EQ(list.exactScene("a1")->slug, "E");

    using Case = ScreenplaySceneList::Validation::Case;
    EXPECT_EQ(list.validation("5"), ScreenplaySceneList::Validation::matched(list.scenes[1]));
    EXPECT_EQ(list.validation(" ").validationCase(), Case::empty);
    EXPECT_EQ(list.validation("99"), ScreenplaySceneList::Validation::notInScript());

    list.selectedSceneID = list.scenes[2].id;
    EXPECT_EQ(list.validation(" 5 "), ScreenplaySceneList::Validation::matched(list.scenes[2]));
    EXPECT_EQ(list.validation("12A"), ScreenplaySceneList::Validation::matched(list.scenes[0]));
    EXPECT_EQ(list.validation("").validationCase(), Case::empty);

    list.selectedSceneID = list.scenes[3].id; // selected scene without a number
    EXPECT_EQ(list.validation("  "), ScreenplaySceneList::Validation::matched(list.scenes[3]));
    EXPECT_EQ(list.validation("5"), ScreenplaySceneList::Validation::matched(list.scenes[1]));

    list.selectedSceneID = QMUUID::random(); // stale selection
    EXPECT_EQ(list.validation("5"), ScreenplaySceneList::Validation::matched(list.scenes[1]));

    EXPECT_TRUE(ScreenplaySceneList::scene(list.scenes[3], " \n"));
    EXPECT_FALSE(ScreenplaySceneList::scene(list.scenes[3], "D"));
    EXPECT_TRUE(ScreenplaySceneList::scene(list.scenes[0], "12a"));
}
