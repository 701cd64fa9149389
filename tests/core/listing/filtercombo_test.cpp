/*
 * Tests a filter combo box that splits a bar-separated filter string into description and mask
 * pairs, keeps one entry chosen, and pushes the chosen mask into a linked file list. The first
 * group drives the combo box alone: parsing, the mask it falls back to when nothing is chosen,
 * filters that differ only in letter case, and notification on every choice. The fixture group
 * creates four files in a test directory, makes that directory current, and checks three things: a
 * choice re-reads the linked file list before OnChange fires, a failed re-read comes back through
 * Choose's status, and the link clears when either side is destroyed.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "listing/TFileListBox.h"
#include "listing/TFilterComboBox.h"
#include "platform/FileSystem.h"
#include "support/ListTexts.h"
#include "support/TestDir.h"

using namespace twinfold;

namespace {

using Texts = std::vector<std::string>;

// Two pairs, giving the items {"Ini Files (*.ini)", "All files (*.*)"} and the masks {"*.ini",
// "*.*"}; the default filter equals its second pair.
constexpr const char* kIniFilter = "Ini Files (*.ini)|*.ini|All files (*.*)|*.*";

using test::TextsOf;

}  // namespace

// A fresh box already holds one pair with entry 0 chosen, so Mask() has a value before any filter
// is set.
TEST(FilterComboBox, StartsWithAllFiles) {
    TFilterComboBox filter;
    EXPECT_EQ(filter.Filter(), "All files (*.*)|*.*");
    EXPECT_EQ(filter.Items(), Texts{"All files (*.*)"});
    EXPECT_EQ(filter.Masks(), Texts{"*.*"});
    EXPECT_EQ(filter.ItemIndex(), 0);
    EXPECT_EQ(filter.Mask(), "*.*");
    EXPECT_EQ(filter.FileList(), nullptr);
}

// Pieces alternate description and mask. A final description without a mask is dropped, and an
// empty piece on either side stays an empty string. A ';' inside a mask is not split at this
// level. Filter() returns the text exactly as given.
TEST(FilterComboBox, ParsesDescriptionsAndMasks) {
    struct Case {
        const char* label;
        const char* filter;
        Texts items;
        Texts masks;
    } cases[] = {
        {"two entries", kIniFilter, {"Ini Files (*.ini)", "All files (*.*)"}, {"*.ini", "*.*"}},
        {"final description dropped", "Text (*.txt)|*.txt|Orphan", {"Text (*.txt)"}, {"*.txt"}},
        {"empty filter", "", {}, {}},
        {"description alone", "Only a description", {}, {}},
        {"bar at the end: empty mask", "Nothing|", {"Nothing"}, {""}},
        {"empty mask between", "A||B|*.b", {"A", "B"}, {"", "*.b"}},
        {"empty description", "|*.x", {""}, {"*.x"}},
        {"several patterns in a mask", "Docs|*.doc;*.txt", {"Docs"}, {"*.doc;*.txt"}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.label);
        TFilterComboBox filter;
        ASSERT_TRUE(filter.SetFilter(c.filter).ok());
        EXPECT_EQ(filter.Filter(), c.filter);
        EXPECT_EQ(filter.Items(), c.items);
        EXPECT_EQ(filter.Masks(), c.masks);
        // The first entry is chosen whenever there is one, and -1 means no entry.
        EXPECT_EQ(filter.ItemIndex(), c.items.empty() ? -1 : 0);
    }
}

// With no choice, Mask() picks the last entry and keeps that choice. With no entries at all, it
// returns "*.*" and leaves the index at -1.
TEST(FilterComboBox, MaskFallsBackToTheLastEntryThenToEveryName) {
    TFilterComboBox filter;
    ASSERT_TRUE(filter.SetFilter(kIniFilter).ok());
    EXPECT_EQ(filter.Mask(), "*.ini");

    int redraws = 0;
    const Connection filterItemsChange = filter.OnItemsChange.Connect([&] { ++redraws; });
    filter.SetItemIndex(-1);
    EXPECT_EQ(filter.ItemIndex(), -1);
    EXPECT_EQ(filter.Mask(), "*.*");
    EXPECT_EQ(filter.ItemIndex(), 1);  // reading the mask chose the last entry
    // One redraw comes from SetItemIndex(-1) and one from the choice that Mask() made.
    EXPECT_EQ(redraws, 2);

    ASSERT_TRUE(filter.SetFilter("").ok());
    EXPECT_EQ(filter.Mask(), "*.*");
    EXPECT_EQ(filter.ItemIndex(), -1);
}

// The new text is compared with the stored one regardless of case. When they are equal, the stored
// text, the chosen index and OnChange are all left as they were.
TEST(FilterComboBox, TheSameFilterInOtherLetterCaseChangesNothing) {
    TFilterComboBox filter;
    ASSERT_TRUE(filter.SetFilter(kIniFilter).ok());
    ASSERT_TRUE(filter.Choose(1).ok());
    int changes = 0;
    const Connection filterChange = filter.OnChange.Connect([&] { ++changes; });

    ASSERT_TRUE(filter.SetFilter("INI FILES (*.INI)|*.INI|all files (*.*)|*.*").ok());
    EXPECT_EQ(filter.Filter(), kIniFilter);
    EXPECT_EQ(filter.ItemIndex(), 1);
    EXPECT_EQ(changes, 0);

    // Another filter is parsed, entry 0 chosen and the change notified.
    ASSERT_TRUE(filter.SetFilter("Text|*.txt|All|*.*").ok());
    EXPECT_EQ(filter.ItemIndex(), 0);
    EXPECT_EQ(filter.Mask(), "*.txt");
    EXPECT_EQ(changes, 1);
}

// Choose notifies even when it picks the entry that is already chosen, so two Choose(1) calls
// count 2.
TEST(FilterComboBox, EveryChoiceIsNotified) {
    TFilterComboBox filter;
    ASSERT_TRUE(filter.SetFilter(kIniFilter).ok());
    int changes = 0;
    const Connection filterChange = filter.OnChange.Connect([&] { ++changes; });
    ASSERT_TRUE(filter.Choose(1).ok());
    ASSERT_TRUE(filter.Choose(1).ok());
    EXPECT_EQ(filter.ItemIndex(), 1);
    EXPECT_EQ(changes, 2);
}

// The members are destroyed in reverse order, so dir goes before guard.
class FilterComboFileList : public ::testing::Test {
protected:
    void SetUp() override {
        // "inifile" has no extension, so "*.ini" leaves it out while "*.*" still lists it.
        // SYSTEM.INI shows that the mask matches regardless of case.
        for (const char* name : {"boot.ini", "SYSTEM.INI", "notes.txt", "inifile"}) {
            dir.CreateFile(name);
        }
        ASSERT_TRUE(platform::SetCurrentDirectory(dir.path()).ok());
    }

    test::CurrentDirectoryGuard guard;
    test::TestDir dir;
};

TEST_F(FilterComboFileList, TheLinkedFileListListsWithTheChosenMask) {
    TFileListBox files;
    TFilterComboBox filter;
    filter.SetFileList(&files);
    EXPECT_EQ(filter.FileList(), &files);
    // Only SetFilter or Choose pushes a mask into the file list.
    EXPECT_EQ(files.Mask(), "*.*");  // linking alone sets nothing

    std::vector<Texts> seen;
    // The handler records what the file list holds at the moment OnChange fires, which proves the
    // ordering asserted at the end.
    const Connection filterChange =
        filter.OnChange.Connect([&] { seen.push_back(TextsOf(files)); });

    ASSERT_TRUE(filter.SetFilter(kIniFilter).ok());
    EXPECT_EQ(files.Mask(), "*.ini");
    EXPECT_EQ(TextsOf(files), (Texts{"boot.ini", "SYSTEM.INI"}));

    ASSERT_TRUE(filter.Choose(1).ok());
    EXPECT_EQ(files.Mask(), "*.*");
    EXPECT_EQ(TextsOf(files), (Texts{"boot.ini", "inifile", "notes.txt", "SYSTEM.INI"}));

    // OnChange comes after the file list has re-read.
    EXPECT_EQ(seen, (std::vector<Texts>{{"boot.ini", "SYSTEM.INI"},
                                        {"boot.ini", "inifile", "notes.txt", "SYSTEM.INI"}}));
}

TEST_F(FilterComboFileList, AFileListThatCannotReReadReportsThroughTheChoice) {
    dir.CreateDirectory("doomed");
    dir.CreateFile("doomed/a.ini");
    TFileListBox files;
    ASSERT_TRUE(files.SetDirectory(dir.Path("doomed")).ok());
    TFilterComboBox filter;
    // The filter is set before linking, so entry 0 is chosen while the file list keeps its own
    // "*.*".
    ASSERT_TRUE(filter.SetFilter(kIniFilter).ok());
    filter.SetFileList(&files);
    // SetDirectory also moved the process into "doomed", so the process leaves it before it is
    // removed.
    ASSERT_TRUE(platform::SetCurrentDirectory(dir.path()).ok());
    ASSERT_TRUE(platform::RemoveFile(dir.Path("doomed/a.ini")).ok());
    ASSERT_TRUE(platform::RemoveDirectory(dir.Path("doomed")).ok());

    int changes = 0;
    const Connection filterChange = filter.OnChange.Connect([&] { ++changes; });
    // The ini entry is chosen already, but the file list still lists "*.*".
    Status chosen = filter.Choose(0);
    ASSERT_FALSE(chosen.ok());
    EXPECT_NE(chosen.error().message.find(dir.Path("doomed")), std::string::npos);
    // The mask and the choice stay set, and OnChange still fires once despite the error.
    EXPECT_EQ(files.Mask(), "*.ini");
    EXPECT_EQ(filter.ItemIndex(), 0);
    EXPECT_EQ(changes, 1);
}

// Destroying either side clears the link on the other, so the survivor never touches a destroyed
// object.
TEST_F(FilterComboFileList, TheLinkClearsWhenTheFileListGoes) {
    TFilterComboBox filter;
    {
        TFileListBox files;
        filter.SetFileList(&files);
    }
    EXPECT_EQ(filter.FileList(), nullptr);
    EXPECT_TRUE(filter.SetFilter(kIniFilter).ok());

    TFileListBox files;
    {
        TFilterComboBox gone;
        gone.SetFileList(&files);
    }
    EXPECT_TRUE(files.SetMask("*.txt").ok());
    EXPECT_EQ(TextsOf(files), Texts{"notes.txt"});
}
