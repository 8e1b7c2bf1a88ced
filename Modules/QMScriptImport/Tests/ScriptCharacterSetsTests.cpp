#include "Assembler/ScriptCharacterSets.h"

#include <QMScriptImport/FinalDraftSceneListParser.h>
#include <gtest/gtest.h>
#include <string>
#include <vector>

using script_character_sets::BoundedMemo;
using script_character_sets::CharacterList;
using script_character_sets::WorkCounts;

TEST(ScriptCharacterSets, TheMemoRemembersOnlyUpToItsBudget) {
    // Each entry costs its text, the value's heap and 96 bytes of bookkeeping.
    BoundedMemo<int> memo(300);
    memo.remember("ann", 1, 0);
    memo.remember("bob", 2, 0);
    memo.remember("ann", 3, 0); // already there: neither replaced nor counted again
    memo.remember("carla", 4, 20);
    memo.remember("d", 5, 0);
    ASSERT_NE(memo.find("ann"), nullptr);
    EXPECT_EQ(*memo.find("ann"), 1);
    ASSERT_NE(memo.find("bob"), nullptr);
    EXPECT_EQ(memo.find("carla"), nullptr); // 121 bytes did not fit in the 102 left
    ASSERT_NE(memo.find("d"), nullptr);     // 97 did
    EXPECT_EQ(*memo.find("d"), 5);
    EXPECT_EQ(memo.find("ANN"), nullptr);
}

TEST(ScriptCharacterSets, TheListFedOneNameAtATimeMatchesTheWholeListRule) {
    const std::vector<std::string> names{"José",        "JOSE",       " jose ", "José", "Ann", "",
                                         "ann  (V.O.)", "ANN (v.o.)", "Ann",    "\n",   "BOB"};
    WorkCounts counts;
    CharacterList list(&counts);
    for (const std::string& name : names) {
        list.add(name);
    }
    EXPECT_EQ(list.size(), 4U);
    EXPECT_EQ(std::move(list).take(), FinalDraftSceneListParser::deduplicatedCharacters(names));
    // A spelling met before is not folded again.
    EXPECT_EQ(counts.folds, 7);
}
