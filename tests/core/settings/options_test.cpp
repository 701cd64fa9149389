/*
 * Tests the packing of filter patterns into semicolon-terminated strings and the Options dialog
 * that edits them. The dialog keeps committed state (the filter strings and the copy-buffer size)
 * apart from the editable lists it shows. FormCreate and Apply fill the lists from settings, and
 * Add, Remove and Clear change only the lists. OkClick packs the lists into the committed filters
 * and fires OnCommitted; Close puts the lists back from the committed filters. Size buttons change
 * the buffer size at once, however the dialog is closed.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "settings/PatternList.h"
#include "settings/SyncSettings.h"
#include "settings/TIniFile.h"
#include "settings/TOptionsbx.h"
#include "support/TestDir.h"

using namespace twinfold;
using Patterns = std::vector<std::string>;

namespace {

// Sets the edit text and then calls the handler through the member-function pointer, as typing and
// pressing the button would.
void Add(TEdit& edit, void (TOptionsbx::*add)(), TOptionsbx& options, const std::string& text) {
    edit.SetText(text);
    (options.*add)();
}

void AddInclude(TOptionsbx& options, const std::string& text) {
    Add(options.EditInclude, &TOptionsbx::AddIncludeClick, options, text);
}

void AddExclude(TOptionsbx& options, const std::string& text) {
    Add(options.EditExclude, &TOptionsbx::AddExcludeClick, options, text);
}

// What the start-up read finds in the settings file at `path`.
SyncSettings Stored(const std::string& path) { return ReadSyncSettings(TIniFile(path), {}); }

// An Options dialog created from a default settings file with this content.
struct CreatedOptions {
    // dir is declared before options, so it exists when the constructor writes tfoldw.ini and
    // hands what ReadSyncSettings found to FormCreate.
    explicit CreatedOptions(const std::string& content) {
        options.FormCreate(Stored(dir.CreateFile("tfoldw.ini", content)));
    }
    test::TestDir dir;
    TOptionsbx options;
};

}  // namespace

TEST(PatternList, ParseStringTakesEveryTextBeforeASemicolon) {
    struct Case {
        const char* name;
        std::string packed;
        Patterns expected;
    };
    // parseString keeps every piece ended by ';', empty and blank ones included, and drops text
    // after the last ';'. So "*.txt;*.doc" gives only "*.txt", and "*.txt" alone gives nothing.
    const Case cases[] = {
        {"empty", "", {}},
        {"two terminated", "*.txt;*.doc;", {"*.txt", "*.doc"}},
        {"tail without terminator dropped", "*.txt;*.doc", {"*.txt"}},
        {"no terminator at all", "*.txt", {}},
        {"empty pattern kept", "*.txt;;*.doc;", {"*.txt", "", "*.doc"}},
        {"only terminators", ";;", {"", ""}},
        {"blanks kept", " a b ;", {" a b "}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(parseString(c.packed), c.expected);
    }
}

TEST(PatternList, PackFollowsEveryPatternWithASemicolon) {
    // Every pattern is followed by ';', so an empty list packs to "" and a list holding one empty
    // pattern packs to ";".
    EXPECT_EQ(PackPatterns({}), "");
    EXPECT_EQ(PackPatterns({"*.txt", "*.doc"}), "*.txt;*.doc;");
    EXPECT_EQ(PackPatterns({""}), ";");
    EXPECT_EQ(parseString(PackPatterns({"a", "", "b"})), (Patterns{"a", "", "b"}));
}

TEST(PatternList, AnEntryHoldingASemicolonComesBackAsTwo) {
    // Packing does not escape ';', so one entry holding it reads back as two patterns.
    std::string packed = PackPatterns({"*.txt;*.doc"});
    EXPECT_EQ(packed, "*.txt;*.doc;");
    EXPECT_EQ(parseString(packed), (Patterns{"*.txt", "*.doc"}));
}

TEST(OptionsCreate, StartsEmptyWithTheDefaultSizeAndReadsNothing) {
    TOptionsbx options;
    // A new dialog has empty filters, a 32768-byte buffer with the 32K button checked, no list
    // entries, and is hidden.
    EXPECT_EQ(options.includeFilters(), "");
    EXPECT_EQ(options.excludeFilters(), "");
    EXPECT_EQ(options.CopyBufferSize(), 32768);
    EXPECT_EQ(options.CheckedButton(), CopyBufferButton::Mem32K);
    EXPECT_EQ(options.IncludeList.Count(), 0);
    EXPECT_FALSE(options.Visible());
}

TEST(OptionsCreate, ReadsPatternsIntoFiltersAndLists) {
    // Section and keys match without case, and the Include under [Settings] is ignored. The
    // committed filter keeps the raw text, trailing "tail" included, while the list shows only
    // terminated patterns, the empty one included. 524288 checks the 512k button.
    CreatedOptions created(
        "[Settings]\nInclude=wrong section;\n"
        "[options]\nexclude=*.bak;*.tmp;\nINCLUDE=*.txt;;*.doc;tail\nCopyBuffer=524288\n");
    const auto& options = created.options;
    EXPECT_EQ(options.excludeFilters(), "*.bak;*.tmp;");
    EXPECT_EQ(options.includeFilters(), "*.txt;;*.doc;tail");
    EXPECT_EQ(options.ExcludeList.Items(), (Patterns{"*.bak", "*.tmp"}));
    EXPECT_EQ(options.IncludeList.Items(), (Patterns{"*.txt", "", "*.doc"}));
    EXPECT_EQ(options.CopyBufferSize(), 524288);
    EXPECT_EQ(options.CheckedButton(), CopyBufferButton::Mem512k);
}

TEST(OptionsCreate, MissingFileOrKeysGiveTheDefaults) {
    test::TestDir dir;
    TOptionsbx options;
    options.FormCreate(Stored(dir.Path("absent.ini")));
    EXPECT_EQ(options.includeFilters(), "");
    EXPECT_EQ(options.excludeFilters(), "");
    EXPECT_EQ(options.CopyBufferSize(), 32768);
    EXPECT_EQ(options.CheckedButton(), CopyBufferButton::Mem32K);
    EXPECT_EQ(options.ExcludeList.Count(), 0);
}

TEST(OptionsCreate, CopyBufferValues) {
    struct Case {
        const char* value;
        std::int32_t size;
        CopyBufferButton checked;
    };
    // Unparsable values, zero and negatives fall back to 32768. Other positive sizes are taken as
    // they are up to 16 MiB, which caps 2000000000. A size with no button, such as 100000 or the
    // capped value, leaves the 32K button checked.
    const Case cases[] = {
        {"0x20000", 131072, CopyBufferButton::Mem128K},
        {"$8000", 32768, CopyBufferButton::Mem32K},
        {"1048576", 1048576, CopyBufferButton::Mem1mb},
        {"abc", 32768, CopyBufferButton::Mem32K},
        {"", 32768, CopyBufferButton::Mem32K},
        {"0", 32768, CopyBufferButton::Mem32K},
        {"-4096", 32768, CopyBufferButton::Mem32K},
        {"100000", 100000, CopyBufferButton::Mem32K},
        {"2000000000", 16 * 1024 * 1024, CopyBufferButton::Mem32K},  // one per worker
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.value);
        CreatedOptions created(std::string("[Options]\nCopyBuffer=") + c.value + "\n");
        EXPECT_EQ(created.options.CopyBufferSize(), c.size);
        EXPECT_EQ(created.options.CheckedButton(), c.checked);
    }
}

TEST(OptionsCreate, UnofferedSizeKeepsThePreviouslyCheckedButton) {
    TOptionsbx options;
    // Checking 256k first shows that FormCreate with a size no button offers leaves the button
    // alone. So CheckedSize (262144) and CopyBufferSize (100000) can differ.
    options.Mem256kClick();
    test::TestDir dir;
    options.FormCreate(Stored(dir.CreateFile("tfoldw.ini", "[Options]\nCopyBuffer=100000\n")));
    EXPECT_EQ(options.CopyBufferSize(), 100000);
    EXPECT_EQ(options.CheckedButton(), CopyBufferButton::Mem256k);
    EXPECT_EQ(options.CheckedSize(), 262144);
}

TEST(OptionsChunkSize, ChecksTheButtonOfAnOfferedSizeOnly) {
    TOptionsbx options;
    int notified = 0;
    const Connection optionsCheckedChange = options.OnCheckedChange.Connect([&] { ++notified; });
    // setChunkSizeForm only moves the check mark; the buffer size stays 32768. OnCheckedChange
    // fires only when the checked button actually changes.
    for (const auto& choice : kCopyBufferChoices) {
        SCOPED_TRACE(choice.caption);
        options.setChunkSizeForm(choice.size);
        EXPECT_EQ(options.CheckedButton(), choice.button);
        EXPECT_EQ(options.CopyBufferSize(), 32768) << "the caller sets the size";
    }
    EXPECT_EQ(notified, 4);  // 32K was checked already
    // Sizes no button offers, zero and negatives included, keep the button the loop left checked
    // and send no notice.
    for (std::int32_t other : {0, -1, 32767, 65536, 2097152}) {
        options.setChunkSizeForm(other);
        EXPECT_EQ(options.CheckedButton(), CopyBufferButton::Mem1mb) << other;
    }
    EXPECT_EQ(notified, 4);
}

TEST(OptionsSizeButtons, SetTheBufferSizeAtOnce) {
    struct Case {
        void (TOptionsbx::*click)();
        std::int32_t size;
        CopyBufferButton checked;
    };
    const Case cases[] = {
        {&TOptionsbx::Mem1mbClick, 1048576, CopyBufferButton::Mem1mb},
        {&TOptionsbx::Mem512kClick, 524288, CopyBufferButton::Mem512k},
        {&TOptionsbx::Mem256kClick, 262144, CopyBufferButton::Mem256k},
        {&TOptionsbx::Mem128KClick, 131072, CopyBufferButton::Mem128K},
        {&TOptionsbx::Mem32KClick, 32768, CopyBufferButton::Mem32K},
    };
    TOptionsbx options;
    // The dialog is shown first to check that size buttons do not close it.
    options.ShowModal();
    for (const auto& c : cases) {
        SCOPED_TRACE(c.size);
        (options.*c.click)();
        // Each click sets the buffer size at once, without waiting for OK.
        EXPECT_EQ(options.CopyBufferSize(), c.size);
        EXPECT_EQ(options.CheckedButton(), c.checked);
        EXPECT_TRUE(options.Visible());
    }
}

TEST(OptionsAdd, AppendsAsTypedOnceKeepsTheTextAndRequestsFocus) {
    TOptionsbx options;
    int includeFocus = 0;
    const Connection editIncludeFocusRequest =
        options.EditInclude.OnFocusRequest.Connect([&] { ++includeFocus; });
    // A pattern already listed is not added again; its entry is selected instead. The typed text
    // stays in the edit, and every add, the duplicate included, asks for focus, which gives four.
    AddInclude(options, "*.txt");
    AddInclude(options, "*.doc");
    AddInclude(options, "*.txt");
    EXPECT_EQ(options.IncludeList.ItemIndex(), 0) << "a pattern listed already is selected";
    AddInclude(options, " My Files*;x ");
    EXPECT_EQ(options.IncludeList.Items(), (Patterns{"*.txt", "*.doc", " My Files*;x "}));
    EXPECT_EQ(options.EditInclude.Text(), " My Files*;x ");
    EXPECT_EQ(includeFocus, 4);
    EXPECT_EQ(options.ExcludeList.Count(), 0);
    EXPECT_EQ(options.includeFilters(), "") << "nothing is committed before OK";
}

TEST(OptionsAdd, EmptyTextAddsNothingButStillFocusesTheEdit) {
    TOptionsbx options;
    int excludeFocus = 0;
    const Connection editExcludeFocusRequest =
        options.EditExclude.OnFocusRequest.Connect([&] { ++excludeFocus; });
    // With both edits empty neither list changes, yet each click still asks its edit for focus.
    options.AddExcludeClick();
    options.AddIncludeClick();
    EXPECT_EQ(options.ExcludeList.Count(), 0);
    EXPECT_EQ(options.IncludeList.Count(), 0);
    EXPECT_EQ(excludeFocus, 1);
}

TEST(OptionsAdd, EnterInEitherEditAddsOtherKeysDoNot) {
    TOptionsbx options;
    options.EditInclude.SetText("*.txt");
    options.EditExclude.SetText("*.bak");
    // Only Enter adds; Other and Escape leave both lists empty.
    for (Key key : {Key::Other, Key::Escape}) {
        options.EditIncludeKeyDown(key);
        options.EditExcludeKeyDown(key);
    }
    EXPECT_EQ(options.IncludeList.Count(), 0);
    EXPECT_EQ(options.ExcludeList.Count(), 0);
    options.EditIncludeKeyDown(Key::Enter);
    options.EditExcludeKeyDown(Key::Enter);
    EXPECT_EQ(options.IncludeList.Items(), Patterns{"*.txt"});
    EXPECT_EQ(options.ExcludeList.Items(), Patterns{"*.bak"});
}

TEST(OptionsRemove, DoubleClickRemovesExactlyTheEntryUnderIt) {
    CreatedOptions created("[Options]\nExclude=a;b;c;b;\n");
    auto& options = created.options;
    // Double-click removes the entry at the given index, not the selected one: index 3 removes the
    // second "b" while entry 0 is selected. After these removals no entry is selected.
    options.ExcludeList.SetItemIndex(0);
    options.ExcludeListDblClick(3);
    EXPECT_EQ(options.ExcludeList.Items(), (Patterns{"a", "b", "c"}));
    options.ExcludeListDblClick(1);
    EXPECT_EQ(options.ExcludeList.Items(), (Patterns{"a", "c"}));
    EXPECT_EQ(options.ExcludeList.ItemIndex(), -1);
    options.ExcludeListDblClick(1);
    options.ExcludeListDblClick(0);
    EXPECT_EQ(options.ExcludeList.Count(), 0);
}

TEST(OptionsRemove, DoubleClickBesideTheEntriesRemovesNothing) {
    TOptionsbx options;
    AddInclude(options, "*.txt");
    AddInclude(options, "*.doc");
    options.IncludeList.SetItemIndex(1);
    // Indexes outside 0 to Count-1 remove nothing and keep the selection. On an empty list, -1 and
    // 0 are both ignored.
    for (int index : {-1, 2, 99}) {
        SCOPED_TRACE(index);
        options.IncludeListDblClick(index);
        EXPECT_EQ(options.IncludeList.Count(), 2);
    }
    EXPECT_EQ(options.IncludeList.ItemIndex(), 1);
    TOptionsbx empty;
    empty.IncludeListDblClick(-1);
    empty.IncludeListDblClick(0);
    EXPECT_EQ(empty.IncludeList.Count(), 0);
}

TEST(OptionsClear, EmptiesTheListsOnly) {
    CreatedOptions created("[Options]\nInclude=*.txt;\nExclude=*.bak;\nCopyBuffer=131072\n");
    auto& options = created.options;
    options.ShowModal();
    options.EditInclude.SetText("typed");
    options.EditExclude.SetText("also");
    options.Mem1mbClick();
    // Clear empties both lists only. The typed edit text, the committed filters, the 1mb size
    // chosen before, the open dialog and its unset modal result all stay.
    options.ClearClick();
    EXPECT_EQ(options.IncludeList.Count(), 0);
    EXPECT_EQ(options.ExcludeList.Count(), 0);
    EXPECT_EQ(options.EditInclude.Text(), "typed");
    EXPECT_EQ(options.EditExclude.Text(), "also");
    EXPECT_EQ(options.includeFilters(), "*.txt;");
    EXPECT_EQ(options.excludeFilters(), "*.bak;");
    EXPECT_EQ(options.CopyBufferSize(), 1048576);
    EXPECT_EQ(options.CheckedButton(), CopyBufferButton::Mem1mb);
    EXPECT_TRUE(options.Visible());
    EXPECT_EQ(options.ModalResult, TOptionsbx::kModalNone);
}

TEST(OptionsOk, PacksBothListsInOrderAndCloses) {
    TOptionsbx options;
    options.ShowModal();
    AddInclude(options, "*.txt");
    AddInclude(options, "*.doc");
    AddExclude(options, "~*");
    // OK packs each list in its order into the committed filters, closes with the OK result, and
    // keeps the lists.
    options.OkClick();
    EXPECT_EQ(options.includeFilters(), "*.txt;*.doc;");
    EXPECT_EQ(options.excludeFilters(), "~*;");
    EXPECT_FALSE(options.Visible());
    EXPECT_EQ(options.ModalResult, TOptionsbx::kModalOk);
    EXPECT_EQ(options.IncludeList.Items(), (Patterns{"*.txt", "*.doc"})) << "lists stay";
}

TEST(OptionsOk, EntryWithSemicolonIsOneEntryButTwoPatterns) {
    TOptionsbx options;
    AddInclude(options, "*.txt;*.doc");
    EXPECT_EQ(options.IncludeList.Count(), 1);
    options.OkClick();
    EXPECT_EQ(options.includeFilters(), "*.txt;*.doc;");
    SyncSettings saved;
    // Collect then Apply goes through the packed string, so the single entry comes back as two.
    options.Collect(saved);
    options.Apply(saved);
    EXPECT_EQ(options.IncludeList.Items(), (Patterns{"*.txt", "*.doc"}));
}

TEST(OptionsOk, DuplicatesAndEmptyListsAreCommittedAsTheyStand) {
    CreatedOptions created("[Options]\nInclude=*.txt;\nExclude=*.tmp;*.tmp;\n");
    auto& options = created.options;
    // OK commits the lists as they stand, so the duplicated "*.tmp" from the file stays
    // duplicated. After Clear, both filters become "".
    options.OkClick();
    EXPECT_EQ(options.excludeFilters(), "*.tmp;*.tmp;") << "as a file listed them";
    options.ClearClick();
    options.OkClick();
    EXPECT_EQ(options.includeFilters(), "");
    EXPECT_EQ(options.excludeFilters(), "");
}

TEST(OptionsOk, FiresOnCommittedOncePerOkWithTheNewFilters) {
    TOptionsbx options;
    std::vector<std::string> seen;
    const Connection optionsCommitted =
        options.OnCommitted.Connect([&] { seen.push_back(options.includeFilters()); });
    options.ShowModal();
    AddInclude(options, "*.c");
    options.OkClick();
    EXPECT_EQ(seen, Patterns{"*.c;"});
    options.ShowModal();
    // Close, Clear and a size click commit nothing. Close puts the lists back from "*.c;", but the
    // Clear after it empties them again and ShowModal does not refill them, so the second OK
    // commits "".
    options.Close();
    options.ClearClick();
    options.Mem128KClick();
    EXPECT_EQ(seen.size(), 1u) << "only OK commits";
    options.ShowModal();
    options.OkClick();
    EXPECT_EQ(seen, (Patterns{"*.c;", ""}));
}

TEST(OptionsClose, PutsTheListsBackButKeepsTheSize) {
    CreatedOptions created("[Options]\nInclude=*.txt;\nExclude=*.bak;\n");
    auto& options = created.options;
    options.ShowModal();
    AddInclude(options, "*.doc");
    options.ExcludeList.SetItemIndex(0);
    // Close undoes these list changes, while the size click stays in force; the modal result
    // becomes Cancel.
    options.RemoveExcludeClick();
    EXPECT_EQ(options.ExcludeList.Count(), 0);
    options.Mem512kClick();
    options.Close();
    EXPECT_FALSE(options.Visible());
    EXPECT_EQ(options.ModalResult, TOptionsbx::kModalCancel);
    EXPECT_EQ(options.includeFilters(), "*.txt;");
    EXPECT_EQ(options.excludeFilters(), "*.bak;");
    EXPECT_EQ(options.CopyBufferSize(), 524288) << "a changed size stays in force";

    // Showing again resets the modal result to none and shows the lists that Close restored.
    options.ShowModal();
    EXPECT_TRUE(options.Visible());
    EXPECT_EQ(options.ModalResult, TOptionsbx::kModalNone);
    EXPECT_EQ(options.IncludeList.Items(), Patterns{"*.txt"});
    EXPECT_EQ(options.ExcludeList.Items(), Patterns{"*.bak"});
}

TEST(OptionsShow, NotifiesOnlyRealChanges) {
    TOptionsbx options;
    std::vector<bool> shown;
    const Connection optionsShowChange =
        options.OnShowChange.Connect([&] { shown.push_back(options.Visible()); });
    // OnShowChange fires only when visibility really changes. Close while hidden and a second
    // ShowModal send nothing, so the hiding by OK gives the only false.
    options.Close();
    options.ShowModal();
    options.ShowModal();
    options.OkClick();
    options.Close();
    EXPECT_EQ(shown, (std::vector<bool>{true, false}));
}

TEST(OptionsRefill, ReplacesBothListsFromTheCommittedFilters) {
    TOptionsbx options;
    AddInclude(options, "old");
    AddExclude(options, "old");
    SyncSettings settings;
    settings.Include = "*.a;*.b;";
    settings.Exclude = "*.z;";
    // Apply drops the old entries and fills both lists by parsing the Include and Exclude strings
    // of the settings.
    options.Apply(settings);
    EXPECT_EQ(options.IncludeList.Items(), (Patterns{"*.a", "*.b"}));
    EXPECT_EQ(options.ExcludeList.Items(), Patterns{"*.z"});
}

TEST(OptionsRoundTrip, SavedFiltersReadBackIntoAFreshDialog) {
    test::TestDir dir;
    std::string path = dir.Path("tfoldw.ini");
    TOptionsbx first;
    AddInclude(first, "*.txt;*.doc");
    // The empty exclude adds nothing, so only "*.bak" is saved. The include entry holding ';' is
    // saved as two patterns, and the 256k size reaches the new dialog through the file.
    AddExclude(first, "");
    AddExclude(first, "*.bak");
    first.Mem256kClick();
    first.OkClick();
    SyncSettings saved;
    first.Collect(saved);
    TIniFile ini(path);
    ASSERT_TRUE(WriteSyncSettings(ini, saved).ok());

    TOptionsbx second;
    second.FormCreate(Stored(path));
    EXPECT_EQ(second.IncludeList.Items(), (Patterns{"*.txt", "*.doc"}));
    EXPECT_EQ(second.ExcludeList.Items(), Patterns{"*.bak"});
    EXPECT_EQ(second.CopyBufferSize(), 262144);
    EXPECT_EQ(second.CheckedButton(), CopyBufferButton::Mem256k);
}
